#include "mainwindow/KeyboardFirst.h"

#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <utility>

#include "mainwindow/SystemClipboard.h"

namespace vintrel {
namespace {

// Long enough for a compositor that grants the request, short enough that a
// refused one costs the user no real wait.
constexpr std::chrono::milliseconds kKeyboardWait{500};

bool HasKeyboard()
{
    return QGuiApplication::focusWindow() != nullptr;
}

void RunKnowingTheKeyboard(const std::function<void()>& work)
{
    if (HasKeyboard()) {
        work();
    } else {
        const TClipboardRefusal refusal;
        work();
    }
}

// Lives until the keyboard comes or the wait is over, whichever is first.
class TKeyboardWait : public QObject {
public:
    TKeyboardWait(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work))
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (HasKeyboard())
                Finish();
        });
        QTimer::singleShot(kKeyboardWait, this, [this] { Finish(); });
        window->activateWindow();
    }

private:
    void Finish()
    {
        if (done_)
            return;
        done_ = true;
        disconnect(qGuiApp, nullptr, this, nullptr);
        deleteLater();
        RunKnowingTheKeyboard(work_);
    }

    std::function<void()> work_;
    bool done_ = false;
};

}  // namespace

void RunWithKeyboard(QWidget* window, bool onlyWithKeyboard, std::function<void()> work)
{
    if (!onlyWithKeyboard || HasKeyboard()) {
        work();
        return;
    }
    new TKeyboardWait(window, std::move(work));
}

}  // namespace vintrel
