#pragma once
// The system clipboard as the conversion commands use it: plain text in,
// the area's text and, on request, the code block as "HTML Format" out.

#include <string>
#include <string_view>

namespace vintrel::win32 {

// The registered name of the clipboard's HTML flavour.
inline constexpr const wchar_t* kHtmlFormatName = L"HTML Format";

// The HTML flavour's data for a fragment: the header whose byte offsets name
// where the HTML and the fragment begin and end, then a page around it. UTF-8.
std::string ClipboardHtml(std::string_view fragment);

// Whether the clipboard offers text, in either form; does not open it.
bool ClipboardHasText();
// Its text as UTF-8 up to the first NUL: the UTF-16 text, else the 8-bit text
// in the code page of the locale it names (the ANSI code page without one).
// Throws EClipboardException when another program keeps it open.
std::string ReadClipboardText(void* owner);
// The clipboard's whole content becomes text and, unless html is empty, html
// as the HTML flavour's data. Throws EClipboardException as the read does.
void WriteClipboard(void* owner, std::string_view text, std::string_view html = {});

}  // namespace vintrel::win32
