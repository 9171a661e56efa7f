#pragma once
// Pictures of the style that no window shows at start, read only when first
// drawn: the menu bar makes its overflow button, with the style's arrow, as it
// is made, though the button is hidden while the menus fit. Reading that
// arrow, a set of PNG files, makes Qt's image reader load every image plugin,
// the SVG one with its library among them.

namespace vintrel {

// Wraps the application's style; everything but those pictures is the
// style's own.
void DeferHiddenStyleIcons();

}  // namespace vintrel
