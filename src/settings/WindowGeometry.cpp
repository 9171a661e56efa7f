#include "settings/WindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/FrameSettle.h"

namespace vintrel {

namespace {

// The frame as the window system tells it now. A widget's own idea of it is
// brought up to date only when the window moves, which a window manager's
// reparenting need not do.
QMargins FrameOf(const QWidget& window)
{
    if (const QWindow* handle = window.windowHandle())
        return handle->frameMargins();
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The inside for an outer extent, no smaller than the window can take.
int Inside(int outer, int frame, int smallest)
{
    const std::int64_t inside = std::int64_t{outer} - frame;
    return static_cast<int>(std::clamp<std::int64_t>(inside, smallest, QWIDGETSIZE_MAX));
}

// The least inside a window takes: the one asked for, the window's own
// minimum, and one pixel each way whatever they are.
QSize SmallestInside(const QWidget& window, QSize asked)
{
    return window.minimumSize().expandedTo(asked).expandedTo(QSize(1, 1));
}

// Sets the inside by the frame the window system tells now: Qt's own placing
// of a frame goes by a frame it may not have heard of yet.
void SetOuterRect(QWidget& window, const QRect& outer, QSize smallest, TFrameOf frameOf)
{
    const QMargins frame = frameOf(window);
    const QRect inside(outer.x() + frame.left(), outer.y() + frame.top(),
                       Inside(outer.width(), frame.left() + frame.right(), smallest.width()),
                       Inside(outer.height(), frame.top() + frame.bottom(), smallest.height()));
    window.setGeometry(inside);
    // A widget that thinks its size already right asks only for a move, with
    // the size the window system told last; while a window manager frames the
    // window, that can be one it has changed since, and the move undoes it.
    QWindow* handle = window.windowHandle();
    if (window.isVisible() && handle != nullptr && handle->geometry() != inside)
        handle->setGeometry(inside);
}

class TLateFrameWatch final : public QObject {
public:
    TLateFrameWatch(QWidget& window, const QRect& target, QSize smallest, TFrameOf frameOf)
        : QObject(&window),
          window_(window),
          target_(target),
          smallest_(smallest),
          frameOf_(frameOf),
          applied_(frameOf(window))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Hide:
            // From here on the rectangle is the user's, not the stored one.
            Finish();
            break;
        default:
            // A window manager's frame arrives without a move or resize of the
            // window itself; the first events after it (a paint, the
            // activation) are where it shows.
            if (window_.isVisible())
                Check();
            break;
        }
        return false;
    }

private:
    void Check()
    {
        const QMargins frame = frameOf_(window_);
        // While a window manager reparents the window, its frame can be caught
        // before it has its size, narrower than the window inside. The real one
        // follows without an event to the window, so it is looked for again.
        if (FrameIsBeingBuilt(frame)) {
            CheckAgainSoon();
            return;
        }
        // A frame caught with its size but the window not yet moved into it
        // looks like a real one; the real one follows, and the rectangle is set
        // again by each frame told while the window settles. The user's own
        // moves and resizes leave the frame as it is.
        if (frame != applied_) {
            applied_ = frame;
            settled_ = 0;
            if (!frame.isNull())
                SetOuterRect(window_, target_, smallest_, frameOf_);
        }
        CheckAgainSoon();
    }

    // A while after the showing, a window that got no frame has none, and a
    // while after its frame last changed, that frame is the one it keeps. The
    // whiles are counted in rechecks alone: a busy window manager lets many of
    // the window's own events pass before it frames the window.
    void CheckAgainSoon()
    {
        constexpr int kSettled = 100;
        if (recheck_.Pending())
            return;
        if ((!applied_.isNull() && ++settled_ > kSettled) || !recheck_.Soon())
            Finish();
    }

    void Finish()
    {
        window_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
    const QRect target_;
    const QSize smallest_;  // inside
    const TFrameOf frameOf_;
    QMargins applied_;  // the frame the rectangle was last set by
    int settled_ = 0;
    TFrameRecheck recheck_{*this, [this] {
                               if (window_.isVisible())
                                   Check();
                           }};
};

}  // namespace

void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize leastInside, QSize raisedInside,
                    TFrameOf frameOf)
{
    std::vector<TScreenRect> areas;
    auto add = [&areas](const QScreen* screen) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    };
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        add(primary);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            add(screen);
    }
    const QMargins frame = frameOf(window);
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize least = SmallestInside(window, leastInside);
    const QSize outerLeast = least + frameSize;
    const QSize outerRaised = raisedInside + frameSize;
    const std::optional<TScreenRect> placed = ReachableRect(
        stored, areas, {outerLeast.width(), outerLeast.height()}, {outerRaised.width(), outerRaised.height()});
    if (!placed)
        return;
    const QRect outer(placed->left, placed->top, placed->width, placed->height);
    // A raised size is one of the inside: a frame told later must not cut it.
    const QSize floor(
        stored.width < outerLeast.width() ? std::max(least.width(), raisedInside.width()) : least.width(),
        stored.height < outerLeast.height() ? std::max(least.height(), raisedInside.height()) : least.height());
    SetOuterRect(window, outer, floor, frameOf);
    new TLateFrameWatch(window, outer, floor, frameOf);
}

void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize leastInside, QSize raisedInside)
{
    PlaceOuterRect(window, stored, leastInside, raisedInside, FrameOf);
}

QRect OuterRect(const QWidget& window)
{
    return window.frameGeometry();
}

}  // namespace vintrel
