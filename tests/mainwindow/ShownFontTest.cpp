#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "app/DesignedFonts.h"

namespace vintrel {
namespace {

QImage Drawn(const QFont& font, const QString& text)
{
    QImage image(720, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(2, 32, text);
    return image;
}

// Latin, kana, kanji and full-width forms the stand-ins have, then Hangul,
// Arabic, a rare kanji and an emoji that they may not: those come from the
// fallback faces, which must not change either.
const QString kSample = QString::fromUtf8("Abc 012 (&F) あア漢字 ①★♪ ｱｲｳ １列目 한국어 عربى 𠮷 😀 ñ ‰ ∀");

TEST(ShownFont, DrawsExactlyAsTheDesignedFaceWouldWhereverItIsMissing)
{
    struct Case {
        QString face;
        int pixels;
        bool bold, fixed;
    };
    const Case cases[] = {
        {DesignedJapaneseFace(), 12, false, false}, {DesignedJapaneseFace(), 11, false, false},
        {DesignedJapaneseFace(), 16, true, false},  {DesignedJapaneseFace(), 12, false, true},
        {DesignedButtonFace(), 12, true, false},    {DesignedButtonFace(), 20, false, false},
    };
    for (const Case& c : cases) {
        QFont designed(c.face);
        designed.setPixelSize(c.pixels);
        designed.setBold(c.bold);
        if (c.fixed) {
            designed.setFixedPitch(true);
            designed.setStyleHint(QFont::TypeWriter);
        }
        const QFont shown = ShownFont(designed);
        EXPECT_EQ(QFontInfo(shown).family(), QFontInfo(designed).family()) << c.face.toStdString();
        EXPECT_TRUE(Drawn(shown, kSample) == Drawn(designed, kSample))
            << c.face.toStdString() << " " << c.pixels << (c.bold ? " bold" : "") << (c.fixed ? " fixed" : "");
        EXPECT_EQ(shown.pixelSize(), c.pixels);
        EXPECT_EQ(shown.bold(), c.bold);
        EXPECT_EQ(shown.fixedPitch(), c.fixed);
    }
}

TEST(ShownFont, LeavesEveryOtherFaceAsItIs)
{
    for (const char* face : {"DejaVu Sans", "IPAGothic", "No Such Face 1234", ""}) {
        QFont font{QString::fromUtf8(face)};
        font.setPixelSize(13);
        font.setItalic(true);
        EXPECT_TRUE(ShownFont(font) == font) << face;
        EXPECT_EQ(ShownFont(font).families(), font.families()) << face;
    }
}

// The font database lists a face under the names of the desktop's language
// only ("IPAゴシック" under a Japanese locale, "IPAGothic" elsewhere), yet the
// face is there under either.
TEST(FirstInstalledFace, FindsAFaceUnderAnyOfItsNames)
{
    const QString latin = QStringLiteral("IPAGothic");
    const QString japanese = QString::fromUtf8("IPAゴシック");
    const QStringList families = QFontDatabase::families();
    if (!families.contains(latin) && !families.contains(japanese))
        GTEST_SKIP() << "IPAGothic is not installed";
    const QString missing = QStringLiteral("No Such Face 1234");
    for (const QString& name : {latin, japanese})
        EXPECT_EQ(FirstInstalledFace({missing, name, QStringLiteral("DejaVu Sans")}), name) << name.toStdString();
    EXPECT_EQ(FirstInstalledFace({missing}), QString());
    EXPECT_EQ(FirstInstalledFace({}), QString());
}

}  // namespace
}  // namespace vintrel
