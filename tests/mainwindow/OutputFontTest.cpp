/*
 * Checks how a stored font description becomes a point size, a palette colour, a QFont and a
 * writing system, and how a QFont's size and a writing system are turned back into stored numbers.
 * The sign of Height runs through it all: negative is the character height in pixels, positive the
 * height of a whole cell including internal leading. The tests share no state, and many start from
 * the designed font and change only the fields they are about. The metrics need a running
 * QGuiApplication, which nothing here creates.
 */
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>

#include "mainwindow/OutputFont.h"

namespace vintrel {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// This value has no positive counterpart in 32 bits, so negating it overflows.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct MulDivCase {
    std::int32_t number, numerator, denominator, expected;
};

// The quotient is rounded by its distance from zero, whichever operand carries the sign: 7 / 4 =
// 1.75 gives 2, 5 / 4 = 1.25 gives 1, and -1 / 2 gives -1 rather than 0. In the 64-bit case 46341
// * 46341 = 2147488281 is already above kMax, while its half, 1073744140.5, rounds up to a result
// that fits.
TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    const MulDivCase cases[] = {
        {-12, 72, 96, -9},   // exact
        {-12, 72, 120, -7},  // -7.2
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {1, 1, -2, -1},
        {-1, -1, 2, 1},
        {-1, 1, -2, 1},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {5, 1, 4, 1},
        {7, 1, 4, 2},
        {-5, 1, 4, -1},
        {-7, 1, 4, -2},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {0, 5, 7, 0},
        {46341, 46341, 2, 1073744141},  // the product needs 64 bits
        {kMax, 2, 2, kMax},
        {-kMax, 1, 1, -kMax},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

// The value -1 is also an ordinary result, as for -1 * 1 / 2 above, so a caller can't tell an
// error from it by the result alone.
TEST(MulDiv, GivesMinusOneForZeroDenominatorAndOverflow)
{
    EXPECT_EQ(MulDiv(7, 1, 0), -1);
    EXPECT_EQ(MulDiv(0, 0, 0), -1);
    EXPECT_EQ(MulDiv(kMax, 2, 1), -1);
    // The quotient would fit in 32 bits, yet it counts as overflow; the lowest result accepted in
    // the table above is -kMax.
    EXPECT_EQ(MulDiv(kMin, 1, 1), -1);
    EXPECT_EQ(MulDiv(kMin, 1, -1), -1);
}

// Points are -MulDiv(height, 72, dpi), so the rounding is that of MulDiv: -13 at 96 dpi is -9.75,
// rounded to -10, giving 10 points. A positive cell height therefore gives a negative size, such
// as 14 to -11.
TEST(OutputFontSize, IsMinusMulDivOfHeightByPointsPerInch)
{
    struct Case {
        std::int32_t height;
        int dpi;
        std::int32_t points;
    };
    const Case cases[] = {
        {-12, 96, 9}, {-12, 120, 7}, {12, 96, -9},  {-16, 96, 12}, {-13, 96, 10},
        {-11, 96, 8}, {-14, 96, 11}, {14, 96, -11}, {-15, 120, 9}, {0, 96, 0},
    };
    for (const Case& c : cases) {
        TOutputFont font;
        font.Height = c.height;
        EXPECT_EQ(font.Size(c.dpi), c.points) << c.height << " at " << c.dpi;
    }
}

TEST(OutputFontDesigned, IsTheStoredDefault)
{
    const TOutputFont font = TOutputFont::Designed();
    EXPECT_EQ(font.Name, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(font.Height, -12);
    EXPECT_EQ(font.Charset, 128);
    // The field is a signed 32-bit number, so the constant with its top bit set has to be cast
    // before the comparison.
    EXPECT_EQ(font.Color, static_cast<std::int32_t>(0x80000008u));
    EXPECT_EQ(font.Pitch, TFontPitch::fpDefault);
    EXPECT_FALSE(font.Bold || font.Italic || font.Underline || font.StrikeOut);
}

TEST(OutputFontColor, ExplicitColoursAreBgrAndSystemColoursComeFromThePalette)
{
    // Each role gets a colour of its own, so a lookup of the wrong role or group can't pass by
    // chance. Grey text is the one taken from the disabled group.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
    palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(10, 11, 12));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(13, 14, 15));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));

    struct Case {
        std::uint32_t color;
        QColor expected;
    };
    // In an explicit colour the low byte is red: 0x00123456 gives red 0x56, green 0x34 and blue
    // 0x12. With the top bit set the number selects a palette entry instead.
    const Case cases[] = {
        {0x000000FFu, QColor(255, 0, 0)},  {0x0000FF00u, QColor(0, 255, 0)},
        {0x00FF0000u, QColor(0, 0, 255)},  {0x00123456u, QColor(0x56, 0x34, 0x12)},
        {0x00000000u, QColor(0, 0, 0)},    {0x00FFFFFFu, QColor(255, 255, 255)},
        {0x80000008u, QColor(1, 2, 3)},     // clWindowText
        {0x80000005u, QColor(4, 5, 6)},     // clWindow
        {0x8000000Fu, QColor(7, 8, 9)},     // clBtnFace
        {0x80000012u, QColor(10, 11, 12)},  // clBtnText
        {0x8000000Du, QColor(13, 14, 15)},  // clHighlight
        {0x80000011u, QColor(16, 17, 18)},  // clGrayText
        {0xFF000008u, QColor(1, 2, 3)},     // only the low byte names the colour
        {0x800000FFu, QColor(1, 2, 3)},     // unknown: window text
    };
    for (const Case& c : cases) {
        TOutputFont font;
        font.Color = static_cast<std::int32_t>(c.color);
        EXPECT_EQ(font.TextColor(palette), c.expected) << std::hex << c.color;
    }
}

TEST(OutputFontToQFont, KeepsTheFaceNameAndSetsEachStyleByItself)
{
    struct Case {
        bool bold, italic, underline, strikeOut;
    };
    // Each style is set once alone and then all together, so two flags swapped or tied to each
    // other would show.
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, false}, {false, true, false, false},
        {false, false, true, false},  {false, false, false, true}, {true, true, true, true},
    };
    for (const Case& c : cases) {
        TOutputFont font = TOutputFont::Designed();
        font.Bold = c.bold;
        font.Italic = c.italic;
        font.Underline = c.underline;
        font.StrikeOut = c.strikeOut;
        const QFont qfont = font.ToQFont();
        // The designed face is missing here; the name still travels unchanged.
        EXPECT_EQ(qfont.family(), QStringLiteral("ＭＳ Ｐゴシック"));
        EXPECT_EQ(qfont.bold(), c.bold);
        EXPECT_EQ(qfont.italic(), c.italic);
        EXPECT_EQ(qfont.underline(), c.underline);
        EXPECT_EQ(qfont.strikeOut(), c.strikeOut);
        // The designed pitch is fpDefault, which must not ask for a fixed face.
        EXPECT_FALSE(qfont.fixedPitch());
    }
}

TEST(OutputFontToQFont, CharacterHeightIsThePixelSize)
{
    for (const std::int32_t height : {-12, -1, -20, -72}) {
        TOutputFont font = TOutputFont::Designed();
        font.Height = height;
        EXPECT_EQ(font.ToQFont().pixelSize(), -height);
    }
    TOutputFont unset = TOutputFont::Designed();
    // A height of 0 names no size; the result is 12 pixels, the same as the designed height of
    // -12.
    unset.Height = 0;
    EXPECT_EQ(unset.ToQFont().pixelSize(), 12);
    TOutputFont huge = TOutputFont::Designed();
    // Negating this height doesn't fit in 32 bits. The test asks only for a positive size, since
    // QFont rejects a pixel size of zero or less.
    huge.Height = kMin;
    EXPECT_GT(huge.ToQFont().pixelSize(), 0);
}

TEST(OutputFontToQFont, CellHeightMatchesAscentPlusDescent)
{
    // Two faces with different metrics keep the conversion from resting on one fixed ratio of cell
    // to character height. A face that isn't installed is measured through its substitute.
    for (const QString& face : {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("DejaVu Sans")}) {
        for (const std::int32_t cell : {12, 16, 23, 40}) {
            TOutputFont font = TOutputFont::Designed();
            font.Name = face;
            font.Height = cell;
            const QFont qfont = font.ToQFont();
            const QFontMetrics metrics(qfont);
            // Pixel sizes are whole numbers, so some cells can't be met exactly and one pixel of
            // difference is allowed.
            EXPECT_LE(std::abs(metrics.ascent() + metrics.descent() - cell), 1)
                << face.toStdString() << " cell " << cell;
            EXPECT_LT(qfont.pixelSize(), cell) << "a cell includes the internal leading";
        }
    }
}

TEST(OutputFontToQFont, FixedPitchAsksForAFixedFace)
{
    TOutputFont font = TOutputFont::Designed();
    font.Pitch = TFontPitch::fpFixed;
    EXPECT_TRUE(font.ToQFont().fixedPitch());
    font.Pitch = TFontPitch::fpVariable;
    EXPECT_FALSE(font.ToQFont().fixedPitch());
}

// A font set in pixels keeps its size at any resolution, while points become -(points * dpi / 72),
// rounded: 10 points at 96 dpi are 13.33 and give -13, 11 points are 14.67 and give -15. The
// result is always a character height, hence negative.
TEST(OutputFontHeightOf, PixelsAsTheyAreAndPointsByTheResolution)
{
    QFont pixels;
    pixels.setPixelSize(16);
    EXPECT_EQ(TOutputFont::HeightOf(pixels, 96), -16);
    EXPECT_EQ(TOutputFont::HeightOf(pixels, 120), -16);

    struct Case {
        double points;
        int dpi;
        std::int32_t height;
    };
    const Case cases[] = {
        {9, 96, -12},   {9, 120, -15},   {10, 96, -13}, {11, 96, -15},  // 14.67
        {7.5, 96, -10}, {10.5, 96, -14}, {72, 96, -96},
    };
    for (const Case& c : cases) {
        QFont font;
        // The floating-point setter is needed for the sizes 7.5 and 10.5.
        font.setPointSizeF(c.points);
        EXPECT_EQ(TOutputFont::HeightOf(font, c.dpi), c.height) << c.points << "pt at " << c.dpi;
    }
}

// Every script that names a character set of its own is named back by it, and
// no two scripts share one: a stored font reopens the dialog on its script.
TEST(Charsets, MapToWritingSystemsAndBack)
{
    // Remembers which script claimed a character set first; emplace reports false when a second
    // script gives the same number.
    std::map<std::int32_t, QFontDatabase::WritingSystem> named;
    for (int k = QFontDatabase::Any; k < QFontDatabase::WritingSystemsCount; ++k) {
        const auto system = static_cast<QFontDatabase::WritingSystem>(k);
        const std::int32_t charset = CharsetFromWritingSystem(system);
        // Scripts without a character set of their own share the default one, so they can't be
        // named back and are left out of the round trip.
        if (charset == kDefaultCharset)
            continue;
        SCOPED_TRACE(QFontDatabase::writingSystemName(system).toStdString());
        EXPECT_GE(charset, 0);
        EXPECT_LE(charset, 255);
        EXPECT_EQ(WritingSystemFromCharset(charset), system);
        EXPECT_TRUE(named.emplace(charset, system).second) << "charset " << charset << " named twice";
    }
    // The way back compares scripts, not numbers, because several character sets lead to one
    // script: 162 gives Latin, Latin gives kAnsiCharset, and that gives Latin again.
    for (std::int32_t charset = 0; charset < 256; ++charset) {
        const QFontDatabase::WritingSystem system = WritingSystemFromCharset(charset);
        if (system != QFontDatabase::Any) {
            EXPECT_EQ(WritingSystemFromCharset(CharsetFromWritingSystem(system)), system) << charset;
        }
    }
    // The numbers the stored format and the designed font stand on.
    EXPECT_EQ(CharsetFromWritingSystem(QFontDatabase::Japanese), kShiftJisCharset);
    EXPECT_EQ(CharsetFromWritingSystem(QFontDatabase::Latin), kAnsiCharset);
    EXPECT_EQ(CharsetFromWritingSystem(QFontDatabase::Symbol), kSymbolCharset);
    EXPECT_EQ(WritingSystemFromCharset(TOutputFont::Designed().Charset), QFontDatabase::Japanese);
}

// These numbers don't survive a round trip: 238 reads as Latin, which is written back as
// kAnsiCharset. Numbers above 255 are cut to their low byte, so 384 = 256 + 128 reads like 128.
TEST(Charsets, ThoseWithoutAWritingSystemOfTheirOwn)
{
    EXPECT_EQ(WritingSystemFromCharset(162), QFontDatabase::Latin);   // Turkish
    EXPECT_EQ(WritingSystemFromCharset(186), QFontDatabase::Latin);   // Baltic
    EXPECT_EQ(WritingSystemFromCharset(238), QFontDatabase::Latin);   // East European
    EXPECT_EQ(WritingSystemFromCharset(130), QFontDatabase::Korean);  // Johab
    EXPECT_EQ(WritingSystemFromCharset(1), QFontDatabase::Any);
    EXPECT_EQ(WritingSystemFromCharset(255), QFontDatabase::Any);
    EXPECT_EQ(WritingSystemFromCharset(384), QFontDatabase::Japanese);  // low 8 bits
    EXPECT_EQ(CharsetFromWritingSystem(QFontDatabase::Armenian), 1);
    EXPECT_EQ(CharsetFromWritingSystem(QFontDatabase::Any), 1);
}

}  // namespace
}  // namespace vintrel
