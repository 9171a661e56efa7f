// The save over the system layer alone, so that it runs under wine too; what
// only POSIX can set up (permissions that bind root, FIFOs, mounted disks)
// is left out there.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "TestCases.h"
#include "model/SaveText.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::error_code error;
    std::string bytes(static_cast<std::size_t>(fs::file_size(path, error)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(!error && in.good()) << path;
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

std::string Utf8(const fs::path& path)
{
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

std::string CannotCreate(const fs::path& path)
{
    return "ファイル " + Utf8(path) + " を作成できません";
}

// A large text, so that the save takes several pieces.
const std::string& LargeText()
{
    static const std::string text = [] {
        const std::string line = "<b>Dim</b>&nbsp;あいう&amp;\r\n";
        std::string all;
        while (all.size() < (3u << 20) + 17)
            all += line;
        return all;
    }();
    return text;
}

// Old texts longer and shorter than the new one.
const std::string& LongOldText()
{
    static const std::string text(5u << 20, 'o');
    return text;
}

const std::string& ShortOldText()
{
    static const std::string text = [] {
        std::string all;
        for (int k = 0; k < 4000; ++k)
            all += "<b>old</b><br>\r\n";
        return all;
    }();
    return text;
}

// What a folder holds, by name, sorted.
std::vector<std::string> EntriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// The copies beside path that a save in place keeps of its old text.
std::vector<fs::path> CopiesBeside(const fs::path& path)
{
    std::vector<fs::path> copies;
    const std::string stem = Utf8(path.filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(path.parent_path())) {
        const std::string name = Utf8(entry.path().filename());
        if (name != stem && name.starts_with(stem) && name.ends_with("~"))
            copies.push_back(entry.path());
    }
    return copies;
}

void ExpectWriteError(const fs::path& path, const std::string& text, const TWriteBytes& write)
{
    try {
        SaveTextToFile(Utf8(path), text, write);
        ADD_FAILURE() << "saved " << text.size() << " bytes to " << path;
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "ストリームへの書き込みエラー");
    }
}

class TempFolder {
public:
    TempFolder()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process's own, as several builds may run these tests at once.
        static const std::string process = std::to_string(
            std::chrono::steady_clock::now().time_since_epoch().count());
        std::string name = "vintrel-save-"s + process + "-" + test->test_suite_name() + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

class SaveText : public ::testing::Test {
protected:
    fs::path PathOf(const std::string& name) const { return dir.path() / name; }
    std::vector<std::string> Entries() const { return EntriesOf(dir.path()); }

    TempFolder dir;
};

TEST_F(SaveText, WritesTheBytesExactlyAsGiven)
{
    const std::string texts[] = {
        "<font color=\"#008000\">'あ</font><br>\r\n",
        "a\0b\r\n\xEF\xBB\xBF\r"s,  // a NUL and a mark in the middle stay
        LargeText(),
        "",
    };
    const fs::path path = PathOf("out.htm");
    for (const std::string& text : texts) {
        SaveTextToFile(Utf8(path), text);
        EXPECT_TRUE(ReadAll(path) == text) << text.size();
    }
    // A name in the user's language, as the system spells it.
    const fs::path named = dir.path() / fs::path(u8"ページ.htm");
    SaveTextToFile(Utf8(named), "x");
    EXPECT_EQ(ReadAll(named), "x");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"out.htm", "ページ.htm"}));
}

TEST_F(SaveText, ReplacesAnExistingFile)
{
    const fs::path path = PathOf("old.htm");
    WriteFile(path, std::string(5000, 'x'));
    SaveTextToFile(Utf8(path), "new\r\n");
    EXPECT_EQ(ReadAll(path), "new\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"old.htm"});
}

TEST_F(SaveText, CannotCreateWhereThePathIsAFolderOrItsFolderIsMissing)
{
    const fs::path folder = PathOf("folder.htm");
    fs::create_directory(folder);
    const fs::path missing = PathOf("nowhere") / "out.htm";
    for (const fs::path& path : {folder, missing}) {
        try {
            SaveTextToFile(Utf8(path), "x");
            ADD_FAILURE() << "saved to " << path;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.what(), CannotCreate(path));
        }
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder.htm"});
}

struct SinkCase {
    const char* name;
    std::size_t storedBytes;  // what reaches the file before the sink gives up
    bool reportsError;        // -1, or a short count with no error as a full disk gives
};

using test::PrintTo;

// Stores the first storedBytes bytes of the text in the file, then fails; a
// copy of the old text goes through whole.
TWriteBytes FailingSink(const SinkCase& c)
{
    return [budget = c.storedBytes, error = c.reportsError](TSaveStream stream, platform::TWriteFile& file,
                                                            const char* data, std::size_t size) mutable {
        if (stream != TSaveStream::Text)
            return file.Write(data, size);
        const std::size_t stored = std::min(size, budget);
        if (stored > 0 && file.Write(data, stored) != static_cast<std::ptrdiff_t>(stored))
            return std::ptrdiff_t{-1};
        budget -= stored;
        if (stored < size && error)
            return std::ptrdiff_t{-1};
        return static_cast<std::ptrdiff_t>(stored);
    };
}

class SaveTextFailingSink : public ::testing::TestWithParam<SinkCase> {};

TEST_P(SaveTextFailingSink, ReportsTheWriteErrorAndLeavesTheOldFileAsItWas)
{
    const TempFolder dir;
    const fs::path existing = dir.path() / "page.htm";
    const std::string old = "<b>old</b><br>\r\n";
    WriteFile(existing, old);
    for (const fs::path& path : {existing, dir.path() / "fresh.htm"})
        ExpectWriteError(path, LargeText(), FailingSink(GetParam()));
    EXPECT_EQ(ReadAll(existing), old);
    // Neither a partial new file nor a leftover temporary one.
    EXPECT_EQ(EntriesOf(dir.path()), std::vector<std::string>{"page.htm"});
}

// Beside a file written in place, its folder taking new files: the copy
// brings the old text back under every name.
TEST_P(SaveTextFailingSink, InPlacePutsTheOldTextBackUnderEveryName)
{
    for (const std::string& old : {LongOldText(), ShortOldText()}) {
        SCOPED_TRACE(old.size());
        const TempFolder dir;
        const fs::path path = dir.path() / "page.htm";
        const fs::path other = dir.path() / "other.htm";
        WriteFile(path, old);
        fs::create_hard_link(path, other);

        ExpectWriteError(path, LargeText(), FailingSink(GetParam()));
        EXPECT_TRUE(ReadAll(path) == old) << fs::file_size(path) << " bytes";
        EXPECT_TRUE(ReadAll(other) == old) << fs::file_size(other) << " bytes";
        EXPECT_EQ(EntriesOf(dir.path()), (std::vector<std::string>{"other.htm", "page.htm"}));
    }
}

INSTANTIATE_TEST_SUITE_P(AfterNBytes, SaveTextFailingSink,
                         ::testing::Values(SinkCase{"NothingThenAShortCount", 0, false},
                                           SinkCase{"NothingThenAnError", 0, true},
                                           SinkCase{"OneByteThenAShortCount", 1, false},
                                           SinkCase{"OnePageThenAnError", 4096, true},
                                           SinkCase{"OneMiBLessOneThenAShortCount", (1 << 20) - 1, false},
                                           SinkCase{"OneMiBAndOneThenAnError", (1 << 20) + 1, true},
                                           SinkCase{"ThreeMiBAnd16ThenAShortCount", (3 << 20) + 16, false}),
                         test::CaseName{});

// Every name of a file with several hard links must see the new text, so it is
// written in place, with a whole copy of the old text beside it while it is
// written; once the new text is on the disk, the copy is gone.
TEST_F(SaveText, InPlaceKeepsAWholeCopyOfTheOldTextWhileItWrites)
{
    const fs::path path = PathOf("page.htm");
    WriteFile(path, ShortOldText());
    fs::create_directory(PathOf("sub"));
    fs::create_hard_link(path, PathOf("sub") / "other.htm");
    int pieces = 0;
    SaveTextToFile(Utf8(path), LargeText(),
                   [&](TSaveStream stream, platform::TWriteFile& file, const char* data, std::size_t size) {
                       if (stream == TSaveStream::Text) {
                           ++pieces;
                           const std::vector<fs::path> copies = CopiesBeside(path);
                           EXPECT_EQ(copies.size(), 1u);
                           if (copies.size() == 1) {
                               EXPECT_TRUE(ReadAll(copies[0]) == ShortOldText()) << "piece " << pieces;
                           }
                       }
                       return file.Write(data, size);
                   });
    EXPECT_GE(pieces, 4);
    EXPECT_TRUE(ReadAll(path) == LargeText());
    EXPECT_TRUE(ReadAll(PathOf("sub") / "other.htm") == LargeText());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"page.htm", "sub"}));
}

// A name the user has already given "name~" is never written over: the copy
// takes the next free name.
TEST_F(SaveText, TheCopyNeverTakesTheNameOfAFileThatIsThere)
{
    const fs::path path = PathOf("page.htm");
    WriteFile(path, "old");
    fs::create_hard_link(path, PathOf("other.htm"));
    WriteFile(PathOf("page.htm~"), "mine");
    std::vector<std::string> seen;
    SaveTextToFile(Utf8(path), "new",
                   [&](TSaveStream stream, platform::TWriteFile& file, const char* data, std::size_t size) {
                       if (stream == TSaveStream::Text)
                           seen = Entries();
                       return file.Write(data, size);
                   });
    EXPECT_EQ(seen, (std::vector<std::string>{"other.htm", "page.htm", "page.htm.1~", "page.htm~"}));
    EXPECT_EQ(ReadAll(PathOf("page.htm~")), "mine");
    EXPECT_EQ(ReadAll(PathOf("other.htm")), "new");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other.htm", "page.htm", "page.htm~"}));
}

// A sparse file: the copy holds every byte of it, the holes as the zeros
// they read as, and the new text replaces it whole.
TEST_F(SaveText, InPlaceOverASparseFile)
{
    const fs::path path = PathOf("sparse.htm");
    WriteFile(path, "head");
    fs::resize_file(path, std::uintmax_t{64} << 20);
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(std::streamoff{40} << 20);
        out << "middle";
    }
    fs::create_hard_link(path, PathOf("other.htm"));
    std::string copied;
    SaveTextToFile(Utf8(path), LargeText(),
                   [&](TSaveStream stream, platform::TWriteFile& file, const char* data, std::size_t size) {
                       if (stream == TSaveStream::Text && copied.empty())
                           copied = ReadAll(CopiesBeside(path).at(0));
                       return file.Write(data, size);
                   });
    ASSERT_EQ(copied.size(), std::size_t{64} << 20);
    EXPECT_EQ(copied.substr(0, 5), "head"s + '\0');
    EXPECT_EQ(copied.substr(std::size_t{40} << 20, 7), "middle"s + '\0');
    EXPECT_TRUE(ReadAll(PathOf("other.htm")) == LargeText());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"other.htm", "sparse.htm"}));
}

TEST(SaveTextMargin, GrowsWithTheText)
{
    EXPECT_GE(InPlaceMargin(0), std::size_t{64} << 10);
    EXPECT_GT(InPlaceMargin(std::size_t{64} << 20), InPlaceMargin(std::size_t{1} << 20));
}

#ifndef _WIN32

struct stat StatusOf(const fs::path& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Permission bits do not bind root. A test that needs them to makes this
// thread act on files as an ordinary user for its lifetime (the file-system
// identity is the thread's own), and hands that user the folder first.
class ActingAsUser {
public:
    static constexpr uid_t kUser = 65534;

    explicit ActingAsUser(const fs::path& folder)
    {
        if (geteuid() != 0)
            return;
        active_ = ::chown(folder.c_str(), kUser, kUser) == 0;
        if (active_) {
            ::setfsgid(kUser);
            ::setfsuid(kUser);
        }
    }
    ~ActingAsUser()
    {
        if (active_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    ActingAsUser(const ActingAsUser&) = delete;
    ActingAsUser& operator=(const ActingAsUser&) = delete;

    bool Binds() const { return geteuid() != 0 || active_; }

private:
    bool active_ = false;
};

void SetMode(const fs::path& path, mode_t mode)
{
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Whoever saves: a file without any write permission is read-only for root
// too, though the system would let root write it.
TEST_F(SaveText, CannotCreateOverAReadOnlyFile)
{
    for (const bool asUser : {false, true}) {
        SCOPED_TRACE(asUser ? "as a user" : "as whoever runs the test");
        std::optional<ActingAsUser> user;
        if (asUser) {
            user.emplace(dir.path());
            ASSERT_TRUE(user->Binds());
        }
        const fs::path path = PathOf("locked.htm");
        WriteFile(path, "keep");
        SetMode(path, 0444);
        try {
            SaveTextToFile(Utf8(path), "new");
            ADD_FAILURE() << "replaced a read-only file";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.what(), CannotCreate(path));
        }
        EXPECT_EQ(ReadAll(path), "keep");
        EXPECT_EQ(Entries(), std::vector<std::string>{"locked.htm"});
        fs::remove(path);
    }
}

// No new file can be made there, so a writable file is written in place; a
// new name cannot be saved at all.
TEST_F(SaveText, InAFolderWithoutWritePermissionOnlyAWritableFileIsWrittenInPlace)
{
    const ActingAsUser user(dir.path());
    ASSERT_TRUE(user.Binds());
    const fs::path folder = PathOf("closed");
    fs::create_directory(folder);
    const fs::path existing = folder / "old.htm";
    WriteFile(existing, std::string(5000, 'x'));
    const ino_t inode = StatusOf(existing).st_ino;
    SetMode(folder, 0500);

    const fs::path fresh = folder / "new.htm";
    try {
        SaveTextToFile(Utf8(fresh), "new");
        ADD_FAILURE() << "saved to " << fresh;
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.what(), CannotCreate(fresh));
    }
    SaveTextToFile(Utf8(existing), "new\r\n");
    EXPECT_EQ(ReadAll(existing), "new\r\n");
    EXPECT_EQ(StatusOf(existing).st_ino, inode);
    EXPECT_EQ(EntriesOf(folder), std::vector<std::string>{"old.htm"});
    SetMode(folder, 0700);
}

// The new file takes the old one's mode, and as root also its owner and group
// (a user cannot give a file away, and owns what he saves); a new name gets
// what the user's mask leaves.
TEST_F(SaveText, KeepsTheReplacedFilesModeOwnerAndGroup)
{
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 1234 : geteuid();
    const gid_t group = root ? 5678 : getegid();
    for (const mode_t mode : {0600, 0640, 0755, 0604}) {
        const fs::path path = PathOf("page" + std::to_string(mode) + ".htm");
        WriteFile(path, "old");
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
        SetMode(path, mode);
        SaveTextToFile(Utf8(path), "new");
        EXPECT_EQ(ReadAll(path), "new");
        const struct stat status = StatusOf(path);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(status.st_uid, owner) << std::oct << mode;
        EXPECT_EQ(status.st_gid, group) << std::oct << mode;
    }
    const mode_t mask = ::umask(022);
    SaveTextToFile(Utf8(PathOf("fresh.htm")), "new");
    ::umask(mask);
    EXPECT_EQ(StatusOf(PathOf("fresh.htm")).st_mode & 07777, 0644u);
}

// A symbolic link is followed to the file it names and stays a link.
TEST_F(SaveText, WritesThroughSymbolicLinks)
{
    fs::create_directory(PathOf("sub"));
    struct Case {
        const char* saved;                                               // the name the user saves to
        const char* file;                                                // the file that must take the text
        std::vector<std::pair<const char*, const char*>> symbolicLinks;  // link, what it names
    };
    const Case cases[] = {
        {"abs.htm", "file1.htm", {{"abs.htm", "@file1.htm"}}},
        {"sub/rel.htm", "file2.htm", {{"sub/rel.htm", "../file2.htm"}}},
        {"chain.htm", "file3.htm", {{"chain.htm", "sub/middle.htm"}, {"sub/middle.htm", "../file3.htm"}}},
        {"dangling.htm", "sub/new.htm", {{"dangling.htm", "sub/new.htm"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        const fs::path file = PathOf(c.file);
        if (c.file != "sub/new.htm"s)
            WriteFile(file, std::string(100, 'o'));
        for (const auto& [name, names] : c.symbolicLinks) {
            const std::string to = names;
            fs::create_symlink(to.starts_with('@') ? PathOf(to.substr(1)) : fs::path(to), PathOf(name));
        }
        SaveTextToFile(Utf8(PathOf(c.saved)), "new");
        EXPECT_EQ(ReadAll(file), "new");
        for (const auto& [name, names] : c.symbolicLinks) {
            EXPECT_TRUE(fs::is_symlink(PathOf(name))) << name;
            EXPECT_EQ(ReadAll(PathOf(name)), "new") << name;
        }
    }
    EXPECT_EQ(EntriesOf(PathOf("sub")), (std::vector<std::string>{"middle.htm", "new.htm", "rel.htm"}));
}

// What cannot take text refuses at once, and stays as it was.
TEST_F(SaveText, CannotCreateOverALinkLoopOrAFifo)
{
    fs::create_symlink(PathOf("back.htm"), PathOf("loop.htm"));
    fs::create_symlink(PathOf("loop.htm"), PathOf("back.htm"));
    const fs::path fifo = PathOf("fifo.htm");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const fs::path& path : {PathOf("loop.htm"), fifo}) {
        try {
            SaveTextToFile(Utf8(path), "x");
            ADD_FAILURE() << "saved to " << path;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(e.what(), CannotCreate(path));
        }
    }
    EXPECT_TRUE(S_ISFIFO(StatusOf(fifo).st_mode));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"back.htm", "fifo.htm", "loop.htm"}));
}

// The program killed at a piece of the save: whatever it was writing, the
// file holds the old text or the new, or a "name~" beside it holds the whole
// old text; a "name~" is never less than that.
TEST_F(SaveText, AKillAtAnyPieceOfASaveInPlaceLosesNoOldText)
{
    const fs::path path = PathOf("page.htm");
    const std::string text = LargeText();
    for (const TSaveStream killedIn : {TSaveStream::OldTextCopy, TSaveStream::Text}) {
        for (const int killedAt : {1, 3}) {
            SCOPED_TRACE(std::string(killedIn == TSaveStream::Text ? "text" : "copy") + " piece " +
                         std::to_string(killedAt));
            for (const std::string& name : Entries())
                fs::remove(PathOf(name));
            WriteFile(path, LongOldText());
            fs::create_hard_link(path, PathOf("other.htm"));

            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                int pieces = 0;
                try {
                    SaveTextToFile(
                        Utf8(path), text,
                        [&](TSaveStream stream, platform::TWriteFile& file, const char* data, std::size_t size) {
                            if (stream == killedIn && ++pieces == killedAt)
                                ::kill(::getpid(), SIGKILL);
                            return file.Write(data, size);
                        });
                } catch (...) {
                }
                ::_exit(1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

            const std::vector<fs::path> copies = CopiesBeside(path);
            for (const fs::path& copy : copies)
                EXPECT_TRUE(ReadAll(copy) == LongOldText()) << copy << ": " << fs::file_size(copy) << " bytes";
            if (killedIn == TSaveStream::OldTextCopy) {
                EXPECT_TRUE(copies.empty());
                EXPECT_TRUE(ReadAll(path) == LongOldText());
            } else {
                EXPECT_EQ(copies.size(), 1u);
            }
        }
    }
}

// Runs a shell command; empty when it succeeded, else what it printed.
std::optional<std::string> Failure(const std::string& command)
{
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return "cannot run " + command;
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = ::pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::nullopt;
    return command + ": " + output;
}

bool HasProgram(const std::string& name)
{
    return !Failure("PATH=$PATH:/usr/sbin:/sbin command -v " + name).has_value();
}

// A small file system mounted for each test, which the saves fill: btrfs, a
// copy-on-write one on which overwriting a byte needs new room; ext2, which
// claims no room ahead; tmpfs, which needs no loop device. Mounting needs
// root, and all but tmpfs a loop device; without them a test skips.
struct DiskCase {
    const char* name;
    const char* type;
    std::size_t bytes;
};

class SaveTextOnAFullDisk : public ::testing::TestWithParam<DiskCase> {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a file system needs root";
        const std::string type = GetParam().type;
        disk = work.path() / "mnt";
        fs::create_directory(disk);
        std::string mount;
        if (type == "tmpfs") {
            mount = "mount -t tmpfs -o size=" + std::to_string(GetParam().bytes) + " vintrel-test " +
                    disk.string();
        } else {
            const std::string mkfs = "mkfs." + type;
            if (!HasProgram(mkfs))
                GTEST_SKIP() << mkfs << " is not installed";
            if (const auto error = Failure("losetup -f"))
                GTEST_SKIP() << "no loop device here: " << *error;
            const fs::path image = work.path() / "disk.img";
            WriteFile(image, "");
            fs::resize_file(image, GetParam().bytes);
            const std::string options = type == "btrfs" ? " -q -f --mixed " : " -q -F -b 1024 -m 0 ";
            ASSERT_EQ(Failure("PATH=$PATH:/usr/sbin:/sbin " + mkfs + options + image.string()), std::nullopt);
            mount = "mount -o loop " + image.string() + " " + disk.string();
        }
        if (const auto error = Failure(mount))
            GTEST_SKIP() << "cannot mount " << type << " here: " << *error;
        mounted = true;
        // Anyone may reach it and fill it, as the user a test acts as does.
        SetMode(work.path(), 0755);
        SetMode(disk, 01777);
    }

    void TearDown() override
    {
        if (mounted) {
            EXPECT_EQ(Failure("umount " + disk.string()), std::nullopt);
        }
    }

    // Fills the disk until about free bytes are left: a filler of the size
    // that leaves them, since on a copy-on-write disk even shrinking a file
    // can fail for want of room.
    void LeaveFree(std::size_t free)
    {
        const std::int64_t available = platform::FreeRoom(disk);
        ASSERT_GE(available, static_cast<std::int64_t>(free));
        std::size_t left = static_cast<std::size_t>(available) - free;
        const int file = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        const std::string block(1u << 20, 'f');
        while (left > 0) {
            const ssize_t n = ::write(file, block.data(), std::min(left, block.size()));
            if (n <= 0)
                break;
            left -= static_cast<std::size_t>(n);
        }
        EXPECT_EQ(::syncfs(file), 0);
        ::close(file);
    }

    TempFolder work;
    fs::path disk;
    bool mounted = false;
};

// A file with other links, one in a folder the user cannot write, a sparse
// one: at every fill level of the disk, a save gives the new text under every
// name, or the write error with the old text under every name, and nothing
// is left beside the file.
TEST_P(SaveTextOnAFullDisk, EveryFillLevelLeavesTheOldTextOrTheNew)
{
    struct Case {
        const char* name;
        bool otherLink;
        bool closedFolder;
        bool sparse;
    };
    const Case cases[] = {
        {"other_links", true, false, false},
        {"closed_folder", false, true, false},
        {"sparse_with_other_links", true, false, true},
        {"sparse_in_a_closed_folder", false, true, true},
    };
    const std::string& text = LargeText();
    const std::string& old = ShortOldText();
    for (const Case& c : cases) {
        int saved = 0;
        int refused = 0;
        const std::size_t margin = InPlaceMargin(text.size());
        for (const std::size_t free :
             {std::size_t{0}, text.size() / 2, text.size() + margin / 2, text.size() + 2 * margin + old.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", free " + std::to_string(free));
            const fs::path folder = disk / c.name;
            fs::create_directory(folder);
            std::optional<ActingAsUser> user;
            if (c.closedFolder)
                user.emplace(folder);
            const fs::path path = folder / "page.htm";
            WriteFile(path, old);
            if (c.sparse)
                fs::resize_file(path, std::uintmax_t{16} << 20);
            const std::string before = ReadAll(path);
            if (c.otherLink)
                fs::create_hard_link(path, folder / "other.htm");
            if (c.closedFolder)
                SetMode(folder, 0500);
            LeaveFree(free);

            std::vector<std::string> names{"page.htm"};
            if (c.otherLink)
                names.insert(names.begin(), "other.htm");
            try {
                SaveTextToFile(Utf8(path), text);
                ++saved;
                for (const std::string& name : names)
                    EXPECT_TRUE(ReadAll(folder / name) == text) << name;
            } catch (const EWriteError& e) {
                ++refused;
                EXPECT_STREQ(e.what(), "ストリームへの書き込みエラー");
                for (const std::string& name : names)
                    EXPECT_TRUE(ReadAll(folder / name) == before) << name << ": " << fs::file_size(folder / name);
            }
            EXPECT_EQ(EntriesOf(folder), names);
            user.reset();
            SetMode(folder, 0777);
            fs::remove_all(folder);
            fs::remove(disk / "filler");
        }
        // Both outcomes were met: the levels reach from a full disk to room.
        EXPECT_GT(saved, 0) << c.name;
        EXPECT_GT(refused, 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, SaveTextOnAFullDisk,
                         ::testing::Values(DiskCase{"btrfs", "btrfs", std::size_t{48} << 20},
                                           DiskCase{"ext2", "ext2", std::size_t{8} << 20},
                                           DiskCase{"tmpfs", "tmpfs", std::size_t{8} << 20}),
                         test::CaseName{});

#endif  // _WIN32

}  // namespace
}  // namespace vintrel
