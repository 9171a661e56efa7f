#include "settings/SettingsSteps.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "mainwindow/Memo.h"
#include "mainwindow/OutputFont.h"
#include "mainwindow/Unit1.h"
#include "settings/SettingsStore.h"
#include "settings/WindowGeometry.h"
#include "shared/IntegerSyntax.h"

namespace vintrel {

namespace {

enum class TForm {
    Integer,  // "%d" text, read by the integer syntax
    OnOff,    // an integer, on when its low 8 bits are not all zero; written as 1 or 0
    Text,
    Word,     // one of a few fixed texts, never read
};

using TValue = std::variant<std::int32_t, bool, QString>;

// One stored value: where it lives, its form and default, and what it feeds.
struct TStoredValue {
    const char* section;
    const char* name;
    TForm form;
    std::int32_t defaultNumber;  // integers and on/off, before the on/off rule
    const char* defaultText;     // texts, UTF-8
    // The save writes TabSpace before ReturnRight, so that a tab width that is no
    // number stops it before the wrap mode.
    int savedAt;
    void (*beforeRead)(TfrmMain&);  // may be null
    // Null: never read; the load writes the value just as the save does.
    void (*apply)(TfrmMain&, const TValue&);
    TValue (*take)(const TfrmMain&);
};

std::int32_t Number(const TValue& value)
{
    return std::get<std::int32_t>(value);
}

bool On(const TValue& value)
{
    return std::get<bool>(value);
}

const QString& Text(const TValue& value)
{
    return std::get<QString>(value);
}

template <class Change>
void ChangeFont(TfrmMain& window, Change change)
{
    TOutputFont font = window.mmoHTML->OutputFont();
    change(font);
    window.mmoHTML->SetOutputFont(font);
}

const TOutputFont& FontOf(const TfrmMain& window)
{
    return window.mmoHTML->OutputFont();
}

// A face name holds at most 31 bytes; a longer one keeps its first 31, less the
// start of a character that would not fit whole.
QString FaceName(const QString& stored)
{
    constexpr qsizetype kMaxBytes = 31;
    const QByteArray bytes = stored.toUtf8();
    if (bytes.size() <= kMaxBytes)
        return stored;
    qsizetype end = kMaxBytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(bytes.first(end));
}

QString PitchWord(TFontPitch pitch)
{
    switch (pitch) {
    case TFontPitch::fpDefault:
        return QStringLiteral("fpDefault");
    case TFontPitch::fpFixed:
        return QStringLiteral("fpFixed");
    case TFontPitch::fpVariable:
        break;
    }
    return QStringLiteral("fpVariable");
}

// clWindowText; stored as -2147483640.
constexpr std::int32_t kDefaultFontColor = kClWindowText;

// Every stored value, in the order the load handles them.
constexpr std::array<TStoredValue, 19> kStoredValues = {{
    {"Startup", "Left", TForm::Integer, 20, nullptr, 0, nullptr,
     [](TfrmMain& w, const TValue& v) { SetOuterLeft(w, Number(v)); },
     [](const TfrmMain& w) -> TValue { return OuterRect(w).left(); }},
    {"Startup", "Top", TForm::Integer, 100, nullptr, 1, nullptr,
     [](TfrmMain& w, const TValue& v) { SetOuterTop(w, Number(v)); },
     [](const TfrmMain& w) -> TValue { return OuterRect(w).top(); }},
    {"Startup", "Height", TForm::Integer, 450, nullptr, 2, nullptr,
     [](TfrmMain& w, const TValue& v) { SetOuterHeight(w, Number(v)); },
     [](const TfrmMain& w) -> TValue { return OuterRect(w).height(); }},
    {"Startup", "Width", TForm::Integer, 610, nullptr, 3, nullptr,
     [](TfrmMain& w, const TValue& v) {
         SetOuterWidth(w, Number(v));
         // The rectangle is complete.
         MoveOntoScreenIfLost(w);
         HoldOuterRectUntilFramed(w);
     },
     [](const TfrmMain& w) -> TValue { return OuterRect(w).width(); }},
    {"Setting", "CommentColor", TForm::OnOff, -1, nullptr, 4, nullptr,
     // A changed box runs its handler, which brings the menu item along.
     [](TfrmMain& w, const TValue& v) { w.chkCommentColor->setChecked(On(v)); },
     [](const TfrmMain& w) -> TValue { return w.chkCommentColor->isChecked(); }},
    {"Setting", "ColBold", TForm::OnOff, 0, nullptr, 5, nullptr,
     [](TfrmMain& w, const TValue& v) { w.chkColBold->setChecked(On(v)); },
     [](const TfrmMain& w) -> TValue { return w.chkColBold->isChecked(); }},
    {"Setting", "ColColor", TForm::OnOff, 0, nullptr, 6, nullptr,
     [](TfrmMain& w, const TValue& v) { w.chkColColor->setChecked(On(v)); },
     [](const TfrmMain& w) -> TValue { return w.chkColColor->isChecked(); }},
    {"Setting", "ReturnRight", TForm::OnOff, 0, nullptr, 8, nullptr,
     [](TfrmMain& w, const TValue& v) {
         w.mnuReturnRight->setChecked(On(v));
         w.ApplyWrapMode();
     },
     [](const TfrmMain& w) -> TValue { return w.mnuReturnRight->isChecked(); }},
    {"Setting", "TabSpace", TForm::Integer, 2, nullptr, 7,
     // Emptied first: a failed read leaves the box empty.
     [](TfrmMain& w) { w.mmoTabSpace->clear(); },
     [](TfrmMain& w, const TValue& v) { w.mmoTabSpace->AddLine(QString::number(Number(v))); },
     [](const TfrmMain& w) -> TValue { return StrToInt(w.mmoTabSpace->FirstLine().toStdString()); }},
    {"Setting", "FontCharset", TForm::Integer, kShiftJisCharset, nullptr, 9, nullptr,
     [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Charset = Number(v) & 0xFF; }); },
     [](const TfrmMain& w) -> TValue { return FontOf(w).Charset; }},
    {"Setting", "FontColor", TForm::Integer, kDefaultFontColor, nullptr, 10, nullptr,
     [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Color = Number(v); }); },
     [](const TfrmMain& w) -> TValue { return FontOf(w).Color; }},
    {"Setting", "FontHeight", TForm::Integer, -12, nullptr, 11, nullptr,
     [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Height = Number(v); }); },
     [](const TfrmMain& w) -> TValue { return FontOf(w).Height; }},
    {"Setting", "FontName", TForm::Text, 0, "ＭＳ Ｐゴシック", 12, nullptr,
     [](TfrmMain& w, const TValue& v) {
         if (!Text(v).isEmpty())
             ChangeFont(w, [&](TOutputFont& f) { f.Name = FaceName(Text(v)); });
     },
     [](const TfrmMain& w) -> TValue { return FontOf(w).Name; }},
    {"Setting", "FontPitch", TForm::Word, 0, nullptr, 13, nullptr, nullptr,
     [](const TfrmMain& w) -> TValue { return PitchWord(FontOf(w).Pitch); }},
    {"Setting", "FontSize", TForm::Integer, 0, nullptr, 14, nullptr, nullptr,
     [](const TfrmMain& w) -> TValue { return FontOf(w).Size(ScreenPixelsPerInch()); }},
    {"Setting", "FontBold", TForm::OnOff, 0, nullptr, 15, nullptr,
     [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Bold = On(v); }); },
     [](const TfrmMain& w) -> TValue { return FontOf(w).Bold; }},
    {"Setting", "FontItalic", TForm::OnOff, 0, nullptr, 16, nullptr,
     [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Italic = On(v); }); },
     [](const TfrmMain& w) -> TValue { return FontOf(w).Italic; }},
    {"Setting", "FontUnderline", TForm::OnOff, 0, nullptr, 17, nullptr,
     [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Underline = On(v); }); },
     [](const TfrmMain& w) -> TValue { return FontOf(w).Underline; }},
    {"Setting", "FontStrikeOut", TForm::OnOff, 0, nullptr, 18, nullptr,
     [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.StrikeOut = On(v); }); },
     [](const TfrmMain& w) -> TValue { return FontOf(w).StrikeOut; }},
}};

constexpr bool EverySavedOnce()
{
    std::array<bool, kStoredValues.size()> seen{};
    for (const TStoredValue& value : kStoredValues) {
        const auto at = static_cast<std::size_t>(value.savedAt);
        if (value.savedAt < 0 || at >= seen.size() || seen[at])
            return false;
        seen[at] = true;
    }
    return true;
}
static_assert(EverySavedOnce());

// The table in the order the save writes it.
constexpr std::array<const TStoredValue*, kStoredValues.size()> InSavedOrder()
{
    std::array<const TStoredValue*, kStoredValues.size()> order{};
    for (const TStoredValue& value : kStoredValues)
        order[static_cast<std::size_t>(value.savedAt)] = &value;
    return order;
}

bool IsOn(std::int32_t stored)
{
    return (stored & 0xFF) != 0;
}

TValue Read(ISettingsStore& store, const TStoredValue& value)
{
    const QString section = QString::fromLatin1(value.section);
    const QString name = QString::fromLatin1(value.name);
    switch (value.form) {
    case TForm::Integer:
        return store.ReadInteger(section, name, value.defaultNumber);
    case TForm::OnOff:
        return IsOn(store.ReadInteger(section, name, value.defaultNumber));
    case TForm::Text:
    case TForm::Word:
        break;
    }
    return store.ReadString(section, name, QString::fromUtf8(value.defaultText));
}

void Write(ISettingsStore& store, const TStoredValue& value, const TValue& data)
{
    const QString section = QString::fromLatin1(value.section);
    const QString name = QString::fromLatin1(value.name);
    switch (value.form) {
    case TForm::Integer:
        store.WriteInteger(section, name, Number(data));
        return;
    case TForm::OnOff:
        store.WriteInteger(section, name, On(data) ? 1 : 0);
        return;
    case TForm::Text:
    case TForm::Word:
        break;
    }
    store.WriteString(section, name, Text(data));
}

}  // namespace

void LoadSettings(TfrmMain& window)
{
    // The window-system window exists before the geometry is applied, so that a
    // frame the system already knows is taken into account.
    window.winId();

    QSettingsStore store;
    for (const TStoredValue& value : kStoredValues) {
        if (value.apply == nullptr) {
            Write(store, value, value.take(window));
            continue;
        }
        if (value.beforeRead != nullptr)
            value.beforeRead(window);
        value.apply(window, Read(store, value));
    }
    store.Close();
}

void SaveSettings(TfrmMain& window)
{
    // A maximised or full-screen window leaves the store as it is. A window only
    // minimised is saved, with the rectangle it had before.
    if ((window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
        return;

    QSettingsStore store;
    for (const TStoredValue* value : InSavedOrder())
        Write(store, *value, value->take(window));
    store.Close();
}

}  // namespace vintrel
