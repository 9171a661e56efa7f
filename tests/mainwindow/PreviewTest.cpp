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
    EXPECT_EQ(Shown(), QStringLiteral("' 合計 <値>\nSub A()\n  If a < b & c Then s = \"小\"\nEnd Sub\n"));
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
