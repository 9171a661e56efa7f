#pragma once
// Writing a whole text to a file so that a failure never destroys the file it
// was to replace: every front end saves through here.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "shared/Platform.h"

namespace vintrel {

// Throws EFCreateError when the file cannot be created, EWriteError when not
// every byte reaches it; an existing file is then left exactly as it was.
//
// A new file takes the old one's place with its attributes (on POSIX its mode
// and, for root, its owner and group); symbolic links are followed and stay
// links. A file with other hard links, or one in a folder that takes no new
// file, is written in place, and only once the old text is safe: either a
// whole copy of it stands on the disk beside the file ("name~", for as long
// as the write lasts), or, where no copy can be made, the file system reports
// room for the whole new text and a margin. Otherwise nothing is written.
//
// path is UTF-8, as the user named it; the messages name it so.
void SaveTextToFile(const std::string& path, std::string_view bytes);

// What a piece of the save is written into.
enum class TSaveStream { Text, OldTextCopy };

// How the bytes reach an opened file: one call per piece, returning how many
// bytes were stored (-1 on an error). The plain save hands them to the file.
using TWriteBytes = std::function<std::ptrdiff_t(TSaveStream stream, platform::TWriteFile& file, const char* data,
                                                 std::size_t size)>;

// The same save with the pieces written through write.
void SaveTextToFile(const std::string& path, std::string_view bytes, const TWriteBytes& write);

// The room a save in place asks the file system for beyond the text itself:
// a copy-on-write file system needs new room for every block it overwrites,
// and some more for its own records of them.
std::size_t InPlaceMargin(std::size_t textSize);

}  // namespace vintrel
