#include "convert/ConversionCommands.h"

#include <utility>

#include "convert/ExportHeader.h"
#include "convert/HtmlConverter.h"
#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {
namespace {

TConvertOptions OptionsOf(IConversionHost& host)
{
    TConvertOptions options;
    options.CommentColor = host.CommentColorChecked();
    options.ColBold = host.ColBoldChecked();
    options.ColColor = host.ColColorChecked();
    options.TabSpace = host.TabSpaceLine();
    options.SyntaxColor = host.SyntaxColorChecked();
    return options;
}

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
    // must not cost the user what the area holds.
    std::string source = host.ClipboardText();
    host.ClearOutput();
    // An exported file copied from a text editor converts as the file does.
    if (host.StripHeaderChecked())
        source = StripExportHeader(source);

    // Anything larger than the area is refused before the fragment is built.
    const std::string fragment = ConvertSourceToHtml(source, OptionsOf(host), FragmentLimit(host));

    host.AppendOutputLine(fragment);
    host.SelectAllResultAndCopy();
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
    if (host.StripHeaderChecked())
        text = StripExportHeader(text);
    if (text.size() > host.OutputCapacity())
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    // Showing a large text takes seconds, only for the area to be emptied again
    // when its fragment then fails. The clipboard command would fail the same
    // way on the same text, so that is found first, and what it would leave
    // stands at once: the file's text on the clipboard and the area empty.
    try {
        FragmentSize(text, OptionsOf(host), FragmentLimit(host));
    } catch (const EVintrelError&) {
        host.CopyToClipboard(text);
        throw;
    }
    host.SetOutputText(std::move(text));
    host.SelectAllOutputAndCopy();
    ConvertClipboard(host);
}

std::string NormaliseLineBreaks(std::string_view bytes)
{
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);

    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t next = bytes.find_first_of("\r\n", i);
        if (next == std::string_view::npos) {
            out.append(bytes.substr(i));
            break;
        }
        out.append(bytes.substr(i, next - i));
        out += "\r\n";
        i = next + 1;
        if (bytes[next] == '\r' && i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    return out;
}

}  // namespace vintrel
