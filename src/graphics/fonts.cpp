/*
 * Picks an installed typeface from a list in order of preference and sets size, weight and slant
 * on it. The three public functions differ in their lists, which are built once and kept, while
 * the installed families are asked for anew on each call.
 */
#include "graphics/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace dalcor {

namespace {

QString first_available(const QStringList& families) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    // With none installed the last name, a generic one, goes to Qt, which substitutes a face
    // itself. The list must not be empty.
    return families.back();
}

QFont make_font(const QStringList& families, double points, bool bold, bool italic) {
    QFont font(first_available(families));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

QFont sans_serif_font(double points, bool bold) {
    static const QStringList families = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",
                                         "Arial",         "DejaVu Sans",          "Sans Serif"};
    return make_font(families, points, bold, false);
}

QFont fixed_width_font(double points, bool bold) {
    static const QStringList families = {"Liberation Mono", "DejaVu Sans Mono", "Courier New",
                                         "Monospace"};
    QFont font = make_font(families, points, bold, false);
    // The hint and the fixed pitch steer that substitution towards a monospaced face.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

QFont serif_font(double points, bool bold, bool italic) {
    static const QStringList families = {"Times New Roman", "Liberation Serif", "DejaVu Serif",
                                         "Serif"};
    return make_font(families, points, bold, italic);
}

}  // namespace dalcor
