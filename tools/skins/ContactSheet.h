#pragma once

#include "tools/skins/Render.h"

namespace orvik::skins {

// One picture at 100 % showing a theme's window and browser as the editor assembles
// them, followed by every skin picture (film strips by a few of their frames).
Picture contactSheet(int theme);

// The window with the performance strip as the editor assembles it at a GUI scale.
Picture assembledWindow(int theme, int scale);

} // namespace orvik::skins
