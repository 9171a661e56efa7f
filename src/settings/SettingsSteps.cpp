#include "settings/SettingsSteps.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QScopeGuard>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "app/FirstStartValues.h"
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
    WrittenOnly,  // one of a few fixed texts the stored format keeps; written, never read
};

using TValue = std::variant<std::int32_t, bool, QString>;

// One stored value: where it lives, its form and default, and what it feeds.
struct TStoredValue {
    const char* section;
    const char* name;
    TForm form;
    std::int32_t defaultNumber = 0;     // integers and on/off, before the on/off rule
    const char* defaultText = nullptr;  // texts, UTF-8
    // The save writes TabSpace before ReturnRight, so that a tab width that is no
    // number stops it before the wrap mode.
    int savedAt;
    void (*beforeRead)(TfrmMain&) = nullptr;
    // Where a read value goes: into this edge of the window's outer rectangle,
    // or to the window through apply. A value with neither is not read at all;
    // the load writes the window's own value in its place, as the save would.
    std::int64_t TStoredRect::*outerEdge = nullptr;
    void (*apply)(TfrmMain&, const TValue&) = nullptr;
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

// A face name holds at most 31 bytes of Shift-JIS, the code page its stored
// form shares with Windows; a longer one keeps the characters whose bytes fit
// whole. A character Shift-JIS lacks counts as the one byte it becomes there.
QString FaceName(const QString& stored)
{
    constexpr qsizetype kMaxBytes = 31;
    QStringEncoder shiftJis("Shift_JIS", QStringEncoder::Flag::Stateless);
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < stored.size()) {
        const qsizetype length = stored[end].isHighSurrogate() && end + 1 < stored.size() ? 2 : 1;
        const QStringView character = QStringView(stored).mid(end, length);
        qsizetype size = character.front().unicode() < 0x80 ? 1 : 2;
        if (shiftJis.isValid()) {
            const QByteArray encoded = shiftJis.encode(character);
            size = shiftJis.hasError() ? 1 : std::max<qsizetype>(1, encoded.size());
            shiftJis.resetState();
        }
        if (bytes + size > kMaxBytes)
            break;
        bytes += size;
        end += length;
    }
    return stored.left(end);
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

// Every stored value, in the order the load handles them.
constexpr std::array<TStoredValue, 24> kStoredValues = {{
    {.section = "Startup",
     .name = "Left",
     .form = TForm::Integer,
     .defaultNumber = kFirstStartLeft,
     .savedAt = 0,
     .outerEdge = &TStoredRect::left,
     .take = [](const TfrmMain& w) -> TValue { return OuterRect(w).left(); }},
    {.section = "Startup",
     .name = "Top",
     .form = TForm::Integer,
     .defaultNumber = kFirstStartTop,
     .savedAt = 1,
     .outerEdge = &TStoredRect::top,
     .take = [](const TfrmMain& w) -> TValue { return OuterRect(w).top(); }},
    {.section = "Startup",
     .name = "Height",
     .form = TForm::Integer,
     .defaultNumber = kFirstStartHeight,
     .savedAt = 2,
     .outerEdge = &TStoredRect::height,
     .take = [](const TfrmMain& w) -> TValue { return OuterRect(w).height(); }},
    {.section = "Startup",
     .name = "Width",
     .form = TForm::Integer,
     .defaultNumber = kFirstStartWidth,
     .savedAt = 3,
     .outerEdge = &TStoredRect::width,
     .take = [](const TfrmMain& w) -> TValue { return OuterRect(w).width(); }},
    {.section = "Setting",
     .name = "CommentColor",
     .form = TForm::OnOff,
     .defaultNumber = -1,
     .savedAt = 4,
     // A changed box runs its handler, which brings the menu item along.
     .apply = [](TfrmMain& w, const TValue& v) { w.chkCommentColor->setChecked(On(v)); },
     .take = [](const TfrmMain& w) -> TValue { return w.chkCommentColor->isChecked(); }},
    {.section = "Setting",
     .name = "ColBold",
     .form = TForm::OnOff,
     .defaultNumber = 0,
     .savedAt = 5,
     .apply = [](TfrmMain& w, const TValue& v) { w.chkColBold->setChecked(On(v)); },
     .take = [](const TfrmMain& w) -> TValue { return w.chkColBold->isChecked(); }},
    {.section = "Setting",
     .name = "ColColor",
     .form = TForm::OnOff,
     .defaultNumber = 0,
     .savedAt = 6,
     .apply = [](TfrmMain& w, const TValue& v) { w.chkColColor->setChecked(On(v)); },
     .take = [](const TfrmMain& w) -> TValue { return w.chkColColor->isChecked(); }},
    {.section = "Setting",
     .name = "ReturnRight",
     .form = TForm::OnOff,
     .defaultNumber = 0,
     .savedAt = 8,
     .apply =
         [](TfrmMain& w, const TValue& v) {
             w.mnuReturnRight->setChecked(On(v));
             w.ApplyWrapMode();
         },
     .take = [](const TfrmMain& w) -> TValue { return w.mnuReturnRight->isChecked(); }},
    {.section = "Setting",
     .name = "TabSpace",
     .form = TForm::Integer,
     .defaultNumber = 2,
     .savedAt = 7,
     // Emptied first: a failed read leaves the box empty.
     .beforeRead = [](TfrmMain& w) { w.mmoTabSpace->clear(); },
     .apply = [](TfrmMain& w, const TValue& v) { w.mmoTabSpace->AddLine(QString::number(Number(v))); },
     .take = [](const TfrmMain& w) -> TValue { return StrToInt(w.mmoTabSpace->FirstLine().toStdString()); }},
    {.section = "Setting",
     .name = "FontCharset",
     .form = TForm::Integer,
     .defaultNumber = kDesignedFontCharset,
     .savedAt = 9,
     .apply = [](TfrmMain& w,
                 const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Charset = Number(v) & 0xFF; }); },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Charset; }},
    // Stored as -2147483640 by default: clWindowText.
    {.section = "Setting",
     .name = "FontColor",
     .form = TForm::Integer,
     .defaultNumber = kDesignedFontColor,
     .savedAt = 10,
     .apply = [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Color = Number(v); }); },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Color; }},
    {.section = "Setting",
     .name = "FontHeight",
     .form = TForm::Integer,
     .defaultNumber = kDesignedFontHeight,
     .savedAt = 11,
     .apply = [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Height = Number(v); }); },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Height; }},
    {.section = "Setting",
     .name = "FontName",
     .form = TForm::Text,
     .defaultText = kDesignedFontName,
     .savedAt = 12,
     .apply =
         [](TfrmMain& w, const TValue& v) {
             if (!Text(v).isEmpty())
                 ChangeFont(w, [&](TOutputFont& f) { f.Name = FaceName(Text(v)); });
         },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Name; }},
    {.section = "Setting",
     .name = "FontPitch",
     .form = TForm::WrittenOnly,
     .savedAt = 13,
     .take = [](const TfrmMain& w) -> TValue { return PitchWord(FontOf(w).Pitch); }},
    {.section = "Setting",
     .name = "FontSize",
     .form = TForm::Integer,
     .savedAt = 14,
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Size(ScreenPixelsPerInch()); }},
    {.section = "Setting",
     .name = "FontBold",
     .form = TForm::OnOff,
     .defaultNumber = 0,
     .savedAt = 15,
     .apply = [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Bold = On(v); }); },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Bold; }},
    {.section = "Setting",
     .name = "FontItalic",
     .form = TForm::OnOff,
     .defaultNumber = 0,
     .savedAt = 16,
     .apply = [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Italic = On(v); }); },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Italic; }},
    {.section = "Setting",
     .name = "FontUnderline",
     .form = TForm::OnOff,
     .defaultNumber = 0,
     .savedAt = 17,
     .apply = [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.Underline = On(v); }); },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).Underline; }},
    {.section = "Setting",
     .name = "FontStrikeOut",
     .form = TForm::OnOff,
     .defaultNumber = 0,
     .savedAt = 18,
     .apply = [](TfrmMain& w, const TValue& v) { ChangeFont(w, [&](TOutputFont& f) { f.StrikeOut = On(v); }); },
     .take = [](const TfrmMain& w) -> TValue { return FontOf(w).StrikeOut; }},
    // The formatted copy and the preview, after every older value. The width
    // comes first, so that a preview shown by the next value opens at it.
    {.section = "Setting",
     .name = "CopyFormatted",
     .form = TForm::OnOff,
     .defaultNumber = kFirstStartCopyFormatted,
     .savedAt = 19,
     .apply = [](TfrmMain& w, const TValue& v) { w.mnuCopyFormatted->setChecked(On(v)); },
     .take = [](const TfrmMain& w) -> TValue { return w.mnuCopyFormatted->isChecked(); }},
    {.section = "Setting",
     .name = "PreviewWidth",
     .form = TForm::Integer,
     .defaultNumber = kFirstStartPreviewWidth,
     .savedAt = 20,
     .apply = [](TfrmMain& w, const TValue& v) { w.SetPreviewWidth(Number(v)); },
     .take = [](const TfrmMain& w) -> TValue { return w.PreviewWidth(); }},
    {.section = "Setting",
     .name = "Preview",
     .form = TForm::OnOff,
     .defaultNumber = kFirstStartPreview,
     .savedAt = 21,
     .apply =
         [](TfrmMain& w, const TValue& v) {
             w.mnuPreview->setChecked(On(v));
             w.ApplyPreview();
         },
     .take = [](const TfrmMain& w) -> TValue { return w.mnuPreview->isChecked(); }},
    {.section = "Setting",
     .name = "SyntaxColor",
     .form = TForm::OnOff,
     .defaultNumber = kFirstStartSyntaxColor,
     .savedAt = 22,
     .apply = [](TfrmMain& w, const TValue& v) { w.mnuSyntaxColor->setChecked(On(v)); },
     .take = [](const TfrmMain& w) -> TValue { return w.mnuSyntaxColor->isChecked(); }},
    {.section = "Setting",
     .name = "StripHeader",
     .form = TForm::OnOff,
     .defaultNumber = kFirstStartStripHeader,
     .savedAt = 23,
     .apply = [](TfrmMain& w, const TValue& v) { w.mnuStripHeader->setChecked(On(v)); },
     .take = [](const TfrmMain& w) -> TValue { return w.mnuStripHeader->isChecked(); }},
}};

// A row that leaves out its place in the save or what it takes from the
// window does not build.
constexpr bool EverySavedOnce()
{
    std::array<bool, kStoredValues.size()> seen{};
    for (const TStoredValue& value : kStoredValues) {
        const auto at = static_cast<std::size_t>(value.savedAt);
        if (value.take == nullptr || value.savedAt < 0 || at >= seen.size() || seen[at])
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
    case TForm::WrittenOnly:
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
    case TForm::WrittenOnly:
        break;
    }
    store.WriteString(section, name, Text(data));
}

// Neither read into the rectangle nor applied: the load writes the value just
// as the save does.
constexpr bool WrittenByTheLoad(const TStoredValue& value)
{
    return value.outerEdge == nullptr && value.apply == nullptr;
}

}  // namespace

void LoadSettings(TfrmMain& window)
{
    // The window-system window exists before the geometry is applied, so that a
    // frame the system already knows is taken into account.
    window.winId();

    // The window takes the rectangle once the load ends, also when it ends by an
    // error: the edges that were not read keep their first-start values, and the
    // window lands on them with its title bar reachable.
    TStoredRect outer{kFirstStartLeft, kFirstStartTop, kFirstStartWidth, kFirstStartHeight};
    const auto place = qScopeGuard(
        [&] { PlaceOuterRect(window, outer, window.LeastUsableSize(), window.SmallestWholeSize()); });

    TNativeSettingsStore store;
    for (std::size_t k = 0; k < kStoredValues.size(); ++k) {
        const TStoredValue& value = kStoredValues[k];
        if (value.outerEdge != nullptr) {
            outer.*value.outerEdge = Number(Read(store, value));
            continue;
        }
        if (WrittenByTheLoad(value)) {
            // A store file tells a refused write only when written out; the load
            // stops at the write that failed, before the values after it. Writes
            // that follow one another go out together, each going out costing a
            // sync to disk; a refusal names the first of them.
            Write(store, value, value.take(window));
            if (k + 1 == kStoredValues.size() || !WrittenByTheLoad(kStoredValues[k + 1]))
                store.Flush();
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

    TNativeSettingsStore store;
    for (const TStoredValue* value : InSavedOrder())
        Write(store, *value, value->take(window));
    store.Close();
}

}  // namespace vintrel
