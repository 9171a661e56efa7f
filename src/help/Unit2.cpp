#include "help/Unit2.h"

namespace vintrel {

TfdlgHelp* fdlgHelp = nullptr;

TfdlgHelp::TfdlgHelp(QWidget* owner) : QDialog(owner) {}

}  // namespace vintrel
