#pragma once
// The output font's dialog: Qt's font chooser together with a colour choice,
// since the stored font carries a colour that QFontDialog cannot choose.

#include <QDialog>

#include "mainwindow/OutputFont.h"

namespace vintrel {

class TFontDialog : public QDialog {
    Q_OBJECT

public:
    explicit TFontDialog(QWidget* parent = nullptr);

    // Modal. Opens on font; on OK writes the chosen font into it and returns true.
    bool Execute(TOutputFont& font);
};

}  // namespace vintrel
