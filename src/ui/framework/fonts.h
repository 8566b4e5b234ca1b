#pragma once

#include <QFont>

class QMenuBar;

// The windows' fonts: "MS Sans Serif" and "Times New Roman" where the system has them, otherwise
// their metric-compatible free substitutes (Liberation Sans, Liberation Serif), so that layouts
// measured in twips keep their proportions.
namespace dalcor {

QFont sans_serif_font(double points = 8.25, bool bold = true);
QFont serif_font(double points, bool bold, bool italic);

// Gives the drop-down menus of `bar` the bar's own font. A menu is a window of its own, and
// windows do not inherit the font of the window they belong to.
void use_bar_font_in_menus(QMenuBar* bar);

}  // namespace dalcor
