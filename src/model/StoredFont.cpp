/*
 * Moves font settings between a TStoredFont record and the variant values that the load and save
 * steps exchange. ApplyFontSetting puts one loaded value into the record, and TakeFontSetting
 * draws one out, deriving the pitch word and the point size on the way. The size comes from Height
 * through FontPointSize and MulDiv, so the record holds no size of its own. No state is kept here
 * between calls.
 */
#include "model/StoredFont.h"

#include <limits>
#include <variant>

namespace vintrel {

std::string_view PitchWord(TFontPitch pitch)
{
    switch (pitch) {
    case TFontPitch::fpDefault:
        return "fpDefault";
    case TFontPitch::fpFixed:
        return "fpFixed";
    case TFontPitch::fpVariable:
        break;
    }
    return "fpVariable";
}

std::int32_t FontPointSize(std::int32_t height, int logicalDpi)
{
    if (logicalDpi <= 0)
        return 0;
    // A height of -12 at 96 dpi gives -864 / 96 = -9, negated to 9 points; a positive height comes
    // out negative.
    return -MulDiv(height, 72, logicalDpi);
}

bool IsFontSetting(TSettingId id)
{
    switch (id) {
    case TSettingId::FontCharset:
    case TSettingId::FontColor:
    case TSettingId::FontHeight:
    case TSettingId::FontName:
    case TSettingId::FontPitch:
    case TSettingId::FontSize:
    case TSettingId::FontBold:
    case TSettingId::FontItalic:
    case TSettingId::FontUnderline:
    case TSettingId::FontStrikeOut:
        return true;
    default:
        return false;
    }
}

void ApplyFontSetting(TStoredFont& font, TSettingId id, const TSettingValue& value)
{
    // std::get throws std::bad_variant_access when the value's type does not match the id, before
    // the field is assigned.
    const auto number = [&] { return std::get<std::int32_t>(value); };
    const auto on = [&] { return std::get<bool>(value); };
    switch (id) {
    case TSettingId::FontCharset:
        // lfCharSet is a byte.
        font.Charset = number() & 0xFF;
        return;
    case TSettingId::FontColor:
        font.Color = number();
        return;
    case TSettingId::FontHeight:
        font.Height = number();
        return;
    case TSettingId::FontName:
        font.Name = std::get<std::string>(value);
        return;
    case TSettingId::FontBold:
        font.Bold = on();
        return;
    case TSettingId::FontItalic:
        font.Italic = on();
        return;
    case TSettingId::FontUnderline:
        font.Underline = on();
        return;
    case TSettingId::FontStrikeOut:
        font.StrikeOut = on();
        return;
    // FontPitch and FontSize end here too, although IsFontSetting accepts them.
    default:
        return;
    }
}

TSettingValue TakeFontSetting(const TStoredFont& font, TSettingId id, int logicalDpi)
{
    switch (id) {
    case TSettingId::FontCharset:
        return font.Charset;
    case TSettingId::FontColor:
        return font.Color;
    case TSettingId::FontHeight:
        return font.Height;
    case TSettingId::FontName:
        return font.Name;
    case TSettingId::FontPitch:
        // The variant holds a std::string, not a view, so the word is copied.
        return std::string(PitchWord(font.Pitch));
    case TSettingId::FontSize:
        return FontPointSize(font.Height, logicalDpi);
    case TSettingId::FontBold:
        return font.Bold;
    case TSettingId::FontItalic:
        return font.Italic;
    case TSettingId::FontUnderline:
        return font.Underline;
    case TSettingId::FontStrikeOut:
        return font.StrikeOut;
    default:
        return false;
    }
}

std::int32_t MulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator)
{
    if (denominator == 0)
        return -1;
    // The 64-bit product cannot overflow for 32-bit factors.
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t divisor = denominator < 0 ? -std::int64_t{denominator} : denominator;
    const bool negative = (product < 0) != (denominator < 0);
    // Half the divisor is added to the magnitude, so the sign cannot skew the rounding: 5 / 2
    // becomes (5 + 1) / 2 = 3, and -5 / 2 becomes -3.
    const std::int64_t magnitude = (product < 0 ? -product : product) + divisor / 2;
    const std::int64_t quotient = magnitude / divisor;
    if (quotient > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(negative ? -quotient : quotient);
}

bool IsSystemColor(std::int32_t color)
{
    return (static_cast<std::uint32_t>(color) & 0x80000000u) != 0;
}

int SystemColorIndex(std::int32_t color)
{
    // kClWindowText, 0x80000008, gives 8.
    return static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu);
}

}  // namespace vintrel
