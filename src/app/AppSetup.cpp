#include "app/AppSetup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include "app/DesignedFonts.h"
#include "app/FailurePath.h"
#include "shared/ProgramNames.h"

namespace vintrel {

namespace {

void LoadJapaneseTranslations(QApplication& app)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase_ja", "qt_ja"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(catalogue), dir))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

}  // namespace

void SetUpApplication(QApplication& app)
{
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    LoadJapaneseTranslations(app);
    SubstituteMissingDesignedFaces();
    ShowMessageBoxTextsPlain(app);

    // The drawn 32 x 32 picture wins at its own size; the SVG serves every other.
    // Added as a picture, not as a file: for a file that is no SVG the icon
    // engine would load the whole MIME database to be sure.
    QIcon icon(QStringLiteral(":/vintrel/vintrel.svg"));
    icon.addPixmap(QPixmap(QStringLiteral(":/vintrel/vintrel-32.png")));
    QApplication::setWindowIcon(icon);
}

}  // namespace vintrel
