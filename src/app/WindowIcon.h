#pragma once
// The application's window icon: the scalable SVG, with the drawn 32 x 32
// picture winning at its own size.

#include <QIcon>

namespace vintrel {

// Gives the sizes the platform asks for at start from pictures rendered at
// build time, and loads the SVG only when something asks for another size,
// another mode or state, or a denser screen.
QIcon WindowIcon();

}  // namespace vintrel
