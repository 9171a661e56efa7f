// The output font chosen through the window's font dialog: it reaches the
// output area and nothing else.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

#include <functional>

#include "GuiTestSupport.h"
#include "mainwindow/FontDialog.h"
#include "mainwindow/Memo.h"
#include "mainwindow/OutputFont.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// These tests work the window's real font dialog and compare the window afterwards with what it
// held before. ChooseFont triggers the menu item, hands the open dialog to the test's callback,
// then clicks OK or Cancel. The area is checked both through its stored TOutputFont and through
// the Qt font and palette, because one could change without the other. OtherFonts is taken before
// and after a choice, so a font that leaks into another widget shows as an inequality.
class AreaFont : public test::WindowTest {
protected:
    // Opens the font dialog from its menu item, lets act work in it and answers
    // it through its real OK or Cancel button; whether it opened.
    bool ChooseFont(const std::function<void(TFontDialog&)>& act, bool ok)
    {
        return test::AnswerModal([&] { window->mnuFont->trigger(); },
                                 [&](QWidget* modal) {
                                     auto* dialog = qobject_cast<TFontDialog*>(modal);
                                     // Comparing with the window's own dialog checks the instance
                                     // as well as the type; for anything else act is not run and
                                     // the test fails.
                                     if (dialog == window->FontDialog) {
                                         act(*dialog);
                                         (ok ? dialog->OkButton() : dialog->CancelButton())->click();
                                     } else {
                                         ADD_FAILURE() << "not the font dialog";
                                     }
                                     // An unexpected modal, or one its button did not close, is
                                     // rejected here so that it does not stay open. The cast
                                     // relies on the modal being a QDialog.
                                     if (modal->isVisible())
                                         static_cast<QDialog*>(modal)->reject();
                                 });
    }
};

using test::ChooseColor;

// Holds QFont values, not references, so later changes to the widgets leave the snapshot as it
// was.
struct OtherFonts {
    QFont panel, tabBox, label, box, button, menu;

    static OtherFonts Of(const TfrmMain& w)
    {
        // The order must follow the member declarations, since this is aggregate initialization.
        return {w.Panel1->font(),     w.mmoTabSpace->font(),    w.Label1->font(),
                w.chkColBold->font(), w.cmdConvertClip->font(), w.MainMenu->font()};
    }
    bool operator==(const OtherFonts&) const = default;
};

TEST_F(AreaFont, CancellingTheFontDialogKeepsTheAreaFont)
{
    TOutputMemo& area = *window->mmoHTML;
    const TOutputFont before = area.OutputFont();
    const QFont drawn = area.font();
    const QColor colour = area.palette().color(QPalette::Text);

    // Size and colour are both changed before Cancel, so either one slipping through is caught.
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

TEST_F(AreaFont, OkAfterOnlyTheSizeChangesOnlyTheSizeOfTheArea)
{
    TOutputMemo& area = *window->mmoHTML;
    area.SetText("text\r\n");
    const TOutputFont before = area.OutputFont();
    const QFont drawn = area.font();
    const QColor colour = area.palette().color(QPalette::Text);
    const OtherFonts others = OtherFonts::Of(*window);

    EXPECT_TRUE(ChooseFont([](TFontDialog& d) { test::ChooseFontSize(d, 20); }, true));

    TOutputFont expected = before;
    // Height is the negated pixel size: at 96 dots per inch, 20 points give 1920 / 72 = 26.67,
    // rounded to -27.
    expected.Height = -MulDiv(20, ScreenPixelsPerInch(), 72);
    const TOutputFont after = area.OutputFont();
    EXPECT_EQ(after.Name, before.Name);
    EXPECT_EQ(after.Charset, before.Charset);
    EXPECT_EQ(after.Color, before.Color);
    EXPECT_TRUE(after == expected) << "height " << after.Height << ", expected " << expected.Height;

    EXPECT_EQ(area.font().pixelSize(), -expected.Height);
    // Without this, an area that already had the chosen size would pass unchanged.
    EXPECT_NE(area.font().pixelSize(), drawn.pixelSize());
    EXPECT_EQ(area.font().family(), drawn.family());
    EXPECT_EQ(area.palette().color(QPalette::Text), colour);
    EXPECT_EQ(Area(), "text\r\n");
    EXPECT_TRUE(OtherFonts::Of(*window) == others);

    // The dialog opens on the area's font as it now is.
    int shownPoints = 0;
    // Cancelled, as it only reads the size; if the dialog never opens, shownPoints stays 0 and the
    // check fails.
    ChooseFont([&](TFontDialog& d) { shownPoints = d.FontChooser()->currentFont().pointSize(); }, false);
    EXPECT_EQ(shownPoints, 20);
}

TEST_F(AreaFont, APickedColourColoursOnlyTheArea)
{
    // A QFont carries no colour, so OtherFonts cannot notice a colour leak; the palettes are
    // compared separately.
    const QColor panelText = window->Panel1->palette().color(QPalette::WindowText);
    const QColor tabBoxText = window->mmoTabSpace->palette().color(QPalette::Text);
    const OtherFonts others = OtherFonts::Of(*window);
    EXPECT_TRUE(ChooseFont([](TFontDialog& d) { ChooseColor(d, "赤"); }, true));
    // Color keeps red in its low byte, so 0x0000FF is the same red as QColor(255, 0, 0).
    EXPECT_EQ(window->mmoHTML->OutputFont().Color, 0x0000FF);
    EXPECT_EQ(window->mmoHTML->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window->Panel1->palette().color(QPalette::WindowText), panelText);
    EXPECT_EQ(window->mmoTabSpace->palette().color(QPalette::Text), tabBoxText);
    EXPECT_TRUE(OtherFonts::Of(*window) == others);
}

}  // namespace
}  // namespace vintrel
