#pragma once

// The program's fonts are shared with the drawings, which live below the windows.
#include "graphics/fonts.h"

class QMenuBar;

namespace dalcor {

// Gives the drop-down menus of `bar` the bar's own font. A menu is a window of its own, and
// windows do not inherit the font of the window they belong to.
void use_bar_font_in_menus(QMenuBar* bar);

}  // namespace dalcor
