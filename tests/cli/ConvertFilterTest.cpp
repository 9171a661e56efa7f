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

#include "convert/HtmlConverter.h"
#include "convert/LineBreaks.h"

#include "LineEndCases.h"

extern char** environ;

// Address-space limits do not mix with the sanitizers' shadow memory.
#if defined(__SANITIZE_ADDRESS__)
#define VINTREL_NO_MEMORY_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VINTREL_NO_MEMORY_LIMIT 1
#endif
#endif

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
    EXPECT_EQ(stripped.out, "Sub&nbsp;A()<br>\r\n");
    const Result raw = Run({"--no-comment-color"}, source);
    EXPECT_EQ(raw.out,
              vintrel::ConvertSourceToHtml(vintrel::NormaliseLineBreaks(source), {.CommentColor = false}));
}

TEST_F(ConvertFilter, EveryByteValueAsGiven)
{
    std::string input;
    for (int b = 0; b < 256; ++b)
        if (std::string_view("\r\n\t \"&'<>").find(static_cast<char>(b)) == std::string_view::npos)
            input += static_cast<char>(b);
    input = "a\0b\r\n"s + input;  // NUL is an ordinary byte to the filter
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

// Lines that end in CR LF, LF alone, CR alone or a mix of them convert line by
// line, as the window's file command gives them, unless the breaks are kept.
TEST_F(ConvertFilter, LineBreaksBecomeCrLfUnlessKept)
{
    const vintrel::TConvertOptions bold = {.ColBold = true};
    for (const vintrel::test::LineEndCase& c : vintrel::test::kLineEndCases) {
        for (const bool fromPipe : {false, true}) {
            SCOPED_TRACE(c.name + std::string(fromPipe ? " from a pipe" : " from a file"));
            const Result r = Run({"--col-bold"}, c.source, {.inputFromPipe = fromPipe});
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, vintrel::test::kLineEndFragment);
            EXPECT_EQ(r.err, "");
            const Result kept = Run({"--keep-line-breaks", "--col-bold"}, c.source, {.inputFromPipe = fromPipe});
            EXPECT_EQ(kept.status, 0);
            EXPECT_EQ(kept.out, vintrel::ConvertSourceToHtml(c.source, bold));
        }
    }
    // Kept, LF alone runs the lines together and the comment takes the rest.
    EXPECT_EQ(Run({"--keep-line-breaks"}, "Sub A()\n  x = 1 ' c\nEnd Sub\n").out,
              "Sub&nbsp;A()&nbsp;&nbsp;x&nbsp;=&nbsp;1&nbsp;<font color=\"#006600\">'&nbsp;cEnd&nbsp;Sub</font>");
}

// The input is read and converted a piece at a time: a break split between
// two reads, a CR ending one and an LF starting the next, stays one break.
// Seven-byte units of mixed breaks, over seven reads' worth of text, put the
// end of some read at every place within a unit for any read size up to
// 64 KiB that is no multiple of seven.
TEST_F(ConvertFilter, LineBreaksSplitBetweenReadsStayOneBreak)
{
    std::string mixed;
    std::string crLf;
    for (int k = 0; k < 70000; ++k) {
        mixed += "a\r\nb\n\r\r";
        crLf += "a\r\nb\r\n\r\n\r\n";
    }
    const std::string expected = vintrel::ConvertSourceToHtml(crLf, {.ColBold = true});
    for (const bool fromPipe : {false, true}) {
        const Result r = Run({"--col-bold"}, mixed, {.inputFromPipe = fromPipe});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out == expected) << (fromPipe ? "from a pipe" : "from a file");
    }
}

// A tab width that is no number fails the conversion at a tab. The width is
// known before the input is, so the run fails at once, whatever the input,
// with nothing on stdout and no input held.
TEST_F(ConvertFilter, TabWidthThatIsNoNumberFailsBeforeTheInputIsRead)
{
    for (const std::string input : {"ok\r\n\tx\r\n", "no tab\r\n"}) {
        const Result r = Run({"--tab-space", " 2 "}, input);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "' 2 ' は数値ではありません\n");
    }
    // Far more text than the filter's memory could hold.
    const fs::path big = dir_ / "big.txt";
    Spit(big, "");
    fs::resize_file(big, std::uintmax_t{4} << 30);
#if defined(VINTREL_NO_MEMORY_LIMIT)
    const long memoryKiB = 0;
#else
    const long memoryKiB = 128 << 10;
#endif
    const Result r = Run({"--tab-space", "\x1B]0;x", big.string()}, "", {.memoryKiB = memoryKiB});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "'\\x1B]0;x' は数値ではありません\n");
}

// The filter streams: no size limit, and the same bytes from a file and from a
// pipe whatever the pieces the text arrives in.
TEST_F(ConvertFilter, StreamsFromFileAndPipe)
{
    std::string text;
    for (int k = 0; text.size() < 700000; ++k)
        text += k % 7 == 0 ? "Sub A" + std::to_string(k) + "()\r\n"
                           : "    x = \"<'" + std::to_string(k) + "\" ' c&\r\n";
    const std::string withTab = text + "\tEnd Sub\r\n";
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
    // Opened, but its reading fails: the process's own memory is unmapped at
    // its start.
    const Result r = Run({"/proc/self/mem"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ファイル /proc/self/mem を読み込めません\n");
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

TEST_F(ConvertFilter, OutOfMemoryIsAFailureNotACrash)
{
#if defined(VINTREL_NO_MEMORY_LIMIT)
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#endif
    // The header's removal keeps the whole text; a sparse file is large at no cost.
    const fs::path big = dir_ / "big.txt";
    Spit(big, "");
    fs::resize_file(big, std::uintmax_t{512} << 20);
    const Result r = Run({"--strip-header", big.string()}, "", {.memoryKiB = 128 << 10});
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
                             "[--tab-space TEXT] [--vba] [--strip-header] [--keep-line-breaks] [FILE]\n",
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
