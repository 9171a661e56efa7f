#include "model/Settings.h"

#include <string>

#include "shared/IntegerSyntax.h"
#include "shared/Platform.h"

namespace vintrel {

namespace {

// A row that leaves out its place in the save, or shares it, does not build.
constexpr bool EverySavedOnce()
{
    std::array<bool, kSettings.size()> seen{};
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        const TSettingRow& row = kSettings[k];
        const auto at = static_cast<std::size_t>(row.savedAt);
        if (static_cast<std::size_t>(row.id) != k || row.savedAt < 0 || at >= seen.size() || seen[at])
            return false;
        seen[at] = true;
    }
    return true;
}
static_assert(EverySavedOnce());

// The table in the order the save writes it.
constexpr std::array<const TSettingRow*, kSettings.size()> InSavedOrder()
{
    std::array<const TSettingRow*, kSettings.size()> order{};
    for (const TSettingRow& row : kSettings)
        order[static_cast<std::size_t>(row.savedAt)] = &row;
    return order;
}

TSettingValue Read(ISettingsStore& store, const TSettingRow& row)
{
    switch (row.form) {
    case TSettingForm::Integer:
        return store.ReadInteger(row.section, row.name, row.firstStart);
    case TSettingForm::OnOff:
        return IsOn(store.ReadInteger(row.section, row.name, row.firstStart));
    case TSettingForm::Text:
    case TSettingForm::WrittenOnly:
        break;
    }
    return store.ReadString(row.section, row.name, row.firstStartText);
}

void Write(ISettingsStore& store, const TSettingRow& row, const TSettingValue& value)
{
    if (const auto* on = std::get_if<bool>(&value)) {
        store.WriteInteger(row.section, row.name, *on ? 1 : 0);
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
        store.WriteInteger(row.section, row.name, *number);
    } else if (row.form == TSettingForm::Integer) {
        // A box the user types the number into: no number, no save beyond here.
        store.WriteInteger(row.section, row.name, StrToInt(std::get<std::string>(value)));
    } else {
        store.WriteString(row.section, row.name, std::get<std::string>(value));
    }
}

// The bytes of the UTF-8 sequence that starts with lead.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    return lead < 0xF0 ? 3 : 4;
}

}  // namespace

std::int32_t ISettingsStore::ReadInteger(std::string_view section, std::string_view name, std::int32_t fallback)
{
    const std::string text = ReadString(section, name, {});
    if (text.empty())
        return fallback;
    return StrToIntDef(text, fallback);
}

void ISettingsStore::WriteInteger(std::string_view section, std::string_view name, std::int32_t value)
{
    WriteString(section, name, std::to_string(value));
}

std::string FaceName(std::string_view utf8)
{
    constexpr std::size_t kMaxBytes = 31;
    std::size_t bytes = 0;
    std::size_t end = 0;
    while (end < utf8.size()) {
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[end])),
                                            utf8.size() - end);
        const std::size_t size = std::max<std::size_t>(1, platform::ShiftJisSize(utf8.substr(end, length)));
        if (bytes + size > kMaxBytes)
            break;
        bytes += size;
        end += length;
    }
    return std::string(utf8.substr(0, end));
}

void LoadSettingValues(ISettingsStore& store, ISettingsBinding& binding)
{
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        const TSettingRow& row = kSettings[k];
        if (row.form == TSettingForm::WrittenOnly) {
            // A store file tells a refused write only when written out; the load
            // stops at the write that failed, before the values after it. Writes
            // that follow one another go out together; a refusal names the first.
            Write(store, row, binding.Take(row.id));
            if (k + 1 == kSettings.size() || kSettings[k + 1].form != TSettingForm::WrittenOnly)
                store.Flush();
            continue;
        }
        binding.BeforeRead(row.id);
        TSettingValue value = Read(store, row);
        if (row.id == TSettingId::FontName) {
            // An empty name leaves the face as it is.
            value = FaceName(std::get<std::string>(value));
            if (std::get<std::string>(value).empty())
                continue;
        }
        binding.Apply(row.id, value);
    }
}

void SaveSettingValues(ISettingsStore& store, ISettingsBinding& binding)
{
    for (const TSettingRow* row : InSavedOrder())
        Write(store, *row, binding.Take(row->id));
    store.Flush();
}

}  // namespace vintrel
