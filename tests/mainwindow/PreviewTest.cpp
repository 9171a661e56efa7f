// The rendered preview beside the output area: hidden by default with the
// window as before, the conversion as a browser shows it in the block's own
// face and size, following edits, other HTML as text that lays out at once,
// bounded for huge texts, and nothing fetched or opened.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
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
#include <QTextLayout>
#include <QUrl>
#include <random>
#include <string>

#include "GuiTestSupport.h"
#include "PreviewMarkupCheck.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Preview.h"
#include "mainwindow/Unit1.h"
#include "model/PreviewMarkup.h"
#include "model/Settings.h"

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

// A browser shows the block upright in its own face and size, whatever the
// output area is set in.
TEST_F(PreviewTest, TakesNoneOfTheOutputFontsStyle)
{
    TOutputFont font = window->mmoHTML->OutputFont();
    font.Height = -20;
    font.Italic = true;
    font.Bold = true;
    font.Underline = true;
    font.StrikeOut = true;
    window->mmoHTML->SetOutputFont(font);
    ShowPreview();
    QApplication::clipboard()->setText(QStringLiteral(" x = 1 ' 合計\r\nSub A()\r\n"));
    window->chkColBold->setChecked(true);
    window->cmdConvertClip->click();
    EXPECT_EQ(Shown(), QStringLiteral(" x = 1 ' 合計\nSub A()"));

    const QTextDocument& shown = *window->htmPreview->document();
    int runs = 0;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        for (auto run = block.begin(); !run.atEnd(); ++run, ++runs) {
            const QFont drawn = run.fragment().charFormat().font().resolve(shown.defaultFont());
            SCOPED_TRACE(run.fragment().text().toStdString());
            EXPECT_FALSE(drawn.italic());
            EXPECT_FALSE(drawn.underline());
            EXPECT_FALSE(drawn.strikeOut());
            EXPECT_EQ(drawn.pointSizeF(), 10);
        }
    }
    EXPECT_GE(runs, 2);
    // Bold where the code is bold only.
    const auto boldAt = [&](const QString& text) {
        const QTextCursor found = shown.find(text);
        return found.charFormat().font().resolve(shown.defaultFont()).bold();
    };
    EXPECT_FALSE(boldAt(QStringLiteral("合計")));
    EXPECT_TRUE(boldAt(QStringLiteral("Sub")));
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
    window->mmoHTML->SetText(QStringLiteral("<img src=\"%1r.png\"><img src=\"%2\"><img src=\"%3\"><br>"
                                            "<a href=\"%1page\">リンク</a><br>"
                                            "<link rel=\"stylesheet\" href=\"%1s.css\">")
                                 .arg(remote, local.toString(), picture)
                                 .toStdString());
    Shown();
    Settle();

    // Other elements show as text.
    EXPECT_TRUE(Shown().contains(QStringLiteral("<a href=\"%1page\">リンク</a>").arg(remote)));
    EXPECT_FALSE(window->htmPreview->document()->find(QStringLiteral("リンク")).charFormat().isAnchor());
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
    for (int line = 0; html.size() <= kPreviewBytes * 2; ++line)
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

// HTML that Qt's own reading of it lays out for minutes or never: the view
// shows it as the text it is, at once, and its layout stays as small as that
// text.
TEST_F(PreviewTest, HtmlBeyondTheProgramsOwnShowsAsTextAndLaysOutSmall)
{
    struct Case {
        std::string html;
        std::string shown;  // empty: the HTML itself
    };
    const Case cases[] = {
        {Repeated("<p style=\"margin-top:9000000px\">x</p>", 2), ""},
        // Sizes are the block's.
        {"<span style=\"font-size: 9000000px; line-height: 9000000px\">big</span>", "big"},
        // The text shows a no-break space as a blank.
        {Repeated("<\u00A0table><\u3000tr><\u2003td><1table><?table>", 20),
         Repeated("< table><\u3000tr><\u2003td><1table><?table>", 20)},
        {Repeated("<embed><input><col><wbr><b>", 20) + "x", Repeated("<embed><input><col><wbr>", 20) + "x"},
        {Repeated("</ b><img src=x height=9000000>", 20), ""},
        {Repeated("<\"img\">", 10000), ""},
        {Repeated("<\"table\"><'tr'><&#116;d>", 40), Repeated("<\"table\"><'tr'><td>", 40)},
    };
    ShowPreview();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html.substr(0, 60));
        window->mmoHTML->SetText(c.html);
        const QString shown = Shown();
        EXPECT_EQ(shown, QString::fromStdString(c.shown.empty() ? c.html : c.shown));
        const QSizeF size = window->htmPreview->document()->documentLayout()->documentSize();
        // A line of the view is some 15 px high; the text wraps at the view's width.
        EXPECT_LT(size.height(),
                  40.0 * static_cast<double>(1 + shown.size() * 10 / window->htmPreview->viewport()->width()))
            << size.height();
    }
    // 10,000 levels of the elements that take effect: those past the bound show
    // as text, and the bold ones are bold.
    window->mmoHTML->SetText(Repeated("<b><i>", 5000) + "x");
    EXPECT_TRUE(Shown().endsWith(QStringLiteral("<b><i>x")));
    QTextCursor last(window->htmPreview->document());
    last.movePosition(QTextCursor::End);
    EXPECT_EQ(last.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(last.charFormat().fontItalic());
    // A word longer than the view runs past its edge, as in a browser.
    window->htmPreview->Render(std::string(2000, 'x') + " y");
    EXPECT_EQ(window->htmPreview->document()->firstBlock().layout()->lineCount(), 2);
}

// Broken HTML drawn at random, through the view: each lays out within the
// height of its text.
TEST_F(PreviewTest, RandomDocumentsLayOutWithinTheirText)
{
    std::mt19937 random(4711);
    ShowPreview();
    for (int document = 0; document < 40; ++document) {
        const std::string html = test::RandomHtml(random, 20000);
        window->htmPreview->Render(html);
        const QTextDocument& shown = *window->htmPreview->document();
        const double height = shown.documentLayout()->documentSize().height();
        const double lines = 1 + shown.characterCount() * 10.0 / window->htmPreview->viewport()->width() +
                             static_cast<double>(shown.toPlainText().count(u'\n'));
        ASSERT_LT(height, 40.0 * lines) << html;
    }
}

}  // namespace
}  // namespace vintrel

#include "PreviewTest.moc"
