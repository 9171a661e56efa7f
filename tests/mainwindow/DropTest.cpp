// Files dropped on the real window. The drag events go to the window's native
// window, which picks the target widget under the point as a real drag does.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include "GuiTestSupport.h"
#include "mainwindow/KeyboardFirst.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Preview.h"
#include "mainwindow/SystemClipboard.h"
#include "mainwindow/Unit1.h"
#include "shared/Errors.h"

namespace vintrel {
namespace {

QString Clipboard()
{
    return QApplication::clipboard()->text();
}

QMimeData* Files(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

class DropTest : public test::WindowTest {
protected:
    void SetUp() override
    {
        test::WindowTest::SetUp();
        // The rendered view too is a place a file may land on.
        window->mnuPreview->trigger();
        ASSERT_TRUE(window->htmPreview->isVisible());
        QApplication::clipboard()->setText(QStringLiteral("before"));
        window->mmoHTML->SetText("kept\r\n");
    }

    // Drags data over the point of widget and drops it there, as the platform
    // does: the drop only follows a drag the window accepted. Returns whether it
    // was accepted, and the message boxes the drop showed.
    bool Drop(QMimeData* data, QWidget* over, std::vector<test::SeenBox>* boxes = nullptr)
    {
        const std::unique_ptr<QMimeData> owned(data);
        QWindow* native = window->windowHandle();
        const QPointF at = window->mapFromGlobal(over->mapToGlobal(over->rect().center()));
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(native, &enter);
        const bool accepted = enter.isAccepted();
        const auto seen = test::CollectMessageBoxes([&] {
            if (accepted) {
                QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(native, &drop);
            } else {
                QDragLeaveEvent leave;
                QApplication::sendEvent(native, &leave);
            }
            QApplication::processEvents();
        });
        if (boxes != nullptr)
            *boxes = seen;
        return accepted;
    }
};

TEST_F(DropTest, OneFileConvertsAsTheFileCommandDoesWhereverItLands)
{
    window->chkColBold->setChecked(true);
    // Shift-JIS with LF line ends: decoded, and every line gets its CR LF.
    const QString path = WriteFile("Module1.bas", QByteArray("Sub \x93\xFA\x96\x7B()\n x\nEnd\0 hidden", 25));
    const std::string expected = "<b>Sub&nbsp;日本()</b><br>\r\n&nbsp;x<br>\r\n<b>End</b>\r\n";
    const std::vector<QWidget*> targets = {window->mmoHTML, window->htmPreview, window->mmoTabSpace,
                                           window->cmdConvertClip, window->Panel1};
    for (QWidget* over : targets) {
        SCOPED_TRACE(over->objectName().toStdString());
        window->mmoHTML->SetText("kept\r\n");
        QApplication::clipboard()->setText(QStringLiteral("before"));
        std::vector<test::SeenBox> boxes;
        EXPECT_TRUE(Drop(Files({path}), over, &boxes));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Area(), expected);
        EXPECT_EQ(Clipboard().toStdString(), expected);
        EXPECT_EQ(window->mmoTabSpace->FirstLine(), QStringLiteral("2"));
    }
}

TEST_F(DropTest, AFileThatCannotBeOpenedShowsItsFullPath)
{
    const QString gone = dir.filePath(QStringLiteral("gone.txt"));
    std::vector<test::SeenBox> boxes;
    EXPECT_TRUE(Drop(Files({gone}), window->mmoHTML, &boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("ファイル %1 は開けません.").arg(gone));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Vintrel"));
    EXPECT_EQ(Area(), "");
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));
}

// Where the system drops the program's clipboard writes (a Wayland desktop
// while another program has the keyboard), the dropped file still shows and
// the user hears that the clipboard did not take the result.
TEST_F(DropTest, AClipboardThatRefusesTheResultSaysSo)
{
    const QString path = WriteFile("Module1.bas", "Sub A()\r\n");
    const TClipboardRefusal refusal;
    std::vector<test::SeenBox> boxes;
    EXPECT_TRUE(Drop(Files({path}), window->mmoHTML, &boxes));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("クリップボードを開くことができません."));
    EXPECT_EQ(Clipboard(), QStringLiteral("before"));
    EXPECT_NE(Area(), "kept\r\n");
}

// A drop leaves the keyboard with the program the drag came from. Where only
// the program with the keyboard may write the clipboard, the window asks for
// the keyboard and goes on once it has it; elsewhere it goes on at once.
TEST_F(DropTest, WhereTheClipboardWantsTheKeyboardTheWindowTakesItFirst)
{
    for (const bool onlyWithKeyboard : {false, true}) {
        SCOPED_TRACE(onlyWithKeyboard ? "only with the keyboard" : "from any program");
        QWindowSystemInterface::handleWindowActivated(nullptr);
        QApplication::processEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
        bool ran = false;
        bool wrote = false;
        RunWithKeyboard(window.get(), onlyWithKeyboard, [&] {
            ran = true;
            auto* data = new QMimeData;
            data->setText(QStringLiteral("result"));
            try {
                PutOnClipboard(data);
                wrote = true;
            } catch (const EClipboardException&) {
            }
        });
        EXPECT_EQ(ran, !onlyWithKeyboard) << "before the keyboard came";
        ASSERT_TRUE(test::RunUntil([&] { return ran; }));
        EXPECT_TRUE(wrote);
        EXPECT_EQ(Clipboard(), QStringLiteral("result"));
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
}

// A file URL names a file of this machine without a host or with localhost.
TEST_F(DropTest, AFileUrlOfLocalhostIsTheLocalFile)
{
    const QString path = WriteFile("a.txt", "a\r\n");
    for (const char* host : {"localhost", "LocalHost"}) {
        SCOPED_TRACE(host);
        auto* data = new QMimeData;
        QUrl url = QUrl::fromLocalFile(path);
        url.setHost(QString::fromLatin1(host));
        data->setUrls({url});
        window->mmoHTML->SetText("kept\r\n");
        std::vector<test::SeenBox> boxes;
        EXPECT_TRUE(Drop(data, window->mmoHTML, &boxes));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Area(), "a<br>\r\n\r\n");
    }
}

TEST_F(DropTest, AnythingButOneLocalFileIsRefusedAndChangesNothing)
{
    const QString a = WriteFile("a.txt", "a\r\n");
    const QString b = WriteFile("b.txt", "b\r\n");
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));

    auto remote = [] {
        auto* data = new QMimeData;
        data->setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
        return data;
    };
    // The same path here exists, but the URL names it on another machine.
    auto otherHost = [a] {
        auto* data = new QMimeData;
        QUrl url = QUrl::fromLocalFile(a);
        url.setHost(QStringLiteral("otherhost"));
        data->setUrls({url});
        return data;
    };
    auto text = [] {
        auto* data = new QMimeData;
        data->setText(QStringLiteral("Sub x()\r\n"));
        return data;
    };
    auto nameAsText = [a] {
        auto* data = new QMimeData;
        data->setText(a);
        return data;
    };
    struct Case {
        const char* what;
        std::function<QMimeData*()> data;
    };
    const Case cases[] = {
        {"two files",
         [&] {
             return Files({a, b});
         }},
        {"a folder", [&] { return Files({folder}); }},
        {"a remote file", remote},
        {"a file of another host", otherHost},
        {"text", text},
        {"a file name as text", nameAsText},
        {"no URL at all", [] { return Files({}); }},
    };
    for (const Case& c : cases) {
        for (QWidget* over : std::vector<QWidget*>{window->mmoHTML, window->htmPreview, window->mmoTabSpace}) {
            SCOPED_TRACE(std::string(c.what) + " over " + over->objectName().toStdString());
            std::vector<test::SeenBox> boxes;
            EXPECT_FALSE(Drop(c.data(), over, &boxes));
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Area(), "kept\r\n");
            EXPECT_EQ(window->mmoTabSpace->FirstLine(), QStringLiteral("2"));
            EXPECT_EQ(Clipboard(), QStringLiteral("before"));
        }
    }
}

}  // namespace
}  // namespace vintrel
