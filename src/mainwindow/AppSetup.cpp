#include "mainwindow/AppSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vintrel {

QString DesignedJapaneseFace()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

QString DesignedButtonFace()
{
    return QStringLiteral("Arial");
}

QFont DesignedWindowFont()
{
    QFont font(DesignedJapaneseFace());
    font.setPixelSize(12);
    return font;
}

namespace {

// Points a missing designed face at installed ones, so Japanese never shows as
// boxes while the font keeps its designed name.
void SubstituteIfMissing(const QString& face, const QStringList& candidates)
{
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(face, Qt::CaseInsensitive))
        return;
    QStringList present;
    for (const QString& candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            present << candidate;
    }
    if (!present.isEmpty())
        QFont::insertSubstitutions(face, present);
}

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
    QGuiApplication::setDesktopFileName(QStringLiteral("vintrel"));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    LoadJapaneseTranslations(app);

    // Faces whose half-width characters are half the height come first: the
    // layout, the help text's rules of 70 "=" and its columns were drawn to them.
    SubstituteIfMissing(DesignedJapaneseFace(),
                        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                         QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    SubstituteIfMissing(DesignedButtonFace(),
                        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                         QStringLiteral("Noto Sans")});

    // The drawn 32 x 32 picture wins at its own size; the SVG serves every other.
    QIcon icon(QStringLiteral(":/vintrel/vintrel.svg"));
    icon.addFile(QStringLiteral(":/vintrel/vintrel-32.png"));
    QApplication::setWindowIcon(icon);
}

}  // namespace vintrel
