#include "app/DeferredStyleIcons.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

#include "app/PixmapIconEngine.h"

namespace vintrel {

namespace {

// Stands for the style's icon and asks the style for it at the first use
// that needs its pictures.
class TDeferredIconEngine final : public TPixmapIconEngine {
public:
    TDeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(widget)
    {
    }

    // The engine is asked in device pixels already, and QIcon::actualSize
    // would scale by the screen's pixel ratio again; the style's engine gives
    // the size of the picture it would hand out.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // The style has the picture; asking whether there is one must not read it.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("vintrel-deferred"); }
    QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }

private:
    const QIcon& Icon()
    {
        if (!resolved_) {
            resolved_ = true;
            if (style_ != nullptr)
                icon_ = style_->standardIcon(which_, nullptr, widget_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    bool resolved_ = false;
    QIcon icon_;
};

class TDeferringStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // Made with no option by the menu bar and the tool bars; with one, the
        // option would have to be kept, so that case is the style's at once.
        if (option == nullptr &&
            (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new TDeferredIconEngine(baseStyle(), which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void DeferHiddenStyleIcons()
{
    // The proxy takes the style over; the application then owns the proxy.
    QApplication::setStyle(new TDeferringStyle(QApplication::style()));
}

}  // namespace vintrel
