/*
 * Converts between twips and screen pixels and centres windows on their screen. The conversions
 * all go through twips_per_pixel(), which asks the primary screen for its resolution on each call,
 * so nothing here is cached.
 */
#include "ui/framework/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "graphics/units.h"

namespace dalcor {

double screen_dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : kReferenceDpi;
    return dpi > 0 ? dpi : kReferenceDpi;
}

double twips_per_pixel() {
    return 1 / pixels_per_twip(screen_dpi());
}

// Rounds to the nearest pixel: at 96 dpi 9420 twips become 628 pixels. NaN and infinity give 0,
// because lround() has no defined result for them.
int twips_to_pixels(double twips) {
    if (!std::isfinite(twips)) {
        return 0;
    }
    return static_cast<int>(std::lround(twips / twips_per_pixel()));
}

double pixels_to_twips(int pixels) {
    return pixels * twips_per_pixel();
}

QSize twips_size(double width, double height) {
    return {twips_to_pixels(width), twips_to_pixels(height)};
}

QRect twips_rect(double left, double top, double width, double height) {
    return {twips_to_pixels(left), twips_to_pixels(top), twips_to_pixels(width),
            twips_to_pixels(height)};
}

void centre_on_screen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    // The frame's size is taken, so title bar and borders count towards the centring.
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2);
}

}  // namespace dalcor
