// main() of every window test: the program's own application set-up on Qt's
// offscreen platform, with a private configuration folder so that no test ever
// reads or writes the user's stored settings, and in a locale of its own.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/AppSetup.h"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program speaks the desktop's language: a test runs in the locale it
    // names, else in the C locale, whatever the developer's desktop.
    const QByteArray lang = qgetenv("VINTREL_TEST_LANG");
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        qunsetenv(name);
    qputenv("LANG", lang.isEmpty() ? QByteArray("C.UTF-8") : lang);
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());

    QApplication app(argc, argv);
    vintrel::SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
