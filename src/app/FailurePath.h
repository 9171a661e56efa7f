#pragma once
// The one place a failure reaches the user: a stop box captioned with the
// application title, one OK button, modal to the whole program. Every handler
// runs under Guarded() so that no exception ever crosses Qt's event loop.

#include <QString>
#include <exception>
#include <utility>

class QApplication;
class QFontMetrics;
class QSize;

namespace vintrel {

// Every message box of the program, those of Qt's own dialogs included, shows
// its text as plain text: what a box quotes may be anything the user typed or
// named a file, and markup in it must neither render nor open a link.
// They also break a line too wide for a box where no blank lets it wrap (a
// long path), so that the box and its text stay on the screen.
void ShowMessageBoxTextsPlain(QApplication& app);

// text with every word (a run without blanks) wider than room in metrics
// broken into lines that fit, after a "/" where one stands in the latter part
// of a line; when more lines come than room is high, the middle ones give way
// to one "…".
QString BreakLongLines(const QString& text, const QFontMetrics& metrics, QSize room);

// The text the box shows: the message with "." appended unless it is empty or
// ends in a character no higher than "." itself.
QString FailureText(const QString& message);

void ShowFailure(const QString& message);
void ShowFailure(const std::exception& error);

// Runs f; an error that leaves it is shown and swallowed, so the program goes on
// with its next event. What f did before the failure stays done.
template <class F>
void Guarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception& error) {
        ShowFailure(error);
    } catch (...) {
        ShowFailure(QString());
    }
}

}  // namespace vintrel
