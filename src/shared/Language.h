#pragma once
// Which of its two languages the program speaks. Japanese is its own language,
// in which every text is written first; English is for every other desktop.
// Decided once at start, before any text is shown.

#include <span>
#include <string>
#include <vector>

namespace vintrel {

enum class TLanguage { Japanese, English };

// The desktop's languages, most wanted first, as language tags ("ja-JP",
// "en_US.UTF-8", "C"). The first Japanese or English one decides; "C" and
// "POSIX" ask for the program's own texts, and so does an empty list. A desktop
// that names only other languages gets English.
TLanguage LanguageFor(std::span<const std::string> uiLanguages);

// The desktop's languages as a program without a toolkit finds them, read the
// way Qt reads them for QLocale::system().uiLanguages(): LANGUAGE's list when it
// is set, else the first of LC_ALL, LC_MESSAGES and LANG that is set, else "C";
// an empty entry of the list stands for that locale, a name Qt cannot read
// ("english") is left out, and where nothing is left Qt's own fallback counts.
std::vector<std::string> UiLanguagesFromEnvironment();

void SetProgramLanguage(TLanguage language);
TLanguage ProgramLanguage();

}  // namespace vintrel
