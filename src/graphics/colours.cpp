/*
 * Holds the sixteen palette colours in a table and hands them out by number.
 */
#include "graphics/colours.h"

#include <array>

namespace dalcor {

QColor palette_colour(int n) {
    static const std::array<QColor, 16> palette = {
        QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
        QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
        QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
        QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};
    // Only the low four bits count, so the index stays inside the table: 16 gives entry 0, -1
    // entry 15.
    return palette[static_cast<std::size_t>(n & 15)];
}

}  // namespace dalcor
