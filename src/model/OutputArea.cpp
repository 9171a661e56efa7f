/*
 * Weighs text by its bytes plus a charge for each line break and throws when the capacity is
 * exceeded. CheckOutputCapacity tests a whole text, while AppendedLine tests the sum before it
 * builds the longer one. ShownText only converts line ends and tests nothing.
 */
#include "model/OutputArea.h"

#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {

namespace {

constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";  // U+2029

[[noreturn]] void ThrowOutOfCapacity()
{
    throw EOutOfCapacity(std::string(msg::kMemoLimit));
}

bool EndsWithLineBreak(std::string_view text)
{
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

std::size_t LineBreaks(std::string_view utf8)
{
    std::size_t breaks = 0;
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        const char c = utf8[k];
        // A CR right before an LF is passed over and the LF counts, so "a\r\nb\rc" has 2 breaks.
        if (c == '\n' || (c == '\r' && (k + 1 == utf8.size() || utf8[k + 1] != '\n')))
            ++breaks;
        else if (c == kParagraphSeparator[0] && utf8.substr(k, 3) == kParagraphSeparator)
            ++breaks;
    }
    return breaks;
}

}  // namespace

std::size_t OutputCost(std::string_view utf8)
{
    return utf8.size() + LineBreaks(utf8) * kLineCost;
}

void CheckOutputCapacity(std::string_view utf8)
{
    // The bytes alone first: a text far too large is not read through.
    if (utf8.size() > kOutputCapacity || OutputCost(utf8) > kOutputCapacity)
        ThrowOutOfCapacity();
}

std::string AppendedLine(std::string text, std::string_view line)
{
    const bool breakFirst = !text.empty() && !EndsWithLineBreak(text);
    const std::size_t added = (breakFirst ? 2 : 0) + line.size() + 2;
    // Appending "b" to "a" gives 6 bytes and 2 breaks: 1 + 1 + 66 + 66 = 134, the cost of the
    // finished text.
    if (text.size() + added > kOutputCapacity ||
        OutputCost(text) + OutputCost(line) + (breakFirst ? 2 + kLineCost : 0) + 2 + kLineCost > kOutputCapacity)
        ThrowOutOfCapacity();
    if (breakFirst)
        text += "\r\n";
    text.append(line);
    text += "\r\n";
    return text;
}

std::string ShownText(std::string_view utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    std::size_t from = 0;
    // Each search resumes just past the last CR LF; a lone CR or LF is copied unchanged.
    for (std::size_t at = utf8.find("\r\n"); at != std::string_view::npos; at = utf8.find("\r\n", from)) {
        shown.append(utf8.substr(from, at - from));
        shown += '\n';
        from = at + 2;
    }
    shown.append(utf8.substr(from));
    return shown;
}

}  // namespace vintrel
