#pragma once
// The window's captions in the program's language: the model's Japanese
// source texts, and the English the Qt window's translation file gives them.

#include "model/OptionItems.h"
#include "model/WindowTexts.h"
#include "shared/Messages.h"

namespace vintrel::win32::text {

using msg::TText;

// Every caption the window shows has its English, or the window does not
// build: run lupdate (README, Translations) and write the missing English.
constexpr bool EveryCaptionHasEnglish()
{
    for (const char* japanese : TranslatedCaptions()) {
        if (caption::EnglishOf(japanese).empty())
            return false;
    }
    return true;
}
static_assert(EveryCaptionHasEnglish(), "a caption has no finished English in src/i18n/vintrel_en.ts");

// A caption of the model's; the conversion buttons' read the same in English.
constexpr TText Caption(const char* japanese)
{
    const std::string_view english = caption::EnglishOf(japanese);
    return {japanese, english.empty() ? std::string_view(japanese) : english};
}

// The help window's own.
inline constexpr TText kHelpCaption{"HELP", "HELP"};
inline constexpr TText kOk{"OK", "OK"};

}  // namespace vintrel::win32::text
