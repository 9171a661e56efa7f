/*
 * Chooses Japanese or English from language tags in order of preference and holds the program's
 * choice. The tags can be gathered from the environment, and LanguageFor settles on the first one
 * it knows. Neither step changes the held language: that takes SetProgramLanguage, and until it is
 * called ProgramLanguage gives Japanese.
 */
#include "shared/Language.h"

#include <cstdlib>

namespace vintrel {

namespace {

TLanguage programLanguage = TLanguage::Japanese;

std::string_view PrimarySubtag(std::string_view tag)
{
    // "ja_JP.UTF-8" gives "ja"; a tag without a separator is kept whole.
    return tag.substr(0, tag.find_first_of("-_.@"));
}

bool Is(std::string_view subtag, std::string_view name)
{
    if (subtag.size() != name.size())
        return false;
    for (std::size_t k = 0; k < name.size(); ++k) {
        const char c = subtag[k];
        // Only the subtag is lowered, so name must be given in lower case.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != name[k])
            return false;
    }
    return true;
}

std::string_view Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

TLanguage LanguageFor(std::span<const std::string> uiLanguages)
{
    for (const std::string& tag : uiLanguages) {
        const std::string_view language = PrimarySubtag(tag);
        if (Is(language, "ja") || Is(language, "c") || Is(language, "posix"))
            return TLanguage::Japanese;
        if (Is(language, "en"))
            return TLanguage::English;
    }
    // "fr" alone ends here as English, while "fr" followed by "ja" has already returned Japanese.
    return uiLanguages.empty() ? TLanguage::Japanese : TLanguage::English;
}

std::vector<std::string> UiLanguagesFromEnvironment()
{
    std::vector<std::string> languages;
    if (const std::string_view list = Variable("LANGUAGE"); !list.empty()) {
        std::size_t from = 0;
        for (;;) {
            const std::size_t colon = list.find(':', from);
            // For the last piece colon is npos, and substr cuts the oversized length to what is
            // left.
            const std::string_view tag = list.substr(from, colon - from);
            if (!tag.empty())
                languages.emplace_back(tag);
            if (colon == std::string_view::npos)
                break;
            from = colon + 1;
        }
        // A LANGUAGE of ":" returns an empty list here, without a look at the locale variables.
        return languages;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const std::string_view value = Variable(name); !value.empty())
            return {std::string(value)};
    }
    return {"C"};
}

void SetProgramLanguage(TLanguage language)
{
    programLanguage = language;
}

TLanguage ProgramLanguage()
{
    return programLanguage;
}

}  // namespace vintrel
