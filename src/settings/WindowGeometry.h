#pragma once
// A window's stored geometry is its outer rectangle: frame, caption and menu bar
// included. Qt places a window's frame but sizes its inside, so the size is
// corrected by the frame the window system reports. Where it lands on the
// screens is the model's (ReachableRect); this file asks Qt for them.

#include <QMargins>
#include <QRect>
#include <QSize>

#include "model/WindowPlace.h"

class QWidget;

namespace vintrel {

// Puts the window's frame on the reachable rectangle for stored (ReachableRect),
// on the screens there are. A stored size whose inside would be below
// leastInside (nor the window's own least size, nor a pixel) opens with the
// inside raisedInside. Some window systems tell the frame only once the window
// is shown, some in stages; while the window settles, each frame told that
// differs from the one the rectangle was last set with sets the window to it
// again.
void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize leastInside, QSize raisedInside);

// The frame a window system tells for a window at the moment asked.
using TFrameOf = QMargins (*)(const QWidget& window);

// As above, with the frame read through frameOf: a window manager that frames
// windows in its own steps can be played where none is at hand.
void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize leastInside, QSize raisedInside,
                    TFrameOf frameOf);

QRect OuterRect(const QWidget& window);

}  // namespace vintrel
