#include "convert/HtmlConverter.h"

#include <array>
#include <cstdint>
#include <optional>

#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"

namespace vintrel {

namespace {

using namespace std::string_view_literals;

constexpr auto kBoldOpen = "<b>"sv;
constexpr auto kBoldClose = "</b>"sv;
constexpr auto kBlueOpen = "<font color=\"#000099\">"sv;
constexpr auto kGreenOpen = "<font color=\"#006600\">"sv;
constexpr auto kFontClose = "</font>"sv;
constexpr auto kCommentLineEnd = "</font><br>\r\n"sv;
constexpr auto kLineEnd = "<br>\r\n"sv;
constexpr auto kNbsp = "&nbsp;"sv;

enum ByteClass : std::uint8_t {
    kOrdinary = 0,
    kCr,
    kLf,
    kBlank,
    kLess,
    kGreater,
    kAmpersand,
    kQuote,
    kTab,
    kApostrophe,
};

constexpr std::array<std::uint8_t, 256> kByteClass = [] {
    std::array<std::uint8_t, 256> table{};
    table['\r'] = kCr;
    table['\n'] = kLf;
    table[' '] = kBlank;
    table['<'] = kLess;
    table['>'] = kGreater;
    table['&'] = kAmpersand;
    table['"'] = kQuote;
    table['\t'] = kTab;
    table['\''] = kApostrophe;
    return table;
}();

// Measures without writing; stops as soon as the limit is passed so that no
// count can overflow, however large the tab width.
class CountingSink {
public:
    explicit CountingSink(std::size_t limit) : limit_(limit) {}

    void Put(std::string_view piece) { Add(piece.size()); }
    void Put(const char* data, std::size_t size) { (void)data; Add(size); }
    void PutTab(std::int32_t width)
    {
        if (width > 0)
            Add(static_cast<std::uint64_t>(width) * kNbsp.size());
    }
    std::size_t Size() const { return static_cast<std::size_t>(size_); }

private:
    void Add(std::uint64_t n)
    {
        size_ += n;
        if (size_ > limit_)
            throw EOutOfCapacity(std::string(msg::kMemoLimit));
    }

    std::uint64_t limit_;
    std::uint64_t size_ = 0;
};

// Writes into a string whose capacity already holds the whole fragment.
class WritingSink {
public:
    explicit WritingSink(std::string& out) : out_(out) {}

    void Put(std::string_view piece) { out_.append(piece); }
    void Put(const char* data, std::size_t size) { out_.append(data, size); }
    void PutTab(std::int32_t width)
    {
        if (width <= 0)
            return;
        if (tab_.empty()) {
            tab_.reserve(static_cast<std::size_t>(width) * kNbsp.size());
            for (std::int32_t k = 0; k < width; ++k)
                tab_.append(kNbsp);
        }
        out_.append(tab_);
    }

private:
    std::string& out_;
    std::string tab_;
};

template <class Sink>
void Convert(std::string_view text, const TConvertOptions& options, Sink& sink)
{
    const char* const p = text.data();
    const std::size_t n = text.size();
    std::optional<std::int32_t> tabWidth;  // parsed at the first tab only
    bool lineStart = true;
    bool columnOneOpen = false;
    bool commentOpen = false;

    std::size_t i = 0;
    while (i < n) {
        if (lineStart) {
            lineStart = false;
            if (static_cast<unsigned char>(p[i]) > 0x20 && !columnOneOpen) {
                if (options.ColBold)
                    sink.Put(kBoldOpen);
                if (options.ColColor)
                    sink.Put(kBlueOpen);
                columnOneOpen = true;
            }
        }

        const std::size_t runStart = i;
        while (i < n && kByteClass[static_cast<unsigned char>(p[i])] == kOrdinary)
            ++i;
        if (i != runStart)
            sink.Put(p + runStart, i - runStart);
        if (i == n)
            break;

        switch (kByteClass[static_cast<unsigned char>(p[i])]) {
        case kCr:
            if (columnOneOpen) {
                if (options.ColBold)
                    sink.Put(kBoldClose);
                if (options.ColColor)
                    sink.Put(kFontClose);
                columnOneOpen = false;
            }
            sink.Put(commentOpen ? kCommentLineEnd : kLineEnd);
            commentOpen = false;
            break;
        case kLf:
            lineStart = true;
            break;
        case kBlank:
            sink.Put(kNbsp);
            break;
        case kLess:
            sink.Put("&lt;"sv);
            break;
        case kGreater:
            sink.Put("&gt;"sv);
            break;
        case kAmpersand:
            sink.Put("&amp;"sv);
            break;
        case kQuote:
            sink.Put("&quot;"sv);
            break;
        case kTab:
            if (!tabWidth)
                tabWidth = StrToInt(options.TabSpace);
            sink.PutTab(*tabWidth);
            break;
        case kApostrophe:
            if (options.CommentColor && !commentOpen) {
                sink.Put(kGreenOpen);
                commentOpen = true;
            }
            sink.Put("'"sv);
            break;
        default:
            break;
        }
        ++i;
    }

    // The last line may lack its CR; close it the way a CR would so that the
    // fragment stays balanced when pasted into a page.
    if (columnOneOpen) {
        if (options.ColBold)
            sink.Put(kBoldClose);
        if (options.ColColor)
            sink.Put(kFontClose);
    }
    if (commentOpen)
        sink.Put(kFontClose);
}

}  // namespace

std::size_t FragmentSize(std::string_view text, const TConvertOptions& options, std::size_t limit)
{
    CountingSink counter(limit);
    Convert(text, options, counter);
    return counter.Size();
}

std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options,
                                std::size_t limit)
{
    std::string out;
    out.reserve(FragmentSize(text, options, limit));
    WritingSink writer(out);
    Convert(text, options, writer);
    return out;
}

}  // namespace vintrel
