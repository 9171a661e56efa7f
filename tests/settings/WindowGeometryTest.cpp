// A stored outer rectangle puts a window's frame on it, also where the frame
// arrives only with the showing.
#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "settings/WindowGeometry.h"

namespace vintrel {
namespace {

TEST(WindowGeometryTest, AFrameThatComesWithTheShowingStillLandsOnTheRectangle)
{
    QWidget window;  // no window-system window yet, so no frame is known
    PlaceOuterRect(window, {30, 40, 300, 200}, QSize(), QSize());
    ASSERT_EQ(window.frameGeometry(), window.geometry());

    window.show();
    QCoreApplication::processEvents();
    ASSERT_NE(window.frameGeometry(), window.geometry()) << "the platform gave the window no frame";
    EXPECT_EQ(window.frameGeometry(), QRect(30, 40, 300, 200));

    // Once framed, the size is the user's.
    window.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.geometry().size(), QSize(100, 100));
}

// The frame a played window manager tells.
QMargins playedFrame;

QMargins PlayedFrame(const QWidget&)
{
    return playedFrame;
}

// A window manager caught framing the window in steps: first a frame narrower
// than the window, then one with its size but the window not yet moved into it,
// then the real one. The frame lands on the rectangle by the last.
TEST(WindowGeometryTest, AFrameToldInStepsLandsOnTheRectangleByTheLast)
{
    struct Step {
        const char* name;
        QMargins frame;
        QRect inside;
    };
    const Step steps[] = {
        {"no frame yet", {}, {300, 100, 610, 450}},
        {"narrower than the window", {0, 0, -609, -449}, {300, 100, 610, 450}},
        {"sized, the window not moved in", {0, 0, 2, 25}, {300, 100, 608, 425}},
        {"the real one", {1, 20, 1, 5}, {301, 120, 608, 425}},
    };
    playedFrame = QMargins();
    QWidget window;
    PlaceOuterRect(window, {300, 100, 610, 450}, QSize(), QSize(), PlayedFrame);
    window.show();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        playedFrame = step.frame;
        test::RunUntil([&] { return window.geometry() == step.inside; });
        EXPECT_EQ(window.geometry(), step.inside);
    }

    // While it settles as after, the user's own resizing stays.
    window.setGeometry(50, 60, 200, 100);
    test::RunUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChildren<QObject*>(Qt::FindDirectChildrenOnly).isEmpty();
    });
    EXPECT_EQ(window.geometry(), QRect(50, 60, 200, 100));
}

}  // namespace
}  // namespace vintrel
