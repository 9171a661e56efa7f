#include "convert/ConversionCommands.h"

#include "convert/ConversionPipeline.h"
#include "convert/ExportHeader.h"
#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {
namespace {

// The area takes the fragment and one CR LF.
std::size_t FragmentLimit(IConversionHost& host)
{
    const std::size_t capacity = host.OutputCapacity();
    return capacity >= 2 ? capacity - 2 : 0;
}

// The host's text is UTF-8 already, a file's mark taken away in its reading.
// Text copied on X11 or Wayland ends its lines in LF, which the converter
// would run together: its lines break as a file's do.
TPipelineOptions CommandOptions(IConversionHost& host, bool stripHeader)
{
    TPipelineOptions options;
    options.convert = host.Options();
    options.encoding = TTextEncoding::Utf8;
    options.dropByteOrderMark = false;
    options.stripHeader = stripHeader;
    return options;
}

}  // namespace

void ConvertClipboard(IConversionHost& host)
{
    // Asking the clipboard can already take a while: its owner is another program.
    const TWaitCursor wait(host);
    if (!host.ClipboardHasText())
        return;
    // Read before the area is cleared: a clipboard whose text cannot be had
    // must not cost the user what the area holds.
    const std::string source = host.ClipboardText();
    host.ClearOutput();
    // An exported file copied from a text editor converts as the file does.
    const std::string fragment = ConvertText(source, CommandOptions(host, host.StripHeader()),
                                             FragmentLimit(host));

    host.AppendOutputLine(fragment);
    host.SelectAllAndCopyTextAndHtml();
}

void ConvertFile(IConversionHost& host)
{
    std::string path;
    if (!host.ExecuteOpenDialog(path))
        return;
    ConvertChosenFile(host, path);
}

void ConvertChosenFile(IConversionHost& host, const std::string& path)
{
    const TWaitCursor wait(host);
    host.ClearOutput();
    std::string text = host.ReadTextFile(path);
    if (host.StripHeader())
        text = StripExportHeader(text);
    if (text.size() > host.OutputCapacity())
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    // The file's text goes through the clipboard command's steps here, not
    // through the clipboard itself: a second write for the same key press is
    // lost on some Wayland compositors, so the clipboard is written once, with
    // the result. A failure leaves what the clipboard command would have left
    // on the same text: the file's text on the clipboard and the area empty.
    std::string fragment;
    try {
        fragment = ConvertText(text, CommandOptions(host, false), FragmentLimit(host));
        host.AppendOutputLine(fragment);
    } catch (const EVintrelError&) {
        host.CopyToClipboard(text);
        throw;
    }
    host.SelectAllAndCopyTextAndHtml();
}

}  // namespace vintrel
