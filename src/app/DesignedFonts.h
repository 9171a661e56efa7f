#pragma once
// The windows' designed faces, and what stands in for them where the machine
// lacks them.

#include <QFont>
#include <QString>
#include <string>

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

// The first of faces that this machine has, under the name given or another of
// its names (the font database lists only those of the desktop's language);
// empty when it has none of them.
QString FirstInstalledFace(const QStringList& faces);

// The first of the code block's faces that this machine has, under its
// Japanese or its Latin name, in UTF-8; empty when it has none. A paste lands
// on the machine the program runs on, and a word processor there takes only
// the first face of the block's list. Asked once.
const std::string& InstalledBlockFace();

}  // namespace vintrel
