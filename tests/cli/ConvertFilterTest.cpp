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
#include "convert/HtmlBlock.h"
#include "convert/HtmlConverter.h"
#include "convert/LineBreaks.h"
#include "model/TextFile.h"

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
        // The locale variables the filter sees ("LANG=...", "LANGUAGE=..."), in
        // place of every inherited one: none, the C locale, unless a test says.
        std::vector<std::string> locale{};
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
        std::vector<std::string> variables;
        for (char** v = environ; *v != nullptr; ++v) {
            const std::string_view name = std::string_view(*v).substr(0, std::string_view(*v).find('='));
            if (name != "LANGUAGE" && name != "LANG" && !name.starts_with("LC_"))
                variables.emplace_back(*v);
        }
        variables.insert(variables.end(), setup.locale.begin(), setup.locale.end());
        std::vector<char*> envp;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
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

// The filter tells the encoding from the input's start, or takes it from
// --encoding, and gives what the window gives for the same code.
TEST_F(ConvertFilter, VbaLinesInBothEncodings)
{
    for (const vintrel::test::vba::LineCase& c : vintrel::test::vba::kLineCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--vba"};
        if (c.colBold)
            args.push_back("--col-bold");
        if (c.colColor)
            args.push_back("--col-color");
        EXPECT_EQ(Run(args, c.input).out, c.expected);
        const std::string shiftJis = vintrel::test::ToShiftJis(c.input);
        if (shiftJis == c.input)
            continue;
        const std::string expected = vintrel::test::ToShiftJis(c.expected);
        EXPECT_EQ(Run(args, shiftJis).out, expected) << "Shift-JIS, told from the input";
        args.insert(args.end(), {"--encoding", "shift_jis"});
        EXPECT_EQ(Run(args, shiftJis).out, expected) << "Shift-JIS, as given";
    }
}

TEST_F(ConvertFilter, ExportedModulesInBothEncodings)
{
    for (const vintrel::test::vba::ModuleCase& c : vintrel::test::vba::kModules) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"--vba", "--strip-header"}, c.exported).out, c.expected);
        EXPECT_EQ(Run({"--vba", "--strip-header"}, "\xEF\xBB\xBF" + c.exported).out, c.expected) << "with a BOM";
        EXPECT_EQ(Run({"--vba", "--strip-header"}, vintrel::test::ToShiftJis(c.exported)).out,
                  vintrel::test::ToShiftJis(c.expected))
            << "Shift-JIS";
    }
}

// The mark is no part of the text in any mode, as the window drops it when it
// reads a file: not of the first word, not of the code after a header, and
// not of the first line's column 1.
TEST_F(ConvertFilter, ByteOrderMark)
{
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(Run({"--vba"}, bom + "Option Explicit\r\n").out,
              "<font color=\"#000099\">Option</font>&nbsp;<font color=\"#000099\">Explicit</font><br>\r\n");
    EXPECT_EQ(Run({"--strip-header"}, bom + "Attribute VB_Name = \"M\"\r\nSub A()\r\n").out,
              "Sub&nbsp;A()<br>\r\n");
    EXPECT_EQ(Run({}, bom + "Sub A()\r\n").out, "Sub&nbsp;A()<br>\r\n");
    EXPECT_EQ(Run({"--col-bold"}, bom + "  x\r\n").out, "&nbsp;&nbsp;x<br>\r\n");
    EXPECT_EQ(Run({"--vba", "--encoding", "shift_jis"}, bom + "x\r\n").out, bom + "x<br>\r\n")
        << "no mark in Shift-JIS";
}

// ASCII reads the same in every encoding, so the encoding is decided at the
// first byte that is not ASCII, however late it comes, from the bytes there.
TEST_F(ConvertFilter, EncodingDecidedAtTheFirstByteThatIsNotAscii)
{
    const std::string cut = std::string(65535, 'x') + "名\r\n[名] End\r\n";
    const vintrel::TConvertOptions utf8 = {.SyntaxColor = true};
    EXPECT_EQ(Run({"--vba"}, cut).out, vintrel::ConvertSourceToHtml(cut, utf8));
    EXPECT_EQ(Run({"--vba"}, cut, {.inputFromPipe = true}).out, vintrel::ConvertSourceToHtml(cut, utf8));
    vintrel::TConvertOptions shiftJis = utf8;
    shiftJis.Encoding = vintrel::TTextEncoding::ShiftJis;
    EXPECT_EQ(Run({"--vba", "--encoding", "Shift_JIS"}, cut).out, vintrel::ConvertSourceToHtml(cut, shiftJis));
    EXPECT_NE(vintrel::ConvertSourceToHtml(cut, shiftJis), vintrel::ConvertSourceToHtml(cut, utf8));

    // 表 ends in 0x5C, which read as UTF-8 would end the member's name and
    // keep the attribute line.
    const std::string module = "Attribute VB_Name = \"M\"\r\n" + std::string(70000, '\'') + "\r\n" +
                               vintrel::test::ToShiftJis(
                                   "Attribute 表示.VB_Description = \"x\"\r\nSub 表示()\r\n");
    for (const bool fromPipe : {false, true}) {
        const Result r = Run({"--strip-header"}, module, {.inputFromPipe = fromPipe});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.find("VB_Description"), std::string::npos);
        EXPECT_NE(r.out.find(vintrel::test::ToShiftJis("表示")), std::string::npos);
    }

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--encoding"}, {"--encoding", "latin-1"}}) {
        const Result r = Run(args, "x");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
    }
}

// Half-width katakana of Shift-JIS, one byte each from 0xA1 on.
std::string HalfWidthShiftJis(std::u32string_view kana)
{
    std::string out;
    for (const char32_t c : kana)
        out += c < 0x80 ? static_cast<char>(c) : static_cast<char>(0xA1 + (c - 0xFF61));
    return out;
}

std::string Utf16LE(std::u16string_view text)
{
    std::string out = "\xFF\xFE";
    for (const char16_t unit : text) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// The one decision, as the window's file reading takes it and as the filter
// does: the same encoding, and the same text, for each file.
TEST_F(ConvertFilter, TheWindowAndTheFilterReadEveryFileAlike)
{
    using vintrel::TTextEncoding;
    using vintrel::test::ToShiftJis;
    const std::string ascii = std::string(70000, ' ') + "\r\n";
    const std::string comment = "' 顧客名を消去する\r\n";
    const std::string eucJp =
        "' \xC6\xFC\xCB\xDC\xB8\xEC\xA4\xCE\xA5\xB3\xA5\xE1\xA5\xF3\xA5\xC8\xA4\xC7\xA4\xB9\r\n";
    const std::string kana = HalfWidthShiftJis(U"ｺﾒﾝﾄﾃﾞｰﾀﾍﾞｰｽﾉﾌｧｲﾙｦﾋﾗｸ\r\nｴﾗｰｶﾞﾊｯｾｲｼﾏｼﾀﾔﾘﾅｵｼﾃｸﾀﾞｻｲ\r\n");
    const auto times = [](const std::string& text, int n) {
        std::string out;
        for (int k = 0; k < n; ++k)
            out += text;
        return out;
    };
    struct File {
        const char* name;
        std::string bytes;
        TTextEncoding encoding;
    };
    const File files[] = {
        {"UTF-8", comment, TTextEncoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + comment, TTextEncoding::Utf8},
        {"UTF-8, long", ascii + times(comment, 5000), TTextEncoding::Utf8},
        {"Shift-JIS", ToShiftJis(comment), TTextEncoding::ShiftJis},
        {"Shift-JIS, long", times(ToShiftJis(comment), 5000), TTextEncoding::ShiftJis},
        {"Shift-JIS after 64 KiB of ASCII", ascii + ToShiftJis(comment), TTextEncoding::ShiftJis},
        {"EUC-JP", eucJp, TTextEncoding::EucJp},
        {"EUC-JP, long", ascii + times(eucJp, 5000), TTextEncoding::EucJp},
        {"half-width katakana, valid EUC-JP too", HalfWidthShiftJis(U"ｶﾀｶﾅ\r\n"), TTextEncoding::ShiftJis},
        {"half-width katakana, long", times(kana, 40), TTextEncoding::ShiftJis},
        {"UTF-16 with its mark", Utf16LE(u"Sub 合計()\r\n"), TTextEncoding::Utf16LE},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(vintrel::DecideFileEncoding(f.bytes).encoding, f.encoding);
        const std::string shown = vintrel::DecodeTextFile(f.bytes);
        const std::string page = vintrel::HtmlPageHead("UTF-8", "stdin") +
                                 vintrel::HtmlBlock(vintrel::ConvertSourceToHtml(shown, {})) +
                                 std::string(vintrel::kHtmlPageTail);
        EXPECT_TRUE(Run({"--document"}, f.bytes).out == page);
    }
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
        {{"--strip-header"},
         header + text,
         vintrel::ConvertSourceToHtml(vintrel::StripExportHeader(header + text), {}),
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

// The block is the one the window program offers rich clients, for every
// option, from a file and from a pipe; the page is UTF-8, decoded from the
// input's encoding, and named after its file.
TEST_F(ConvertFilter, HtmlBlockAndDocument)
{
    std::string text;
    for (int k = 0; text.size() < 300000; ++k)
        text += k % 5 == 0 ? "Sub A" + std::to_string(k) + "()\r\n"
                           : "\tx = \"<'合計\" & y ' 注 " + std::to_string(k) + "\r\n";
    struct Options {
        std::vector<std::string> args;
        vintrel::TConvertOptions options;
    };
    for (const Options& o :
         {Options{{}, {}},
          Options{
              {"--no-comment-color", "--col-bold", "--col-color", "--tab-space", "4", "--vba"},
              {.CommentColor = false, .ColBold = true, .ColColor = true, .TabSpace = "4", .SyntaxColor = true}}}) {
        std::vector<std::string> args = o.args;
        args.push_back("--html-block");
        const std::string block = vintrel::HtmlBlock(vintrel::ConvertSourceToHtml(text, o.options));
        for (const bool fromPipe : {false, true}) {
            const Result r = Run(args, text, {.inputFromPipe = fromPipe});
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.out == block) << o.args.size() << (fromPipe ? " from a pipe" : " from a file");
            EXPECT_EQ(r.err, "");
        }
    }

    const std::string shiftJis = "' \x8D\x87\x8Cv\r\n";  // "' 合計" in Shift-JIS
    const auto page = [](std::string_view title, const std::string& source) {
        return vintrel::HtmlPageHead("UTF-8", title) +
               vintrel::HtmlBlock(vintrel::ConvertSourceToHtml(source, {})) + std::string(vintrel::kHtmlPageTail);
    };
    struct Case {
        const char* what;
        std::string input;
        std::string text;  // as UTF-8
    };
    for (const Case& c :
         {Case{"UTF-8", text, text}, Case{"Shift-JIS", shiftJis, "' 合計\r\n"},
          Case{"a cut UTF-8 sequence at the end", text + "\xE5\x90", text + "\xE5\x90"}, Case{"empty", "", ""}}) {
        for (const bool fromPipe : {false, true}) {
            const Result r = Run({"--document"}, c.input, {.inputFromPipe = fromPipe});
            EXPECT_EQ(r.status, 0) << c.what;
            EXPECT_TRUE(r.out == page("stdin", c.text)) << c.what << (fromPipe ? " from a pipe" : "");
        }
        const fs::path named = dir_ / "名前 & <1>.bas";
        Spit(named, c.input);
        const Result r = Run({"--html-block", "--document", named.string()});
        EXPECT_TRUE(r.out == page("名前 & <1>.bas", c.text)) << c.what << " from a named file";
    }

    // Nothing of the page goes out when the conversion fails.
    const Result failed = Run({"--document", "--tab-space", "x"}, "a\r\n\tb\r\n");
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err, "'x' は数値ではありません\n");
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

// No mode holds its input: a page of a text that stays ASCII to its end, from
// a pipe, in less address space than the text's size.
TEST_F(ConvertFilter, NoModeHoldsItsInput)
{
#if defined(VINTREL_NO_MEMORY_LIMIT)
    GTEST_SKIP() << "address space limits do not work under the address sanitizer";
#endif
    const std::string line = "Sub A() ' x\r\n";
    std::string input;
    while (input.size() < (std::size_t{20} << 20))
        input += line;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--document"}, {"--vba", "--strip-header", "--html-block"}}) {
        const Result r = Run(args, input, {.inputFromPipe = true, .memoryKiB = 16 << 10});
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        EXPECT_GT(r.out.size(), input.size());
    }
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
    EXPECT_EQ(
        help.out.rfind(
            "使い方: vintrel-convert [--no-comment-color] [--col-bold] [--col-color] "
            "[--tab-space TEXT] [--vba] [--strip-header]\n"
            "                       [--keep-line-breaks] [--html-block | --document] [--encoding ENC] [FILE]\n",
            0),
        0u);
    EXPECT_EQ(help.err, "");

    const Result version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vintrel-convert " VINTREL_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

// Every text the filter writes, in the program's own language (Japanese, also
// under C and POSIX) and in English for any other desktop language.
TEST_F(ConvertFilter, SpeaksTheDesktopsLanguage)
{
    const std::string missing = (dir_ / "missing.bas").string();
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string japanese;  // stderr, or the start of stdout for --help
        std::string english;
    };
    const Case cases[] = {
        {{"--help"},
         "",
         0,
         "使い方: vintrel-convert [--no-comment-color]",
         "Usage: vintrel-convert [--no-comment-color]"},
        {{"--bogus<>"},
         "",
         2,
         "vintrel-convert: 不明なオプション --bogus<>\n\n使い方: ",
         "vintrel-convert: unknown option --bogus<>\n\nUsage: "},
        {{"--tab-space"},
         "",
         2,
         "vintrel-convert: --tab-space の後に TEXT がありません\n\n",
         "vintrel-convert: --tab-space needs a TEXT\n\n"},
        {{"a", "b"},
         "",
         2,
         "vintrel-convert: FILE は 1 つだけ指定できます\n\n",
         "vintrel-convert: only one FILE may be given\n\n"},
        {{missing}, "", 1, "ファイル " + missing + " は開けません\n", "Cannot open file " + missing + "\n"},
        {{"--tab-space", "abc"}, "\tx", 1, "'abc' は数値ではありません\n", "'abc' is not a number\n"},
    };
    struct Locale {
        std::vector<std::string> variables;
        bool english;
    };
    const Locale locales[] = {
        {{}, false},
        {{"LANG=C"}, false},
        {{"LANG=POSIX"}, false},
        {{"LANG=C.UTF-8"}, false},
        {{"LANG=ja_JP.UTF-8"}, false},
        {{"LANG=en_US.UTF-8", "LC_MESSAGES=ja_JP.UTF-8"}, false},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=fr:ja"}, false},
        {{"LANG=en_US.UTF-8"}, true},
        {{"LANG=de_DE.UTF-8"}, true},
        {{"LANG=ja_JP.UTF-8", "LC_ALL=fr_FR.UTF-8"}, true},
        {{"LANG=C", "LANGUAGE=en_GB:en"}, true},
    };
    for (const Locale& locale : locales) {
        std::string name;
        for (const std::string& v : locale.variables)
            name += v + " ";
        for (const Case& c : cases) {
            SCOPED_TRACE(name + c.args[0]);
            Setup setup;
            setup.locale = locale.variables;
            const Result r = Run(c.args, c.input, setup);
            EXPECT_EQ(r.status, c.status);
            const std::string& shown = c.status == 0 ? r.out : r.err;
            const std::string& wanted = locale.english ? c.english : c.japanese;
            EXPECT_EQ(shown.substr(0, wanted.size()), wanted);
        }
    }
}

// The English help says all the Japanese one says: every option, and no
// Japanese text left.
TEST_F(ConvertFilter, TheEnglishHelpNamesEveryOption)
{
    Setup japanese, english;
    japanese.locale = {"LANG=C"};
    english.locale = {"LANG=en_US.UTF-8"};
    const std::string ja = Run({"--help"}, "", japanese).out;
    const std::string en = Run({"--help"}, "", english).out;
    for (std::size_t at = ja.find("--"); at != std::string::npos; at = ja.find("--", at + 2)) {
        const std::string option = ja.substr(at, ja.find_first_of(" ]\n", at) - at);
        EXPECT_NE(en.find(option), std::string::npos) << option;
    }
    for (const unsigned char c : en)
        ASSERT_LT(c, 0x80) << en;
}

TEST_F(ConvertFilter, DoubleDashEndsOptions)
{
    const Result r = Run({"--", "--col-bold"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ファイル --col-bold は開けません\n");
}

}  // namespace
