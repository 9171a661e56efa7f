#include "convert/ConversionCommands.h"

#include <utility>

#include "convert/ExportHeader.h"
#include "convert/LineBreaks.h"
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

}  // namespace

void ConvertClipboard(IConversionHost& host)
{
    // Asking the clipboard can already take a while: its owner is another program.
    const TWaitCursor wait(host);
    if (!host.ClipboardHasText())
        return;
    // Read before the area is cleared: a clipboard whose text cannot be had
    // must not cost the user what the area holds. Text copied on X11 or
    // Wayland ends its lines in LF, which the converter would run together;
    // its lines break as a file's do.
    std::string source = NormaliseLineBreaks(host.ClipboardText());
    host.ClearOutput();
    // An exported file copied from a text editor converts as the file does.
    if (host.StripHeader())
        source = StripExportHeader(source);

    // Anything larger than the area is refused before the fragment is built.
    const std::string fragment = ConvertSourceToHtml(source, host.Options(), FragmentLimit(host));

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
    // Showing a large text takes seconds, only for the area to be emptied again
    // when its fragment then fails. The clipboard command would fail the same
    // way on the same text, so that is found first, and what it would leave
    // stands at once: the file's text on the clipboard and the area empty.
    try {
        FragmentSize(text, host.Options(), FragmentLimit(host));
    } catch (const EVintrelError&) {
        host.CopyToClipboard(text);
        throw;
    }
    host.SetOutputText(std::move(text));
    host.SelectAllAndCopyText();
    ConvertClipboard(host);
}

}  // namespace vintrel
