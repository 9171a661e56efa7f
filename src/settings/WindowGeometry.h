#pragma once
// A window's stored geometry is its outer rectangle: frame, caption and menu bar
// included. Qt places a window's frame but sizes its inside, so the size is
// corrected by the frame the window system reports.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <cstdint>

class QWidget;

namespace vintrel {

// An outer rectangle as stored: any four 32-bit integers. Held in 64 bits, so
// that its right and bottom edges exist for every one of them.
struct TStoredRect {
    std::int64_t left;
    std::int64_t top;
    std::int64_t width;
    std::int64_t height;
};

// How much of the frame's top strip stays on a screen, both ways: enough to take
// hold of the title bar and drag the rest into view.
inline constexpr int kReachableGrip = 40;

// Where a window with the stored rectangle opens, given the screens' available
// areas (the first one the primary's). The rectangle is kept as far as its title
// bar stays reachable: a size below smallest becomes smallest, a size beyond the
// area it lands in becomes the area's, and the top edge lies inside that area
// with a grip of its top strip on it. One that shares no pixel with any area (a
// monitor that is gone) moves to the primary's top-left corner.
QRect ReachableRect(const TStoredRect& stored, const QList<QRect>& areas, QSize smallest);

// Puts the window's frame on the reachable rectangle for stored, on the screens
// there are, its inside no smaller than smallestInside (nor than the window's
// own least size, nor than a pixel). Some window systems tell the frame only
// once the window is shown, some in stages; while the window settles, each
// frame told that differs from the one the rectangle was last set with sets the
// window to it again.
void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize smallestInside);

// The frame a window system tells for a window at the moment asked.
using TFrameOf = QMargins (*)(const QWidget& window);

// As above, with the frame read through frameOf: a window manager that frames
// windows in its own steps can be played where none is at hand.
void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize smallestInside, TFrameOf frameOf);

QRect OuterRect(const QWidget& window);

}  // namespace vintrel
