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

#include "convert/ConversionPipeline.h"
#include "shared/Errors.h"
#include "shared/IntegerSyntax.h"
#include "shared/Language.h"
#include "shared/Messages.h"
#include "shared/Platform.h"
#include "shared/Version.h"

namespace {

using namespace std::string_view_literals;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr vintrel::msg::TText kUsage{
    "使い方: vintrel-convert [--no-comment-color] [--col-bold] [--col-color] [--tab-space TEXT] [--vba] [--strip-header]\n"
    "                       [--keep-line-breaks] [--html-block | --document] [--encoding ENC] [FILE]\n"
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
    "                      (ヘッダだけを読んでから除き、あとは読みながら変換する)\n"
    "  --keep-line-breaks  改行をそろえず、バイト列をそのまま変換する\n"
    "                      (CR だけが行を終えるので、LF だけの行はつながる)\n"
    "  --html-block        断片の代わりに、リッチエディタに貼り付けるコード ブロックを\n"
    "                      書き出す (等幅フォント、大きさ、色を指定した <div>。\n"
    "                      ウィンドウ版がクリップボードに置く HTML と同じ)\n"
    "  --document          コード ブロックを収めた HTML 文書を UTF-8 で書き出す\n"
    "                      (タイトルはファイル名、標準入力なら stdin)\n"
    "  --encoding ENC      入力の文字コード utf-8、shift_jis または euc-jp (--vba と\n"
    "                      --strip-header と --document で使う)。省略時はウィンドウ版と同じく\n"
    "                      ASCII でない最初のバイトから 64 KiB で決める: BOM、UTF-8 として\n"
    "                      正しければ utf-8、そうでなければ shift_jis と euc-jp のより確からしい\n"
    "                      ほう、決め手が無ければ shift_jis。先頭の UTF-8 の BOM はいつも除く\n"
    "  --help              この説明を表示する\n"
    "  --version           バージョンを表示する\n"
    "\n"
    "終了コード: 0 成功、1 読み込みまたは変換の失敗、2 使い方の誤り\n",
    "Usage: vintrel-convert [--no-comment-color] [--col-bold] [--col-color] [--tab-space TEXT] [--vba] [--strip-header]\n"
    "                       [--keep-line-breaks] [--html-block | --document] [--encoding ENC] [FILE]\n"
    "\n"
    "Converts the bytes of FILE (standard input when FILE is missing or \"-\") into an HTML\n"
    "fragment and writes it to standard output. Line breaks, LF alone or CR alone too, are\n"
    "made CR LF first, as the window program does.\n"
    "\n"
    "  --no-comment-color  do not colour comments (from ' to the end of the line)\n"
    "  --col-bold          make lines that start in column 1 bold\n"
    "  --col-color         colour lines that start in column 1\n"
    "  --tab-space TEXT    how many &nbsp; stand for one tab (default 2)\n"
    "                      (when it is no number, the run fails before reading any input)\n"
    "  --vba               colour by VBA syntax (strings, Rem, continued comments, keywords)\n"
    "  --strip-header      remove the header and attribute lines of an exported module\n"
    "                      (holds only the header; the rest converts as it is read)\n"
    "  --keep-line-breaks  convert the bytes exactly as they come, line breaks unchanged\n"
    "                      (only CR ends a line, so lines that end in LF alone run together)\n"
    "  --html-block        write the code block for rich editors instead of the fragment\n"
    "                      (a <div> naming monospace faces, size and colours; the same\n"
    "                      HTML the window program puts on the clipboard)\n"
    "  --document          write an HTML page in UTF-8 holding the code block; its title is\n"
    "                      the file's name (stdin for standard input)\n"
    "  --encoding ENC      the input's encoding, utf-8, shift_jis or euc-jp (for --vba,\n"
    "                      --strip-header and --document); without it, decided as the window\n"
    "                      program does, from the 64 KiB at the first byte that is not ASCII:\n"
    "                      a byte-order mark, utf-8 when valid, else the likelier of shift_jis\n"
    "                      and euc-jp, else shift_jis; a leading UTF-8 byte-order mark is\n"
    "                      always dropped\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 success, 1 reading or conversion failed, 2 usage error\n"};
constexpr vintrel::msg::TText kNoTabSpaceText{"--tab-space の後に TEXT がありません", "--tab-space needs a TEXT"};
constexpr vintrel::msg::TText kUnknownOption{"不明なオプション %s", "unknown option %s"};
constexpr vintrel::msg::TText kNoEncodingName{"--encoding の後に ENC がありません", "--encoding needs an ENC"};
constexpr vintrel::msg::TText kUnknownEncoding{"--encoding には utf-8、shift_jis か euc-jp を指定します: %s",
                                               "--encoding takes utf-8, shift_jis or euc-jp: %s"};
constexpr vintrel::msg::TText kOneFileOnly{"FILE は 1 つだけ指定できます", "only one FILE may be given"};

struct Invocation {
    enum class Action { Convert, ShowHelp, ShowVersion, BadUsage };
    Action action = Action::Convert;
    // The window's first-start defaults, the raw conversion (no header
    // removed), line breaks made CR LF, the encoding told from the input. The
    // filter cannot know where its output is pasted, so its block names the
    // faces in their own order; the window, whose paste lands on its own
    // machine, names first one that machine has.
    vintrel::TPipelineOptions pipeline;
    std::optional<std::string> file;  // absent: standard input
    std::string problem;              // what was wrong, for BadUsage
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
    if (lower == "euc-jp")
        return vintrel::TTextEncoding::EucJp;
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
            vintrel::TPipelineOptions& options = invocation.pipeline;
            if (arg == "--no-comment-color"sv) {
                options.convert.CommentColor = false;
            } else if (arg == "--col-bold"sv) {
                options.convert.ColBold = true;
            } else if (arg == "--col-color"sv) {
                options.convert.ColColor = true;
            } else if (arg == "--vba"sv) {
                options.convert.SyntaxColor = true;
            } else if (arg == "--strip-header"sv) {
                options.stripHeader = true;
            } else if (arg == "--keep-line-breaks"sv) {
                options.normaliseLineBreaks = false;
            } else if (arg == "--html-block"sv) {
                if (options.form != vintrel::TOutputForm::Page)
                    options.form = vintrel::TOutputForm::Block;
            } else if (arg == "--document"sv) {
                options.form = vintrel::TOutputForm::Page;
            } else if (arg == "--encoding"sv) {
                if (++k == args.size())
                    return UsageError(std::string(kNoEncodingName));
                options.encoding = EncodingNamed(args[k]);
                if (!options.encoding)
                    return UsageError(vintrel::msg::Format(kUnknownEncoding, Escaped(args[k])));
            } else if (arg == "--tab-space"sv) {
                if (++k == args.size())
                    return UsageError(std::string(kNoTabSpaceText));
                options.convert.TabSpace = args[k];
            } else if (arg == "--"sv) {
                optionsEnded = true;
            } else {
                return UsageError(vintrel::msg::Format(kUnknownOption, Escaped(arg)));
            }
            continue;
        }
        if (invocation.file)
            return UsageError(std::string(kOneFileOnly));
        invocation.file = std::string(arg);
    }
    if (invocation.file == "-")
        invocation.file.reset();
    invocation.pipeline.title = invocation.file ? std::filesystem::path(*invocation.file).filename().string()
                                                : "stdin";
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

// The input piece by piece through the pipeline straight to stdout, so that
// the memory the filter takes does not grow with the text.
int Convert(const Invocation& invocation)
{
    // A TabSpace that is no number fails the conversion at the first tab. It is
    // known before the first byte is read, so the run fails then, with an empty
    // stdout, instead of holding the text back to see whether a tab comes.
    const std::string& tabSpace = invocation.pipeline.convert.TabSpace;
    if (!vintrel::TryStrToInt(tabSpace)) {
        Fail(vintrel::msg::Format(vintrel::msg::kNotANumber, Escaped(tabSpace)));
        return kExitFailure;
    }
    const auto failed = [&](std::string_view message) {
        Fail(vintrel::msg::Format(message, Escaped(invocation.file.value_or("-"))));
        return kExitFailure;
    };
    Input input(invocation.file);
    if (!input.Opened())
        return failed(vintrel::msg::kCannotOpenFile);
    try {
        StdoutSink sink;
        vintrel::TConversionPipeline pipeline(invocation.pipeline, sink);
        std::string_view piece;
        do {
            if (!input.Next(piece))
                return failed(vintrel::msg::kCannotReadFile);
            pipeline.Feed(piece);
        } while (!piece.empty());
        pipeline.Finish();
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
    vintrel::SetProgramLanguage(vintrel::LanguageFor(vintrel::UiLanguagesFromEnvironment()));
    try {
        return Run(ParseArguments({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)}));
    } catch (const std::bad_alloc&) {
        Fail(vintrel::msg::kOutOfMemory);
        return kExitFailure;
    }
}
