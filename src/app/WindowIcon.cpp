#include "app/WindowIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

#include <vector>

#include "app/PixmapIconEngine.h"
#include "app/WindowIconSizes.h"

namespace vintrel {

namespace {

constexpr int kReadySizes[] = {VINTREL_WINDOW_ICON_SIZES};

// The picture comes as bare pixels: going through an image reader, even for
// the built-in PNG, would list every image plugin and load some.
QPixmap ReadyPicture(int size)
{
    const QResource resource(QStringLiteral(":/vintrel/vintrel-%1.argb32").arg(size));
    const QByteArray pixels = resource.uncompressedData();
    const qsizetype rowBytes = qsizetype(size) * 4;
    if (pixels.size() != rowBytes * size)
        return {};
    const QImage wrapped(reinterpret_cast<const uchar*>(pixels.constData()), size, size, rowBytes,
                         QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(wrapped.copy());
}

class TWindowIconEngine final : public TPixmapIconEngine {
public:
    TWindowIconEngine()
    {
        for (const int size : kReadySizes) {
            QPixmap picture = ReadyPicture(size);
            if (!picture.isNull())
                ready_.push_back(std::move(picture));
        }
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (const QPixmap* ready = Ready(size, mode, state))
            return *ready;
        // The engine is asked in device pixels already.
        return Drawn().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (Ready(size, mode, state) != nullptr)
            return size;
        return pixmap(size, mode, state).size();
    }

    // None, like the scalable icon it stands for: the platform then asks for
    // its own sizes, the very ones that are ready.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("vintrel-window"); }
    QIconEngine* clone() const override { return new TWindowIconEngine(*this); }

private:
    // Only the normal picture is ready; the other modes are the style's
    // derivations of what the SVG renders.
    const QPixmap* Ready(const QSize& size, QIcon::Mode mode, QIcon::State state) const
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return nullptr;
        for (const QPixmap& picture : ready_) {
            if (picture.size() == size)
                return &picture;
        }
        return nullptr;
    }

    // The icon the ready pictures were rendered from. Added as a picture, not
    // as a file: for a file that is no SVG the icon engine would load the
    // whole MIME database to be sure.
    const QIcon& Drawn()
    {
        if (drawn_.isNull()) {
            drawn_ = QIcon(QStringLiteral(":/vintrel/vintrel.svg"));
            drawn_.addPixmap(QPixmap(QStringLiteral(":/vintrel/vintrel-32.png")));
        }
        return drawn_;
    }

    std::vector<QPixmap> ready_;
    QIcon drawn_;
};

}  // namespace

QIcon WindowIcon()
{
    return QIcon(new TWindowIconEngine);
}

}  // namespace vintrel
