#include "shared/Platform.h"

#include <fcntl.h>
#include <iconv.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
