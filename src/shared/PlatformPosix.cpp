#include "shared/Platform.h"

#include <fcntl.h>
#include <iconv.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <uchardet.h>

namespace vintrel::platform {

struct TKeptAttributes {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

namespace {

int Descriptor(std::intptr_t handle)
{
    return static_cast<int>(handle);
}

}  // namespace

TReadFile::~TReadFile()
{
    if (handle_ >= 0)
        ::close(Descriptor(handle_));
}

bool TReadFile::Open(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    handle_ = fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    size_ = static_cast<std::uint64_t>(status.st_size);
    return true;
}

std::ptrdiff_t TReadFile::Read(char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(Descriptor(handle_), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<std::ptrdiff_t>(n);
    }
}

TFileFacts InspectFile(const std::filesystem::path& path)
{
    TFileFacts facts;
    struct stat status {};
    facts.exists = ::stat(path.c_str(), &status) == 0;
    if (facts.exists) {
        // A file without any write permission is read-only to root as well,
        // whom the access check would let through.
        facts.writable = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
                         ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
        facts.regular = S_ISREG(status.st_mode);
        facts.otherLinks = status.st_nlink > 1;
        facts.attributes = std::make_shared<const TKeptAttributes>(
            TKeptAttributes{status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777)});
    }
    return facts;
}

void TakeOverAttributes(int descriptor, const TFileFacts& from)
{
    if (!from.attributes)
        return;
    const TKeptAttributes& kept = *from.attributes;
    // Only root may give a file away; anyone else keeps what the system allows
    // (the mode, and a group the user belongs to). The owner first: changing
    // it clears the set-user-ID and set-group-ID bits.
    if (::fchown(descriptor, kept.owner, kept.group) != 0)
        (void)::fchown(descriptor, static_cast<uid_t>(-1), kept.group);
    (void)::fchmod(descriptor, kept.mode);
}

bool FlushToDisk(int descriptor)
{
    for (;;) {
        if (::fsync(descriptor) == 0)
            return true;
        // A file system that cannot sync (a pipe, some network mounts) has
        // nothing more to store.
        if (errno == EINVAL || errno == EROFS)
            return true;
        if (errno != EINTR)
            return false;
    }
}

TWriteFile::~TWriteFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool TWriteFile::OpenExisting(const std::filesystem::path& path)
{
    descriptor_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return descriptor_ >= 0;
}

bool TWriteFile::CreateNew(const std::filesystem::path& path, bool ownerOnly)
{
    const mode_t mode = ownerOnly ? S_IRUSR | S_IWUSR : S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
    descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return descriptor_ >= 0;
}

std::ptrdiff_t TWriteFile::Read(char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(descriptor_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<std::ptrdiff_t>(n);
    }
}

std::ptrdiff_t TWriteFile::Write(const char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::write(descriptor_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<std::ptrdiff_t>(n);
    }
}

bool TWriteFile::Seek(std::uint64_t offset)
{
    return ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool TWriteFile::Resize(std::uint64_t size)
{
    for (;;) {
        if (::ftruncate(descriptor_, static_cast<off_t>(size)) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

std::int64_t TWriteFile::Size() const
{
    struct stat status {};
    return ::fstat(descriptor_, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : -1;
}

bool TWriteFile::Close()
{
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // A close interrupted by a signal has closed the descriptor all the same.
    return ::close(descriptor) == 0 || errno == EINTR;
}

namespace {

// Where the system allows it, the folder's new entry reaches the disk too.
void FlushFolderOf(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    (void)FlushToDisk(descriptor);
    ::close(descriptor);
}

}  // namespace

bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    FlushFolderOf(to);
    return true;
}

TRenameResult RenameToNewName(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // A second link fails where anything has the name, with no moment at
    // which both could claim it.
    if (::link(from.c_str(), to.c_str()) == 0) {
        (void)::unlink(from.c_str());
        FlushFolderOf(to);
        return TRenameResult::Done;
    }
    if (errno == EEXIST)
        return TRenameResult::Taken;
    // A file system without hard links: a rename after a look.
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0)
        return TRenameResult::Taken;
    if (::rename(from.c_str(), to.c_str()) != 0)
        return TRenameResult::Failed;
    FlushFolderOf(to);
    return TRenameResult::Done;
}

bool RemoveFile(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::int64_t FreeRoom(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
#ifdef __linux__
    // A copy-on-write file system counts what was just written only once it
    // has stored it; until then it reports room that is no longer there.
    (void)::syncfs(descriptor);
#endif
    struct statvfs facts {};
    const bool known = ::fstatvfs(descriptor, &facts) == 0;
    ::close(descriptor);
    if (!known)
        return -1;
    return static_cast<std::int64_t>(facts.f_bavail) * static_cast<std::int64_t>(facts.f_frsize);
}

std::filesystem::path AccountHome()
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

void SetUpByteStreams()
{
    // The streams carry bytes already; only the signal of a closed pipe is left.
    std::signal(SIGPIPE, SIG_IGN);
}

std::optional<TTextEncoding> LikelierJapaneseEncoding(std::string_view bytes)
{
    uchardet_t detector = uchardet_new();
    if (detector == nullptr)
        return std::nullopt;
    std::optional<TTextEncoding> likelier;
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
        uchardet_data_end(detector);
        const std::string_view name = uchardet_get_charset(detector);
        if (name == "SHIFT_JIS")
            likelier = TTextEncoding::ShiftJis;
        else if (name == "EUC-JP")
            likelier = TTextEncoding::EucJp;
    }
    uchardet_delete(detector);
    return likelier;
}

bool JapaneseToUtf8(TTextEncoding encoding, std::string_view bytes, std::string& out)
{
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    // Windows' code page 932 is what Japanese editors on Windows write.
    iconv_t converter = ::iconv_open("UTF-8", encoding == TTextEncoding::EucJp ? "EUC-JP" : "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        out.append(bytes);
        return false;
    }
    bool valid = true;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t done = ::iconv(converter, &in, &inLeft, &to, &toLeft);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // No character, or one cut short by the end: one byte of U+FFFD.
            out.append(kReplacement);
            ++in;
            --inLeft;
            valid = false;
        }
    }
    ::iconv_close(converter);
    return valid;
}

}  // namespace vintrel::platform

// What the settings and the Windows window ask of the system.
namespace vintrel::platform {

std::size_t ShiftJisSize(std::string_view utf8Character)
{
    // Windows' own code page, so that a name cut here is cut where Windows would.
    const iconv_t converter = ::iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return utf8Character.size() == 1 ? 1 : 2;
    std::string in(utf8Character);
    char out[8];
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out;
    std::size_t toLeft = sizeof out;
    const std::size_t done = ::iconv(converter, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(converter);
    if (done == static_cast<std::size_t>(-1) || fromLeft != 0)
        return 0;
    return sizeof out - toLeft;
}

}  // namespace vintrel::platform
