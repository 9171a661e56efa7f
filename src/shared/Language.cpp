#include "shared/Language.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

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

// Whether Qt reads name as a locale: its language, up to the first of
// "_-.@", is two or three ASCII letters or digits ("english", "C" and
// "C.UTF-8" are none; Qt takes them for C).
bool IsLocaleName(std::string_view name)
{
    const std::string_view language = PrimarySubtag(name);
    if (language.size() < 2 || language.size() > 3)
        return false;
    return std::all_of(language.begin(), language.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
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
    // The messages' locale: the first of LC_ALL, LC_MESSAGES and LANG that is set.
    std::string_view messages;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        messages = Variable(name);
        if (!messages.empty())
            break;
    }
    const std::string_view list = Variable("LANGUAGE");

    // The locale Qt falls back on: the messages' one, unless LANGUAGE's first
    // entry names another language (a name Qt cannot read names C then).
    const auto fallback = [&]() -> std::string_view {
        if (messages.empty() || messages == "C" || messages == "POSIX")
            return "C";
        const std::string_view first = list.substr(0, list.find(':'));
        if (first.empty() || (IsLocaleName(first) && IsLocaleName(messages) &&
                              Is(PrimarySubtag(first), LowerCase(PrimarySubtag(messages)))))
            return IsLocaleName(messages) ? messages : "C";
        return IsLocaleName(first) ? first : "C";
    };

    std::vector<std::string> entries;
    if (list.empty()) {
        entries.emplace_back(messages.empty() ? std::string_view("C") : messages);
    } else {
        for (std::size_t from = 0;;) {
            const std::size_t colon = list.find(':', from);
            entries.emplace_back(list.substr(from, colon - from));
            if (colon == std::string_view::npos)
                break;
            from = colon + 1;
        }
    }

    std::vector<std::string> languages;
    for (const std::string& entry : entries) {
        // An empty entry stands for the system's own locale, which adds
        // nothing when it is C; a name Qt cannot read is left out.
        if (entry.empty()) {
            if (const std::string_view system = fallback(); system != "C")
                languages.emplace_back(system);
        } else if (IsLocaleName(entry)) {
            languages.push_back(entry);
        }
    }
    if (languages.empty())
        languages.emplace_back(fallback());
    return languages;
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
