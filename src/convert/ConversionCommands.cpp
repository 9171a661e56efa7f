#include "convert/ConversionCommands.h"

#include "convert/HtmlConverter.h"

namespace vintrel {

void ConvertClipboard(IConversionHost& host)
{
    if (!host.ClipboardHasText())
        return;
    host.ClearOutput();
    const std::string source = host.ClipboardText();

    TConvertOptions options;
    options.CommentColor = host.CommentColorChecked();
    options.ColBold = host.ColBoldChecked();
    options.ColColor = host.ColColorChecked();
    options.TabSpace = host.TabSpaceLine();

    // The area takes the fragment and one CR LF; anything larger is refused
    // before the fragment is built.
    const std::size_t capacity = host.OutputCapacity();
    const std::size_t limit = capacity >= 2 ? capacity - 2 : 0;
    const std::string fragment = ConvertSourceToHtml(source, options, limit);

    host.AppendOutputLine(fragment);
    host.SelectAllOutputAndCopy();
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
    host.ClearOutput();
    host.LoadOutputFromFile(path);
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
