#include "model/TextFile.h"

#include <algorithm>

#include "convert/LineBreaks.h"
#include "shared/Errors.h"
#include "shared/Messages.h"
#include "shared/Platform.h"

namespace vintrel {
namespace {

bool IsUtf16(TTextEncoding encoding)
{
    return encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
}

// Only a regular file is read (the platform's TReadFile opens nothing else and
// never waits), and no further than FileReadBound allows.
std::string ReadBounded(const std::filesystem::path& file, std::string_view shownName, std::size_t capacity)
{
    platform::TReadFile reader;
    if (!reader.Open(file))
        throw EFOpenError(msg::Format(msg::kCannotOpenFile, shownName));

    std::string bytes;
    std::size_t got = 0;
    // Until size bytes stand in bytes or the file ends.
    const auto readUpTo = [&](std::size_t size) {
        bytes.resize(size);
        while (got < size) {
            const std::ptrdiff_t n = reader.Read(bytes.data() + got, size - got);
            if (n < 0)
                throw EFOpenError(msg::Format(msg::kCannotReadFile, shownName));
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    };
    // The byte-order mark decides how many bytes the area's capacity stands for.
    readUpTo(3);
    const std::size_t bound = FileReadBound(bytes, capacity);
    // The size is only a first guess: the file may grow while it is read.
    std::size_t size = std::min(bound, static_cast<std::size_t>(reader.Size()) + 1);
    for (;;) {
        readUpTo(std::max(size, got));
        if (got < size || size == bound)
            break;
        size = std::min(bound, size * 2);
    }
    if (got == bound && !TextEndsWithin(bytes, MarkedForm(bytes)))
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    return bytes;
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& file, std::string_view shownName, std::size_t capacity)
{
    std::string text = DecodeTextFile(ReadBounded(file, shownName, capacity));
    if (text.size() > capacity)
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    return text;
}

TEncodingDecision DecideFileEncoding(std::string_view bytes)
{
    const TEncodingDecision marked = MarkedForm(bytes);
    if (marked.markSize > 0)
        return marked;
    // The area shows the text before its first NUL, and only that is judged.
    bytes = bytes.substr(0, bytes.find('\0'));
    const std::size_t first = FirstNonAscii(bytes);
    const std::string_view window = bytes.substr(first, kDecisionWindow);
    return DecideEncoding(window, first == 0, first + window.size() == bytes.size());
}

std::string DecodeTextFile(std::string_view bytes)
{
    const TEncodingDecision form = DecideFileEncoding(bytes);
    bytes.remove_prefix(form.markSize);
    if (IsUtf16(form.encoding)) {
        std::string utf8;
        TUtf16Decoder decoder(form.encoding == TTextEncoding::Utf16BE);
        decoder.Decode(bytes, utf8);
        decoder.Finish(utf8);
        return NormaliseLineBreaks(utf8);
    }
    // No 8-bit encoding read here has a line break byte within a character, so
    // the breaks are made CR LF before the text is decoded; that also cuts it
    // at its NUL.
    std::string text = NormaliseLineBreaks(bytes);
    if (form.encoding == TTextEncoding::Utf8)
        return text;
    std::string utf8;
    utf8.reserve(text.size() + text.size() / 2);
    (void)JapaneseToUtf8(form.encoding, text, utf8);
    return utf8;
}

std::size_t FileReadBound(std::string_view head, std::size_t capacity)
{
    const TEncodingDecision form = MarkedForm(head);
    // Every byte of 8-bit text, and every code unit of UTF-16, gives at least
    // one byte of UTF-8, and line breaks only grow.
    const std::size_t unit = IsUtf16(form.encoding) ? 2 : 1;
    return form.markSize + unit * (capacity + 1);
}

bool TextEndsWithin(std::string_view bytes, TEncodingDecision form)
{
    bytes.remove_prefix(std::min(form.markSize, bytes.size()));
    if (!IsUtf16(form.encoding))
        return bytes.find('\0') != std::string_view::npos;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return true;
    }
    return false;
}

}  // namespace vintrel
