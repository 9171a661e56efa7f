#include "mainwindow/FontDialog.h"

namespace vintrel {

TFontDialog::TFontDialog(QWidget* parent) : QDialog(parent) {}

bool TFontDialog::Execute(TOutputFont& font)
{
    (void)font;
    return exec() == QDialog::Accepted;
}

}  // namespace vintrel
