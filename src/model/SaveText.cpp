#include "model/SaveText.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shared/Errors.h"
#include "shared/Messages.h"

namespace vintrel {

namespace fs = std::filesystem;

namespace {

// Pieces small enough that a short count shows up near where the disk filled.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// How many names "name~", "name.1~"... a copy of the old text may try, and
// how many temporary names a file being written may.
constexpr int kMaxNames = 100;

// As many links as the system itself follows before it gives up on a loop.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void ThrowCannotCreate(const std::string& path)
{
    throw EFCreateError(msg::Format(msg::kCannotCreateFile, path));
}

[[noreturn]] void ThrowWriteError()
{
    throw EWriteError(std::string(msg::kStreamWriteError));
}

fs::path NativePath(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The file that path names once its symbolic links are followed: the save
// replaces that file and leaves the links as they are. The end of the chain
// may be missing; the save creates it then.
fs::path FollowLinks(const std::string& path)
{
    std::error_code error;
    fs::path current = fs::absolute(NativePath(path), error);
    if (error)
        ThrowCannotCreate(path);
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        // A Windows shortcut is a file of its own, which the system never follows.
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            return current;
        const fs::path target = fs::read_symlink(current, error);
        if (error)
            ThrowCannotCreate(path);
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    ThrowCannotCreate(path);
}

// ".N" then end. Appended piece by piece: "." + std::to_string(n) sets off a
// false -Wrestrict in g++ 12's optimiser.
std::string NumberedSuffix(int number, std::string_view end)
{
    std::string suffix(".");
    suffix += std::to_string(number);
    suffix += end;
    return suffix;
}

// name.1.tmp, name.2.tmp...: a new file beside target under the first name
// that nothing stands at. Empty where the folder takes no new file. A copy of
// the old text is the user's alone: the old file may have been.
fs::path CreateBeside(const fs::path& target, platform::TWriteFile& file, bool ownerOnly)
{
    for (int number = 1; number <= kMaxNames; ++number) {
        fs::path name = target;
        name += NumberedSuffix(number, ".tmp");
        if (file.CreateNew(name, ownerOnly))
            return name;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(name, error)))
            return {};
    }
    return {};
}

std::ptrdiff_t WriteToFile(TSaveStream, platform::TWriteFile& file, const char* data, std::size_t size)
{
    return file.Write(data, size);
}

// Writes bytes from the start of file through write, every byte counted: a
// full disk can store part of a piece and report no error.
bool WriteRange(platform::TWriteFile& file, std::string_view bytes, TSaveStream stream, const TWriteBytes& write)
{
    if (!file.Seek(0))
        return false;
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t piece = std::min(kPieceSize, bytes.size() - done);
        if (write(stream, file, bytes.data() + done, piece) != static_cast<std::ptrdiff_t>(piece))
            return false;
        done += piece;
    }
    return true;
}

// Makes to hold what from holds, from the start, and stores it on the disk.
bool CopyContent(platform::TWriteFile& from, platform::TWriteFile& to, TSaveStream stream,
                 const TWriteBytes& write)
{
    if (!from.Seek(0) || !to.Seek(0))
        return false;
    std::vector<char> piece(kPieceSize);
    std::uint64_t copied = 0;
    for (;;) {
        const std::ptrdiff_t got = from.Read(piece.data(), piece.size());
        if (got < 0)
            return false;
        if (got == 0)
            return to.Resize(copied) && platform::FlushToDisk(to.Descriptor());
        if (write(stream, to, piece.data(), static_cast<std::size_t>(got)) != got)
            return false;
        copied += static_cast<std::uint64_t>(got);
    }
}

// The old text of the file open as file, whole and on the disk, as "name~"
// beside target (or "name.1~" and so on where that is taken): written under
// a temporary name first, so that a "name~" is never less than the whole old
// text, whenever the program stops. Empty where no copy can be made: the
// folder takes no new file, or the disk has no room for it.
fs::path CopyOldText(const fs::path& target, platform::TWriteFile& file, const TWriteBytes& write)
{
    platform::TWriteFile copy;
    const fs::path temporary = CreateBeside(target, copy, true);
    if (temporary.empty())
        return {};
    // Closed before it is removed: Windows removes no file that is open.
    const bool whole = CopyContent(file, copy, TSaveStream::OldTextCopy, write);
    if (!copy.Close() || !whole) {
        (void)platform::RemoveFile(temporary);
        return {};
    }
    for (int number = 0; number < kMaxNames; ++number) {
        fs::path name = target;
        name += number == 0 ? std::string("~") : NumberedSuffix(number, "~");
        switch (platform::RenameToNewName(temporary, name)) {
        case platform::TRenameResult::Done:
            return name;
        case platform::TRenameResult::Taken:
            continue;
        case platform::TRenameResult::Failed:
            break;
        }
        break;
    }
    (void)platform::RemoveFile(temporary);
    return {};
}

// Whether the file system holding target reports room for the text written
// in place. A system that cannot tell is trusted only where a copy stands.
bool RoomFor(const fs::path& target, std::size_t size, bool copied)
{
    const std::int64_t free = platform::FreeRoom(target.parent_path());
    if (free < 0)
        return copied;
    return static_cast<std::uint64_t>(free) >= std::uint64_t{size} + InPlaceMargin(size);
}

// Writes the text over the existing file itself, for where a new file cannot
// take its place: other hard links would keep the old text, and a folder the
// user cannot write takes no new file.
void WriteInPlace(const std::string& path, const fs::path& target, std::string_view bytes,
                  const TWriteBytes& write)
{
    platform::TWriteFile file;
    if (!file.OpenExisting(target))
        ThrowCannotCreate(path);

    const fs::path copy = CopyOldText(target, file, write);
    const bool copied = !copy.empty();
    // Even with a copy: on a copy-on-write file system a write that runs out
    // of room midway leaves the file mixed, and so would putting it back.
    if (!RoomFor(target, bytes.size(), copied)) {
        if (copied)
            (void)platform::RemoveFile(copy);
        ThrowWriteError();
    }

    if (!WriteRange(file, bytes, TSaveStream::Text, write) || !file.Resize(bytes.size()) ||
        !platform::FlushToDisk(file.Descriptor())) {
        // The old text goes back from the copy; a copy that cannot be put
        // back is the user's old text, and stays.
        if (copied) {
            platform::TWriteFile saved;
            if (saved.OpenExisting(copy) && CopyContent(saved, file, TSaveStream::Text, WriteToFile) &&
                saved.Close())
                (void)platform::RemoveFile(copy);
        }
        ThrowWriteError();
    }
    if (!file.Close())
        ThrowWriteError();
    if (copied)
        (void)platform::RemoveFile(copy);
}

}  // namespace

std::size_t InPlaceMargin(std::size_t textSize)
{
    return (std::size_t{1} << 20) + textSize / 4;
}

void SaveTextToFile(const std::string& path, std::string_view bytes)
{
    SaveTextToFile(path, bytes, WriteToFile);
}

void SaveTextToFile(const std::string& path, std::string_view bytes, const TWriteBytes& write)
{
    const fs::path target = FollowLinks(path);
    std::error_code error;
    if (fs::is_directory(target, error))
        ThrowCannotCreate(path);
    const platform::TFileFacts existing = platform::InspectFile(target);
    // A rename would replace a read-only file too.
    if (existing.exists && (!existing.regular || !existing.writable))
        ThrowCannotCreate(path);
    if (existing.otherLinks) {
        WriteInPlace(path, target, bytes, write);
        return;
    }

    // The text goes to a new file that then takes the old one's place, so a
    // failed write leaves the old file as it was.
    platform::TWriteFile file;
    const fs::path temporary = CreateBeside(target, file, false);
    if (temporary.empty()) {
        // Where no new file can be made, the existing one is the only way.
        if (!existing.exists)
            ThrowCannotCreate(path);
        WriteInPlace(path, target, bytes, write);
        return;
    }
    // Before it takes the old file's place, so that it never stands there
    // with less than the old one had.
    if (existing.exists)
        platform::TakeOverAttributes(file.Descriptor(), existing);
    const bool written = WriteRange(file, bytes, TSaveStream::Text, write) &&
                         platform::FlushToDisk(file.Descriptor());
    if (!file.Close() || !written || !platform::MoveOver(temporary, target)) {
        (void)platform::RemoveFile(temporary);
        ThrowWriteError();
    }
}

}  // namespace vintrel
