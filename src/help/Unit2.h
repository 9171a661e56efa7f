#pragma once

#include <QDialog>

namespace vintrel {

class TfdlgHelp : public QDialog {
    Q_OBJECT

public:
    explicit TfdlgHelp(QWidget* owner);
};

extern TfdlgHelp* fdlgHelp;

}  // namespace vintrel
