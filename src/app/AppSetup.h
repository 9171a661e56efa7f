#pragma once
// The application-wide set-up that main() and the window tests share, so that
// the tests see the program's own names, translations and font substitutions.

class QApplication;

namespace vintrel {

void SetUpApplication(QApplication& app);

}  // namespace vintrel
