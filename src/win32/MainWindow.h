#pragma once
// The main window on Windows: the output area above, the panel of options and
// buttons below, the menu bar, and the dialogs. Built of the system's own
// controls over the core's commands and the model's settings. Its controls and
// their identifiers are public, so that the tests drive it by its messages.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/OptionItems.h"
#include "model/Settings.h"
#include "model/StoredFont.h"

namespace vintrel::win32 {

// Window class of the main window.
inline constexpr const wchar_t* kMainWindowClass = L"VintrelMain";

// Identifiers of the controls and of the menu items, as WM_COMMAND carries them.
enum TCommandId : WORD {
    kIdHtml = 100,
    kIdLabel,
    kIdTabSpace,
    kIdExit,
    kIdConvertClip,
    kIdHelp,
    kIdConvertFile,
    kIdMenuConvertClip = 200,
    kIdMenuConvertFile,
    kIdMenuSaveAs,
    kIdMenuExit,
    kIdMenuFont,
    kIdMenuReturnRight,
    kIdMenuHelp,
    // The option items' check boxes and menu items, a row of kOptionItems
    // each, from these on in the table's order.
    kIdOptionBox = 300,
    kIdOptionMenu = 400,
};

constexpr WORD OptionBoxId(std::size_t row)
{
    return static_cast<WORD>(kIdOptionBox + row);
}
constexpr WORD OptionMenuId(std::size_t row)
{
    return static_cast<WORD>(kIdOptionMenu + row);
}
static_assert(kIdOptionBox + kOptionItems.size() <= kIdOptionMenu);

// The option items under their designed names.
inline constexpr WORD kIdMenuCommentColor = OptionMenuId(OptionAt(TSettingId::CommentColor));
inline constexpr WORD kIdMenuColBold = OptionMenuId(OptionAt(TSettingId::ColBold));
inline constexpr WORD kIdMenuColColor = OptionMenuId(OptionAt(TSettingId::ColColor));
inline constexpr WORD kIdMenuSyntaxColor = OptionMenuId(OptionAt(TSettingId::SyntaxColor));
inline constexpr WORD kIdMenuStripHeader = OptionMenuId(OptionAt(TSettingId::StripHeader));
inline constexpr WORD kIdMenuCopyFormatted = OptionMenuId(OptionAt(TSettingId::CopyFormatted));

// The output area's font in the meanings the settings store keeps.
using TAreaFont = TStoredFont;

// The colour a TColor stands for now.
COLORREF ColorOf(std::int32_t color);

class TWin32ConversionHost;

class TMainWindow {
public:
    // Builds the window, runs its creation step (the settings' load) with
    // store and shows it. Null store: the program's own.
    static std::unique_ptr<TMainWindow> Create(std::unique_ptr<ISettingsStore> store = nullptr);
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    HWND frmMain = nullptr;
    HWND mmoHTML = nullptr;
    HWND chkCommentColor = nullptr;
    HWND chkColBold = nullptr;
    HWND chkColColor = nullptr;
    HWND Label1 = nullptr;
    HWND mmoTabSpace = nullptr;
    HWND cmdExit = nullptr;
    HWND cmdConvertClip = nullptr;
    HWND cmdHelp = nullptr;
    HWND cmdConvertFile = nullptr;
    HMENU MainMenu = nullptr;
    // The option items' check boxes, a row of kOptionItems each; null for a
    // row without one. The named boxes above are among them.
    std::array<HWND, kOptionItems.size()> optionBoxes{};

    // The area's whole text, UTF-8, as the user sees it once it has filled.
    std::string AreaText();
    // Whether a large result is still coming into the area.
    bool Filling() const;
    bool Checked(WORD menuItem) const;
    // The option's value: its box's state, else its menu item's mark.
    bool OptionOn(std::size_t row) const;
    const TAreaFont& AreaFont() const { return font_; }
    void SetAreaFont(const TAreaFont& font);
    // Closes the window as its close box does: the settings are saved first.
    void Close();

    // What the message loop does with msg before it dispatches it: the dialog
    // manager's keys (Tab, Enter, access letters, the arrow keys' cycle).
    // True when msg has been dealt with.
    bool PreTranslate(MSG& msg);

    // The file command from its dialog on: what a drop does.
    void ConvertDroppedFile(const std::string& path);

private:
    friend class TWin32ConversionHost;
    class TSettingsBinding;

    explicit TMainWindow(std::unique_ptr<ISettingsStore> store);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void Build();
    void BuildMenu();
    HWND MakeOutputArea(bool wrap);
    void Layout();
    void ApplyFonts();
    void Command(WORD id);

    // Sets an option's box, where it has one, and its menu item.
    void SetOptionOn(std::size_t row, bool on);
    void ToggleMenuItem(WORD item);
    void ApplyWrapMode();

    void FormCreate();
    void FormDestroy();
    void cmdConvertClipClick();
    void cmdConvertFileClick();
    void cmdHelpClick();
    void mnuSaveAsClick();
    void mnuFontClick();
    void mnuReturnRightClick();

    // Shows what the commands left in the area, once they are done with it: a
    // slice now, the rest a slice a message.
    void ShowOutput();
    void FillSlice();
    void FinishFill();
    void StopFill();
    // A conversion command under the failure path, the area shown after it.
    void RunConversion(const std::function<void()>& command);

    struct TDialogMemory {
        std::wstring path;
        DWORD filter = 1;
    };
    bool ExecuteFileDialog(bool save, std::string& path);

    std::unique_ptr<ISettingsStore> store_;
    std::unique_ptr<TWin32ConversionHost> host_;
    TAreaFont font_;
    HFONT windowFont_ = nullptr;
    HFONT buttonFont_ = nullptr;
    HFONT labelFont_ = nullptr;
    HFONT areaFont_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    // The values the store keeps for a window that has more than this one:
    // written back as they were read.
    std::int32_t previewWidth_ = kFirstStartPreviewWidth;
    bool preview_ = kFirstStartPreview;
    TDialogMemory openMemory_;
    TDialogMemory saveMemory_;
    std::string dropped_;
    std::wstring fill_;
    std::size_t filled_ = 0;
    std::size_t fillSlice_ = 0;
    bool selectAllWhenFilled_ = false;
    bool closing_ = false;
};

// The open (save false) or save dialog's filter as the common dialogs take it:
// caption, NUL, patterns, NUL for each entry, in the order the list shows.
std::wstring FileDialogFilter(bool save);

}  // namespace vintrel::win32
