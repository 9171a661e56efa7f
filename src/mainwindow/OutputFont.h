#pragma once
// The output area's font as Qt draws it, converted from and to the record the
// settings store keeps.

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QString>
#include <cstdint>

#include "model/StoredFont.h"

namespace vintrel {

// Windows character-set numbers (lfCharSet).
inline constexpr std::int32_t kAnsiCharset = 0;
inline constexpr std::int32_t kDefaultCharset = 1;
inline constexpr std::int32_t kSymbolCharset = 2;
inline constexpr std::int32_t kShiftJisCharset = 128;

struct TOutputFont {
    QString Name;                                 // face name as designed or chosen
    std::int32_t Height = kDesignedFontHeight;    // < 0: character height, > 0: cell height, pixels
    std::int32_t Charset = kDesignedFontCharset;  // Windows character-set number, 0..255
    std::int32_t Color = kDesignedFontColor;      // 0x00BBGGRR, or top bit set: system colour
    TFontPitch Pitch = TFontPitch::fpDefault;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // The designed font of the output area.
    static TOutputFont Designed();

    static TOutputFont FromStored(const TStoredFont& stored);
    TStoredFont Stored() const;

    // Points: minus MulDiv(Height, 72, dpi), halves rounded away from zero.
    std::int32_t Size(int logicalDpi) const;

    // The Qt pixel size that draws Height: a character height as it is, a cell
    // height by the face's own ascent and descent.
    int PixelSize() const;

    QFont ToQFont() const;
    // Explicit colours as stored; system colours from the palette.
    QColor TextColor(const QPalette& palette) const;

    // The LOGFONT height (negative: character height) of a font Qt chose, sized
    // either in pixels or in points at logicalDpi.
    static std::int32_t HeightOf(const QFont& font, int logicalDpi);

    bool operator==(const TOutputFont&) const = default;
};

// A TColor value as Qt draws it; system colours come from palette, unknown
// ones as the palette's text colour.
QColor ColorFromTColor(std::int32_t color, const QPalette& palette);

// The vertical logical resolution of the primary screen (96 without one).
int ScreenPixelsPerInch();

// Between Qt's writing systems and Windows character sets. Scripts without a
// character set of their own give DEFAULT_CHARSET; character sets Qt has no
// writing system for (Turkish, Baltic, East European) read as Latin.
std::int32_t CharsetFromWritingSystem(QFontDatabase::WritingSystem system);
QFontDatabase::WritingSystem WritingSystemFromCharset(std::int32_t charset);

}  // namespace vintrel
