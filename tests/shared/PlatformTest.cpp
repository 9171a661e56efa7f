// The system layer on its own, so that the Windows implementation is tried
// under wine as well: the window program that uses it is built only here.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "shared/Platform.h"

namespace vintrel::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

#ifdef _WIN32
// Stands for something that exists but is no regular file: ReadFile must refuse it, and
// InspectFile must report it as existing yet not regular.
const fs::path kDevice = "NUL";
#else
const fs::path kDevice = "/dev/null";
#endif

// Gives each test a folder named after the test, so files of the same name in two tests, such as
// "old", do not meet.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("vintrel-platform-"s + test->name());
        // A run that was cut short never reached TearDown, and its files would still lie under
        // this same path.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The read-only test leaves "old" without write permission, and Windows can refuse to
        // delete such a file. Tests that have no "old" only put an error into ignored.
        fs::permissions(File("old"), fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
    }

    fs::path File(const std::string& name) const { return folder_ / name; }

    fs::path Write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned. Binary mode keeps CR LF as written on Windows.
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }

    static std::string Contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path folder_;
};

// A C runtime descriptor, as the window program has one from its Qt file.
class TOpenFile {
public:
    // Mode r+b needs an existing file and does not cut it short, so a test can overwrite the first
    // bytes and still find the rest.
    explicit TOpenFile(const fs::path& path) : file_(std::fopen(path.string().c_str(), "r+b")) {}
    // The destructor closes the stream, so a copy would close it a second time.
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    ~TOpenFile()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    [[nodiscard]] bool ok() const { return file_ != nullptr; }
    [[nodiscard]] std::FILE* stream() const { return file_; }
    // Call it only after ok() has held. The stream keeps ownership of the descriptor: whoever gets
    // the number must not close it.
    [[nodiscard]] int descriptor() const
    {
#ifdef _WIN32
        return _fileno(file_);
#else
        return fileno(file_);
#endif
    }

private:
    std::FILE* file_;
};

TEST_F(PlatformTest, ReadFileReadsARegularFileWholeInPieces)
{
    // Seven bytes, with a NUL that would end a C string and a CR LF that text mode would change.
    // Full pieces of three give 3, 3 and 1, and then 0 for the end.
    const std::string bytes = "ab\0c\r\nd"s;
    TReadFile file;
    ASSERT_TRUE(file.Open(Write("in.txt", bytes)));
    EXPECT_EQ(file.Size(), bytes.size());
    std::string got;
    char piece[3];
    for (std::ptrdiff_t n = 0; (n = file.Read(piece, sizeof piece)) != 0;) {
        // A negative count has to stop the test here, since the cast below would turn it into a
        // huge length.
        ASSERT_GT(n, 0);
        got.append(piece, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, bytes);
    // Once the end is reached, a further read must report it again.
    EXPECT_EQ(file.Read(piece, sizeof piece), 0);
}

TEST_F(PlatformTest, ReadFileOpensNothingButARegularFileAndNeverWaits)
{
    fs::create_directory(File("folder"));
    // A pipe nobody writes to: opening it to read must neither wait nor succeed.
#ifdef _WIN32
    const fs::path pipe = L"\\\\.\\pipe\\vintrel-platform-test";
    // Outbound means that the server writes and a client may read, so the pipe's direction alone
    // does not make Open fail.
    const HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0,
                                           nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
#else
    const fs::path pipe = File("fifo");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
#endif
    // One path for each kind to be refused: a folder, a missing file, a device and a pipe. An Open
    // that waited would show as a hang, not as a failed expectation.
    for (const fs::path& path : {File("folder"), File("missing.txt"), kDevice, pipe}) {
        TReadFile file;
        EXPECT_FALSE(file.Open(path)) << path;
    }
#ifdef _WIN32
    CloseHandle(server);
#endif
}

struct FactsCase {
    const char* what;
    fs::path path;
    bool exists;
    bool regular;
    bool otherLinks;  // told for regular files only: a folder's links are its own
};

TEST_F(PlatformTest, InspectFileTellsWhatStandsAtAPath)
{
    Write("alone.txt", "a");
    Write("linked.txt", "b");
    // From here on the file has two names. Only linked.txt is inspected, which shows that the
    // other name is noticed without being asked about.
    fs::create_hard_link(File("linked.txt"), File("second.txt"));
    fs::create_directory(File("folder"));
    const FactsCase cases[] = {
        {"missing", File("missing.txt"), false, false, false},
        {"regular", File("alone.txt"), true, true, false},
        {"hard link", File("linked.txt"), true, true, true},
        {"folder", File("folder"), true, false, false},
        {"device", kDevice, true, false, false},
    };
    for (const FactsCase& c : cases) {
        const TFileFacts facts = InspectFile(c.path);
        EXPECT_EQ(facts.exists, c.exists) << c.what;
        EXPECT_EQ(facts.regular, c.regular) << c.what;
        // The remaining facts are compared for regular files only; for the other rows the table
        // makes no claim about them.
        if (c.regular) {
            EXPECT_EQ(facts.otherLinks, c.otherLinks) << c.what;
            EXPECT_TRUE(facts.writable) << c.what;
            EXPECT_NE(facts.attributes, nullptr) << c.what;
        }
    }
}

// A file without any write permission is read-only for root too.
TEST_F(PlatformTest, InspectFileFindsAReadOnlyFileUnwritable)
{
    Write("old", "a");
    // The remove option takes away just the three write bits and leaves the read bits alone.
    fs::permissions(File("old"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const TFileFacts facts = InspectFile(File("old"));
    EXPECT_TRUE(facts.regular);
    EXPECT_FALSE(facts.writable);
}

TEST_F(PlatformTest, FlushToDiskStoresWhatWasWritten)
{
    const fs::path path = Write("flushed.txt", "abc");
    {
        const TOpenFile file(path);
        ASSERT_TRUE(file.ok());
        ASSERT_GE(std::fputs("xy", file.stream()), 0);
        // This hands the C library's buffer to the system. FlushToDisk gets the bare descriptor
        // and cannot know of bytes still waiting in the stream.
        ASSERT_EQ(std::fflush(file.stream()), 0);
        EXPECT_TRUE(FlushToDisk(file.descriptor()));
    }
    // Read after the block has closed the file. Two bytes were written over "abc", so the old
    // third byte remains: "xyc".
    EXPECT_EQ(Contents(path), "xyc");
}

TEST_F(PlatformTest, TakeOverAttributesGivesTheNewFileTheOldOnes)
{
    Write("old", "old");
    const fs::path fresh = Write("new", "new");
#ifdef _WIN32
    // The hidden attribute is the one looked for afterwards, as a freshly written file does not
    // carry it.
    ASSERT_TRUE(SetFileAttributesW(File("old").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
#else
    // Without an option the call replaces the whole set: the owner reads and writes, the group
    // reads, others get nothing. The comparison below is for exactly this set.
    fs::permissions(File("old"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    {
        const TOpenFile file(fresh);
        ASSERT_TRUE(file.ok());
        // The target is given as an open descriptor and the source as inspected facts, so the old
        // file itself need not be open.
        TakeOverAttributes(file.descriptor(), InspectFile(File("old")));
        // Facts of nothing change nothing.
        TakeOverAttributes(file.descriptor(), InspectFile(File("missing")));
    }
#ifdef _WIN32
    EXPECT_NE(GetFileAttributesW(fresh.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#else
    EXPECT_EQ(fs::status(fresh).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    // Only the attributes may pass over; the new file keeps its own bytes.
    EXPECT_EQ(Contents(fresh), "new");
}

}  // namespace
}  // namespace vintrel::platform
