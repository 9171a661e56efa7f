#pragma once
// The few things the programs ask of the operating system itself, beyond what
// Qt and the C++ library offer. Each system has one implementation file
// (PlatformPosix.cpp, PlatformWindows.cpp); nothing else calls the system.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/TextEncoding.h"

namespace vintrel::platform {

// A file opened to be read whole. Opening never waits: a FIFO would block the
// window until some program wrote to it. Only a regular file, told by the
// opened file itself, counts as opened: a device or a FIFO has no end to read to.
class TReadFile {
public:
    TReadFile() = default;
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;
    ~TReadFile();

    // False when path cannot be opened or names no regular file.
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    // The size the file had when it was opened.
    [[nodiscard]] std::uint64_t Size() const { return size_; }
    // Up to size bytes into data: how many came, 0 at the end, -1 on an error.
    [[nodiscard]] std::ptrdiff_t Read(char* data, std::size_t size);

private:
    std::intptr_t handle_ = -1;
    std::uint64_t size_ = 0;
};

// What a file taking another one's place takes over from it (on POSIX the
// owner, group and mode; on Windows the attributes and the security
// descriptor). Only the implementation looks inside.
struct TKeptAttributes;

// What stands at a path before a save writes it.
struct TFileFacts {
    bool exists = false;
    bool writable = false;    // by the identity that opening it is checked by
    bool regular = false;     // a device or a FIFO is no file to put text into
    bool otherLinks = false;  // other hard links name the same file
    std::shared_ptr<const TKeptAttributes> attributes;
};

TFileFacts InspectFile(const std::filesystem::path& path);

// Gives the file open as descriptor (the C runtime's, as QFileDevice::handle
// hands it out) what the file described by from must keep. Where the system
// refuses a part (only an administrator may give a file away), the rest is
// still taken over; nothing is reported.
void TakeOverAttributes(int descriptor, const TFileFacts& from);

// Waits until what was written to the file open as descriptor is on the disk
// itself, so that neither a crash of the system nor a power cut can take it
// back; false when the system reports that it could not store it.
[[nodiscard]] bool FlushToDisk(int descriptor);

// The current user's home folder as the system's account database gives it;
// empty where it gives none.
std::filesystem::path AccountHome();

// Which of Shift-JIS and EUC-JP the system's charset detector finds the
// likelier for bytes that are not UTF-8; none where it cannot tell or names
// another encoding.
std::optional<TTextEncoding> LikelierJapaneseEncoding(std::string_view bytes);

// Appends bytes in Shift-JIS (as Windows' code page 932 has it) or EUC-JP to
// out as UTF-8, every byte that is no character of the encoding as U+FFFD;
// false when there was such a byte. The bytes end at a character's end.
bool JapaneseToUtf8(TTextEncoding encoding, std::string_view bytes, std::string& out);

// Makes standard input and output carry bytes as they are, for a filter: every
// byte passes unaltered (CR LF included), and a reader that went away makes a
// write fail like any other instead of ending the program.
void SetUpByteStreams();

}  // namespace vintrel::platform

// What the settings and the Windows window ask of the system.
namespace vintrel::platform {

// How many bytes one character, given as its UTF-8 sequence, takes in
// Shift-JIS as Windows has it (code page 932); 0 when it has no form there.
std::size_t ShiftJisSize(std::string_view utf8Character);

}  // namespace vintrel::platform
