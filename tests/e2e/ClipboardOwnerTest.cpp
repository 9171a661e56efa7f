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

#include <csignal>
#include <memory>

#include "GuiTestSupport.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

// xclip holding bytes as the one flavour target, for as long as it lives.
class TOwner {
public:
    TOwner(const QString& folder, const char* target, const QByteArray& bytes)
    {
        const QString path = folder + QStringLiteral("/owned");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        file.close();
        // Taking the clipboard over ends the window's ownership a moment before
        // Qt hears of the new owner; until then it still serves the flavours
        // of the owner before, and would fetch this one's bytes as those.
        bool changed = false;
        const QMetaObject::Connection watch = QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged,
                                                               [&changed] {
                                                                   if (!QApplication::clipboard()->ownsClipboard())
                                                                       changed = true;
                                                               });
        // In the foreground (-quiet), so that the process is the owner itself.
        process_.start(QStringLiteral("xclip"),
                       {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-target"), QString::fromLatin1(target), QStringLiteral("-in"), path});
        EXPECT_TRUE(process_.waitForStarted());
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

}  // namespace
}  // namespace vintrel
