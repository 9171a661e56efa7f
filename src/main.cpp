#include <QApplication>

#include "AppSetup.h"
#include "mainwindow/Unit1.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vintrel::SetUpApplication(app);
    auto window = vintrel::TfrmMain::Create();
    const int status = QApplication::exec();
    window.reset();  // its destruction step saves the settings
    return status;
}
