/*
 * Checks how the interface language is chosen and how messages follow it. LanguageFor maps an
 * ordered list of language tags to Japanese or English, and UiLanguagesFromEnvironment builds such
 * a list from four environment variables. The last test switches the program's language and reads
 * the same message constants again. The environment and the program's language are state of the
 * whole process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/Language.h"
#include "shared/Messages.h"

namespace vintrel {
namespace {

// Set, or removed when value is null.
void SetVariable(const char* name, const char* value)
{
#ifdef _WIN32
    // On Windows an empty value removes the variable, so null and "" come to the same there.
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

TEST(Language, TheFirstJapaneseOrEnglishTagDecidesAndEveryOtherDesktopGetsEnglish)
{
    // Order decides between the two languages: fr, en, ja gives English because en comes before
    // ja. An empty list and the C and POSIX locales give Japanese.
    struct Case {
        std::vector<std::string> tags;
        TLanguage wanted;
    };
    const Case cases[] = {
        {{}, TLanguage::Japanese},
        {{"C"}, TLanguage::Japanese},
        {{"POSIX"}, TLanguage::Japanese},
        {{"C.UTF-8"}, TLanguage::Japanese},
        {{"ja-JP", "ja-Jpan-JP", "ja"}, TLanguage::Japanese},
        {{"JA_jp.eucJP"}, TLanguage::Japanese},
        {{"en-US", "en-Latn-US", "en"}, TLanguage::English},
        {{"de-DE", "de"}, TLanguage::English},
        {{"fr", "fr-FR", "ja", "ja-JP"}, TLanguage::Japanese},
        {{"fr", "en", "ja"}, TLanguage::English},
        {{"zh-CN"}, TLanguage::English},
        {{"jav"}, TLanguage::English},  // Javanese, not Japanese
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& tag : c.tags)
            name += tag + ' ';
        SCOPED_TRACE(name);
        EXPECT_EQ(LanguageFor(c.tags), c.wanted);
    }
}

TEST(Language, TheEnvironmentIsReadAsQtReadsIt)
{
    // A LANGUAGE list comes first, split at colons with empty entries dropped, so en_GB::en gives
    // two tags. Without it LC_ALL goes before LC_MESSAGES, and that before LANG.
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {"C"}},
        {"", "", "", "", {"C"}},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE.UTF-8"}},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", {"ja_JP.UTF-8"}},
        {nullptr, "C", "ja_JP.UTF-8", "en_US.UTF-8", {"C"}},
        {"fr:ja", "C", nullptr, "en_US.UTF-8", {"fr", "ja"}},
        {"en_GB::en", nullptr, nullptr, nullptr, {"en_GB", "en"}},
    };
    const char* const names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const Case& c : cases) {
        const char* const values[] = {c.language, c.all, c.messages, c.lang};
        // Each row sets or removes all four variables, so nothing carries over from the row
        // before.
        for (std::size_t k = 0; k < std::size(names); ++k)
            SetVariable(names[k], values[k]);
        SCOPED_TRACE(c.wanted.front());
        EXPECT_EQ(UiLanguagesFromEnvironment(), c.wanted);
    }
}

TEST(Language, EveryMessageReadsAsTheProgramsLanguage)
{
    // Expects Japanese to be in force on entry, which is why the test switches back to it before
    // its last check.
    EXPECT_EQ(msg::Format(msg::kCannotOpenFile, "a.txt"), "ファイル a.txt は開けません");
    SetProgramLanguage(TLanguage::English);
    EXPECT_EQ(msg::Format(msg::kCannotOpenFile, "a.txt"), "Cannot open file a.txt");
    EXPECT_EQ(std::string(msg::kStreamWriteError), "Stream write error");
    SetProgramLanguage(TLanguage::Japanese);
    EXPECT_EQ(std::string(msg::kStreamWriteError), "ストリームへの書き込みエラー");
}

}  // namespace
}  // namespace vintrel
