#pragma once
// The output area's font as the settings store records it, in the meanings of
// a Windows LOGFONT and of the TColor encoding, so that a stored value keeps
// its sense in every front end. A front end converts the record to what its
// toolkit draws with and back; nothing else about the font is its own.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Settings.h"

namespace vintrel {

// The pitch of the output font as the store writes it.
enum class TFontPitch { fpDefault, fpVariable, fpFixed };
std::string_view PitchWord(TFontPitch pitch);

// Points from a LOGFONT height: minus MulDiv(height, 72, dpi); 0 without a
// resolution.
std::int32_t FontPointSize(std::int32_t height, int logicalDpi);

struct TStoredFont {
    std::int32_t Charset = kDesignedFontCharset;  // Windows character-set number, 0..255
    std::int32_t Color = kDesignedFontColor;      // 0x00BBGGRR, or top bit set: system colour
    std::int32_t Height = kDesignedFontHeight;    // < 0: character height, > 0: cell height, pixels
    std::string Name = kDesignedFontName;         // UTF-8
    TFontPitch Pitch = TFontPitch::fpDefault;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TStoredFont&) const = default;
};

// Whether id is one of the font's stored values.
bool IsFontSetting(TSettingId id);
// The load's value for a font id into the record; the values only written
// leave it as it is.
void ApplyFontSetting(TStoredFont& font, TSettingId id, const TSettingValue& value);
// The value the save writes for a font id, the size in points at logicalDpi.
TSettingValue TakeFontSetting(const TStoredFont& font, TSettingId id, int logicalDpi);

// Multiplies, then divides, rounding to nearest with halves away from zero.
// Like the Windows call, gives -1 for a zero denominator or a result beyond
// +-2147483647.
std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// Whether a stored colour names a system colour, and the index it names.
bool IsSystemColor(std::int32_t color);
int SystemColorIndex(std::int32_t color);

}  // namespace vintrel
