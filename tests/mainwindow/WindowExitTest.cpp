// Exit through the button, the menu item and the window system: one close
// request, granted, and the run ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>

#include "GuiTestSupport.h"
#include "TestCases.h"
#include "mainwindow/Memo.h"
#include "mainwindow/Unit1.h"

namespace vintrel {
namespace {

struct ExitWay {
    const char* name;
    std::function<void(TfrmMain&)> close;
};

using test::PrintTo;

class WindowExit : public test::WindowTest, public ::testing::WithParamInterface<ExitWay> {};

// Counts the close requests a window receives.
class CloseCounter : public QObject {
public:
    int closes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return QObject::eventFilter(watched, event);
    }
};

TEST_P(WindowExit, ClosesTheWindowAndEndsTheRunWithoutAsking)
{
    ASSERT_TRUE(ConvertClipboard(QStringLiteral("Sub A()\r\nEnd Sub\r\n")).empty());
    ASSERT_FALSE(Area().empty());

    CloseCounter counter;
    window->installEventFilter(&counter);

    const auto boxes = test::CollectMessageBoxes([&] { GetParam().close(*window); });
    EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    // One close request, granted: the same way as the close box.
    EXPECT_EQ(counter.closes, 1);
    EXPECT_FALSE(window->isVisible());
    // No window of the program stays open, so the event loop ends.
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_TRUE(window->testAttribute(Qt::WA_QuitOnClose));
    for (const QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible()) << top->metaObject()->className();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WindowExit,
    ::testing::Values(ExitWay{"ExitButton", [](TfrmMain& w) { QTest::mouseClick(w.cmdExit, Qt::LeftButton); }},
                      ExitWay{"ExitMenuItem", [](TfrmMain& w) { w.mnuExit->trigger(); }},
                      ExitWay{"Close", [](TfrmMain& w) { EXPECT_TRUE(w.close()); }},
                      // What the close box and Alt+F4 send through the window system.
                      ExitWay{"CloseBox", [](TfrmMain& w) { EXPECT_TRUE(w.windowHandle()->close()); }}),
    test::CaseName());

}  // namespace
}  // namespace vintrel
