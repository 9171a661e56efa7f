#pragma once
// Helpers for driving modal windows from a test: the code under test opens a
// modal box or dialog and blocks in its nested loop; these answer it from a timer.

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

namespace vintrel::test {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

// Runs action; every QMessageBox that opens meanwhile is recorded and closed
// with its default (or only) button.
std::vector<SeenBox> CollectMessageBoxes(const std::function<void()>& action);

// Runs action; the first modal widget that opens meanwhile is handed to respond,
// which must close it. Returns whether one opened.
bool AnswerModal(const std::function<void()>& action, const std::function<void(QWidget*)>& respond);

// Types name into a file dialog's name box, as the user would, and confirms.
void Type(QFileDialog& dialog, const QString& name);
void TypeAndConfirm(QFileDialog& dialog, const QString& name);

// Lets the event loop run until done() holds (a shortcut's animated click lands
// a moment after the key), for at most a few seconds; returns done().
bool RunUntil(const std::function<bool()>& done);

}  // namespace vintrel::test
