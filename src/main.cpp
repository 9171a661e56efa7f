#include <QApplication>

#include "app/AppSetup.h"
#include "app/FontConfigPreload.h"
#include "mainwindow/Unit1.h"

int main(int argc, char* argv[])
{
    // The program reads its command line for nothing, so Qt gets only the
    // program's name: none of its own options (-reverse, -style, -geometry...)
    // may change the window. The platform still comes from QT_QPA_PLATFORM.
    char fallbackName[] = "vintrel";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    vintrel::TFontConfigPreload fontConfig;
    QApplication app(qtArgc, qtArgv);
    fontConfig.Wait();
    vintrel::SetUpApplication(app);
    auto window = vintrel::TfrmMain::Create();
    const int status = QApplication::exec();
    window.reset();  // its destruction step saves the settings
    return status;
}
