#pragma once
// The Options menu as one table every front end builds its option items from:
// each row's menu item, the panel's check box where it has one, the stored
// value (whose name and first-start value the settings' table holds) and what
// the option drives. A front end creates and binds every row in one loop.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "convert/HtmlConverter.h"
#include "model/Settings.h"
#include "model/WindowTexts.h"

namespace vintrel {

// A control's designed place on the panel, at 96 pixels per inch.
struct TPanelPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct TOptionItem {
    TSettingId setting;       // the stored value, its name and first-start value
    const char* itemName;     // the menu item's designed name
    const char* itemCaption;  // Japanese source text
    // A separator before the item, under this name; none where null.
    const char* separatorName = nullptr;
    // The check box, where the option has one: it holds the value, and its
    // menu item mirrors it.
    const char* boxName = nullptr;
    const char* boxCaption = nullptr;
    TPanelPlace boxPlace{};
    // The converter's field the option sets; null for an option the
    // conversion commands ask their host for by its setting.
    bool TConvertOptions::*converter = nullptr;
};

// In the menu's order, which is also the check boxes' tab order.
inline constexpr std::array<TOptionItem, 6> kOptionItems = {{
    {.setting = TSettingId::CommentColor,
     .itemName = "mnuCommentColor",
     .itemCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "コメントに色を付ける(&C)"),
     .boxName = "chkCommentColor",
     .boxCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "コメントに色を付ける"),
     .boxPlace = {8, 8, 145, 17},
     .converter = &TConvertOptions::CommentColor},
    {.setting = TSettingId::ColBold,
     .itemName = "mnuColBold",
     .itemCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "１列目から始まる行を太字にする(&B)"),
     .boxName = "chkColBold",
     .boxCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "１列目から始まる行を太字にする"),
     .boxPlace = {8, 24, 201, 17},
     .converter = &TConvertOptions::ColBold},
    {.setting = TSettingId::ColColor,
     .itemName = "mnuColColor",
     .itemCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "１列目から始まる行に色を付ける(&I)"),
     .boxName = "chkColColor",
     .boxCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "１列目から始まる行に色を付ける"),
     .boxPlace = {8, 40, 201, 17},
     .converter = &TConvertOptions::ColColor},
    {.setting = TSettingId::SyntaxColor,
     .itemName = "mnuSyntaxColor",
     .itemCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "VBA の構文で色分け(&V)"),
     .separatorName = "N3",
     .converter = &TConvertOptions::SyntaxColor},
    // The export header goes before the conversion (IConversionHost::StripHeader).
    {.setting = TSettingId::StripHeader,
     .itemName = "mnuStripHeader",
     .itemCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "エクスポート ヘッダを除く(&H)")},
    // The clipboard's HTML flavour beside the text.
    {.setting = TSettingId::CopyFormatted,
     .itemName = "mnuCopyFormatted",
     .itemCaption = QT_TRANSLATE_NOOP("vintrel::TfrmMain", "書式付きでもコピー(&R)"),
     .separatorName = "N4"},
}};

// A row names a value the load reads by the on/off rule, and no other row
// names it too.
constexpr bool EveryOptionStoredOnOffOnce()
{
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        if (SettingRow(kOptionItems[k].setting).form != TSettingForm::OnOff)
            return false;
        for (std::size_t other = 0; other < k; ++other) {
            if (kOptionItems[other].setting == kOptionItems[k].setting)
                return false;
        }
    }
    return true;
}
static_assert(EveryOptionStoredOnOffOnce());

// The row of a stored value, if it is an option's.
constexpr std::optional<std::size_t> OptionIndex(TSettingId setting)
{
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        if (kOptionItems[k].setting == setting)
            return k;
    }
    return std::nullopt;
}

// The row of an option that the table must hold.
constexpr std::size_t OptionAt(TSettingId setting)
{
    return OptionIndex(setting).value();
}

// What a first start shows for the option.
constexpr bool FirstStartOn(const TOptionItem& item)
{
    return FirstStartOn(item.setting);
}

// The converter's options as the items show them: on(k) tells whether the
// option of row k is on, tabSpace is the tab-width box's first line.
template <class On>
TConvertOptions ShownConvertOptions(On on, std::string tabSpace)
{
    TConvertOptions options;
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        if (kOptionItems[k].converter != nullptr)
            options.*kOptionItems[k].converter = on(k);
    }
    options.TabSpace = std::move(tabSpace);
    return options;
}

// Every caption of the window's with an English of its own: the shared ones
// and the option items'.
constexpr std::size_t kTranslatedCaptionCount = [] {
    std::size_t count = std::size(caption::kTranslated);
    for (const TOptionItem& row : kOptionItems)
        count += row.boxCaption != nullptr ? 2 : 1;
    return count;
}();
constexpr std::array<const char*, kTranslatedCaptionCount> TranslatedCaptions()
{
    std::array<const char*, kTranslatedCaptionCount> all{};
    std::size_t at = 0;
    for (const char* text : caption::kTranslated)
        all[at++] = text;
    for (const TOptionItem& row : kOptionItems) {
        all[at++] = row.itemCaption;
        if (row.boxCaption != nullptr)
            all[at++] = row.boxCaption;
    }
    return all;
}

}  // namespace vintrel
