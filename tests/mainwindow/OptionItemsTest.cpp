// The options' check boxes and their menu items stay in step, and the chosen
// options decide the next conversion.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <string>

#include "GuiTestSupport.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"
#include "model/OptionItems.h"

namespace vintrel {
namespace {

using OptionItems = test::WindowTest;

// A row of pointers to members instead of pointers to widgets, so the static table needs no
// window: w.*option.box picks the widget from the window of the running test. The designed flag is
// the state both widgets must show before a test touches them.
struct Option {
    const char* name;
    QCheckBox* TfrmMain::*box;
    QAction* TfrmMain::*item;
    bool designed;
};

// Only the comment colour starts switched on. The flags are written out here instead of read from
// kOptionItems, so a changed default makes these tests fail.
const Option kOptions[] = {
    {"CommentColor", &TfrmMain::chkCommentColor, &TfrmMain::mnuCommentColor, true},
    {"ColBold", &TfrmMain::chkColBold, &TfrmMain::mnuColBold, false},
    {"ColColor", &TfrmMain::chkColColor, &TfrmMain::mnuColColor, false},
};

TEST_F(OptionItems, ChoosingAnItemTwiceReturnsItemAndBoxToTheStart)
{
    TfrmMain& w = *window;
    for (const Option& option : kOptions) {
        SCOPED_TRACE(option.name);
        QCheckBox* box = w.*option.box;
        QAction* item = w.*option.item;
        // The checks below negate the designed state, so a wrong start ends the test here instead
        // of giving misleading failures later.
        ASSERT_EQ(box->isChecked(), option.designed);
        ASSERT_EQ(item->isChecked(), option.designed);

        // Triggering a checkable action flips the action itself; the box changes only if the
        // window passes the new state on.
        item->trigger();
        EXPECT_EQ(item->isChecked(), !option.designed);
        EXPECT_EQ(box->isChecked(), !option.designed);
        // The others stay as they are.
        for (const Option& other : kOptions) {
            // Rows are told apart by their address in the table. Options handled earlier were
            // turned back by their second choice, so the others are all expected in their designed
            // state.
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

// Every row of the model's table, those without a check box included, is an
// item of the Options menu under its designed name that a choice turns over
// and a second choice turns back, its box along where it has one.
TEST_F(OptionItems, EveryRowOfTheTableIsAnOptionsItemThatAChoiceTurnsOver)
{
    TfrmMain& w = *window;
    // The row's index doubles as the option's number for OptionOn, so the order of the table
    // matters here.
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        const TOptionItem& row = kOptionItems[k];
        SCOPED_TRACE(row.itemName);
        // The lookup goes by object name and gives null when no such child exists, which has to
        // end the test before the item is used.
        auto* item = w.mnuOptions->findChild<QAction*>(QString::fromLatin1(row.itemName));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(w.mnuOptions->actions().contains(item));
        EXPECT_TRUE(item->isCheckable());
        auto* box = row.boxName != nullptr ? w.Panel1->findChild<QCheckBox*>(QString::fromLatin1(row.boxName))
                                           : nullptr;
        // Catches a row that names a box Panel1 doesn't hold: the lookup is then null while the
        // name is not, and false differs from true.
        EXPECT_EQ(box != nullptr, row.boxName != nullptr);
        // Compares the item, the window's own answer and, where there is one, the box with a
        // single expected state.
        const auto expectOn = [&](bool on) {
            EXPECT_EQ(item->isChecked(), on);
            EXPECT_EQ(w.OptionOn(k), on);
            if (box != nullptr) {
                EXPECT_EQ(box->isChecked(), on);
            }
        };
        const bool first = FirstStartOn(row);
        expectOn(first);
        item->trigger();
        expectOn(!first);
        item->trigger();
        expectOn(first);
    }
}

TEST_F(OptionItems, MixedClicksOnBoxAndItemAlwaysLeaveBothEqual)
{
    TfrmMain& w = *window;
    // The enumerators index stepNames by position, so both lists must keep the same order.
    enum class Step { MouseOnBox, SpaceOnBox, ChooseItem, BoxByCode, BoxByCodeUnchanged };
    // Eleven of the twelve steps flip the state, so an option that starts on, such as
    // CommentColor, ends off. Each kind of change comes both before and after a choice of the
    // item.
    const Step steps[] = {Step::MouseOnBox,         Step::ChooseItem, Step::SpaceOnBox, Step::ChooseItem,
                          Step::ChooseItem,         Step::MouseOnBox, Step::BoxByCode,  Step::ChooseItem,
                          Step::BoxByCodeUnchanged, Step::SpaceOnBox, Step::BoxByCode,  Step::MouseOnBox};
    const char* const stepNames[] = {"mouse on box", "space on box", "choose item", "box by code",
                                     "box by code, same state"};

    for (const Option& option : kOptions) {
        QCheckBox* box = w.*option.box;
        QAction* item = w.*option.item;
        // The expected state is tracked apart from the widgets; reading it back from one of them
        // would hide a change that both missed.
        bool expected = option.designed;
        int index = 0;
        for (const Step step : steps) {
            SCOPED_TRACE(std::string(option.name) + ", step " + std::to_string(index++) + ": " +
                         stepNames[static_cast<int>(step)]);
            switch (step) {
            case Step::MouseOnBox: {
                QStyleOptionButton style;
                style.initFrom(box);
                // The click goes to the centre of the indicator, because a check box reacts only
                // within its click area and the middle of a wide one may lie beyond its label.
                const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &style, box);
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
                expected = !expected;
                break;
            }
            case Step::SpaceOnBox:
                // A widget takes the keyboard focus only in the active window, so activation comes
                // first.
                Activate();
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Space);
                expected = !expected;
                break;
            case Step::ChooseItem:
                item->trigger();
                expected = !expected;
                break;
            case Step::BoxByCode:
                // A change by code emits toggled but not clicked, so the item must follow the
                // state and not just the user's clicks.
                box->setChecked(!box->isChecked());
                expected = !expected;
                break;
            case Step::BoxByCodeUnchanged:
                // Setting the state a box already has emits no signal, so expected stays as it
                // was.
                box->setChecked(box->isChecked());
                break;
            }
            EXPECT_EQ(box->isChecked(), expected);
            EXPECT_EQ(item->isChecked(), expected);
        }
    }
}

TEST_F(OptionItems, AClickedBoxChangesItsItemAndNothingElse)
{
    TfrmMain& w = *window;
    // The area and the clipboard get known contents, so a conversion set off by the click would
    // show in either.
    w.mmoHTML->SetText("kept\r\n");
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    w.chkColColor->click();
    EXPECT_TRUE(w.mnuColColor->isChecked());
    EXPECT_TRUE(w.mnuCommentColor->isChecked());
    EXPECT_FALSE(w.mnuColBold->isChecked());
    EXPECT_FALSE(w.mnuReturnRight->isChecked());
    EXPECT_EQ(Area(), "kept\r\n");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("clip"));
}

TEST_F(OptionItems, TheChosenItemDecidesTheNextConversion)
{
    TfrmMain& w = *window;
    // The line holds a keyword and a comment, so each of the three options has something to act
    // on.
    const QString source = QStringLiteral("Sub A() ' note\r\n");
    struct Case {
        QAction* item;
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
    ASSERT_NE(Area().find("<font color=\"#006600\">"), std::string::npos) << Area();
    ASSERT_EQ(Area().find("<b>"), std::string::npos) << Area();
    ASSERT_EQ(Area().find("#000099"), std::string::npos) << Area();

    // Choices add up over the cases, as no item is turned back: the last conversion runs with bold
    // and keyword colour on and comment colour off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        c.item->trigger();
        ASSERT_TRUE(ConvertClipboard(source).empty());
        if (!c.present.empty()) {
            EXPECT_NE(Area().find(c.present), std::string::npos) << Area();
        }
        // An empty string means nothing to check. Without this guard the search would find it at
        // position 0 and the check would fail.
        if (!c.absent.empty()) {
            EXPECT_EQ(Area().find(c.absent), std::string::npos) << Area();
        }
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Area());
    }
}

}  // namespace
}  // namespace vintrel
