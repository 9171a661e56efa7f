#pragma once
// The settings every front end keeps: one table of the stored values (where
// each lives, its form, what a first start shows, when the save writes it), the
// store as an interface on UTF-8 text, and the load and save steps that walk the
// table. A front end binds each value to its controls and implements the store;
// the rules of the stored format are all here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vintrel {

// Named values in sections, every value kept as text, integers as their decimal
// text. Failures are ERegistryException with the program's message.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    // The fallback when the section or the value is missing, else the stored text
    // (an empty one included). Throws "'name' のデータ型が不正です" for a value that is
    // not text and "'name' の取得に失敗しました" for one that is there but cannot be
    // fetched.
    virtual std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) = 0;
    // Stores text, replacing whatever the name held before, of any type. Throws
    // "キー section の作成に失敗しました" when the section cannot be made and
    // "'name' の設定に失敗しました" when the value is refused.
    virtual void WriteString(std::string_view section, std::string_view name, std::string_view text) = 0;
    // Makes the writes so far reach the store, for a store that holds them back;
    // a refusal then names the first value written since the last flush.
    virtual void Flush() {}

    // As ReadString; an empty text, and a text that is no number by the integer
    // syntax, give the fallback too.
    std::int32_t ReadInteger(std::string_view section, std::string_view name, std::int32_t fallback);
    // Stores the number as "%d" prints it.
    void WriteInteger(std::string_view section, std::string_view name, std::int32_t value);
};

// Every stored value, in the order the load handles them.
enum class TSettingId : unsigned char {
    Left,
    Top,
    Height,
    Width,
    CommentColor,
    ColBold,
    ColColor,
    ReturnRight,
    TabSpace,
    FontCharset,
    FontColor,
    FontHeight,
    FontName,
    FontPitch,
    FontSize,
    FontBold,
    FontItalic,
    FontUnderline,
    FontStrikeOut,
    CopyFormatted,
    PreviewWidth,
    Preview,
    SyntaxColor,
    StripHeader,
};

enum class TSettingForm : unsigned char {
    Integer,      // "%d" text, read by the integer syntax
    OnOff,        // an integer, on when its low 8 bits are not all zero; written as 1 or 0
    Text,         // UTF-8
    WrittenOnly,  // taken from the window and written, at the load too; never read
};

struct TSettingRow {
    TSettingId id;
    const char* section;
    const char* name;
    TSettingForm form;
    std::int32_t firstStart = 0;      // integers, and on/off before the on/off rule
    const char* firstStartText = "";  // texts, UTF-8
    int savedAt = 0;                  // the save's order
};

// clWindowText: the TColor of the system's colour for window text.
inline constexpr std::int32_t kClWindowText = static_cast<std::int32_t>(0x80000008u);

// The save writes TabSpace before ReturnRight, so that a tab width that is no
// number stops it before the wrap mode. The values beyond the designed window's
// come after every older one; each leaves what the designed window does alone
// while it is off, and only the formatted copy, which adds a flavour beside
// the text and leaves that as it was, starts on.
inline constexpr std::array<TSettingRow, 24> kSettings = {{
    {TSettingId::Left, "Startup", "Left", TSettingForm::Integer, 20, "", 0},
    {TSettingId::Top, "Startup", "Top", TSettingForm::Integer, 100, "", 1},
    {TSettingId::Height, "Startup", "Height", TSettingForm::Integer, 450, "", 2},
    {TSettingId::Width, "Startup", "Width", TSettingForm::Integer, 610, "", 3},
    {TSettingId::CommentColor, "Setting", "CommentColor", TSettingForm::OnOff, -1, "", 4},
    {TSettingId::ColBold, "Setting", "ColBold", TSettingForm::OnOff, 0, "", 5},
    {TSettingId::ColColor, "Setting", "ColColor", TSettingForm::OnOff, 0, "", 6},
    {TSettingId::ReturnRight, "Setting", "ReturnRight", TSettingForm::OnOff, 0, "", 8},
    {TSettingId::TabSpace, "Setting", "TabSpace", TSettingForm::Integer, 2, "", 7},
    // SHIFTJIS_CHARSET, clWindowText, a LOGFONT height of 12 pixels.
    {TSettingId::FontCharset, "Setting", "FontCharset", TSettingForm::Integer, 128, "", 9},
    {TSettingId::FontColor, "Setting", "FontColor", TSettingForm::Integer, kClWindowText, "", 10},
    {TSettingId::FontHeight, "Setting", "FontHeight", TSettingForm::Integer, -12, "", 11},
    {TSettingId::FontName, "Setting", "FontName", TSettingForm::Text, 0, "ＭＳ Ｐゴシック", 12},
    {TSettingId::FontPitch, "Setting", "FontPitch", TSettingForm::WrittenOnly, 0, "", 13},
    {TSettingId::FontSize, "Setting", "FontSize", TSettingForm::WrittenOnly, 0, "", 14},
    {TSettingId::FontBold, "Setting", "FontBold", TSettingForm::OnOff, 0, "", 15},
    {TSettingId::FontItalic, "Setting", "FontItalic", TSettingForm::OnOff, 0, "", 16},
    {TSettingId::FontUnderline, "Setting", "FontUnderline", TSettingForm::OnOff, 0, "", 17},
    {TSettingId::FontStrikeOut, "Setting", "FontStrikeOut", TSettingForm::OnOff, 0, "", 18},
    {TSettingId::CopyFormatted, "Setting", "CopyFormatted", TSettingForm::OnOff, 1, "", 19},
    // The width comes first, so that a preview shown by the next value opens at it.
    {TSettingId::PreviewWidth, "Setting", "PreviewWidth", TSettingForm::Integer, 300, "", 20},
    {TSettingId::Preview, "Setting", "Preview", TSettingForm::OnOff, 0, "", 21},
    {TSettingId::SyntaxColor, "Setting", "SyntaxColor", TSettingForm::OnOff, 0, "", 22},
    {TSettingId::StripHeader, "Setting", "StripHeader", TSettingForm::OnOff, 0, "", 23},
}};

constexpr const TSettingRow& SettingRow(TSettingId id)
{
    return kSettings[static_cast<std::size_t>(id)];
}

// On when the low 8 bits are not all zero.
constexpr bool IsOn(std::int32_t stored)
{
    return (stored & 0xFF) != 0;
}

// What a first start shows.
constexpr std::int32_t FirstStartNumber(TSettingId id)
{
    return SettingRow(id).firstStart;
}
constexpr bool FirstStartOn(TSettingId id)
{
    return IsOn(SettingRow(id).firstStart);
}
constexpr std::string_view FirstStartText(TSettingId id)
{
    return SettingRow(id).firstStartText;
}

// The same under the names the windows are built with.
inline constexpr int kFirstStartLeft = FirstStartNumber(TSettingId::Left);
inline constexpr int kFirstStartTop = FirstStartNumber(TSettingId::Top);
inline constexpr int kFirstStartWidth = FirstStartNumber(TSettingId::Width);
inline constexpr int kFirstStartHeight = FirstStartNumber(TSettingId::Height);
inline constexpr int kFirstStartPreviewWidth = FirstStartNumber(TSettingId::PreviewWidth);
inline constexpr bool kFirstStartPreview = FirstStartOn(TSettingId::Preview);
inline constexpr int kFirstStartTabSpace = FirstStartNumber(TSettingId::TabSpace);
// The output area's designed font, in the meanings the store keeps: a LOGFONT
// height (negative: the character height in pixels), a Windows character set
// and a TColor.
inline constexpr const char* kDesignedFontName = SettingRow(TSettingId::FontName).firstStartText;
inline constexpr std::int32_t kDesignedFontHeight = FirstStartNumber(TSettingId::FontHeight);
inline constexpr std::int32_t kDesignedFontCharset = FirstStartNumber(TSettingId::FontCharset);
inline constexpr std::int32_t kDesignedFontColor = FirstStartNumber(TSettingId::FontColor);

// A value as it travels between the steps and a front end: an integer, an
// on/off value after the rule, or a text.
using TSettingValue = std::variant<std::int32_t, bool, std::string>;

// A face name holds at most 31 bytes of Shift-JIS, the code page its stored
// form shares with Windows; a longer one keeps the characters whose bytes fit
// whole. A character Shift-JIS lacks counts as the one byte it becomes there.
std::string FaceName(std::string_view utf8);

// What a front end does with each value: its controls are the values' home.
class ISettingsBinding {
public:
    virtual ~ISettingsBinding() = default;
    // Before the load reads id; what is done here stays when the read fails.
    virtual void BeforeRead(TSettingId id) { static_cast<void>(id); }
    // The load's value for id. A face name comes cut, an empty one not at all.
    virtual void Apply(TSettingId id, const TSettingValue& value) = 0;
    // The window's value for id. For an integer, a text is taken by the strict
    // integer syntax (the tab-width box): one that is no number stops the save.
    virtual TSettingValue Take(TSettingId id) = 0;
};

// The load: every value read and applied in the table's order; a value written
// only is taken and written where it stands, flushed before the next read, so
// that a refused write stops the load there. An error leaves the step at once.
void LoadSettingValues(ISettingsStore& store, ISettingsBinding& binding);
// The save: every value taken and written in the save's order, then flushed.
// An error leaves the step at once; the values before it stay written.
void SaveSettingValues(ISettingsStore& store, ISettingsBinding& binding);

}  // namespace vintrel
