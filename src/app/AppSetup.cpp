#include "app/AppSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <string>
#include <vector>

#include "app/DeferredStyleIcons.h"
#include "app/DesignedFonts.h"
#include "app/FailurePath.h"
#include "app/WindowIcon.h"
#include "shared/Language.h"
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

// The font configuration may answer a Japanese desktop's sans-serif with a face
// that sets Latin letters at one width, where the menus' access letters read
// wrongly: "(O)" like "(0)". A proportional Japanese face, where the
// machine has one, then leads the interface's faces.
void PreferProportionalInterfaceFace()
{
    QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(u'O') > metrics.horizontalAdvance(u'0'))
        return;
    const QString face = FirstInstalledFace({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                                             QStringLiteral("VL PGothic"), QStringLiteral("Noto Sans JP")});
    if (face.isEmpty())
        return;
    QStringList faces = font.families();
    if (faces.isEmpty())
        faces << font.family();
    faces.prepend(face);
    font.setFamilies(faces);
    QApplication::setFont(font);
}

// The one place the program's language is chosen and its translators loaded.
// Japanese is the source language of every text, so it needs no translation
// of the program's own; English takes the embedded one, and Qt's own dialogs
// then speak Qt's English, which is their source language.
void SetUpLanguage(QApplication& app)
{
    const TLanguage language = DesktopLanguage();
    SetProgramLanguage(language);
    if (language == TLanguage::Japanese) {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        LoadJapaneseTranslations(app);
        return;
    }
    // Where Qt's dialogs format numbers and dates, they do it the English way.
    const QLocale system = QLocale::system();
    QLocale::setDefault(system.language() == QLocale::English ? system : QLocale(QLocale::English));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/vintrel/i18n/vintrel_en.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

TLanguage DesktopLanguage()
{
    const QStringList tags = QLocale::system().uiLanguages();
    std::vector<std::string> languages;
    for (const QString& tag : tags)
        languages.push_back(tag.toStdString());
    return LanguageFor(languages);
}

void SetUpApplication(QApplication& app)
{
    // First: a change of style drops the fonts set for single widget classes,
    // so every later step works on the final style.
    DeferHiddenStyleIcons();
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kApplicationVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    SetUpLanguage(app);
    SubstituteMissingDesignedFaces();
    if (ProgramLanguage() == TLanguage::Japanese)
        PreferProportionalInterfaceFace();
    ShowMessageBoxTextsPlain(app);
    QApplication::setWindowIcon(WindowIcon());
}

}  // namespace vintrel
