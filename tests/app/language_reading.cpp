// Prints the language the window program and the filter each find in this
// process's environment: "window filter", each "ja" or "en".

#include <cstdio>

#include "app/AppSetup.h"
#include "shared/Language.h"

namespace {

const char* Code(vintrel::TLanguage language)
{
    return language == vintrel::TLanguage::Japanese ? "ja" : "en";
}

}  // namespace

int main()
{
    const vintrel::TLanguage window = vintrel::DesktopLanguage();
    const vintrel::TLanguage filter = vintrel::LanguageFor(vintrel::UiLanguagesFromEnvironment());
    std::printf("%s %s\n", Code(window), Code(filter));
    return 0;
}
