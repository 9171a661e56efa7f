/*
 * Checks how a font's values travel between a window and a settings store, and the arithmetic for
 * its point size and system colours. An in-memory map stands in for the store and a small binding
 * for the window. Saving takes each font value from the binding and writes it as text under
 * "section/name"; loading reads the texts back and applies them to the binding's font. The tests
 * compare the raw texts as well as the resulting font, so a change in either the stored form or
 * the parsing shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "model/Settings.h"
#include "model/StoredFont.h"

namespace vintrel {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class TMapStore final : public ISettingsStore {
public:
    std::map<std::string, std::string> values;

    std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) override
    {
        // Looks up with find, so a read of a missing name yields the fallback without adding an
        // entry to the map.
        const auto found = values.find(Key(section, name));
        return found == values.end() ? std::string(fallback) : found->second;
    }

    void WriteString(std::string_view section, std::string_view name, std::string_view text) override
    {
        values[Key(section, name)] = text;
    }

    static std::string Key(std::string_view section, std::string_view name)
    {
        // The tests spell these keys out, for example "Setting/FontBold", so the separator must
        // stay as it is.
        return std::string(section) + '/' + std::string(name);
    }
};

// A window that is nothing but its output font, bound the way both windows
// bind theirs; every other value is the first start's.
class TFontOnly final : public ISettingsBinding {
public:
    TStoredFont font;
    // Matters only when values are taken; applying a value does not use it.
    int dpi = 96;

    void Apply(TSettingId id, const TSettingValue& value) override
    {
        if (IsFontSetting(id))
            ApplyFontSetting(font, id, value);
    }

    TSettingValue Take(TSettingId id) override
    {
        if (IsFontSetting(id))
            return TakeFontSetting(font, id, dpi);
        // The value's type has to follow the row's form: a number, a bool or, for the remaining
        // forms, text.
        const TSettingRow& row = SettingRow(id);
        switch (row.form) {
        case TSettingForm::Integer:
            return row.firstStart;
        case TSettingForm::OnOff:
            return IsOn(row.firstStart);
        default:
            return std::string(row.firstStartText);
        }
    }
};

TEST(StoredFont, TheFirstStartIsTheSettingsTables)
{
    TMapStore empty;
    TFontOnly window;
    // Values unlike the first start's, so that equality afterwards proves loading replaced them.
    // Pitch is left alone because loading would not reset it.
    window.font.Name = "Other";
    window.font.Height = 30;
    window.font.Bold = true;
    LoadSettingValues(empty, window);
    EXPECT_EQ(window.font, TStoredFont{});
    EXPECT_EQ(TStoredFont{}.Name, FirstStartText(TSettingId::FontName));
    EXPECT_EQ(TStoredFont{}.Height, FirstStartNumber(TSettingId::FontHeight));
    EXPECT_EQ(TStoredFont{}.Charset, FirstStartNumber(TSettingId::FontCharset));
    EXPECT_EQ(TStoredFont{}.Color, FirstStartNumber(TSettingId::FontColor));
}

TEST(StoredFont, EveryReadValueComesBackFromTheStore)
{
    TStoredFont chosen;
    chosen.Charset = 204;
    chosen.Color = 0x00123456;
    chosen.Height = 17;
    chosen.Name = "Courier New";
    chosen.Bold = true;
    chosen.Italic = true;
    chosen.Underline = true;
    chosen.StrikeOut = true;

    TMapStore store;
    TFontOnly saved;
    saved.font = chosen;
    // The size is derived from height and resolution: 17 * 72 / 120 = 10.2, rounded to 10 and
    // negated, hence "-10" below.
    saved.dpi = 120;
    SaveSettingValues(store, saved);
    EXPECT_EQ(store.values["Setting/FontCharset"], "204");
    EXPECT_EQ(store.values["Setting/FontColor"], "1193046");
    EXPECT_EQ(store.values["Setting/FontHeight"], "17");
    EXPECT_EQ(store.values["Setting/FontName"], "Courier New");
    EXPECT_EQ(store.values["Setting/FontPitch"], "fpDefault");
    EXPECT_EQ(store.values["Setting/FontSize"], "-10");
    EXPECT_EQ(store.values["Setting/FontBold"], "1");
    EXPECT_EQ(store.values["Setting/FontStrikeOut"], "1");

    // Stays at 96 dpi, yet the height must come back as 17, so it has to come from FontHeight and
    // not from the stored size.
    TFontOnly loaded;
    LoadSettingValues(store, loaded);
    EXPECT_EQ(loaded.font, chosen);
}

TEST(StoredFont, ThePitchIsWrittenAndNeverRead)
{
    TMapStore store;
    TFontOnly window;
    window.font.Pitch = TFontPitch::fpFixed;
    SaveSettingValues(store, window);
    EXPECT_EQ(store.values["Setting/FontPitch"], "fpFixed");

    TFontOnly loaded;
    loaded.font.Pitch = TFontPitch::fpVariable;
    LoadSettingValues(store, loaded);
    EXPECT_EQ(loaded.font.Pitch, TFontPitch::fpVariable);
    // Loading also writes: the window's own pitch replaces the "fpFixed" saved before.
    EXPECT_EQ(store.values["Setting/FontPitch"], "fpVariable");
}

TEST(StoredFont, AStoredCharsetKeepsItsLowByteAndAnEmptyNameTheFace)
{
    TMapStore store;
    store.values["Setting/FontCharset"] = "384";
    store.values["Setting/FontName"] = "";
    TFontOnly window;
    window.font.Name = "Kept";
    LoadSettingValues(store, window);
    // 384 is 0x180, whose low byte is 0x80, or 128.
    EXPECT_EQ(window.font.Charset, 128);
    EXPECT_EQ(window.font.Name, "Kept");
}

TEST(StoredFont, OnlyTheFontsValuesAreItsOwn)
{
    int count = 0;
    for (const TSettingRow& row : kSettings) {
        const bool font = std::string_view(row.name).starts_with("Font");
        // Compared in both directions: a font row that is not recognised fails, and so does
        // another row that is.
        EXPECT_EQ(IsFontSetting(row.id), font) << row.name;
        count += font ? 1 : 0;
    }
    EXPECT_EQ(count, 10);
}

TEST(StoredFont, PointSizeIsMinusMulDivOfTheHeight)
{
    struct Case {
        std::int32_t height;
        int dpi;
        std::int32_t points;
    };
    // The points are -(height * 72 / dpi), rounded to nearest: -12 at 96 gives 9, while -1 at 145
    // gives 0.497 and so 0. Zero dpi must give 0, although MulDiv itself reports a zero divisor as
    // -1, which negated would be 1.
    const Case cases[] = {
        {-12, 96, 9},  {-12, 120, 7}, {12, 96, -9}, {-14, 96, 11},  // 10.5, away from zero
        {14, 96, -11}, {-15, 96, 11}, {0, 96, 0},   {-12, 0, 0},    // no resolution
        {-16, 144, 8}, {-1, 96, 1},   {-1, 145, 0}, {kMax, 1, 1},   // beyond the range: MulDiv's -1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontPointSize(c.height, c.dpi), c.points) << c.height << " at " << c.dpi;
        TStoredFont font;
        font.Height = c.height;
        EXPECT_EQ(TakeFontSetting(font, TSettingId::FontSize, c.dpi), TSettingValue{c.points});
    }
}

TEST(StoredFont, ASystemColourIsTheTopBitWithItsIndexInTheLowByte)
{
    struct Case {
        std::uint32_t stored;
        bool system;
        int index;
    };
    const Case cases[] =
        {
            {0x80000008u, true, 8},  // window text
            {0x80000005u, true, 5},  // window
            {0x80000000u, true, 0},    {0x800000FFu, true, 255},
            {0x80000105u, true, 5},  // only the low byte names the index
            {0xFFFFFFFFu, true, 255},  {0x00000008u, false, 8},
            {0x00FFFFFFu, false, 255}, {0x7FFFFFFFu, false, 255},
            {0x00000000u, false, 0},
        };
    for (const Case& c : cases) {
        // The top bit becomes the sign, so system colours are negative as stored numbers.
        const auto color = static_cast<std::int32_t>(c.stored);
        EXPECT_EQ(IsSystemColor(color), c.system) << std::hex << c.stored;
        // The index has a meaning only for system colours, so it is not compared for plain ones.
        if (c.system) {
            EXPECT_EQ(SystemColorIndex(color), c.index) << std::hex << c.stored;
        }
    }
    EXPECT_TRUE(IsSystemColor(kClWindowText));
    EXPECT_EQ(SystemColorIndex(kClWindowText), 8);
}

}  // namespace
}  // namespace vintrel
