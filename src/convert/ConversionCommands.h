#pragma once
// The two conversion commands, written against the few operations of the window
// and the system they need, so that their order and failures are the same on
// every platform and can be tested without a display.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/HtmlConverter.h"

namespace vintrel {

class IConversionHost {
public:
    virtual ~IConversionHost() = default;

    // Whether the clipboard offers plain text; does not open it. Throws
    // EClipboardException when the clipboard's owner does not answer.
    virtual bool ClipboardHasText() = 0;
    // UTF-8, up to its first NUL. Throws EClipboardException when it cannot be read.
    virtual std::string ClipboardText() = 0;

    virtual void ClearOutput() = 0;
    // Throws EOutOfCapacity, the area unchanged, when the line would not fit.
    virtual void AppendOutputLine(std::string_view utf8) = 0;
    // The area's whole text onto the clipboard as text only.
    virtual void SelectAllAndCopyText() = 0;
    // The same once the area holds a conversion's result, which a host may put
    // on the clipboard as HTML too.
    virtual void SelectAllAndCopyTextAndHtml() { SelectAllAndCopyText(); }
    // The clipboard's content becomes utf8, the area untouched.
    virtual void CopyToClipboard(std::string_view utf8) = 0;
    // A file's text as the area shows it: UTF-8, line breaks CR LF, cut at its
    // first NUL. Throws EFOpenError unless it is a regular file that can be read
    // (with the message that it cannot be opened, or that reading it failed),
    // and EOutOfCapacity, reading no further, once its text cannot fit the area.
    virtual std::string ReadTextFile(const std::string& path) = 0;
    // How many bytes the output area can hold.
    virtual std::size_t OutputCapacity() = 0;

    // The conversion's options as the window shows them now.
    virtual TConvertOptions Options() = 0;
    // Whether a file loses its export header before it enters the area, and
    // the clipboard's text before it is converted.
    virtual bool StripHeader() = 0;

    // Modal; true with the chosen file's full path when the user confirms.
    virtual bool ExecuteOpenDialog(std::string& path) = 0;

    // The wait cursor, shown until the matching EndWait; calls may nest.
    virtual void BeginWait() = 0;
    virtual void EndWait() = 0;
};

// The host's wait cursor for as long as it lives.
class TWaitCursor {
public:
    explicit TWaitCursor(IConversionHost& host) : host_(host) { host_.BeginWait(); }
    ~TWaitCursor() { host_.EndWait(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    IConversionHost& host_;
};

// Clipboard text to fragment, into the output area and back onto the clipboard.
void ConvertClipboard(IConversionHost& host);

// The open dialog, then ConvertChosenFile on the file the user confirmed.
void ConvertFile(IConversionHost& host);

// The file at path (a full path) converted as the clipboard command converts
// text, into the area and onto the clipboard: what the file command does once
// its dialog is confirmed.
void ConvertChosenFile(IConversionHost& host, const std::string& path);

}  // namespace vintrel
