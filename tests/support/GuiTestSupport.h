#pragma once
// Helpers for driving modal windows from a test: the code under test opens a
// modal box or dialog and blocks in its nested loop; these answer it from a timer.

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "mainwindow/FontDialog.h"
#include "mainwindow/Unit1.h"

namespace vintrel::test {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
};

// Runs action; every QMessageBox that opens meanwhile is recorded and answered
// with reply where it offers that button, else with its default (or only) one.
std::vector<SeenBox> CollectMessageBoxes(const std::function<void()>& action,
                                         QMessageBox::StandardButton reply = QMessageBox::NoButton);

// Runs action; the first modal widget that opens meanwhile is handed to respond,
// which must close it. Returns whether one opened.
bool AnswerModal(const std::function<void()>& action, const std::function<void(QWidget*)>& respond);

// Types name into a file dialog's name box, as the user would, and confirms.
void Type(QFileDialog& dialog, const QString& name);
void TypeAndConfirm(QFileDialog& dialog, const QString& name);

// Types points into the font chooser's size box.
void ChooseFontSize(TFontDialog& dialog, int points);

// A shown and active main window for each test, destroyed after it.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TfrmMain> window;
};

// Activates window and waits until the application reports it active; a late
// activation of a window that has just closed can otherwise still be pending.
bool Activate(QWidget* window);

// Lets the event loop run until done() holds (a shortcut's animated click lands
// a moment after the key), for at most a few seconds; returns done().
bool RunUntil(const std::function<bool()>& done);

}  // namespace vintrel::test
