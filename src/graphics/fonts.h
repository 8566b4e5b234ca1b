#pragma once

#include <QFont>

// The windows' fonts: "MS Sans Serif" and "Times New Roman" where the system has them, otherwise
// their metric-compatible free substitutes (Liberation Sans, Liberation Serif), so that layouts
// measured in twips keep their proportions.
namespace dalcor {

QFont sans_serif_font(double points = 8.25, bool bold = true);
QFont serif_font(double points, bool bold, bool italic);
// Liberation Mono or another fixed-width face: digests, whose characters must line up.
QFont fixed_width_font(double points, bool bold);

}  // namespace dalcor
