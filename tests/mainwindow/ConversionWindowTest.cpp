// The conversion commands through the real window and Qt's clipboard, and the
// failure path's box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <sys/stat.h>

#include "GuiTestSupport.h"
#include "LineEndCases.h"
#include "app/FailurePath.h"
#include "mainwindow/ConversionHost.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"
#include "model/OutputArea.h"

namespace vintrel {
namespace {

QString Clipboard()
{
    return QApplication::clipboard()->text();
}

void SetClipboard(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

class ConversionWindowTest : public test::WindowTest {
protected:
    // Runs the file command, choosing path in its open dialog; returns the
    // message boxes it showed.
    std::vector<test::SeenBox> ConvertFile(const QString& path)
    {
        std::vector<test::SeenBox> boxes;
        const bool asked = test::AnswerModal(
            [&] { boxes = test::CollectMessageBoxes([&] { window->cmdConvertFile->click(); }); },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the open dialog shows the wait cursor";
                // Typed as the user would; selectFile() depends on the dialog's
                // file model having read the folder.
                test::TypeAndConfirm(*dialog, path);
            });
        EXPECT_TRUE(asked);
        // Also when the command failed.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor outlived the command";
        return boxes;
    }
};

// A Wayland compositor may keep only the first of two clipboard writes made
// for one key press or click (GNOME's ignores one that comes with the same
// input event, and Qt has let go of the first by then), so each of these
// writes it once. The file command and a drop go through the commands' own
// tests.
TEST_F(ConversionWindowTest, OneActionWritesTheClipboardOnce)
{
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"the button", [&] { window->cmdConvertClip->click(); }},
        {"the menu item", [&] { window->mnuExeConvertClip->trigger(); }},
        {"Enter", [&] { QTest::keyClick(window->cmdConvertClip, Qt::Key_Return); }},
        {"text only",
         [&] {
             window->mnuCopyFormatted->trigger();
             window->cmdConvertClip->click();
             window->mnuCopyFormatted->trigger();
         }},
        {"a copy by hand",
         [&] {
             window->mmoHTML->selectAll();
             QTest::keyClick(window->mmoHTML, Qt::Key_C, Qt::ControlModifier);
         }},
    };
    Activate();
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        window->mmoHTML->SetText("kept\r\n");
        SetClipboard(QStringLiteral("Sub A()\r\n"));
        int writes = 0;
        const QMetaObject::Connection counting = QObject::connect(QApplication::clipboard(), &QClipboard::changed,
                                                                  [&](QClipboard::Mode mode) {
                                                                      if (mode == QClipboard::Clipboard)
                                                                          ++writes;
                                                                  });
        EXPECT_TRUE(test::CollectMessageBoxes(action.run).empty());
        QObject::disconnect(counting);
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(Clipboard().toStdString(), Area());
    }
}

TEST_F(ConversionWindowTest, ClipboardCodeBecomesTheFragmentInTheAreaAndOnTheClipboard)
{
    window->chkColBold->setChecked(true);
    SetClipboard(QStringLiteral("Sub Test()\r\n\tMsgBox \"日本語\" ' 挨拶\r\nEnd Sub\r\n"));
    EXPECT_TRUE(ConvertClipboard().empty());
    const std::string expected =
        "<b>Sub&nbsp;Test()</b><br>\r\n"
        "&nbsp;&nbsp;MsgBox&nbsp;&quot;日本語&quot;&nbsp;<font color=\"#006600\">'&nbsp;挨拶</font><br>\r\n"
        "<b>End&nbsp;Sub</b><br>\r\n\r\n";
    EXPECT_EQ(Area(), expected);
    EXPECT_EQ(Clipboard().toStdString(), expected);
    // The whole area stays selected.
    EXPECT_EQ(window->mmoHTML->textCursor().selectedText().size(),
              window->mmoHTML->document()->characterCount() - 1);
}

// Programs on X11 and Wayland copy text with LF line ends; it converts line by
// line, as CR LF text and a file of any line ends do.
TEST_F(ConversionWindowTest, ClipboardTextOfEveryLineEndConvertsLineByLine)
{
    window->chkColBold->setChecked(true);
    const std::string expected = std::string(test::kLineEndFragment) + "\r\n";
    for (const test::LineEndCase& c : test::kLineEndCases) {
        SCOPED_TRACE(c.name);
        SetClipboard(QString::fromUtf8(c.source));
        EXPECT_TRUE(ConvertClipboard().empty());
        EXPECT_EQ(Area(), expected);
        EXPECT_EQ(Clipboard().toStdString(), expected);
    }
}

TEST_F(ConversionWindowTest, AClipboardWithoutTextChangesNothing)
{
    window->mmoHTML->SetText("kept\r\n");
    auto* picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QApplication::clipboard()->setMimeData(picture);
    EXPECT_TRUE(ConvertClipboard().empty());
    EXPECT_EQ(Area(), "kept\r\n");
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasImage());

    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>x</b>"));
    QApplication::clipboard()->setMimeData(rich);
    EXPECT_TRUE(ConvertClipboard().empty());
    EXPECT_EQ(Area(), "kept\r\n");
}

TEST_F(ConversionWindowTest, EmptyTextGivesOneEmptyLineAndTheSecondPressConvertsTheFragment)
{
    SetClipboard(QString());
    ConvertClipboard();
    EXPECT_EQ(Area(), "\r\n");
    EXPECT_EQ(Clipboard(), QStringLiteral("\r\n"));

    SetClipboard(QStringLiteral("a<b>\r\n"));
    ConvertClipboard();
    EXPECT_EQ(Area(), "a&lt;b&gt;<br>\r\n\r\n");
    ConvertClipboard();
    EXPECT_EQ(Area(), "a&amp;lt;b&amp;gt;&lt;br&gt;<br>\r\n<br>\r\n\r\n");
    EXPECT_EQ(Clipboard().toStdString(), Area());
}

// Characters the editor would rewrite still reach the clipboard exactly as
// converted, until the user edits the area.
TEST_F(ConversionWindowTest, TheUneditedResultIsCopiedByteForByte)
{
    const QString source = QStringLiteral("a\u2028b\u2029c\u00A0d\re\nf");
    SetClipboard(source + QChar(u'\0') + QStringLiteral("after the NUL"));
    ConvertClipboard();
    const std::string expected = "a\u2028b\u2029c\u00A0d<br>\r\ne<br>\r\nf\r\n";
    EXPECT_EQ(Area(), expected);
    EXPECT_EQ(Clipboard().toStdString(), expected);

    // Ctrl+C of the whole area gives the same.
    window->mmoHTML->selectAll();
    window->mmoHTML->copy();
    EXPECT_EQ(Clipboard().toStdString(), expected);

    // Once edited, the area's own text with CR LF line breaks.
    window->mmoHTML->SetText("x<br>\r\n");
    window->mmoHTML->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->mmoHTML, QStringLiteral("yz"));
    EXPECT_EQ(Area(), "x<br>\r\nyz");
    window->mmoHTML->SelectAllAndCopy();
    EXPECT_EQ(Clipboard(), QStringLiteral("x<br>\r\nyz"));
}

TEST_F(ConversionWindowTest, TabWidthErrorShowsTheMessageAndLeavesTheSourceOnTheClipboard)
{
    window->mmoHTML->SetText("old\r\n");
    window->mmoTabSpace->setPlainText(QStringLiteral("abc"));
    SetClipboard(QStringLiteral("\tx\r\n"));
    const auto boxes = ConvertClipboard();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("'abc' は数値ではありません."));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Vintrel"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(boxes[0].modality, Qt::ApplicationModal);
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard(), QStringLiteral("\tx\r\n"));

    // Corrected, the clipboard button converts the same text.
    window->mmoTabSpace->setPlainText(QStringLiteral("3"));
    EXPECT_TRUE(ConvertClipboard().empty());
    EXPECT_EQ(Area(), "&nbsp;&nbsp;&nbsp;x<br>\r\n\r\n");
}

TEST_F(ConversionWindowTest, FilesOfEveryLineEndAndEncodingConvertAlike)
{
    window->chkColBold->setChecked(true);
    // The last line has no CR, so it ends in no <br>; the area adds its CR LF.
    const std::string expected = "<b>Sub&nbsp;日本()</b><br>\r\n&nbsp;x<br>\r\n<b>End</b>\r\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* expected = nullptr;
    };
    const Case cases[] = {
        {"crlf.txt", "Sub \xE6\x97\xA5\xE6\x9C\xAC()\r\n x\r\nEnd"},
        {"lf.txt", "Sub \xE6\x97\xA5\xE6\x9C\xAC()\n x\nEnd"},
        {"cr.txt", "Sub \xE6\x97\xA5\xE6\x9C\xAC()\r x\rEnd"},
        {"bom.txt", "\xEF\xBB\xBFSub \xE6\x97\xA5\xE6\x9C\xAC()\r\n x\r\nEnd"},
        {"sjis.bas", "Sub \x93\xFA\x96\x7B()\r\n x\r\nEnd"},
        {"nul.txt", QByteArrayLiteral("Sub \xE6\x97\xA5\xE6\x9C\xAC()\n x\nEnd\0 hidden\n")},
        // "日本" alone would be valid Shift-JIS too; "語" makes it EUC-JP only.
        {"euc.txt", "Sub \xC6\xFC\xCB\xDC\xB8\xEC()\r\n x\r\nEnd",
         "<b>Sub&nbsp;日本語()</b><br>\r\n&nbsp;x<br>\r\n<b>End</b>\r\n"},
        // The NUL rule holds for the decoded text, not for the UTF-16 bytes.
        {"utf16le.txt",
         QByteArrayLiteral("\xFF\xFES\0u\0b\0 \0\xE5\x65\x2C\x67(\0)\0\n\0 \0x\0\r\0E\0n\0d\0\0\0z\0")},
        {"utf16be.txt",
         QByteArrayLiteral("\xFE\xFF\0S\0u\0b\0 \x65\xE5\x67\x2C\0(\0)\0\r\0\n\0 \0x\0\n\0E\0n\0d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto boxes = ConvertFile(WriteFile(c.name, c.bytes));
        EXPECT_TRUE(boxes.empty());
        const std::string wanted = c.expected != nullptr ? c.expected : expected;
        EXPECT_EQ(Area(), wanted);
        EXPECT_EQ(Clipboard().toStdString(), wanted);
    }
}

TEST_F(ConversionWindowTest, FileFailuresLeaveTheAreaEmptyAndTheClipboardUnchanged)
{
    SetClipboard(QStringLiteral("before"));
    window->mmoHTML->SetText("old\r\n");

    const QString folder = dir.filePath(QStringLiteral("folder"));
    QDir().mkdir(folder);
    // Opening a FIFO that no program writes to would wait for good; a device
    // would be read without end.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The dialog accepts only existing files, so a file gone by the time it is read
    // is reached through the command's host directly.
    TQtConversionHost host(*window);
    for (const QString& path :
         {folder, dir.filePath(QStringLiteral("gone.txt")), fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        window->mmoHTML->SetText("old\r\n");
        const auto boxes = test::CollectMessageBoxes([&] {
            Guarded([&] {
                host.ClearOutput();
                host.ReadTextFile(path.toStdString());
            });
        });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("ファイル %1 は開けません.").arg(path));
        EXPECT_EQ(Area(), "");
        EXPECT_EQ(Clipboard(), QStringLiteral("before"));
    }

    // A file that opens but whose reading fails (the process's own memory,
    // unmapped at its start) says so, not that it cannot be opened.
    window->mmoHTML->SetText("old\r\n");
    const auto unreadable = test::CollectMessageBoxes([&] {
        Guarded([&] {
            host.ClearOutput();
            host.ReadTextFile("/proc/self/mem");
        });
    });
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].text, QStringLiteral("ファイル /proc/self/mem を読み込めません."));
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));

    // The FIFO chosen in the open dialog, as the user would.
    window->mmoHTML->SetText("old\r\n");
    const auto fromDialog = ConvertFile(fifo);
    ASSERT_EQ(fromDialog.size(), 1u);
    EXPECT_EQ(fromDialog[0].text, QStringLiteral("ファイル %1 は開けません.").arg(fifo));
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));

    // A tab in the file with no number in the tab-width box: the file's text
    // stays on the clipboard, with CR LF, for a second try.
    window->mmoTabSpace->setPlainText(QString());
    const auto boxes = ConvertFile(WriteFile("tab.txt", "\tx\ny"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("'' は数値ではありません."));
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard(), QStringLiteral("\tx\r\ny"));
}

TEST_F(ConversionWindowTest, WhatTheAreaCannotHoldIsRefusedBeforeItIsTouched)
{
    const QString limit = QStringLiteral("文字列の大きさが メモ の制限を越えました.");
    const qsizetype capacity = static_cast<qsizetype>(kOutputCapacity);

    // A fragment: every blank becomes six bytes.
    SetClipboard(QString(capacity / 6 + 1, u' '));
    window->mmoHTML->SetText("old\r\n");
    auto boxes = ConvertClipboard();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, limit);
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard().size(), capacity / 6 + 1);

    // Lines the text widget pays for far beyond their bytes: empty ones.
    SetClipboard(QString(1'200'000, u'\r'));
    boxes = ConvertClipboard();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, limit);
    EXPECT_EQ(Area(), "");

    // A file.
    SetClipboard(QStringLiteral("before"));
    boxes = ConvertFile(WriteFile("huge.txt", QByteArray(capacity + 1, 'a')));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, limit);
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));

    // A file of empty lines.
    boxes = ConvertFile(WriteFile("lines.txt", QByteArray(1'200'000, '\n')));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, limit);
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));
}

// A file is read no further than the area could hold: a text that ends at a NUL
// converts however large the file is. The file is sparse, a gigabyte that takes
// no disk space.
TEST_F(ConversionWindowTest, AFileFarLargerThanTheAreaIsReadOnlyAsFarAsItsTextCanFit)
{
    const QString path = WriteFile("sparse.txt", "abc");
    ASSERT_TRUE(QFile::resize(path, qint64{1} << 30));
    const auto boxes = ConvertFile(path);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Area(), "abc\r\n");
}

TEST_F(ConversionWindowTest, CancellingTheOpenDialogChangesNothing)
{
    SetClipboard(QStringLiteral("before"));
    window->mmoHTML->SetText("old\r\n");
    EXPECT_TRUE(test::AnswerModal([&] { window->cmdConvertFile->click(); },
                                  [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }));
    EXPECT_EQ(Area(), "old\r\n");
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));
}

TEST_F(ConversionWindowTest, TheOpenDialogReopensOnTheLastConfirmedFileAndFilter)
{
    const QString first = WriteFile("first.txt", "a\r\n");
    ConvertFile(first);
    QString seenFile;
    QString seenFilter;
    test::AnswerModal([&] { window->cmdConvertFile->click(); },
                      [&](QWidget* modal) {
                          auto* dialog = static_cast<QFileDialog*>(modal);
                          seenFile = dialog->selectedFiles().value(0);
                          seenFilter = dialog->selectedNameFilter();
                          dialog->reject();
                      });
    EXPECT_EQ(seenFile, first);
    EXPECT_EQ(seenFilter, QStringLiteral("テキストファイル (*.txt)"));
}

TEST_F(ConversionWindowTest, TheAllFilesFilterShowsNamesWithoutADot)
{
    const QString dotless = WriteFile("Makefile", "all:\n");
    QStringList patterns;
    const bool asked = test::AnswerModal(
        [&] { test::CollectMessageBoxes([&] { window->cmdConvertFile->click(); }); },
        [&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            dialog->selectNameFilter(QStringLiteral("すべてのファイル (*.*)"));
            emit dialog->filterSelected(dialog->selectedNameFilter());
            if (auto* model = dialog->findChild<QFileSystemModel*>())
                patterns = model->nameFilters();
            dialog->setDirectory(dir.path());
            test::TypeAndConfirm(*dialog, QStringLiteral("Makefile"));
        });
    EXPECT_TRUE(asked);
    EXPECT_TRUE(QDir::match(patterns, QStringLiteral("Makefile"))) << patterns.join(u' ').toStdString();
    EXPECT_EQ(Area(), "all:<br>\r\n\r\n");
}

// The patterns each entry shows, as the classic dialog reads them.
TEST_F(ConversionWindowTest, EachOpenFilterShowsItsFiles)
{
    struct Case {
        QString filter;
        QStringList shown;
        QStringList hidden;
    };
    const Case cases[] = {
        {QStringLiteral("テキストファイル (*.txt)"), {"a.txt"}, {"Module1.bas", "a.htm"}},
        {QStringLiteral("VBA ファイル (*.bas;*.cls;*.frm)"),
         {"Module1.bas", "Class1.cls", "UserForm1.frm"},
         {"a.txt", "UserForm1.frx", "Module1.bas.txt"}},
    };
    const bool asked = test::AnswerModal(
        [&] { window->cmdConvertFile->click(); },
        [&](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            for (const Case& c : cases) {
                SCOPED_TRACE(c.filter.toStdString());
                ASSERT_TRUE(dialog->nameFilters().contains(c.filter));
                dialog->selectNameFilter(c.filter);
                emit dialog->filterSelected(c.filter);
                const QStringList patterns = dialog->findChild<QFileSystemModel*>()->nameFilters();
                for (const QString& name : c.shown)
                    EXPECT_TRUE(QDir::match(patterns, name)) << name.toStdString();
                for (const QString& name : c.hidden)
                    EXPECT_FALSE(QDir::match(patterns, name)) << name.toStdString();
            }
            dialog->reject();
        });
    EXPECT_TRUE(asked);
}

TEST(FailureText, AppendsAFullStopUnlessTheTextEndsInACharacterUpToIt)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("ストリームへの書き込みエラー"), QStringLiteral("ストリームへの書き込みエラー.")},
        {QStringLiteral("done."), QStringLiteral("done.")},
        {QStringLiteral("a-"), QStringLiteral("a-")},
        {QStringLiteral("a "), QStringLiteral("a ")},
        {QStringLiteral("a/"), QStringLiteral("a/.")},
        {QStringLiteral("x"), QStringLiteral("x.")},
        {QStringLiteral("絵文字😀"), QStringLiteral("絵文字😀.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailureText(c.in), c.out) << c.in.toStdString();
}

}  // namespace
}  // namespace vintrel
