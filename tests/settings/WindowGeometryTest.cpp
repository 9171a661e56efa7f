// The outer rectangle where the window system tells the frame only once the
// window is shown.
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "settings/WindowGeometry.h"

namespace vintrel {
namespace {

TEST(WindowGeometryTest, AFrameThatComesWithTheShowingStillLandsOnTheRectangle)
{
    QWidget window;  // no window-system window yet, so no frame is known
    SetOuterLeft(window, 30);
    SetOuterTop(window, 40);
    SetOuterHeight(window, 200);
    SetOuterWidth(window, 300);
    ASSERT_EQ(window.frameGeometry(), window.geometry());
    HoldOuterRectUntilFramed(window);

    window.show();
    QCoreApplication::processEvents();
    ASSERT_NE(window.frameGeometry(), window.geometry()) << "the platform gave the window no frame";
    EXPECT_EQ(window.frameGeometry(), QRect(30, 40, 300, 200));

    // Once framed, the size is the user's.
    window.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.geometry().size(), QSize(100, 100));
}

}  // namespace
}  // namespace vintrel
