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

// A file a save writes: an existing one opened to be written over, or a new
// one under a name nothing stands at yet. Closed with the object.
class TWriteFile {
public:
    TWriteFile() = default;
    TWriteFile(const TWriteFile&) = delete;
    TWriteFile& operator=(const TWriteFile&) = delete;
    ~TWriteFile();

    // Read and write, keeping what the file holds. False when it cannot be.
    [[nodiscard]] bool OpenExisting(const std::filesystem::path& path);
    // A new, empty file (with ownerOnly readable and writable by its owner
    // alone, where the system has such modes); false where anything stands at
    // path already or the folder takes no new file.
    [[nodiscard]] bool CreateNew(const std::filesystem::path& path, bool ownerOnly);
    // The C runtime's descriptor, for FlushToDisk and TakeOverAttributes.
    [[nodiscard]] int Descriptor() const { return descriptor_; }

    // Up to size bytes from the current offset: how many came, 0 at the end,
    // -1 on an error.
    [[nodiscard]] std::ptrdiff_t Read(char* data, std::size_t size);
    // Up to size bytes at the current offset: how many were stored (a full
    // disk may store fewer and report nothing), -1 on an error.
    [[nodiscard]] std::ptrdiff_t Write(const char* data, std::size_t size);
    [[nodiscard]] bool Seek(std::uint64_t offset);
    [[nodiscard]] bool Resize(std::uint64_t size);
    // -1 when the system cannot tell.
    [[nodiscard]] std::int64_t Size() const;
    // False when the system reports that what was written may be lost.
    [[nodiscard]] bool Close();

private:
    int descriptor_ = -1;
};

// Puts the file at from in the place of the file at to, in one step: a reader
// finds either the old file or the new one whole. The rename itself reaches
// the disk before this returns where the system can make it do so.
[[nodiscard]] bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

enum class TRenameResult { Done, Taken, Failed };

// Gives the file at from the name to, never over anything that stands there
// (Taken then, and from stays as it was).
TRenameResult RenameToNewName(const std::filesystem::path& from, const std::filesystem::path& to);

// False when path is still there afterwards.
bool RemoveFile(const std::filesystem::path& path);

// The bytes the user may still write on the file system that holds folder;
// -1 where the system cannot tell.
std::int64_t FreeRoom(const std::filesystem::path& folder);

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
