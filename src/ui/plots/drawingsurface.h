#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

// The picture-box model the graphs are written against: a drawing that persists until it is
// cleared, a current point, a foreground colour, solid or dotted lines, points, lines, circles
// and text printed with its top-left corner at the current point. Coordinates are twips unless a
// user scale is set. Every primitive is kept in a display list that tests read and that
// painting replays; primitives with coordinates that are not finite are skipped.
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
};

class DrawingSurface : public QWidget {
    Q_OBJECT
  public:
    explicit DrawingSurface(QWidget* parent = nullptr);

    // Maps drawing units onto the widget: (left, top) is the top-left corner, width and height
    // the extent in units. Without a user scale one unit is one twip.
    void set_user_scale(double left, double top, double width, double height);
    void clear_user_scale();

    void set_background(const QColor& colour);
    void set_foreground(const QColor& colour) { foreground_ = colour; }
    QColor foreground() const { return foreground_; }
    void set_dotted(bool dotted) { dotted_ = dotted; }
    bool dotted() const { return dotted_; }
    void set_text_font(const QFont& font) { text_font_ = font; }

    // Erases the whole drawing; the current point returns to the top-left corner.
    void clear();

    // Sets one point (and the current point) in the given colour, or the foreground colour.
    void point(double x, double y, std::optional<QColor> colour = std::nullopt);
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

    // Renders the drawing at the widget's size (what the screen shows).
    QImage render_image() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPointF to_pixels(QPointF units) const;
    double x_pixels_per_unit() const;
    double line_height_units() const;
    void paint(QPainter& painter) const;

    std::vector<DrawOp> ops_;
    QPointF current_{0, 0};
    QColor foreground_;
    QColor background_;
    bool dotted_ = false;
    QFont text_font_;
    bool user_scale_ = false;
    double scale_left_ = 0, scale_top_ = 0, scale_width_ = 1, scale_height_ = 1;
};

}  // namespace dalcor
