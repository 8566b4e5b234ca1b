#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Sizes and positions of the windows are given in twips (1/1440 inch); the screen's logical
// resolution converts them (15 twips a pixel at 96 dpi).
namespace dalcor {

// The logical resolution of the screen the windows are on (96 when there is none).
double screen_dpi();
double twips_per_pixel();
int twips_to_pixels(double twips);
double pixels_to_twips(int pixels);
QSize twips_size(double width, double height);
QRect twips_rect(double left, double top, double width, double height);

// Places a top-level window in the middle of its screen: left = (screen width - window width)
// / 2, top = (screen height - window height) / 2.
void centre_on_screen(QWidget* window);

}  // namespace dalcor
