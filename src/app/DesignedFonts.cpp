#include "app/DesignedFonts.h"

#include <QFontDatabase>
#include <QStringList>

#include "shared/FirstStartValues.h"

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
    return font;
}

namespace {

// Points a missing designed face at installed ones, so Japanese never shows as
// boxes while the font keeps its designed name. The database is asked by name:
// its list of families holds the names of the user's language ("IPAゴシック"
// under a Japanese locale), which the candidates' names would not match.
void SubstituteIfMissing(const QString& face, const QStringList& candidates)
{
    if (QFontDatabase::hasFamily(face))
        return;
    QStringList present;
    for (const QString& candidate : candidates) {
        if (QFontDatabase::hasFamily(candidate))
            present << candidate;
    }
    if (!present.isEmpty())
        QFont::insertSubstitutions(face, present);
}

}  // namespace

void SubstituteMissingDesignedFaces()
{
    // Faces whose half-width characters are half the height come first: the
    // layout, the help text's rules of 70 "=" and its columns were drawn to them.
    SubstituteIfMissing(DesignedJapaneseFace(),
                        {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                         QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                         QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    SubstituteIfMissing(DesignedButtonFace(), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                               QStringLiteral("Noto Sans")});
}

}  // namespace vintrel
