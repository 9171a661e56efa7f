#include "settings/WindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>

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

// How many pixels the two spans share; none for an empty one.
std::int64_t Shared(std::int64_t from1, std::int64_t size1, std::int64_t from2, std::int64_t size2)
{
    if (size1 <= 0 || size2 <= 0)
        return 0;
    return std::max<std::int64_t>(0, std::min(from1 + size1, from2 + size2) - std::max(from1, from2));
}

// Where a span of size starts, as near to wanted as leaves a grip of it on the
// span from from of length: its leading grip (a title bar along the top) when
// leadingGrip, else any part of it.
std::int64_t Reachable(std::int64_t wanted, std::int64_t size, std::int64_t from, std::int64_t length,
                       bool leadingGrip)
{
    const std::int64_t grip = std::min<std::int64_t>(kReachableGrip, size);
    const std::int64_t lowest = leadingGrip ? from : from + grip - size;
    const std::int64_t highest = std::max(lowest, from + length - grip);
    return std::clamp(wanted, lowest, highest);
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

QRect ReachableRect(const TStoredRect& stored, const QList<QRect>& areas, QSize smallest)
{
    std::int64_t width = std::max<std::int64_t>(stored.width, smallest.width());
    std::int64_t height = std::max<std::int64_t>(stored.height, smallest.height());
    std::int64_t left = stored.left;
    std::int64_t top = stored.top;

    // The area that holds the most of it.
    const QRect* area = nullptr;
    std::int64_t most = 0;
    for (const QRect& candidate : areas) {
        const std::int64_t shared = Shared(left, width, candidate.x(), candidate.width()) *
                                    Shared(top, height, candidate.y(), candidate.height());
        if (shared > most) {
            most = shared;
            area = &candidate;
        }
    }
    if (area == nullptr) {
        if (areas.isEmpty())
            return {};
        area = &areas.first();
        left = area->x();
        top = area->y();
    }

    width = std::min<std::int64_t>(width, std::max(area->width(), smallest.width()));
    height = std::min<std::int64_t>(height, std::max(area->height(), smallest.height()));
    left = Reachable(left, width, area->x(), area->width(), false);
    top = Reachable(top, height, area->y(), area->height(), true);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
}

void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize smallestInside, TFrameOf frameOf)
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    const QMargins frame = frameOf(window);
    const QSize inside = SmallestInside(window, smallestInside);
    const QSize smallest = inside + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect outer = ReachableRect(stored, areas, smallest);
    if (outer.isNull())
        return;
    SetOuterRect(window, outer, inside, frameOf);
    new TLateFrameWatch(window, outer, inside, frameOf);
}

void PlaceOuterRect(QWidget& window, const TStoredRect& stored, QSize smallestInside)
{
    PlaceOuterRect(window, stored, smallestInside, FrameOf);
}

QRect OuterRect(const QWidget& window)
{
    return window.frameGeometry();
}

}  // namespace vintrel
