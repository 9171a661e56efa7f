/*
 * Carries out the conversion commands' operations by passing them to the clipboard, file and
 * window functions. Output is gathered in text rather than in the area: ClearOutput starts it,
 * AppendOutputLine extends it, and the copying methods send it to the clipboard. The pending and
 * selectAll flags record what the area still has to show.
 */
#include "win32/ConversionHost.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "convert/HtmlBlock.h"
#include "model/OptionItems.h"
#include "model/OutputArea.h"
#include "model/TextFile.h"
#include "win32/Clipboard.h"
#include "win32/Controls.h"
#include "win32/MainWindow.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

namespace {

// The first of the code block's faces this computer has, for the block to name
// first: a word processor takes only the first.
const std::string& InstalledBlockFace()
{
    // Searched once, on the first call, and kept until the program ends. It stays empty when none
    // of the faces is installed.
    static const std::string installed = [] {
        HDC screen = GetDC(nullptr);
        std::string found;
        for (const std::string_view face : kHtmlBlockFaces) {
            LOGFONTW wanted{};
            wanted.lfCharSet = DEFAULT_CHARSET;
            const std::wstring name = Wide(face);
            // lfFaceName holds LF_FACESIZE characters including the NUL, so a name that long
            // cannot be looked up. The zeroed structure supplies the NUL after a shorter one.
            if (name.size() >= LF_FACESIZE)
                continue;
            std::copy(name.begin(), name.end(), wanted.lfFaceName);
            bool exists = false;
            EnumFontFamiliesExW(
                screen, &wanted,
                [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM seen) -> int {
                    *reinterpret_cast<bool*>(seen) = true;
                    // Zero ends the enumeration: one match is enough to prove that the face
                    // exists.
                    return 0;
                },
                reinterpret_cast<LPARAM>(&exists), 0);
            if (exists) {
                found = face;
                break;
            }
        }
        ReleaseDC(nullptr, screen);
        return found;
    }();
    return installed;
}

}  // namespace

bool TWin32ConversionHost::ClipboardHasText()
{
    // Qualified, because the plain name would find this method again and recurse.
    return win32::ClipboardHasText();
}

std::string TWin32ConversionHost::ClipboardText()
{
    return ReadClipboardText(w.frmMain);
}

void TWin32ConversionHost::ClearOutput()
{
    text.clear();
    pending = true;
    selectAll = false;
}

void TWin32ConversionHost::AppendOutputLine(std::string_view utf8)
{
    text = AppendedLine(std::move(text), utf8);
    pending = true;
}

void TWin32ConversionHost::SelectAllAndCopyText()
{
    WriteClipboard(w.frmMain, text);
    // Set only after the copy, so a WriteClipboard that throws leaves the flag as it was.
    selectAll = true;
}

void TWin32ConversionHost::SelectAllAndCopyTextAndHtml()
{
    if (!w.OptionOn(OptionAt(TSettingId::CopyFormatted))) {
        SelectAllAndCopyText();
        return;
    }
    // The fragment: the area's text less the line break the area adds.
    std::string_view fragment = text;
    // Only one break goes: "a\r\n" gives "a", while "a\r\n\r\n" keeps its blank line's break. The
    // plain text is still copied whole.
    if (fragment.ends_with("\r\n"))
        fragment.remove_suffix(2);
    WriteClipboard(w.frmMain, text, ClipboardHtml(HtmlBlock(fragment, InstalledBlockFace())));
    selectAll = true;
}

void TWin32ConversionHost::CopyToClipboard(std::string_view utf8)
{
    WriteClipboard(w.frmMain, utf8);
}

std::string TWin32ConversionHost::ReadTextFile(const std::string& path)
{
    // The path is widened first because a narrow string given to std::filesystem::path would be
    // read in the ANSI code page, not as UTF-8.
    return vintrel::ReadTextFile(std::filesystem::path(Wide(path)), path, OutputCapacity());
}

std::size_t TWin32ConversionHost::OutputCapacity()
{
    return kOutputCapacity;
}

TConvertOptions TWin32ConversionHost::Options()
{
    return ShownConvertOptions([this](std::size_t row) { return w.OptionOn(row); },
                               Utf8(WindowText(w.mmoTabSpace)));
}

bool TWin32ConversionHost::StripHeader()
{
    return w.OptionOn(OptionAt(TSettingId::StripHeader));
}

bool TWin32ConversionHost::ExecuteOpenDialog(std::string& path)
{
    return w.ExecuteFileDialog(false, path);
}

void TWin32ConversionHost::BeginWait()
{
    // Only the outermost BeginWait sets the cursor, and only the EndWait that brings the count
    // back to 0 restores it, so calls must come in pairs.
    if (waits++ == 0)
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void TWin32ConversionHost::EndWait()
{
    // The cursor goes back to what the window under it asks for once it moves;
    // a move to where it stands makes that now.
    if (--waits == 0) {
        POINT at{};
        GetCursorPos(&at);
        SetCursorPos(at.x, at.y);
    }
}

}  // namespace vintrel::win32
