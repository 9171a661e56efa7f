// The tab-width box and its label as drawn: in any locale the box shows its
// first line whole, whatever else it holds, and the label keeps its gap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

#include "GuiTestSupport.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

class TabBox : public test::WindowTest {
protected:
    // Where the first line lands in the box's viewport: from the caret's place
    // before its first character to the place after its last.
    QRectF FirstLineShown() const
    {
        TMemo& box = *window->mmoTabSpace;
        QTextCursor cursor(box.document()->firstBlock());
        const QRect start = box.cursorRect(cursor);
        cursor.movePosition(QTextCursor::EndOfBlock);
        const QRect end = box.cursorRect(cursor);
        return QRectF(
            QPointF(std::min(start.left(), end.left()), std::min(start.top(), end.top())),
            QPointF(std::max(start.right(), end.right()) + 1, std::max(start.bottom(), end.bottom()) + 1));
    }

    void ExpectFirstLineWhole(const char* when)
    {
        SCOPED_TRACE(when);
        QCoreApplication::processEvents();
        const QRectF shown = FirstLineShown();
        const QRect viewport = window->mmoTabSpace->viewport()->rect();
        EXPECT_GE(shown.top(), 0) << shown.top();
        EXPECT_LE(shown.bottom(), viewport.height())
            << "line " << shown.top() << ".." << shown.bottom() << ", viewport height " << viewport.height();
        EXPECT_GE(shown.left(), 0);
        EXPECT_LE(shown.right(), viewport.width());
    }
};

TEST_F(TabBox, ShowsItsFirstLineWhole)
{
    ExpectFirstLineWhole("as designed");
    window->mmoTabSpace->setPlainText(QStringLiteral("16"));
    ExpectFirstLineWhole("two digits");
}

TEST_F(TabBox, ShowsItsFirstLineWhileItHoldsSeveral)
{
    Activate();
    TMemo& box = *window->mmoTabSpace;
    box.setFocus();
    box.selectAll();
    QApplication::clipboard()->setText(QStringLiteral("3\r\n5"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(box.blockCount(), 2);
    ExpectFirstLineWhole("pasted two lines, the caret on the second");
    EXPECT_EQ(box.FirstLine(), QStringLiteral("3"));

    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, QStringLiteral("4"));
    ASSERT_EQ(box.toPlainText(), QStringLiteral("4"));
    ExpectFirstLineWhole("all of it replaced by one digit");
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
}

TEST_F(TabBox, LabelKeepsItsGapToTheBox)
{
    const QLabel& label = *window->Label1;
    EXPECT_EQ(label.pos(), QPoint(216, 8));
    // Designed 44 wide, 4 short of the box.
    EXPECT_LE(label.x() + label.width() + 4, window->mmoTabSpace->x()) << "label width " << label.width();
    EXPECT_LE(label.x() + label.fontMetrics().horizontalAdvance(label.text()) + 4, window->mmoTabSpace->x())
        << "text width " << label.fontMetrics().horizontalAdvance(label.text());
}

}  // namespace
}  // namespace vintrel
