#include "app/DesignedFonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <vector>

#include "convert/HtmlBlock.h"
#include "model/Settings.h"

namespace vintrel {

QString DesignedJapaneseFace()
{
    return QString::fromUtf8(kDesignedFontName);
}

QString DesignedButtonFace()
{
    return QStringLiteral("Arial");
}

QFont DesignedWindowFont()
{
    QFont font(DesignedJapaneseFace());
    font.setPixelSize(12);
    return ShownFont(font);
}

namespace {

struct TStandIns {
    QString face;
    QStringList installed;
};

// Filled once, before the first window, and only read after.
std::vector<TStandIns>& StandIns()
{
    static std::vector<TStandIns> standIns;
    return standIns;
}

// The list of families answers for most names at no cost. A name it lacks may
// still be installed: the list holds the names of the user's language
// ("IPAゴシック" under a Japanese locale, not "IPAGothic"), and the font
// configuration may map a name to an installed face. Only the slower question
// by name knows those.
bool Installed(const QString& face, const QStringList& families)
{
    return families.contains(face, Qt::CaseInsensitive) || QFontDatabase::hasFamily(face);
}

// Points a missing designed face at installed ones, so Japanese never shows as
// boxes while the font keeps its designed name.
void SubstituteIfMissing(const QString& face, const QStringList& candidates, const QStringList& families)
{
    if (Installed(face, families))
        return;
    QStringList present;
    for (const QString& candidate : candidates) {
        if (Installed(candidate, families))
            present << candidate;
    }
    if (present.isEmpty())
        return;
    QFont::insertSubstitutions(face, present);
    StandIns().push_back({face, present});
}

}  // namespace

void SubstituteMissingDesignedFaces()
{
    // Faces whose half-width characters are half the height come first: the
    // layout, the help text's rules of 70 "=" and its columns were drawn to them.
    const QStringList families = QFontDatabase::families();
    StandIns().clear();
    SubstituteIfMissing(DesignedJapaneseFace(),
                        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                         QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")},
                        families);
    SubstituteIfMissing(
        DesignedButtonFace(),
        {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}, families);
}

QFont ShownFont(QFont font)
{
    const QString face = font.family();
    for (const TStandIns& standIns : StandIns()) {
        if (standIns.face.compare(face, Qt::CaseInsensitive) == 0) {
            font.setFamilies(standIns.installed);
            break;
        }
    }
    return font;
}

QString FirstInstalledFace(const QStringList& faces)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& face : faces) {
        if (Installed(face, families))
            return face;
    }
    return QString();
}

const std::string& InstalledBlockFace()
{
    static const std::string installed = [] {
        QStringList faces;
        for (const std::string_view face : kHtmlBlockFaces)
            faces << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
        return FirstInstalledFace(faces).toStdString();
    }();
    return installed;
}

}  // namespace vintrel
