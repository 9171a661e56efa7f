#pragma once
// Source text to HTML fragment, byte by byte. The converter never decodes: every
// byte it treats specially is ASCII, so Shift-JIS and UTF-8 pass through intact.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "shared/TextEncoding.h"

namespace vintrel {

struct TConvertOptions {
    bool CommentColor = true;    // apostrophe to line end in dark green
    bool ColBold = false;        // lines starting in column 1 in bold
    bool ColColor = false;       // lines starting in column 1 in dark blue
    std::string TabSpace = "2";  // "&nbsp;" per tab; parsed only when a tab is met
    // Strings, Rem, continued comments and keywords as VBA knows them; off, the
    // converter knows no language.
    bool SyntaxColor = false;
    // What the syntax mode takes a character's bytes for (a Shift-JIS trail
    // byte may be ASCII); the plain mode never asks. The converter reads 8-bit
    // text only: UTF-16 is decoded before it. The window's text is always UTF-8.
    TTextEncoding Encoding = TTextEncoding::Utf8;
};

// Larger fragments than this are refused unless the caller sets its own limit.
inline constexpr std::size_t kDefaultFragmentLimit = std::size_t{1} << 30;

// The exact size the fragment will have. Throws EConvertError when a tab is met
// and TabSpace is no number, EOutOfCapacity once the size passes limit.
std::size_t FragmentSize(std::string_view text, const TConvertOptions& options,
                         std::size_t limit = kDefaultFragmentLimit);

// Throws as FragmentSize does, before anything is allocated.
std::string ConvertSourceToHtml(std::string_view text, const TConvertOptions& options,
                                std::size_t limit = kDefaultFragmentLimit);

// Where a stream's fragment goes, a few kilobytes at a time.
class TFragmentSink {
public:
    virtual void Write(std::string_view bytes) = 0;

protected:
    ~TFragmentSink() = default;
};

// Keeps only the size; throws EOutOfCapacity once it passes limit.
class TCountingSink final : public TFragmentSink {
public:
    explicit TCountingSink(std::size_t limit) : limit_(limit) {}
    void Write(std::string_view bytes) override;
    std::size_t Size() const { return size_; }

private:
    std::size_t limit_;
    std::size_t size_ = 0;
};

// Appends to a string, best one whose room is reserved for all of it.
class TStringSink final : public TFragmentSink {
public:
    explicit TStringSink(std::string& out) : out_(out) {}
    void Write(std::string_view bytes) override { out_.append(bytes); }

private:
    std::string& out_;
};

// The converter for a text that comes in pieces: in the plain mode any split of
// a text gives the same fragment, byte for byte, as ConvertSourceToHtml of the
// whole; the syntax mode takes whole lines, as TConversionPipeline cuts them
// (its end stands for the text's end where a word must know what follows).
// There is no size limit. Feed throws EConvertError at the first tab when TabSpace is
// no number; the stream is of no further use after that, and what reached the
// sink before is the fragment's beginning.
class THtmlStream {
public:
    THtmlStream(const TConvertOptions& options, TFragmentSink& sink);
    ~THtmlStream();
    THtmlStream(const THtmlStream&) = delete;
    THtmlStream& operator=(const THtmlStream&) = delete;

    void Feed(std::string_view chunk);
    // What the syntax mode takes the text's bytes for, from here on; it
    // changes nothing for ASCII, which is all that may come before.
    void SetEncoding(TTextEncoding encoding);
    // Ends the fragment and hands the sink the rest.
    void Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vintrel
