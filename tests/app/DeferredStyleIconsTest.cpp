// The arrow of the menu bar's overflow button, which the set-up has the style
// hand out unread, against the style's own: the button must look the same
// once the menus no longer fit.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vintrel {
namespace {

// QImage equality also compares the format, so both sides are brought to one format first. Two
// null pixmaps would compare equal here, which is why the callers' null checks matter.
QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The canvas is 4 pixels larger each way and the icon moves in by 2, so painting outside rect
// shows up too: a 16 x 16 rect gives a 20 x 20 image with the icon at (2, 2).
QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode)
{
    QImage image(rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; unfilled, the margins would differ at random.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect.translated(2, 2), Qt::AlignCenter, mode);
    painter.end();
    return image;
}

TEST(DeferredStyleIcons, OverflowButtonShowsTheStylesArrow)
{
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr) << "the application's style is not the set-up's";

    QMainWindow window;
    const QMenuBar* bar = window.menuBar();
    // The button is internal to QMenuBar, so it can be reached only by the object name Qt gives
    // it.
    const auto* button = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(button, nullptr);
    const QIcon shown = button->icon();
    const QIcon expected = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr,
                                                            &window);
    // With a null icon here, the comparisons below could pass on two empty icons.
    ASSERT_FALSE(expected.isNull());

    EXPECT_FALSE(shown.isNull());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        EXPECT_EQ(shown.availableSizes(mode), expected.availableSizes(mode));
        for (const QSize size : {QSize(16, 16), QSize(10, 10), QSize(24, 24), QSize(32, 32), QSize(40, 20)}) {
            SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
            EXPECT_EQ(shown.actualSize(size, mode), expected.actualSize(size, mode));
            EXPECT_EQ(Pixels(shown.pixmap(size, mode)), Pixels(expected.pixmap(size, mode)));
            // At a ratio of 2.0 a 16 x 16 request may yield up to 32 x 32 device pixels.
            EXPECT_EQ(Pixels(shown.pixmap(size, 2.0, mode)), Pixels(expected.pixmap(size, 2.0, mode)));
            EXPECT_EQ(Painted(shown, QRect(QPoint(), size), mode), Painted(expected, QRect(QPoint(), size), mode));
        }
    }
}

TEST(DeferredStyleIcons, ToolBarArrowsStayTheStyles)
{
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    // Asked through the application's style without option or widget, these icons must equal the
    // base style's, including two that are no tool bar arrows.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxCritical, QStyle::SP_ArrowRight}) {
        SCOPED_TRACE(testing::Message() << "standard pixmap " << which);
        const QIcon shown = QApplication::style()->standardIcon(which);
        const QIcon expected = style->baseStyle()->standardIcon(which);
        EXPECT_EQ(Pixels(shown.pixmap(16, 16)), Pixels(expected.pixmap(16, 16)));
        EXPECT_EQ(Pixels(shown.pixmap(32, 32)), Pixels(expected.pixmap(32, 32)));
    }
}

}  // namespace
}  // namespace vintrel
