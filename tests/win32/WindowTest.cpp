// The Windows window built for real and driven by its messages, as a user's
// clicks and keys reach it: the clipboard command against the core's
// converter and code block, the options between box and menu, the failure
// path, the settings kept across a restart, the help window.

#include <gtest/gtest.h>

#include <cstring>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "convert/ExportHeader.h"
#include "convert/HtmlBlock.h"
#include "convert/HtmlConverter.h"
#include "convert/LineBreaks.h"
#include "shared/Language.h"
#include "win32/Clipboard.h"
#include "win32/FailureBox.h"
#include "win32/HelpWindow.h"
#include "win32/MainWindow.h"
#include "win32/SettingsStores.h"
#include "win32/Wide.h"

#include <shlobj.h>

namespace vintrel::win32 {
namespace {

// Collects what the window reports, in order. Tests compare the whole vector, so an extra or
// repeated message fails them as surely as a wrong one.
std::vector<std::string> shownFailures;

void RecordFailure(const std::string& text)
{
    shownFailures.push_back(text);
}

// Holds the clipboard open for one scope. The scope has to end before the window under test is
// clicked, because the window must open the clipboard itself.
class TClipboardAccess {
public:
    TClipboardAccess() { EXPECT_NE(OpenClipboard(nullptr), FALSE); }
    ~TClipboardAccess() { CloseClipboard(); }
    TClipboardAccess(const TClipboardAccess&) = delete;
    TClipboardAccess& operator=(const TClipboardAccess&) = delete;
};

// The caller must already hold the clipboard open. The block is moveable global memory, as
// SetClipboardData requires, and is not freed here because the clipboard owns it once it has been
// accepted.
void PutBlock(UINT format, const void* data, std::size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    SetClipboardData(format, block);
}

void OfferText(const std::string& utf8)
{
    const TClipboardAccess open;
    // Emptying drops every format, so an HTML flavour left by an earlier conversion cannot be
    // mistaken for a new one.
    EmptyClipboard();
    const std::wstring wide = Wide(utf8);
    // The size counts bytes and includes the terminator: "x\r\n" is 3 characters, so (3 + 1) * 2 =
    // 8 bytes.
    PutBlock(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

// Copies the bytes out while the clipboard is still open, since the handle belongs to the
// clipboard. An absent format gives an empty string. GlobalSize may be rounded up beyond what was
// stored, so the text readers below cut at the first zero.
std::string Flavour(UINT format)
{
    const TClipboardAccess open;
    HANDLE data = GetClipboardData(format);
    if (data == nullptr)
        return {};
    const auto* start = static_cast<const char*>(GlobalLock(data));
    std::string bytes(start, GlobalSize(data));
    GlobalUnlock(data);
    return bytes;
}

std::string ClipboardUnicodeText()
{
    const std::string bytes = Flavour(CF_UNICODETEXT);
    std::wstring wide(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    return Utf8(wide.substr(0, wide.find(L'\0')));
}

std::string ClipboardHtmlFlavour()
{
    const std::string bytes = Flavour(RegisterClipboardFormatW(kHtmlFormatName));
    return bytes.substr(0, bytes.find('\0'));
}

// Reads at most 255 characters, enough for captions and the tab width. Tests read the output area
// through AreaText instead.
std::wstring Text(HWND control)
{
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return text;
}

bool BoxChecked(HWND box)
{
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A run that inherits the last one's settings would test those.
        RegDeleteTreeW(HKEY_CURRENT_USER, ProgramRegistryKey().c_str());
        // The list is cleared and the recorder installed before Open, because a window can already
        // report a failure while it loads its settings.
        shownFailures.clear();
        SetFailureShower(RecordFailure);
        window = Open();
    }

    void TearDown() override
    {
        // The order matters: the window goes first, then the quit message it may have posted, and
        // the registry key last, so that nothing the window wrote is left for the next test.
        window.reset();
        ForgetQuit();
        SetFailureShower(nullptr);
        RegDeleteTreeW(HKEY_CURRENT_USER, ProgramRegistryKey().c_str());
    }

    // A closed main window asks the loop to end; no loop runs here.
    static void ForgetQuit()
    {
        MSG quit{};
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE) {
        }
    }

    static std::unique_ptr<TMainWindow> Open()
    {
        // Every window gets its own store on the same key, which is how a second Open sees what an
        // earlier window saved.
        return TMainWindow::Create(std::make_unique<TRegistryStore>(ProgramRegistryKey()));
    }

    // BM_CLICK is sent, not posted, so the command has run by the time this returns and a test can
    // check at once. Only work the window leaves for its message loop still needs Pump.
    void Click(HWND button) const { SendMessageW(button, BM_CLICK, 0, 0); }
    // A zero high word and a zero LPARAM are what WM_COMMAND carries for a menu choice, as opposed
    // to a control's notification.
    void Choose(WORD item) const { SendMessageW(window->frmMain, WM_COMMAND, MAKEWPARAM(item, 0), 0); }
    void SetTabSpace(const wchar_t* text) const { SetWindowTextW(window->mmoTabSpace, text); }

    std::unique_ptr<TMainWindow> window;
};

// The fragment's code block names the first of its faces this computer has,
// or none of them first.
bool IsBlockOf(const std::string& html, const std::string& fragment)
{
    if (html == HtmlBlock(fragment))
        return true;
    for (const std::string_view face : kHtmlBlockFaces) {
        if (html == HtmlBlock(fragment, face))
            return true;
    }
    return false;
}

// The CF_HTML header gives its offsets in bytes, so they index the UTF-8 string directly, with no
// conversion.
std::string FragmentOf(const std::string& cfHtml)
{
    const auto offset = [&](const char* name) {
        // Steps over the name and its colon and reads up to ten digits: "StartFragment:0000000105"
        // gives 105. The first match is the header entry, since the header stands before the
        // fragment markers.
        return std::stoul(cfHtml.substr(cfHtml.find(name) + std::strlen(name) + 1, 10));
    };
    const std::size_t start = offset("StartFragment");
    return cfHtml.substr(start, offset("EndFragment") - start);
}

TEST_F(WindowTest, TheClipboardCommandGivesTheCoresFragmentAndCodeBlockUnderEveryOptionSet)
{
    // The sources cover CR LF, LF alone, CR alone, characters that HTML must escape, text outside
    // ASCII, and empty text, which has to convert like any other.
    const std::string kSources[] = {
        "Sub Test()\r\n\tx = 1 ' note <b>\r\nEnd Sub\r\n",
        "Sub Test()\n\tx = 1 ' note\nEnd Sub\n",
        "MsgBox \"Don't\" & a < b\r",
        "' 日本語のコメント\r\n\tDim 名前 As String\r\n",
        "",
    };
    struct TOptionSet {
        const char* name;
        bool colBold;
        bool colColor;
        bool commentOff;
        bool syntax;
        const wchar_t* tabSpace;
    };
    const TOptionSet kOptionSets[] = {
        {"first start", false, false, false, false, L"2"},
        {"column 1 bold and colour", true, true, false, false, L"2"},
        {"no comment colour, tab 4", false, false, true, false, L"4"},
        {"VBA syntax", false, false, false, true, L"$3"},
    };
    for (const TOptionSet& set : kOptionSets) {
        // The new window is built before the old one is destroyed. Each set needs a window in its
        // first-start state, because the clicks below toggle: an option that was already on would
        // be switched off.
        window = Open();
        if (set.colBold)
            Click(window->chkColBold);
        // Two options are set through their boxes and two through the menu, so both routes have to
        // reach the converter.
        if (set.colColor)
            Choose(kIdMenuColColor);
        if (set.commentOff)
            Click(window->chkCommentColor);
        if (set.syntax)
            Choose(kIdMenuSyntaxColor);
        SetTabSpace(set.tabSpace);
        TConvertOptions options;
        options.ColBold = set.colBold;
        options.ColColor = set.colColor;
        // Inverted because comment colour is on at first start; the set records the click that
        // turns it off.
        options.CommentColor = !set.commentOff;
        options.SyntaxColor = set.syntax;
        options.TabSpace = Utf8(set.tabSpace);
        for (const std::string& source : kSources) {
            OfferText(source);
            Click(window->cmdConvertClip);
            // The expected text comes from the same core functions, so this checks the window's
            // handling of options, line breaks and clipboard, not the conversion rules themselves.
            const std::string fragment = ConvertSourceToHtml(NormaliseLineBreaks(source), options);
            EXPECT_EQ(window->AreaText(), fragment + "\r\n") << set.name << ": " << source;
            EXPECT_EQ(ClipboardUnicodeText(), fragment + "\r\n") << set.name << ": " << source;
            const std::string html = ClipboardHtmlFlavour();
            EXPECT_TRUE(IsBlockOf(FragmentOf(html), fragment)) << set.name << ": " << html;
            // The whole area is left selected.
            DWORD from = 1;
            DWORD to = 0;
            // The pointers receive full 32-bit positions, while the return value has only 16 bits
            // for each. The starting values 1 and 0 make the check fail if nothing is written.
            SendMessageW(window->mmoHTML, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                         reinterpret_cast<LPARAM>(&to));
            EXPECT_EQ(from, 0U);
            EXPECT_EQ(to, static_cast<DWORD>(GetWindowTextLengthW(window->mmoHTML)));
        }
    }
    EXPECT_TRUE(shownFailures.empty());
}

TEST_F(WindowTest, WithoutTheFormattedCopyOnlyTextGoesOnTheClipboard)
{
    // The item is checked at first start, so choosing it once turns the formatted copy off.
    Choose(kIdMenuCopyFormatted);
    OfferText("a\r\n");
    Click(window->cmdConvertClip);
    // The first break belongs to the converted line; the second is the one the window adds after
    // every result.
    EXPECT_EQ(ClipboardUnicodeText(), "a<br>\r\n\r\n");
    EXPECT_EQ(ClipboardHtmlFlavour(), "");
}

TEST_F(WindowTest, EightBitTextIsReadInTheCodePageOfItsLocale)
{
    {
        const TClipboardAccess open;
        EmptyClipboard();
        // "' 表示" in Shift-JIS: the 0x5C trail byte of 表 must stay inside it.
        const char shiftJis[] = "' \x95\x5C\x8E\xA6\r\n";
        // The size includes the literal's terminator, which CF_TEXT needs.
        PutBlock(CF_TEXT, shiftJis, sizeof shiftJis);
        const LCID japanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT);
        // CF_LOCALE says which code page the CF_TEXT bytes are in. Without it Windows assumes the
        // current input language, and the result would depend on the computer running the test.
        PutBlock(CF_LOCALE, &japanese, sizeof japanese);
    }
    Click(window->cmdConvertClip);
    EXPECT_EQ(window->AreaText(), "<font color=\"#006600\">'&nbsp;表示</font><br>\r\n\r\n");
}

TEST_F(WindowTest, AClipboardWithoutTextChangesNothing)
{
    OfferText("x\r\n");
    // Fills the area first, so that a second click that wrongly cleared it would show.
    Click(window->cmdConvertClip);
    {
        const TClipboardAccess open;
        EmptyClipboard();
        const DWORD picture = 0;
        // Four zero bytes are no usable picture; all that counts is that the clipboard holds a
        // format and no text.
        PutBlock(CF_DIB, &picture, sizeof picture);
    }
    Click(window->cmdConvertClip);
    EXPECT_EQ(window->AreaText(), "x<br>\r\n\r\n");
    EXPECT_TRUE(shownFailures.empty());
}

TEST_F(WindowTest, ATabWidthThatIsNoNumberStopsWithItsMessageAndLeavesTheClipboard)
{
    SetWindowTextW(window->mmoHTML, L"kept?");
    SetTabSpace(L"abc");
    OfferText("\tx\r\n");
    Click(window->cmdConvertClip);
    EXPECT_EQ(shownFailures, std::vector<std::string>{"'abc' は数値ではありません."});
    // The area is emptied even though the conversion fails, whereas the clipboard still holds the
    // source: the failure comes before anything is written there.
    EXPECT_EQ(window->AreaText(), "");
    EXPECT_EQ(ClipboardUnicodeText(), "\tx\r\n");
    // Without a tab the text converts.
    OfferText("x\r\n");
    // The box still holds "abc". The width has to be a number only once a tab is converted.
    Click(window->cmdConvertClip);
    EXPECT_EQ(window->AreaText(), "x<br>\r\n\r\n");
}

TEST_F(WindowTest, AClipboardHeldOpenByAnotherProgramIsAskedAgainThenReported)
{
    OfferText("x\r\n");
    SetWindowTextW(window->mmoHTML, L"kept");
    // Another thread stands for the other program: it holds the clipboard open
    // for longer than the window asks.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread function is a lambda without captures, as CreateThread needs a plain function
    // pointer, so both handles travel through this struct. It lives on the test's stack, so the
    // thread has to finish before the test returns.
    struct THolder {
        HANDLE opened;
        HANDLE release;
    } holder{opened, release};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* parameter) -> DWORD {
            auto* h = static_cast<THolder*>(parameter);
            OpenClipboard(nullptr);
            SetEvent(h->opened);
            // The time limit lets the thread end and free the clipboard even if the event is never
            // set.
            WaitForSingleObject(h->release, 5000);
            CloseClipboard();
            return 0;
        },
        &holder, 0, nullptr);
    // Without this wait the click could reach the clipboard before the thread does, and the
    // conversion would succeed.
    WaitForSingleObject(opened, 5000);
    // Returns only after the window has stopped asking, so the clipboard is held throughout its
    // attempts.
    Click(window->cmdConvertClip);
    SetEvent(release);
    WaitForSingleObject(thread, 5000);
    for (HANDLE handle : {thread, opened, release})
        CloseHandle(handle);
    // One entry: the repeated attempts end in a single message.
    EXPECT_EQ(shownFailures, std::vector<std::string>{"クリップボードを開くことができません."});
    // Nothing was lost: the area as it was, the clipboard too.
    EXPECT_EQ(window->AreaText(), "kept");
    EXPECT_EQ(ClipboardUnicodeText(), "x\r\n");
}

TEST_F(WindowTest, EachOptionBoxAndItsMenuItemStayInStep)
{
    struct TPair {
        HWND box;
        WORD item;
    };
    for (const TPair pair :
         {TPair{window->chkCommentColor, kIdMenuCommentColor}, TPair{window->chkColBold, kIdMenuColBold},
          TPair{window->chkColColor, kIdMenuColColor}}) {
        // The starting state is read, not assumed, since the comment box starts on and the other
        // two off. The box changes the option and the menu changes it back, so each direction of
        // the link is tested and the state is restored.
        const bool before = BoxChecked(pair.box);
        EXPECT_EQ(window->Checked(pair.item), before);
        Click(pair.box);
        EXPECT_EQ(BoxChecked(pair.box), !before);
        EXPECT_EQ(window->Checked(pair.item), !before);
        Choose(pair.item);
        EXPECT_EQ(BoxChecked(pair.box), before);
        EXPECT_EQ(window->Checked(pair.item), before);
    }
}

TEST_F(WindowTest, TheFirstStartShowsTheDesignedStateAndWritesOnlyPitchAndSize)
{
    EXPECT_EQ(Text(window->frmMain), L"Vintrel  ソースコード->HTML変換");
    EXPECT_EQ(Text(window->cmdConvertClip), L"Clip-->Convert-->Clip");
    EXPECT_EQ(Text(window->cmdExit), L"Exit(&X)");
    EXPECT_EQ(Text(window->Label1), L"タブ間隔");
    EXPECT_TRUE(BoxChecked(window->chkCommentColor));
    EXPECT_FALSE(BoxChecked(window->chkColBold));
    EXPECT_TRUE(window->Checked(kIdMenuCopyFormatted));
    EXPECT_FALSE(window->Checked(kIdMenuReturnRight));
    EXPECT_EQ(Text(window->mmoTabSpace), L"2");
    EXPECT_EQ(GetFocus(), window->cmdConvertClip);
    RECT outer{};
    GetWindowRect(window->frmMain, &outer);
    EXPECT_EQ(outer.left, 20);
    EXPECT_EQ(outer.top, 100);
    EXPECT_EQ(outer.right - outer.left, 610);
    EXPECT_EQ(outer.bottom - outer.top, 450);

    TRegistryStore store(ProgramRegistryKey());
    // "none" is the default handed to ReadString, so getting it back means that the value was
    // never written.
    EXPECT_EQ(store.ReadString("Setting", "FontPitch", "none"), "fpDefault");
    EXPECT_EQ(store.ReadString("Setting", "FontSize", "none"), "9");
    EXPECT_EQ(store.ReadString("Setting", "CommentColor", "none"), "none");
    EXPECT_EQ(store.ReadString("Startup", "Left", "none"), "none");
}

TEST_F(WindowTest, SettingsAreKeptAcrossARestart)
{
    Click(window->chkColBold);
    Choose(kIdMenuSyntaxColor);
    Choose(kIdMenuReturnRight);
    // Typed in hexadecimal and stored in decimal: 0x10 comes back as 16, in the registry and in
    // the reopened window.
    SetTabSpace(L"0x10");
    SetWindowPos(window->frmMain, nullptr, 40, 50, 700, 500, SWP_NOZORDER);
    TAreaFont font = window->AreaFont();
    font.Name = "ＭＳ ゴシック";
    // A negative height is the character height in pixels. At 96 dots per inch 16 pixels are 16 *
    // 72 / 96 = 12 points, the FontSize expected below.
    font.Height = -16;
    font.Italic = true;
    window->SetAreaFont(font);
    // Closing is what saves the settings. The store is read afterwards, before a new window can
    // write anything.
    window->Close();
    ForgetQuit();

    TRegistryStore store(ProgramRegistryKey());
    EXPECT_EQ(store.ReadString("Setting", "TabSpace", ""), "16");
    EXPECT_EQ(store.ReadString("Setting", "ColBold", ""), "1");
    // This option was never touched, yet it is stored: closing writes unchanged settings too,
    // unlike the first start.
    EXPECT_EQ(store.ReadString("Setting", "CommentColor", ""), "1");
    EXPECT_EQ(store.ReadString("Setting", "FontColor", ""), "-2147483640");
    EXPECT_EQ(store.ReadString("Setting", "FontSize", ""), "12");
    EXPECT_EQ(store.ReadString("Setting", "Preview", ""), "0");

    window = Open();
    EXPECT_TRUE(BoxChecked(window->chkColBold));
    EXPECT_TRUE(window->Checked(kIdMenuColBold));
    EXPECT_TRUE(window->Checked(kIdMenuSyntaxColor));
    EXPECT_TRUE(window->Checked(kIdMenuReturnRight));
    EXPECT_EQ(Text(window->mmoTabSpace), L"16");
    EXPECT_EQ(window->AreaFont(), font);
    RECT outer{};
    GetWindowRect(window->frmMain, &outer);
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.right - outer.left, 700);
    // Wrapping on: no horizontal scrolling in the area.
    EXPECT_EQ(GetWindowLongPtrW(window->mmoHTML, GWL_STYLE) & ES_AUTOHSCROLL, 0);
}

TEST_F(WindowTest, AStoredValueOfAnotherTypeIsShownAndTheRestKeepsItsDesignedState)
{
    // The window goes first, so that it cannot write to the key while the test prepares its values
    // there.
    window.reset();
    TRegistryStore store(ProgramRegistryKey());
    store.WriteString("Setting", "ColBold", "1");
    HKEY startup = nullptr;
    // Opens the "Setting" subkey, which the WriteString above has already created. The number is
    // written with the registry call itself because it must have a type other than string.
    RegCreateKeyExW(HKEY_CURRENT_USER, (ProgramRegistryKey() + L"\\Setting").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                    nullptr, &startup, nullptr);
    const DWORD number = 5;
    RegSetValueExW(startup, L"TabSpace", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(startup);
    window = Open();
    EXPECT_EQ(shownFailures, std::vector<std::string>{"'TabSpace' のデータ型が不正です."});
    // The bad value does not undo the good one: the bold column is on, while the width box stays
    // empty and does not fall back to "2".
    EXPECT_TRUE(BoxChecked(window->chkColBold));
    EXPECT_EQ(Text(window->mmoTabSpace), L"");
}

TEST_F(WindowTest, TheWrapToggleKeepsTheTextAndItsPlaceInTheTabOrder)
{
    OfferText("x\r\n");
    Click(window->cmdConvertClip);
    // The toggle replaces the edit control, so window->mmoHTML has to be read again after it; a
    // handle kept from before would be stale.
    Choose(kIdMenuReturnRight);
    EXPECT_TRUE(window->Checked(kIdMenuReturnRight));
    EXPECT_EQ(window->AreaText(), "x<br>\r\n\r\n");
    // Tab order follows the order of the child windows, so the replacement has to take the old
    // control's place: after cmdHelp and, going round, before cmdConvertClip.
    EXPECT_EQ(GetNextDlgTabItem(window->frmMain, window->cmdHelp, FALSE), window->mmoHTML);
    EXPECT_EQ(GetNextDlgTabItem(window->frmMain, window->mmoHTML, FALSE), window->cmdConvertClip);
    Choose(kIdMenuReturnRight);
    EXPECT_EQ(window->AreaText(), "x<br>\r\n\r\n");
}

TEST_F(WindowTest, TheTabOrderAndTheDefaultButtonAreTheDesignedOnes)
{
    const HWND order[] = {window->cmdConvertClip,  window->cmdConvertFile, window->cmdExit,
                          window->chkCommentColor, window->chkColBold,     window->chkColColor,
                          window->mmoTabSpace,     window->cmdHelp,        window->mmoHTML};
    // The remainder closes the ring: after the last entry, the area, the next stop is order[0].
    for (std::size_t k = 0; k < std::size(order); ++k)
        EXPECT_EQ(GetNextDlgTabItem(window->frmMain, order[k], FALSE), order[(k + 1) % std::size(order)]) << k;
    // The low word holds the identifier; the high word only says that there is a default button.
    EXPECT_EQ(LOWORD(SendMessageW(window->frmMain, DM_GETDEFID, 0, 0)), kIdConvertClip);
    // The arrow keys' group is the panel's controls.
    EXPECT_EQ(GetNextDlgGroupItem(window->frmMain, window->cmdHelp, FALSE), window->cmdConvertClip);
    EXPECT_EQ(GetNextDlgGroupItem(window->frmMain, window->cmdConvertClip, TRUE), window->cmdHelp);
}

// Handles what is queued and returns when the queue is empty, without waiting. PreTranslate goes
// first, and a message it takes must not be dispatched as well, or a dialog key would act twice.
void Pump(TMainWindow& window)
{
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (!window.PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// Explorer's drop of paths onto the window.
void Drop(TMainWindow& window, const std::vector<std::wstring>& paths)
{
    std::wstring names;
    for (const std::wstring& path : paths)
        names += path + L'\0';
    // Each path ends in a zero and the list in one more: "a" and "b" become a, 0, b, 0, 0.
    names += L'\0';
    const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    // The offset in bytes from the start of the block to the first path.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    // The block is not freed here: by the rule for WM_DROPFILES, the receiver releases it with
    // DragFinish.
    SendMessageW(window.frmMain, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    Pump(window);
}

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends its result with a backslash, so the name can follow directly. An empty
    // name gives the folder itself, which the drop test uses.
    return std::wstring(folder) + name;
}

TEST_F(WindowTest, ADroppedShiftJisFileConvertsAsTheFileCommandDoes)
{
    const std::wstring path = TempPath(L"VintrelDrop.bas");
    {
        // Lines that end in LF alone break as CR LF in a file.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        const char shiftJis[] = "Sub A()\n\tx = 1 ' \x95\x5C\x8E\xA6\nEnd Sub\n";
        DWORD written = 0;
        // One byte less than the array, so the terminator does not become part of the file.
        WriteFile(file, shiftJis, sizeof shiftJis - 1, &written, nullptr);
        CloseHandle(file);
    }
    Click(window->chkColBold);
    TConvertOptions options;
    options.ColBold = true;
    const std::string fragment = ConvertSourceToHtml("Sub A()\r\n\tx = 1 ' 表示\r\nEnd Sub\r\n", options);

    Drop(*window, {path});
    EXPECT_EQ(window->AreaText(), fragment + "\r\n");
    EXPECT_EQ(ClipboardUnicodeText(), fragment + "\r\n");

    // A folder, or more than one file, is refused and changes nothing.
    Drop(*window, {TempPath(L"")});
    Drop(*window, {path, path});
    EXPECT_EQ(window->AreaText(), fragment + "\r\n");
    EXPECT_TRUE(shownFailures.empty());

    // With the file gone, opening it must fail. The method is called directly, so the message is
    // checked without the drop handling in between.
    DeleteFileW(path.c_str());
    window->ConvertDroppedFile(Utf8(path));
    // An assertion that stops the test, because the next line would read past the end of an empty
    // list.
    ASSERT_EQ(shownFailures.size(), 1U);
    EXPECT_EQ(shownFailures[0], "ファイル " + Utf8(path) + " は開けません.");
}

TEST_F(WindowTest, ALargeResultIsOnTheClipboardAtOnceAndFillsTheAreaAfterwards)
{
    std::string source;
    // Grows to at least 150 * 1024 = 153600 bytes of UTF-8. The running number makes each line
    // different, so a part lost or put in the wrong place would show.
    for (int line = 0; source.size() < (std::size_t{150} << 10); ++line)
        source += "\tDim 名前" + std::to_string(line) + " As String ' コメント\r\n";
    const std::string fragment = ConvertSourceToHtml(source, TConvertOptions());
    OfferText(source);
    Click(window->cmdConvertClip);
    // Checked before any message is pumped: the clipboard has the whole result while the area is
    // still filling.
    EXPECT_EQ(ClipboardUnicodeText(), fragment + "\r\n");
    EXPECT_TRUE(window->Filling());
    // Typing does not mix into a text still coming in.
    EXPECT_NE(GetWindowLongPtrW(window->mmoHTML, GWL_STYLE) & ES_READONLY, 0);
    // The remaining parts arrive through the message queue, so pumping it until it is empty
    // completes the area.
    Pump(*window);
    EXPECT_FALSE(window->Filling());
    EXPECT_EQ(GetWindowLongPtrW(window->mmoHTML, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(window->AreaText(), fragment + "\r\n");

    // The wrap toggle while the area fills: the rest goes on into the new control.
    OfferText(source);
    Click(window->cmdConvertClip);
    Choose(kIdMenuReturnRight);
    EXPECT_TRUE(window->Filling());
    EXPECT_NE(GetWindowLongPtrW(window->mmoHTML, GWL_STYLE) & ES_READONLY, 0);
    // AreaText gives the complete result although the window was still filling just before.
    EXPECT_EQ(window->AreaText(), fragment + "\r\n");
    // A conversion while the area fills replaces what is still coming.
    OfferText(source);
    Click(window->cmdConvertClip);
    OfferText("x\r\n");
    Click(window->cmdConvertClip);
    EXPECT_EQ(window->AreaText(), "x<br>\r\n\r\n");
}

// A key as the keyboard delivers it to the focused control, through the
// window's own message loop step.
void Press(TMainWindow& window, UINT message, WPARAM key)
{
    // Posted, not sent, so that the key passes through PreTranslate in Pump. TranslateMessage
    // there also makes the character message that follows a key press.
    PostMessageW(GetFocus(), message, key, 0);
    Pump(window);
}

TEST_F(WindowTest, KeysFollowTheDialogRules)
{
    // Enter on a check box or in the tab-width box presses the default button;
    // in the output area it makes a line break and presses nothing.
    for (HWND from : {window->chkColBold, window->mmoTabSpace, window->cmdConvertClip}) {
        SetWindowTextW(window->mmoHTML, L"");
        // Offered anew on each pass, because the conversion has replaced the clipboard with its
        // own output.
        OfferText("a\r\n");
        SetFocus(from);
        Press(*window, WM_KEYDOWN, VK_RETURN);
        EXPECT_EQ(window->AreaText(), "a<br>\r\n\r\n");
        EXPECT_EQ(Text(window->mmoTabSpace), L"2");
    }
    OfferText("b\r\n");
    SetWindowTextW(window->mmoHTML, L"");
    SetFocus(window->mmoHTML);
    Press(*window, WM_KEYDOWN, VK_RETURN);
    // The "b" on the clipboard is the check: had Enter pressed the default button, the area would
    // show "b<br>".
    EXPECT_EQ(window->AreaText(), "\r\n");
    // Esc clicks nothing, anywhere.
    for (HWND from : {window->chkColBold, window->cmdConvertClip, window->mmoHTML}) {
        SetFocus(from);
        Press(*window, WM_KEYDOWN, VK_ESCAPE);
        EXPECT_EQ(window->AreaText(), "\r\n");
        EXPECT_NE(IsWindow(window->frmMain), FALSE);
    }

    // The arrow keys cycle through the panel's controls and never leave it.
    struct TArrow {
        HWND from;
        WPARAM key;
        HWND to;
    };
    // The first two rows wrap round the ends of the group, the next two move to a neighbour. In
    // the last the focus stays, because the edit box keeps the arrow keys for its caret.
    const TArrow arrows[] = {
        {window->cmdHelp, VK_RIGHT, window->cmdConvertClip},  {window->cmdConvertClip, VK_LEFT, window->cmdHelp},
        {window->cmdExit, VK_DOWN, window->chkCommentColor},  {window->chkColBold, VK_UP, window->chkCommentColor},
        {window->mmoTabSpace, VK_RIGHT, window->mmoTabSpace},
    };
    for (const TArrow& arrow : arrows) {
        SetFocus(arrow.from);
        Press(*window, WM_KEYDOWN, arrow.key);
        EXPECT_EQ(GetFocus(), arrow.to) << Utf8(Text(arrow.from)) << " " << arrow.key;
    }
    SetFocus(window->mmoHTML);
    Press(*window, WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(GetFocus(), window->cmdConvertClip);

    // The letter alone, on a check box, is the access letter of "Exit(&X)".
    SetFocus(window->chkColColor);
    // This has to be the last step, since the key destroys the window.
    Press(*window, WM_CHAR, L'x');
    EXPECT_EQ(IsWindow(window->frmMain), FALSE);
    ForgetQuit();
}

TEST_F(WindowTest, AltXExitsAndTheExitSavesTheSettings)
{
    Click(window->chkColColor);
    SetFocus(window->mmoHTML);
    // Alt with a letter arrives as WM_SYSCHAR. It is pressed in the output area, where a plain x
    // would be typed as text.
    Press(*window, WM_SYSCHAR, L'x');
    EXPECT_EQ(IsWindow(window->frmMain), FALSE);
    ForgetQuit();
    EXPECT_EQ(TRegistryStore(ProgramRegistryKey()).ReadString("Setting", "ColColor", ""), "1");
}

TEST_F(WindowTest, AnEnglishDesktopGetsTheEnglishCaptionsAndHelp)
{
    // Set before Open, because the window takes its captions when it is built. They stay English
    // after the language is switched back below, while HelpText follows the language at each call.
    SetProgramLanguage(TLanguage::English);
    window = Open();
    wchar_t item[64] = {};
    GetMenuStringW(window->MainMenu, 0, item, 64, MF_BYPOSITION);
    const std::wstring firstMenu = item;
    GetMenuStringW(window->MainMenu, kIdMenuCopyFormatted, item, 64, MF_BYCOMMAND);
    const std::wstring copyFormatted = item;
    const std::wstring help = HelpText();
    // Restored before the checks, so that a failing one cannot leave English set for later tests.
    SetProgramLanguage(TLanguage::Japanese);

    EXPECT_EQ(Text(window->frmMain), L"Vintrel  Source code->HTML converter");
    EXPECT_EQ(Text(window->cmdExit), L"E&xit");
    EXPECT_EQ(Text(window->Label1), L"Tabs");
    EXPECT_EQ(firstMenu, L"&File");
    EXPECT_EQ(copyFormatted, L"&Also Copy as HTML");
    EXPECT_NE(help.find(L"Source code->HTML converter Vintrel Ver1.10"), std::wstring::npos);
    EXPECT_EQ(std::wstring(HelpText()).find(L"Source code->HTML converter Vintrel Ver1.10"), std::wstring::npos);
}

// The letter after the single "&" of a caption; none where it has no such "&"
// or more than one.
wchar_t AccessLetter(const std::wstring& caption)
{
    wchar_t letter = 0;
    int marks = 0;
    for (std::size_t k = 0; k + 1 < caption.size(); ++k) {
        if (caption[k] != L'&')
            continue;
        if (caption[k + 1] != L'&') {
            // Lower case, so that "&C" and "&c" count as the same letter.
            letter = static_cast<wchar_t>(std::towlower(caption[k + 1]));
            ++marks;
        }
        // Skips the character after the mark. In "A && B" the pair stands for a printed ampersand;
        // without the skip its second half would be taken as a mark of its own.
        ++k;
    }
    return marks == 1 ? letter : 0;
}

TEST_F(WindowTest, EnglishMenusHaveOneAccessLetterEachThatNoNeighbourShares)
{
    SetProgramLanguage(TLanguage::English);
    window = Open();
    SetProgramLanguage(TLanguage::Japanese);
    const auto captions = [](HMENU menu) {
        std::vector<std::wstring> found;
        for (int k = 0; k < GetMenuItemCount(menu); ++k) {
            wchar_t item[128] = {};
            // A separator has no text and gives length 0, so it is left out and not reported as a
            // caption without a letter.
            if (GetMenuStringW(menu, static_cast<UINT>(k), item, 128, MF_BYPOSITION) > 0)
                found.emplace_back(item);
        }
        return found;
    };
    std::vector<HMENU> menus{window->MainMenu};
    for (int k = 0; k < GetMenuItemCount(window->MainMenu); ++k) {
        if (HMENU popup = GetSubMenu(window->MainMenu, k))
            menus.push_back(popup);
    }
    // The menu bar and its three popups. A popup that was not found would otherwise go unchecked
    // without notice.
    ASSERT_EQ(menus.size(), 4u);
    for (HMENU menu : menus) {
        std::set<wchar_t> letters;
        for (const std::wstring& caption : captions(menu)) {
            SCOPED_TRACE(Utf8(caption));
            const wchar_t letter = AccessLetter(caption);
            EXPECT_NE(letter, 0);
            // insert reports false for a letter already in the set. The set is new for each menu,
            // so different menus may use the same letter.
            EXPECT_TRUE(letters.insert(letter).second);
        }
    }
}

// What the help window showed while it was open, seen from inside its loop.
struct THelpSeen {
    bool found = false;
    std::wstring caption;
    std::wstring firstLine;
    bool ownerDisabled = false;
    bool topmost = false;
};
// Globals, because a timer callback receives no pointer of the caller's own.
THelpSeen helpSeen;
HWND helpOwner = nullptr;

// Runs from the help window's own message loop, while the click that opened it has not yet
// returned. That is the only time its modal state can be seen.
void CALLBACK LookAtHelp(HWND, UINT, UINT_PTR timer, DWORD)
{
    // Timers repeat, so this one is stopped at its first call.
    KillTimer(nullptr, timer);
    HWND help = FindWindowW(kHelpWindowClass, nullptr);
    if (help == nullptr)
        return;
    helpSeen.found = true;
    helpSeen.caption = Text(help);
    HWND content = FindWindowExW(help, nullptr, L"EDIT", nullptr);
    std::wstring text(200, L'\0');
    // Only the first 199 characters are read, which is enough for a first line of 70.
    text.resize(static_cast<std::size_t>(GetWindowTextW(content, text.data(), 200)));
    helpSeen.firstLine = text.substr(0, text.find(L"\r\n"));
    helpSeen.ownerDisabled = IsWindowEnabled(helpOwner) == FALSE;
    helpSeen.topmost = (GetWindowLongPtrW(help, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    // Posted, so the window closes after this callback has returned. Without it the help loop
    // would go on and the click in the test would never return.
    PostMessageW(help, WM_CLOSE, 0, 0);
}

TEST(FileDialogs, OfferTheDesignedEntriesAndExportedModulesLast)
{
    // Labels and patterns alternate, each ended by a zero. The zeros are added as single
    // characters because a string literal appended with + stops at its first zero.
    EXPECT_EQ(FileDialogFilter(false), Wide("テキストファイル (*.txt)") + L'\0' + L"*.txt" + L'\0' +
                                           Wide("すべてのファイル (*.*)") + L'\0' + L"*.*" + L'\0' +
                                           Wide("VBA ファイル (*.bas;*.cls;*.frm)") + L'\0' +
                                           L"*.bas;*.cls;*.frm" + L'\0');
    EXPECT_EQ(FileDialogFilter(true), Wide("HTMLファイル (*.htm;*.html)") + L'\0' + L"*.htm;*.html" + L'\0' +
                                          Wide("すべてのファイル (*.*)") + L'\0' + L"*.*" + L'\0');
}

TEST_F(WindowTest, TheHelpWindowIsModalAndGoesWhenClosed)
{
    // The second run shows that closing the help leaves everything ready for it to be opened
    // again.
    for (int run = 0; run < 2; ++run) {
        helpSeen = {};
        helpOwner = window->frmMain;
        // Started before the click, which blocks until the help closes. The timer fires only once
        // a loop dispatches messages, and that is the help window's.
        SetTimer(nullptr, 0, 10, LookAtHelp);
        Click(window->cmdHelp);
        EXPECT_TRUE(helpSeen.found);
        EXPECT_EQ(helpSeen.caption, L"HELP");
        EXPECT_EQ(helpSeen.firstLine, std::wstring(70, L'='));
        EXPECT_TRUE(helpSeen.ownerDisabled);
        EXPECT_TRUE(helpSeen.topmost);
        // The owner must be enabled again, or the main window would take no more input.
        EXPECT_NE(IsWindowEnabled(window->frmMain), FALSE);
        EXPECT_EQ(FindWindowW(kHelpWindowClass, nullptr), nullptr);
    }
}

}  // namespace
}  // namespace vintrel::win32
