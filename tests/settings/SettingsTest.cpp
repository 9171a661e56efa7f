// The settings' load at the main window's creation and save at its
// destruction, against a store in a private configuration folder per test.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <ostream>
#include <sys/ioctl.h>
#include <unistd.h>

#include "GuiTestSupport.h"
#include "TestCases.h"
#include "mainwindow/Memo.h"
#include "mainwindow/OutputFont.h"
#include "mainwindow/Preview.h"
#include "mainwindow/Unit1.h"

// Readable failure output; QString and the geometry types live in the global namespace.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The bytes are passed on as they are, so a store's text compared in a failing check prints with
// its real line breaks.
static void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toStdString() << '"';
}

// Prints corner and size, in the order of QRect's four-number constructor, so that a failure can
// be held against the literals in the tests. Qt's right() and bottom() would be one less than the
// sum.
static void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}

static void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << "QPoint(" << point.x() << ", " << point.y() << ")";
}

static void PrintTo(const QSize& size, std::ostream* os)
{
    *os << "QSize(" << size.width() << " x " << size.height() << ")";
}

namespace vintrel {
namespace {

using Texts = std::vector<QString>;

// Names each case of a table after its name field.
using test::CaseName;
using test::PrintTo;

// For literals with Japanese text: the narrow literal is taken as UTF-8, which is also how the
// message fields of the case tables are turned into text before they are compared.
QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// What the values of a first exit with an untouched window are.
const std::map<QString, QString> kFirstExit = {
    {"Startup/Left", "20"},
    {"Startup/Top", "100"},
    {"Startup/Height", "450"},
    {"Startup/Width", "610"},
    {"Setting/CommentColor", "1"},
    {"Setting/ColBold", "0"},
    {"Setting/ColColor", "0"},
    {"Setting/ReturnRight", "0"},
    {"Setting/TabSpace", "2"},
    {"Setting/FontCharset", "128"},
    {"Setting/FontColor", "-2147483640"},
    {"Setting/FontHeight", "-12"},
    {"Setting/FontName", Q("ＭＳ Ｐゴシック")},
    {"Setting/FontPitch", "fpDefault"},
    {"Setting/FontSize", "9"},
    {"Setting/FontBold", "0"},
    {"Setting/FontItalic", "0"},
    {"Setting/FontUnderline", "0"},
    {"Setting/FontStrikeOut", "0"},
    {"Setting/CopyFormatted", "1"},
    {"Setting/PreviewWidth", "300"},
    {"Setting/Preview", "0"},
    {"Setting/StripHeader", "0"},
    {"Setting/SyntaxColor", "0"},
};

// A first exit's values with the window at the outer rectangle 30, 40, 700 × 300.
std::map<QString, QString> FirstExitAtThePlacedRectangle()
{
    // Works on a copy, since the shared table is const and other tests compare against it
    // unchanged. A test then overrides just the values it expects to differ.
    std::map<QString, QString> values = kFirstExit;
    values["Startup/Left"] = "30";
    values["Startup/Top"] = "40";
    values["Startup/Height"] = "300";
    values["Startup/Width"] = "700";
    return values;
}

// Each test runs the real window against a store in its own temporary folder. Start() creates the
// window, which loads; Exit() destroys it, which saves; both give back the texts of the message
// boxes seen meanwhile. A test may first lay down a store with WriteStore() and afterwards look at
// it with StoreText() or Stored().
class SettingsTest : public ::testing::Test {
protected:
    // The paths must be redirected before a window exists: QSettings::setPath has no effect on
    // settings objects already created. Both formats are redirected, so that neither reaches the
    // real configuration of whoever runs the tests.
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running. Without it an empty path
        // would be set when the temporary folder could not be made.
        ASSERT_TRUE(dir_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }

    // A window the test left open is closed through Exit() rather than by the member's destructor,
    // so that a message box raised by the save is collected here. Its text is dropped, as the test
    // has already made its checks.
    void TearDown() override
    {
        if (window_)
            Exit();
    }

    // The store's place under the redirected path. The window must use the same two names for its
    // settings, or the tests would look at a file it never touches.
    QString Folder() const { return dir_.path() + QStringLiteral("/Oskaby"); }
    QString StorePath() const { return Folder() + QStringLiteral("/Vintrel.conf"); }

    // Writes the raw bytes without going through QSettings, so that a test can lay down forms such
    // as @ByteArray(5) or an undecodable value. The file is closed, and thereby flushed, when the
    // function ends. A failed assertion leaves this function but not the calling test.
    void WriteStore(const QByteArray& text) const
    {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile file(StorePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }

    // A file that is missing or cannot be opened reads as empty, so a comparison before and after
    // also works where no store exists yet.
    QByteArray StoreText() const
    {
        QFile file(StorePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every stored value with its text; a value that is no text shows as "<type>".
    std::map<QString, QString> Stored() const
    {
        // Opened by its path, so the result does not depend on the application's names. A value in
        // the [Setting] section gets the key "Setting/Name".
        QSettings store(StorePath(), QSettings::IniFormat);
        std::map<QString, QString> values;
        for (const QString& key : store.allKeys()) {
            const QVariant value = store.value(key);
            // Without the type check a byte array would turn into text as well and pass for one:
            // @ByteArray(5) must show as "<QByteArray>", not as "5".
            values[key] = value.typeId() == QMetaType::QString
                              ? value.toString()
                              : QStringLiteral("<%1>").arg(QString::fromLatin1(value.typeName()));
        }
        return values;
    }

    // Runs a load and returns the box texts in the order seen; an empty list means that the window
    // opened without complaint.
    Texts Start()
    {
        Texts texts;
        // The previous window must be gone by now. The assignment would destroy it only after
        // Create() had returned, so its save would come after the new window's load.
        for (const test::SeenBox& box : test::CollectMessageBoxes([this] { window_ = TfrmMain::Create(); }))
            texts.push_back(box.text);
        return texts;
    }

    // Runs a save by destroying the window. W() may not be used again until the next Start(), so
    // whatever a test needs from the window has to be read before this call.
    Texts Exit()
    {
        Texts texts;
        for (const test::SeenBox& box : test::CollectMessageBoxes([this] { window_.reset(); }))
            texts.push_back(box.text);
        return texts;
    }

    // Needs a window from Start(); after Exit() the pointer is null and must not be followed.
    TfrmMain& W() { return *window_; }

    // Puts the window's frame on outer, as a user dragging it would.
    void PlaceOuter(const QRect& outer)
    {
        // resize() takes the size without the frame, while move() takes the frame's corner. The
        // frame's share is therefore subtracted from the size alone: with a frame adding 10 to the
        // width, an outer 700 asks for an inner 690.
        const QRect frame = W().frameGeometry();
        const QRect inner = W().geometry();
        W().resize(outer.width() - (frame.width() - inner.width()),
                   outer.height() - (frame.height() - inner.height()));
        W().move(outer.topLeft());
        // Confirms that the platform honoured the request, since the expected store values are
        // built from this rectangle.
        ASSERT_EQ(W().frameGeometry(), outer);
    }

    // Declared before the window and so destroyed after it: a window still alive at the end saves
    // into a folder that exists.
    QTemporaryDir dir_;
    std::unique_ptr<TfrmMain> window_;
};

// Each of the three options has both a check box and a menu item. Checking the two together shows
// that a loaded or changed value reaches both, whichever of them it came through.
void ExpectOptions(TfrmMain& w, bool comment, bool bold, bool colour)
{
    EXPECT_EQ(w.chkCommentColor->isChecked(), comment);
    EXPECT_EQ(w.chkColBold->isChecked(), bold);
    EXPECT_EQ(w.chkColColor->isChecked(), colour);
    EXPECT_EQ(w.mnuCommentColor->isChecked(), comment);
    EXPECT_EQ(w.mnuColBold->isChecked(), bold);
    EXPECT_EQ(w.mnuColColor->isChecked(), colour);
}

// The menu item's tick and the output box's real wrap mode are checked together, as a load that
// set just one of them would look right in half the window.
void ExpectWrap(TfrmMain& w, bool on)
{
    EXPECT_EQ(w.mnuReturnRight->isChecked(), on);
    EXPECT_EQ(w.mmoHTML->lineWrapMode(), on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

// No store exists here, so each value falls back to its default. The load still writes two values
// of its own, which the last check pins down.
TEST_F(SettingsTest, FirstStartOpensAsDesignedAndStoresOnlyPitchAndSize)
{
    EXPECT_EQ(Start(), Texts{});
    // The stored point size depends on the resolution: a height of -12 gives 12 * 72 / 96 = 9
    // points. At another resolution the sizes expected in these tests would not hold, so the test
    // stops here.
    ASSERT_EQ(ScreenPixelsPerInch(), 96);

    EXPECT_EQ(W().frameGeometry(), QRect(20, 100, 610, 450));
    ExpectOptions(W(), true, false, false);
    ExpectWrap(W(), false);
    // The line break is put there by the load. A box the load never reached shows "2" without it,
    // which is how other tests tell the two apart.
    EXPECT_EQ(W().mmoTabSpace->toPlainText(), QStringLiteral("2\n"));
    EXPECT_EQ(W().mmoHTML->OutputFont(), TOutputFont::Designed());
    // The options beyond the designed ones: only the formatted copy, which
    // leaves the text flavour as it was, starts ticked.
    EXPECT_FALSE(W().mnuPreview->isChecked());
    EXPECT_FALSE(W().mnuSyntaxColor->isChecked());
    EXPECT_FALSE(W().mnuStripHeader->isChecked());
    EXPECT_TRUE(W().mnuCopyFormatted->isChecked());
    // The whole file is compared, so a geometry or option value written as early as the start
    // would fail here.
    EXPECT_EQ(StoreText(), QByteArray("[Setting]\nFontPitch=fpDefault\nFontSize=9\n"));
}

// The untouched window writes the full set of values, including those that were absent from the
// store until now.
TEST_F(SettingsTest, FirstExitStoresEveryValueAsText)
{
    Start();
    EXPECT_EQ(Exit(), Texts{});
    // A ticked box is "1", not -1; the colour is the signed number.
    EXPECT_EQ(Stored(), kFirstExit);
}

// The low byte decides whether a stored number counts as on: -1 has 255 there and 2 has 2, both
// on, while 256 has 0 and is off. The exit then writes the state, not the number it was read from.
TEST_F(SettingsTest, OnOffIsWrittenBackAsOneOrZero)
{
    WriteStore("[Setting]\nCommentColor=-1\nReturnRight=2\nColBold=256\n");
    Start();
    EXPECT_EQ(Exit(), Texts{});
    EXPECT_EQ(Stored().at("Setting/CommentColor"), QStringLiteral("1"));
    EXPECT_EQ(Stored().at("Setting/ReturnRight"), QStringLiteral("1"));
    EXPECT_EQ(Stored().at("Setting/ColBold"), QStringLiteral("0"));
}

// A full round trip: change everything, exit, compare the store, start again and compare the
// window.
TEST_F(SettingsTest, EveryValueComesBackAtTheNextStart)
{
    Start();
    PlaceOuter({30, 40, 700, 300});
    W().chkCommentColor->setChecked(false);
    W().chkColBold->setChecked(true);
    // trigger() flips the present state, so these lines rely on the first-start states: this item
    // goes from off to on.
    W().mnuColColor->trigger();
    W().mnuReturnRight->trigger();
    // A dollar sign marks hexadecimal, so the box means 16. The exit stores the decimal number and
    // not the text typed.
    W().mmoTabSpace->setPlainText(QStringLiteral("$10"));
    TOutputFont font;
    font.Name = QStringLiteral("Courier New");
    // Stored as 20 * 72 / 96 = 15 points in FontSize, next to the height itself.
    font.Height = -20;
    font.Charset = 0;
    font.Color = 255;
    font.Pitch = TFontPitch::fpFixed;
    font.Bold = font.Italic = font.Underline = font.StrikeOut = true;
    W().mmoHTML->SetOutputFont(font);
    // This one starts ticked, so the trigger turns it off, while the three after it are turned on.
    W().mnuCopyFormatted->trigger();
    W().mnuPreview->trigger();
    W().mnuStripHeader->trigger();
    W().mnuSyntaxColor->trigger();
    // Comes after the preview has been shown, because the splitter has to divide its width between
    // two visible parts. 220 differs from the default of 300, so a width that was not saved would
    // be noticed.
    W().Splitter1->setSizes({W().Splitter1->width() - 220, 220});
    EXPECT_EQ(Exit(), Texts{});

    // Each value differs from its counterpart in kFirstExit, so one that is not saved, or is
    // replaced by its default, cannot pass unnoticed.
    const std::map<QString, QString> exited = {
        {"Startup/Left", "30"},
        {"Startup/Top", "40"},
        {"Startup/Height", "300"},
        {"Startup/Width", "700"},
        {"Setting/CommentColor", "0"},
        {"Setting/ColBold", "1"},
        {"Setting/ColColor", "1"},
        {"Setting/ReturnRight", "1"},
        {"Setting/TabSpace", "16"},
        {"Setting/FontCharset", "0"},
        {"Setting/FontColor", "255"},
        {"Setting/FontHeight", "-20"},
        {"Setting/FontName", "Courier New"},
        {"Setting/FontPitch", "fpFixed"},
        {"Setting/FontSize", "15"},
        {"Setting/FontBold", "1"},
        {"Setting/FontItalic", "1"},
        {"Setting/FontUnderline", "1"},
        {"Setting/FontStrikeOut", "1"},
        {"Setting/CopyFormatted", "0"},
        {"Setting/PreviewWidth", "220"},
        {"Setting/Preview", "1"},
        {"Setting/StripHeader", "1"},
        {"Setting/SyntaxColor", "1"},
    };
    // Comparing whole maps also catches a key that is missing or one too many.
    EXPECT_EQ(Stored(), exited);

    EXPECT_EQ(Start(), Texts{});
    EXPECT_EQ(W().frameGeometry(), QRect(30, 40, 700, 300));
    ExpectOptions(W(), false, true, true);
    ExpectWrap(W(), true);
    // The $10 typed before the exit comes back as the decimal 16 that was stored, with the load's
    // line break.
    EXPECT_EQ(W().mmoTabSpace->toPlainText(), QStringLiteral("16\n"));
    EXPECT_FALSE(W().mnuCopyFormatted->isChecked());
    EXPECT_TRUE(W().mnuPreview->isChecked());
    EXPECT_TRUE(W().htmPreview->isVisible());
    EXPECT_EQ(W().htmPreview->width(), 220);
    EXPECT_TRUE(W().mnuStripHeader->isChecked());
    EXPECT_TRUE(W().mnuSyntaxColor->isChecked());
    // The pitch is never read: the font keeps its designed one, and the load
    // records that.
    TOutputFont expected = font;
    expected.Pitch = TFontPitch::fpDefault;
    EXPECT_EQ(W().mmoHTML->OutputFont(), expected);
    // The exit had stored fpFixed; the second start has already overwritten it while the window is
    // still open.
    EXPECT_EQ(Stored().at("Setting/FontPitch"), QStringLiteral("fpDefault"));
}

// ---- what a stored text turns into at the start

struct ReadCase {
    // Becomes part of the test's name, so it has to be unique within its table and made of
    // characters GoogleTest accepts there, such as letters and digits.
    const char* name;
    // The complete text of the store file. Whatever it leaves out is loaded as its default.
    QByteArray store;
    // Runs on the open window once the load is over.
    std::function<void(TfrmMain&)> check;
};

// Adds the parameter to the fixture, so that each case gets a fresh folder and window.
class ReadTest : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, StartShowsTheStoredValue)
{
    WriteStore(GetParam().store);
    // No case in this table may raise a box: a text that is no number, or a number out of range,
    // is quietly replaced or adjusted. Values that do raise one belong to BadValueTest.
    EXPECT_EQ(Start(), Texts{});
    GetParam().check(W());
}

// The returned check keeps the pointer and not a copy of the text, so it must be given a string
// literal or something else that lives as long as the table.
std::function<void(TfrmMain&)> TabBoxShows(const char* text)
{
    return [text](TfrmMain& w) { EXPECT_EQ(w.mmoTabSpace->toPlainText(), QString::fromLatin1(text)); };
}

std::function<void(TfrmMain&)> OuterIs(QRect rect)
{
    return [rect](TfrmMain& w) { EXPECT_EQ(w.frameGeometry(), rect); };
}

// The change is applied to the designed font, so the check also proves that each attribute the
// case does not name stayed as designed.
std::function<void(TfrmMain&)> FontIs(std::function<void(TOutputFont&)> change)
{
    return [change](TfrmMain& w) {
        TOutputFont expected = TOutputFont::Designed();
        change(expected);
        EXPECT_EQ(w.mmoHTML->OutputFont(), expected);
    };
}

// For windows with no part on a screen: the size is kept and the corner goes to the primary
// screen's. With left -700 and width 700 the window ends just before x = 0, so it is moved here.
// At -699 one column still shows, and that case expects a slide to -660, which leaves -660 + 700 =
// 40 columns to grab.
std::function<void(TfrmMain&)> OnPrimaryScreenSized(QSize size)
{
    return [size](TfrmMain& w) {
        EXPECT_EQ(w.frameGeometry().size(), size);
        EXPECT_EQ(w.frameGeometry().topLeft(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    };
}

std::function<void(TfrmMain&)> CopyFormatted(bool on)
{
    return [on](TfrmMain& w) { EXPECT_EQ(w.mnuCopyFormatted->isChecked(), on); };
}

// Takes a pointer to member because the table is built before any window exists; the item is
// looked up in the window once the check runs.
std::function<void(TfrmMain&)> ItemChecked(QAction* TfrmMain::*item, bool on)
{
    return [item, on](TfrmMain& w) { EXPECT_EQ((w.*item)->isChecked(), on); };
}

// The item's tick, the pane's visibility and its real width are checked together. A stored width
// of 0 or one that is no number is expected as 300 here.
std::function<void(TfrmMain&)> PreviewShown(int width)
{
    return [width](TfrmMain& w) {
        EXPECT_TRUE(w.mnuPreview->isChecked());
        EXPECT_TRUE(w.htmPreview->isVisible());
        EXPECT_EQ(w.htmPreview->width(), width);
    };
}

// Hidden, the width waits for the preview to be shown.
std::function<void(TfrmMain&)> PreviewHidden(int width)
{
    // A hidden pane has no meaningful width of its own, so the remembered one is asked of the
    // window.
    return [width](TfrmMain& w) {
        EXPECT_FALSE(w.mnuPreview->isChecked());
        EXPECT_FALSE(w.htmPreview->isVisible());
        EXPECT_EQ(w.PreviewWidth(), width);
    };
}

// The least width is an inner size, so it is compared without the frame. The height was large
// enough and has to remain the outer 300 of the store.
void WidthRaised(TfrmMain& w)
{
    EXPECT_EQ(w.geometry().width(), w.SmallestWholeSize().width());
    EXPECT_EQ(w.frameGeometry().height(), 300);
}

// Takes width before height, as QRect does, while the text has Height first; the arg() calls
// follow the text. Callers write the smallest int as -2147483647 - 1, because 2147483648 does not
// fit an int before the minus sign is applied.
QByteArray Geometry(int left, int top, int width, int height)
{
    return QStringLiteral("[Startup]\nLeft=%1\nTop=%2\nHeight=%3\nWidth=%4\n")
        .arg(left)
        .arg(top)
        .arg(height)
        .arg(width)
        .toLatin1();
}

// A tab width with a leading blank is read, one with a trailing blank falls back to 2. Font names
// are held to 31 bytes: "a" and 15 full-width characters make 1 + 30 = 31, so a further full-width
// one is dropped whole, together with what follows it. One case asks for the primary screen's size
// while the table is built, so the GUI application must exist before GoogleTest registers the
// tests.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadTest,
    ::testing::Values(ReadCase{"TabSpaceNoNumber", "[Setting]\nTabSpace=abc\n", TabBoxShows("2\n")},
                      ReadCase{"TabSpaceLeadingBlank", "[Setting]\nTabSpace=\" 5\"\n", TabBoxShows("5\n")},
                      ReadCase{"TabSpaceTrailingBlank", "[Setting]\nTabSpace=\"5 \"\n", TabBoxShows("2\n")},
                      ReadCase{"TabSpaceHex", "[Setting]\nTabSpace=0x10\n", TabBoxShows("16\n")},
                      ReadCase{"TabSpaceDollarHex", "[Setting]\nTabSpace=$A\n", TabBoxShows("10\n")},
                      ReadCase{"TabSpaceEmpty", "[Setting]\nTabSpace=\n", TabBoxShows("2\n")},
                      ReadCase{"TabSpaceNegative", "[Setting]\nTabSpace=-3\n", TabBoxShows("-3\n")},
                      ReadCase{"ReturnRightTwo", "[Setting]\nReturnRight=2\n",
                               [](TfrmMain& w) { ExpectWrap(w, true); }},
                      ReadCase{"ReturnRight256", "[Setting]\nReturnRight=256\n",
                               [](TfrmMain& w) { ExpectWrap(w, false); }},
                      ReadCase{"CommentColorZero", "[Setting]\nCommentColor=0\n",
                               [](TfrmMain& w) { ExpectOptions(w, false, false, false); }},
                      ReadCase{"ColBoldMinusOneColColorNoNumber", "[Setting]\nColBold=-1\nColColor=on\n",
                               [](TfrmMain& w) { ExpectOptions(w, true, true, false); }},
                      ReadCase{"FontCharset384", "[Setting]\nFontCharset=384\n",
                               FontIs([](TOutputFont& f) { f.Charset = 128; })},
                      ReadCase{"FontCharsetMinusOne", "[Setting]\nFontCharset=-1\n",
                               FontIs([](TOutputFont& f) { f.Charset = 255; })},
                      ReadCase{"FontEverything",
                               "[Setting]\nFontColor=$FF\nFontHeight=16\nFontName=Courier New\nFontItalic=1\n"
                               "FontStrikeOut=257\n",
                               FontIs([](TOutputFont& f) {
                                   // Read from $FF, the same hexadecimal form as for the tab
                                   // width.
                                   f.Color = 255;
                                   // A positive height is kept with its sign and is not turned
                                   // into a negative one.
                                   f.Height = 16;
                                   f.Name = QStringLiteral("Courier New");
                                   // StrikeOut comes from 257, whose low byte is 1. Bold and
                                   // underline are absent from the store and stay off.
                                   f.Italic = f.StrikeOut = true;
                               })},
                      ReadCase{"FontNameEmpty", "[Setting]\nFontName=\nFontHeight=-16\n",
                               FontIs([](TOutputFont& f) { f.Height = -16; })},
                      // Counted in Shift-JIS: two bytes a full-width character, one a half-width one.
                      ReadCase{"FontNameOfTheDfpFaceKept", "[Setting]\nFontName=ＤＦＰ中太丸ゴシック体\n",
                               FontIs([](TOutputFont& f) { f.Name = Q("ＤＦＰ中太丸ゴシック体"); })},
                      ReadCase{"FontNameOf31BytesKept", "[Setting]\nFontName=aあいうえおかきくけこさしすせそ\n",
                               FontIs([](TOutputFont& f) { f.Name = Q("aあいうえおかきくけこさしすせそ"); })},
                      ReadCase{"FontNameCutBeforeACharacterThatWouldSplit",
                               "[Setting]\nFontName=aあいうえおかきくけこさしすせそたa\n",
                               FontIs([](TOutputFont& f) { f.Name = Q("aあいうえおかきくけこさしすせそ"); })},
                      ReadCase{"FontNameOfHalfWidthKanaCutAt31",
                               "[Setting]\nFontName=ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑ\n",
                               FontIs([](TOutputFont& f) { f.Name = Q("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏ"); })},
                      // Neither is in Shift-JIS: one byte each, as the "?" they become there.
                      ReadCase{"FontNameOfCharactersShiftJisLacksCountsOneEach",
                               "[Setting]\nFontName=ąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąą😀x\n",
                               FontIs([](TOutputFont& f) { f.Name = Q("ąąąąąąąąąąąąąąąąąąąąąąąąąąąąąąą"); })},
                      ReadCase{"CopyFormattedZero", "[Setting]\nCopyFormatted=0\n", CopyFormatted(false)},
                      ReadCase{"CopyFormatted256", "[Setting]\nCopyFormatted=256\n", CopyFormatted(false)},
                      ReadCase{"CopyFormattedNoNumber", "[Setting]\nCopyFormatted=off\n", CopyFormatted(true)},
                      ReadCase{"SyntaxColorTwo", "[Setting]\nSyntaxColor=2\n",
                               ItemChecked(&TfrmMain::mnuSyntaxColor, true)},
                      ReadCase{"SyntaxColor256", "[Setting]\nSyntaxColor=256\n",
                               ItemChecked(&TfrmMain::mnuSyntaxColor, false)},
                      ReadCase{"SyntaxColorNoNumber", "[Setting]\nSyntaxColor=on\n",
                               ItemChecked(&TfrmMain::mnuSyntaxColor, false)},
                      ReadCase{"StripHeaderZero", "[Setting]\nStripHeader=0\n",
                               ItemChecked(&TfrmMain::mnuStripHeader, false)},
                      ReadCase{"StripHeaderNoNumber", "[Setting]\nStripHeader=no\n",
                               ItemChecked(&TfrmMain::mnuStripHeader, false)},
                      ReadCase{"StripHeaderAbsent", "[Setting]\nColBold=1\n",
                               ItemChecked(&TfrmMain::mnuStripHeader, false)},
                      // A store from the time the item started ticked keeps it.
                      ReadCase{"StripHeaderOneKept", "[Setting]\nStripHeader=1\n",
                               ItemChecked(&TfrmMain::mnuStripHeader, true)},
                      ReadCase{"PreviewTwoAtItsWidth", "[Setting]\nPreview=2\nPreviewWidth=$FA\n",
                               PreviewShown(250)},
                      ReadCase{"PreviewNoNumber", "[Setting]\nPreview=yes\nPreviewWidth=250\n",
                               PreviewHidden(250)},
                      ReadCase{"PreviewWidthNoNumber", "[Setting]\nPreview=1\nPreviewWidth=wide\n",
                               PreviewShown(300)},
                      ReadCase{"PreviewWidthZero", "[Setting]\nPreview=1\nPreviewWidth=0\n", PreviewShown(300)},
                      ReadCase{"PreviewWidthNegative", "[Setting]\nPreviewWidth=-40\n", PreviewHidden(300)},
                      ReadCase{"GeometryIsTheOuterRectangle", Geometry(30, 40, 700, 300),
                               OuterIs({30, 40, 700, 300})},
                      // The title bar comes down onto the screen, and a grip of it in from the left.
                      ReadCase{"GeometryPartlyOffTheScreenKeepsAGrip", Geometry(-699, -50, 700, 200),
                               OuterIs({-660, 0, 700, 200})},
                      ReadCase{"GeometryOutsideEveryScreenMoved", Geometry(5000, 5000, 700, 200),
                               OnPrimaryScreenSized({700, 200})},
                      ReadCase{"GeometryJustLeftOfTheScreenMoved", Geometry(-700, 10, 700, 200),
                               OnPrimaryScreenSized({700, 200})},
                      ReadCase{"GeometryAtTheEndsOfTheRangeMoved", Geometry(2147483647, -2147483647 - 1, 700, 200),
                               OnPrimaryScreenSized({700, 200})},
                      ReadCase{"GeometryCornerAtTheEndsOfTheRangeMoved",
                               "[Startup]\nLeft=2147483647\nTop=-2147483648\n", OnPrimaryScreenSized({610, 450})},
                      ReadCase{"GeometryEverythingAtTheEndsOfTheRange",
                               Geometry(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647),
                               OnPrimaryScreenSized(QGuiApplication::primaryScreen()->availableGeometry().size())},
                      // No size gives the least size that shows the menu bar and
                      // the panel with every button whole.
                      ReadCase{"GeometryOfNoSizeKeepsThePlace", Geometry(30, 40, 0, -2147483647 - 1),
                               [](TfrmMain& w) {
                                   // The unusable size must not cost the window its stored corner.
                                   EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(30, 40));
                                   // Compared without the frame, since the least size is that of
                                   // the window's contents.
                                   EXPECT_EQ(w.geometry().size(), w.SmallestWholeSize());
                                   EXPECT_EQ(w.Panel1->height(), 67);
                                   // Mapped into the window's coordinates, as the panel's own
                                   // position counts from its parent, which need not be the
                                   // window.
                                   const int panelTop = w.Panel1->mapTo(&w, QPoint(0, 0)).y();
                                   // The panel may touch the menu bar but not slide under it.
                                   EXPECT_GE(panelTop, w.MainMenu->height());
                                   // The panel's lower edge has to meet the window's, with nothing
                                   // of it cut off.
                                   EXPECT_EQ(panelTop + w.Panel1->height(), w.height());
                                   // right() is the last column inside the button, so one more
                                   // gives the width the panel needs to show it whole.
                                   EXPECT_GE(w.Panel1->width(), w.cmdExit->geometry().right() + 1);
                               }},
                      // Too narrow to resize by its title bar: raised; the height is the user's.
                      ReadCase{"GeometryBelowTheLeastWidthRaised", Geometry(30, 40, 60, 300), WidthRaised},
                      // The user's own narrow window, which cuts off the right-hand buttons.
                      ReadCase{"GeometryNarrowerThanThePanelKept", Geometry(30, 40, 502, 300),
                               OuterIs({30, 40, 502, 300})}),
    CaseName());

// ---- stored values that cannot be used

struct BadValueCase {
    const char* name;
    QByteArray store;
    // The one box text expected, in UTF-8; it names the value at which the load stopped.
    const char* message;
    // Looks at both sides of the stop: values read before it are applied, later ones are not.
    std::function<void(TfrmMain&)> check;
};

// Kept apart from ReadTest because each case here expects a message and an unchanged store.
class BadValueTest : public SettingsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, StartShowsTheMessageAndKeepsWhatWasLoadedBefore)
{
    WriteStore(GetParam().store);
    const QByteArray before = StoreText();
    // Exactly one box: the load gives up at the first bad value instead of reporting each in turn.
    EXPECT_EQ(Start(), Texts{Q(GetParam().message)});
    // A failed load must still leave a usable window, and the check below needs one.
    ASSERT_TRUE(W().isVisible());
    GetParam().check(W());
    // The load stopped before writing the pitch and the size.
    EXPECT_EQ(StoreText(), before);
}

// ReturnRight comes before the tab width, the font after it.
const QByteArray kAroundTabSpace = "ReturnRight=1\nFontHeight=-20\n";

// Expects the wrap setting, read before the tab width, to be applied and the font height of -20
// after it to be ignored. The tab box is empty rather than "2", so the failed read does not leave
// the old text standing.
void TabBoxEmptyFontDesigned(TfrmMain& w)
{
    ExpectWrap(w, true);
    EXPECT_EQ(w.mmoTabSpace->toPlainText(), QString());
    EXPECT_EQ(w.mmoHTML->OutputFont(), TOutputFont::Designed());
}

// Two kinds of failure are told apart. A byte array, a list made by an unquoted comma and a
// variant exist but are no text, so the message speaks of a wrong data type, even where the digits
// are plain to see. An invalid or undecodable value counts as one that could not be fetched. In
// the geometry case Left=300 is applied, while Height=200, which comes after the bad Top, is not.
INSTANTIATE_TEST_SUITE_P(
    Values, BadValueTest,
    ::testing::Values(
        BadValueCase{"ByteArray", "[Setting]\nTabSpace=@ByteArray(5)\n" + kAroundTabSpace,
                     "'TabSpace' のデータ型が不正です.", TabBoxEmptyFontDesigned},
        BadValueCase{"List", "[Setting]\nTabSpace=1, 2\n" + kAroundTabSpace, "'TabSpace' のデータ型が不正です.",
                     TabBoxEmptyFontDesigned},
        BadValueCase{"VariantOfAnInteger",
                     "[Setting]\nTabSpace=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n" + kAroundTabSpace,
                     "'TabSpace' のデータ型が不正です.", TabBoxEmptyFontDesigned},
        BadValueCase{"Invalid", "[Setting]\nFontColor=255\nFontHeight=@Invalid()\nFontName=Courier New\n",
                     "'FontHeight' の取得に失敗しました.", FontIs([](TOutputFont& f) { f.Color = 255; })},
        // What was read before is applied; the rest keeps its first-start value.
        BadValueCase{"PartlyUnreadableGeometry", "[Startup]\nLeft=300\nTop=@Invalid()\nHeight=200\n",
                     "'Top' の取得に失敗しました.", OuterIs({300, 100, 610, 450})},
        BadValueCase{"UndecodableVariant",
                     "[Setting]\nFontHeight=-20\nFontName=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x5fxx)\nFontBold=1\n",
                     "'FontName' の取得に失敗しました.", FontIs([](TOutputFont& f) { f.Height = -20; })}),
    CaseName());

// Left is the first value read, so nothing else in this store may take effect, though the rest of
// it is well-formed. The box is examined while it is still open, which the plain Start() cannot
// do.
TEST_F(SettingsTest, LeftOfAnotherTypeIsReportedBeforeTheWindowShowsAndTheWindowStillOpens)
{
    WriteStore("[Startup]\nLeft=@ByteArray(5)\n[Setting]\nColBold=1\nTabSpace=7\nFontHeight=-20\n");
    QString text;
    bool windowHidden = false;
    // Create() does not return until the box is answered, so the checks on the hidden window have
    // to run from the second function, while the first is still under way.
    const bool shown = test::AnswerModal([this] { window_ = TfrmMain::Create(); },
                                         [&](QWidget* modal) {
                                             auto* box = qobject_cast<QMessageBox*>(modal);
                                             // An assertion in here ends this function alone; the
                                             // text and the flag then keep their initial values
                                             // and fail the checks below.
                                             ASSERT_NE(box, nullptr);
                                             text = box->text();
                                             // window_ is still empty at this moment, as Create()
                                             // has not returned, so the window is reached through
                                             // the global pointer.
                                             windowHidden = frmMain != nullptr && !frmMain->isVisible();
                                             // Closes the box and lets the creation go on.
                                             box->buttons().first()->click();
                                         });
    ASSERT_TRUE(shown);
    EXPECT_EQ(text, Q("'Left' のデータ型が不正です."));
    EXPECT_TRUE(windowHidden);
    EXPECT_TRUE(W().isVisible());
    // The rectangle keeps its first-start values.
    EXPECT_EQ(W().frameGeometry(), QRect(20, 100, 610, 450));
    // ColBold=1 is in the store but was never read, so the option is off.
    ExpectOptions(W(), true, false, false);
    // No line break at the end: the load did not get as far as the tab box, and neither "7" nor
    // the load's own form of the default appears.
    EXPECT_EQ(W().mmoTabSpace->toPlainText(), QStringLiteral("2"));
    EXPECT_EQ(W().mmoHTML->OutputFont(), TOutputFont::Designed());
    // Values never read keep the window's own states, which are the store's
    // defaults.
    EXPECT_FALSE(W().mnuStripHeader->isChecked());
    EXPECT_TRUE(W().mnuCopyFormatted->isChecked());

    // The exit stores every value as text again; the start after it is clean.
    const int left = W().frameGeometry().left();
    EXPECT_EQ(Exit(), Texts{});
    // The byte array that stopped the load has been replaced by a plain number, so the fault does
    // not come back.
    EXPECT_EQ(Stored().at("Startup/Left"), QString::number(left));
    // The exit writes the window's state over the stored 1, though that value was never shown to
    // the user.
    EXPECT_EQ(Stored().at("Setting/ColBold"), QStringLiteral("0"));
    EXPECT_EQ(Start(), Texts{});
    EXPECT_EQ(W().frameGeometry().left(), left);
}

// The two directions differ in order: the load reads ReturnRight before the tab width, the exit
// writes it after. A failure at the tab width therefore leaves ReturnRight unsaved.
TEST_F(SettingsTest, TabSpaceOfAnotherTypeStopsTheExitAndKeepsItsType)
{
    WriteStore("[Setting]\nTabSpace=@ByteArray(5)\n");
    EXPECT_EQ(Start(), Texts{Q("'TabSpace' のデータ型が不正です.")});
    // The failed load emptied the box, so the exit tries to read a number from an empty text and
    // quotes it in the message.
    EXPECT_EQ(Exit(), Texts{Q("'' は数値ではありません.")});
    // The save stopped before writing this value, so the byte array is still there and the next
    // start will report it again.
    EXPECT_EQ(Stored().at("Setting/TabSpace"), QStringLiteral("<QByteArray>"));
    // Written just now, since it was absent from the store: the values ahead of the tab width are
    // saved.
    EXPECT_EQ(Stored().at("Setting/ColColor"), QStringLiteral("0"));
    // Absent and not merely unchanged, because this store never held it.
    EXPECT_EQ(Stored().count("Setting/ReturnRight"), 0U);
}

// ---- the exit

struct WindowStateCase {
    const char* name;
    // Brings the window into the state it has when it is destroyed.
    std::function<void(QWidget&)> set;
    // False means that the exit must leave the whole store alone, options included, and not just
    // the rectangle.
    bool saves;
};

class WindowStateTest : public SettingsTest, public ::testing::WithParamInterface<WindowStateCase> {};

TEST_P(WindowStateTest, OnlyANormalOrMinimisedWindowIsSaved)
{
    // The first run gives a complete store with default values, which the second run either leaves
    // as it is or overwrites.
    Start();
    EXPECT_EQ(Exit(), Texts{});
    const QByteArray before = StoreText();

    Start();
    PlaceOuter({30, 40, 700, 300});
    W().chkColBold->setChecked(true);
    W().mnuReturnRight->trigger();
    W().mmoTabSpace->setPlainText(QStringLiteral("9"));
    // Comes last, as the window can be placed and measured only while it is in its normal state.
    GetParam().set(W());
    EXPECT_EQ(Exit(), Texts{});

    if (!GetParam().saves) {
        // Byte for byte the same: the second start wrote the pitch and the size again, but with
        // the texts already there.
        EXPECT_EQ(StoreText(), before);
        return;
    }
    // Minimised from the title bar: the rectangle it had before.
    std::map<QString, QString> expected = FirstExitAtThePlacedRectangle();
    // The other values keep the first exit's texts, as the test does not touch them.
    expected["Setting/ColBold"] = "1";
    expected["Setting/ReturnRight"] = "1";
    expected["Setting/TabSpace"] = "9";
    EXPECT_EQ(Stored(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    States, WindowStateTest,
    ::testing::Values(WindowStateCase{"Maximised", [](QWidget& w) { w.showMaximized(); }, false},
                      WindowStateCase{"FullScreen", [](QWidget& w) { w.showFullScreen(); }, false},
                      WindowStateCase{"MinimisedWhileMaximised",
                                      [](QWidget& w) {
                                          // Minimising adds to the maximised state instead of
                                          // replacing it, so the window still counts as maximised
                                          // and is not saved.
                                          w.showMaximized();
                                          w.showMinimized();
                                      },
                                      false},
                      WindowStateCase{"Minimised", [](QWidget& w) { w.showMinimized(); }, true},
                      WindowStateCase{"HiddenBeforeTheExit", [](QWidget& w) { w.hide(); }, true}),
    CaseName());

struct TabBoxCase {
    const char* name;
    // Typed into the box, and for a case that saves also the text expected in the store. Such a
    // case must use the plain decimal form: "$10" would be stored as "16".
    const char* text;
    const char* message;  // null: the exit saves everything
};

class TabBoxAtExitTest : public SettingsTest, public ::testing::WithParamInterface<TabBoxCase> {};

// Changes values on both sides of the tab width in the order of saving, so that the store shows
// exactly where the exit stopped.
TEST_P(TabBoxAtExitTest, ATabWidthThatIsNoNumberStopsTheSaveThere)
{
    // Fills the store first, so that a value the second exit does not reach has an old text to
    // keep.
    Start();
    EXPECT_EQ(Exit(), Texts{});

    Start();
    PlaceOuter({30, 40, 700, 300});
    W().chkCommentColor->setChecked(false);
    W().chkColBold->setChecked(true);
    W().chkColColor->setChecked(true);
    W().mnuReturnRight->trigger();
    W().mmoTabSpace->setPlainText(QString::fromUtf8(GetParam().text));
    TOutputFont font = W().mmoHTML->OutputFont();
    font.Height = -20;
    font.Bold = true;
    W().mmoHTML->SetOutputFont(font);

    // Starts with what is saved ahead of the tab width: the rectangle and the three colour
    // options. The values behind it are added further down, for the case without a message.
    std::map<QString, QString> expected = FirstExitAtThePlacedRectangle();
    expected["Setting/CommentColor"] = "0";
    expected["Setting/ColBold"] = "1";
    expected["Setting/ColColor"] = "1";
    if (GetParam().message != nullptr) {
        // The message quotes the box's text, and there is just one: the save does not go on to the
        // later values.
        EXPECT_EQ(Exit(), Texts{Q(GetParam().message)});
        // TabSpace, ReturnRight and the font keep what the store held.
        EXPECT_EQ(Stored(), expected);
        return;
    }
    EXPECT_EQ(Exit(), Texts{});
    expected["Setting/TabSpace"] = QString::fromUtf8(GetParam().text);
    expected["Setting/ReturnRight"] = "1";
    expected["Setting/FontHeight"] = "-20";
    // Follows from the new height: 20 * 72 / 96 = 15.
    expected["Setting/FontSize"] = "15";
    expected["Setting/FontBold"] = "1";
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Start(), Texts{});
    // The same number comes back, with the line break the load adds.
    EXPECT_EQ(W().mmoTabSpace->toPlainText(), QString::fromUtf8(GetParam().text) + u'\n');
}

// An empty box is an error, not a zero or the default. A negative width passes: the exit asks for
// a number and does not check its range.
INSTANTIATE_TEST_SUITE_P(TabBox, TabBoxAtExitTest,
                         ::testing::Values(TabBoxCase{"NoNumber", "abc", "'abc' は数値ではありません."},
                                           TabBoxCase{"Empty", "", "'' は数値ではありません."},
                                           TabBoxCase{"Negative", "-3", nullptr}),
                         CaseName());

// ---- a store that cannot be written

void MakeFile(const QString& path)
{
    // Opening for writing creates the empty file; it is closed at the end of the function.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(SettingsTest, StoreFolderThatIsAFileLosesTheWritesAndSaysSo)
{
    // A file now stands where the store's folder belongs, so neither the folder nor the store in
    // it can be created.
    MakeFile(Folder());
    // The pitch is the first value the load writes, so it is the one named. Reading fails quietly,
    // as an absent store is a normal first start.
    EXPECT_EQ(Start(), Texts{Q("'FontPitch' の設定に失敗しました.")});
    EXPECT_EQ(W().frameGeometry(), QRect(20, 100, 610, 450));
    // The exit starts with the window's left edge and stops at that first failed write.
    EXPECT_EQ(Exit(), Texts{Q("'Left' の設定に失敗しました.")});

    // Nothing else is lost: once the store can be written, the next run writes it whole.
    ASSERT_TRUE(QFile::remove(Folder()));
    // The same process goes on with a new window, so this also shows that the earlier failures
    // leave nothing behind.
    EXPECT_EQ(Start(), Texts{});
    EXPECT_EQ(Exit(), Texts{});
    EXPECT_EQ(Stored(), kFirstExit);
}

TEST_F(SettingsTest, StoreFileThatIsAFolderLosesTheWritesAndSaysSo)
{
    // Makes a folder under the store's file name, so the parent exists but the store cannot be
    // opened as a file.
    ASSERT_TRUE(QDir().mkpath(StorePath()));
    EXPECT_EQ(Start(), Texts{Q("'FontPitch' の設定に失敗しました.")});
    EXPECT_EQ(Exit(), Texts{Q("'Left' の設定に失敗しました.")});
}

// Permissions do not stop the superuser; the immutable flag does, where the
// file system has one.
class ReadOnlyStoreTest : public SettingsTest {
protected:
    // Undoes the protection before the base class closes the window, whose save would otherwise
    // fail, and before the temporary folder is removed. The immutable flag goes first, because
    // permissions cannot be changed while it is set. A path that does not exist is simply passed
    // over.
    void TearDown() override
    {
        for (const QString& path : {StorePath(), Folder()})
            SetImmutable(path, false);
        QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(StorePath(), QFile::ReadOwner | QFile::WriteOwner);
        SettingsTest::TearDown();
    }

    // Skips the test where the path cannot be made read-only.
    void MakeReadOnly(const QString& path)
    {
        if (geteuid() != 0) {
            const bool folder = QFileInfo(path).isDir();
            // A folder keeps its execute permission: without it the store inside could not even be
            // reached, which is a different failure from one that cannot be written.
            ASSERT_TRUE(
                QFile::setPermissions(path, folder ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner));
            return;
        }
        // The skip returns from this function alone, so each caller has to ask IsSkipped() and
        // return by itself.
        if (!SetImmutable(path, true))
            GTEST_SKIP() << "no immutable flag here, and permissions do not stop the superuser";
    }

private:
    // Returns false when the path cannot be opened, when the file system has no such flags or when
    // setting them is refused.
    static bool SetImmutable(const QString& path, bool on)
    {
        // Read access is enough for changing flags, and it is the one way to open a folder.
        // O_NONBLOCK keeps the open from waiting.
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            // The flags are read first and just one bit is changed, since the call that sets them
            // replaces the whole set.
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        // Reached on success and on failure alike, so the descriptor is not leaked.
        close(fd);
        return done;
    }
};

// Writing a value that the file already holds is no loss and raises no message; the first value
// that differs does.
TEST_F(ReadOnlyStoreTest, ReadOnlyFileNamesTheFirstValueThatChanged)
{
    Start();
    EXPECT_EQ(Exit(), Texts{});
    const QByteArray saved = StoreText();
    // Protected only after a full run has filled it, so that the next load finds its pitch and
    // size in place.
    MakeReadOnly(StorePath());
    if (IsSkipped())
        return;

    // Everything the load writes is there already: nothing is lost.
    EXPECT_EQ(Start(), Texts{});
    W().chkColBold->setChecked(true);
    // Values written earlier with unchanged texts do not count as failures, so the message names
    // the one box that was ticked and not Left.
    EXPECT_EQ(Exit(), Texts{Q("'ColBold' の設定に失敗しました.")});
    EXPECT_EQ(StoreText(), saved);
}

TEST_F(ReadOnlyStoreTest, ReadOnlyFolderWithoutAFile)
{
    // The folder is there but the store is not, so the file would have to be created in a folder
    // that refuses it.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    MakeReadOnly(Folder());
    if (IsSkipped())
        return;
    // Ends like the case with no usable folder: the first write of the load and the first of the
    // exit are named.
    EXPECT_EQ(Start(), Texts{Q("'FontPitch' の設定に失敗しました.")});
    EXPECT_EQ(Exit(), Texts{Q("'Left' の設定に失敗しました.")});
    EXPECT_FALSE(QFile::exists(StorePath()));
}

TEST_F(ReadOnlyStoreTest, TheLoadStopsAtTheWriteThatFails)
{
    // The pitch is left out on purpose: the load has to write it, and that is the write that
    // fails.
    WriteStore("[Setting]\nFontHeight=-20\nFontBold=1\nFontItalic=1\n");
    const QByteArray stored = StoreText();
    MakeReadOnly(StorePath());
    if (IsSkipped())
        return;

    // The pitch is written between the height and the styles.
    EXPECT_EQ(Start(), Texts{Q("'FontPitch' の設定に失敗しました.")});
    // FontIs() builds a check, which is called on the window at once. It expects the height of -20
    // and the designed styles, so the stored bold and italic were not reached.
    FontIs([](TOutputFont& f) { f.Height = -20; })(W());
    EXPECT_EQ(StoreText(), stored);
}

}  // namespace
}  // namespace vintrel
