#pragma once
// A window's stored geometry is its outer rectangle: frame, caption and menu bar
// included. Qt places a window's frame but sizes its inside, so the size is
// corrected by the frame the window system reports.

#include <QRect>

class QWidget;

namespace vintrel {

// Each keeps the other three edges' values: the frame's left and top stay where
// they are when the size changes.
void SetOuterLeft(QWidget& window, int left);
void SetOuterTop(QWidget& window, int top);
void SetOuterHeight(QWidget& window, int height);
void SetOuterWidth(QWidget& window, int width);

QRect OuterRect(const QWidget& window);

// A rectangle that shares no pixel with any screen (a monitor that is gone)
// would open an invisible window: move it onto the primary screen, size kept.
// One that touches a screen stays exactly where it is.
void MoveOntoScreenIfLost(QWidget& window);

// Some window systems tell the frame only once the window is shown; when it then
// differs from the one the outer rectangle was set with, the window is set to
// that rectangle again, once.
void HoldOuterRectUntilFramed(QWidget& window);

}  // namespace vintrel
