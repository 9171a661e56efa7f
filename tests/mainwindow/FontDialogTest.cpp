/*
 * Drives a real TFontDialog modally and checks the TOutputFont it hands back, along with its
 * texts, its colour list and its handling of keys. Most tests go through RunDialog, which opens
 * the dialog on a start font, lets a callback work the widgets and then presses OK or Cancel; the
 * key tests call AnswerModal themselves because the key is the answer. The helpers reach into the
 * Qt font chooser by child widget type and order, so they depend on its layout. Faces differ from
 * machine to machine, so tests that need a certain face skip when it is not installed.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "GuiTestSupport.h"
#include "TestCases.h"
#include "mainwindow/FontDialog.h"

namespace vintrel {
namespace {

using Act = std::function<void(TFontDialog&)>;
using test::ChooseColor;

// The button RunDialog presses once the callback is done.
enum class Answer { Ok, Cancel };

// The return value of Execute together with the font as Execute left it.
struct Outcome {
    bool confirmed = false;
    TOutputFont font;
};

// Opens the dialog on start, lets act work in it like a user, then answers it
// through its real buttons.
Outcome RunDialog(TFontDialog& dialog, const TOutputFont& start, const Act& act, Answer answer)
{
    // The font is filled with start before the dialog opens, because Execute works on it in place.
    // After a cancel it must therefore still equal start.
    Outcome outcome;
    outcome.font = start;
    // Execute blocks until the dialog closes, so the work has to happen in the second callback,
    // which runs while the dialog is up. A failed ASSERT inside act leaves only the function it
    // stands in, so the button is still clicked and Execute can return.
    const bool opened = test::AnswerModal(
        [&] { outcome.confirmed = dialog.Execute(outcome.font); },
        [&](QWidget* modal) {
            ASSERT_EQ(modal, &dialog);
            act(dialog);
            (answer == Answer::Ok ? dialog.OkButton() : dialog.CancelButton())->click();
        });
    // Had the dialog never come up, the outcome would be the untouched start font, which a test
    // expecting no change would take for success.
    EXPECT_TRUE(opened);
    return outcome;
}

// What a user's choice in a combo box does.
void Choose(QComboBox* box, int index)
{
    ASSERT_NE(box, nullptr);
    ASSERT_GE(index, 0);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user. It is emitted by hand so that slots connected to either signal run.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Uses the enum value as the row, so the box must list the writing systems in enum order with Any
// at row 0; Greek, for example, has the value 2 and is row 2.
void ChooseWritingSystem(TFontDialog& dialog, QFontDatabase::WritingSystem system)
{
    Choose(dialog.WritingSystemBox(), static_cast<int>(system));
}

// The chooser's family, style and size lists, in this order.
QListView* ChooserList(TFontDialog& dialog, int which)
{
    const QList<QListView*> lists = dialog.FontChooser()->findChildren<QListView*>();
    // A missing list gives null, which ClickRow reports as a test failure instead of crashing on
    // it.
    return which < lists.size() ? lists[which] : nullptr;
}

// A click on the row of the list that shows text.
void ClickRow(QListView* list, const QString& text)
{
    ASSERT_NE(list, nullptr);
    const QAbstractItemModel* model = list->model();
    // Rows are compared by their exact text and the first match wins. The current index is what
    // the chooser follows, so no mouse event is needed.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (model->data(index).toString() == text) {
            list->setCurrentIndex(index);
            return;
        }
    }
    FAIL() << "no row " << text.toStdString();
}

// The family goes first because the style list is filled for the chosen family. Without a style,
// the choice of one is left to the dialog, which is what the AnotherFace cases look at.
void ChooseFace(TFontDialog& dialog, const QString& family, const QString& style = QString())
{
    ClickRow(ChooserList(dialog, 0), family);
    if (!style.isEmpty())
        ClickRow(ChooserList(dialog, 1), style);
    // Confirms that the chooser took the family over. A failed click would otherwise show up only
    // later, as a puzzling difference in the resulting font.
    ASSERT_EQ(dialog.FontChooser()->currentFont().family(), family);
}

// Strike-out comes first in the effects box, then underline.
void ChooseEffects(TFontDialog& dialog, bool underline, bool strikeOut)
{
    const QList<QCheckBox*> boxes = dialog.FontChooser()->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 2);
    // A click toggles, so a box is clicked only when its state differs from the wanted one. With
    // underline already on and wanted on, a click would turn it off.
    if (boxes[0]->isChecked() != strikeOut)
        boxes[0]->click();
    if (boxes[1]->isChecked() != underline)
        boxes[1]->click();
    // Reads the effects back from the chooser's font, which also tests the assumed order of the
    // two boxes whenever the two wanted values differ.
    ASSERT_EQ(dialog.FontChooser()->currentFont().underline(), underline);
    ASSERT_EQ(dialog.FontChooser()->currentFont().strikeOut(), strikeOut);
}

bool HasFamily(const QString& family)
{
    return QFontDatabase::families().contains(family);
}

// The expected heights are worked out from the same resolution as the screen in use. At 96 pixels
// per inch, 12 points give -MulDiv(12, 96, 72) = -16.
int Dpi()
{
    return ScreenPixelsPerInch();
}

// The designed font with another face and charset; its other fields, such as the height of -12,
// stay as designed.
TOutputFont Font(const QString& name, std::int32_t charset)
{
    TOutputFont font = TOutputFont::Designed();
    font.Name = name;
    font.Charset = charset;
    return font;
}

// One row of the table: the font to open on, what the user does, the answer given, and what must
// differ afterwards.
struct RuleCase {
    std::string name;
    TOutputFont start;
    Act act;
    Answer answer;
    bool confirmed;
    std::function<void(TOutputFont&)> expect;  // applied to start
    QStringList needs;                         // faces the case relies on
};

using test::PrintTo;

// Has no state of its own; each row builds its dialog afresh inside the test.
class FontDialogRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FontDialogRules, ApplyExactlyWhatTheUserChanged)
{
    const RuleCase& c = GetParam();
    // The rows click list entries by name or depend on what a face supports, so a machine without
    // the face skips the row rather than failing it.
    for (const QString& family : c.needs) {
        if (!HasFamily(family))
            GTEST_SKIP() << "no face " << family.toStdString();
    }
    TFontDialog dialog;
    const Outcome outcome = RunDialog(dialog, c.start, c.act, c.answer);
    // The expectation starts as a copy of the start font and receives only the changes the row
    // names. A field that expect does not touch is thereby required to come back unchanged. The
    // fields are compared one by one so that a failure names the one that differs.
    TOutputFont expected = c.start;
    c.expect(expected);
    EXPECT_EQ(outcome.confirmed, c.confirmed);
    EXPECT_EQ(outcome.font.Name, expected.Name);
    EXPECT_EQ(outcome.font.Height, expected.Height);
    EXPECT_EQ(outcome.font.Charset, expected.Charset);
    EXPECT_EQ(outcome.font.Color, expected.Color);
    EXPECT_EQ(outcome.font.Pitch, expected.Pitch);
    EXPECT_EQ(outcome.font.Bold, expected.Bold);
    EXPECT_EQ(outcome.font.Italic, expected.Italic);
    EXPECT_EQ(outcome.font.Underline, expected.Underline);
    EXPECT_EQ(outcome.font.StrikeOut, expected.StrikeOut);
}

// These names must stay above kRuleCases: objects in one source file are initialised in the order
// they are defined, and the table copies them while it is being built.
const QString kSansJp = QStringLiteral("Noto Sans CJK JP");
const QString kSerifJp = QStringLiteral("Noto Serif CJK JP");
const QString kDejaVu = QStringLiteral("DejaVu Sans");
const QString kDejaVuMono = QStringLiteral("DejaVu Sans Mono");

// Differs from the designed font in many fields at once, so a row that changes one of them shows
// whether the others survive.
TOutputFont Styled()
{
    TOutputFont font = Font(kDejaVu, 0);
    // Positive, unlike the negative character heights the dialog writes. It must stay 17 while the
    // size is left alone, and turns negative once a size is picked.
    font.Height = 17;  // a cell height
    // Red is in the low byte, so this is red 0x56, green 0x34 and blue 0x12. It is none of the
    // sixteen basic colours, so the dialog has to list it as an extra entry.
    font.Color = 0x00123456;
    font.Bold = true;
    font.Italic = true;
    font.Underline = true;
    return font;
}

// The start of the row which checks that a change of size leaves the pitch alone.
TOutputFont Fixed()
{
    TOutputFont font = TOutputFont::Designed();
    font.Pitch = TFontPitch::fpFixed;
    return font;
}

TOutputFont Red()
{
    TOutputFont font = TOutputFont::Designed();
    font.Color = 0x0000FF;
    return font;
}

// An empty expect body means the font must come back equal to start, and an empty last list means
// the row needs no particular face. Dpi() is called only inside the expect functions, so the
// resolution is asked for while a test runs and not while this table is built before main.
const RuleCase kRuleCases[] = {
    {"CancelChangesNothing",
     TOutputFont::Designed(),
     [](TFontDialog& d) {
         // Changes script, face, style, size, effects and colour in one go, so that a value
         // written before the answer is given would show after Cancel.
         ChooseWritingSystem(d, QFontDatabase::Japanese);
         ChooseFace(d, kSerifJp, QStringLiteral("Bold"));
         test::ChooseFontSize(d, 20);
         ChooseEffects(d, true, true);
         ChooseColor(d, "赤");
     },
     Answer::Cancel,
     false,
     [](TOutputFont&) {},
     {kSerifJp}},
    {"OkUntouchedKeepsTheMissingDesignedFace",
     TOutputFont::Designed(),
     [](TFontDialog&) {},
     Answer::Ok,
     true,
     [](TOutputFont&) {},
     {}},
    {"OkUntouchedKeepsCellHeightAndStyles",
     Styled(),
     [](TFontDialog&) {},
     Answer::Ok,
     true,
     [](TOutputFont&) {},
     {kDejaVu}},
    {"OnlySizeKeepsFaceColourCharset",
     TOutputFont::Designed(),
     [](TFontDialog& d) { test::ChooseFontSize(d, 12); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Height = -MulDiv(12, Dpi(), 72); },
     {}},
    {"SizeOfACellHeightBecomesACharacterHeight",
     Styled(),
     [](TFontDialog& d) { test::ChooseFontSize(d, 20); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Height = -MulDiv(20, Dpi(), 72); },
     {kDejaVu}},
    {"SizeKeepsACharsetWithoutAScriptOfItsOwn",
     Font(kDejaVu, 162),  // Turkish shows as Latin
     [](TFontDialog& d) { test::ChooseFontSize(d, 16); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Height = -MulDiv(16, Dpi(), 72); },
     {kDejaVu}},
    {"SizeKeepsACharsetTheFaceLacks",
     Font(kSansJp, 177),  // Hebrew
     [](TFontDialog& d) { test::ChooseFontSize(d, 16); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Height = -MulDiv(16, Dpi(), 72); },
     {kSansJp}},
    {"FaceTakesTheCharsetOfTheShownScript",
     Font(kSansJp, 134),
     [](TFontDialog& d) {
         // The start charset is 134, but Japanese is the script shown when the face is picked, so
         // the result takes 128.
         ChooseWritingSystem(d, QFontDatabase::Japanese);
         ChooseFace(d, kSerifJp);
     },
     Answer::Ok,
     true,
     [](TOutputFont& f) {
         f.Name = kSerifJp;
         f.Charset = 128;
     },
     {kSansJp, kSerifJp}},
    {"FaceInTheOpenedScript",
     Font(kSansJp, 128),
     [](TFontDialog& d) { ChooseFace(d, kSerifJp); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Name = kSerifJp; },
     {kSansJp, kSerifJp}},
    {"ScriptAloneChangesTheCharset",
     Font(kDejaVu, 0),
     [](TFontDialog& d) { ChooseWritingSystem(d, QFontDatabase::Greek); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Charset = 161; },
     {kDejaVu}},
    {"ScriptChosenAndBackIsNoChange",
     Font(kDejaVu, 204),
     [](TFontDialog& d) {
         // The charset has to be judged by where the script box ends up and not by whether it was
         // touched: Cyrillic leads back to the 204 the font started with.
         ChooseWritingSystem(d, QFontDatabase::Greek);
         ChooseWritingSystem(d, QFontDatabase::Cyrillic);
     },
     Answer::Ok,
     true,
     [](TOutputFont&) {},
     {kDejaVu}},
    {"FaceUnderAllScriptsKeepsACharsetTheFaceHas",
     Font(kSansJp, 129),
     [](TFontDialog& d) {
         // Under Any the script box names no charset to take. The new face supports 129 as well,
         // so the charset stays and only the name changes.
         ChooseWritingSystem(d, QFontDatabase::Any);
         ChooseFace(d, kSerifJp);
     },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Name = kSerifJp; },
     {kSansJp, kSerifJp}},
    {"FaceUnderAllScriptsTakesTheFacesFirstScript",
     Font(kSansJp, 128),
     [](TFontDialog& d) {
         // Here too the box names no script, but DejaVu Sans has no Japanese, so 128 cannot stay.
         // The charset falls back to that of the face's first script, which gives 0.
         ChooseWritingSystem(d, QFontDatabase::Any);
         ChooseFace(d, kDejaVu, QStringLiteral("Book"));
     },
     Answer::Ok,
     true,
     [](TOutputFont& f) {
         f.Name = kDejaVu;
         f.Charset = 0;
     },
     {kSansJp, kDejaVu}},
    {"PickedColourReplacesASystemColour",
     TOutputFont::Designed(),
     [](TFontDialog& d) { ChooseColor(d, "赤"); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Color = 0x0000FF; },
     {}},
    {"PickedColourReplacesABasicColour",
     Red(),
     [](TFontDialog& d) { ChooseColor(d, "水色"); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Color = 0xFFFF00; },
     {}},
    {"UnpickedColourStaysEvenIfNotBasic",
     Styled(),
     [](TFontDialog& d) { test::ChooseFontSize(d, 30); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Height = -MulDiv(30, Dpi(), 72); },
     {kDejaVu}},
    {"EffectsAsChosen",
     TOutputFont::Designed(),
     [](TFontDialog& d) { ChooseEffects(d, true, true); },
     Answer::Ok,
     true,
     [](TOutputFont& f) {
         f.Underline = true;
         f.StrikeOut = true;
     },
     {}},
    {"EffectsTakenOff",
     Styled(),
     [](TFontDialog& d) {
         // Underline is switched off by its check box, while bold and italic can only go by
         // picking the upright Book style. The face stays the same, so the name and charset must
         // too.
         ChooseEffects(d, false, false);
         ChooseFace(d, kDejaVu, QStringLiteral("Book"));
     },
     Answer::Ok,
     true,
     [](TOutputFont& f) {
         f.Underline = false;
         f.Bold = false;
         f.Italic = false;
     },
     {kDejaVu}},
    {"ObliqueCountsAsItalic",
     Font(kDejaVu, 0),
     [](TFontDialog& d) { ChooseFace(d, kDejaVu, QStringLiteral("Bold Oblique")); },
     Answer::Ok,
     true,
     [](TOutputFont& f) {
         // Bold Oblique is a slanted style and not a true italic; the font has just one flag for
         // both, so it comes back as italic.
         f.Bold = true;
         f.Italic = true;
     },
     {kDejaVu}},
    {"FixedPitchFaceLeavesThePitch",
     Font(kDejaVu, 0),
     [](TFontDialog& d) { ChooseFace(d, kDejaVuMono, QStringLiteral("Book")); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Name = kDejaVuMono; },
     {kDejaVu, kDejaVuMono}},
    // Another face keeps the style the user had: upright stays upright even
    // where the face lists a slanted style first.
    {"AnotherFaceStaysUpright",
     Font(kDejaVu, 0),
     [](TFontDialog& d) {
         ChooseWritingSystem(d, QFontDatabase::Any);
         ChooseFace(d, kDejaVuMono);
     },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Name = kDejaVuMono; },
     {kDejaVu, kDejaVuMono}},
    {"AnotherFaceStaysBoldAndItalic",
     [] {
         // The start font is built by a function called on the spot, since Font() sets only the
         // name and charset.
         TOutputFont font = Font(kDejaVu, 0);
         font.Bold = font.Italic = true;
         return font;
     }(),
     [](TFontDialog& d) { ChooseFace(d, kDejaVuMono); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Name = kDejaVuMono; },
     {kDejaVu, kDejaVuMono}},
    {"PitchStaysWhateverItWas",
     Fixed(),
     [](TFontDialog& d) { test::ChooseFontSize(d, 14); },
     Answer::Ok,
     true,
     [](TOutputFont& f) { f.Height = -MulDiv(14, Dpi(), 72); },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Table, FontDialogRules, ::testing::ValuesIn(kRuleCases), test::CaseName());

// A non-italic style of exactly this weight, from whatever the machine has.
std::optional<std::pair<QString, QString>> FaceOfWeight(int weight)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        // Private families are not meant to be offered in font choosers, so a click on one might
        // find no row.
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const QStringList styles = QFontDatabase::styles(family);
        for (const QString& style : styles) {
            // Only weight and slant are looked at; the size of 12 is there because the call asks
            // for one.
            const QFont face = QFontDatabase::font(family, style, 12);
            if (face.weight() == weight && face.style() == QFont::StyleNormal)
                return std::make_pair(family, style);
        }
    }
    // Empty when no installed style fits; the test then skips that weight.
    return std::nullopt;
}

// The parameter is the font weight to look for.
class FontDialogBold : public ::testing::TestWithParam<int> {};

// The bold flag is a yes or no made from a scale of weights, and the limit lies just above Normal:
// Light and Normal give false, while Medium already gives true.
TEST_P(FontDialogBold, ExactlyWhenTheWeightIsAboveNormal)
{
    const int weight = GetParam();
    const auto face = FaceOfWeight(weight);
    if (!face)
        GTEST_SKIP() << "no style of weight " << weight;
    // Starting both ways shows that the flag comes from the chosen style and is not left over from
    // the start font.
    for (const bool startBold : {false, true}) {
        TOutputFont start = Font(kDejaVu, 1);  // every script listed
        start.Bold = startBold;
        TFontDialog dialog;
        const Outcome outcome = RunDialog(
            dialog, start, [&](TFontDialog& d) { ChooseFace(d, face->first, face->second); }, Answer::Ok);
        EXPECT_EQ(outcome.font.Bold, weight > QFont::Normal)
            << face->first.toStdString() << " " << face->second.toStdString();
        // FaceOfWeight returns upright styles only, so italic can never be right here.
        EXPECT_FALSE(outcome.font.Italic);
    }
}

INSTANTIATE_TEST_SUITE_P(Weights, FontDialogBold,
                         ::testing::Values(int(QFont::ExtraLight), int(QFont::Light), int(QFont::Normal),
                                           int(QFont::Medium), int(QFont::DemiBold), int(QFont::Bold)));

TEST(FontDialog, IsJapanese)
{
    TFontDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("フォント"));
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(dialog.OkButton()->isDefault());
    // One label must have both the text and the buddy. The buddy is what makes Alt+C move the
    // focus to the colour box.
    bool colorLabel = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        colorLabel = colorLabel ||
                     (label->text() == QStringLiteral("色(&C):") && label->buddy() == dialog.ColorBox());
    EXPECT_TRUE(colorLabel);
    ASSERT_NE(dialog.WritingSystemBox(), nullptr);
    // Also ties down the row order that ChooseWritingSystem relies on, by using the enum value as
    // the row.
    EXPECT_EQ(dialog.WritingSystemBox()->itemText(QFontDatabase::Japanese), QStringLiteral("日本"));
}

// One row of the colour box: its text and the colour stored as its item data, with red in the low
// byte.
struct ShownColor {
    QString name;
    std::int32_t color;
};

// Reads the list while the dialog is open, since its first entry depends on the font passed to
// Execute, and then cancels. The selected row is returned through current, which must not be null.
std::vector<ShownColor> ColorsShown(TFontDialog& dialog, const TOutputFont& start, int* current)
{
    std::vector<ShownColor> shown;
    RunDialog(
        dialog, start,
        [&](TFontDialog& d) {
            for (int i = 0; i < d.ColorBox()->count(); ++i)
                shown.push_back({d.ColorBox()->itemText(i), d.ColorBox()->itemData(i).toInt()});
            *current = d.ColorBox()->currentIndex();
        },
        Answer::Cancel);
    return shown;
}

TEST(FontDialog, OffersTheSixteenBasicColoursAndTheCurrentOneFirstWhenItIsNoneOfThem)
{
    const std::vector<ShownColor> basic = {
        {QStringLiteral("黒"), 0x000000},     {QStringLiteral("栗色"), 0x000080},
        {QStringLiteral("緑"), 0x008000},     {QStringLiteral("オリーブ"), 0x008080},
        {QStringLiteral("濃紺"), 0x800000},   {QStringLiteral("紫"), 0x800080},
        {QStringLiteral("青緑"), 0x808000},   {QStringLiteral("灰色"), 0x808080},
        {QStringLiteral("銀色"), 0xC0C0C0},   {QStringLiteral("赤"), 0x0000FF},
        {QStringLiteral("ライム"), 0x00FF00}, {QStringLiteral("黄"), 0x00FFFF},
        {QStringLiteral("青"), 0xFF0000},     {QStringLiteral("赤紫"), 0xFF00FF},
        {QStringLiteral("水色"), 0xFFFF00},   {QStringLiteral("白"), 0xFFFFFF},
    };
    // ShownColor has no comparison of its own, so names and colours are compared pair by pair; the
    // order of the rows counts too.
    auto same = [](const std::vector<ShownColor>& a, const std::vector<ShownColor>& b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].name != b[i].name || a[i].color != b[i].color)
                return false;
        }
        return true;
    };

    TFontDialog dialog;
    int current = -1;
    EXPECT_TRUE(same(ColorsShown(dialog, Red(), &current), basic));
    // Red is the tenth of the basic colours, so its row is 9. No extra entry may stand before it,
    // as the font's colour is already in the list.
    EXPECT_EQ(current, 9);

    // Opened again on a system colour: it leads as its own entry.
    std::vector<ShownColor> withSystem = {{QStringLiteral("自動"), kClWindowText}};
    withSystem.insert(withSystem.end(), basic.begin(), basic.end());
    EXPECT_TRUE(same(ColorsShown(dialog, TOutputFont::Designed(), &current), withSystem));
    EXPECT_EQ(current, 0);

    // The third opening of the same dialog. The entry for the system colour must have been
    // replaced and not kept, or there would be 18 rows instead of 17.
    std::vector<ShownColor> withOther = {{QStringLiteral("現在の色"), 0x123456}};
    withOther.insert(withOther.end(), basic.begin(), basic.end());
    EXPECT_TRUE(same(ColorsShown(dialog, Styled(), &current), withOther));
    EXPECT_EQ(current, 0);
}

TEST(FontDialog, ReopensOnTheFontItIsGivenNotTheLastChoice)
{
    if (!HasFamily(kSerifJp))
        GTEST_SKIP();
    // One dialog object serves both openings, because only then could the cancelled choice of face
    // and colour carry over.
    TFontDialog dialog;
    RunDialog(
        dialog, TOutputFont::Designed(),
        [](TFontDialog& d) {
            ChooseFace(d, kSerifJp);
            ChooseColor(d, "赤");
        },
        Answer::Cancel);
    // Pressing OK with nothing touched returns what the dialog took from the font it was given, so
    // any trace of the first opening would show in the comparison.
    const Outcome second = RunDialog(
        dialog, TOutputFont::Designed(), [](TFontDialog&) {}, Answer::Ok);
    EXPECT_TRUE(second.font == TOutputFont::Designed());
}

// The chooser is a dialog nested in this one. A key pressed in its lists must close the outer
// dialog with the matching answer and not merely hide the inner one.
TEST(FontDialog, KeysInTheChoosersListsAnswerTheWholeDialog)
{
    TFontDialog dialog;
    for (const auto& [key, confirmed] : {std::pair{Qt::Key_Escape, false}, std::pair{Qt::Key_Return, true}}) {
        TOutputFont font = TOutputFont::Designed();
        // Starts as the opposite of what is expected, so the check passes only if Execute returned
        // and set it.
        bool result = !confirmed;
        test::AnswerModal([&] { result = dialog.Execute(font); },
                          [&](QWidget*) {
                              // Shown again after the last answer hid it.
                              ASSERT_TRUE(dialog.FontChooser()->isVisible());
                              // The size is changed before either key, so that Escape has
                              // something to discard and Return something to apply.
                              test::ChooseFontSize(dialog, 20);
                              QListView* families = dialog.FontChooser()->findChild<QListView*>();
                              ASSERT_NE(families, nullptr);
                              QTest::keyClick(families, key);
                          });
        EXPECT_EQ(result, confirmed);
        EXPECT_FALSE(dialog.isVisible());
        // At 96 pixels per inch, 20 points become -27, since 26.67 is rounded. After Escape the
        // designed height of -12 must still be there.
        EXPECT_EQ(font.Height, confirmed ? -MulDiv(20, Dpi(), 72) : -12);
    }
}

// As in a system font dialog, Enter in any of its boxes is OK, and what the
// box holds counts: a size typed into the size box is the size chosen. With
// Shift, Ctrl or Alt held it presses nothing.
TEST(FontDialog, EnterInAnyBoxConfirmsWhatItHolds)
{
    TFontDialog dialog;
    // Collected once and reused for each opening; the pointers stay valid because the boxes belong
    // to the dialog, which lives until the test ends.
    QList<QWidget*> boxes;
    for (QLineEdit* edit : dialog.FontChooser()->findChildren<QLineEdit*>())
        boxes.push_back(edit);
    for (QCheckBox* check : dialog.FontChooser()->findChildren<QCheckBox*>())
        boxes.push_back(check);
    boxes.push_back(dialog.ColorBox());
    // Four line edits, two check boxes and the colour box make seven. With fewer, the loops below
    // would pass without having tried them all.
    ASSERT_GE(boxes.size(), 7) << "name, style, size and sample boxes, two effects, the colour";
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        for (QWidget* box : boxes) {
            SCOPED_TRACE(std::string(box->metaObject()->className()) + " " + box->objectName().toStdString() +
                         " with " + std::to_string(modifier));
            TOutputFont font = TOutputFont::Designed();
            bool result = false;
            bool stayed = false;
            test::AnswerModal([&] { result = dialog.Execute(font); },
                              [&](QWidget*) {
                                  auto* edit = qobject_cast<QLineEdit*>(box);
                                  // The size box is told from the other line edits by its integer
                                  // validator. For a box that is no line edit, edit is null and
                                  // the other branch is taken.
                                  if (edit != nullptr && qobject_cast<const QIntValidator*>(edit->validator())) {
                                      edit->setFocus();
                                      // Selecting the old text first makes the typed 16 replace
                                      // it; otherwise the digits would be added to the number
                                      // already there.
                                      edit->selectAll();
                                      QTest::keyClicks(edit, QStringLiteral("16"));
                                  } else {
                                      // The other boxes do not hold a size, so it is picked
                                      // beforehand. That way each round has a change that OK must
                                      // apply and a rejected dialog must drop.
                                      test::ChooseFontSize(dialog, 16);
                                  }
                                  QTest::keyClick(box, Qt::Key_Return, modifier);
                                  // Noted before the dialog is closed by hand. With a modifier
                                  // held it is still open at this point, and Execute would not
                                  // return until something rejects it.
                                  stayed = dialog.isVisible();
                                  if (stayed)
                                      dialog.reject();
                              });
            const bool plain = modifier == Qt::NoModifier;
            EXPECT_EQ(result, plain);
            EXPECT_EQ(stayed, !plain);
            // At 96 pixels per inch, 16 points become -21. With Shift or Ctrl the dialog ends by
            // being rejected, so the font keeps its -12.
            EXPECT_EQ(font.Height, plain ? -MulDiv(16, Dpi(), 72) : -12);
        }
    }
}

}  // namespace
}  // namespace vintrel
