/*
 * Grows the output area's text line by line under a fixed byte limit, and writes bytes to a file
 * unaltered. AppendLine takes its limit from OutputCapacity, and failures are reported by
 * exceptions.
 */
#include "win32/Stopgaps.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "shared/Errors.h"
#include "shared/Messages.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

namespace {

class THandle {
public:
    explicit THandle(HANDLE handle) : handle_(handle) {}
    ~THandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::size_t OutputCapacity()
{
    return std::size_t{64} << 20;
}

void AppendLine(std::string& text, std::string_view line)
{
    const bool breakFirst = !text.empty() && !text.ends_with("\r\n");
    // Counts both breaks before anything is appended: "a" plus line "b" needs 1 + 2 + 1 + 2 = 6
    // bytes.
    if (text.size() + (breakFirst ? 2 : 0) + line.size() + 2 > OutputCapacity())
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    if (breakFirst)
        text += "\r\n";
    text.append(line);
    text += "\r\n";
}

void SaveTextFile(const std::string& path, const std::string& bytes)
{
    const THandle file(
        CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        throw EFCreateError(msg::Format(msg::kCannotCreateFile, path));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        // Pieces of at most 16 MiB keep the count within a DWORD. A write may take fewer bytes
        // than asked, so the loop advances by n, and n of 0 counts as failure because it would
        // never finish.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        if (WriteFile(file.get(), bytes.data() + done, ask, &n, nullptr) == FALSE || n == 0)
            throw EWriteError(std::string(msg::kStreamWriteError));
        done += n;
    }
}

}  // namespace vintrel::win32
