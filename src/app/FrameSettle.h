#pragma once
// What the help window's centring and the main window's stored rectangle both
// need while a window manager frames a window: the frame it tells is not always
// finished, and the finished one follows without an event to the window.

#include <QMargins>
#include <QObject>
#include <functional>

namespace vintrel {

// Whether a window manager is still building the frame it told: caught while
// it reparents the window, the frame can be narrower than the window inside.
bool FrameIsBeingBuilt(const QMargins& frame);

// Runs a check again a little later, a bounded number of times in all: long
// enough for a window manager on a busy machine, and a frame that never gets
// finished stops the rechecks at last. Lives as long as its owner.
class TFrameRecheck {
public:
    TFrameRecheck(QObject& owner, std::function<void()> check) : owner_(owner), check_(std::move(check)) {}

    // The full number of rechecks again, as for a window shown anew.
    void Restart() { rechecks_ = 0; }

    // A recheck is asked for and has not run yet.
    bool Pending() const { return pending_; }

    // Asks for one recheck unless one is pending; false, asking for none, once
    // they are used up.
    bool Soon();

private:
    QObject& owner_;
    std::function<void()> check_;
    int rechecks_ = 0;
    bool pending_ = false;
};

}  // namespace vintrel
