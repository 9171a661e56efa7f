// vintrel-convert: the converter as a filter for scripts, batch work and
// measurement. Bytes in, the fragment's bytes out, nothing else on stdout.

#include <cstdio>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "convert/HtmlConverter.h"
#include "shared/Errors.h"
#include "shared/Messages.h"
#include "shared/Version.h"

namespace {

using namespace std::string_view_literals;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "使い方: vintrel-convert [--no-comment-color] [--col-bold] [--col-color] [--tab-space TEXT] [FILE]\n"
    "\n"
    "FILE (省略時または \"-\" のときは標準入力) のバイト列をそのまま HTML 断片に変換し、\n"
    "標準出力に書き出します。\n"
    "\n"
    "  --no-comment-color  コメント (' から行末まで) を色分けしない\n"
    "  --col-bold          1 桁目から始まる行を太字にする\n"
    "  --col-color         1 桁目から始まる行を色分けする\n"
    "  --tab-space TEXT    タブ 1 つを &nbsp; いくつにするか (既定値 2)\n"
    "  --help              この説明を表示する\n"
    "  --version           バージョンを表示する\n"
    "\n"
    "終了コード: 0 成功、1 読み込みまたは変換の失敗、2 使い方の誤り\n";

struct Invocation {
    enum class Action { Convert, ShowHelp, ShowVersion, BadUsage };
    Action action = Action::Convert;
    vintrel::TConvertOptions options;  // the window's first-start defaults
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

bool ReadAll(std::FILE* stream, std::string& data)
{
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        data.append(buffer, got);
    return std::ferror(stream) == 0;
}

// Reads the whole input as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadInput(const std::optional<std::string>& file)
{
    std::string data;
    if (!file)
        return ReadAll(stdin, data) ? std::optional(std::move(data)) : std::nullopt;
    std::FILE* stream = std::fopen(file->c_str(), "rb");
    if (!stream)
        return std::nullopt;
    const bool ok = ReadAll(stream, data);
    std::fclose(stream);
    return ok ? std::optional(std::move(data)) : std::nullopt;
}

void Print(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Whatever went to stdout must have arrived: a closed or full output is a failure.
int Finished()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Print(stderr, vintrel::msg::kStreamWriteError);
        Print(stderr, "\n");
        return kExitFailure;
    }
    return kExitOk;
}

int Convert(const Invocation& invocation)
{
    const std::optional<std::string> text = ReadInput(invocation.file);
    if (!text) {
        Print(stderr, vintrel::msg::Format(vintrel::msg::kCannotOpenFile, Escaped(invocation.file.value_or("-"))));
        Print(stderr, "\n");
        return kExitFailure;
    }
    std::string html;
    try {
        html = vintrel::ConvertSourceToHtml(*text, invocation.options);
    } catch (const vintrel::EVintrelError& e) {
        Print(stderr, e.what());
        Print(stderr, "\n");
        return kExitFailure;
    }
    Print(stdout, html);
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
#ifdef _WIN32
    // The fragment's CR LF and every other byte must pass unaltered.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        return Run(ParseArguments({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)}));
    } catch (const std::bad_alloc&) {
        Print(stderr, vintrel::msg::kOutOfMemory);
        Print(stderr, "\n");
        return kExitFailure;
    }
}
