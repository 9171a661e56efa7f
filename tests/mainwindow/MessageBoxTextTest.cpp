// Message boxes show their text as typed: markup in what the user typed or in
// a file's name is never rendered, so a link in it cannot be followed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "GuiTestSupport.h"
#include "app/FailurePath.h"
#include "mainwindow/ConversionHost.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

const char* const kMarkup[] = {
    "<a href=\"http://192.0.2.1/x\">link</a>",
    "<b>bold</b>",
    "<font color=red>red</font> <img src=\"/tmp/x.png\">",
};

using MessageBoxText = test::WindowTest;

TEST_F(MessageBoxText, TheTabWidthBoxsTextShowsLiterally)
{
    for (const char* typed : kMarkup) {
        SCOPED_TRACE(typed);
        window->mmoTabSpace->setPlainText(QString::fromUtf8(typed));
        const auto boxes = ConvertClipboard(QStringLiteral("\tx\r\n"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("'%1' は数値ではありません.").arg(QString::fromUtf8(typed)));
        EXPECT_FALSE(boxes[0].richText);
    }
}

TEST_F(MessageBoxText, FileNamesShowLiterally)
{
    TQtConversionHost host(*window);
    // A name holds no slash, so no closing tag; an opening one is enough for Qt.
    for (const char* name : {"<b>gone.txt", "<a href=\"http:x\">gone.txt"}) {
        SCOPED_TRACE(name);
        const QString path = Path(name);
        const auto boxes = test::CollectMessageBoxes(
            [&] { Guarded([&] { host.ReadTextFile(path.toStdString()); }); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("ファイル %1 は開けません.").arg(path));
        EXPECT_FALSE(boxes[0].richText);
    }

    // The save dialog's own question before it replaces a file.
    window->mmoHTML->SetText("new\r\n");
    const QString old = Path("<b>old.htm");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const SaveRun run = SaveAs(old, QMessageBox::No);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_TRUE(run.boxes[0].text.contains(QStringLiteral("<b>old.htm"))) << run.boxes[0].text.toStdString();
    EXPECT_FALSE(run.boxes[0].richText);
}

TEST(FailureBox, ShowsAnyMessageAsPlainText)
{
    for (const char* message : kMarkup) {
        SCOPED_TRACE(message);
        const auto boxes = test::CollectMessageBoxes([&] { ShowFailure(QString::fromUtf8(message)); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(message) + u'.');
        EXPECT_FALSE(boxes[0].richText);
    }
}

}  // namespace
}  // namespace vintrel
