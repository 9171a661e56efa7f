#include "app/AppSetup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/DeferredStyleIcons.h"
#include "app/DesignedFonts.h"
#include "app/FailurePath.h"
#include "app/WindowIcon.h"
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
    // First: a change of style drops the fonts set for single widget classes,
    // so every later step works on the final style.
    DeferHiddenStyleIcons();
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    LoadJapaneseTranslations(app);
    SubstituteMissingDesignedFaces();
    ShowMessageBoxTextsPlain(app);
    QApplication::setWindowIcon(WindowIcon());
}

}  // namespace vintrel
