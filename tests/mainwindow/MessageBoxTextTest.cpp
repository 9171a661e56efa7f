// Message boxes show their text as typed: markup in what the user typed or in
// a file's name is never rendered, so a link in it cannot be followed. And a
// failure's box is a dialog of the program's: a close box only, on the main
// window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

#include "GuiTestSupport.h"
#include "app/FailurePath.h"
#include "mainwindow/ConversionHost.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

const char* const kMarkup[] = {
    "<a href=\"http://192.0.2.1/x\">link</a>",
    "<b>bold</b>",
    "<font color=red>red</font> <img src=\"/tmp/x.png\">",
};

using MessageBoxText = test::WindowTest;

TEST_F(MessageBoxText, TheTabWidthBoxsTextShowsLiterally)
{
    for (const char* typed : kMarkup) {
        SCOPED_TRACE(typed);
        window->mmoTabSpace->setPlainText(QString::fromUtf8(typed));
        const auto boxes = ConvertClipboard(QStringLiteral("\tx\r\n"));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("'%1' は数値ではありません.").arg(QString::fromUtf8(typed)));
        EXPECT_FALSE(boxes[0].richText);
    }
}

TEST_F(MessageBoxText, FileNamesShowLiterally)
{
    TQtConversionHost host(*window);
    // A name holds no slash, so no closing tag; an opening one is enough for Qt.
    for (const char* name : {"<b>gone.txt", "<a href=\"http:x\">gone.txt"}) {
        SCOPED_TRACE(name);
        const QString path = Path(name);
        const auto boxes = test::CollectMessageBoxes(
            [&] { Guarded([&] { host.ReadTextFile(path.toStdString()); }); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("ファイル %1 は開けません.").arg(path));
        EXPECT_FALSE(boxes[0].richText);
    }

    // The save dialog's own question before it replaces a file.
    window->mmoHTML->SetText("new\r\n");
    const QString old = Path("<b>old.htm");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const SaveRun run = SaveAs(old, QMessageBox::No);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_TRUE(run.boxes[0].text.contains(QStringLiteral("<b>old.htm"))) << run.boxes[0].text.toStdString();
    EXPECT_FALSE(run.boxes[0].richText);
}

TEST(FailureBox, ShowsAnyMessageAsPlainText)
{
    for (const char* message : kMarkup) {
        SCOPED_TRACE(message);
        const auto boxes = test::CollectMessageBoxes([&] { ShowFailure(QString::fromUtf8(message)); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(message) + u'.');
        EXPECT_FALSE(boxes[0].richText);
    }
}

// A failure's box asks for a title bar and a close box only, and a title bar
// that offers more boxes anyway cannot minimise or maximise it.
TEST(FailureBox, HasACloseBoxOnlyAndKeepsItsState)
{
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        SCOPED_TRACE(state);
        Qt::WindowFlags flags;
        Qt::WindowStates after;
        test::AnswerModal([&] { ShowFailure(QStringLiteral("x")); },
                          [&](QWidget* modal) {
                              flags = modal->windowFlags();
                              modal->setWindowState(state);
                              QCoreApplication::processEvents();
                              after = modal->windowState();
                              modal->close();
                          });
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        for (const Qt::WindowType wanted :
             {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
            EXPECT_TRUE(flags.testFlag(wanted)) << wanted;
        for (const Qt::WindowType unwanted : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            EXPECT_FALSE(flags.testFlag(unwanted)) << unwanted;
        EXPECT_EQ(after, Qt::WindowNoState);
    }
}

// The box opens on the main window (a box without an owner goes where new
// windows go, the screen's corner on some desktops), also when no window of
// the program is active: on Wayland, after a drop, the keyboard stays with
// the program the drag came from.
TEST_F(MessageBoxText, TheBoxBelongsToTheMainWindowActiveOrNot)
{
    window->mmoTabSpace->setPlainText(QStringLiteral("x"));
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        if (active) {
            Activate();
        } else {
            QWindowSystemInterface::handleWindowActivated(nullptr);
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::activeWindow(), nullptr);
        }
        QWidget* owner = nullptr;
        QApplication::clipboard()->setText(QStringLiteral("\t"));
        const bool opened = test::AnswerModal([&] { window->cmdConvertClip->click(); },
                                              [&](QWidget* modal) {
                                                  owner = modal->parentWidget();
                                                  modal->close();
                                              });
        ASSERT_TRUE(opened);
        EXPECT_EQ(owner, window.get());
    }
}

// A path far wider than a box shows in lines the box holds, the box on the
// screen. One that would take more lines than half the screen is high keeps
// its start and its end, the file's name and the message's end with them.
TEST(FailureBox, ALongPathShowsInLinesOnTheScreen)
{
    QString medium = QStringLiteral("/tmp");
    while (medium.size() < 600)
        medium += QStringLiteral("/フォルダ") + QString::number(medium.size());
    const QString name = QStringLiteral("/") + QString(300, u'x') + QStringLiteral(".txt");
    QString huge = QStringLiteral("/tmp");
    while (huge.size() < 4000)
        huge += QStringLiteral("/folder") + QString::number(huge.size());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& path : {medium + name, huge + name}) {
        SCOPED_TRACE(path.size());
        const QString message = QStringLiteral("ファイル %1 は開けません.").arg(path);
        QString shown;
        QRect frame;
        int widest = 0;
        test::AnswerModal([&] { ShowFailure(message); },
                          [&](QWidget* modal) {
                              auto* box = qobject_cast<QMessageBox*>(modal);
                              ASSERT_NE(box, nullptr);
                              shown = box->text();
                              frame = box->frameGeometry();
                              const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                              ASSERT_NE(label, nullptr);
                              for (const QString& line : shown.split(u'\n'))
                                  widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
                              box->buttons().first()->click();
                          });
        EXPECT_TRUE(screen.contains(frame)) << frame.width() << "x" << frame.height();
        EXPECT_LE(widest, 500);
        EXPECT_GT(shown.count(u'\n'), 2);
        if (path.size() < 1000) {
            EXPECT_EQ(QString(shown).remove(u'\n'), message);
        } else {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("ファイル /tmp/folder"))) << shown.toStdString();
            EXPECT_TRUE(QString(shown).remove(u'\n').endsWith(name + QStringLiteral(" は開けません.")));
            EXPECT_TRUE(shown.contains(QStringLiteral("\n…\n")));
        }
    }
}

}  // namespace
}  // namespace vintrel
