// The help window: its text as laid out for the reader, its controls and frame,
// its keyboard, and the help command that opens and releases it.
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

#include "GuiTestSupport.h"
#include "TestCases.h"
#include "app/DesignedFonts.h"
#include "help/Unit2.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// ---------------------------------------------------------------------------
// The help text

const QString kRule(70, QLatin1Char('='));

// The order is part of the expectation: the section test compares the whole list with the headings
// found, and other tests pick sections by index, so an inserted heading shifts kHeadings[1], [3]
// and [4].
const QStringList kHeadings = {
    QStringLiteral("【ソフト概要】"),  QStringLiteral("【特徴】"),
    QStringLiteral("【使い方】"),      QStringLiteral("【Ver1.00からの変更点】"),
    QStringLiteral("【動作環境】"),    QStringLiteral("【ユーザーサポート】"),
    QStringLiteral("【著作権/免責】"), QStringLiteral("【配布・転載条件】"),
};

// Columns as the text was laid out in Shift-JIS: one for ASCII and half-width
// katakana (the "･" of the list among them), two for everything else.
int DisplayWidth(const QString& line)
{
    // Counts UTF-16 units. The half-width space row of the character list comes to 27: three
    // spaces, six full-width characters at two each, six half-width dots and the six ASCII
    // characters of its entity.
    int width = 0;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        width += (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return width;
}

// Builds a dialog of its own on each call and never shows it, so the lines are those of the text
// as set, not as wrapped to the window's width. A newline at the very end of the text would show
// up as one more, empty line.
QStringList HelpLines()
{
    const TfdlgHelp dialog(nullptr);
    return dialog.mmoHelpContent->toPlainText().split(QLatin1Char('\n'));
}

// The lines after a heading up to the next heading (or the closing blank and rule).
QStringList Section(const QStringList& lines, const QString& heading)
{
    // An absent heading and a section without text both give an empty list, so callers check that
    // they got something before they rely on it.
    QStringList section;
    qsizetype at = lines.indexOf(heading);
    if (at < 0)
        return section;
    // The last section has no heading after it, so the limit of size - 2 ends it: with 125 lines
    // the loop stops before index 123, the closing blank line, and 124, the rule.
    for (++at; at < lines.size() - 2 && !lines[at].startsWith(QStringLiteral("【")); ++at)
        section << lines[at];
    // Drops only the blank lines that separate this section from the next; one inside the section
    // would stay and be seen by the caller's checks.
    while (!section.isEmpty() && section.constLast().isEmpty())
        section.removeLast();
    return section;
}

TEST(HelpText, HasItsLinesBetweenTheRules)
{
    const TfdlgHelp dialog(nullptr);
    // One block is one line of the text, so this must agree with the number of lines that the
    // split gives below.
    EXPECT_EQ(dialog.mmoHelpContent->blockCount(), 125);

    const QStringList lines = HelpLines();
    // Fatal, because the fixed indices up to 124 below are valid only for a list of this length.
    ASSERT_EQ(lines.size(), 125);
    EXPECT_EQ(lines[0], kRule);
    EXPECT_EQ(lines[1], QStringLiteral("ソースコード->HTML 変換ソフト Vintrel Ver1.10"));
    EXPECT_EQ(lines[2], kRule);
    EXPECT_EQ(lines[3], kHeadings.first()) << "the first heading follows the title rules";
    EXPECT_EQ(lines[123], QString());
    EXPECT_EQ(lines[124], kRule);
    // The three are those at 0, 2 and 124, already checked by position.
    EXPECT_EQ(lines.count(kRule), 3) << "no rule inside the sections";
    // The column test depends on this too: DisplayWidth counts a tab as one column, whatever width
    // it would be drawn with.
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\t'))) << line.toStdString();
}

TEST(HelpText, HasTheEightSectionsInOrderWithTheirBlankLines)
{
    const QStringList lines = HelpLines();
    QStringList headings;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("【")))
            headings << line;
    }
    // Comparing whole lists catches a missing, moved or misspelt heading as well as any additional
    // line that begins with the opening bracket.
    EXPECT_EQ(headings, kHeadings);

    // Starts at 1 because the first heading stands directly under the title's rule, without blank
    // lines before it.
    for (qsizetype h = 1; h < kHeadings.size(); ++h) {
        const qsizetype at = lines.indexOf(kHeadings[h]);
        ASSERT_GE(at, 4);
        const int blanks = kHeadings[h] == QStringLiteral("【配布・転載条件】") ? 1 : 2;
        for (int b = 1; b <= blanks; ++b)
            EXPECT_TRUE(lines[at - b].isEmpty()) << kHeadings[h].toStdString();
        // The line before the blanks must hold text, which makes the number of blanks exact and
        // not just a minimum.
        EXPECT_FALSE(lines[at - blanks - 1].isEmpty()) << kHeadings[h].toStdString();
    }
    // Two blank lines in a row mark a section's end and appear nowhere else.
    int doubleBlanks = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty() && lines[i - 1].isEmpty())
            ++doubleBlanks;
    }
    // Seven headings follow the first and the last of them has a single blank line before it,
    // which leaves six pairs. Three blanks in a row would count as two pairs and fail here.
    EXPECT_EQ(doubleBlanks, 6);
}

TEST(HelpText, ListsTheSpecialCharactersInTheirColumns)
{
    const QStringList features = Section(HelpLines(), QStringLiteral("【特徴】"));
    const qsizetype intro = features.indexOf(QStringLiteral("●特殊な文字は次のようにHTML変換します。"));
    ASSERT_GE(intro, 0);
    // The introducing line and six rows make seven: were the introduction at index 3, the rows
    // would be 4 to 9 and the size 10. This also keeps the loop below within the list.
    ASSERT_EQ(features.size(), intro + 7) << "the list ends the section";

    const char* const expected[] = {
        "   改行(CR+LF)･･････<BR>",  "   半角スペース･･････&nbsp;", "   <           ･･････&lt;",
        "   >           ･･････&gt;", "   &           ･･････&amp;",  "   \"           ･･････&quot;",
    };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(features[intro + 1 + i].toUtf8(), QByteArray(expected[i]));
    // The dots are the half-width middle dot, six of them.
    EXPECT_EQ(QByteArray(expected[0]).count("\xEF\xBD\xA5"), 6);
}

TEST(HelpText, IsBrokenByHandAtAboutSixtyEightColumns)
{
    for (const QString& line : HelpLines()) {
        // The rule is 70 columns wide and would fail the limit of 68, which holds for the text
        // only.
        if (line == kRule)
            continue;
        EXPECT_LE(DisplayWidth(line), 68) << line.toStdString();
        EXPECT_FALSE(line.endsWith(QLatin1Char(' '))) << line.toStdString();
    }
}

TEST(HelpText, NumbersTheStepsAndIndentsTheOptionEntries)
{
    const QStringList usage = Section(HelpLines(), QStringLiteral("【使い方】"));
    QStringList steps;
    QStringList entries;
    for (qsizetype i = 0; i < usage.size(); ++i) {
        const QString& line = usage[i];
        // A line that does not start with a space has to be a step. An empty line would land here
        // as well and put an empty string among the steps, so the comparison below also shows that
        // the section has no blank lines inside.
        if (!line.startsWith(QLatin1Char(' '))) {
            // Two characters are the full-width digit and the full-width stop after it.
            steps << line.left(2);
            continue;
        }
        EXPECT_TRUE(line.startsWith(QStringLiteral("    "))) << "continuation by four: " << line.toStdString();
        if (!line.startsWith(QStringLiteral("    ・[")))
            continue;
        // Skips the four spaces and the middle dot, so that the entry starts with its bracket.
        entries << line.mid(5);
        // Counts the lines directly below the entry that are indented by six or more. The outer
        // loop still visits them afterwards, where they pass the check for four spaces and are not
        // taken for entries.
        qsizetype explanation = 0;
        while (i + 1 + explanation < usage.size() &&
               usage[i + 1 + explanation].startsWith(QStringLiteral("      ")))
            ++explanation;
        EXPECT_TRUE(explanation == 2 || explanation == 3) << line.toStdString();
        // Index 6 is the seventh character: the count above accepts deeper indents, and this one
        // holds the first explanation line to exactly six.
        EXPECT_NE(usage[i + 1][6], QLatin1Char(' ')) << "explanations are indented by six";
    }
    EXPECT_EQ(steps, (QStringList{QStringLiteral("１．"), QStringLiteral("２．"), QStringLiteral("３．"),
                                  QStringLiteral("４．"), QStringLiteral("５．"), QStringLiteral("６．")}));
    EXPECT_EQ(
        entries,
        (QStringList{QStringLiteral("[コメントに色を付ける]"), QStringLiteral("[１列目から始まる行を太字にする]"),
                     QStringLiteral("[１列目から始まる行に色を付ける]"), QStringLiteral("[タブ間隔]")}));
    // The lines are joined with newlines, so a command name broken across two lines of the help
    // text would not be found.
    for (const char* command :
         {"[Clip-->Convert-->Clip]", "[ファイル]-[クリップボードから変換]", "[File-->Convert-->Clip]",
          "[ファイル]-[ファイルから変換]", "[ファイル]-[名前を付けて保存]", "Ctrl+C"}) {
        EXPECT_TRUE(usage.join(QLatin1Char('\n')).contains(QString::fromUtf8(command))) << command;
    }
}

TEST(HelpText, ItemsStartWithABulletAndHangByTwo)
{
    const QStringList lines = HelpLines();
    const QStringList changes = Section(lines, QStringLiteral("【Ver1.00からの変更点】"));
    // Counts the items by their bullets; their continuation lines do not match the anchored
    // pattern.
    EXPECT_EQ(changes.filter(QRegularExpression(QStringLiteral("^●"))).size(), 5);
    for (const QString& heading : {kHeadings[1], kHeadings[3], kHeadings[4]}) {
        const QStringList section = Section(lines, heading);
        ASSERT_FALSE(section.isEmpty());
        EXPECT_TRUE(section.first().startsWith(QStringLiteral("●"))) << heading.toStdString();
        // The bullet is two columns wide by DisplayWidth, so two spaces put a continuation under
        // the item's text. The rows of the character list, indented by three, pass as well; a
        // blank line inside a section would not.
        for (const QString& line : section)
            EXPECT_TRUE(line.startsWith(QStringLiteral("●")) || line.startsWith(QStringLiteral("  ")))
                << line.toStdString();
    }
}

TEST(HelpText, GivesContactsUnderExampleDomainsOnly)
{
    const QStringList lines = HelpLines();
    const QString support = Section(lines, QStringLiteral("【ユーザーサポート】")).join(QLatin1Char('\n'));
    // Without Qt's option for Unicode properties, \w matches ASCII only, so the host captured ends
    // where Japanese text follows it directly. A full stop after it would be captured too and then
    // fail the pattern for example hosts.
    const QRegularExpression mail(QStringLiteral("[\\w.-]+@([\\w.-]+)"));
    const QRegularExpression web(QStringLiteral("https?://([\\w.-]+)"));
    // Both kinds must be present in the support section; otherwise the loops below could pass by
    // finding nothing to check.
    ASSERT_TRUE(mail.match(support).hasMatch());
    ASSERT_TRUE(web.match(support).hasMatch());

    const QString all = lines.join(QLatin1Char('\n'));
    // Labels may come before the example domain, but only with a dot between them, so a longer
    // name that merely ends in the word example does not pass. The anchors also refuse anything
    // after the ending.
    const QRegularExpression example(QStringLiteral("^(.+\\.)?example\\.(com|jp)$"));
    for (const QRegularExpression* address : {&mail, &web}) {
        for (auto it = address->globalMatch(all); it.hasNext();) {
            const QString host = it.next().captured(1);
            EXPECT_TRUE(example.match(host).hasMatch()) << host.toStdString();
        }
    }
}

// ---------------------------------------------------------------------------
// The window as designed

TEST(HelpWindow, IsLaidOutAsDesigned)
{
    // Declared before the dialog so that it is destroyed after it: a parent destroyed first would
    // delete its child, which here lives on the stack.
    QWidget owner;
    const TfdlgHelp dialog(&owner);
    EXPECT_EQ(dialog.parentWidget(), &owner);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("HELP"));
    // Equal size, minimum and maximum are what make the window fixed. The height is the sum of its
    // two parts, 301 for the text area and 32 for the panel.
    EXPECT_EQ(dialog.size(), QSize(452, 333));
    EXPECT_EQ(dialog.minimumSize(), QSize(452, 333));
    EXPECT_EQ(dialog.maximumSize(), QSize(452, 333));
    // Title bar and close box only; without the customise hint window managers
    // would add their own minimise and maximise boxes.
    const Qt::WindowFlags flags = dialog.windowFlags();
    // The window type is a value within the mask and not a flag of its own, so it is compared
    // after masking; the hints are tested one by one.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    for (const Qt::WindowType wanted : {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                        Qt::WindowCloseButtonHint, Qt::WindowStaysOnTopHint})
        EXPECT_TRUE(flags.testFlag(wanted)) << wanted;
    for (const Qt::WindowType unwanted : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(unwanted)) << unwanted;
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    // Compares the families the fonts resolve to, so the check also holds on a machine where the
    // designed face is missing and both fall back to the same font.
    EXPECT_EQ(QFontInfo(dialog.font()).family(), QFontInfo(QFont(DesignedJapaneseFace())).family());
    EXPECT_EQ(dialog.font().pixelSize(), 12);
    EXPECT_FALSE(dialog.isVisible());

    const QPlainTextEdit* memo = dialog.mmoHelpContent;
    EXPECT_EQ(memo->parentWidget(), &dialog);
    EXPECT_EQ(memo->geometry(), QRect(0, 0, 452, 301));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->font(), dialog.font());
    // A read-only or inactive text area could take another background from the style's palette, so
    // the white is checked for each group.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(memo->palette().color(group, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(memo->frameShadow(), QFrame::Sunken);
    EXPECT_GE(memo->frameWidth(), 2);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->textCursor().position(), 0);

    EXPECT_EQ(dialog.Panel1->geometry(), QRect(0, 301, 452, 32));
    EXPECT_EQ(dialog.Panel1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dialog.cmdOK->parentWidget(), dialog.Panel1);
    // Relative to Panel1, the button's parent, and not to the dialog.
    EXPECT_EQ(dialog.cmdOK->geometry(), QRect(185, 3, 80, 25));
    EXPECT_EQ(dialog.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.cmdOK->isDefault());
}

// ---------------------------------------------------------------------------
// The keyboard and the ways to close, on the dialog shown modally

struct TModalRun {
    // Neither QDialog::Rejected (0) nor Accepted (1), so a test that expects Rejected cannot pass
    // on a result that was never set.
    int result = -1;
    bool stillOpen = false;  // as respond left it
};

// Shows dialog modally and hands it, active, to respond; whatever respond leaves
// open is closed afterwards, so a failing check never hangs the run.
TModalRun RunModal(TfdlgHelp& dialog, const std::function<void(TfdlgHelp&)>& respond)
{
    TModalRun run;
    const bool opened = test::AnswerModal([&] { run.result = dialog.exec(); },
                                          [&](QWidget* modal) {
                                              EXPECT_EQ(modal, &dialog);
                                              // A failing ASSERT inside respond returns from that
                                              // function alone, so control still comes back here
                                              // and the dialog is closed below.
                                              if (test::Activate(&dialog))
                                                  respond(dialog);
                                              else
                                                  ADD_FAILURE() << "the help window never became active";
                                              // Read before the forced close below, so that a
                                              // dialog respond left open is not reported as one
                                              // closed by its keys.
                                              run.stillOpen = dialog.isVisible();
                                              if (dialog.isVisible())
                                                  dialog.reject();
                                          });
    EXPECT_TRUE(opened);
    return run;
}

// Sends the key to whichever widget has the focus, not to a named one, so the tests depend on the
// real focus. Without a focus widget the failure ends this function only; the caller goes on.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

// The name labels failures. The modifiers are those the key brings itself, such as the keypad flag
// of the second Enter key, and a test may add others to them.
struct TKey {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
};

using test::PrintTo;

// The parameterised suite below takes these three by index, so adding an entry here does not add a
// case there.
const TKey kEnterAndEsc[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Esc", Qt::Key_Escape, Qt::NoModifier},
};

TEST(HelpWindowKeys, EnterAndEscInTheTextAreaDoNothing)
{
    TfdlgHelp dialog(nullptr);
    const TModalRun run = RunModal(dialog, [](TfdlgHelp& shown) {
        ASSERT_EQ(QApplication::focusWidget(), shown.mmoHelpContent) << "focus starts in the text area";
        for (const TKey& key : kEnterAndEsc) {
            // Three keys with three settings give nine presses. The added modifier is combined
            // with the key's own, so keypad Enter with Shift is sent as both flags.
            for (const auto modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                         Qt::KeyboardModifiers(Qt::ControlModifier)}) {
                Press(key.key, key.modifiers | modifiers);
                EXPECT_TRUE(shown.isVisible()) << key.name;
                EXPECT_EQ(QApplication::focusWidget(), shown.mmoHelpContent) << key.name;
            }
        }
    });
    // The dialog was closed by RunModal and not by any of the keys.
    EXPECT_TRUE(run.stillOpen);
}

// Each parameter runs as a test of its own with a new dialog, since the key under test ends the
// modal run.
class HelpWindowClosingKey : public ::testing::TestWithParam<TKey> {};

TEST_P(HelpWindowClosingKey, ClosesOnceOneTabPutTheFocusOnOK)
{
    TfdlgHelp dialog(nullptr);
    // Tells a press of the button from a dialog that closes by itself: Esc on a plain QDialog also
    // rejects it, without any click, and the result would be the same.
    bool clickedOK = false;
    QObject::connect(dialog.cmdOK, &QPushButton::clicked, [&] { clickedOK = true; });
    const TModalRun run = RunModal(dialog, [](TfdlgHelp& shown) {
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), shown.cmdOK);
        Press(GetParam().key, GetParam().modifiers);
    });
    EXPECT_FALSE(run.stillOpen);
    EXPECT_TRUE(clickedOK) << "the key presses OK";
    EXPECT_EQ(run.result, QDialog::Rejected) << "closing only sets the result cancel";
}

INSTANTIATE_TEST_SUITE_P(OnOK, HelpWindowClosingKey,
                         ::testing::Values(kEnterAndEsc[0], kEnterAndEsc[1], kEnterAndEsc[2],
                                           TKey{"Space", Qt::Key_Space, Qt::NoModifier}),
                         test::CaseName());

TEST(HelpWindowKeys, EnterWithShiftCtrlOrAltOnOKDoesNothing)
{
    TfdlgHelp dialog(nullptr);
    const TModalRun run = RunModal(dialog, [](TfdlgHelp& shown) {
        Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), shown.cmdOK);
        // Return and Esc are each sent with each of three modifiers, six presses in one run, so
        // the focus has to stay on OK throughout.
        for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            Press(Qt::Key_Return, modifier);
            Press(Qt::Key_Escape, modifier);
            EXPECT_TRUE(shown.isVisible());
        }
    });
    EXPECT_TRUE(run.stillOpen);
}

TEST(HelpWindowKeys, TabAndShiftTabMoveBetweenTheTwoControls)
{
    TfdlgHelp dialog(nullptr);
    RunModal(dialog, [](TfdlgHelp& shown) {
        // Starts from the text area, where the focus is when the window opens. Two steps each way
        // show that the order wraps around in both directions.
        const std::pair<int, QWidget*> steps[] = {
            {Qt::Key_Tab, shown.cmdOK},
            {Qt::Key_Tab, shown.mmoHelpContent},
            {Qt::Key_Backtab, shown.cmdOK},
            {Qt::Key_Backtab, shown.mmoHelpContent},
        };
        for (const auto& [key, expected] : steps) {
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
            // set.
            Press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_EQ(QApplication::focusWidget(), expected);
        }
        EXPECT_EQ(shown.mmoHelpContent->toPlainText().count(QLatin1Char('\t')), 0) << "Tab is no text";
    });
}

TEST(HelpWindowKeys, TypingChangesNothingButTheTextCanBeSelectedAndCopied)
{
    TfdlgHelp dialog(nullptr);
    const QString text = dialog.mmoHelpContent->toPlainText();
    // Gives the paste keys below something to insert; with an empty clipboard they would change
    // nothing in an editable text either.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    RunModal(dialog, [&](TfdlgHelp& shown) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc 1"));
        // A character that no key code stands for, delivered as the text of an unknown key.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("あ"),
                            Qt::NoModifier);
        // Japanese arrives through the input method.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("変換"));
        QCoreApplication::sendEvent(QApplication::focusWidget(), &composed);
        for (const TKey& key :
             {TKey{"Backspace", Qt::Key_Backspace, Qt::NoModifier}, TKey{"Delete", Qt::Key_Delete, Qt::NoModifier},
              TKey{"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
              TKey{"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},
              TKey{"Ctrl+X", Qt::Key_X, Qt::ControlModifier}, TKey{"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier}}) {
            Press(key.key, key.modifiers);
            // The first pass also covers the text typed and composed above: had it been accepted,
            // a single Backspace would not have removed all of it.
            EXPECT_EQ(shown.mmoHelpContent->toPlainText(), text) << key.name;
        }
        EXPECT_FALSE(shown.mmoHelpContent->document()->isModified());

        // The clipboard still holds the text set at the start, so finding the help text there
        // proves that the copy took place.
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), text);
    });
}

TEST(HelpWindow, TheCloseBoxClosesAsOKDoes)
{
    // The result is Rejected for OK as well, so a caller cannot tell the two ways apart by the
    // result of exec.
    const std::pair<const char*, std::function<void(TfdlgHelp&)>> ways[] = {
        {"OK clicked", [](TfdlgHelp& shown) { QTest::mouseClick(shown.cmdOK, Qt::LeftButton); }},
        {"close box", [](TfdlgHelp& shown) { shown.close(); }},
    };
    for (const auto& [name, close] : ways) {
        TfdlgHelp dialog(nullptr);
        const TModalRun run = RunModal(dialog, close);
        EXPECT_FALSE(run.stillOpen) << name;
        EXPECT_EQ(run.result, QDialog::Rejected) << name;
    }
}

// ---------------------------------------------------------------------------
// The help command on the real main window

class HelpCommand : public ::testing::Test {
protected:
    // Built anew for each test. The help windows become its children, so one still waiting for its
    // deletion goes with it at the latest.
    TfrmMain window;

    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(test::Activate(&window));
    }

    // Runs the command and hands the window it shows to respond, which must close it.
    void RunHelp(const std::function<void()>& command, const std::function<void(TfdlgHelp&)>& respond)
    {
        const bool opened = test::AnswerModal(command, [&](QWidget* modal) {
            // Null for a modal window of any other class; the check then fails and respond is
            // skipped, but the window is still closed below so that the command can return.
            auto* help = qobject_cast<TfdlgHelp*>(modal);
            EXPECT_NE(help, nullptr);
            if (help != nullptr && test::Activate(help))
                respond(*help);
            // Closes what respond left open, so a respond that only looks at the window need not
            // close it.
            if (modal->isVisible())
                modal->close();
        });
        EXPECT_TRUE(opened);
    }

    // Searches all descendants and includes windows already closed but not yet deleted, so the
    // count falls only after the deferred deletion has run.
    int HelpWindowsLeft() const { return static_cast<int>(window.findChildren<TfdlgHelp*>().size()); }
};

TEST_F(HelpCommand, OpensTheWindowModallyAndReleasesItAfterwards)
{
    // Repeated to show that each run leaves the state the next one starts from: no global pointer
    // and no child left over.
    for (int run = 0; run < 3; ++run) {
        // Becomes null by itself when the window is destroyed, so it can be looked at after the
        // deletion, where a plain pointer would dangle.
        QPointer<TfdlgHelp> seen;
        RunHelp([&] { window.cmdHelpClick(&window); },
                [&](TfdlgHelp& help) {
                    seen = &help;
                    EXPECT_EQ(fdlgHelp, &help);
                    EXPECT_EQ(help.parentWidget(), &window);
                    EXPECT_EQ(QApplication::activeModalWidget(), &help);
                    EXPECT_TRUE(help.isModal());
                    EXPECT_EQ(help.windowModality(), Qt::ApplicationModal);
                    EXPECT_EQ(HelpWindowsLeft(), 1) << "one help window at a time";
                });
        // The global pointer is cleared as soon as the command returns, although the object itself
        // still exists at this point.
        EXPECT_EQ(fdlgHelp, nullptr);
        ASSERT_FALSE(seen.isNull()) << "destroyed only once control is back in the main loop";
        EXPECT_FALSE(seen->isVisible());
        // A deletion by deleteLater waits for the event loop, to which a test body does not
        // return, so its events are sent here by hand; nullptr means for every receiver.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(seen.isNull());
        EXPECT_EQ(HelpWindowsLeft(), 0);
    }
}

// A click on the main window activates it where the window system lets it
// (sway raises it over the help window); the help window takes the activation
// back and stays in front.
TEST_F(HelpCommand, TheMainWindowActivatedHandsTheActivationBackToTheHelpWindow)
{
    RunHelp([&] { window.cmdHelpClick(&window); },
            [&](TfdlgHelp& help) {
                // As the window system tells it; Qt itself would not activate
                // a window that a modal one blocks.
                QWindowSystemInterface::handleWindowActivated(window.windowHandle(), Qt::MouseFocusReason);
                // The notice above may only be queued; flushing makes Qt act on it before the next
                // check.
                QWindowSystemInterface::flushWindowSystemEvents();
                // Without this the wait below could succeed at once, because the help window was
                // the active one before the notice.
                ASSERT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
                EXPECT_TRUE(test::RunUntil([&] { return QApplication::activeWindow() == &help; }))
                    << "the owner kept the activation";
            });
}

TEST_F(HelpCommand, TheButtonAndTheMenuEntryRunIt)
{
    const std::pair<const char*, std::function<void()>> sources[] = {
        {"button", [&] { window.cmdHelp->click(); }},
        {"menu", [&] { window.mnuHelp->trigger(); }},
    };
    for (const auto& [name, source] : sources) {
        // Set only when a TfdlgHelp was opened and became active, so this shows that the source
        // runs the help command and not just some modal window.
        bool shown = false;
        RunHelp(source, [&](TfdlgHelp&) { shown = true; });
        EXPECT_TRUE(shown) << name;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(HelpWindowsLeft(), 0) << name;
    }
}

TEST_F(HelpCommand, EveryOpeningStartsAtTheFirstLine)
{
    RunHelp([&] { window.cmdHelpClick(&window); },
            [](TfdlgHelp& help) {
                Press(Qt::Key_End, Qt::ControlModifier);
                const QScrollBar* bar = help.mmoHelpContent->verticalScrollBar();
                // The text must be longer than the view; with a maximum of 0 the comparison below
                // would hold without any scrolling.
                EXPECT_GT(bar->maximum(), 0);
                EXPECT_EQ(bar->value(), bar->maximum());
            });
    // Deletes the first window before the second opening, so that nothing scrolled is left to be
    // reused.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    RunHelp([&] { window.cmdHelpClick(&window); },
            [](TfdlgHelp& help) {
                EXPECT_EQ(help.mmoHelpContent->verticalScrollBar()->value(), 0);
                EXPECT_EQ(help.mmoHelpContent->textCursor().position(), 0);
                EXPECT_FALSE(help.mmoHelpContent->textCursor().hasSelection());
                // Asks which line is really drawn at the top left, independently of the scroll bar
                // and the cursor.
                EXPECT_EQ(help.mmoHelpContent->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
            });
}

// A title bar may offer minimise and maximise boxes whatever the window asks
// for (openbox's; Qt's own on GNOME): a minimised modal window would leave the
// disabled main window alone on screen, a maximised one spread its fixed
// layout over it.
TEST_F(HelpCommand, AMinimisedOrMaximisedWindowComesBackWhereItWas)
{
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(state);
        RunHelp([&] { window.cmdHelpClick(&window); },
                [&](TfdlgHelp& help) {
                    const QRect before = help.frameGeometry();
                    // Adds the state to the present one, as a window manager would change it
                    // without the window's own code having asked.
                    help.setWindowState(help.windowState() | state);
                    // Lets the change and the window's answer to it be handled; the checks below
                    // look at the outcome only.
                    QCoreApplication::processEvents();
                    EXPECT_EQ(help.windowState(), Qt::WindowNoState);
                    EXPECT_TRUE(help.isVisible());
                    EXPECT_EQ(help.frameGeometry(), before);
                    EXPECT_EQ(QApplication::activeModalWidget(), &help);
                });
    }
}

// The frame a window manager tells, the guess while it tells none, and a frame
// caught while it is still being built around the window, narrower than the
// client: going by that one would put the frame's corner at the screen's centre.
TEST(HelpWindowPlace, CentresTheFrameToldOrElseTheGuess)
{
    // The frame gives margins in the order left, top, right, bottom; the guess is the width and
    // height a frame adds in total; want is the top left corner of the frame, not of the client
    // area.
    struct Case {
        const char* name;
        QRect area;
        QMargins frame;
        QSize guess;
        QPoint want;
    };
    const QSize inside(452, 333);
    const Case cases[] = {
        {"no frame told yet", {0, 0, 1280, 800}, {}, {2, 21}, {413, 223}},
        {"the frame told", {0, 0, 1280, 800}, {1, 20, 1, 1}, {}, {413, 223}},
        {"a frame unlike the guess", {0, 0, 1280, 800}, {5, 30, 5, 5}, {2, 21}, {409, 216}},
        {"a frame still being built", {0, 0, 1280, 800}, {1, 20, -451, -331}, {2, 21}, {413, 223}},
        {"a screen right of the first", {1280, 0, 1024, 768}, {1, 20, 1, 1}, {2, 21}, {1565, 207}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CentredFramePosition(c.area, inside, c.frame, c.guess), c.want);
    }
}

TEST_F(HelpCommand, CentresTheWindowOnTheScreenWhereverTheMainWindowStands)
{
    // Two places for the main window, since a help window centred on its owner could pass by
    // chance with one.
    for (const QPoint at : {QPoint(0, 0), QPoint(300, 200)}) {
        window.move(at);
        RunHelp([&] { window.cmdHelpClick(&window); },
                [&](TfdlgHelp& help) {
                    const QRect screen = window.screen()->geometry();
                    const QRect frame = help.frameGeometry();
                    // Allows one pixel because both the position and QRect::center round to whole
                    // numbers.
                    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
                    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
                    EXPECT_EQ(help.size(), QSize(452, 333)) << "the client area";
                });
        // The window of this round is gone before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace vintrel
