#include "win32/Stopgaps.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "convert/LineBreaks.h"
#include "convert/Utf8.h"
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

std::string Decoded(const std::string& bytes)
{
    if (bytes.starts_with(kUtf8ByteOrderMark))
        return bytes.substr(kUtf8ByteOrderMark.size());
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        std::wstring wide((bytes.size() - 2) / 2, L'\0');
        const bool little = bytes[0] == '\xFF';
        for (std::size_t k = 0; k < wide.size(); ++k) {
            const auto first = static_cast<unsigned char>(bytes[2 + 2 * k]);
            const auto second = static_cast<unsigned char>(bytes[3 + 2 * k]);
            wide[k] = static_cast<wchar_t>(little ? first | second << 8 : second | first << 8);
        }
        return Utf8(wide);
    }
    if (IsValidUtf8(bytes))
        return bytes;
    return Utf8(WideFromCodePage(bytes, 932));
}

}  // namespace

std::size_t OutputCapacity()
{
    return std::size_t{64} << 20;
}

void AppendLine(std::string& text, std::string_view line)
{
    const bool breakFirst = !text.empty() && !text.ends_with("\r\n");
    if (text.size() + (breakFirst ? 2 : 0) + line.size() + 2 > OutputCapacity())
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    if (breakFirst)
        text += "\r\n";
    text.append(line);
    text += "\r\n";
}

std::string ReadTextFile(const std::string& path)
{
    const THandle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE || GetFileType(file.get()) != FILE_TYPE_DISK)
        throw EFOpenError(msg::Format(msg::kCannotOpenFile, path));
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.get(), &size) == FALSE)
        throw EFOpenError(msg::Format(msg::kCannotReadFile, path));
    // UTF-16 takes fewer bytes than its UTF-8; a file larger than the area may
    // still fit it.
    if (static_cast<unsigned long long>(size.QuadPart) > 2 * OutputCapacity())
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        DWORD n = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 24));
        if (ReadFile(file.get(), bytes.data() + got, ask, &n, nullptr) == FALSE)
            throw EFOpenError(msg::Format(msg::kCannotReadFile, path));
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    std::string text = NormaliseLineBreaks(Decoded(bytes));
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    if (text.size() > OutputCapacity())
        throw EOutOfCapacity(std::string(msg::kMemoLimit));
    return text;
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
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
        if (WriteFile(file.get(), bytes.data() + done, ask, &n, nullptr) == FALSE || n == 0)
            throw EWriteError(std::string(msg::kStreamWriteError));
        done += n;
    }
}

}  // namespace vintrel::win32
