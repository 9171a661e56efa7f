#pragma once
// The output area's font as the settings store records it: the meanings of a
// Windows LOGFONT and of the TColor encoding, so stored values keep their sense
// across platforms. One conversion leads to what Qt draws with.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <cstdint>

namespace vintrel {

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// clWindowText: the system's colour for window text.
inline constexpr std::int32_t kClWindowText = static_cast<std::int32_t>(0x80000008u);
inline constexpr std::int32_t kShiftJisCharset = 128;

struct TOutputFont {
    QString Name;                      // face name as designed or chosen
    std::int32_t Height = -12;         // < 0: character height, > 0: cell height, pixels
    std::int32_t Charset = kShiftJisCharset;  // Windows character-set number, 0..255
    std::int32_t Color = kClWindowText;       // 0x00BBGGRR, or top bit set: system colour
    TFontPitch Pitch = TFontPitch::fpDefault;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // The designed font of the output area.
    static TOutputFont Designed();

    // Points: minus MulDiv(Height, 72, dpi), halves rounded away from zero.
    std::int32_t Size(int logicalDpi) const;

    QFont ToQFont() const;
    // Explicit colours as stored; system colours from the palette.
    QColor TextColor(const QPalette& palette) const;

    bool operator==(const TOutputFont&) const = default;
};

// Multiplies, then divides, rounding to nearest with halves away from zero.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

}  // namespace vintrel
