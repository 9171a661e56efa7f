/*
 * Drives the program's windows from a test although a modal dialog blocks the code that opened it.
 * A timer started before the action finds the active modal widget and answers it from inside the
 * nested event loop. CollectMessageBoxes and AnswerModal both rest on this polling, and SaveAs
 * nests one in the other to answer a file dialog together with the boxes it raises. WindowTest
 * supplies a shown, active main window and takes it down while boxes are still being answered.
 */
#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDialog>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>

#include "mainwindow/Memo.h"

namespace vintrel::test {

namespace {

// Polls for modal widgets while action runs (the action's own nested loops
// keep the timer firing).
void WhileRunning(const std::function<void()>& action, const std::function<void(QWidget*)>& onModal)
{
    // The timer lives on this stack frame, so the polling ends with the call and the callbacks'
    // references to the caller's locals stay valid throughout.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Each tick looks afresh, so boxes that open one after another are met in turn.
        if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible())
            onModal(modal);
    });
    timer.start();
    action();
    timer.stop();
}

}  // namespace

std::vector<SeenBox> CollectMessageBoxes(const std::function<void()>& action, QMessageBox::StandardButton reply)
{
    std::vector<SeenBox> seen;
    WhileRunning(action, [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // Other modal widgets are left open for someone else to answer; SaveAs relies on this for
        // its file dialog.
        if (box == nullptr)
            return;
        // This is the object name Qt gives the label inside a message box. If no such label is
        // found, the box's own format decides.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const Qt::TextFormat format = label != nullptr ? label->textFormat() : box->textFormat();
        // With AutoText Qt judges by the content: "<b>x</b>" counts as markup, "x" does not.
        const bool richText = format == Qt::RichText ||
                              (format == Qt::AutoText && Qt::mightBeRichText(box->text()));
        // Recorded before the click, because the click may close the box and let its owner destroy
        // it.
        seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                        box->windowModality(), richText});
        QAbstractButton* button = reply != QMessageBox::NoButton ? box->button(reply) : nullptr;
        if (button == nullptr)
            button = box->defaultButton();
        // A box without a default button gets its first one. One with no buttons at all is
        // rejected below, since otherwise the action would never return.
        if (button == nullptr && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button != nullptr)
            button->click();
        else
            box->reject();
    });
    return seen;
}

bool AnswerModal(const std::function<void()>& action, const std::function<void(QWidget*)>& respond)
{
    bool answered = false;
    WhileRunning(action, [&](QWidget* modal) {
        if (answered)
            return;
        // Set before respond runs, so no later tick can hand over a second widget.
        answered = true;
        respond(modal);
    });
    return answered;
}

void Type(QFileDialog& dialog, const QString& name)
{
    // This name and listView belong to Qt's own file dialog. A native dialog has no such children,
    // and then nothing is typed.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr)
        return;
    // Typing into the focused box drops the list's selection (the file the
    // dialog reopened on), which would otherwise win over the typed name; on
    // the offscreen platform the box may have no focus.
    if (auto* list = dialog.findChild<QListView*>(QStringLiteral("listView")))
        list->selectionModel()->clear();
    edit->setText(name);
}

void TypeAndConfirm(QFileDialog& dialog, const QString& name)
{
    Type(dialog, name);
    // QFileDialog makes accept() protected while QDialog has it public. The call is virtual, so
    // the file dialog's own checks still run.
    static_cast<QDialog&>(dialog).accept();
}

void ChooseFilter(QFileDialog& dialog, const QString& filter)
{
    // Selecting by code does not emit filterSelected, which Qt keeps for the user's choice, so the
    // signal is sent by hand.
    dialog.selectNameFilter(filter);
    emit dialog.filterSelected(filter);
    ASSERT_EQ(dialog.selectedNameFilter(), filter);
}

void ChooseFontSize(TFontDialog& dialog, int points)
{
    for (QLineEdit* edit : dialog.FontChooser()->findChildren<QLineEdit*>()) {
        // The integer validator tells the size box from the chooser's other line edits.
        if (qobject_cast<const QIntValidator*>(edit->validator()) != nullptr) {
            edit->setText(QString::number(points));
            ASSERT_EQ(dialog.FontChooser()->currentFont().pointSize(), points);
            return;
        }
    }
    FAIL() << "no size box";
}

void ChooseColor(TFontDialog& dialog, const char* name)
{
    QComboBox* box = dialog.ColorBox();
    const int index = box->findText(QString::fromUtf8(name));
    // findText gives -1 for a name that the box does not list.
    ASSERT_GE(index, 0) << name;
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which stands for a choice by the user.
    emit box->activated(index);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return file.readAll();
}

bool Activate(QWidget* window)
{
    // The request is repeated on each round until the window is active, and a window that already
    // is active returns at once.
    return RunUntil([window] {
        if (QApplication::activeWindow() == window)
            return true;
        window->activateWindow();
        QCoreApplication::processEvents();
        return QApplication::activeWindow() == window;
    });
}

void WindowTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<TfrmMain>();
    window->setGeometry(20, 100, 610, 450);
    window->show();
    // The member Activate hides the free function of that name, hence the test:: here.
    ASSERT_TRUE(test::Activate(window.get()));
}

void WindowTest::TearDown()
{
    // The destruction step saves the settings (into the test's own folder) and
    // may report what it cannot save; such boxes are not the test's concern.
    CollectMessageBoxes([&] { window.reset(); });
    // Objects given to deleteLater wait for an event loop; this frees them before the next test
    // starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowTest::Activate()
{
    ASSERT_TRUE(test::Activate(window.get()));
}

std::vector<SeenBox> WindowTest::ConvertClipboard()
{
    return CollectMessageBoxes([&] { window->cmdConvertClip->click(); });
}

std::vector<SeenBox> WindowTest::ConvertClipboard(const QString& text)
{
    QApplication::clipboard()->setText(text);
    return ConvertClipboard();
}

std::string WindowTest::Area() const
{
    return window->mmoHTML->TextBytes();
}

QString WindowTest::Path(const char* name) const
{
    return dir.filePath(QString::fromUtf8(name));
}

QString WindowTest::WriteFile(const char* name, const QByteArray& bytes) const
{
    const QString path = Path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The file closes as the function returns, so the caller finds the bytes on disk.
    return path;
}

WindowTest::SaveRun WindowTest::SaveAs(const std::function<void(QFileDialog&)>& answer,
                                       QMessageBox::StandardButton reply)
{
    SaveRun run;
    // Both timers run while the dialog is open. The inner one passes over the file dialog, which
    // the outer one hands to answer. If accepting raises a question, the inner one answers it with
    // reply while answer is still running.
    run.dialogShown = AnswerModal(
        [&] { run.boxes = CollectMessageBoxes([&] { window->mnuSaveAs->trigger(); }, reply); },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == window->SaveDialog)
                answer(*dialog);
            else
                ADD_FAILURE() << "not the save dialog: " << modal->metaObject()->className();
            // An unexpected dialog is closed here too, or the triggered action would never return.
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
    return run;
}

WindowTest::SaveRun WindowTest::SaveAs(const QString& typed, QMessageBox::StandardButton reply)
{
    return SaveAs([&](QFileDialog& dialog) { TypeAndConfirm(dialog, typed); }, reply);
}

// Only a bound for a wait that ends as soon as its condition holds: generous,
// since the sanitizer build on a busy two-core machine takes seconds for what
// takes milliseconds elsewhere (a file model's thread reading a folder).
bool RunUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // A condition that already holds runs no events. done() is called at least twice, so it must
    // bear being repeated.
    while (!done() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace vintrel::test
