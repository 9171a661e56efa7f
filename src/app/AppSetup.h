#pragma once
// The application-wide set-up that main() and the window tests share, so that
// the tests see the program's own names, translations and font substitutions.

#include "shared/Language.h"

class QApplication;

namespace vintrel {

void SetUpApplication(QApplication& app);

// The language the window program speaks on this desktop, as Qt reads it.
TLanguage DesktopLanguage();

}  // namespace vintrel
