// The options that show code as the code window does, through the real window:
// their menu items and what the file command makes of an exported module.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>

#include <string>

#include "GuiTestSupport.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// Conversions run with a menu option switched on and off, and the output area is compared with the
// exact HTML expected. The text arrives by the file command, a dropped file or the clipboard, and
// the header option has to act alike on all three. ConvertFile answers the open dialog and fails
// the test if any message box appears. Since trigger() flips an item, each result depends on the
// state the item had before.
class CodeOptionsTest : public test::WindowTest {
protected:
    void ConvertFile(const QString& path)
    {
        std::vector<test::SeenBox> boxes;
        // One click leads to both the open dialog and any message box after it, so the box
        // collector runs inside the action whose dialog is answered.
        EXPECT_TRUE(
            test::AnswerModal([&] { boxes = test::CollectMessageBoxes([&] { window->cmdConvertFile->click(); }); },
                              [&](QWidget* modal) {
                                  auto* dialog = qobject_cast<QFileDialog*>(modal);
                                  // A failed ASSERT leaves only this lambda; ConvertFile itself
                                  // carries on to its last check.
                                  ASSERT_NE(dialog, nullptr);
                                  test::TypeAndConfirm(*dialog, path);
                              }));
        EXPECT_TRUE(boxes.empty());
    }
};

TEST_F(CodeOptionsTest, FileCommandDropsTheExportHeaderWhileItsItemIsChecked)
{
    const QString path = WriteFile("Class1.cls",
                                   "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                   "Attribute VB_Name = \"Class1\"\r\nSub A()\r\n");
    // Every header line survives as HTML: blanks become &nbsp;, quotes become &quot;, and the text
    // from the apostrophe on is coloured as a comment.
    const std::string header =
        "VERSION&nbsp;1.0&nbsp;CLASS<br>\r\nBEGIN<br>\r\n&nbsp;&nbsp;MultiUse&nbsp;=&nbsp;-1"
        "&nbsp;&nbsp;<font color=\"#006600\">'True</font><br>\r\nEND<br>\r\n"
        "Attribute&nbsp;VB_Name&nbsp;=&nbsp;&quot;Class1&quot;<br>\r\n";
    // The first CR LF belongs to the converted line, the second is the one the area adds at the
    // end.
    const std::string code = "Sub&nbsp;A()<br>\r\n\r\n";

    // Off at first: the file converts whole, as the file command defines it.
    ASSERT_FALSE(window->mnuStripHeader->isChecked());
    ConvertFile(path);
    EXPECT_EQ(Area(), header + code);

    window->mnuStripHeader->trigger();
    EXPECT_TRUE(window->mnuStripHeader->isChecked());
    ConvertFile(path);
    EXPECT_EQ(Area(), code);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), code);

    // Switching back restores the header from the same path, so the earlier conversion did not
    // alter the file.
    window->mnuStripHeader->trigger();
    EXPECT_FALSE(window->mnuStripHeader->isChecked());
    ConvertFile(path);
    EXPECT_EQ(Area(), header + code);
}

TEST_F(CodeOptionsTest, DroppedFileLosesItsHeaderAsTheFileCommandsDoes)
{
    // Here the header is a lone Attribute line with no VERSION block, and the lines end in LF, yet
    // the output has CR LF.
    const QString path = WriteFile("Module1.bas", "Attribute VB_Name = \"Module1\"\nSub A()\n");
    window->mnuStripHeader->trigger();
    std::vector<test::SeenBox> boxes = test::CollectMessageBoxes([&] { window->ConvertDroppedFile(path); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Area(), "Sub&nbsp;A()<br>\r\n\r\n");
}

TEST_F(CodeOptionsTest, SyntaxItemColoursKeywordsAndStringsOfTheNextConversion)
{
    // The apostrophe stands inside a string literal, so it must not start a comment that would
    // swallow Then.
    const QString code = QStringLiteral("If s = \"'\" Then\r\n");
    ASSERT_FALSE(window->mnuSyntaxColor->isChecked());
    ConvertClipboard(code);
    const std::string plain = Area();

    window->mnuSyntaxColor->trigger();
    EXPECT_TRUE(window->mnuSyntaxColor->isChecked());
    ConvertClipboard(code);
    const std::string keyword = "<font color=\"#000099\">";
    // Only If and Then get the keyword colour; the string between them is escaped but carries no
    // tag.
    EXPECT_EQ(Area(),
              keyword + "If</font>&nbsp;s&nbsp;=&nbsp;&quot;'&quot;&nbsp;" + keyword + "Then</font><br>\r\n\r\n");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Area());

    window->mnuSyntaxColor->trigger();
    ConvertClipboard(code);
    EXPECT_EQ(Area(), plain);
}

// A module copied from a text editor loses its header as the file does; the
// item's state is set here, whatever its first-start value.
TEST_F(CodeOptionsTest, ClipboardTextLosesItsHeaderWhileTheItemIsChecked)
{
    // One Attribute line precedes the procedure and one follows its first line; both have to go.
    const QString module = QStringLiteral(
        "Attribute VB_Name = \"M\"\r\nSub A()\r\nAttribute A.VB_UserMemId = 0\r\n");
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        // Triggering only on a mismatch turns the toggle into a plain set, so the loop works from
        // either starting state.
        if (window->mnuStripHeader->isChecked() != checked)
            window->mnuStripHeader->trigger();
        ConvertClipboard(module);
        EXPECT_EQ(Area(), checked ? "Sub&nbsp;A()<br>\r\n\r\n"
                                  : "Attribute&nbsp;VB_Name&nbsp;=&nbsp;&quot;M&quot;<br>\r\nSub&nbsp;A()<br>\r\n"
                                    "Attribute&nbsp;A.VB_UserMemId&nbsp;=&nbsp;0<br>\r\n\r\n");
    }
}

}  // namespace
}  // namespace vintrel
