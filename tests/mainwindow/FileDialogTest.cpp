// The open and save dialogs as a user meets them: what typing a path into the
// name box makes the dialog read, and what a dialog leaves once it closes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPushButton>
#include <QTest>

#include "GuiTestSupport.h"
#include "TestCases.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

struct DialogCase {
    const char* name;
    QFileDialog* (TfrmMain::*dialog)();
    void (*open)(TfrmMain& window);
};

using test::PrintTo;

const DialogCase kDialogs[] = {
    {"OpenDialog", &TfrmMain::ReadyOpenDialog, [](TfrmMain& window) { window.cmdConvertFile->click(); }},
    {"SaveDialog", &TfrmMain::ReadySaveDialog, [](TfrmMain& window) { window.mnuSaveAs->trigger(); }},
};

class FileDialogTest : public test::WindowTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    QString WriteFile(const char* name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Opens the dialog of the case and hands it to respond, which must close it.
    void WithDialog(const std::function<void(QFileDialog&)>& respond)
    {
        QFileDialog* expected = (window.get()->*GetParam().dialog)();
        const bool opened = test::AnswerModal(
            [&] { test::CollectMessageBoxes([&] { GetParam().open(*window); }); },
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (dialog != expected) {
                    ADD_FAILURE() << "another window opened: " << modal->objectName().toStdString();
                    modal->close();
                    return;
                }
                respond(*dialog);
                if (dialog->isVisible())
                    dialog->reject();
            });
        ASSERT_TRUE(opened);
    }
};

// The list's type of a file comes from its name; reading the content to tell
// it would hang on a file that never answers a read. The file's content says
// something else than its name, so a read shows.
TEST_P(FileDialogTest, TypingAPathNeverReadsTheFile)
{
    struct File {
        const char* name;
        QByteArray content;
    };
    const File files[] = {
        {"picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"notes.txt", QByteArrayLiteral("%PDF-1.4\n")},
    };
    const QMimeDatabase mimeTypes;
    for (const File& file : files) {
        const QString path = WriteFile(file.name, file.content);
        const QString byName = mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment();
        ASSERT_NE(byName, mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchContent).comment())
            << file.name << ": the content must tell another type";

        QString shown;
        WithDialog([&](QFileDialog& dialog) {
            test::Type(dialog, path);
            auto* model = dialog.findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            ASSERT_TRUE(test::RunUntil([&] { return !model->type(model->index(path)).isEmpty(); }));
            shown = model->type(model->index(path));
        });
        EXPECT_EQ(shown, byName) << file.name;
    }
}

// Enter in the name box while its completion list shows confirms the dialog;
// the list, a popup of its own, must go with it and let go of the keyboard.
TEST_P(FileDialogTest, ConfirmingWithTheCompletionListOpenLeavesNoPopup)
{
    WriteFile("in.txt", "Dim a\r\n");
    WriteFile("page.html", "old\r\n");
    // A name that another begins with keeps the list open to the end.
    const bool open = GetParam().dialog == &TfrmMain::ReadyOpenDialog;
    const QString typed = Path(open ? "in.txt" : "page.htm");
    bool listShown = false;
    WithDialog([&](QFileDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // Keys reach the box only once it has the focus; typed into a box
        // without it, the dialog's list selection follows the name and puts
        // back the bare file name, which the completer then looks for in the
        // dialog's own folder. The first dialog of a slow run is not yet
        // active when it comes up.
        ASSERT_TRUE(test::Activate(&dialog));
        edit->setFocus();
        ASSERT_TRUE(test::RunUntil([&] { return edit->hasFocus(); }));
        // The list shows once the file model has read the folder, which its
        // own thread does; typing the last letter again asks anew.
        QTest::keyClicks(edit, typed);
        listShown = test::RunUntil([&] {
            if (QApplication::activePopupWidget() != nullptr)
                return true;
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed.right(1));
            return QApplication::activePopupWidget() != nullptr;
        });
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Return);
    });
    EXPECT_TRUE(listShown) << "no completion list showed for " << typed.toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Nor does the list come back once the folder it lists has loaded.
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// An input method speaks to whatever widget last had the focus, which after
// a confirm with the list open may be the list itself: its completer passes
// the text on to the name box, and must still have one.
TEST_P(FileDialogTest, TheCompletionListStillPassesInputOnAfterTheDialogHid)
{
    QCompleter* completer = nullptr;
    QLineEdit* edit = nullptr;
    WithDialog([&](QFileDialog& dialog) {
        edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        completer = edit->completer();
        ASSERT_NE(completer, nullptr);
        test::Type(dialog, Path("in"));
        dialog.reject();
    });
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(edit->completer(), completer);
    EXPECT_EQ(completer->widget(), edit);

    QInputMethodEvent composing(QStringLiteral("x"), {});
    QCoreApplication::sendEvent(completer->popup(), &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("y"));
    QCoreApplication::sendEvent(completer->popup(), &committed);

    // Asked while the dialog is hidden, as a folder that finishes loading
    // asks, the list stays closed.
    completer->complete();
    EXPECT_FALSE(completer->popup()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothDialogs, FileDialogTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vintrel
