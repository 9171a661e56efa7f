/*
 * Converts a font record holding Windows-style heights, character-set numbers and colour values
 * into Qt fonts, colours and writing systems, and back. A record is copied field by field into
 * TOutputFont; ToQFont then takes its size from PixelSize, which measures the face when the height
 * is a cell height, and TextColor resolves the colour against the caller's palette. HeightOf and
 * CharsetFromWritingSystem go the other way, from Qt's values to the numbers a record holds. No
 * state is kept between calls, but measuring a face needs a running QGuiApplication.
 */
#include "mainwindow/OutputFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "app/DesignedFonts.h"

namespace vintrel {

namespace {

// A character height of 0 asks Windows for its default; the designed 12 pixels
// is what this program has always shown then.
constexpr int kDefaultPixelSize = 12;
// Stored heights come from a user-editable store; keep them drawable.
constexpr std::int64_t kMaxPixelSize = 0x7FFF;

// Takes 64 bits so that a caller can negate the lowest 32-bit height before it is narrowed here.
// The lower bound is 1 because QFont refuses a pixel size of zero or less.
int ClampedPixels(std::int64_t pixels)
{
    return static_cast<int>(std::clamp<std::int64_t>(pixels, 1, kMaxPixelSize));
}

// The font comes by value, so setting a size for the measurement leaves the caller's face alone.
int CellHeight(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The pixel size whose ascent plus descent comes nearest to cell, the smaller
// one on a tie (a cell height is an upper bound in a LOGFONT).
int PixelSizeForCell(const QFont& face, int cell)
{
    int guess = cell;
    // Scales by the ratio of wanted to measured height: for a cell of 16 that measures 20 at 16
    // pixels, 16 * 16 / 20 = 12.8 gives a guess of 13. A face that measures nothing keeps the cell
    // itself as the guess, which also avoids dividing by zero.
    if (const int measured = CellHeight(face, cell); measured > 0)
        guess = ClampedPixels(std::llround(double(cell) * double(cell) / double(measured)));
    int best = guess;
    int bestDistance = std::abs(CellHeight(face, guess) - cell);
    // Font metrics are whole pixels, so the scaled guess can be slightly off and its neighbours
    // are measured too. If 13 pixels measure 17 and 12 measure 15 for a cell of 16, both miss by
    // one and 12 wins.
    for (int candidate = std::max(1, guess - 2); candidate <= guess + 2; ++candidate) {
        const int distance = std::abs(CellHeight(face, candidate) - cell);
        if (distance < bestDistance || (distance == bestDistance && candidate < best)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

struct TSystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows system colour indices (COLOR_*) by the palette entry that plays
// the same part.
TSystemColor SystemColorRole(std::uint32_t index)
{
    using P = QPalette;
    switch (index) {
    case 0:
        return {P::Active, P::Button};  // scroll bar
    case 1:
        return {P::Active, P::Window};  // desktop
    case 2:
        return {P::Active, P::Highlight};  // active caption
    case 3:
        return {P::Inactive, P::Highlight};  // inactive caption
    case 4:
        return {P::Active, P::Window};  // menu
    case 5:
        return {P::Active, P::Base};  // window
    case 6:
        return {P::Active, P::Shadow};  // window frame
    case 7:
        return {P::Active, P::WindowText};  // menu text
    case 8:
        return {P::Active, P::Text};  // window text
    case 9:
        return {P::Active, P::HighlightedText};  // caption text
    case 10:
        return {P::Active, P::Button};  // active border
    case 11:
        return {P::Active, P::Button};  // inactive border
    case 12:
        return {P::Active, P::Dark};  // application workspace
    case 13:
        return {P::Active, P::Highlight};  // highlight
    case 14:
        return {P::Active, P::HighlightedText};  // highlight text
    case 15:
        return {P::Active, P::Button};  // button face
    case 16:
        return {P::Active, P::Dark};  // button shadow
    case 17:
        return {P::Disabled, P::Text};  // grey text
    case 18:
        return {P::Active, P::ButtonText};  // button text
    case 19:
        return {P::Inactive, P::HighlightedText};  // inactive caption text
    case 20:
        return {P::Active, P::Light};  // button highlight
    case 21:
        return {P::Active, P::Shadow};  // 3D dark shadow
    case 22:
        return {P::Active, P::Midlight};  // 3D light
    case 23:
        return {P::Active, P::ToolTipText};  // tooltip text
    case 24:
        return {P::Active, P::ToolTipBase};  // tooltip background
    case 26:
        return {P::Active, P::Link};  // hot-tracked item
    case 27:
        return {P::Active, P::Highlight};  // active caption gradient
    case 28:
        return {P::Inactive, P::Highlight};  // inactive caption gradient
    case 29:
        return {P::Active, P::Highlight};  // menu highlight
    case 30:
        return {P::Active, P::Window};  // menu bar
    // Index 25 has no case and lands here with every number above 30.
    default:
        return {P::Active, P::Text};
    }
}

struct TCharsetScript {
    QFontDatabase::WritingSystem system;
    std::int32_t charset;
};

// Searched in both directions, first match first, so a writing system or a number must not appear
// twice. The default character set is left out on purpose: both lookups fall back when nothing
// matches.
constexpr TCharsetScript kCharsetScripts[] = {
    {QFontDatabase::Latin, kAnsiCharset},
    {QFontDatabase::Japanese, kShiftJisCharset},
    {QFontDatabase::Korean, 129},              // HANGEUL_CHARSET
    {QFontDatabase::SimplifiedChinese, 134},   // GB2312_CHARSET
    {QFontDatabase::TraditionalChinese, 136},  // CHINESEBIG5_CHARSET
    {QFontDatabase::Greek, 161},
    {QFontDatabase::Vietnamese, 163},
    {QFontDatabase::Hebrew, 177},
    {QFontDatabase::Arabic, 178},
    {QFontDatabase::Cyrillic, 204},  // RUSSIAN_CHARSET
    {QFontDatabase::Thai, 222},
    {QFontDatabase::Symbol, kSymbolCharset},
};

}  // namespace

// Sets the face alone; the other fields keep their initial values from the struct.
TOutputFont TOutputFont::Designed()
{
    TOutputFont font;
    font.Name = DesignedJapaneseFace();
    return font;
}

// Nothing is range-checked here: an extreme height stays as stored and is limited only when
// PixelSize draws it. A new field has to be added both here and in Stored, or it is lost on the
// way.
TOutputFont TOutputFont::FromStored(const TStoredFont& stored)
{
    TOutputFont font;
    font.Name = QString::fromStdString(stored.Name);
    font.Height = stored.Height;
    font.Charset = stored.Charset;
    font.Color = stored.Color;
    font.Pitch = stored.Pitch;
    font.Bold = stored.Bold;
    font.Italic = stored.Italic;
    font.Underline = stored.Underline;
    font.StrikeOut = stored.StrikeOut;
    return font;
}

TStoredFont TOutputFont::Stored() const
{
    TStoredFont stored;
    stored.Name = Name.toStdString();
    stored.Height = Height;
    stored.Charset = Charset;
    stored.Color = Color;
    stored.Pitch = Pitch;
    stored.Bold = Bold;
    stored.Italic = Italic;
    stored.Underline = Underline;
    stored.StrikeOut = StrikeOut;
    return stored;
}

std::int32_t TOutputFont::Size(int logicalDpi) const
{
    return FontPointSize(Height, logicalDpi);
}

int TOutputFont::PixelSize() const
{
    // Widened before the minus sign, since the negated lowest 32-bit value does not fit in 32
    // bits.
    if (Height < 0)
        return ClampedPixels(-std::int64_t{Height});
    if (Height == 0)
        return kDefaultPixelSize;
    // Bold and italic can select a different face with its own ascent and descent, so they are set
    // before measuring.
    QFont face(Name);
    face.setBold(Bold);
    face.setItalic(Italic);
    return PixelSizeForCell(face, ClampedPixels(Height));
}

QFont TOutputFont::ToQFont() const
{
    QFont font(Name);
    font.setPixelSize(PixelSize());
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
    if (Pitch == TFontPitch::fpFixed) {
        font.setFixedPitch(true);
        // The hint steers Qt to a typewriter face when the named one is not installed.
        font.setStyleHint(QFont::TypeWriter);
    }
    return font;
}

QColor TOutputFont::TextColor(const QPalette& palette) const
{
    return ColorFromTColor(Color, palette);
}

std::int32_t TOutputFont::HeightOf(const QFont& font, int logicalDpi)
{
    // QFont reports -1 here when its size was set in points.
    if (font.pixelSize() > 0)
        return -font.pixelSize();
    const double points = font.pointSizeF();
    if (points <= 0)
        return 0;
    const double whole = std::round(points);
    // Whole sizes take the integer route: 12 points at 96 dpi give -16. The upper bound keeps the
    // cast within 32 bits. A fractional size such as 10.5 goes on to the rounding below and gives
    // -14.
    if (whole == points && whole <= double(std::numeric_limits<std::int32_t>::max()))
        return -MulDiv(static_cast<std::int32_t>(whole), logicalDpi, 72);
    return -static_cast<std::int32_t>(std::llround(points * logicalDpi / 72.0));
}

QColor ColorFromTColor(std::int32_t color, const QPalette& palette)
{
    const auto bits = static_cast<std::uint32_t>(color);
    if (IsSystemColor(color)) {
        const TSystemColor entry = SystemColorRole(static_cast<std::uint32_t>(SystemColorIndex(color)));
        return palette.color(entry.group, entry.role);
    }
    // Red sits in the lowest byte: 0x00FF8000 is red 0, green 128, blue 255.
    return QColor(static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu),
                  static_cast<int>((bits >> 16) & 0xFFu));
}

int ScreenPixelsPerInch()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        const int dpi = qRound(screen->logicalDotsPerInchY());
        if (dpi > 0)
            return dpi;
    }
    return 96;
}

std::int32_t CharsetFromWritingSystem(QFontDatabase::WritingSystem system)
{
    for (const TCharsetScript& entry : kCharsetScripts) {
        if (entry.system == system)
            return entry.charset;
    }
    return kDefaultCharset;
}

QFontDatabase::WritingSystem WritingSystemFromCharset(std::int32_t charset)
{
    // Only the low byte counts, so 0x180 reads as 128, Japanese.
    const std::int32_t low = charset & 0xFF;
    // These numbers map one way only: 238 reads as Latin, and Latin turns back into 0, so a round
    // trip does not preserve them.
    switch (low) {
    case 130:  // JOHAB_CHARSET
        return QFontDatabase::Korean;
    case 162:  // TURKISH_CHARSET
    case 186:  // BALTIC_CHARSET
    case 238:  // EASTEUROPE_CHARSET
        return QFontDatabase::Latin;
    default:
        break;
    }
    for (const TCharsetScript& entry : kCharsetScripts) {
        if (entry.charset == low)
            return entry.system;
    }
    // Any turns back into the default character set, as it has no entry in the table.
    return QFontDatabase::Any;
}

}  // namespace vintrel
