#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The picture-box model the graphs are written against, without a window: a drawing that
// persists until it is cleared, a current point, a foreground colour, solid or dotted lines,
// points, lines, circles and text printed with its top-left corner at the current point. Every
// primitive is kept in a display list that tests read and that replay (graphics/replay.h) paints
// onto any QPainter; primitives with coordinates that are not finite are skipped.
//
// The canvas covers an area of size() twips. Coordinates are twips from its top-left corner
// unless a user scale maps a rectangle of drawing units onto that area. Needs a QGuiApplication
// (fonts are measured when text is printed).
namespace dalcor {

struct DrawOp {
    enum class Kind { Point, Line, Circle, Text };
    Kind kind = Kind::Point;
    QPointF from;       // point, line start, circle centre, text top-left
    QPointF to;         // line end
    double radius = 0;  // circle radius, in x units
    QColor colour;
    bool dotted = false;
    QString text;
    bool text_anchor = false;  // a point set only as the place a text is put from
};

class Canvas {
  public:
    // An area of `twips`; text lines are measured at `dpi`, the resolution the canvas is meant
    // to be seen at (the screen's for a window).
    explicit Canvas(QSizeF twips = {}, double dpi = 96);

    QSizeF size() const { return size_; }
    void set_size(QSizeF twips);
    double dpi() const { return dpi_; }
    void set_dpi(double dpi);

    // Maps drawing units onto the area: (left, top) is its top-left corner, width and height its
    // extent in units. Without a user scale one unit is one twip. Unusable values are ignored.
    void set_user_scale(double left, double top, double width, double height);
    void clear_user_scale();
    bool has_user_scale() const { return user_scale_; }
    // The drawing units' rectangle that covers the area (in twips without a user scale).
    QRectF units_rect() const;

    void set_background(const QColor& colour);
    QColor background() const { return background_; }
    void set_foreground(const QColor& colour) { foreground_ = colour; }
    QColor foreground() const { return foreground_; }
    void set_dotted(bool dotted) { dotted_ = dotted; }
    bool dotted() const { return dotted_; }
    void set_text_font(const QFont& font);
    QFont text_font() const { return text_font_; }

    // Erases the whole drawing; the current point returns to the top-left corner.
    void clear();

    // Sets one point (and the current point) in the given colour, or the foreground colour.
    void point(double x, double y, std::optional<QColor> colour = std::nullopt);
    // The same point, set as the place the next text is put from: the display list marks it, so
    // that a replay may leave it out (graphics/replay.h).
    void text_anchor(double x, double y, std::optional<QColor> colour = std::nullopt);
    // A line between two points; the current point becomes the end.
    void line(double x1, double y1, double x2, double y2,
              std::optional<QColor> colour = std::nullopt);
    // A line from the current point.
    void line_to(double x, double y, std::optional<QColor> colour = std::nullopt);
    // An unfilled circle; the current point becomes the centre.
    void circle(double x, double y, double radius, std::optional<QColor> colour = std::nullopt);
    // Text with its top-left corner at the current point, in the foreground colour; the current
    // point then moves to the start of the next line.
    void print_text(const QString& text);

    QPointF current_point() const { return current_; }
    const std::vector<DrawOp>& display_list() const { return ops_; }

    // Called after every change of what the canvas shows (a window repaints). A copy of the
    // canvas starts without one, so that it never calls back into the original's owner.
    void set_change_listener(std::function<void()> listener) {
        listener_.call = std::move(listener);
    }

  private:
    struct Listener {
        Listener() = default;
        Listener(const Listener&) {}
        Listener& operator=(const Listener&) { return *this; }
        std::function<void()> call;
    };

    void add_point(double x, double y, std::optional<QColor> colour, bool text_anchor);
    void changed() const;
    double line_height_units() const;

    std::vector<DrawOp> ops_;
    QSizeF size_;
    double dpi_;
    QPointF current_{0, 0};
    QColor foreground_;
    QColor background_;
    bool dotted_ = false;
    QFont text_font_;
    bool user_scale_ = false;
    QRectF scale_{0, 0, 1, 1};
    Listener listener_;
};

}  // namespace dalcor
