#pragma once
// The output font's dialog: Qt's font chooser together with a colour choice,
// since the stored font carries a colour that QFontDialog cannot choose.

#include <QDialog>
#include <QFont>
#include <QString>
#include <cstdint>

#include "mainwindow/OutputFont.h"

class QComboBox;
class QFontDialog;
class QLineEdit;
class QPushButton;

namespace vintrel {

class TFontDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFontDialog(QWidget* parent = nullptr);

    // Modal. Opens on font; on OK writes the chosen font into it and returns true.
    bool Execute(TOutputFont& font);

    // The parts a user works with, for whoever drives the dialog.
    QFontDialog* FontChooser() const { return chooser_; }
    QComboBox* WritingSystemBox() const { return writingSystemBox_; }
    QComboBox* ColorBox() const { return colorBox_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Open(const TOutputFont& font);
    TOutputFont Confirmed(const TOutputFont& before) const;
    void FillColorBox(std::int32_t current);
    void ShowColorInSample();

    QFontDialog* chooser_ = nullptr;
    QComboBox* writingSystemBox_ = nullptr;
    QComboBox* colorBox_ = nullptr;
    QLineEdit* sample_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;

    // What the dialog showed when it opened, to tell what the user changed.
    QString openedFamily_;
    int openedWritingSystem_ = 0;
    int openedPointSize_ = 0;
    bool colorPicked_ = false;
    // The chooser's font before its last change, to keep its style on another face.
    QFont lastFont_;
    bool opening_ = false;
};

}  // namespace vintrel
