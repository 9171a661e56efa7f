// The rendered preview beside the output area: hidden by default with the
// window as before, the conversion as a browser shows it, following edits,
// bounded for huge texts, and nothing fetched or opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTcpServer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include "GuiTestSupport.h"
#include "app/FirstStartValues.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Preview.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// Where a widget stands in the window's client area.
QRect InClient(const TfrmMain& window, const QWidget* widget)
{
    return QRect(widget->mapTo(window.centralWidget(), QPoint(0, 0)), widget->size());
}

// Records every URL handed to the desktop for opening.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

class PreviewTest : public test::WindowTest {
protected:
    void ShowPreview()
    {
        if (!window->mnuPreview->isChecked())
            window->mnuPreview->trigger();
        ASSERT_TRUE(window->htmPreview->isVisible());
    }

    // The view once it has caught up with the area.
    QString Shown()
    {
        EXPECT_TRUE(test::RunUntil([&] { return window->htmPreview->IsCurrent(); }));
        return window->htmPreview->document()->toPlainText();
    }

    // Lets the view lay out and paint what it shows.
    void Settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(PreviewTest, HiddenByDefaultTheWindowLooksAsWithoutIt)
{
    const TfrmMain& w = *window;
    EXPECT_FALSE(w.mnuPreview->isChecked());
    EXPECT_FALSE(w.htmPreview->isVisible());
    EXPECT_FALSE(w.Splitter1->handle(1)->isVisible());

    const QRect client = w.centralWidget()->rect();
    const QRect panel = InClient(w, w.Panel1);
    EXPECT_EQ(InClient(w, w.mmoHTML), QRect(0, 0, client.width(), client.height() - 67));
    EXPECT_EQ(panel, QRect(0, client.height() - 67, client.width(), 67));
}

TEST_F(PreviewTest, ShownRightOfTheAreaAndHiddenAgainOnTheMenusItem)
{
    TfrmMain& w = *window;
    const QRect before = InClient(w, w.mmoHTML);
    const QRect panel = InClient(w, w.Panel1);

    ShowPreview();
    QCoreApplication::processEvents();
    const QRect area = InClient(w, w.mmoHTML);
    const QRect preview = InClient(w, w.htmPreview);
    EXPECT_EQ(area.left(), 0);
    EXPECT_GT(preview.left(), area.right());
    EXPECT_EQ(preview.right(), before.right());
    EXPECT_EQ(preview.width(), kFirstStartPreviewWidth);
    EXPECT_EQ(preview.top(), before.top());
    EXPECT_EQ(preview.height(), before.height());
    EXPECT_EQ(InClient(w, w.Panel1), panel);

    // The width the user drags to is kept while the preview is hidden.
    w.Splitter1->setSizes({before.width() - 200, 200});
    emit w.Splitter1->splitterMoved(before.width() - 200, 1);
    w.mnuPreview->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.htmPreview->isVisible());
    EXPECT_EQ(InClient(w, w.mmoHTML), before);
    EXPECT_EQ(w.PreviewWidth(), 200);
    w.mnuPreview->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.htmPreview->width(), 200);
}

TEST_F(PreviewTest, ShownItJoinsTheTabCycleAfterTheAreaAndLeavesEnterToTheWindow)
{
    ShowPreview();
    TfrmMain& w = *window;
    w.mmoHTML->setFocus();
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.htmPreview);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.cmdConvertClip);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.htmPreview);

    // Enter in the read-only view presses the default button.
    QApplication::clipboard()->setText(QStringLiteral("<"));
    press(Qt::Key_Return);
    EXPECT_EQ(w.mmoHTML->TextBytes(), "&lt;\r\n");
}

TEST_F(PreviewTest, ShowsTheConversionAsABrowserWouldAndFollowsEdits)
{
    ShowPreview();
    QApplication::clipboard()->setText(
        QStringLiteral("' 合計 <値>\r\nSub A()\r\n\tIf a < b & c Then s = \"小\"\r\nEnd Sub\r\n"));
    window->cmdConvertClip->click();
    // Blanks shown as no-break spaces, each tab as two of them.
    EXPECT_EQ(Shown(), QStringLiteral("' 合計 <値>\nSub A()\n  If a < b & c Then s = \"小\"\nEnd Sub"));
    const QTextBlock first = window->htmPreview->document()->firstBlock();
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(0x00, 0x66, 0x00));

    QTextCursor end = window->mmoHTML->textCursor();
    end.movePosition(QTextCursor::End);
    window->mmoHTML->setTextCursor(end);
    window->mmoHTML->setFocus();
    QTest::keyClicks(window->mmoHTML, QStringLiteral("<b>x</b>"));
    EXPECT_FALSE(window->htmPreview->IsCurrent());
    EXPECT_TRUE(Shown().endsWith(QStringLiteral("End Sub\nx")));
    QTextCursor last(window->htmPreview->document());
    last.movePosition(QTextCursor::End);
    EXPECT_EQ(last.charFormat().fontWeight(), QFont::Bold);
}

// What a rich paste shows: the block's faces, size and colours, also on a dark
// palette, and single blanks that let a long line wrap.
TEST_F(PreviewTest, ShowsTheCodeBlockOfTheResult)
{
    QPalette dark = window->htmPreview->palette();
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    window->htmPreview->setPalette(dark);
    ShowPreview();
    QApplication::clipboard()->setText(QStringLiteral("x = 1  ' 合計\r\n"));
    window->cmdConvertClip->click();
    EXPECT_EQ(Shown(), QStringLiteral("x = 1  ' 合計"));

    const QTextBlock first = window->htmPreview->document()->firstBlock();
    const QTextCharFormat code = first.begin().fragment().charFormat();
    EXPECT_TRUE(code.fontFamilies().toStringList().contains(QStringLiteral("Noto Sans Mono CJK JP")));
    EXPECT_EQ(code.fontPointSize(), 10);
    EXPECT_EQ(code.foreground().color(), QColor(Qt::black));
    EXPECT_EQ(first.blockFormat().background().color(), QColor(Qt::white));
    // "x 1" and "=" are joined by plain spaces, the run before the comment is not.
    EXPECT_TRUE(first.text().startsWith(QStringLiteral("x = 1\u00A0\u00A0'")));
}

TEST_F(PreviewTest, UsesTheOutputFontAndFollowsItsChanges)
{
    ShowPreview();
    EXPECT_EQ(window->htmPreview->font(), window->mmoHTML->font());
    TOutputFont font = window->mmoHTML->OutputFont();
    font.Height = -20;
    font.Italic = true;
    window->mmoHTML->SetOutputFont(font);
    EXPECT_EQ(window->htmPreview->font(), window->mmoHTML->font());
    EXPECT_TRUE(window->htmPreview->font().italic());
}

TEST_F(PreviewTest, FetchesNothingAndOpensNoLink)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int requests = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] { ++requests; });
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QUrl local = QUrl::fromLocalFile(picture);

    const UrlCatcher catcher;
    ShowPreview();
    // Qt's importer hides what follows a <link>, so it comes last.
    window->mmoHTML->SetText(QStringLiteral("<img src=\"%1r.png\"><img src=\"%2\"><img src=\"%3\"><br>"
                                            "<a href=\"%1page\">リンク</a><br>"
                                            "<link rel=\"stylesheet\" href=\"%1s.css\">")
                                 .arg(remote, local.toString(), picture)
                                 .toStdString());
    Shown();
    Settle();

    ASSERT_TRUE(window->htmPreview->document()->find(QStringLiteral("リンク")).charFormat().isAnchor());
    const QRect where = window->htmPreview->cursorRect(window->htmPreview->document()->find(QStringLiteral("リ")));
    QTest::mouseClick(window->htmPreview->viewport(), Qt::LeftButton, {}, where.center());
    Settle();

    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(catcher.opened.isEmpty());
    // The local picture was not read either (a plain text edit reads it).
    for (const QUrl& name : {local, QUrl(picture)}) {
        const QVariant held = window->htmPreview->document()->resource(QTextDocument::ImageResource, name);
        const QImage shown = held.typeId() == QMetaType::QPixmap ? held.value<QPixmap>().toImage()
                                                                 : held.value<QImage>();
        EXPECT_TRUE(shown.isNull() || shown.pixelColor(0, 0) != QColor(Qt::red)) << name.toString().toStdString();
    }
}

TEST_F(PreviewTest, AHugeResultShowsItsFirstPartWithANote)
{
    std::string html;
    for (int line = 0; html.size() <= TPreview::kRenderedBytes * 2; ++line)
        html += "line&nbsp;" + std::to_string(line) + "<br>\r\n";
    ShowPreview();
    window->mmoHTML->SetText(html);
    QStringList lines = Shown().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.takeLast().startsWith(QStringLiteral("（プレビューは先頭の")));
    // Whole lines only: the last one shown is complete.
    const QString lastShown = lines.last();
    EXPECT_TRUE(html.find("line&nbsp;" + lastShown.mid(5).toStdString() + "<br>\r\nline") != std::string::npos)
        << lastShown.toStdString();
}

std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Nesting that stalls the importer or overflows its stack, typed into the
// area: the view shows what lies before the costly part, then says it stops.
TEST_F(PreviewTest, DeepNestingIsShownUpToWhereItWouldStallWithANote)
{
    const QString note = QStringLiteral(
        "（ここから先は表示に時間がかかりすぎるため、プレビューに表示していません）");
    std::string levels;
    for (int level = 1; level <= 3000; ++level)
        levels += "<table><tr><td>L" + std::to_string(level) + " ";
    const auto tables = [&](int depth) {
        return levels.substr(0, levels.find("<table><tr><td>L" + std::to_string(depth + 1) + " "));
    };
    const auto cellsAfterRows = [](int depth) {
        std::string html;
        for (int level = 1; level <= depth; ++level)
            html += "<td>M" + std::to_string(level) + " </td></tr>";
        return html;
    };
    const auto filled = [](std::string_view piece) {
        return "head " + Repeated(piece, TPreview::kRenderedBytes / piece.size() + 1);
    };
    struct Case {
        const char* name;
        std::string html;
        QString shownStart;  // what the view must begin with, blanks and breaks as one blank
    };
    const Case cases[] = {
        {"20 levels of tables", tables(20), QStringLiteral("L1 L2 L3 L4 L5 L6 L7 L8")},
        {"50 levels of tables", tables(50), QStringLiteral("L1 L2 L3 L4 L5 L6 L7 L8")},
        {"3000 levels of tables", tables(3000), QStringLiteral("L1 L2 L3 L4 L5 L6 L7 L8")},
        {"<b> to the size cut", filled("<b>b"), QStringLiteral("head bbbb")},
        {"<h1> to the size cut", filled("<h1>h"), QStringLiteral("head h h h")},
        {"<ul><li> to the size cut", filled("<ul><li>u"), QStringLiteral("head u u u")},
        {"<pre> to the size cut", filled("<pre>p"), QStringLiteral("head p p p")},
        {"<div> to the size cut", filled("<div>d"), QStringLiteral("head d d d")},
        {"<option> to the size cut", filled("<option>o"), QStringLiteral("head")},
        {"one word to the size cut", filled("x"), QStringLiteral("head xxxx")},
        // A cell after the end of its row opens a table of its own in the last one.
        {"cells after their rows' ends", cellsAfterRows(50), QStringLiteral("M1 M2 M3 M4 M5 M6 M7 M8")},
        {"cells of one table", "<table><tr>" + Repeated("<td>c</td>", 20000) + "</tr></table>",
         QStringLiteral("c c c")},
    };
    ShowPreview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->mmoHTML->SetText(c.html);
        const QString shown = Shown();
        Settle();
        EXPECT_TRUE(shown.simplified().startsWith(c.shownStart)) << shown.left(60).toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\n") + note)) << shown.right(60).toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("プレビューは先頭の")));
        // Far less than the area holds is rendered, and never the deepest level.
        EXPECT_LT(shown.size(), 40000) << shown.size();
        EXPECT_FALSE(shown.contains(QStringLiteral("L20 ")) || shown.contains(QStringLiteral("M20 ")));
    }
    // Once the area holds what renders at once, the view shows it all again.
    window->mmoHTML->SetText(tables(5) + "end");
    EXPECT_EQ(Shown().simplified(), QStringLiteral("L1 L2 L3 L4 L5 end"));
}

TEST(PreviewStallCut, CutsBeforeTheFirstTagPastABound)
{
    const std::string deepest = Repeated("<b>", kPreviewNesting);
    const std::string tooDeep = deepest + "<i>x";
    struct Case {
        const char* name;
        std::string html;
        std::size_t cut;  // npos: nothing cut
    };
    constexpr std::size_t kAll = std::string::npos;
    const Case cases[] = {
        {"a converted fragment",
         "<b>Sub</b>&nbsp;A()<br>&nbsp;&nbsp;x&nbsp;=&nbsp;1&nbsp;"
         "<font color=\"#006600\">'&nbsp;c&lt;</font><br><b>End</b><br>\r\n",
         kAll},
        {"nesting up to the bound", deepest + "x", kAll},
        {"one level past it", tooDeep, deepest.size()},
        {"tag names in any case", Repeated("<B>", kPreviewNesting) + "<I>x", deepest.size()},
        {"elements that end stay shallow", Repeated("<div><b>x</b></div>", 5000), kAll},
        {"an end tag closes what opened inside", Repeated("<div><b><i>x</div>", 5000), kAll},
        {"upper-case end tags", Repeated("<DIV><b>x</B></Div>", 5000), kAll},
        {"an end tag without its start", Repeated("</b>", 500) + tooDeep, 500 * 4 + deepest.size()},
        {"void elements", Repeated("<br><img src=\"a.png\"><hr><br/>", 1000), kAll},
        {"siblings that end each other",
         "<table>" + Repeated("<tr><td>a<td><b>b<p>c<p>d<li>e<li>f<dl><dt>g<dd><div>h", 200), kAll},
        // The importer keeps these open, so they nest.
        {"unclosed elements of other kinds", Repeated("<option>o", 200), 9 * kPreviewNesting},
        {"a paragraph with an unclosed block in it", Repeated("<p><div>x", 200), 9 * (kPreviewNesting / 2)},
        {"a list item with an unclosed element in it", Repeated("<li><b>x", 200), 8 * (kPreviewNesting / 2)},
        {"tags inside a comment", "<!--" + tooDeep + "-->" + deepest, kAll},
        // The importer reads the tags in a script or a style sheet too, each
        // one level deeper.
        {"tags inside a script", "<script>" + tooDeep + "</script>", 8 + deepest.size() - 3},
        {"tags inside a style sheet", "<STYLE>" + tooDeep + "</STYLE>", 7 + deepest.size() - 3},
        {"a blank before the name", Repeated("< b>", kPreviewNesting + 1), 4 * kPreviewNesting},
        {"an unended tag", deepest + "<i", deepest.size()},
        {"a '<' that starts no tag", Repeated("a <= b <> c <1 < 2 ", 1000) + deepest, kAll},
        // A <td> after the end of its row opens a table of its own in the
        // last one; a heading cell goes to the top.
        {"cells without rows or tables", Repeated("<td>a<th>b", 1000), kAll},
        {"cells after their rows' ends", Repeated("<td>a</tr>", 1000), 10 * (kPreviewNesting - 2)},
        {"heading cells after rows' ends", Repeated("<th>a</tr>", 1000), kAll},
        {"1000 pictures", Repeated("<img src=a.png>", 1000), kAll},
        {"1001 pictures", Repeated("<IMG src=a.png>", 1001), 15 * 1000},
        {"a long line of code", Repeated(Repeated("x&nbsp;", 1023) + "<br>\r\n", 20), kAll},
        {"a word up to the bound", std::string(kPreviewUnbrokenText, 'x'), kAll},
        {"a word past it", std::string(kPreviewUnbrokenText + 1, 'x'), kPreviewUnbrokenText},
        {"an entity counts as one", Repeated("&nbsp;", kPreviewUnbrokenText + 1), 6 * kPreviewUnbrokenText},
        {"so does a character of three bytes", Repeated("日", kPreviewUnbrokenText + 1), 3 * kPreviewUnbrokenText},
        {"inline tags go on with the word", "<b>" + std::string(3000, 'x') + "</b><i>" + std::string(3000, 'x'),
         3 + 3000 + 7 + kPreviewUnbrokenText - 3000},
        {"blanks and line ends break it",
         Repeated(std::string(4000, 'x') + " " + std::string(4000, 'x') + "<br>" + std::string(4000, 'x') + "</P>",
                  5),
         kAll},
        {"comments and attributes are no text",
         "<!--" + std::string(9000, 'x') + "--><a title=\"" + std::string(9000, 'x') + "\">", kAll},
        {"100 style sheets", Repeated("<style>b{}</style>", 100), kAll},
        {"101 style sheets", Repeated("<style>b{}</style>", 101), 18 * 100},
    };
    for (const Case& c : cases) {
        const std::size_t expected = c.cut == kAll ? c.html.size() : c.cut;
        EXPECT_EQ(PreviewStallCut(c.html), expected) << c.name;
    }
}

TEST(PreviewCut, CutsAfterTheLastLineEndWithinTheLimit)
{
    struct Case {
        const char* html;
        std::size_t limit;
        std::size_t cut;
    };
    const Case cases[] = {
        {"short", 10, 5},
        {"a<br>b<br>c", 10, 10},
        {"a<br>b<br>c", 9, 5},
        {"a<BR>bbbbbbb", 9, 5},
        {"aaa\r\nbbbbbbb", 9, 5},
        {"aaaaaaa", 4, 4},
        // No line end: never inside a character (日 is three bytes).
        {"aa\xE6\x97\xA5"
         "bb",
         4, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewCut(c.html, c.limit), c.cut) << c.html << " limit " << c.limit;
}

}  // namespace
}  // namespace vintrel

#include "PreviewTest.moc"
