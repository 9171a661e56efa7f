// Runs the built vintrel-convert as a script would: bytes on stdin or in a file,
// then the exact bytes of stdout and stderr and the exit status.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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

    // The filter's standard streams go to files, so no pipe can fill up.
    Result Run(const std::vector<std::string>& args, const std::string& input = "")
    {
        const fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
        Spit(in, input);

        std::vector<char*> argv;
        std::string exe = VINTREL_CONVERT_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        Result result;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << exe;
            return result;
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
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

    const Result huge = Run({"--tab-space", "2147483647"}, "\t");
    EXPECT_EQ(huge.status, 1);
    EXPECT_EQ(huge.out, "");
    EXPECT_EQ(huge.err, "文字列の大きさが メモ の制限を越えました\n");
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

TEST_F(ConvertFilter, BadUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--tab-space"}, {"a.txt", "b.txt"}, {"-x"},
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
                             "[--tab-space TEXT] [FILE]\n", 0), 0u);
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
