// Which desktops keep a dialog above its owner and take the clipboard only
// from the program with the keyboard, as the session names them.
#include <gtest/gtest.h>

#include "TestCases.h"
#include "model/Desktop.h"

namespace vintrel {
namespace {

struct DesktopCase {
    const char* name;
    const char* currentDesktop;
    bool known;  // GNOME's or Plasma's compositor
};

using test::PrintTo;

class DesktopHabitsTest : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopHabitsTest, OnlyGnomeAndPlasmaKeepDialogsUpAndTheClipboardToTheFocused)
{
    const TDesktopHabits habits = DesktopHabits(GetParam().currentDesktop);
    EXPECT_EQ(habits.keepsDialogAboveOwner, GetParam().known);
    EXPECT_EQ(habits.clipboardOnlyWithKeyboard, GetParam().known);
}

const DesktopCase kDesktops[] = {
    {"Gnome", "GNOME", true},
    {"UbuntuGnome", "ubuntu:GNOME", true},
    {"GnomeClassic", "GNOME-Classic:GNOME", true},
    {"Plasma", "KDE", true},
    {"LowerCase", "kde", true},
    {"Sway", "sway", false},
    {"Unset", "", false},
    {"NameInsideAnother", "XGNOME:KDEX", false},
    {"EmptyEntries", "::KDE:", true},
};

INSTANTIATE_TEST_SUITE_P(Sessions, DesktopHabitsTest, ::testing::ValuesIn(kDesktops), test::CaseName{});

}  // namespace
}  // namespace vintrel
