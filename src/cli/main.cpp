// vintrel-convert: the converter as a filter for scripts, batch work and
// measurement. Bytes in, the fragment's bytes out, nothing else on stdout.

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "convert/ExportHeader.h"
#include "convert/HtmlConverter.h"
#include "convert/TextDecoding.h"
#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Messages.h"
#include "shared/Platform.h"
#include "shared/Version.h"

namespace {

using namespace std::string_view_literals;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "使い方: vintrel-convert [--no-comment-color] [--col-bold] [--col-color] [--tab-space TEXT] [--vba] [--strip-header] [--encoding ENC] [FILE]\n"
    "\n"
    "FILE (省略時または \"-\" のときは標準入力) のバイト列をそのまま HTML 断片に変換し、\n"
    "標準出力に書き出します。\n"
    "\n"
    "  --no-comment-color  コメント (' から行末まで) を色分けしない\n"
    "  --col-bold          1 桁目から始まる行を太字にする\n"
    "  --col-color         1 桁目から始まる行を色分けする\n"
    "  --tab-space TEXT    タブ 1 つを &nbsp; いくつにするか (既定値 2)\n"
    "  --vba               VBA の構文で色分けする (文字列、Rem、継続行のコメント、キーワード)\n"
    "  --strip-header      エクスポートしたモジュールのヘッダと属性行を除く\n"
    "  --encoding ENC      入力の文字コード utf-8 または shift_jis (--vba と --strip-header で使う)。\n"
    "                      省略時は入力の先頭で決める: BOM があれば、または最初の 64 KiB が\n"
    "                      UTF-8 として正しければ utf-8、そうでなければ shift_jis\n"
    "  --help              この説明を表示する\n"
    "  --version           バージョンを表示する\n"
    "\n"
    "終了コード: 0 成功、1 読み込みまたは変換の失敗、2 使い方の誤り\n";

struct Invocation {
    enum class Action { Convert, ShowHelp, ShowVersion, BadUsage };
    Action action = Action::Convert;
    vintrel::TConvertOptions options;                // the window's first-start defaults
    bool stripHeader = false;                        // the raw conversion unless asked
    std::optional<vintrel::TTextEncoding> encoding;  // absent: told from the input's start
    std::optional<std::string> file;                 // absent: standard input
    std::string problem;                             // what was wrong, for BadUsage
};

// A name or argument as the user gave it, but safe on a terminal: control
// bytes and the backslash as escapes, every other byte (UTF-8, Shift-JIS) as is.
std::string Escaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (b < 0x20 || b == 0x7F) {
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
            } else {
                out += c;
            }
            break;
        }
    }
    return out;
}

std::optional<vintrel::TTextEncoding> EncodingNamed(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "utf-8")
        return vintrel::TTextEncoding::Utf8;
    if (lower == "shift_jis")
        return vintrel::TTextEncoding::ShiftJis;
    return std::nullopt;
}

Invocation UsageError(std::string problem)
{
    Invocation invocation;
    invocation.action = Invocation::Action::BadUsage;
    invocation.problem = std::move(problem);
    return invocation;
}

Invocation ParseArguments(std::span<char* const> args)
{
    Invocation invocation;
    bool optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string_view arg = args[k];
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--help"sv) {
                invocation.action = Invocation::Action::ShowHelp;
                return invocation;
            }
            if (arg == "--version"sv) {
                invocation.action = Invocation::Action::ShowVersion;
                return invocation;
            }
            if (arg == "--no-comment-color"sv) {
                invocation.options.CommentColor = false;
            } else if (arg == "--col-bold"sv) {
                invocation.options.ColBold = true;
            } else if (arg == "--col-color"sv) {
                invocation.options.ColColor = true;
            } else if (arg == "--vba"sv) {
                invocation.options.SyntaxColor = true;
            } else if (arg == "--strip-header"sv) {
                invocation.stripHeader = true;
            } else if (arg == "--encoding"sv) {
                if (++k == args.size())
                    return UsageError("--encoding の後に ENC がありません");
                invocation.encoding = EncodingNamed(args[k]);
                if (!invocation.encoding)
                    return UsageError("--encoding には utf-8 か shift_jis を指定します: " + Escaped(args[k]));
            } else if (arg == "--tab-space"sv) {
                if (++k == args.size())
                    return UsageError("--tab-space の後に TEXT がありません");
                invocation.options.TabSpace = args[k];
            } else if (arg == "--"sv) {
                optionsEnded = true;
            } else {
                return UsageError("不明なオプション " + Escaped(arg));
            }
            continue;
        }
        if (invocation.file)
            return UsageError("FILE は 1 つだけ指定できます");
        invocation.file = std::string(arg);
    }
    if (invocation.file == "-")
        invocation.file.reset();
    return invocation;
}

void Print(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

void Fail(std::string_view message)
{
    Print(stderr, message);
    Print(stderr, "\n");
}

// Whatever went to stdout must have arrived: a closed or full output is a failure.
int Finished()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Fail(vintrel::msg::kStreamWriteError);
        return kExitFailure;
    }
    return kExitOk;
}

// The input is read and the fragment written in pieces of these sizes, so that
// the memory the filter takes does not grow with the text. Of 16 KiB to 1 MiB,
// 64 KiB (a pipe's own buffer) was the fastest from a file and from a pipe.
constexpr std::size_t kReadChunk = std::size_t{1} << 16;
constexpr std::size_t kWriteBuffer = std::size_t{1} << 16;

// The fragment to stdout; the first failed write ends the run.
class StdoutSink final : public vintrel::TFragmentSink {
public:
    StdoutSink() { std::setvbuf(stdout, nullptr, _IOFBF, kWriteBuffer); }

    void Write(std::string_view bytes) override
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
            throw vintrel::EWriteError(std::string(vintrel::msg::kStreamWriteError));
    }
};

class Input {
public:
    explicit Input(const std::optional<std::string>& file)
        : stream_(file ? std::fopen(file->c_str(), "rb") : stdin), own_(file.has_value())
    {
    }
    ~Input()
    {
        if (own_ && stream_)
            std::fclose(stream_);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool Opened() const { return stream_ != nullptr; }

    // The next piece, empty at the end; false when the input cannot be read.
    bool Next(std::string_view& piece)
    {
        const std::size_t got = std::fread(buffer_.get(), 1, kReadChunk, stream_);
        piece = {buffer_.get(), got};
        return got != 0 || std::ferror(stream_) == 0;
    }

private:
    std::FILE* stream_;
    bool own_;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kReadChunk);
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Converts the input piece by piece straight to stdout. A TabSpace that is no
// number can only fail at a tab, and the options do not change during a run,
// so it is checked before the first byte is written: when it is a number,
// nothing the text holds can fail the conversion; when it is none, the text is
// held back until its end and the first tab in it ends the run with the error
// and an empty stdout. The header's removal streams as well: it holds only the
// header, at the text's start.
int Convert(const Invocation& invocation)
{
    Input input(invocation.file);
    const auto cannotRead = [&] {
        Fail(vintrel::msg::Format(vintrel::msg::kCannotOpenFile, Escaped(invocation.file.value_or("-"))));
        return kExitFailure;
    };
    if (!input.Opened())
        return cannotRead();
    const bool tabsCanFail = !vintrel::TryStrToInt(invocation.options.TabSpace).has_value();
    std::string_view piece;
    if (!input.Next(piece))
        return cannotRead();
    // The syntax mode and the header's removal read characters, so they must
    // know the encoding: the window's text is always UTF-8, the filter's is
    // told once from its start. Neither wants the byte-order mark, which the
    // window never sees (it decodes); the plain mode passes every byte.
    vintrel::TConvertOptions options = invocation.options;
    options.Encoding = invocation.encoding.value_or(
        piece.starts_with(kByteOrderMark) || vintrel::StartsAsUtf8(piece) ? vintrel::TTextEncoding::Utf8
                                                                          : vintrel::TTextEncoding::ShiftJis);
    if ((options.SyntaxColor || invocation.stripHeader) && options.Encoding == vintrel::TTextEncoding::Utf8 &&
        piece.starts_with(kByteOrderMark))
        piece.remove_prefix(kByteOrderMark.size());
    try {
        StdoutSink sink;
        vintrel::THtmlStream stream(options, sink);
        std::optional<vintrel::TExportHeaderStripper> stripper;
        if (invocation.stripHeader)
            stripper.emplace(options.Encoding);
        std::string held;
        std::string stripped;
        const auto convert = [&](std::string_view text) {
            if (!tabsCanFail) {
                stream.Feed(text);
                return;
            }
            if (text.find('\t') != std::string_view::npos)
                (void)vintrel::StrToInt(options.TabSpace);  // throws the tab's error
            held.append(text);
        };
        while (!piece.empty()) {
            if (stripper) {
                stripped.clear();
                stripper->Feed(piece, stripped);
                convert(stripped);
            } else {
                convert(piece);
            }
            if (!input.Next(piece))
                return cannotRead();
        }
        if (stripper) {
            stripped.clear();
            stripper->Finish(stripped);
            convert(stripped);
        }
        stream.Feed(held);
        stream.Finish();
    } catch (const vintrel::EVintrelError& e) {
        Fail(e.what());
        return kExitFailure;
    }
    return Finished();
}

int Run(const Invocation& invocation)
{
    switch (invocation.action) {
    case Invocation::Action::ShowHelp:
        Print(stdout, kUsage);
        return Finished();
    case Invocation::Action::ShowVersion:
        Print(stdout, "vintrel-convert " VINTREL_VERSION "\n");
        return Finished();
    case Invocation::Action::BadUsage:
        Print(stderr, "vintrel-convert: " + invocation.problem + "\n\n");
        Print(stderr, kUsage);
        return kExitUsage;
    case Invocation::Action::Convert:
        break;
    }
    return Convert(invocation);
}

}  // namespace

int main(int argc, char* argv[])
{
    vintrel::platform::SetUpByteStreams();
    try {
        return Run(ParseArguments({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)}));
    } catch (const std::bad_alloc&) {
        Fail(vintrel::msg::kOutOfMemory);
        return kExitFailure;
    }
}
