#include "win32/MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "convert/ConversionCommands.h"
#include "model/SaveText.h"
#include "shared/Errors.h"
#include "shared/Messages.h"
#include "win32/Controls.h"
#include "win32/ConversionHost.h"
#include "win32/Dpi.h"
#include "win32/FailureBox.h"
#include "win32/HelpWindow.h"
#include "win32/Texts.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

namespace {

// A drop is converted once the program that started it has its answer.
constexpr UINT WM_APP_CONVERTDROP = WM_APP + 1;
// The area fills with a large text a slice at a time, one slice a message, so
// that the window answers meanwhile; the clipboard holds the result already.
constexpr UINT WM_APP_FILLAREA = WM_APP + 2;
// A slice is sized so that it takes about this long; the control's cost per
// character grows with the text it holds.
constexpr DWORD kFillSliceMs = 100;
constexpr std::size_t kFirstFillSlice = std::size_t{32} << 10;

}  // namespace

COLORREF ColorOf(std::int32_t color)
{
    if (IsSystemColor(color))
        return GetSysColor(SystemColorIndex(color));
    return static_cast<COLORREF>(static_cast<std::uint32_t>(color) & 0xFFFFFF);
}

std::unique_ptr<TMainWindow> TMainWindow::Create(std::unique_ptr<ISettingsStore> store)
{
    std::unique_ptr<TMainWindow> window(new TMainWindow(std::move(store)));
    window->Build();
    Guarded([&] { window->FormCreate(); });
    ShowWindow(window->frmMain, SW_SHOW);
    SetFocus(window->cmdConvertClip);
    return window;
}

TMainWindow::TMainWindow(std::unique_ptr<ISettingsStore> store)
    : store_(std::move(store)), host_(std::make_unique<TWin32ConversionHost>(*this))
{
}

TMainWindow::~TMainWindow()
{
    if (frmMain != nullptr && IsWindow(frmMain) != FALSE) {
        SetWindowLongPtrW(frmMain, GWLP_USERDATA, 0);
        DestroyWindow(frmMain);
    }
    for (HFONT font : {windowFont_, buttonFont_, labelFont_, areaFont_}) {
        if (font != nullptr)
            DeleteObject(font);
    }
}

void TMainWindow::Build()
{
    static const ATOM type = [] {
        WNDCLASSEXW kind{};
        kind.cbSize = sizeof kind;
        kind.lpfnWndProc = WindowProc;
        // The dialog manager's own procedure underneath gives the window a
        // dialog's keys: Tab, the default button, access letters.
        kind.cbWndExtra = DLGWINDOWEXTRA;
        kind.hInstance = GetModuleHandleW(nullptr);
        kind.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
        kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        kind.lpszClassName = kMainWindowClass;
        return RegisterClassExW(&kind);
    }();
    static_cast<void>(type);

    BuildMenu();
    // The system places the window until the creation step applies the stored
    // rectangle, at the size a first start gets.
    frmMain = CreateWindowExW(WS_EX_ACCEPTFILES, kMainWindowClass, Wide(text::Caption(caption::kWindow)).c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              kFirstStartWidth, kFirstStartHeight, nullptr, MainMenu, GetModuleHandleW(nullptr),
                              this);
    if (frmMain == nullptr)
        throw EVintrelError("CreateWindowExW");
    dpi_ = DpiOf(frmMain);

    // Created in the tab order: the panel's controls, then the output area.
    // The panel's controls are one group, which the arrow keys cycle through.
    cmdConvertClip = Child(frmMain, L"BUTTON", Wide(text::Caption(caption::kConvertClip)),
                           WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, kIdConvertClip);
    cmdConvertFile = Child(frmMain, L"BUTTON", Wide(text::Caption(caption::kConvertFile)),
                           WS_TABSTOP | BS_PUSHBUTTON, kIdConvertFile);
    cmdExit = Child(frmMain, L"BUTTON", Wide(text::Caption(caption::kExit)), WS_TABSTOP | BS_PUSHBUTTON, kIdExit);
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        if (kOptionItems[k].boxName != nullptr)
            optionBoxes[k] = Child(frmMain, L"BUTTON", Wide(text::Caption(kOptionItems[k].boxCaption)),
                                   WS_TABSTOP | BS_AUTOCHECKBOX, OptionBoxId(k));
    }
    chkCommentColor = optionBoxes[OptionAt(TSettingId::CommentColor)];
    chkColBold = optionBoxes[OptionAt(TSettingId::ColBold)];
    chkColColor = optionBoxes[OptionAt(TSettingId::ColColor)];
    mmoTabSpace = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", std::to_wstring(kFirstStartTabSpace).c_str(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                  frmMain, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdTabSpace)),
                                  GetModuleHandleW(nullptr), nullptr);
    cmdHelp = Child(frmMain, L"BUTTON", Wide(text::Caption(caption::kHelp)), WS_TABSTOP | BS_PUSHBUTTON, kIdHelp);
    mmoHTML = MakeOutputArea(false);
    Label1 = Child(frmMain, L"STATIC", Wide(text::Caption(caption::kTabSpace)), WS_GROUP | SS_LEFT | SS_NOPREFIX,
                   kIdLabel);
    SendMessageW(frmMain, DM_SETDEFID, kIdConvertClip, 0);

    for (std::size_t k = 0; k < kOptionItems.size(); ++k)
        SetOptionOn(k, FirstStartOn(kOptionItems[k]));
    ApplyFonts();
    Layout();
}

void TMainWindow::BuildMenu()
{
    MainMenu = CreateMenu();
    const auto item = [](HMENU menu, WORD id, const msg::TText& caption) {
        AppendMenuW(menu, MF_STRING, id, Wide(caption).c_str());
    };
    HMENU file = CreatePopupMenu();
    item(file, kIdMenuConvertClip, text::Caption(caption::kMenuConvertClip));
    item(file, kIdMenuConvertFile, text::Caption(caption::kMenuConvertFile));
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    item(file, kIdMenuSaveAs, text::Caption(caption::kMenuSaveAs));
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    item(file, kIdMenuExit, text::Caption(caption::kMenuExit));

    HMENU show = CreatePopupMenu();
    item(show, kIdMenuFont, text::Caption(caption::kMenuFont));
    AppendMenuW(show, MF_SEPARATOR, 0, nullptr);
    item(show, kIdMenuReturnRight, text::Caption(caption::kMenuReturnRight));

    HMENU options = CreatePopupMenu();
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        if (kOptionItems[k].separatorName != nullptr)
            AppendMenuW(options, MF_SEPARATOR, 0, nullptr);
        item(options, OptionMenuId(k), text::Caption(kOptionItems[k].itemCaption));
    }

    AppendMenuW(MainMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(file),
                Wide(text::Caption(caption::kMenuFile)).c_str());
    AppendMenuW(MainMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(show),
                Wide(text::Caption(caption::kMenuShow)).c_str());
    AppendMenuW(MainMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(options),
                Wide(text::Caption(caption::kMenuOptions)).c_str());
    // A bar item without a menu: choosing it runs the help command at once.
    item(MainMenu, kIdMenuHelp, text::Caption(caption::kMenuHelp));
}

HWND TMainWindow::MakeOutputArea(bool wrap)
{
    // Wrapping is the control's style, set when it is made: a toggle makes it
    // anew. Enter makes a line break here, Esc clicks nothing.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                  ES_AUTOVSCROLL | ES_NOHIDESEL;
    if (!wrap)
        style |= WS_HSCROLL | ES_AUTOHSCROLL;
    HWND area = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, 0, 0, 0, 0, frmMain,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdHtml)), GetModuleHandleW(nullptr),
                                nullptr);
    // No limit of the control's own: the capacity rule is the program's.
    SendMessageW(area, EM_SETLIMITTEXT, 0, 0);
    if (areaFont_ != nullptr)
        SendMessageW(area, WM_SETFONT, reinterpret_cast<WPARAM>(areaFont_), FALSE);
    return area;
}

void TMainWindow::ApplyFonts()
{
    for (HFONT font : {windowFont_, buttonFont_}) {
        if (font != nullptr)
            DeleteObject(font);
    }
    windowFont_ = MakeFont(std::string(kDesignedWindowFace), Scaled(-12, dpi_), false, SHIFTJIS_CHARSET);
    buttonFont_ = MakeFont("Arial", Scaled(-12, dpi_), true, ANSI_CHARSET);
    for (HWND box : optionBoxes) {
        if (box != nullptr)
            SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_), TRUE);
    }
    for (HWND control : {mmoTabSpace, Label1})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_), TRUE);
    // A face standing in for the designed one, or the English caption, may be
    // wider than the label's designed width: the label's font shrinks to fit.
    if (labelFont_ != nullptr)
        DeleteObject(labelFont_);
    labelFont_ = nullptr;
    const std::wstring label = WindowText(Label1);
    HDC screen = GetDC(Label1);
    for (int pixels = Scaled(12, dpi_); pixels >= Scaled(8, dpi_); --pixels) {
        HFONT candidate = MakeFont(std::string(kDesignedWindowFace), -pixels, false, SHIFTJIS_CHARSET);
        const HGDIOBJ before = SelectObject(screen, candidate);
        SIZE size{};
        GetTextExtentPoint32W(screen, label.c_str(), static_cast<int>(label.size()), &size);
        SelectObject(screen, before);
        if (labelFont_ != nullptr)
            DeleteObject(labelFont_);
        labelFont_ = candidate;
        if (size.cx <= Scaled(44, dpi_))
            break;
    }
    ReleaseDC(Label1, screen);
    SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), TRUE);
    for (HWND control : {cmdConvertClip, cmdConvertFile, cmdExit, cmdHelp})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_), TRUE);
    SetAreaFont(font_);
}

void TMainWindow::SetAreaFont(const TAreaFont& font)
{
    font_ = font;
    // The stored height is in pixels of the screen the settings speak of; on a
    // monitor of other pixels per inch the font keeps its size to the eye.
    const int height = MulDiv(font.Height, dpi_, ScreenPixelsPerInch());
    // A face name holds at most 31 characters; the store's rule cut it already.
    HFONT made = CreateFontW(height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, font.Italic, font.Underline,
                             font.StrikeOut, static_cast<BYTE>(font.Charset), OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             Wide(font.Name).substr(0, LF_FACESIZE - 1).c_str());
    SendMessageW(mmoHTML, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
    if (areaFont_ != nullptr)
        DeleteObject(areaFont_);
    areaFont_ = made;
}

void TMainWindow::Layout()
{
    RECT client{};
    GetClientRect(frmMain, &client);
    const auto s = [this](int designed) { return Scaled(designed, dpi_); };
    const int panelTop = client.bottom - s(kPanelHeight);
    MoveWindow(mmoHTML, 0, 0, client.right, std::max(0, panelTop), TRUE);
    struct TPlace {
        HWND control;
        int left, top, width, height;
    };
    const TPlace places[] = {
        {Label1, 216, 8, 44, 12},          {mmoTabSpace, 264, 8, 33, 17},      {cmdHelp, 328, 8, 65, 52},
        {cmdConvertClip, 400, 8, 129, 25}, {cmdConvertFile, 400, 35, 129, 25}, {cmdExit, 536, 8, 65, 52},
    };
    for (const TPlace& place : places)
        MoveWindow(place.control, s(place.left), panelTop + s(place.top), s(place.width), s(place.height), TRUE);
    for (std::size_t k = 0; k < kOptionItems.size(); ++k) {
        const TPanelPlace& place = kOptionItems[k].boxPlace;
        if (optionBoxes[k] != nullptr)
            MoveWindow(optionBoxes[k], s(place.left), panelTop + s(place.top), s(place.width), s(place.height),
                       TRUE);
    }
}

std::string TMainWindow::AreaText()
{
    FinishFill();
    return Utf8(WindowText(mmoHTML));
}

bool TMainWindow::Checked(WORD menuItem) const
{
    return (GetMenuState(MainMenu, menuItem, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool TMainWindow::OptionOn(std::size_t row) const
{
    return optionBoxes[row] != nullptr ? IsChecked(optionBoxes[row]) : Checked(OptionMenuId(row));
}

void TMainWindow::SetOptionOn(std::size_t row, bool on)
{
    if (optionBoxes[row] != nullptr)
        SendMessageW(optionBoxes[row], BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    CheckMenuItem(MainMenu, OptionMenuId(row), on ? MF_CHECKED : MF_UNCHECKED);
}

void TMainWindow::ToggleMenuItem(WORD item)
{
    CheckMenuItem(MainMenu, item, Checked(item) ? MF_UNCHECKED : MF_CHECKED);
}

void TMainWindow::ApplyWrapMode()
{
    const bool wrap = Checked(kIdMenuReturnRight);
    const bool wraps = (GetWindowLongPtrW(mmoHTML, GWL_STYLE) & ES_AUTOHSCROLL) == 0;
    if (wrap == wraps)
        return;
    const std::wstring text = WindowText(mmoHTML);
    const bool focused = GetFocus() == mmoHTML;
    HWND old = mmoHTML;
    mmoHTML = MakeOutputArea(wrap);
    // The rest of a text still coming in goes on into the new control.
    if (Filling())
        SendMessageW(mmoHTML, EM_SETREADONLY, TRUE, 0);
    // Its place in the tab order is the old one's.
    SetWindowPos(mmoHTML, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    DestroyWindow(old);
    SetWindowTextW(mmoHTML, text.c_str());
    Layout();
    if (focused)
        SetFocus(mmoHTML);
}

void TMainWindow::ShowOutput()
{
    if (!host_->pending)
        return;
    host_->pending = false;
    fill_ = Wide(host_->text);
    filled_ = 0;
    fillSlice_ = kFirstFillSlice;
    selectAllWhenFilled_ = host_->selectAll;
    host_->text.clear();
    host_->text.shrink_to_fit();
    SetWindowTextW(mmoHTML, L"");
    // Typing into a text that is still coming in would mix the two.
    SendMessageW(mmoHTML, EM_SETREADONLY, TRUE, 0);
    FillSlice();
}

void TMainWindow::FillSlice()
{
    std::size_t end = std::min(fill_.size(), filled_ + fillSlice_);
    // A slice ends at a line's end, so that no CR LF and no surrogate pair is cut.
    if (end < fill_.size()) {
        const std::size_t lineEnd = fill_.rfind(L'\n', end - 1);
        if (lineEnd != std::wstring::npos && lineEnd >= filled_)
            end = lineEnd + 1;
        else if (IS_HIGH_SURROGATE(fill_[end - 1]))
            --end;
    }
    const std::wstring slice = fill_.substr(filled_, end - filled_);
    const DWORD started = GetTickCount();
    const int length = GetWindowTextLengthW(mmoHTML);
    SendMessageW(mmoHTML, EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessageW(mmoHTML, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(slice.c_str()));
    filled_ = end;
    const DWORD took = GetTickCount() - started;
    if (took < kFillSliceMs / 2)
        fillSlice_ *= 2;
    else if (took > kFillSliceMs * 2 && fillSlice_ > kFirstFillSlice)
        fillSlice_ /= 2;
    if (filled_ < fill_.size()) {
        PostMessageW(frmMain, WM_APP_FILLAREA, 0, 0);
        return;
    }
    fill_.clear();
    fill_.shrink_to_fit();
    filled_ = 0;
    SendMessageW(mmoHTML, EM_SETREADONLY, FALSE, 0);
    SendMessageW(mmoHTML, EM_SETSEL, 0, selectAllWhenFilled_ ? -1 : 0);
    SendMessageW(mmoHTML, EM_SCROLLCARET, 0, 0);
}

void TMainWindow::FinishFill()
{
    while (!fill_.empty())
        FillSlice();
}

void TMainWindow::StopFill()
{
    fill_.clear();
    fill_.shrink_to_fit();
    filled_ = 0;
}

bool TMainWindow::Filling() const
{
    return !fill_.empty();
}

void TMainWindow::Close()
{
    if (closing_)
        return;
    closing_ = true;
    // What is still coming into the area is no setting: the window goes at once.
    StopFill();
    Guarded([this] { FormDestroy(); });
    DestroyWindow(frmMain);
}

bool TMainWindow::PreTranslate(MSG& msg)
{
    // Enter with Shift, Ctrl or Alt presses no button; the output area takes
    // its keys as they come.
    const bool modifiedEnter = msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN &&
                               (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 ||
                                GetKeyState(VK_MENU) < 0);
    if (modifiedEnter && msg.hwnd != mmoHTML)
        return true;
    // No button is the cancel button, and the output area, as a multi-line
    // box in a dialog, would close the window instead.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
        return true;
    return IsDialogMessageW(frmMain, &msg) != FALSE;
}

LRESULT CALLBACK TMainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->frmMain != window)
        return DefDlgProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT TMainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The dialog manager's Esc asks for IDCANCEL, which no button is.
        if (lParam == 0 || HIWORD(wParam) == BN_CLICKED)
            Command(LOWORD(wParam));
        return 0;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    // Windows ends the session: the program ends as if closed, its settings saved.
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam != FALSE && !closing_) {
            closing_ = true;
            StopFill();
            Guarded([this] { FormDestroy(); });
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_CTLCOLOREDIT:
    // Read-only while a large text comes in, and to be seen as before.
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == mmoHTML) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, ColorOf(font_.Color));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_SETCURSOR:
        if (host_->waits > 0) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wParam);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        ApplyFonts();
        SetWindowPos(frmMain, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Layout();
        return 0;
    }
    case WM_DROPFILES: {
        auto* drop = reinterpret_cast<HDROP>(wParam);
        // One file, no folder; several files are refused.
        if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
            std::wstring path(static_cast<std::size_t>(DragQueryFileW(drop, 0, nullptr, 0)) + 1, L'\0');
            path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
            const DWORD attributes = GetFileAttributesW(path.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                dropped_ = Utf8(path);
                PostMessageW(frmMain, WM_APP_CONVERTDROP, 0, 0);
            }
        }
        DragFinish(drop);
        return 0;
    }
    case WM_APP_CONVERTDROP:
        ConvertDroppedFile(dropped_);
        return 0;
    case WM_APP_FILLAREA:
        if (Filling())
            FillSlice();
        return 0;
    default:
        break;
    }
    return DefDlgProcW(frmMain, message, wParam, lParam);
}

void TMainWindow::Command(WORD id)
{
    // A box brings its menu item along; an item turns its option over.
    if (id >= kIdOptionBox && id < OptionBoxId(kOptionItems.size())) {
        const std::size_t row = id - kIdOptionBox;
        CheckMenuItem(MainMenu, OptionMenuId(row), IsChecked(optionBoxes[row]) ? MF_CHECKED : MF_UNCHECKED);
        return;
    }
    if (id >= kIdOptionMenu && id < OptionMenuId(kOptionItems.size())) {
        const std::size_t row = id - kIdOptionMenu;
        SetOptionOn(row, !Checked(id));
        return;
    }
    // A conversion replaces what is still coming into the area, Save As waits
    // for all of it (AreaText), and the others leave the filling going on.
    switch (id) {
    case kIdConvertClip:
    case kIdMenuConvertClip:
        cmdConvertClipClick();
        return;
    case kIdConvertFile:
    case kIdMenuConvertFile:
        cmdConvertFileClick();
        return;
    case kIdExit:
    case kIdMenuExit:
        Close();
        return;
    case kIdHelp:
    case kIdMenuHelp:
        Guarded([this] { cmdHelpClick(); });
        return;
    case kIdMenuSaveAs:
        Guarded([this] { mnuSaveAsClick(); });
        return;
    case kIdMenuFont:
        Guarded([this] { mnuFontClick(); });
        return;
    case kIdMenuReturnRight:
        Guarded([this] { mnuReturnRightClick(); });
        return;
    default:
        return;
    }
}

void TMainWindow::cmdConvertClipClick()
{
    RunConversion([this] { ConvertClipboard(*host_); });
}

void TMainWindow::cmdConvertFileClick()
{
    RunConversion([this] { ConvertFile(*host_); });
}

void TMainWindow::ConvertDroppedFile(const std::string& path)
{
    RunConversion([&] { ConvertChosenFile(*host_, path); });
}

void TMainWindow::RunConversion(const std::function<void()>& command)
{
    // The area shows what the command left before a failure's box does.
    Guarded([&] {
        try {
            command();
        } catch (...) {
            ShowOutput();
            throw;
        }
    });
    ShowOutput();
}

void TMainWindow::cmdHelpClick()
{
    ShowHelpModal(frmMain);
}

std::wstring FileDialogFilter(bool save)
{
    struct TEntry {
        const char* caption;
        const wchar_t* patterns;
    };
    static constexpr TEntry kSaveEntries[] = {{caption::kHtmlFiles, L"*.htm;*.html"},
                                              {caption::kAllFiles, L"*.*"}};
    // Exported modules last, after the two designed entries.
    static constexpr TEntry kOpenEntries[] = {
        {caption::kTextFiles, L"*.txt"}, {caption::kAllFiles, L"*.*"}, {caption::kVbaFiles, L"*.bas;*.cls;*.frm"}};
    std::wstring filter;
    auto add = [&](const TEntry& entry) {
        filter += Wide(text::Caption(entry.caption));
        filter += L'\0';
        filter += entry.patterns;
        filter += L'\0';
    };
    if (save) {
        for (const TEntry& entry : kSaveEntries)
            add(entry);
    } else {
        for (const TEntry& entry : kOpenEntries)
            add(entry);
    }
    return filter;
}

bool TMainWindow::ExecuteFileDialog(bool save, std::string& path)
{
    TDialogMemory& memory = save ? saveMemory_ : openMemory_;
    const std::wstring filter = FileDialogFilter(save);
    std::vector<wchar_t> file(32768, L'\0');
    std::copy(memory.path.begin(), memory.path.end(), file.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = frmMain;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = memory.filter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    DWORD flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    if (save) {
        dialog.lpstrDefExt = L"htm";
        flags |= OFN_OVERWRITEPROMPT | OFN_NONETWORKBUTTON;
    } else {
        flags |= OFN_FILEMUSTEXIST;
    }
    dialog.Flags = flags;
    const BOOL confirmed = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (confirmed == FALSE)
        return false;
    memory.path = file.data();
    memory.filter = dialog.nFilterIndex;
    path = Utf8(memory.path);
    return true;
}

void TMainWindow::mnuSaveAsClick()
{
    std::string path;
    if (!ExecuteFileDialog(true, path))
        return;
    SaveTextToFile(path, AreaText());
}

void TMainWindow::mnuReturnRightClick()
{
    ToggleMenuItem(kIdMenuReturnRight);
    ApplyWrapMode();
}

void TMainWindow::mnuFontClick()
{
    LOGFONTW chosen{};
    chosen.lfHeight = MulDiv(font_.Height, dpi_, ScreenPixelsPerInch());
    chosen.lfWeight = font_.Bold ? FW_BOLD : FW_NORMAL;
    chosen.lfItalic = font_.Italic;
    chosen.lfUnderline = font_.Underline;
    chosen.lfStrikeOut = font_.StrikeOut;
    chosen.lfCharSet = static_cast<BYTE>(font_.Charset);
    const std::wstring face = Wide(font_.Name).substr(0, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), chosen.lfFaceName);
    const COLORREF before = ColorOf(font_.Color);
    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = frmMain;
    dialog.lpLogFont = &chosen;
    dialog.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    dialog.rgbColors = before;
    if (ChooseFontW(&dialog) == FALSE)
        return;
    TAreaFont after = font_;
    after.Name = Utf8(chosen.lfFaceName);
    after.Height = MulDiv(chosen.lfHeight, ScreenPixelsPerInch(), dpi_);
    after.Bold = chosen.lfWeight > FW_NORMAL;
    after.Italic = chosen.lfItalic != 0;
    after.Underline = chosen.lfUnderline != 0;
    after.StrikeOut = chosen.lfStrikeOut != 0;
    // The character set and the colour only where the user changed them, so
    // that a system colour stays one.
    if (chosen.lfCharSet != static_cast<BYTE>(font_.Charset) || chosen.lfFaceName != face)
        after.Charset = chosen.lfCharSet;
    if (dialog.rgbColors != before)
        after.Color = static_cast<std::int32_t>(dialog.rgbColors & 0xFFFFFF);
    SetAreaFont(after);
}

}  // namespace vintrel::win32
