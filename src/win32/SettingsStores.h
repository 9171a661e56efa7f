#pragma once
// The settings' stores on Windows: the registry key the Qt build's QSettings
// uses too (a key per section, every value REG_SZ), or, for a copy of the
// program that travels with its settings, an INI file beside it.

#include <memory>
#include <string>
#include <string_view>

#include "model/Settings.h"

namespace vintrel::win32 {

// The file beside the program that makes it keep its settings there.
inline constexpr const wchar_t* kPortableIniName = L"Vintrel.ini";

// HKEY_CURRENT_USER\<key>, "Software\Oskaby\Vintrel" for the program. Each
// read and write opens its section's key afresh; reads never create one.
class TRegistryStore final : public ISettingsStore {
public:
    explicit TRegistryStore(std::wstring key);

    std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) override;
    void WriteString(std::string_view section, std::string_view name, std::string_view text) override;

private:
    std::wstring key_;
};

// An INI file in UTF-16 with a byte-order mark: the profile calls write the
// ANSI code page into a new or empty file, which would lose a Japanese face
// name, and keep the form of a file that has one.
class TIniStore final : public ISettingsStore {
public:
    explicit TIniStore(std::wstring path);

    std::string ReadString(std::string_view section, std::string_view name, std::string_view fallback) override;
    void WriteString(std::string_view section, std::string_view name, std::string_view text) override;

private:
    std::wstring path_;
};

std::wstring ProgramRegistryKey();
// The folder of the running program, with its trailing backslash.
std::wstring ProgramFolder();
// The INI file beside the program when there is one, else the registry.
std::unique_ptr<ISettingsStore> OpenProgramStore();

}  // namespace vintrel::win32
