// Save As through the real window and its dialog: what is written, the name
// it gets, what the dialog remembers, and the failures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTest>

#include <string>

#include "GuiTestSupport.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// Compared whole with the text the dialog shows and reports, so a change of wording, spacing or
// separator in the window's own filter list has to be made here as well.
const QString kHtmlFilter = QStringLiteral("HTMLファイル (*.htm;*.html)");
const QString kAllFilter = QStringLiteral("すべてのファイル (*.*)");

using test::ChooseFilter;
using test::FileBytes;
using test::Type;
using test::TypeAndConfirm;

// Copies the string by its length, not up to a NUL, so comparisons against file contents are byte
// for byte.
QByteArray Bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

using SaveAsCommand = test::WindowTest;

TEST_F(SaveAsCommand, SaveWritesTheAreasWholeTextWithItsEditsAsUtf8WithCrLf)
{
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("Sub 日本()\r\n")).empty());
    ASSERT_EQ(Area(), "Sub&nbsp;日本()<br>\r\n\r\n");

    // Edits typed by hand, at the start, at the end and on a new line.
    Activate();
    TMemo& area = *window->mmoHTML;
    area.setFocus();
    area.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&area, QStringLiteral("<p>"));
    area.moveCursor(QTextCursor::End);
    QTest::keyClicks(&area, QStringLiteral("x"));
    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClicks(&area, QStringLiteral("y"));
    // The converted text ends in two line breaks, so the end of the area is an empty last line: x
    // lands after \r\n\r\n, and Return supplies the \r\n before y. The escaped bytes are 日本 in
    // UTF-8, three bytes a character.
    const QByteArray expected("<p>Sub&nbsp;\xE6\x97\xA5\xE6\x9C\xAC()<br>\r\n\r\nx\r\ny");
    // Asserted before the save, so that a mismatch in the file further down points at saving and
    // not at the typing.
    ASSERT_EQ(Bytes(Area()), expected);

    const QString path = Path("page.htm");
    const SaveRun run = SaveAs(path);
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.boxes.empty());
    const QByteArray saved = FileBytes(path);
    EXPECT_EQ(saved, expected);
    // EF BB BF is the UTF-8 byte order mark, which the file must not begin with.
    EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
    // The same bytes the clipboard gets.
    window->mmoHTML->SelectAllAndCopy();
    EXPECT_EQ(QApplication::clipboard()->text().toUtf8(), saved);
    // Saving leaves the area as it was.
    EXPECT_EQ(Bytes(Area()), expected);
}

TEST_F(SaveAsCommand, AnEmptyAreaGivesAnEmptyFile)
{
    const QString path = Path("empty.htm");
    const SaveRun run = SaveAs(path);
    EXPECT_TRUE(run.boxes.empty());
    // Must come before the size check: QFileInfo gives size 0 for a file that does not exist, so
    // the size alone would pass with nothing written.
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(SaveAsCommand, ANameWithoutExtensionGetsHtm)
{
    window->mmoHTML->SetText("x\r\n");
    struct Case {
        const char* typed;
        // A reference is enough, since the filters it is bound to live at namespace scope and
        // outlast the table.
        const QString& filter;
        const char* saved;
    };
    // A name without an extension becomes .htm under either filter, while one that has an
    // extension keeps it, even .txt under the HTML filter. The saved names all differ, so no round
    // meets an existing file and no question box is expected.
    const Case cases[] = {
        {"page", kHtmlFilter, "page.htm"},
        {"plain", kAllFilter, "plain.htm"},
        {"other.html", kHtmlFilter, "other.html"},
        {"notes.txt", kHtmlFilter, "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SaveRun run = SaveAs([&](QFileDialog& dialog) {
            ChooseFilter(dialog, c.filter);
            TypeAndConfirm(dialog, Path(c.typed));
        });
        EXPECT_TRUE(run.boxes.empty());
        EXPECT_EQ(FileBytes(Path(c.saved)), QByteArray("x\r\n"));
        // Where the name was completed, as page to page.htm, the bare name must not exist too.
        // Where nothing was added, both names are the same file and the check would be wrong.
        if (QString::fromUtf8(c.typed) != QString::fromUtf8(c.saved)) {
            EXPECT_FALSE(QFileInfo::exists(Path(c.typed)));
        }
    }
    // One file for each case, so a save that also left a stray file under another name fails here.
    EXPECT_EQ(static_cast<std::size_t>(QDir(dir.path()).entryList(QDir::Files).size()), std::size(cases));
}

// The HTML filter reads as the classic dialogs write it, its patterns apart by
// ";", and still lists the files of both, first and once chosen again.
TEST_F(SaveAsCommand, TheHtmlFilterListsHtmAndHtmlFiles)
{
    QString shown;
    std::vector<QStringList> patterns;
    // Records the patterns in force at the moment of the call. The model exists just in a dialog
    // drawn by Qt itself; without one nothing is recorded, and the count of two asserted below
    // fails.
    const auto matched = [&](QFileDialog& dialog) {
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            patterns.push_back(model->nameFilters());
    };
    const SaveRun run = SaveAs([&](QFileDialog& dialog) {
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            shown = types->currentText();
        matched(dialog);
        // Switching away and back makes the second reading show what choosing the filter sets, not
        // what the dialog opened with.
        ChooseFilter(dialog, kAllFilter);
        ChooseFilter(dialog, kHtmlFilter);
        matched(dialog);
        dialog.reject();
    });
    EXPECT_TRUE(run.dialogShown);
    EXPECT_EQ(shown, kHtmlFilter);
    ASSERT_EQ(patterns.size(), 2u);
    for (const QStringList& list : patterns) {
        // Fails if the patterns were taken as the single wildcard "*.htm;*.html", which matches
        // neither a.htm nor b.html. The c.txt check guards the other side, a list that lets
        // everything through.
        EXPECT_TRUE(QDir::match(list, QStringLiteral("a.htm"))) << list.join(u' ').toStdString();
        EXPECT_TRUE(QDir::match(list, QStringLiteral("b.html"))) << list.join(u' ').toStdString();
        EXPECT_FALSE(QDir::match(list, QStringLiteral("c.txt"))) << list.join(u' ').toStdString();
    }
}

TEST_F(SaveAsCommand, TheDialogReopensOnTheLastConfirmedPathAndFilter)
{
    window->mmoHTML->SetText("x\r\n");
    const QString first = Path("first.htm");
    SaveAs([&](QFileDialog& dialog) {
        ChooseFilter(dialog, kAllFilter);
        TypeAndConfirm(dialog, first);
    });
    ASSERT_TRUE(QFileInfo::exists(first));

    struct Seen {
        QString file;
        QString filter;
        QString folder;
    };
    // Has to run before the callback changes anything, as it reads the state the dialog opened
    // with.
    auto look = [](QFileDialog& dialog, Seen& seen) {
        seen = {dialog.selectedFiles().value(0), dialog.selectedNameFilter(), dialog.directory().absolutePath()};
    };

    // Another name and filter, then cancelled: not remembered.
    Seen second;
    // A real second folder, so that a remembered change of directory would show up in the third
    // dialog.
    const QString other = QDir(dir.path()).absoluteFilePath(QStringLiteral("sub"));
    QDir().mkdir(other);
    SaveAs([&](QFileDialog& dialog) {
        look(dialog, second);
        ChooseFilter(dialog, kHtmlFilter);
        dialog.setDirectory(other);
        Type(dialog, QStringLiteral("other.htm"));
        dialog.reject();
    });
    EXPECT_EQ(second.file, first);
    EXPECT_EQ(second.filter, kAllFilter);
    EXPECT_EQ(second.folder, QDir(dir.path()).absolutePath());

    Seen third;
    SaveAs([&](QFileDialog& dialog) {
        look(dialog, third);
        dialog.reject();
    });
    // Same values as in the second dialog, which proves that neither the cancelled name nor its
    // filter and folder replaced the confirmed ones.
    EXPECT_EQ(third.file, first);
    EXPECT_EQ(third.filter, kAllFilter);
    EXPECT_EQ(third.folder, QDir(dir.path()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(QDir(other).filePath(QStringLiteral("other.htm"))));
}

TEST_F(SaveAsCommand, CancellingWritesNothing)
{
    window->mmoHTML->SetText("kept\r\n");
    const SaveRun run = SaveAs([&](QFileDialog& dialog) {
        Type(dialog, Path("never.htm"));
        dialog.reject();
    });
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.boxes.empty());
    // Hidden entries are asked for explicitly because isEmpty ignores them by default, and a
    // leftover hidden temporary file would go unnoticed.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(Area(), "kept\r\n");
}

TEST_F(SaveAsCommand, ReplacingAFileAsksFirst)
{
    window->mmoHTML->SetText("new\r\n");
    struct Case {
        const char* typed;
        QMessageBox::StandardButton answer;
        QByteArray after;
    };
    const Case cases[] = {
        {"old.htm", QMessageBox::No, "old bytes"},
        {"old.htm", QMessageBox::Yes, "new\r\n"},
        // The name the extension completes is the one replaced.
        {"old", QMessageBox::No, "old bytes"},
        {"old", QMessageBox::Yes, "new\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == QMessageBox::Yes ? ", yes" : ", no"));
        const QString path = Path("old.htm");
        {
            // Written afresh every round, since a Yes leaves the new text behind. The inner block
            // closes the file, and so flushes it, before the save looks at it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("old bytes");
        }
        const SaveRun run = SaveAs(Path(c.typed), c.answer);
        // Exactly the question and no error box after it. For the typed name "old" no such file
        // exists, so a question at all means the completed old.htm was looked up.
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_TRUE(run.boxes[0].text.contains(QStringLiteral("old.htm"))) << run.boxes[0].text.toStdString();
        EXPECT_TRUE(run.boxes[0].buttons.testFlag(QMessageBox::Yes));
        EXPECT_TRUE(run.boxes[0].buttons.testFlag(QMessageBox::No));
        EXPECT_EQ(FileBytes(path), c.after);
        EXPECT_FALSE(QFileInfo::exists(Path("old")));
        EXPECT_EQ(Area(), "new\r\n");
    }
}

// Replacing a read-only file is refused after the question, for root too.
TEST_F(SaveAsCommand, AReadOnlyFileIsNotReplaced)
{
    window->mmoHTML->SetText("new\r\n");
    const QString path = Path("locked.htm");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old bytes");
    }
    // Leaves read bits and no write bit, the state that makes the file count as read-only.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther | QFileDevice::ReadUser));
    const SaveRun run = SaveAs(path, QMessageBox::Yes);
    // The first box is the question, answered Yes; the second is the error.
    ASSERT_EQ(run.boxes.size(), 2u);
    EXPECT_EQ(run.boxes[1].text, QStringLiteral("ファイル %1 を作成できません.").arg(path));
    EXPECT_EQ(FileBytes(path), QByteArray("old bytes"));
    EXPECT_EQ(Area(), "new\r\n");
}

TEST_F(SaveAsCommand, AFileThatCannotBeCreatedIsReportedAndTheAreaKept)
{
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("a\r\n")).empty());
    const std::string before = Area();
    QDir().mkdir(Path("folder.htm"));
    {
        QFile file(Path("plain.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Two ways a parent folder can fail: it does not exist, or it is an ordinary file. Both names
    // already end in .htm, so the path in the message is the typed one unchanged.
    const char* const targets[] = {"missing/out.htm", "plain.txt/out.htm"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        const QString path = Path(target);
        // Read inside the callback, while the dialog is at hand, and used just to explain a failed
        // box count.
        QString chosen;
        const SaveRun run = SaveAs([&](QFileDialog& dialog) {
            TypeAndConfirm(dialog, path);
            chosen = dialog.selectedFiles().value(0);
        });
        ASSERT_EQ(run.boxes.size(), 1u) << "the dialog never handed over " << chosen.toStdString();
        EXPECT_EQ(run.boxes[0].text, QStringLiteral("ファイル %1 を作成できません.").arg(path));
        EXPECT_EQ(run.boxes[0].title, QStringLiteral("Vintrel"));
        EXPECT_EQ(run.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(run.boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(Area(), before);
    }

    // A folder's path typed into the dialog opens that folder; nothing is saved.
    QString shown;
    const SaveRun onFolder = SaveAs([&](QFileDialog& dialog) {
        TypeAndConfirm(dialog, Path("folder.htm"));
        // If confirming had closed the dialog, shown stays a null string and the comparison with
        // the folder's path fails.
        shown = dialog.isVisible() ? dialog.directory().absolutePath() : QString();
    });
    EXPECT_TRUE(onFolder.boxes.empty());
    EXPECT_EQ(shown, QDir(Path("folder.htm")).absolutePath());
    EXPECT_TRUE(QFileInfo(Path("folder.htm")).isDir());
    EXPECT_TRUE(QDir(Path("folder.htm")).isEmpty());
    EXPECT_EQ(Area(), before);
    EXPECT_EQ(QFileInfo(Path("plain.txt")).size(), 0);
    // The failed save must not have created the missing parent folder on the way.
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
}

}  // namespace
}  // namespace vintrel
