// Where a stored outer rectangle puts a window: on the screens there are, with
// its title bar reachable, at the user's own size unless no user could have
// made that size or used it.
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "TestCases.h"
#include "model/WindowPlace.h"

namespace vintrel {

static void PrintTo(const TScreenRect& rect, std::ostream* os)
{
    *os << "{" << rect.left << ", " << rect.top << ", " << rect.width << " x " << rect.height << "}";
}

namespace {

constexpr std::int64_t kMin = INT32_MIN;
constexpr std::int64_t kMax = INT32_MAX;

// A primary screen of 1280 x 800 whose top 30 pixels a panel takes, and one of
// 1024 x 768 to its right.
const std::vector<TScreenRect> kAreas = {{0, 30, 1280, 770}, {1280, 0, 1024, 768}};
// Below 100 x 60 nobody could have made the window; such a size opens at what
// shows every control, 603 x 160.
constexpr TScreenSize kLeast{100, 60};
constexpr TScreenSize kRaised{603, 160};

struct ReachableCase {
    std::string name;
    TStoredRect stored;
    TScreenRect expected;
};

using test::PrintTo;

class ReachableRectTest : public ::testing::TestWithParam<ReachableCase> {};

TEST_P(ReachableRectTest, KeepsWhatIsReachableAndBringsBackTheRest)
{
    EXPECT_EQ(ReachableRect(GetParam().stored, kAreas, kLeast, kRaised), GetParam().expected);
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
                      // The user's narrow window, cutting off the right-hand buttons.
                      ReachableCase{"NarrowerThanTheControlsKept", {100, 120, 502, 400}, {100, 120, 502, 400}},
                      ReachableCase{"LowerThanTheControlsKept", {100, 120, 500, 90}, {100, 120, 500, 90}},
                      ReachableCase{"TheLeastKept", {100, 120, 100, 60}, {100, 120, 100, 60}},
                      ReachableCase{"JustNarrowerThanTheLeastRaised", {100, 120, 99, 400}, {100, 120, 603, 400}},
                      ReachableCase{"JustLowerThanTheLeastRaised", {100, 120, 500, 59}, {100, 120, 500, 160}},
                      ReachableCase{"NoSizeKeepsThePlaceRaised", {100, 120, 0, -7}, {100, 120, 603, 160}},
                      ReachableCase{"LeastSizesKeepThePlaceRaised", {100, 120, kMin, kMin}, {100, 120, 603, 160}},
                      ReachableCase{"LostMovedToThePrimaryTopLeft", {5000, 5000, 500, 400}, {0, 30, 500, 400}},
                      ReachableCase{"JustLeftOfTheScreensMoved", {-500, 100, 500, 400}, {0, 30, 500, 400}},
                      ReachableCase{"EndsOfTheRange", {kMax, kMin, 500, 400}, {0, 30, 500, 400}},
                      ReachableCase{"LeastCorner", {kMin, kMin, kMax, kMax}, {0, 30, 1280, 770}},
                      ReachableCase{"GreatestEverything", {kMax, kMax, kMax, kMax}, {0, 30, 1280, 770}},
                      ReachableCase{"OriginGreatestSize", {0, 0, kMax, kMax}, {0, 30, 1280, 770}}),
    test::CaseName());

TEST(ReachableRectTest, ARaisedSizeBeyondTheScreenIsCutToItButNotBelowTheLeast)
{
    const std::vector<TScreenRect> small = {{0, 0, 400, 300}};
    EXPECT_EQ(ReachableRect({10, 10, 0, 0}, small, kLeast, kRaised), (TScreenRect{10, 10, 400, 160}));
    // A least size beyond the screen still opens.
    EXPECT_EQ(ReachableRect({100, 100, 50, 50}, {{0, 0, 30, 20}}, {60, 60}, {60, 60}),
              (TScreenRect{-10, 0, 60, 60}));
}

TEST(ReachableRectTest, NoScreenGivesNoPlace)
{
    EXPECT_EQ(ReachableRect({100, 120, 500, 400}, {}, kLeast, kRaised), std::nullopt);
}

}  // namespace
}  // namespace vintrel
