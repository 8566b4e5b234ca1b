#include "ui/framework/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace dalcor {

double twips_per_pixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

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
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2);
}

}  // namespace dalcor
