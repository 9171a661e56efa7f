#pragma once
// Where a window opens for the outer rectangle the settings store keeps, on the
// screens there are: plain arithmetic on rectangles, which every front end
// feeds with its own screens and frames.

#include <cstdint>
#include <optional>
#include <vector>

namespace vintrel {

// An outer rectangle as stored: any four 32-bit integers. Held in 64 bits, so
// that its right and bottom edges exist for every one of them.
struct TStoredRect {
    std::int64_t left;
    std::int64_t top;
    std::int64_t width;
    std::int64_t height;
};

// Screen pixels: a screen's available area, or a window's outer rectangle.
struct TScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

struct TScreenSize {
    int width = 0;
    int height = 0;
};

// How much of the frame's top strip stays on a screen, both ways: enough to take
// hold of the title bar and drag the rest into view.
inline constexpr int kReachableGrip = 40;

// Where a window with the stored rectangle opens, given the screens' available
// areas (the first one the primary's); none without a screen.
//
// A stored width or height below least is one no user could have made or could
// use (no size, a negative one, too little to take hold of the title bar and
// resize the window): it becomes raised, or least where raised is smaller. Any
// other size is the user's and stays, however narrow, as far as the area it
// lands in holds it: one beyond that area becomes the area's, never less than
// least. The top edge lies inside that area with a grip of the top strip on it.
// A rectangle that shares no pixel with any area (a monitor that is gone) moves
// to the primary's top-left corner.
std::optional<TScreenRect> ReachableRect(const TStoredRect& stored, const std::vector<TScreenRect>& areas,
                                         TScreenSize least, TScreenSize raised);

}  // namespace vintrel
