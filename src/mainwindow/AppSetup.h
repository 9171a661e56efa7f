#pragma once
// What main() and the window tests share, so that the tests see the program's
// own names, translations and font substitutions.

#include <QFont>
#include <QString>

class QApplication;

namespace vintrel {

inline constexpr const char* kApplicationTitle = "Vintrel";
inline constexpr const char* kOrganisationName = "Oskaby";
inline constexpr const char* kApplicationVersion = "1.1.0.1";

// The window's designed faces. Their names stay as designed (the settings store
// records them) even where the machine lacks them and another face shows.
QString DesignedJapaneseFace();
QString DesignedButtonFace();

// The windows' own font: the Japanese face at a character height of 12 pixels.
QFont DesignedWindowFont();

void SetUpApplication(QApplication& app);

}  // namespace vintrel
