// The clipboard command against text that another program owns on a real X
// display: which flavours count as text, and an owner that stops answering.
// Run by clipboard_owner_e2e.sh, which starts the X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>

#include "GuiTestSupport.h"
#include "mainwindow/Memo.h"
#include "mainwindow/SystemClipboard.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// How an owner's taking over reaches the window before a test goes on.
enum class THeard {
    ByTheWindow,      // the window has handled the change
    ByTheServerOnly,  // the window's events wait, as they do while a command runs
};

// xclip holding bytes as the one flavour target, for as long as it lives.
class TOwner {
public:
    TOwner(const QString& folder, const char* target, const QByteArray& bytes, THeard heard = THeard::ByTheWindow)
    {
        const QString path = folder + QStringLiteral("/owned");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        file.close();
        if (heard == THeard::ByTheServerOnly) {
            // Asked before xclip starts: the round trip sends the window's own
            // claim first, which would otherwise reach the server after xclip's.
            const std::uint32_t before = X11ClipboardOwner();
            Start(path, target);
            for (int tries = 0; tries < 1500 && X11ClipboardOwner() == before; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_NE(X11ClipboardOwner(), before) << "xclip did not take the clipboard";
            return;
        }
        // Taking the clipboard over ends the window's ownership a moment before
        // Qt hears of the new owner; until then it still serves the flavours
        // of the owner before, and would fetch this one's bytes as those.
        bool changed = false;
        const QMetaObject::Connection watch = QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged,
                                                               [&changed] {
                                                                   if (!QApplication::clipboard()->ownsClipboard())
                                                                       changed = true;
                                                               });
        Start(path, target);
        EXPECT_TRUE(test::RunUntil([&changed] { return changed; })) << "xclip did not take the clipboard";
        QObject::disconnect(watch);
    }

    ~TOwner()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
        process_.kill();
        process_.waitForFinished();
    }

    TOwner(const TOwner&) = delete;
    TOwner& operator=(const TOwner&) = delete;

    // The owner goes on holding the clipboard but answers no request.
    void Stop() { ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }

private:
    void Start(const QString& path, const char* target)
    {
        // In the foreground (-quiet), so that the process is the owner itself.
        process_.start(QStringLiteral("xclip"),
                       {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-target"), QString::fromLatin1(target), QStringLiteral("-in"), path});
        EXPECT_TRUE(process_.waitForStarted());
    }

    QProcess process_;
};

class ClipboardOwnerTest : public test::WindowTest {
protected:
    void SetUp() override
    {
        test::WindowTest::SetUp();
        Reset();
    }

    // The window's own copy first, so that each owner is seen taking over.
    void Reset()
    {
        QApplication::clipboard()->setText(QStringLiteral("the window's own"));
        window->mmoHTML->SetText("kept\r\n");
    }

    static QString Clipboard() { return QApplication::clipboard()->text(); }
};

TEST_F(ClipboardOwnerTest, EveryPlainTextFlavourConvertsAndNoOtherDoes)
{
    struct Case {
        const char* target;
        QByteArray bytes;
        const char* area;  // nullptr: not text, nothing changes
    };
    const Case cases[] = {
        {"UTF8_STRING", "a<\xE6\x97\xA5", "a&lt;\xE6\x97\xA5\r\n"},
        {"STRING", "a<\xE9", "a&lt;\xC3\xA9\r\n"},
        {"TEXT", "a<b", "a&lt;b\r\n"},
        {"text/plain", "a<b", "a&lt;b\r\n"},
        {"text/plain;charset=utf-8", "a<\xE6\x97\xA5", "a&lt;\xE6\x97\xA5\r\n"},
        {"UTF8_STRING", "", "\r\n"},
        {"text/uri-list", "file:///tmp/a.txt\r\n", nullptr},
        {"text/html", "<b>a</b>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Reset();
        TOwner owner(dir.path(), c.target, c.bytes);
        EXPECT_TRUE(ConvertClipboard().empty());
        if (c.area == nullptr) {
            EXPECT_EQ(Area(), "kept\r\n");
            EXPECT_FALSE(QApplication::clipboard()->ownsClipboard());
        } else {
            EXPECT_EQ(Area(), c.area);
            EXPECT_EQ(Clipboard().toStdString(), c.area);
        }
    }
}

// An owner that stops answering, before it has said which flavours it holds or
// after: after Qt's wait the command fails instead of converting nothing or
// doing nothing.
TEST_F(ClipboardOwnerTest, AnOwnerThatStopsAnsweringLeavesAreaAndClipboardAsTheyWere)
{
    for (const bool flavoursKnown : {true, false}) {
        SCOPED_TRACE(flavoursKnown ? "mid transfer" : "before the flavours");
        Reset();
        TOwner owner(dir.path(), "UTF8_STRING", "Sub A()\r\n");
        if (flavoursKnown) {
            ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/plain")));
        }
        owner.Stop();
        const auto boxes = ConvertClipboard();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("クリップボードを開くことができません."));
        EXPECT_EQ(Area(), "kept\r\n");
        EXPECT_FALSE(QApplication::clipboard()->ownsClipboard());
    }
}

// Another program copies while the window is busy, so that its claim on the
// clipboard is newer than the last event the window has handled (XWayland's
// bridge does the same when the window gets the focus back from a dialog).
// The result must still end up on the clipboard: after a conversion the area
// and the clipboard agree.
TEST_F(ClipboardOwnerTest, AClipboardTakenWhileTheWindowIsBusyStillTakesTheResult)
{
    // The text converted comes from another program, so that the window hears
    // of the next owner only through its events. Those still wait when the
    // command runs, as they would had the copy come in the middle of it.
    TOwner before(dir.path(), "UTF8_STRING", "first\r\n");
    TOwner owner(dir.path(), "UTF8_STRING", "Sub A()\r\n", THeard::ByTheServerOnly);
    EXPECT_TRUE(ConvertClipboard().empty());
    EXPECT_EQ(Area(), "Sub&nbsp;A()<br>\r\n\r\n");
    EXPECT_EQ(Clipboard().toStdString(), Area());
}

// The same when the copy comes after the window has read the clipboard,
// between the read and the write of one command: Qt's read leaves a notice of
// the X server's in the window's waiting events, from a time before that copy.
// The write must still take the clipboard, and say nothing.
TEST_F(ClipboardOwnerTest, ACopyBetweenTheReadAndTheWriteOfACommandStillTakesTheResult)
{
    // Small, and large enough to come in pieces (X11's INCR transfer).
    for (const QByteArray& text : {QByteArray("read\r\n"), QByteArray(2 << 20, 'r')}) {
        SCOPED_TRACE(text.size());
        TOwner read(dir.path(), "UTF8_STRING", text);
        EXPECT_EQ(Clipboard().size(), text.size());
        TOwner meanwhile(dir.path(), "UTF8_STRING", "meanwhile\r\n", THeard::ByTheServerOnly);
        auto* result = new QMimeData;
        result->setText(QStringLiteral("result"));
        try {
            PutOnClipboard(result);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_NE(X11ClipboardOwner(), 0u);
        EXPECT_EQ(Clipboard(), QStringLiteral("result"));
        EXPECT_TRUE(QApplication::clipboard()->ownsClipboard());
    }
}

}  // namespace
}  // namespace vintrel
