/*
 * Keeps named texts in sections, either as values under registry keys of the current user or as
 * entries of an INI file, and decides which of the two the program uses. OpenProgramStore decides
 * by whether the INI file exists in the folder that ProgramFolder derives from the executable's
 * path. Both stores hold just a path and convert between UTF-8 and UTF-16 around the system calls.
 * A missing value gives the caller's fallback, while failed writes and unreadable registry values
 * end in Fail, which throws.
 */
#include "win32/SettingsStores.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

#include "shared/Errors.h"
#include "shared/Messages.h"
#include "shared/ProgramNames.h"
#include "win32/Wide.h"

namespace vintrel::win32 {

namespace {

[[noreturn]] void Fail(std::string_view pattern, std::string_view name)
{
    throw ERegistryException(msg::Format(pattern, name));
}

// Closes the key when the scope ends, also when Fail throws in between. The handle stays null
// until an open succeeds, and then nothing is closed.
class TKey {
public:
    TKey() = default;
    ~TKey()
    {
        if (key != nullptr)
            RegCloseKey(key);
    }
    TKey(const TKey&) = delete;
    TKey& operator=(const TKey&) = delete;

    HKEY key = nullptr;
};

}  // namespace

std::wstring ProgramRegistryKey()
{
    return L"Software\\" + Wide(kOrganisationName) + L"\\" + Wide(kApplicationTitle);
}

TRegistryStore::TRegistryStore(std::wstring key) : key_(std::move(key))
{
    // Opened, and made when missing, at the start of a step; a key that cannot
    // be had is not reported here, its reads find nothing and its writes fail.
    TKey opened;
    RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &opened.key, nullptr);
}

std::string TRegistryStore::ReadString(std::string_view section, std::string_view name, std::string_view fallback)
{
    TKey opened;
    const std::wstring path = key_ + L"\\" + Wide(section);
    // Every failure to open the section counts as a missing value, not just its absence.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &opened.key) != ERROR_SUCCESS)
        return std::string(fallback);
    const std::wstring valueName = Wide(name);
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer this call yields the type and the size in bytes, so the type is checked
    // before any data is fetched.
    LSTATUS status = RegQueryValueExW(opened.key, valueName.c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return std::string(fallback);
    if (status != ERROR_SUCCESS)
        Fail(msg::kCannotGetValue, name);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        Fail(msg::kInvalidDataType, name);
    // One unit more than the reported size, so that even an empty value has a buffer. "Font"
    // stored with its NUL is 10 bytes: 6 units are allocated, the second call sets got to 10, and
    // the view starts with 5 units, of which the loop drops the NUL.
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    status = RegQueryValueExW(opened.key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                              &got);
    if (status != ERROR_SUCCESS)
        Fail(msg::kCannotGetValue, name);
    // Stored with or without its closing NUL.
    std::wstring_view text(data.data(), got / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.remove_suffix(1);
    return Utf8(text);
}

void TRegistryStore::WriteString(std::string_view section, std::string_view name, std::string_view text)
{
    TKey opened;
    const std::wstring path = key_ + L"\\" + Wide(section);
    // Creates the section's key when it is missing, unlike the read.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened.key,
                        nullptr) != ERROR_SUCCESS)
        Fail(msg::kCannotCreateKey, section);
    const std::wstring data = Wide(text);
    // The size is in bytes and includes the closing NUL: "ab" is written as 6.
    if (RegSetValueExW(opened.key, Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        Fail(msg::kCannotSetValue, name);
}

TIniStore::TIniStore(std::wstring path) : path_(std::move(path)) {}

std::string TIniStore::ReadString(std::string_view section, std::string_view name, std::string_view fallback)
{
    // A default no stored text can hold tells a missing value from an empty one.
    constexpr wchar_t kMissing[] = L"\x01\x02";
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        const DWORD got = GetPrivateProfileStringW(Wide(section).c_str(), Wide(name).c_str(), kMissing,
                                                   buffer.data(), static_cast<DWORD>(buffer.size()),
                                                   path_.c_str());
        // A cut text comes back as the buffer size less one, so 1023 of 1024 may be incomplete and
        // the read is repeated with 4096. A text of exactly 1023 units also takes the second
        // round.
        if (got + 1 < buffer.size()) {
            const std::wstring_view text(buffer.data(), got);
            if (text == kMissing)
                return std::string(fallback);
            return Utf8(text);
        }
        buffer.resize(buffer.size() * 4);
    }
}

void TIniStore::WriteString(std::string_view section, std::string_view name, std::string_view text)
{
    // The mark first, into a file that has no text yet.
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail(msg::kCannotSetValue, name);
    LARGE_INTEGER size{};
    bool marked = GetFileSizeEx(file, &size) != FALSE && size.QuadPart > 0;
    if (!marked) {
        constexpr unsigned char kMark[] = {0xFF, 0xFE};
        DWORD written = 0;
        marked = WriteFile(file, kMark, sizeof kMark, &written, nullptr) != FALSE && written == sizeof kMark;
    }
    // Closed before the profile call, which opens the file itself: this handle shares reading only
    // and would keep it from writing.
    CloseHandle(file);
    if (!marked || WritePrivateProfileStringW(Wide(section).c_str(), Wide(name).c_str(), Wide(text).c_str(),
                                              path_.c_str()) == FALSE)
        Fail(msg::kCannotSetValue, name);
}

std::wstring ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit returns the full buffer size, hence the strict comparison and
        // the doubling.
        if (got < path.size()) {
            path.resize(got);
            break;
        }
        path.resize(path.size() * 2);
    }
    // For C:\Apps\Vintrel.exe the last separator is at 7, so 8 characters remain: C:\Apps\. With
    // no separator, npos + 1 wraps to 0 and the folder is empty.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::unique_ptr<ISettingsStore> OpenProgramStore()
{
    const std::wstring ini = ProgramFolder() + kPortableIniName;
    if (GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES)
        return std::make_unique<TIniStore>(ini);
    return std::make_unique<TRegistryStore>(ProgramRegistryKey());
}

}  // namespace vintrel::win32
