// Runs the built vintrel-convert as a script would: bytes on stdin or in a file,
// then the exact bytes of stdout and stderr and the exit status.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "JapaneseText.h"
#include "VbaCases.h"
#include "convert/ExportHeader.h"
#include "convert/HtmlConverter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Spit(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class ConvertFilter : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vintrel-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override { fs::remove_all(dir_); }

    // Where the filter's standard output goes, and the address space it gets.
    struct Setup {
        enum class Output { File, Closed, Full, BrokenPipe };
        Output output = Output::File;
        bool inputFromPipe = false;  // stdin a pipe fed while the filter runs, not a file
        long memoryKiB = 0;          // 0: no limit of our own
    };

    // The filter's standard streams go to files, so no pipe can fill up.
    Result Run(const std::vector<std::string>& args, const std::string& input = "")
    {
        return Run(args, input, {});
    }

    Result Run(const std::vector<std::string>& args, const std::string& input, const Setup& setup)
    {
        const fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
        Spit(in, input);

        std::vector<std::string> words;
        if (setup.memoryKiB != 0) {
            // The shell sets the limit for the filter alone; "$0" is the filter.
            words = {"/bin/sh", "-c", "ulimit -v " + std::to_string(setup.memoryKiB) + " && exec \"$0\" \"$@\""};
        }
        words.push_back(VINTREL_CONVERT_EXE);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);

        int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1};
        if (setup.inputFromPipe && pipe2(inPipe, O_CLOEXEC) != 0)
            ADD_FAILURE() << "no pipe";
        if (setup.output == Setup::Output::BrokenPipe) {
            if (pipe2(outPipe, O_CLOEXEC) != 0)
                ADD_FAILURE() << "no pipe";
            close(outPipe[0]);  // nobody will read
            outPipe[0] = -1;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (setup.inputFromPipe)
            posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
        else
            posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        switch (setup.output) {
        case Setup::Output::File:
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            break;
        case Setup::Output::Closed:
            posix_spawn_file_actions_addclose(&actions, 1);
            break;
        case Setup::Output::Full:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case Setup::Output::BrokenPipe:
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
            break;
        }
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        for (const int end : {inPipe[0], outPipe[1]})
            if (end >= 0)
                close(end);
        Result result;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return result;
        }
        if (setup.inputFromPipe) {
            // The filter may stop reading early (an error); then the rest is refused.
            signal(SIGPIPE, SIG_IGN);
            for (std::size_t at = 0; at < input.size();) {
                const ssize_t wrote = write(inPipe[1], input.data() + at, input.size() - at);
                if (wrote <= 0)
                    break;
                at += static_cast<std::size_t>(wrote);
            }
            close(inPipe[1]);
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        if (setup.output == Setup::Output::File)
            result.out = Slurp(out);
        result.err = Slurp(err);
        return result;
    }

    fs::path dir_;
};

TEST_F(ConvertFilter, OptionsAndStdinToExactBytes)
{
    const std::string source = "Sub A()\r\n\tx = \"s\" ' c\r\nEnd Sub";
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{},
         "Sub&nbsp;A()<br>\r\n&nbsp;&nbsp;x&nbsp;=&nbsp;&quot;s&quot;&nbsp;<font color=\"#006600\">'&nbsp;c"
         "</font><br>\r\nEnd&nbsp;Sub"},
        {{"-", "--no-comment-color", "--tab-space", "1"},
         "Sub&nbsp;A()<br>\r\n&nbsp;x&nbsp;=&nbsp;&quot;s&quot;&nbsp;'&nbsp;c<br>\r\nEnd&nbsp;Sub"},
        {{"--col-bold", "--col-color", "--tab-space", "0"},
         "<b><font color=\"#000099\">Sub&nbsp;A()</b></font><br>\r\nx&nbsp;=&nbsp;&quot;s&quot;&nbsp;"
         "<font color=\"#006600\">'&nbsp;c</font><br>\r\n<b><font color=\"#000099\">End&nbsp;Sub</b></font>"},
        {{"--vba", "--col-bold"},
         "<b><font color=\"#000099\">Sub</font>&nbsp;A()</b><br>\r\n&nbsp;&nbsp;x&nbsp;=&nbsp;&quot;s&quot;&nbsp;"
         "<font color=\"#006600\">'&nbsp;c</font><br>\r\n<b><font color=\"#000099\">End</font>&nbsp;"
         "<font color=\"#000099\">Sub</font></b>"},
        {{"--tab-space", "  $3"},
         "Sub&nbsp;A()<br>\r\n&nbsp;&nbsp;&nbsp;x&nbsp;=&nbsp;&quot;s&quot;&nbsp;<font color=\"#006600\">'&nbsp;c"
         "</font><br>\r\nEnd&nbsp;Sub"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args, source);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.expected);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(ConvertFilter, HeaderGoesOnlyWithStripHeader)
{
    const std::string source =
        "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1\nEND\nAttribute VB_Name = \"C\"\nSub A()\n";
    const Result stripped = Run({"--strip-header", "--no-comment-color"}, source);
    EXPECT_EQ(stripped.status, 0);
    EXPECT_EQ(stripped.out, "Sub&nbsp;A()");
    const Result raw = Run({"--no-comment-color"}, source);
    EXPECT_EQ(raw.out, vintrel::ConvertSourceToHtml(source, {.CommentColor = false}));
}

// The filter tells the encoding from the input's start, or takes it from
// --encoding, and gives what the window gives for the same code.
TEST_F(ConvertFilter, VbaLinesInBothEncodings)
{
    for (const vintrel::testing::vba::LineCase& c : vintrel::testing::vba::kLineCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--vba"};
        if (c.colBold)
            args.push_back("--col-bold");
        if (c.colColor)
            args.push_back("--col-color");
        EXPECT_EQ(Run(args, c.input).out, c.expected);
        const std::string shiftJis = vintrel::testing::ToShiftJis(c.input);
        if (shiftJis == c.input)
            continue;
        const std::string expected = vintrel::testing::ToShiftJis(c.expected);
        EXPECT_EQ(Run(args, shiftJis).out, expected) << "Shift-JIS, told from the input";
        args.insert(args.end(), {"--encoding", "shift_jis"});
        EXPECT_EQ(Run(args, shiftJis).out, expected) << "Shift-JIS, as given";
    }
}

TEST_F(ConvertFilter, ExportedModulesInBothEncodings)
{
    for (const vintrel::testing::vba::ModuleCase& c : vintrel::testing::vba::kModules) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"--vba", "--strip-header"}, c.exported).out, c.expected);
        EXPECT_EQ(Run({"--vba", "--strip-header"}, "\xEF\xBB\xBF" + c.exported).out, c.expected) << "with a BOM";
        EXPECT_EQ(Run({"--vba", "--strip-header"}, vintrel::testing::ToShiftJis(c.exported)).out,
                  vintrel::testing::ToShiftJis(c.expected))
            << "Shift-JIS";
    }
}

// The mark is no part of the first word, and no part of the code after a
// header; the plain mode passes it as every other byte.
TEST_F(ConvertFilter, ByteOrderMark)
{
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(Run({"--vba"}, bom + "Option Explicit\r\n").out,
              "<font color=\"#000099\">Option</font>&nbsp;<font color=\"#000099\">Explicit</font><br>\r\n");
    EXPECT_EQ(Run({"--strip-header"}, bom + "Attribute VB_Name = \"M\"\r\nSub A()\r\n").out,
              "Sub&nbsp;A()<br>\r\n");
    EXPECT_EQ(Run({}, bom + "Sub A()\r\n").out, bom + "Sub&nbsp;A()<br>\r\n");
    EXPECT_EQ(Run({"--vba", "--encoding", "shift_jis"}, bom + "x\r\n").out, bom + "x<br>\r\n")
        << "no mark in Shift-JIS";
}

// Valid UTF-8 in the first block read is UTF-8, also when the block's end
// cuts a character; anything else is Shift-JIS.
TEST_F(ConvertFilter, EncodingToldFromTheFirstBlock)
{
    const std::string cut = std::string(65535, 'x') + "名\r\n[名] End\r\n";
    const vintrel::TConvertOptions utf8 = {.SyntaxColor = true};
    EXPECT_EQ(Run({"--vba"}, cut).out, vintrel::ConvertSourceToHtml(cut, utf8));
    EXPECT_EQ(Run({"--vba"}, cut, {.inputFromPipe = true}).out, vintrel::ConvertSourceToHtml(cut, utf8));
    vintrel::TConvertOptions shiftJis = utf8;
    shiftJis.Encoding = vintrel::TTextEncoding::ShiftJis;
    EXPECT_EQ(Run({"--vba", "--encoding", "Shift_JIS"}, cut).out, vintrel::ConvertSourceToHtml(cut, shiftJis));
    EXPECT_NE(vintrel::ConvertSourceToHtml(cut, shiftJis), vintrel::ConvertSourceToHtml(cut, utf8));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--encoding"}, {"--encoding", "euc-jp"}}) {
        const Result r = Run(args, "x");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ConvertFilter, EveryByteValueAsGiven)
{
    std::string input;
    for (int b = 0; b < 256; ++b)
        if (std::string_view("\r\n\t \"&'<>").find(static_cast<char>(b)) == std::string_view::npos)
            input += static_cast<char>(b);
    input = "a\0b\r\n"s + input;  // NUL is an ordinary byte, LF is not turned into CR LF
    const std::string expected = "a\0b<br>\r\n"s + input.substr(5);

    const Result viaStdin = Run({}, input);
    EXPECT_EQ(viaStdin.status, 0);
    EXPECT_EQ(viaStdin.out, expected);

    Spit(dir_ / "in.txt", input);
    const Result viaFile = Run({(dir_ / "in.txt").string()});
    EXPECT_EQ(viaFile.status, 0);
    EXPECT_EQ(viaFile.out, expected);
    EXPECT_EQ(viaFile.err, "");
}

TEST_F(ConvertFilter, ConversionErrorWritesNothingToStdout)
{
    const Result r = Run({"--tab-space", " 2 "}, "ok\r\n\tx\r\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "' 2 ' は数値ではありません\n");
}

// The filter streams: no size limit, and the same bytes from a file and from a
// pipe whatever the pieces the text arrives in. A TabSpace that is no number
// still converts a text without tabs, and still leaves stdout empty when a tab
// comes, even far behind the first piece.
TEST_F(ConvertFilter, StreamsFromFileAndPipe)
{
    std::string text;
    for (int k = 0; text.size() < 700000; ++k)
        text += k % 7 == 0 ? "Sub A" + std::to_string(k) + "()\r\n"
                           : "    x = \"<'" + std::to_string(k) + "\" ' c&\r\n";
    const std::string withTab = text + "\tEnd Sub\n";
    // A tab in the header is no tab of the converted text.
    const std::string header =
        "VERSION 1.0 CLASS\r\nBEGIN\r\n\tMultiUse = -1\r\nEND\r\nAttribute VB_Name = \"C\"\r\n";
    std::string wideTabs;
    for (int k = 0; k < 200000; ++k)
        wideTabs += "&nbsp;";
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string expected;  // stdout
        std::string err;
    };
    const vintrel::TConvertOptions bold = {
        .CommentColor = true, .ColBold = true, .ColColor = true, .TabSpace = "3"};
    const std::vector<Case> cases = {
        {{"--col-bold", "--col-color", "--tab-space", "3"},
         withTab,
         vintrel::ConvertSourceToHtml(withTab, bold),
         ""},
        {{"--tab-space", "100000"}, "\t\t", wideTabs, ""},
        {{"--vba"}, text, vintrel::ConvertSourceToHtml(text, {.SyntaxColor = true}), ""},
        {{"--tab-space", "abc"}, text, vintrel::ConvertSourceToHtml(text, {.TabSpace = "abc"}), ""},
        {{"--tab-space", "abc"}, withTab, "", "'abc' は数値ではありません\n"},
        {{"--strip-header"},
         header + text,
         vintrel::ConvertSourceToHtml(vintrel::StripExportHeader(header + text), {}),
         ""},
        {{"--strip-header", "--tab-space", "abc"},
         header + text,
         vintrel::ConvertSourceToHtml(vintrel::StripExportHeader(header + text), {.TabSpace = "abc"}),
         ""},
    };
    for (const Case& c : cases) {
        for (const bool fromPipe : {false, true}) {
            const Result r = Run(c.args, c.input, {.inputFromPipe = fromPipe});
            EXPECT_EQ(r.status, c.err.empty() ? 0 : 1)
                << c.args.back() << (fromPipe ? " from a pipe" : " from a file");
            EXPECT_TRUE(r.out == c.expected) << c.args.back() << (fromPipe ? " from a pipe" : " from a file");
            EXPECT_EQ(r.err, c.err);
        }
    }
}

TEST_F(ConvertFilter, UnreadableFile)
{
    for (const fs::path& path : {dir_ / "missing.txt", dir_}) {
        const Result r = Run({path.string()}, "stdin must not be read");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "ファイル " + path.string() + " は開けません\n");
    }
}

// A name with a line break or a terminal control sequence in it must not reach
// the terminal as such; Japanese names stay readable.
TEST_F(ConvertFilter, NamesOnStandardErrorAreEscaped)
{
    struct Case {
        std::vector<std::string> args;
        std::string shown;  // the part of the message that names the argument
    };
    const std::string dir = dir_.string();
    const std::vector<Case> cases = {
        {{dir + "/a\nb.txt"}, dir + "/a\\nb.txt"},
        {{dir + "/\x1B[31mred\r\t\x7F\x01"}, dir + "/\\x1B[31mred\\r\\t\\x7F\\x01"},
        {{dir + "/back\\slash"}, dir + "/back\\\\slash"},
        {{dir + "/名前.txt"}, dir + "/名前.txt"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "ファイル " + c.shown + " は開けません\n");
    }

    const Result option = Run({"--x\n\x1B]0;title\x07"});
    EXPECT_EQ(option.status, 2);
    EXPECT_EQ(option.err.rfind("vintrel-convert: 不明なオプション --x\\n\\x1B]0;title\\x07\n", 0), 0u);
}

// Every run that writes to standard output fails when the bytes cannot go
// there, the help and the version as much as a conversion.
TEST_F(ConvertFilter, OutputThatCannotBeWritten)
{
    using Output = Setup::Output;
    for (const Output output : {Output::Closed, Output::Full, Output::BrokenPipe}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--help"}, {"--version"}, {}, {"--col-bold"}}) {
            const Result r = Run(args, "Sub A()\r\n", {.output = output});
            EXPECT_EQ(r.status, 1) << (args.empty() ? "convert" : args[0]);
            EXPECT_EQ(r.err, "ストリームへの書き込みエラー\n");
        }
    }
}

// Address-space limits do not mix with the sanitizers' shadow memory.
#if defined(__SANITIZE_ADDRESS__)
#define VINTREL_NO_MEMORY_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VINTREL_NO_MEMORY_LIMIT 1
#endif
#endif

TEST_F(ConvertFilter, OutOfMemoryIsAFailureNotACrash)
{
#if defined(VINTREL_NO_MEMORY_LIMIT)
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#endif
    // A TabSpace that is no number makes the filter keep the text until it
    // knows there is no tab; a sparse file is large at no cost.
    const fs::path big = dir_ / "big.txt";
    Spit(big, "");
    fs::resize_file(big, std::uintmax_t{512} << 20);
    const Result r = Run({"--tab-space", "abc", big.string()}, "", {.memoryKiB = 128 << 10});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "メモリが不足しています\n");
}

TEST_F(ConvertFilter, BadUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--tab-space"},
        {"a.txt", "b.txt"},
        {"-x"},
    };
    for (const auto& args : cases) {
        const Result r = Run(args, "x");
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("使い方: vintrel-convert"), std::string::npos);
    }
}

TEST_F(ConvertFilter, HelpAndVersion)
{
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("使い方: vintrel-convert [--no-comment-color] [--col-bold] [--col-color] "
                             "[--tab-space TEXT] [--vba] [--strip-header] [--encoding ENC] [FILE]\n",
                             0),
              0u);
    EXPECT_EQ(help.err, "");

    const Result version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vintrel-convert " VINTREL_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST_F(ConvertFilter, DoubleDashEndsOptions)
{
    const Result r = Run({"--", "--col-bold"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ファイル --col-bold は開けません\n");
}

}  // namespace
