// The window icon the set-up gives against the one made of the SVG and the
// drawn 32 x 32 picture: whatever is asked of it, at the sizes whose pictures
// come ready from the build and at every other, it must answer the same, so a
// changed SVG or picture can never leave stale pixels behind.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestCases.h"

namespace vintrel {
namespace {

using test::PrintTo;

QIcon DrawnIcon()
{
    QIcon icon(QStringLiteral(VINTREL_ICON_DIR "/vintrel.svg"));
    icon.addPixmap(QPixmap(QStringLiteral(VINTREL_ICON_DIR "/vintrel-32.png")));
    return icon;
}

// Compared as the X platform hands a picture on.
QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Painted(const QIcon& icon, const QSize& canvas, const QRect& rect, QIcon::Mode mode)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, Qt::AlignCenter, mode);
    painter.end();
    return image;
}

const QIcon::Mode kModes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
const QIcon::State kStates[] = {QIcon::Off, QIcon::On};

struct SizeCase {
    std::string name;
    QSize size;
};

class WindowIconSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowIconSize, GivesThePicturesOfTheSvgAndTheDrawnOne)
{
    const QIcon shown = QApplication::windowIcon();
    const QIcon drawn = DrawnIcon();
    const QSize size = GetParam().size;
    for (const QIcon::Mode mode : kModes) {
        for (const QIcon::State state : kStates) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", state " << state);
            const QImage expected = Pixels(drawn.pixmap(size, mode, state));
            ASSERT_FALSE(expected.isNull()) << "the SVG icon engine is missing";
            EXPECT_EQ(Pixels(shown.pixmap(size, mode, state)), expected);
            EXPECT_EQ(shown.actualSize(size, mode, state), drawn.actualSize(size, mode, state));
            for (const qreal ratio : {1.5, 2.0}) {
                const QPixmap dense = shown.pixmap(size, ratio, mode, state);
                const QPixmap expectedDense = drawn.pixmap(size, ratio, mode, state);
                EXPECT_EQ(Pixels(dense), Pixels(expectedDense)) << "at a pixel ratio of " << ratio;
                EXPECT_EQ(dense.devicePixelRatio(), expectedDense.devicePixelRatio());
            }
        }
    }
}

// The X platform asks a scalable icon, which names no sizes, for 16, 32, 64
// and 128 pixels: the ones that come ready. The others go to the SVG.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowIconSize,
                         ::testing::Values(SizeCase{"ready16", {16, 16}}, SizeCase{"ready32_drawn", {32, 32}},
                                           SizeCase{"ready64", {64, 64}}, SizeCase{"ready128", {128, 128}},
                                           SizeCase{"smaller8", {8, 8}}, SizeCase{"between24", {24, 24}},
                                           SizeCase{"between48", {48, 48}}, SizeCase{"larger256", {256, 256}},
                                           SizeCase{"wide40x20", {40, 20}}),
                         test::CaseName{});

TEST(WindowIcon, NamesTheSizesTheScalableIconNames)
{
    // What the platform asks for follows from these, so they decide which
    // pictures go into the window's icon property.
    const QIcon shown = QApplication::windowIcon();
    const QIcon drawn = DrawnIcon();
    EXPECT_FALSE(shown.isNull());
    for (const QIcon::Mode mode : kModes) {
        for (const QIcon::State state : kStates)
            EXPECT_EQ(shown.availableSizes(mode, state), drawn.availableSizes(mode, state));
    }
}

TEST(WindowIcon, PaintsAsTheSvgAndTheDrawnOne)
{
    const QIcon shown = QApplication::windowIcon();
    const QIcon drawn = DrawnIcon();
    const struct {
        QSize canvas;
        QRect rect;
    } places[] = {
        {{32, 32}, {0, 0, 32, 32}},
        {{40, 40}, {4, 4, 32, 32}},
        {{64, 48}, {2, 3, 60, 40}},
        {{20, 20}, {2, 2, 16, 16}},
    };
    for (const auto& place : places) {
        for (const QIcon::Mode mode : kModes) {
            SCOPED_TRACE(testing::Message() << place.rect.width() << " x " << place.rect.height() << " at "
                                            << place.rect.x() << "," << place.rect.y() << ", mode " << mode);
            EXPECT_EQ(Painted(shown, place.canvas, place.rect, mode),
                      Painted(drawn, place.canvas, place.rect, mode));
        }
    }
}

}  // namespace
}  // namespace vintrel
