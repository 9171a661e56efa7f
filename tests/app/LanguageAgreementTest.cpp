// The window program reads the desktop's language through Qt, the filter
// through its own reading of the same variables: on every environment they
// must speak the same language. Each environment needs a fresh process, since
// Qt reads it once.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Starts a helper program once per row with that row's variables and compares what it prints with
// the expected language.
TEST(LanguageAgreement, TheWindowAndTheFilterChooseTheSameLanguage)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> variables;
        const char* wanted;  // "ja" or "en"
    };
    // The rows cover precedence and odd spellings. A leading empty entry in LANGUAGE leaves the
    // choice to a usable LANG, so ":en" with ja_JP expects "ja"; with LANG set to C, ":fr" still
    // expects "en". An unknown name is passed over when a known one follows: "english:en" expects
    // "en".
    const Case cases[] = {
        {{}, "ja"},
        {{{"LANG", "C"}}, "ja"},
        {{{"LANG", "C.UTF-8"}}, "ja"},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANG", "english"}}, "ja"},
        {{{"LANG", "japanese"}}, "ja"},
        {{{"LANGUAGE", ":"}, {"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANGUAGE", ":ja"}, {"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANGUAGE", ":en"}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANGUAGE", ":fr"}, {"LANG", "C"}}, "en"},
        {{{"LANGUAGE", ":de"}, {"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANGUAGE", "::"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANGUAGE", ":"}, {"LANG", "english"}}, "ja"},
        {{{"LANGUAGE", "english"}, {"LANG", "ja_JP.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "english:en"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LANGUAGE", "fr:ja"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "x-ja"}}, "ja"},
        {{{"LANGUAGE", ".en:ja"}}, "ja"},
        {{{"LANGUAGE", "C"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        {{{"LANGUAGE", "JA"}, {"LANG", "en_US.UTF-8"}}, "ja"},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LANGUAGE", ":"}, {"LANG", "ja_JP.UTF-8"}}, "en"},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ja"},
    };
    for (const Case& c : cases) {
        std::string name;
        // Built from the row alone, so a row's variables are not mixed with the language settings
        // of whoever runs the test.
        QProcessEnvironment environment;
        for (const auto& [variable, value] : c.variables) {
            environment.insert(QString::fromLatin1(variable), QString::fromLatin1(value));
            name += std::string(variable) + "=" + value + " ";
        }
        SCOPED_TRACE(name);
        QProcess reading;
        reading.setProcessEnvironment(environment);
        reading.start(QStringLiteral(VINTREL_LANGUAGE_READING), {});
        // False after 30 seconds or when the helper could not start; the assertion then ends the
        // whole test, leaving later rows unrun.
        ASSERT_TRUE(reading.waitForFinished(30000));
        // The language must appear twice, as in "ja ja" and a newline, so two readings that agree
        // on the wrong language fail too.
        const std::string wanted = std::string(c.wanted) + " " + c.wanted + "\n";
        EXPECT_EQ(reading.readAllStandardOutput().toStdString(), wanted);
    }
}

}  // namespace
