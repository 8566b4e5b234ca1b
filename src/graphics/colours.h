#pragma once

#include <QColor>

// The program's colours: the light grey window background and the 16-colour palette by number.
namespace dalcor {

inline const QColor kWindowGrey(224, 224, 224);
inline const QColor kLightGrey(192, 192, 192);
inline const QColor kDarkBlue(0, 0, 128);
inline const QColor kDarkCyan(0, 128, 128);
inline const QColor kDarkRed(128, 0, 0);

// Colour number n (0..15) of the 16-colour palette: 0 black, 1 dark blue, 4 dark red, 15 white.
QColor palette_colour(int n);

}  // namespace dalcor
