/*
 * Spots a half-built frame by a negative margin, and repeats a check by single-shot timer within a
 * fixed budget.
 */
#include "app/FrameSettle.h"

#include <QTimer>
#include <chrono>

namespace vintrel {

bool FrameIsBeingBuilt(const QMargins& frame)
{
    return frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0;
}

bool TFrameRecheck::Soon()
{
    constexpr int kRechecks = 500;
    constexpr std::chrono::milliseconds kApart{20};
    if (pending_)
        return true;
    if (++rechecks_ > kRechecks)
        return false;
    pending_ = true;
    QTimer::singleShot(kApart, &owner_, [this] {
        // Cleared first, so that the check can itself call Soon() for another round.
        pending_ = false;
        check_();
    });
    return true;
}

}  // namespace vintrel
