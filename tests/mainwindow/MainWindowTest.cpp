// The main window as laid out and as the keyboard drives it, on the real widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include "GuiTestSupport.h"
#include "help/Unit2.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// Drives the real main window with synthesised key presses and checks what follows: geometry,
// captions, menu contents, focus moves, clicks and dialogs. The tests share the window that the
// WindowTest base supplies. A test typically puts the focus on a widget, sends a key through
// Press, then reads the result from Focused, a signal spy or the widget's own state. Press asks
// Focused for its target at the moment of the call, so a run of presses follows the focus wherever
// the previous key left it. Several tests keep running totals or close the window at the end, so
// the order of steps inside them matters.
class MainWindowTest : public test::WindowTest {
protected:
    // Falls back on the focus widget the window itself remembers, because
    // QApplication::focusWidget() tells nothing about this window while another one, or none, is
    // active.
    QWidget* Focused() const
    {
        return QApplication::activeWindow() == window.get() ? QApplication::focusWidget() : window->focusWidget();
    }

    // Presses key on whatever has the focus, as the user would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The offscreen platform has no window manager to hand activation back
        // once a modal window has closed.
        if (QApplication::activeWindow() != window.get() && window->isVisible()) {
            // A fatal assertion ends just Press, not the calling test; the test carries on, with
            // the key not sent and the failure recorded.
            ASSERT_TRUE(test::Activate(window.get()));
        }
        // Looked up after the activation above, since activating the window can change which
        // widget has the focus.
        QWidget* target = Focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(MainWindowTest, LayoutIsAsDesigned)
{
    TfrmMain& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vintrel  ソースコード->HTML変換"));

    // The bounds are in Panel1's coordinates, as geometry() is relative to the parent. The caption
    // is compared for buttons and check boxes alone: mmoTabSpace is no QAbstractButton, so its
    // empty caption is a filler.
    struct Place {
        QWidget* control;
        QRect bounds;
        QString caption;
    };
    const Place places[] = {
        {w.chkCommentColor, {8, 8, 145, 17}, QStringLiteral("コメントに色を付ける")},
        {w.chkColBold, {8, 24, 201, 17}, QStringLiteral("１列目から始まる行を太字にする")},
        {w.chkColColor, {8, 40, 201, 17}, QStringLiteral("１列目から始まる行に色を付ける")},
        {w.mmoTabSpace, {264, 8, 33, 17}, QString()},
        {w.cmdHelp, {328, 8, 65, 52}, QStringLiteral("Help(&H)")},
        {w.cmdConvertClip, {400, 8, 129, 25}, QStringLiteral("Clip-->Convert-->Clip")},
        {w.cmdConvertFile, {400, 35, 129, 25}, QStringLiteral("File-->Convert-->Clip")},
        {w.cmdExit, {536, 8, 65, 52}, QStringLiteral("Exit(&X)")},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.control->objectName().toStdString());
        EXPECT_EQ(p.control->parentWidget(), w.Panel1);
        EXPECT_EQ(p.control->geometry(), p.bounds);
        if (auto* button = qobject_cast<QAbstractButton*>(p.control)) {
            EXPECT_EQ(button->text(), p.caption);
        }
    }
    EXPECT_EQ(w.Label1->text(), QStringLiteral("タブ間隔"));
    EXPECT_EQ(w.Label1->pos(), QPoint(216, 8));

    // The panel: 67 high along the bottom, full width; the area fills the rest.
    const QRect client = w.centralWidget()->rect();
    // With a client area 400 high, the panel starts at y = 333 and the output area covers rows 0
    // to 332, so the two meet without a gap or an overlap.
    EXPECT_EQ(w.Panel1->geometry(), QRect(0, client.height() - 67, client.width(), 67));
    EXPECT_EQ(w.mmoHTML->geometry(), QRect(0, 0, client.width(), client.height() - 67));

    // These three states have to agree with the checked states of the matching menu items, which
    // MenusHoldTheirItemsInOrder tests.
    EXPECT_TRUE(w.chkCommentColor->isChecked());
    EXPECT_FALSE(w.chkColBold->isChecked());
    EXPECT_FALSE(w.chkColColor->isChecked());
    EXPECT_EQ(w.mmoTabSpace->FirstLine(), QStringLiteral("2"));
    EXPECT_TRUE(w.mmoHTML->toPlainText().isEmpty());
    EXPECT_TRUE(w.cmdConvertClip->isDefault());

    // The designed faces, or on a machine without them the faces Qt draws for them.
    const auto drawnFace = [](const QString& face) { return QFontInfo(QFont(face)).family(); };
    // QFontInfo reports the family really used, not the one asked for. Passing both sides through
    // it lets the same substitution happen on each, so the comparison holds with or without the
    // face installed.
    EXPECT_EQ(QFontInfo(w.Panel1->font()).family(), drawnFace(QStringLiteral("ＭＳ Ｐゴシック")));
    EXPECT_EQ(w.Panel1->font().pixelSize(), 12);
    EXPECT_EQ(QFontInfo(w.chkColBold->font()).family(), drawnFace(QStringLiteral("ＭＳ Ｐゴシック")));
    for (QPushButton* button : {w.cmdHelp, w.cmdConvertClip, w.cmdConvertFile, w.cmdExit}) {
        EXPECT_EQ(QFontInfo(button->font()).family(), drawnFace(QStringLiteral("Arial")));
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pixelSize(), 12);
    }
}

TEST_F(MainWindowTest, ResizingKeepsThePanelAndItsControls)
{
    // The panel's place is read after the pending events have run, because a layout may apply a
    // new size only when its events are delivered.
    window->resize(900, 700);
    QCoreApplication::processEvents();
    const QRect client = window->centralWidget()->rect();
    EXPECT_EQ(window->Panel1->geometry(), QRect(0, client.height() - 67, client.width(), 67));
    EXPECT_EQ(window->cmdExit->geometry(), QRect(536, 8, 65, 52));
    // The width asked for is less than the 601 pixels (536 + 65) that reach cmdExit's right edge.
    // The controls must keep their places and sizes all the same, not be squeezed or moved.
    window->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Panel1->height(), 67);
    EXPECT_EQ(window->cmdExit->geometry(), QRect(536, 8, 65, 52));
}

TEST_F(MainWindowTest, MenusHoldTheirItemsInOrder)
{
    // Separators come out as "-", so the comparisons below also fix where the groups divide.
    auto captions = [](QWidget* owner) {
        QStringList out;
        for (QAction* action : owner->actions())
            out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return out;
    };
    EXPECT_EQ(captions(window->MainMenu),
              (QStringList{"ファイル(&F)", "表示(&V)", "オプション(&O)", "ヘルプ(&H)"}));
    EXPECT_EQ(captions(window->mnuFile), (QStringList{"クリップボードから変換(&C)", "ファイルから変換(&F)...", "-",
                                                      "名前を付けて保存(&A)...", "-", "終了(&X)"}));
    EXPECT_EQ(captions(window->mnuShow),
              (QStringList{"フォント(&F)...", "-", "右端で折り返す(&W)", "プレビュー(&P)"}));
    EXPECT_EQ(captions(window->mnuOptions),
              (QStringList{"コメントに色を付ける(&C)", "１列目から始まる行を太字にする(&B)",
                           "１列目から始まる行に色を付ける(&I)", "-", "VBA の構文で色分け(&V)",
                           "エクスポート ヘッダを除く(&H)", "-", "書式付きでもコピー(&R)"}));
    // Help sits on the menu bar as a plain action without a submenu, so choosing it acts at once.
    EXPECT_EQ(window->mnuHelp->menu(), nullptr);
    EXPECT_TRUE(window->mnuCommentColor->isChecked());
    EXPECT_FALSE(window->mnuColBold->isChecked());
    EXPECT_FALSE(window->mnuColColor->isChecked());
    EXPECT_FALSE(window->mnuReturnRight->isChecked());
    EXPECT_FALSE(window->mnuPreview->isChecked());
    EXPECT_TRUE(window->mnuCopyFormatted->isChecked());
    EXPECT_FALSE(window->mnuSyntaxColor->isChecked());
    EXPECT_FALSE(window->mnuStripHeader->isChecked());
    // Within one menu no two items may share an access letter, or the letter would no longer pick
    // one item. The items also carry no shortcuts of their own.
    for (QMenu* menu : {window->mnuFile, window->mnuShow, window->mnuOptions}) {
        QString letters;
        for (QAction* action : menu->actions()) {
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
            const qsizetype amp = action->text().indexOf(u'&');
            // A separator, or an item without an access letter, has nothing to compare.
            if (amp < 0)
                continue;
            // For "終了(&X)" the ampersand is at index 3 and the letter at 4. Upper case makes &x
            // and &X count as the same letter.
            const QChar letter = action->text().at(amp + 1).toUpper();
            EXPECT_FALSE(letters.contains(letter)) << action->text().toStdString();
            letters += letter;
        }
    }

    EXPECT_EQ(
        window->ReadyOpenDialog()->nameFilters(),
        (QStringList{"テキストファイル (*.txt)", "すべてのファイル (*.*)", "VBA ファイル (*.bas;*.cls;*.frm)"}));
    EXPECT_EQ(window->ReadySaveDialog()->nameFilters(),
              (QStringList{"HTMLファイル (*.htm;*.html)", "すべてのファイル (*.*)"}));
}

// An access letter O must not read as a zero: in a face that sets both in one
// fixed width they look alike.
TEST_F(MainWindowTest, TheMenusAccessLettersAreLegible)
{
    for (const QWidget* menu :
         {static_cast<QWidget*>(window->MainMenu), static_cast<QWidget*>(window->mnuOptions)}) {
        SCOPED_TRACE(menu->objectName().toStdString());
        const QFontMetricsF metrics(menu->font());
        // In a fixed-width face both advances are equal, so the comparison must be strict to
        // reject one.
        EXPECT_GT(metrics.horizontalAdvance(u'O'), metrics.horizontalAdvance(u'0'))
            << QFontInfo(menu->font()).family().toStdString();
    }
}

TEST_F(MainWindowTest, FocusStartsOnTheDefaultButtonAndTabCyclesInOrder)
{
    TfrmMain& w = *window;
    EXPECT_EQ(Focused(), w.cmdConvertClip);
    // The first button stands again at the end, so the ninth Tab has to wrap round from the output
    // area.
    const std::vector<QWidget*> cycle = {w.cmdConvertClip, w.cmdConvertFile, w.cmdExit,     w.chkCommentColor,
                                         w.chkColBold,     w.chkColColor,    w.mmoTabSpace, w.cmdHelp,
                                         w.mmoHTML,        w.cmdConvertClip};
    for (std::size_t k = 1; k < cycle.size(); ++k) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), cycle[k]) << "after tab " << k;
    }
    // The focus is already on the last entry, index 9, so the decrement in the condition makes the
    // first pass expect index 8, the output area, and the last one index 0.
    for (std::size_t k = cycle.size() - 1; k-- > 0;) {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Focused(), cycle[k]) << "after shift+tab to " << k;
    }
    // Tab moved through both text boxes without typing into them.
    EXPECT_EQ(w.mmoTabSpace->toPlainText(), QStringLiteral("2"));
    EXPECT_TRUE(w.mmoHTML->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, ArrowKeysStayWithinThePanel)
{
    TfrmMain& w = *window;
    // The Tab order without the output area, which the arrows must not reach from the panel.
    const std::vector<QWidget*> ring = {w.cmdConvertClip, w.cmdConvertFile, w.cmdExit,     w.chkCommentColor,
                                        w.chkColBold,     w.chkColColor,    w.mmoTabSpace, w.cmdHelp};
    for (Qt::Key forward : {Qt::Key_Right, Qt::Key_Down}) {
        w.cmdHelp->setFocus();
        Press(forward);
        EXPECT_EQ(Focused(), w.cmdConvertClip);  // wraps, never to the output area
        w.chkColBold->setFocus();
        Press(forward);
        EXPECT_EQ(Focused(), w.chkColColor);
        Press(forward);
        EXPECT_EQ(Focused(), w.mmoTabSpace);
    }
    for (Qt::Key backward : {Qt::Key_Left, Qt::Key_Up}) {
        w.cmdConvertClip->setFocus();
        Press(backward);
        EXPECT_EQ(Focused(), w.cmdHelp);
        Press(backward);
        // Index 6 is mmoTabSpace, one step before cmdHelp at index 7. An arrow can enter this box,
        // but then belongs to its caret.
        EXPECT_EQ(Focused(), ring[6]);
    }
    // In the text boxes the arrows move the caret and keep the focus.
    w.mmoTabSpace->setFocus();
    Press(Qt::Key_Right);
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), w.mmoTabSpace);
    w.mmoHTML->setFocus();
    // The area is empty, so the caret has nowhere to go; even then the key must not move the
    // focus.
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), w.mmoHTML);
}

TEST_F(MainWindowTest, EnterClicksTheFocusedButtonOrTheDefaultOne)
{
    TfrmMain& w = *window;
    // The spies count from here to the end of the test, so the expected numbers are running
    // totals, not clicks per step.
    QSignalSpy convertClip(w.cmdConvertClip, &QPushButton::clicked);
    QSignalSpy convertFile(w.cmdConvertFile, &QPushButton::clicked);

    // On the default button right after the start.
    Press(Qt::Key_Return);
    EXPECT_EQ(convertClip.count(), 1);

    // On another button: that button (its open dialog is cancelled).
    w.cmdConvertFile->setFocus();
    EXPECT_TRUE(test::AnswerModal([&] { Press(Qt::Key_Return); },
                                  [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }));
    EXPECT_EQ(convertFile.count(), 1);
    EXPECT_EQ(convertClip.count(), 1);

    // On a check box: the default button, and the box keeps its state.
    w.chkColBold->setFocus();
    // Key_Enter with the keypad modifier is the numeric keypad's key, which Qt tells apart from
    // Key_Return; both have to work.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(convertClip.count(), 2);
    EXPECT_FALSE(w.chkColBold->isChecked());

    // In the tab-width box: the default button, and no second line.
    w.mmoTabSpace->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(convertClip.count(), 3);
    EXPECT_EQ(w.mmoTabSpace->toPlainText(), QStringLiteral("2"));

    // With Shift, Ctrl or Alt held, Enter presses nothing.
    w.chkColBold->setFocus();
    Press(Qt::Key_Return, Qt::ControlModifier);
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(convertClip.count(), 3);

    // In the output area: a line break, no click.
    w.mmoHTML->setFocus();
    Press(Qt::Key_Return);
    EXPECT_EQ(convertClip.count(), 3);
    // One break makes two blocks out of one, so this also requires that the conversions above left
    // no line breaks in the area.
    EXPECT_EQ(w.mmoHTML->document()->blockCount(), 2);

    // Esc presses nothing anywhere.
    for (QWidget* where : std::initializer_list<QWidget*>{w.cmdConvertClip, w.chkColBold, w.mmoTabSpace}) {
        where->setFocus();
        Press(Qt::Key_Escape);
    }
    EXPECT_EQ(convertClip.count(), 3);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, SpaceTogglesACheckBoxAndItsMenuItemFollows)
{
    TfrmMain& w = *window;
    // Toggled both ways, to show that the menu item follows the box when it is cleared as well as
    // when it is set.
    w.chkColBold->setFocus();
    Press(Qt::Key_Space);
    EXPECT_TRUE(w.chkColBold->isChecked());
    EXPECT_TRUE(w.mnuColBold->isChecked());
    Press(Qt::Key_Space);
    EXPECT_FALSE(w.chkColBold->isChecked());
    EXPECT_FALSE(w.mnuColBold->isChecked());
}

TEST_F(MainWindowTest, AccessLettersWorkAloneOnlyOutsideTheTextBoxes)
{
    TfrmMain& w = *window;
    // Counts help windows alone, so the final 3 shows that each of the three key presses opened
    // one and not some other dialog.
    int helpShown = 0;
    auto closeHelp = [&](QWidget* modal) {
        if (qobject_cast<TfdlgHelp*>(modal) != nullptr)
            ++helpShown;
        // The menu bar's item does not stay highlighted behind the help window.
        EXPECT_EQ(w.MainMenu->activeAction(), nullptr);
        static_cast<QDialog*>(modal)->reject();
    };

    w.chkColColor->setFocus();
    EXPECT_TRUE(test::AnswerModal([&] { Press(Qt::Key_H); }, closeHelp));
    w.cmdConvertFile->setFocus();
    EXPECT_TRUE(test::AnswerModal(
        [&] {
            Press(Qt::Key_H, Qt::AltModifier);
            // The help window may open after the key press has returned, so the action waits for
            // the running total: 2 here, 3 in the next step.
            test::RunUntil([&] { return helpShown == 2; });
        },
        closeHelp));
    w.mmoHTML->setFocus();
    EXPECT_TRUE(test::AnswerModal(
        [&] {
            Press(Qt::Key_H, Qt::AltModifier);
            test::RunUntil([&] { return helpShown == 3; });
        },
        closeHelp));
    EXPECT_EQ(helpShown, 3);
    // Objects given to deleteLater() wait for an event that processEvents() does not deliver by
    // itself. Sending it here makes the count below show whether closed help windows pile up as
    // children of the main window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChildren<TfdlgHelp*>().size(), 0);

    // In the text boxes the letters are text.
    w.mmoTabSpace->setFocus();
    w.mmoTabSpace->moveCursor(QTextCursor::End);
    // H and X are the access letters of Help and Exit. Had either acted as one, the help count or
    // the window's visibility checked below would differ.
    QTest::keyClicks(w.mmoTabSpace, QStringLiteral("hx"));
    EXPECT_EQ(w.mmoTabSpace->toPlainText(), QStringLiteral("2hx"));
    w.mmoHTML->setFocus();
    QTest::keyClicks(w.mmoHTML, QStringLiteral("xh"));
    EXPECT_EQ(w.mmoHTML->toPlainText(), QStringLiteral("xh"));
    EXPECT_EQ(helpShown, 3);
    EXPECT_TRUE(w.isVisible());

    // X alone on a button closes the window.
    w.cmdConvertClip->setFocus();
    // Has to come last, as it hides the window the other steps need.
    Press(Qt::Key_X);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, AltXClosesFromAnywhere)
{
    // Starts in the output area, where X without Alt would be typed as text.
    window->mmoHTML->setFocus();
    Press(Qt::Key_X, Qt::AltModifier);
    // Waits, since the close may follow only after the key event has been handled.
    EXPECT_TRUE(test::RunUntil([&] { return !window->isVisible(); }));
}

}  // namespace
}  // namespace vintrel
