// The window commands through the real window: exit, the options' box and menu
// item in step, save as, the wrap toggle and the output font.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "mainwindow/FontDialog.h"
#include "mainwindow/Memo.h"
#include "mainwindow/OutputFont.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// Drives a real main window through its buttons, menu items and dialogs, then checks what the user
// is left with: widget states, the area's text, the clipboard and the saved files. Modal work is
// nested: SaveAs and ChooseFont trigger a menu item inside test::AnswerModal, which hands the
// opened dialog to a callback, and the result comes back once the dialog has closed. The clipboard
// holds a conversion's input and afterwards its output, so ConvertClipboard sets it anew for each
// run. Window state lasts through a test, and several loops build on what earlier rounds left.
const QString kHtmlFilter = QStringLiteral("HTMLファイル (*.htm *.html)");
const QString kAllFilter = QStringLiteral("すべてのファイル (*.*)");

using test::Type;
using test::TypeAndConfirm;

// What the user picks in the dialog's file-type box.
void ChooseFilter(QFileDialog& dialog, const QString& filter)
{
    dialog.selectNameFilter(filter);
    // Selecting a filter by code does not emit filterSelected as a user's pick does, so the signal
    // is sent by hand for whatever listens to it.
    emit dialog.filterSelected(filter);
    // A filter text the dialog does not offer leaves the old one selected and is caught here. A
    // failed ASSERT ends this helper only, not the calling test.
    ASSERT_EQ(dialog.selectedNameFilter(), filter);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps an unreadable file apart from an empty one, which would also give no bytes.
    // The file is opened without QIODevice::Text, so CR LF pairs arrive unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return file.readAll();
}

QByteArray Bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

void ChooseColor(TFontDialog& dialog, const char* name)
{
    QComboBox* box = dialog.ColorBox();
    const int index = box->findText(QString::fromUtf8(name));
    // findText gives -1 when the box has no entry of that name; setting that index would clear the
    // selection instead of picking a colour.
    ASSERT_GE(index, 0) << name;
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so it
    // is emitted here to complete the pick.
    emit box->activated(index);
}

class WindowCommandsTest : public test::WindowTest {
protected:
    void SetUp() override
    {
        // The folder is checked before the window is set up. A fatal failure in SetUp makes the
        // framework skip the test body, so no test runs without a place to save.
        ASSERT_TRUE(dir.isValid());
        test::WindowTest::SetUp();
    }

    // The offscreen platform has no window manager to hand activation back once
    // a modal window has closed; keys go to the active window's focus.
    void Activate()
    {
        ASSERT_TRUE(test::Activate(window.get()));
    }

    // Clip-->Convert-->Clip on text; returns the boxes it showed.
    std::vector<test::SeenBox> ConvertClipboard(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        // An empty result means the conversion finished without showing a message, which is what
        // the callers assert before they look at the area.
        return test::CollectMessageBoxes([&] { window->cmdConvertClip->click(); });
    }

    std::string Area() const { return window->mmoHTML->TextBytes(); }

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Outcome of one Save As run. An empty boxes list means that nothing was asked and no failure
    // was reported.
    struct SaveRun {
        bool dialogShown = false;
        std::vector<test::SeenBox> boxes;  // the dialog's question and any failure
    };

    // Chooses Save As and lets answer work in the dialog. Message boxes on the
    // way are answered with reply. A dialog still open after answer (the user
    // declined to replace a file) is then cancelled, as the user would.
    SaveRun SaveAs(const std::function<void(QFileDialog&)>& answer,
                   QMessageBox::StandardButton reply = QMessageBox::No)
    {
        SaveRun run;
        // The trigger blocks while the dialog is open, so it runs as the action of AnswerModal and
        // the second callback works in the dialog meanwhile. CollectMessageBoxes surrounds the
        // trigger itself, so it gathers both a question asked over the open dialog and a failure
        // reported after it has closed.
        run.dialogShown = test::AnswerModal(
            [&] { run.boxes = test::CollectMessageBoxes([&] { window->mnuSaveAs->trigger(); }, reply); },
            [&](QWidget* modal) {
                // The cast gives null for any other kind of widget. Comparing with the window's
                // own SaveDialog also rejects a different file dialog.
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (dialog == window->SaveDialog)
                    answer(*dialog);
                else
                    ADD_FAILURE() << "not the save dialog: " << modal->metaObject()->className();
                // A dialog left open would keep the trigger from returning and the test would
                // hang. The cast relies on the modal widget being a QDialog.
                if (modal->isVisible())
                    static_cast<QDialog*>(modal)->reject();
            });
        return run;
    }

    // Shorthand for the usual case: enter a name and confirm it. An answer of No to the replace
    // question leaves the dialog open, and the other overload then cancels it.
    SaveRun SaveAs(const QString& typed, QMessageBox::StandardButton reply = QMessageBox::No)
    {
        return SaveAs([&](QFileDialog& dialog) { TypeAndConfirm(dialog, typed); }, reply);
    }

    // Opens the font dialog from its menu item, lets act work in it and answers
    // it through its real OK or Cancel button; whether it opened.
    bool ChooseFont(const std::function<void(TFontDialog&)>& act, bool ok)
    {
        return test::AnswerModal([&] { window->mnuFont->trigger(); },
                                 [&](QWidget* modal) {
                                     auto* dialog = qobject_cast<TFontDialog*>(modal);
                                     // Only the window's own font dialog is worked on. Another
                                     // modal widget fails the test and is closed below.
                                     if (dialog == window->FontDialog) {
                                         // The choices have to be made before the button is
                                         // clicked, since the click ends the dialog.
                                         act(*dialog);
                                         (ok ? dialog->OkButton() : dialog->CancelButton())->click();
                                     } else {
                                         ADD_FAILURE() << "not the font dialog";
                                     }
                                     // Reached with a visible widget if the wrong dialog came up
                                     // or the button did not close it; rejecting it lets the
                                     // trigger return.
                                     if (modal->isVisible())
                                         static_cast<QDialog*>(modal)->reject();
                                 });
    }

    // The framework builds a new fixture for each test, so each starts with an empty folder of its
    // own, which is removed with the fixture. The tests that count files depend on this.
    QTemporaryDir dir;
};

// ---------------------------------------------------------------------------
// Exit

struct ExitWay {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    std::function<void(TfrmMain&)> close;
};

// The framework finds this overload through the namespace of ExitWay and uses it when it prints a
// parameter; otherwise it would fall back to dumping the object's bytes.
void PrintTo(const ExitWay& way, std::ostream* os)
{
    *os << way.name;
}

// The base fixture already derives from the framework's test class, so the parameter is added
// through WithParamInterface rather than TestWithParam.
class WindowCommandsExitTest : public WindowCommandsTest, public ::testing::WithParamInterface<ExitWay> {};

// Counts the close requests a window receives.
class CloseCounter : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sees the request before the window does, so it counts requests whether or not they are
        // granted.
        if (event->type() == QEvent::Close)
            ++closes;
        // The base returns false, which passes the event on. Returning true would swallow the
        // close and the window would stay open.
        return QObject::eventFilter(watched, event);
    }
};

TEST_P(WindowCommandsExitTest, ClosesTheWindowAndEndsTheRunWithoutAsking)
{
    // Fills the area first, so that the window closes with converted text that was not saved. This
    // is the situation in which a question would be likeliest.
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("Sub A()\r\nEnd Sub\r\n")).empty());
    ASSERT_FALSE(Area().empty());

    CloseCounter counter;
    window->installEventFilter(&counter);

    const auto boxes = test::CollectMessageBoxes([&] { GetParam().close(*window); });
    // The message after << is evaluated only when the check fails, and then boxes holds at least
    // one entry, so front() is not called on an empty vector.
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    // One close request, granted: the same way as the close box.
    EXPECT_EQ(counter.closes, 1);
    EXPECT_FALSE(window->isVisible());
    // No window of the program stays open, so the event loop ends.
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    // The test does not run the application's event loop to its end. It checks the conditions
    // under which Qt quits: the application setting, this window's attribute and no visible
    // top-level widget.
    EXPECT_TRUE(window->testAttribute(Qt::WA_QuitOnClose));
    for (const QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
}

// The last argument builds the name of each test from its parameter, for example
// Ways/WindowCommandsExitTest.ClosesTheWindowAndEndsTheRunWithoutAsking/ExitButton. The lambdas
// receive the window at run time, because the parameters are created before any fixture exists.
INSTANTIATE_TEST_SUITE_P(
    Ways, WindowCommandsExitTest,
    ::testing::Values(ExitWay{"ExitButton", [](TfrmMain& w) { QTest::mouseClick(w.cmdExit, Qt::LeftButton); }},
                      ExitWay{"ExitMenuItem", [](TfrmMain& w) { w.mnuExit->trigger(); }},
                      ExitWay{"Close", [](TfrmMain& w) { EXPECT_TRUE(w.close()); }},
                      // What the close box and Alt+F4 send through the window system.
                      ExitWay{"CloseBox", [](TfrmMain& w) { EXPECT_TRUE(w.windowHandle()->close()); }}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------
// Option mirroring

struct Option {
    const char* name;
    // Pointers to members, not to widgets: the table is built before a window exists, and a test
    // binds an entry to its own window with w.*option.box.
    QCheckBox* TfrmMain::*box;
    QAction* TfrmMain::*item;
    // The checked state that box and item share when the window has just been set up.
    bool designed;
};

const Option kOptions[] = {
    {"CommentColor", &TfrmMain::chkCommentColor, &TfrmMain::mnuCommentColor, true},
    {"ColBold", &TfrmMain::chkColBold, &TfrmMain::mnuColBold, false},
    {"ColColor", &TfrmMain::chkColColor, &TfrmMain::mnuColColor, false},
};

// Each option goes from its designed state to the opposite and back, CommentColor for example from
// true to false to true. That return is what lets the inner loop compare the other options with
// their designed state in each round.
TEST_F(WindowCommandsTest, ChoosingAnItemTwiceReturnsItemAndBoxToTheStart)
{
    TfrmMain& w = *window;
    for (const Option& option : kOptions) {
        SCOPED_TRACE(option.name);
        QCheckBox* box = w.*option.box;
        QAction* item = w.*option.item;
        ASSERT_EQ(box->isChecked(), option.designed);
        ASSERT_EQ(item->isChecked(), option.designed);

        item->trigger();
        EXPECT_EQ(item->isChecked(), !option.designed);
        EXPECT_EQ(box->isChecked(), !option.designed);
        // The others stay as they are.
        for (const Option& other : kOptions) {
            // Both loops walk the same array, so equal addresses mean the same option.
            if (&other != &option) {
                EXPECT_EQ((w.*other.box)->isChecked(), other.designed) << other.name;
                EXPECT_EQ((w.*other.item)->isChecked(), other.designed) << other.name;
            }
        }

        item->trigger();
        EXPECT_EQ(item->isChecked(), option.designed);
        EXPECT_EQ(box->isChecked(), option.designed);
    }
}

// Keeps its own expected state and flips it for each step that should toggle, so box and item are
// compared with a value that comes from neither of them. Eleven of the twelve steps toggle, so
// each option ends opposite to where it began: ColBold starts at false and ends at true.
TEST_F(WindowCommandsTest, MixedClicksOnBoxAndItemAlwaysLeaveBothEqual)
{
    TfrmMain& w = *window;
    enum class Step { MouseOnBox, SpaceOnBox, ChooseItem, BoxByCode, BoxByCodeUnchanged };
    const Step steps[] = {Step::MouseOnBox, Step::ChooseItem, Step::SpaceOnBox, Step::ChooseItem,
                          Step::ChooseItem, Step::MouseOnBox, Step::BoxByCode, Step::ChooseItem,
                          Step::BoxByCodeUnchanged, Step::SpaceOnBox, Step::BoxByCode, Step::MouseOnBox};
    // Indexed by the numeric value of Step, so the order here must follow the order of the enum.
    const char* const stepNames[] = {"mouse on box", "space on box", "choose item", "box by code",
                                     "box by code, same state"};

    for (const Option& option : kOptions) {
        QCheckBox* box = w.*option.box;
        QAction* item = w.*option.item;
        bool expected = option.designed;
        int index = 0;
        for (const Step step : steps) {
            // Gives a failure its place in the sequence, such as "CommentColor, step 0: mouse on
            // box". The increment belongs to the trace, which is built once per step.
            SCOPED_TRACE(std::string(option.name) + ", step " + std::to_string(index++) + ": "
                         + stepNames[static_cast<int>(step)]);
            switch (step) {
            case Step::MouseOnBox: {
                QStyleOptionButton style;
                style.initFrom(box);
                // A check box reacts only to clicks on its indicator and label. The widget's
                // centre, where mouseClick aims by default, can lie to the right of both, so the
                // click is aimed at the indicator.
                const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &style, box);
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
                expected = !expected;
                break;
            }
            case Step::SpaceOnBox:
                Activate();
                // The space key toggles a check box through keyboard input, so the box is given
                // the focus as the Tab key would give it.
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Space);
                expected = !expected;
                break;
            case Step::ChooseItem:
                item->trigger();
                expected = !expected;
                break;
            case Step::BoxByCode:
                // setChecked emits toggled but not clicked, so this step fails if the item follows
                // mouse and keyboard use only.
                box->setChecked(!box->isChecked());
                expected = !expected;
                break;
            case Step::BoxByCodeUnchanged:
                // Setting the state a box already has emits no toggled signal. Neither side may
                // move, and expected stays as it is.
                box->setChecked(box->isChecked());
                break;
            }
            EXPECT_EQ(box->isChecked(), expected);
            EXPECT_EQ(item->isChecked(), expected);
        }
    }
}

TEST_F(WindowCommandsTest, AClickedBoxChangesItsItemAndNothingElse)
{
    TfrmMain& w = *window;
    // Known text in the area and on the clipboard shows whether the click also started a
    // conversion, as that would replace both.
    w.mmoHTML->SetText("kept\r\n");
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    w.chkColColor->click();
    EXPECT_TRUE(w.mnuColColor->isChecked());
    // The remaining items must still show their initial states: comment colour on, bold and
    // wrapping off.
    EXPECT_TRUE(w.mnuCommentColor->isChecked());
    EXPECT_FALSE(w.mnuColBold->isChecked());
    EXPECT_FALSE(w.mnuReturnRight->isChecked());
    EXPECT_EQ(Area(), "kept\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clip"));
}

// The choices add up, as no option is reset between rounds: the first round turns bold on, the
// second adds the other colour, and the third turns the comment colour off while the first two
// stay on.
TEST_F(WindowCommandsTest, TheChosenItemDecidesTheNextConversion)
{
    TfrmMain& w = *window;
    const QString source = QStringLiteral("Sub A() ' note\r\n");
    struct Case {
        QAction* item;
        // An empty string in either field means there is nothing to check on that side. The test
        // for empty below is needed because find("") succeeds at position 0 in any text.
        std::string present;  // in the fragment once the item is chosen
        std::string absent;
    };
    const Case cases[] = {
        {w.mnuColBold, "<b>", ""},
        {w.mnuColColor, "<font color=\"#000099\">", ""},
        {w.mnuCommentColor, "", "<font color=\"#006600\">"},
    };
    // Before: the designed options.
    ASSERT_TRUE(ConvertClipboard(source).empty());
    // Without this baseline a fragment found later could have been there all along, and one that
    // is absent later might not have appeared at all.
    ASSERT_NE(Area().find("<font color=\"#006600\">"), std::string::npos) << Area();
    ASSERT_EQ(Area().find("<b>"), std::string::npos) << Area();
    ASSERT_EQ(Area().find("#000099"), std::string::npos) << Area();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        c.item->trigger();
        // The previous conversion left its output on the clipboard, so the source has to be put
        // there again.
        ASSERT_TRUE(ConvertClipboard(source).empty());
        if (!c.present.empty()) {
            EXPECT_NE(Area().find(c.present), std::string::npos) << Area();
        }
        if (!c.absent.empty()) {
            EXPECT_EQ(Area().find(c.absent), std::string::npos) << Area();
        }
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Area());
    }
}

// ---------------------------------------------------------------------------
// Save as

TEST_F(WindowCommandsTest, SaveWritesTheAreasWholeTextWithItsEditsAsUtf8WithCrLf)
{
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("Sub 日本()\r\n")).empty());
    // The converted text ends in two line breaks, so the end of the area is an empty line. The x
    // typed there therefore follows "\r\n\r\n" directly in the expected bytes.
    ASSERT_EQ(Area(), "Sub&nbsp;日本()<br>\r\n\r\n");

    // Edits typed by hand, at the start, at the end and on a new line.
    Activate();
    // Bound to the base type TMemo, as only ordinary editing is needed for the typed changes.
    TMemo& area = *window->mmoHTML;
    area.setFocus();
    area.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&area, QStringLiteral("<p>"));
    area.moveCursor(QTextCursor::End);
    QTest::keyClicks(&area, QStringLiteral("x"));
    QTest::keyClick(&area, Qt::Key_Return);
    QTest::keyClicks(&area, QStringLiteral("y"));
    // The six escaped bytes are 日本 in UTF-8, three for each character. Written out, they fix the
    // encoding of the file independently of the conversion functions under test.
    const QByteArray expected("<p>Sub&nbsp;\xE6\x97\xA5\xE6\x9C\xAC()<br>\r\n\r\nx\r\ny");
    ASSERT_EQ(Bytes(Area()), expected);

    const QString path = Path("page.htm");
    const SaveRun run = SaveAs(path);
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.boxes.empty());
    const QByteArray saved = FileBytes(path);
    EXPECT_EQ(saved, expected);
    // The file must begin with the text itself, without a UTF-8 byte order mark.
    EXPECT_FALSE(saved.startsWith("\xEF\xBB\xBF"));
    // The same bytes the clipboard gets.
    window->mmoHTML->SelectAllAndCopy();
    EXPECT_EQ(QApplication::clipboard()->text().toUtf8(), saved);
    // Saving leaves the area as it was.
    EXPECT_EQ(Bytes(Area()), expected);
}

TEST_F(WindowCommandsTest, AnEmptyAreaGivesAnEmptyFile)
{
    const QString path = Path("empty.htm");
    const SaveRun run = SaveAs(path);
    EXPECT_TRUE(run.boxes.empty());
    // QFileInfo also reports size 0 for a file that does not exist, so existence has to be settled
    // before the size says anything.
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// Covers both filters: a bare name gets .htm under either of them, while a name that has an
// extension keeps it, even .txt under the HTML filter.
TEST_F(WindowCommandsTest, ANameWithoutExtensionGetsHtm)
{
    window->mmoHTML->SetText("x\r\n");
    struct Case {
        const char* typed;
        // Refers to one of the two constants at the top, which outlive the table.
        const QString& filter;
        const char* saved;
    };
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
        // For the two completed names, the bare name must not exist as a second file. For the
        // others typed and saved are the same file, so the check would contradict the save.
        if (QString::fromUtf8(c.typed) != QString::fromUtf8(c.saved)) {
            EXPECT_FALSE(QFileInfo::exists(Path(c.typed)));
        }
    }
    // Four cases must leave exactly four files, which also rules out stray ones under names the
    // table does not list.
    EXPECT_EQ(static_cast<std::size_t>(QDir(dir.path()).entryList(QDir::Files).size()), std::size(cases));
}

// Three runs in one window: the first confirms a path and a filter, the second records what the
// dialog offers and then cancels after changing everything, and the third shows that the cancelled
// changes left no trace.
TEST_F(WindowCommandsTest, TheDialogReopensOnTheLastConfirmedPathAndFilter)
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
    auto look = [](QFileDialog& dialog, Seen& seen) {
        // value(0) gives an empty string when nothing is selected, so a dialog without a
        // remembered file fails the comparison instead of reading past the list.
        seen = {dialog.selectedFiles().value(0), dialog.selectedNameFilter(), dialog.directory().absolutePath()};
    };

    // Another name and filter, then cancelled: not remembered.
    Seen second;
    const QString other = QDir(dir.path()).absoluteFilePath(QStringLiteral("sub"));
    QDir().mkdir(other);
    SaveAs([&](QFileDialog& dialog) {
        // Must come before the changes below, as it records the state in which the dialog opened.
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
    EXPECT_EQ(third.file, first);
    EXPECT_EQ(third.filter, kAllFilter);
    EXPECT_EQ(third.folder, QDir(dir.path()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(QDir(other).filePath(QStringLiteral("other.htm"))));
}

TEST_F(WindowCommandsTest, CancellingWritesNothing)
{
    window->mmoHTML->SetText("kept\r\n");
    const SaveRun run = SaveAs([&](QFileDialog& dialog) {
        Type(dialog, Path("never.htm"));
        dialog.reject();
    });
    EXPECT_TRUE(run.dialogShown);
    EXPECT_TRUE(run.boxes.empty());
    // Hidden entries are included, so a temporary file with a leading dot would be noticed too.
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(Area(), "kept\r\n");
}

// Typing "old" leads to old.htm, so the question has to name old.htm and the answer decides over
// that file's content. After No the dialog is still open and SaveAs cancels it.
TEST_F(WindowCommandsTest, ReplacingAFileAsksFirst)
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
            // Written again in each round, since a Yes replaces the content. The inner scope
            // closes the file, and so flushes it, before the dialog gets to see it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("old bytes");
        }
        const SaveRun run = SaveAs(Path(c.typed), c.answer);
        // Exactly one box: the question was asked once and no failure followed. The ASSERT also
        // guards the boxes[0] accesses below.
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_TRUE(run.boxes[0].text.contains(QStringLiteral("old.htm"))) << run.boxes[0].text.toStdString();
        EXPECT_TRUE(run.boxes[0].buttons.testFlag(QMessageBox::Yes));
        EXPECT_TRUE(run.boxes[0].buttons.testFlag(QMessageBox::No));
        EXPECT_EQ(FileBytes(path), c.after);
        EXPECT_FALSE(QFileInfo::exists(Path("old")));
        EXPECT_EQ(Area(), "new\r\n");
    }
}

TEST_F(WindowCommandsTest, AFileThatCannotBeCreatedIsReportedAndTheAreaKept)
{
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("a\r\n")).empty());
    const std::string before = Area();
    QDir().mkdir(Path("folder.htm"));
    {
        QFile file(Path("plain.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Neither path can be created: the first lies in a folder that does not exist, the second
    // treats an ordinary file as a folder.
    const char* const targets[] = {"missing/out.htm", "plain.txt/out.htm"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        const QString path = Path(target);
        QString chosen;
        const SaveRun run = SaveAs([&](QFileDialog& dialog) {
            TypeAndConfirm(dialog, path);
            // Kept only for the failure message below, to show which path the dialog had accepted.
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
        // Read while the dialog is still open, as SaveAs rejects it right after this callback. If
        // it had closed, the empty string would make the comparison below fail.
        shown = dialog.isVisible() ? dialog.directory().absolutePath() : QString();
    });
    EXPECT_TRUE(onFolder.boxes.empty());
    EXPECT_EQ(shown, QDir(Path("folder.htm")).absolutePath());
    EXPECT_TRUE(QFileInfo(Path("folder.htm")).isDir());
    EXPECT_TRUE(QDir(Path("folder.htm")).isEmpty());
    EXPECT_EQ(Area(), before);
    // The failed attempts must not have written to the file in the way or created the folder that
    // did not exist.
    EXPECT_EQ(QFileInfo(Path("plain.txt")).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
}

// ---------------------------------------------------------------------------
// Wrap toggle

TEST_F(WindowCommandsTest, WrapToggleSwitchesWrappingAndScrollBarsAndBack)
{
    // U+2028 is a line separator inside a paragraph. It makes the text sensitive to any rewriting
    // while the wrap mode changes.
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("a\u2028b c\r\n")).empty());
    const std::string text = Area();
    TOutputMemo& area = *window->mmoHTML;

    // Shared by the start and the state after two toggles, so returning means the same in both
    // places.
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
    // Lets pending layout and show events run, so that the visibility read below is the settled
    // one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->mnuReturnRight->isChecked());
    EXPECT_EQ(area.lineWrapMode(), QPlainTextEdit::WidgetWidth);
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

TEST_F(WindowCommandsTest, WrappingAddsNoLineBreaksToWhatIsCopiedOrSaved)
{
    // 300 words make a line of 3790 characters: ten words of 11, ninety of 12 and two hundred of
    // 13. It contains no ordinary space, and the check on lineCount proves that it is wrapped all
    // the same.
    std::string line;
    for (int word = 0; word < 300; ++word)
        line += "word" + std::to_string(word) + "&nbsp;";
    const std::string text = "<b>" + line + "</b><br>\r\n" + line + "\r\n";
    window->mmoHTML->SetText(text);
    window->mnuReturnRight->trigger();
    QCoreApplication::processEvents();
    // The display does wrap the long line.
    const QTextBlock first = window->mmoHTML->document()->firstBlock();
    ASSERT_NE(first.layout(), nullptr);
    ASSERT_GT(first.layout()->lineCount(), 1);

    // The second round continues with the same area. Its z lands after the final line break, so
    // the expected text simply grows by one character at the end.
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

        // Emptied so that Ctrl+C has to deliver the text itself; otherwise the copy made just
        // before would satisfy the check.
        QApplication::clipboard()->clear();
        Activate();
        window->mmoHTML->setFocus();
        window->mmoHTML->selectAll();
        QTest::keyClick(window->mmoHTML, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);

        // A separate name for each round keeps the replace question from appearing, which would
        // count as a box.
        const QString path = Path(edited ? "edited.htm" : "wrapped.htm");
        const SaveRun run = SaveAs(path);
        EXPECT_TRUE(run.boxes.empty()) << run.boxes.front().text.toStdString();
        EXPECT_EQ(FileBytes(path), Bytes(expected));
    }
}

// ---------------------------------------------------------------------------
// Output font

struct OtherFonts {
    // A snapshot of the fonts of six other widgets. Taken before and after a font change, it shows
    // whether the change spread beyond the area.
    QFont panel, tabBox, label, box, button, menu;

    static OtherFonts Of(const TfrmMain& w)
    {
        // The values fill the members by position, so their order must match the declaration
        // above.
        return {w.Panel1->font(), w.mmoTabSpace->font(), w.Label1->font(),
                w.chkColBold->font(), w.cmdConvertClip->font(), w.MainMenu->font()};
    }
    bool operator==(const OtherFonts&) const = default;
};

// The choices are made in the dialog first, so Cancel has something to discard. The stored font,
// the drawn font and the text colour are compared separately because each could change without the
// others.
TEST_F(WindowCommandsTest, CancellingTheFontDialogKeepsTheAreaFont)
{
    TOutputMemo& area = *window->mmoHTML;
    const TOutputFont before = area.OutputFont();
    const QFont drawn = area.font();
    const QColor colour = area.palette().color(QPalette::Text);

    EXPECT_TRUE(ChooseFont(
        [](TFontDialog& d) {
            test::ChooseFontSize(d, 24);
            ChooseColor(d, "赤");
        },
        false));
    EXPECT_TRUE(area.OutputFont() == before);
    EXPECT_EQ(area.font(), drawn);
    EXPECT_EQ(area.palette().color(QPalette::Text), colour);
}

TEST_F(WindowCommandsTest, OkAfterOnlyTheSizeChangesOnlyTheSizeOfTheArea)
{
    TOutputMemo& area = *window->mmoHTML;
    area.SetText("text\r\n");
    const TOutputFont before = area.OutputFont();
    const QFont drawn = area.font();
    const QColor colour = area.palette().color(QPalette::Text);
    const OtherFonts others = OtherFonts::Of(*window);

    EXPECT_TRUE(ChooseFont([](TFontDialog& d) { test::ChooseFontSize(d, 20); }, true));

    TOutputFont expected = before;
    // A negative height is the Windows convention for character height in pixels. At 96 pixels per
    // inch, 20 points are 20 * 96 / 72, about 26.7 pixels, and pixelSize below must be the same
    // number without the sign.
    expected.Height = -MulDiv(20, ScreenPixelsPerInch(), 72);
    const TOutputFont after = area.OutputFont();
    // The single fields are compared first so that a failure names the one that changed; the
    // comparison of the whole font then covers the rest.
    EXPECT_EQ(after.Name, before.Name);
    EXPECT_EQ(after.Charset, before.Charset);
    EXPECT_EQ(after.Color, before.Color);
    EXPECT_TRUE(after == expected) << "height " << after.Height << ", expected " << expected.Height;

    EXPECT_EQ(area.font().pixelSize(), -expected.Height);
    // Makes sure that 20 points differs from the starting size, as the test would otherwise pass
    // without any change.
    EXPECT_NE(area.font().pixelSize(), drawn.pixelSize());
    EXPECT_EQ(area.font().family(), drawn.family());
    EXPECT_EQ(area.palette().color(QPalette::Text), colour);
    EXPECT_EQ(Area(), "text\r\n");
    EXPECT_TRUE(OtherFonts::Of(*window) == others);

    // The dialog opens on the area's font as it now is.
    int shownPoints = 0;
    // Reads the size on opening and cancels. It has to come back as 20 although the area's font is
    // held in pixels.
    ChooseFont([&](TFontDialog& d) { shownPoints = d.FontChooser()->currentFont().pointSize(); }, false);
    EXPECT_EQ(shownPoints, 20);
}

TEST_F(WindowCommandsTest, APickedColourColoursOnlyTheArea)
{
    const QColor panelText = window->Panel1->palette().color(QPalette::WindowText);
    const QColor tabBoxText = window->mmoTabSpace->palette().color(QPalette::Text);
    const OtherFonts others = OtherFonts::Of(*window);
    EXPECT_TRUE(ChooseFont([](TFontDialog& d) { ChooseColor(d, "赤"); }, true));
    // The stored colour has red in its lowest byte, so 0x0000FF is pure red, the same colour as
    // QColor(255, 0, 0) in the palette.
    EXPECT_EQ(window->mmoHTML->OutputFont().Color, 0x0000FF);
    EXPECT_EQ(window->mmoHTML->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window->Panel1->palette().color(QPalette::WindowText), panelText);
    EXPECT_EQ(window->mmoTabSpace->palette().color(QPalette::Text), tabBoxText);
    EXPECT_TRUE(OtherFonts::Of(*window) == others);
}

}  // namespace
}  // namespace vintrel
