#include "settings/WindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace vintrel {

namespace {

QMargins FrameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The inside for an outer extent, without overflow at the ends of the range.
int Inside(int outer, int frame)
{
    const std::int64_t inside = std::int64_t{outer} - frame;
    return static_cast<int>(std::clamp<std::int64_t>(inside, 0, QWIDGETSIZE_MAX));
}

// Whether the two share a pixel; in 64 bits, so that a rectangle at the end of
// the coordinate range does not wrap around onto a screen.
bool Overlap(const QRect& a, const QRect& b)
{
    const auto spans = [](std::int64_t from1, std::int64_t size1, std::int64_t from2, std::int64_t size2) {
        return size1 > 0 && size2 > 0 && from1 < from2 + size2 && from2 < from1 + size1;
    };
    return spans(a.x(), a.width(), b.x(), b.width()) && spans(a.y(), a.height(), b.y(), b.height());
}

void SetOuterSize(QWidget& window, int width, int height)
{
    const QMargins frame = FrameOf(window);
    window.resize(Inside(width, frame.left() + frame.right()), Inside(height, frame.top() + frame.bottom()));
}

class TLateFrameWatch final : public QObject {
public:
    explicit TLateFrameWatch(QWidget& window)
        : QObject(&window), window_(window), target_(OuterRect(window)), assumed_(FrameOf(window))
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
        const QMargins frame = FrameOf(window_);
        if (frame == assumed_) {
            // A frame known from the start was right; no frame yet may still come.
            if (!frame.isNull())
                Finish();
            return;
        }
        Finish();
        SetOuterSize(window_, target_.width(), target_.height());
        window_.move(target_.topLeft());
    }

    void Finish()
    {
        window_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& window_;
    const QRect target_;
    const QMargins assumed_;
};

}  // namespace

void SetOuterLeft(QWidget& window, int left)
{
    window.move(left, window.pos().y());
}

void SetOuterTop(QWidget& window, int top)
{
    window.move(window.pos().x(), top);
}

void SetOuterHeight(QWidget& window, int height)
{
    SetOuterSize(window, window.frameGeometry().width(), height);
}

void SetOuterWidth(QWidget& window, int width)
{
    SetOuterSize(window, width, window.frameGeometry().height());
}

QRect OuterRect(const QWidget& window)
{
    return window.frameGeometry();
}

void MoveOntoScreenIfLost(QWidget& window)
{
    const QRect outer = OuterRect(window);
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool seen = std::any_of(screens.begin(), screens.end(),
                                  [&](const QScreen* screen) { return Overlap(screen->geometry(), outer); });
    QScreen* primary = QGuiApplication::primaryScreen();
    if (seen || primary == nullptr)
        return;
    window.move(primary->availableGeometry().topLeft());
}

void HoldOuterRectUntilFramed(QWidget& window)
{
    new TLateFrameWatch(window);
}

}  // namespace vintrel
