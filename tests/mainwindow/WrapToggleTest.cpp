// The wrap toggle: wrapping and scroll bars switch, and what is copied or saved
// never gains a line break the display made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <string>

#include "GuiTestSupport.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

using WrapToggle = test::WindowTest;

// Toggles twice and compares the text with the copy taken at the start after each toggle, so a
// change to the content shows up as well as a wrong mode or scroll bar.
TEST_F(WrapToggle, WrapToggleSwitchesWrappingAndScrollBarsAndBack)
{
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("a\u2028b c\r\n")).empty());
    const std::string text = Area();
    TOutputMemo& area = *window->mmoHTML;

    // Captures area and window by reference, so each call reads the state at that moment.
    auto expectOff = [&] {
        EXPECT_FALSE(window->mnuReturnRight->isChecked());
        EXPECT_EQ(area.lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_TRUE(area.horizontalScrollBar()->isVisible());
        EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    };
    {
        SCOPED_TRACE("at the start");
        expectOff();
    }

    window->mnuReturnRight->trigger();
    // The scroll bars are shown or hidden through layout work that may still be queued; running
    // the events first makes isVisible reliable.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->mnuReturnRight->isChecked());
    EXPECT_EQ(area.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // A wrapped line fits the width, so nothing is left to scroll sideways. The vertical bar stays
    // on in both modes.
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(Area(), text);

    window->mnuReturnRight->trigger();
    QCoreApplication::processEvents();
    {
        SCOPED_TRACE("chosen twice");
        expectOff();
    }
    EXPECT_EQ(Area(), text);
}

TEST_F(WrapToggle, WrappingAddsNoLineBreaksToWhatIsCopiedOrSaved)
{
    std::string line;
    for (int word = 0; word < 300; ++word)
        line += "word" + std::to_string(word) + "&nbsp;";
    // Two long lines with one real line break each. These are the only breaks allowed in the
    // copied and saved text.
    const std::string text = "<b>" + line + "</b><br>\r\n" + line + "\r\n";
    window->mmoHTML->SetText(text);
    window->mnuReturnRight->trigger();
    QCoreApplication::processEvents();
    // The display does wrap the long line.
    const QTextBlock first = window->mmoHTML->document()->firstBlock();
    ASSERT_NE(first.layout(), nullptr);
    // Checks the premise: if the display did not wrap, the comparisons below would prove nothing.
    ASSERT_GT(first.layout()->lineCount(), 1);

    // Runs once on the text as set and once after typing, because an edit makes the area lay out
    // its content again.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "as set");
        std::string expected = text;
        if (edited) {
            Activate();
            window->mmoHTML->setFocus();
            window->mmoHTML->moveCursor(QTextCursor::End);
            QTest::keyClicks(window->mmoHTML, QStringLiteral("z"));
            expected += "z";
        }
        window->mmoHTML->SelectAllAndCopy();
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);

        // Without this, the text left by SelectAllAndCopy would hide a Ctrl+C that copies nothing.
        QApplication::clipboard()->clear();
        Activate();
        window->mmoHTML->setFocus();
        window->mmoHTML->selectAll();
        // The keyboard route to the clipboard is tested beside SelectAllAndCopy, as the two need
        // not share the same code.
        QTest::keyClick(window->mmoHTML, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);

        const QString path = Path(edited ? "edited.htm" : "wrapped.htm");
        const SaveRun run = SaveAs(path);
        // front() is reached only when the check fails, which means that there is a box to show.
        EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().text.toStdString();
        EXPECT_EQ(test::FileBytes(path), QByteArray::fromStdString(expected));
    }
}

}  // namespace
}  // namespace vintrel
