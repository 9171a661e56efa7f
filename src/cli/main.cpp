// vintrel-convert: the converter as a filter for scripts, batch work and
// measurement. Bytes in, the fragment's bytes out, nothing else on stdout.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "convert/ExportHeader.h"
#include "convert/HtmlConverter.h"
#include "convert/LineBreaks.h"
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
    "使い方: vintrel-convert [--no-comment-color] [--col-bold] [--col-color] [--tab-space TEXT] [--vba] [--strip-header] [--keep-line-breaks] [FILE]\n"
    "\n"
    "FILE (省略時または \"-\" のときは標準入力) のバイト列を HTML 断片に変換し、\n"
    "標準出力に書き出します。改行は、ウィンドウ版と同じく、LF だけのものも\n"
    "CR だけのものも CR LF にそろえてから変換します。\n"
    "\n"
    "  --no-comment-color  コメント (' から行末まで) を色分けしない\n"
    "  --col-bold          1 桁目から始まる行を太字にする\n"
    "  --col-color         1 桁目から始まる行を色分けする\n"
    "  --tab-space TEXT    タブ 1 つを &nbsp; いくつにするか (既定値 2)\n"
    "                      (数値でなければ入力を読まずに失敗する)\n"
    "  --vba               VBA の構文で色分けする (文字列、Rem、継続行のコメント、キーワード)\n"
    "  --strip-header      エクスポートしたモジュールのヘッダと属性行を除く\n"
    "                      (入力を最後まで読んでから変換する)\n"
    "  --keep-line-breaks  改行をそろえず、バイト列をそのまま変換する\n"
    "                      (CR だけが行を終えるので、LF だけの行はつながる)\n"
    "  --help              この説明を表示する\n"
    "  --version           バージョンを表示する\n"
    "\n"
    "終了コード: 0 成功、1 読み込みまたは変換の失敗、2 使い方の誤り\n";

struct Invocation {
    enum class Action { Convert, ShowHelp, ShowVersion, BadUsage };
    Action action = Action::Convert;
    vintrel::TConvertOptions options;  // the window's first-start defaults
    bool stripHeader = false;          // the raw conversion unless asked
    bool keepLineBreaks = false;       // line breaks made CR LF unless asked
    std::optional<std::string> file;   // absent: standard input
    std::string problem;               // what was wrong, for BadUsage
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
            } else if (arg == "--keep-line-breaks"sv) {
                invocation.keepLineBreaks = true;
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
    // A folder is no file to read, though the C library may open one.
    explicit Input(const std::optional<std::string>& file)
        : stream_(!file             ? stdin
                  : IsFolder(*file) ? nullptr
                                    : std::fopen(file->c_str(), "rb")),
          own_(file.has_value())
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
    static bool IsFolder(const std::string& path)
    {
        std::error_code error;
        return std::filesystem::is_directory(path, error);
    }

    std::FILE* stream_;
    bool own_;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kReadChunk);
};

// Converts the input piece by piece straight to stdout, its line breaks made
// CR LF on the way unless they are kept. The header's removal needs the whole
// text, since member attributes stand anywhere in it.
int Convert(const Invocation& invocation)
{
    // A TabSpace that is no number fails the conversion at the first tab. It is
    // known before the first byte is read, so the run fails then, with an empty
    // stdout, instead of holding the text back to see whether a tab comes.
    if (!vintrel::TryStrToInt(invocation.options.TabSpace)) {
        Fail(vintrel::msg::Format(vintrel::msg::kNotANumber, Escaped(invocation.options.TabSpace)));
        return kExitFailure;
    }
    Input input(invocation.file);
    const auto failed = [&](std::string_view message) {
        Fail(vintrel::msg::Format(message, Escaped(invocation.file.value_or("-"))));
        return kExitFailure;
    };
    if (!input.Opened())
        return failed(vintrel::msg::kCannotOpenFile);
    try {
        StdoutSink sink;
        vintrel::THtmlStream stream(invocation.options, sink);
        vintrel::TLineBreakNormaliser normaliser;
        std::string scratch;  // a piece whose line breaks had to change
        std::string held;
        std::string_view piece;
        for (;;) {
            if (!input.Next(piece))
                return failed(vintrel::msg::kCannotReadFile);
            if (piece.empty())
                break;
            if (!invocation.keepLineBreaks)
                piece = normaliser.Normalise(piece, scratch);
            if (invocation.stripHeader)
                held.append(piece);
            else
                stream.Feed(piece);
        }
        const std::string_view end = normaliser.Finish();
        if (invocation.stripHeader) {
            held.append(end);
            stream.Feed(vintrel::StripExportHeader(held));
        } else {
            stream.Feed(end);
        }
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
