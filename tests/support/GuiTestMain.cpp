// main() of every window test: the program's own application set-up on Qt's
// offscreen platform, with a private configuration folder so that no test ever
// reads or writes the user's stored settings.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/AppSetup.h"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());

    QApplication app(argc, argv);
    vintrel::SetUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
