#pragma once
// The base of the program's icon engines, which hand out pixmaps.

#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>

namespace vintrel {

class TPixmapIconEngine : public QIconEngine {
public:
    // As the style's own engine paints: QIcon::paint would fit the rectangle,
    // which its caller has fitted already, a second time.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QSize pixmapSize = rect.size();
        if (painter->device() != nullptr)
            pixmapSize *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(pixmapSize, mode, state));
    }
};

}  // namespace vintrel
