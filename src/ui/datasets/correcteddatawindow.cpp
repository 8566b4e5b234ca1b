/*
 * Multiplies the raw concentrations by the current factor and shows the products in a framed
 * DataGrid above an OK button. The constructor lays out the window and then calls fill, which has
 * the grid show the boxes the data set needs before it writes into them. Times are shown as
 * stored. The button and Escape both end in ok, which closes the window through the context's
 * window registry and brings the Results window forward if it is open.
 */
#include "ui/datasets/correcteddatawindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "data/numbertext.h"
#include "graphics/colours.h"
#include "ui/datasets/datagrid.h"
#include "ui/framework/boxtext.h"
#include "ui/framework/fonts.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowregistry.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

namespace {

// A product beyond the range of doubles is shown as the largest one of its sign, never as
// infinity.
QString product_text(double value, double factor) {
    double product = value * factor;
    // 1e200 times -1e200 overflows to minus infinity; copysign carries that sign over to the
    // largest double, so the box shows a finite negative number.
    if (!std::isfinite(product)) {
        product = std::copysign(std::numeric_limits<double>::max(), product);
    }
    return QString::fromStdString(number_text(product));
}

}  // namespace

CorrectedDataWindow::CorrectedDataWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QString(names::kCorrectedDataWindow));
    setWindowTitle(QStringLiteral("data corrected for Factor"));
    setFont(sans_serif_font(8.25, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(twips_size(DataGrid::kWidthTwips, DataGrid::kHeightTwips + 600));

    grid_ = new DataGrid(QStringLiteral(" time:"), QStringLiteral(" conc:"), true, this);
    grid_->move(0, 0);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString(names::kCommand1));
    ok->setGeometry(twips_rect(240, DataGrid::kHeightTwips, 1215, 375));
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &CorrectedDataWindow::ok);

    centre_on_screen(this);
    fill();
}

void CorrectedDataWindow::fill() {
    const AppState& state = context_.state;
    const DataSet& data = state.data;
    grid_->show_shape(data);
    // The shape has been set by now, so while the new_data flag is on the boxes stand there
    // without figures.
    if (state.flags.new_data) {
        return;
    }
    for (int g = 1; g <= shown_groups(data); ++g) {
        show_box_text(grid_->time_box(g), QString::fromStdString(number_text(data.group_time[g])));
    }
    // Runs over all groups rather than the first gtot, because show_shape shows concentration
    // boxes by group size alone; with a shorter loop a shown box could stay blank.
    for (int g = 1; g <= kMaxGroups; ++g) {
        for (int a = 1; a <= shown_animals(data, g); ++a) {
            show_box_text(grid_->conc_box(a, g),
                          product_text(data.conc[a][g], state.settings.factor));
        }
    }
}

void CorrectedDataWindow::keyPressEvent(QKeyEvent* event) {
    // The window has nothing to cancel: Escape closes it as its "OK" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ok();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CorrectedDataWindow::ok() {
    context_.windows.close(this);
    if (ResultsView* results = context_.windows.results()) {
        results->bring_to_front();
    }
}

}  // namespace dalcor
