#pragma once
// The windows' designed faces, and what stands in for them where the machine
// lacks them.

#include <QFont>
#include <QString>

namespace vintrel {

// The window's designed faces. Their names stay as designed (the settings store
// records them) even where the machine lacks them and another face shows.
QString DesignedJapaneseFace();
QString DesignedButtonFace();

// The windows' own font: the Japanese face at a character height of 12 pixels.
QFont DesignedWindowFont();

// Points each designed face that is not installed at installed faces that look
// like it; once per application, before the first window.
void SubstituteMissingDesignedFaces();

// The font as the machine shows it: a designed face that is missing gives way
// to its stand-ins, in their order, and other faces stay. It draws exactly as
// the font would, without Qt first searching every script's fallbacks for the
// missing face. For widgets only: the name the user sees and the settings store
// keep stays in the font's owner.
QFont ShownFont(QFont font);

}  // namespace vintrel
