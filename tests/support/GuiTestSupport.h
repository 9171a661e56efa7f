#pragma once
// Helpers for driving modal windows from a test: the code under test opens a
// modal box or dialog and blocks in its nested loop; these answer it from a timer.

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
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
    bool richText = false;  // whether the box would render its text as markup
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

// What the user picks in a file dialog's file-type box.
void ChooseFilter(QFileDialog& dialog, const QString& filter);

// Types points into the font chooser's size box.
void ChooseFontSize(TFontDialog& dialog, int points);

// Picks the colour the colour box names name (as it reads in Japanese).
void ChooseColor(TFontDialog& dialog, const char* name);

// A file's whole content, or a marker that no file's content equals.
QByteArray FileBytes(const QString& path);

// A shown and active main window for each test, destroyed after it, and a
// private folder for the files the test writes.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The offscreen platform has no window manager to hand activation back once
    // a modal window has closed; keys go to the active window's focus.
    void Activate();

    // Clip-->Convert-->Clip on what the clipboard holds (or on text); returns
    // the boxes it showed.
    std::vector<SeenBox> ConvertClipboard();
    std::vector<SeenBox> ConvertClipboard(const QString& text);

    // The output area's text as the program copies and saves it.
    std::string Area() const;

    QString Path(const char* name) const;
    // Writes bytes to the file name in the private folder; returns its path.
    QString WriteFile(const char* name, const QByteArray& bytes) const;

    struct SaveRun {
        bool dialogShown = false;
        std::vector<SeenBox> boxes;  // the dialog's question and any failure
    };

    // Chooses Save As and lets answer work in the dialog. Message boxes on the
    // way are answered with reply. A dialog still open after answer (the user
    // declined to replace a file) is then cancelled, as the user would.
    SaveRun SaveAs(const std::function<void(QFileDialog&)>& answer,
                   QMessageBox::StandardButton reply = QMessageBox::No);
    SaveRun SaveAs(const QString& typed, QMessageBox::StandardButton reply = QMessageBox::No);

    std::unique_ptr<TfrmMain> window;
    QTemporaryDir dir;
};

// Activates window and waits until the application reports it active; a late
// activation of a window that has just closed can otherwise still be pending.
bool Activate(QWidget* window);

// Lets the event loop run until done() holds (a shortcut's animated click lands
// a moment after the key), for at most half a minute; returns done().
bool RunUntil(const std::function<bool()>& done);

}  // namespace vintrel::test
