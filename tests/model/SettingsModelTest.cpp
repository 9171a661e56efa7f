// The settings' table and steps over a store and a window of the test's own:
// what a first start reads and writes, the stored forms, and where a failure
// stops each step.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/FailureText.h"
#include "model/Settings.h"
#include "model/StoredFont.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

// Values by "Section/Name". A refused name throws as a registry would; flushes
// are counted with the writes they carried.
class TMemoryStore final : public ISettingsStore {
public:
    std::map<std::string, std::string> values;
    // Keys in the same "Section/Name" form as values. A key listed here fails even when nothing is
    // stored under it, because ReadString looks here first.
    std::set<std::string> unreadable;
    std::set<std::string> refused;
    // Bare names without their section, in the order of the writes, so a test can check a write by
    // its position.
    std::vector<std::string> written;
    // Each entry is the total of writes so far, not the number since the last flush: {2} means one
    // flush, after the second write.
    std::vector<std::size_t> flushedAt;

    std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) override
    {
        const std::string key = Key(section, name);
        if (unreadable.count(key) != 0)
            throw ERegistryException("'" + std::string(name) + "' のデータ型が不正です");
        // A stored empty text is found and returned as it is; only a missing key gives the
        // fallback. The empty TabSpace and FontName cases below rest on that difference.
        const auto found = values.find(key);
        return found == values.end() ? std::string(fallback) : found->second;
    }

    void WriteString(std::string_view section, std::string_view name, std::string_view text) override
    {
        const std::string key = Key(section, name);
        // Thrown before either container is touched, so a refused write leaves no trace in values
        // or written.
        if (refused.count(key) != 0)
            throw ERegistryException("'" + std::string(name) + "' の設定に失敗しました");
        values[key] = text;
        written.push_back(std::string(name));
    }

    void Flush() override { flushedAt.push_back(written.size()); }

private:
    static std::string Key(std::string_view section, std::string_view name)
    {
        return std::string(section) + '/' + std::string(name);
    }
};

// A window that remembers what the load gave it and hands out what a test set.
class TRecordingWindow final : public ISettingsBinding {
public:
    std::map<TSettingId, TSettingValue> applied;
    // Keeps repeats, which applied would hide by overwriting.
    std::vector<TSettingId> order;
    std::map<TSettingId, TSettingValue> shown;

    void Apply(TSettingId id, const TSettingValue& value) override
    {
        applied[id] = value;
        order.push_back(id);
    }

    TSettingValue Take(TSettingId id) override
    {
        // A value set by the test is handed out without a check against the row's form. That lets
        // the save test give a text for TabSpace, whose first-start value is a number.
        if (const auto found = shown.find(id); found != shown.end())
            return found->second;
        const TSettingRow& row = SettingRow(id);
        // Without a set value, the window answers as if still in its first-start state, in the
        // variant type that fits the row's form: bool, text or number.
        switch (row.form) {
        case TSettingForm::OnOff:
            return IsOn(row.firstStart);
        case TSettingForm::Text:
            return std::string(row.firstStartText);
        case TSettingForm::WrittenOnly:
            // Both branches name TSettingValue because a conditional needs one common type, and a
            // string and an int have none.
            return id == TSettingId::FontPitch ? TSettingValue(std::string("fpDefault")) : TSettingValue(9);
        case TSettingForm::Integer:
            break;
        }
        return row.firstStart;
    }
};

TEST(SettingsModel, AFirstStartAppliesTheTablesValuesAndWritesOnlyPitchAndSize)
{
    TMemoryStore store;
    TRecordingWindow window;
    LoadSettingValues(store, window);

    // Comparing the whole map also catches any extra write.
    EXPECT_EQ(store.values,
              (std::map<std::string, std::string>{{"Setting/FontPitch", "fpDefault"}, {"Setting/FontSize", "9"}}));
    EXPECT_EQ(store.flushedAt, std::vector<std::size_t>{2});
    // std::get throws if the variant holds another type, so these lines check the type as well as
    // the value.
    EXPECT_EQ(std::get<std::int32_t>(window.applied.at(TSettingId::Left)), 20);
    EXPECT_EQ(std::get<std::int32_t>(window.applied.at(TSettingId::Width)), 610);
    EXPECT_EQ(std::get<bool>(window.applied.at(TSettingId::CommentColor)), true);
    EXPECT_EQ(std::get<bool>(window.applied.at(TSettingId::CopyFormatted)), true);
    EXPECT_EQ(std::get<bool>(window.applied.at(TSettingId::SyntaxColor)), false);
    EXPECT_EQ(std::get<std::int32_t>(window.applied.at(TSettingId::TabSpace)), 2);
    EXPECT_EQ(std::get<std::int32_t>(window.applied.at(TSettingId::FontColor)), -2147483640);
    EXPECT_EQ(std::get<std::string>(window.applied.at(TSettingId::FontName)), "ＭＳ Ｐゴシック");
    // Applied in the table's order, the written-only values left out.
    EXPECT_EQ(window.order.size(), kSettings.size() - 2);
    EXPECT_EQ(window.order.front(), TSettingId::Left);
    EXPECT_EQ(window.order.back(), TSettingId::StripHeader);
}

TEST(SettingsModel, StoredTextsReadByTheirForms)
{
    struct Case {
        const char* key;
        const char* stored;
        TSettingId id;
        TSettingValue read;
    };
    // On or off is not a plain nonzero test: "2" is on, but "256", whose low eight bits are zero,
    // is off. For numbers a leading blank is accepted, while a trailing one gives the first-start
    // 2. In the first FontName rows, one letter and fifteen two-byte kana make 1 + 30 = 31 bytes
    // and just fit; half-width kana take one byte each, so 31 of them stay.
    const Case cases[] = {
        {"Setting/ReturnRight", "2", TSettingId::ReturnRight, true},
        {"Setting/ReturnRight", "256", TSettingId::ReturnRight, false},
        {"Setting/CommentColor", "0", TSettingId::CommentColor, false},
        {"Setting/TabSpace", "abc", TSettingId::TabSpace, 2},
        {"Setting/TabSpace", " 5", TSettingId::TabSpace, 5},
        {"Setting/TabSpace", "5 ", TSettingId::TabSpace, 2},
        {"Setting/TabSpace", "0x10", TSettingId::TabSpace, 16},
        {"Setting/TabSpace", "", TSettingId::TabSpace, 2},
        {"Startup/Left", "-30", TSettingId::Left, -30},
        // Cut to 31 bytes of Shift-JIS, never inside a character; a character
        // Shift-JIS lacks counts as one byte.
        {"Setting/FontName", "aあいうえおかきくけこさしすせそ", TSettingId::FontName,
         std::string("aあいうえおかきくけこさしすせそ")},
        {"Setting/FontName", "aあいうえおかきくけこさしすせそたa", TSettingId::FontName,
         std::string("aあいうえおかきくけこさしすせそ")},
        {"Setting/FontName", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑ", TSettingId::FontName,
         std::string("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏ")},
        {"Setting/FontName", "ąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąą😀x", TSettingId::FontName,
         std::string("ąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąą")},
    };
    // A fresh store and window for each case, so no value carries over from the one before.
    for (const Case& c : cases) {
        TMemoryStore store;
        store.values[c.key] = c.stored;
        TRecordingWindow window;
        LoadSettingValues(store, window);
        EXPECT_EQ(window.applied.at(c.id), c.read) << c.key << "=" << c.stored;
    }

    // An empty face name leaves the face alone.
    TMemoryStore store;
    store.values["Setting/FontName"] = "";
    TRecordingWindow window;
    LoadSettingValues(store, window);
    EXPECT_EQ(window.applied.count(TSettingId::FontName), 0U);
}

TEST(SettingsModel, TheLoadStopsAtAFailingReadOrWrite)
{
    TMemoryStore store;
    store.unreadable.insert("Setting/TabSpace");
    TRecordingWindow window;
    try {
        LoadSettingValues(store, window);
        FAIL() << "no error";
    } catch (const ERegistryException& error) {
        EXPECT_STREQ(error.what(), "'TabSpace' のデータ型が不正です");
    }
    // What was applied before the failing read stays applied; nothing is rolled back. The store is
    // still empty because pitch and size are written later than this read.
    EXPECT_EQ(window.order.back(), TSettingId::ReturnRight);
    EXPECT_TRUE(store.values.empty());

    TMemoryStore refusing;
    refusing.refused.insert("Setting/FontPitch");
    TRecordingWindow other;
    EXPECT_THROW(LoadSettingValues(refusing, other), ERegistryException);
    // A full load ends at StripHeader, so stopping at FontName shows that the pitch is written in
    // the middle of the load and that a refusal cuts off the rows after it.
    EXPECT_EQ(other.order.back(), TSettingId::FontName);
}

TEST(SettingsModel, TheSaveWritesInItsOrderAndStopsAtATabWidthThatIsNoNumber)
{
    TMemoryStore store;
    TRecordingWindow window;
    window.shown[TSettingId::TabSpace] = std::string("$10");
    window.shown[TSettingId::CommentColor] = true;
    SaveSettingValues(store, window);
    EXPECT_EQ(store.written.size(), kSettings.size());
    // The save's order differs from the load's: here TabSpace comes before ReturnRight, while the
    // load applies ReturnRight first.
    EXPECT_EQ(store.written[7], "TabSpace");
    EXPECT_EQ(store.written[8], "ReturnRight");
    // The typed "$10" is read as hexadecimal and stored in decimal, so the typed form is not kept.
    EXPECT_EQ(store.values.at("Setting/TabSpace"), "16");
    EXPECT_EQ(store.values.at("Setting/CommentColor"), "1");
    EXPECT_EQ(store.values.at("Setting/FontColor"), "-2147483640");
    EXPECT_EQ(store.flushedAt, std::vector<std::size_t>{kSettings.size()});

    TMemoryStore stopped;
    window.shown[TSettingId::TabSpace] = std::string("abc");
    try {
        SaveSettingValues(stopped, window);
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "'abc' は数値ではありません");
    }
    // The text is converted only when its turn comes, so earlier writes stay in the store and
    // later ones, such as ReturnRight, never happen.
    EXPECT_EQ(stopped.written.back(), "ColColor");
    EXPECT_EQ(stopped.values.count("Setting/ReturnRight"), 0U);
}

TEST(SettingsModel, PointSizeAndPitchAsTheStoreWritesThem)
{
    // The size is -height * 72 / dpi, rounded: 12 * 72 / 96 = 9, and at 120 dpi 7.2 becomes 7. A
    // positive height therefore gives a negative size.
    EXPECT_EQ(FontPointSize(-12, 96), 9);
    EXPECT_EQ(FontPointSize(-12, 120), 7);
    EXPECT_EQ(FontPointSize(16, 96), -12);
    EXPECT_EQ(FontPointSize(-15, 96), 11);  // 11.25
    EXPECT_EQ(FontPointSize(-14, 96), 11);  // 10.5, away from zero
    EXPECT_EQ(PitchWord(TFontPitch::fpDefault), "fpDefault");
    EXPECT_EQ(PitchWord(TFontPitch::fpFixed), "fpFixed");
    EXPECT_EQ(PitchWord(TFontPitch::fpVariable), "fpVariable");
}

TEST(FailureText, AFullStopUnlessTheTextEndsInACharacterUpToIt)
{
    // The last character is compared by its code: '-' comes just before '.', so "a-" stays, while
    // '/' comes just after it and gets a full stop. An empty text stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"ストリームへの書き込みエラー", "ストリームへの書き込みエラー."},
        {"done.", "done."}, {"a-", "a-"},
        {"a/", "a/."},      {"絵文字😀", "絵文字😀."},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FailureText(in), out) << in;
    EXPECT_EQ(FailureCaption(), "Vintrel");
    // Running out of memory has a fixed text of its own, with no full stop added.
    EXPECT_EQ(FailureMessage(std::bad_alloc()), "メモリが不足しています");
}

}  // namespace
}  // namespace vintrel
