// The clipboard's flavours: a conversion's result as plain text and, as HTML,
// its code block led by a face this machine has; plain text only with the
// option off, and a hand copy of the whole area the same as the button's.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

#include "GuiTestSupport.h"
#include "convert/HtmlBlock.h"
#include "convert/HtmlConverter.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Preview.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// Japanese comments, a tab, and the characters that become entities.
const QString kSource = QStringLiteral("' 合計\r\n\tIf a < b & c Then s = \"小\" ' 比較\r\n");
const std::string kFragment =
    "<font color=\"#006600\">'&nbsp;合計</font><br>\r\n"
    "&nbsp;&nbsp;If&nbsp;a&nbsp;&lt;&nbsp;b&nbsp;&amp;&nbsp;c&nbsp;Then&nbsp;s&nbsp;=&nbsp;&quot;小&quot;&nbsp;"
    "<font color=\"#006600\">'&nbsp;比較</font><br>\r\n\r\n";

const QMimeData& Clipboard()
{
    return *QApplication::clipboard()->mimeData();
}

std::string Flavour(const char* type)
{
    return Clipboard().data(QString::fromLatin1(type)).toStdString();
}

QString Face(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The first of the block's faces that the font database has; empty when it has none.
std::string LeadFaceHere()
{
    for (const std::string_view face : kHtmlBlockFaces) {
        if (QFontDatabase::hasFamily(Face(face)))
            return std::string(face);
    }
    return {};
}

// The HTML the window offers for a fragment.
std::string Block(std::string_view fragment)
{
    return HtmlBlock(fragment, LeadFaceHere());
}

// The HTML a result in the area is offered as: the block of its fragment.
std::string BlockOf(std::string_view areaText)
{
    EXPECT_TRUE(areaText.ends_with("\r\n"));
    areaText.remove_suffix(2);
    return Block(areaText);
}

// The faces of a document's first character, as a rich editor reads them.
std::string FacesOf(const QTextDocument& document)
{
    return document.firstBlock()
        .begin()
        .fragment()
        .charFormat()
        .fontFamilies()
        .toStringList()
        .join(u", ")
        .toStdString();
}

class FormattedCopyTest : public test::WindowTest {
protected:
    void Convert(const QString& source)
    {
        QApplication::clipboard()->setText(source);
        EXPECT_TRUE(test::CollectMessageBoxes([&] { window->cmdConvertClip->click(); }).empty());
    }
};

TEST_F(FormattedCopyTest, AConversionLeavesTheFragmentAsTextAndItsBlockAsHtml)
{
    Convert(kSource);
    ASSERT_EQ(window->mmoHTML->TextBytes(), kFragment);
    EXPECT_EQ(Flavour("text/plain"), kFragment);
    EXPECT_EQ(Clipboard().text().toStdString(), kFragment);
    const std::string html = Flavour("text/html");
    EXPECT_EQ(html, BlockOf(kFragment));
    EXPECT_NE(html.find("&nbsp;&nbsp;If a &lt; b &amp; c Then s = &quot;小&quot; <font"), std::string::npos)
        << html;
    EXPECT_TRUE(html.ends_with("比較</font><br>\r\n</div>")) << html;

    // The next press reads the text flavour, not the HTML.
    window->cmdConvertClip->click();
    EXPECT_EQ(Flavour("text/plain").substr(0, 19), "&lt;font&nbsp;color");
    EXPECT_EQ(Flavour("text/html"), BlockOf(Flavour("text/plain")));
}

// Whatever the options and the mode, the text is the fragment byte for byte and
// the HTML its block.
TEST_F(FormattedCopyTest, EveryOptionAndTheSyntaxModeGiveTheBlockOfTheFragment)
{
    window->chkColBold->setChecked(true);
    window->chkColColor->setChecked(true);
    window->mmoTabSpace->setPlainText(QStringLiteral("3"));
    for (const bool syntax : {false, true}) {
        window->mnuSyntaxColor->setChecked(syntax);
        Convert(kSource);
        const std::string fragment = ConvertSourceToHtml(
            kSource.toStdString(),
            {.CommentColor = true, .ColBold = true, .ColColor = true, .TabSpace = "3", .SyntaxColor = syntax});
        EXPECT_EQ(Flavour("text/plain"), fragment + "\r\n") << syntax;
        EXPECT_EQ(Flavour("text/html"), Block(fragment)) << syntax;
    }
}

// A word processor takes only the first face of the list, and the paste lands
// on this machine: the first of the block's faces that it has comes first, the
// others follow in their order, each once, and the preview shows the same.
TEST_F(FormattedCopyTest, TheBlockLeadsWithAFaceThisMachineHas)
{
    QStringList expected;
    for (const std::string_view face : kHtmlBlockFaces)
        expected << Face(face);
    expected << QStringLiteral("monospace");
    const QString lead = Face(LeadFaceHere());
    if (!lead.isEmpty())
        expected.move(expected.indexOf(lead), 0);
    // The machine the tests run on has a face of the block's own.
    if (qEnvironmentVariableIsSet("CI")) {
        EXPECT_FALSE(lead.isEmpty());
    }

    Convert(kSource);
    QTextDocument pasted;
    pasted.setHtml(QString::fromStdString(Flavour("text/html")));
    EXPECT_EQ(FacesOf(pasted), expected.join(u", ").toStdString());

    window->mnuPreview->trigger();
    ASSERT_TRUE(test::RunUntil([&] { return window->htmPreview->IsCurrent(); }));
    EXPECT_EQ(FacesOf(*window->htmPreview->document()), expected.join(u", ").toStdString());
}

TEST_F(FormattedCopyTest, WithTheOptionOffTheClipboardHoldsTextOnly)
{
    window->mnuCopyFormatted->trigger();
    EXPECT_FALSE(window->mnuCopyFormatted->isChecked());
    Convert(kSource);
    EXPECT_EQ(Flavour("text/plain"), kFragment);
    EXPECT_FALSE(Clipboard().hasHtml());

    window->mnuCopyFormatted->trigger();
    EXPECT_TRUE(window->mnuCopyFormatted->isChecked());
    Convert(kSource);
    EXPECT_EQ(Flavour("text/html"), BlockOf(kFragment));
}

TEST_F(FormattedCopyTest, TheFileCommandOffersHtmlOnlyForItsResult)
{
    const QString path = dir.filePath(QStringLiteral("m.bas"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a\tb\n");
    }
    auto convertFile = [&] {
        return test::CollectMessageBoxes([&] {
            EXPECT_TRUE(test::AnswerModal(
                [&] { window->cmdConvertFile->click(); },
                [&](QWidget* modal) { test::TypeAndConfirm(*qobject_cast<QFileDialog*>(modal), path); }));
        });
    };

    EXPECT_TRUE(convertFile().empty());
    EXPECT_EQ(Flavour("text/html"), Block("a&nbsp;&nbsp;b<br>\r\n"));

    // A failed conversion leaves the file's own text, which is no HTML.
    window->mmoTabSpace->setPlainText(QStringLiteral("abc"));
    EXPECT_EQ(convertFile().size(), 1u);
    EXPECT_EQ(Flavour("text/plain"), "a\tb\r\n");
    EXPECT_FALSE(Clipboard().hasHtml());
}

// What the help tells the user to do after an edit: Ctrl+A, Ctrl+C. While the
// option is on, a copy of the whole area is the button's copy of what the area
// holds; a part of it stays text only.
TEST_F(FormattedCopyTest, ACopyOfTheWholeAreaByHandGivesTheButtonsFlavours)
{
    Convert(kSource);
    window->mmoHTML->setFocus();
    QTest::keyClick(window->mmoHTML, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(window->mmoHTML, QStringLiteral("x"));
    const std::string edited = "x" + kFragment;
    ASSERT_EQ(window->mmoHTML->TextBytes(), edited);

    auto byKeys = [this] { QTest::keyClick(window->mmoHTML, Qt::Key_C, Qt::ControlModifier); };
    auto byMenu = [this] {
        const std::unique_ptr<QMenu> menu(window->mmoHTML->createStandardContextMenu());
        auto* copy = menu->findChild<QAction*>(QStringLiteral("edit-copy"));
        ASSERT_NE(copy, nullptr);
        copy->trigger();
    };
    struct Case {
        const char* what;
        bool whole;
        bool formatted;
        std::function<void()> copy;
    };
    const Case cases[] = {
        {"the whole area by keys", true, true, byKeys},
        {"the whole area by the menu", true, true, byMenu},
        {"the whole area, the option off", true, false, byKeys},
        {"a part by keys", false, true, byKeys},
        {"a part by the menu", false, true, byMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (window->mnuCopyFormatted->isChecked() != c.formatted)
            window->mnuCopyFormatted->trigger();
        QApplication::clipboard()->clear();
        if (c.whole) {
            QTest::keyClick(window->mmoHTML, Qt::Key_A, Qt::ControlModifier);
        } else {
            QTextCursor cursor = window->mmoHTML->textCursor();
            cursor.setPosition(1);
            cursor.setPosition(6, QTextCursor::KeepAnchor);
            window->mmoHTML->setTextCursor(cursor);
        }
        c.copy();
        EXPECT_EQ(Flavour("text/plain"), c.whole ? edited : "<font");
        EXPECT_EQ(Clipboard().hasHtml(), c.whole && c.formatted);
        if (c.whole && c.formatted) {
            EXPECT_EQ(Flavour("text/html"), BlockOf(edited));
        }
    }
}

}  // namespace
}  // namespace vintrel
