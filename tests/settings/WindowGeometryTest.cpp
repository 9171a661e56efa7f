// Where a stored outer rectangle puts a window: on the screens there are, with
// its title bar reachable, and on the frame that arrives only with the showing.
#include <QCoreApplication>
#include <QWidget>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "GuiTestSupport.h"
#include "TestCases.h"
#include "settings/WindowGeometry.h"

static void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}

namespace vintrel {
namespace {

constexpr std::int64_t kMin = INT32_MIN;
constexpr std::int64_t kMax = INT32_MAX;

// A primary screen of 1280 x 800 whose top 30 pixels a panel takes, and one of
// 1024 x 768 to its right.
const QList<QRect> kAreas = {{0, 30, 1280, 770}, {1280, 0, 1024, 768}};
const QSize kSmallest(12, 34);

struct ReachableCase {
    std::string name;
    TStoredRect stored;
    QRect expected;
};

using test::PrintTo;

class ReachableRectTest : public ::testing::TestWithParam<ReachableCase> {};

TEST_P(ReachableRectTest, KeepsWhatIsReachableAndBringsBackTheRest)
{
    EXPECT_EQ(ReachableRect(GetParam().stored, kAreas, kSmallest), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, ReachableRectTest,
    ::testing::Values(ReachableCase{"InsideKept", {100, 120, 500, 400}, {100, 120, 500, 400}},
                      ReachableCase{"OnTheSecondScreenKept", {1300, 0, 500, 400}, {1300, 0, 500, 400}},
                      ReachableCase{"AcrossTwoScreensKept", {1000, 100, 600, 400}, {1000, 100, 600, 400}},
                      ReachableCase{"GripLeftAtTheLeftEdgeKept", {-460, 100, 500, 400}, {-460, 100, 500, 400}},
                      ReachableCase{"LessThanAGripPulledIn", {-470, 100, 500, 400}, {-460, 100, 500, 400}},
                      ReachableCase{"GripLeftAtTheRightEdgeKept", {2264, 100, 500, 400}, {2264, 100, 500, 400}},
                      ReachableCase{"TitleBarUnderThePanelMovedDown", {100, 10, 500, 400}, {100, 30, 500, 400}},
                      ReachableCase{"TitleBarAboveTheScreenMovedDown", {100, -300, 500, 400}, {100, 30, 500, 400}},
                      ReachableCase{"TitleBarNearTheBottomKept", {100, 760, 500, 400}, {100, 760, 500, 400}},
                      ReachableCase{"TitleBarTooLowMovedUp", {100, 790, 500, 400}, {100, 760, 500, 400}},
                      ReachableCase{"LargerThanTheScreenCut", {-5, -5, 5000, 5000}, {-5, 30, 1280, 770}},
                      ReachableCase{"NoSizeKeepsThePlaceAtTheSmallest", {100, 120, 0, -7}, {100, 120, 12, 34}},
                      ReachableCase{"LeastSizesKeepThePlace", {100, 120, kMin, kMin}, {100, 120, 12, 34}},
                      ReachableCase{"LostMovedToThePrimaryTopLeft", {5000, 5000, 500, 400}, {0, 30, 500, 400}},
                      ReachableCase{"JustLeftOfTheScreensMoved", {-500, 100, 500, 400}, {0, 30, 500, 400}},
                      ReachableCase{"EndsOfTheRange", {kMax, kMin, 500, 400}, {0, 30, 500, 400}},
                      ReachableCase{"LeastCorner", {kMin, kMin, kMax, kMax}, {0, 30, 1280, 770}},
                      ReachableCase{"GreatestEverything", {kMax, kMax, kMax, kMax}, {0, 30, 1280, 770}},
                      ReachableCase{"OriginGreatestSize", {0, 0, kMax, kMax}, {0, 30, 1280, 770}}),
    [](const ::testing::TestParamInfo<ReachableCase>& tested) { return tested.param.name; });

TEST(ReachableRectTest, ASmallestSizeBeyondTheScreenStillOpens)
{
    EXPECT_EQ(ReachableRect({100, 100, 50, 50}, {{0, 0, 30, 20}}, QSize(60, 60)), QRect(-10, 0, 60, 60));
}

TEST(WindowGeometryTest, AFrameThatComesWithTheShowingStillLandsOnTheRectangle)
{
    QWidget window;  // no window-system window yet, so no frame is known
    PlaceOuterRect(window, {30, 40, 300, 200}, QSize());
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
    PlaceOuterRect(window, {300, 100, 610, 450}, QSize(), PlayedFrame);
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
