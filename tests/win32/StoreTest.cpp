// The Windows stores: the registry key the Qt build shares and the portable
// INI file, each written and read back as the settings' steps use them.

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "shared/Errors.h"
#include "win32/Clipboard.h"
#include "win32/SettingsStores.h"
#include "win32/Wide.h"

namespace vintrel::win32 {
namespace {

// Round trips through the two settings stores are checked twice: once through the store's own
// reads, and once behind its back, with raw registry calls or the file's bytes. These tests touch
// the real user registry, the temporary folder and the program's own folder. Each one therefore
// deletes its key or file before it starts as well as at the end, since a failed ASSERT returns
// early and skips the final deletion. The clipboard test needs none of this, because it only
// examines a returned string.
const std::wstring kTestKey = L"Software\\Oskaby\\VintrelStoreTest";

TEST(RegistryStore, KeepsTextsInAKeyPerSectionAndRefusesAValueOfAnotherType)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str());
    TRegistryStore store(kTestKey);
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_EQ(store.ReadString("Setting", "FontName", "x"), "x");
    store.WriteString("Setting", "FontName", "ＭＳ Ｐゴシック");
    store.WriteInteger("Startup", "Left", -20);
    store.WriteString("Setting", "Empty", "");
    EXPECT_EQ(store.ReadString("Setting", "FontName", "x"), "ＭＳ Ｐゴシック");
    EXPECT_EQ(store.ReadInteger("Startup", "Left", 7), -20);
    // A stored empty text counts as present, so the default "x" is not used. Read as a number, the
    // same value gives the default 7, because it holds no digits.
    EXPECT_EQ(store.ReadString("Setting", "Empty", "x"), "");
    EXPECT_EQ(store.ReadInteger("Setting", "Empty", 7), 7);

    // As QSettings writes it: a REG_SZ in the section's own key.
    HKEY section = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (kTestKey + L"\\Startup").c_str(), 0, KEY_ALL_ACCESS, &section),
              ERROR_SUCCESS);
    DWORD type = 0;
    // With null data and size pointers the query reports only the value's type.
    EXPECT_EQ(RegQueryValueExW(section, L"Left", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    const DWORD number = 5;
    // The store writes numbers as text, so a REG_DWORD has to be planted with the raw API to
    // provoke the type error.
    RegSetValueExW(section, L"Top", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    const wchar_t expand[] = L"%PATH%";
    // The size is in bytes and includes the terminating null: seven wide characters, 14 bytes.
    RegSetValueExW(section, L"Width", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
    RegCloseKey(section);
    try {
        store.ReadInteger("Startup", "Top", 0);
        FAIL() << "no error";
    } catch (const ERegistryException& error) {
        EXPECT_STREQ(error.what(), "'Top' のデータ型が不正です");
    }
    // Read without expansion.
    EXPECT_EQ(store.ReadString("Startup", "Width", ""), "%PATH%");
    // A write replaces a value of any type.
    store.WriteInteger("Startup", "Top", 100);
    // Had the REG_DWORD type survived the write, this read would throw as it did above.
    EXPECT_EQ(store.ReadInteger("Startup", "Top", 0), 100);
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey.c_str());
}

TEST(IniStore, WritesUtf16WithAMarkSoThatAJapaneseNameSurvives)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"VintrelStoreTest.ini";
    DeleteFileW(path.c_str());
    {
        // The inner scope destroys this store before a second one opens the same path, so the
        // later reads depend on what reached the file.
        TIniStore store(path);
        EXPECT_EQ(store.ReadString("Setting", "FontName", "x"), "x");
        store.WriteString("Setting", "FontName", "ＭＳ Ｐゴシック");
        store.WriteInteger("Startup", "Left", 20);
        store.WriteString("Setting", "Empty", "");
    }
    TIniStore again(path);
    EXPECT_EQ(again.ReadString("Setting", "FontName", "x"), "ＭＳ Ｐゴシック");
    EXPECT_EQ(again.ReadInteger("Startup", "Left", 0), 20);
    EXPECT_EQ(again.ReadString("Setting", "Empty", "x"), "");
    EXPECT_EQ(again.ReadString("Setting", "Missing", "x"), "x");

    // Binary mode keeps the mark and the line ends as they are on disk.
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2U);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // A wchar_t is two bytes on Windows, so the length is what follows the two-byte mark, halved.
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_NE(text.find(L"[Setting]"), std::wstring::npos);
    EXPECT_NE(text.find(L"FontName=ＭＳ Ｐゴシック"), std::wstring::npos);
    file.close();
    DeleteFileW(path.c_str());
}

TEST(ProgramStore, AnIniFileBesideTheProgramMakesItPortable)
{
    const std::wstring ini = ProgramFolder() + kPortableIniName;
    DeleteFileW(ini.c_str());
    // The temporary store lives until the end of this statement, long enough for the cast to be
    // tested.
    EXPECT_NE(dynamic_cast<TRegistryStore*>(OpenProgramStore().get()), nullptr);
    // An empty file, as the user makes it, is enough.
    CloseHandle(CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    {
        const std::unique_ptr<ISettingsStore> store = OpenProgramStore();
        ASSERT_NE(dynamic_cast<TIniStore*>(store.get()), nullptr);
        store->WriteString("Setting", "FontName", "ＭＳ Ｐゴシック");
        EXPECT_EQ(store->ReadString("Setting", "FontName", ""), "ＭＳ Ｐゴシック");
    }
    std::ifstream file(std::filesystem::path(ini), std::ios::binary);
    // Zeroed, so that a file shorter than two bytes fails the comparison below.
    char mark[2] = {};
    file.read(mark, 2);
    EXPECT_EQ(std::string(mark, 2), "\xFF\xFE");
    file.close();
    DeleteFileW(ini.c_str());
}

// The HTML flavour's header names byte offsets into the UTF-8 data.
TEST(ClipboardHtml, OffsetsNameTheHtmlAndTheFragmentInBytes)
{
    // Each Japanese character takes three bytes in UTF-8, so the seven here fill 21, and offsets
    // counted in characters would fall 14 short at the fragment's end.
    const std::string fragment = "<div>'日本語&nbsp;コメント<br>\r\n</div>";
    const std::string html = ClipboardHtml(fragment);
    // Reads a header field as exactly ten digits followed by CR LF. For StartHTML, nine letters
    // long, the digits begin 10 past the match and the line end 20 past it. EXPECT is used because
    // ASSERT cannot return from a lambda that yields a value.
    const auto field = [&](const std::string& name) -> std::size_t {
        const std::size_t at = html.find(name + ":");
        EXPECT_NE(at, std::string::npos) << name;
        const std::string digits = html.substr(at + name.size() + 1, 10);
        EXPECT_EQ(html.substr(at + name.size() + 11, 2), "\r\n");
        return std::stoul(digits);
    };
    EXPECT_TRUE(html.starts_with("Version:0.9\r\n"));
    const std::size_t startHtml = field("StartHTML");
    const std::size_t endHtml = field("EndHTML");
    const std::size_t startFragment = field("StartFragment");
    const std::size_t endFragment = field("EndFragment");
    EXPECT_EQ(html.substr(startHtml, 6), "<html>");
    // End offsets are exclusive: they name the byte just after the last one.
    EXPECT_EQ(endHtml, html.size());
    EXPECT_EQ(html.substr(startFragment, endFragment - startFragment), fragment);
    // The marker comments lie outside the fragment's range, directly against both of its ends.
    EXPECT_TRUE(html.substr(0, startFragment).ends_with("<!--StartFragment-->"));
    EXPECT_TRUE(html.substr(endFragment).starts_with("<!--EndFragment-->"));
}

}  // namespace
}  // namespace vintrel::win32
