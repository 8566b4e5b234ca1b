#pragma once

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointF>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <vector>

#include "analysis/run.h"
#include "graphics/colours.h"
#include "ui/plots/drawingsurface.h"
#include "uifixture.h"

// What the plot windows' tests share: a hand-made run whose numbers the tests know, and readers
// of the drawing surface's display list.
namespace dalcor::test {

class PlotsFixture : public UiFixture {
  protected:
    // Two groups of two animals at times 20 and 40, corrected concentrations 1, 2, 0.5 and 0
    // (the last has no logarithm), the regression c(t) = 10 e^(-t/2) with the given residual
    // standard deviation, and the last run recorded as the analysis of these data.
    void make_run(double icpt = std::log(10.0), double slope = -0.5, double sxy = 0) {
        reset_for_open_file(state);
        DataSet& d = state.data;
        d.ntot = 4;
        d.gtot = 2;
        d.group_size[1] = d.group_size[2] = 2;
        d.group_time[1] = 20;
        d.group_time[2] = 40;
        d.conc[1][1] = 1;
        d.conc[2][1] = 2;
        d.conc[1][2] = 0.5;
        d.conc[2][2] = 0;
        state.settings.mrl = 0.1;
        AnalysisResults& r = state.results;
        r.icpt = icpt;
        r.slope = slope;
        r.sxy = sxy;
        r.sxx = 800;
        r.mean_t = 30;
        r.sstot = 1;
        for (int g = 1; g <= 2; ++g) {
            for (int a = 1; a <= 2; ++a) {
                r.corr_conc[a][g] = d.conc[a][g] * state.settings.factor;
            }
        }
        r.residuals_defined = true;
        r.std_resid[1][1] = 0;
        r.std_resid[2][1] = 5;
        r.std_resid[1][2] = -5;
        r.std_resid[2][2] = 1.5;
        const double sorted[] = {-5, 0, 1.5, 5};
        for (int i = 1; i <= 4; ++i) {
            r.sorted_resid[i] = sorted[i - 1];
            r.plot_pos[i] = 100 * (i - 0.375) / (4 + 0.25);
        }
        record_analysed_input(state);
    }

    // The worked example read and analysed as "Analyse" does.
    void analyse_example() {
        load_example();
        state.settings.mrl = 0.5;
        const RunOutcome outcome = run_analysis(state);
        ASSERT_EQ(outcome.kind, RunOutcome::Kind::Computed);
    }

    // The first animal's concentration typed over in the raw data grid, left with OK and not
    // saved: the data in memory no longer match the last run.
    void change_a_grid_cell() {
        trigger(names::kResultsWindow, names::kShowRawData);
        QWidget* grid = windows.find(names::kRawDataWindow);
        ASSERT_NE(grid, nullptr);
        auto* cell = grid->findChild<QLineEdit*>("Text1_0");
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, "11");
        prompts.reply(MessageAnswer::No);  // "save this file??"
        grid->findChild<QPushButton*>(names::kCommand1)->click();
        flush_deletes();
    }

    // The window becoming the active window, as the window system reports it.
    static void activate(QWidget* window) {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(window, &event);
    }

    static std::vector<DrawOp> ops_of(const DrawingSurface& surface, DrawOp::Kind kind) {
        std::vector<DrawOp> found;
        for (const DrawOp& op : surface.canvas().display_list()) {
            if (op.kind == kind) {
                found.push_back(op);
            }
        }
        return found;
    }

    // A data mark is a circle alone: no point set at its centre just before it, which a picture
    // shows as a dot in the middle of the mark.
    static void expect_no_point_before_circles(const DrawingSurface& surface) {
        const std::vector<DrawOp>& ops = surface.canvas().display_list();
        for (std::size_t i = 1; i < ops.size(); ++i) {
            if (ops[i].kind == DrawOp::Kind::Circle) {
                EXPECT_FALSE(ops[i - 1].kind == DrawOp::Kind::Point &&
                             ops[i - 1].from == ops[i].from)
                    << "a point at the mark " << ops[i].from.x() << "," << ops[i].from.y();
            }
        }
    }

    static std::vector<DrawOp> texts(const DrawingSurface& surface) {
        return ops_of(surface, DrawOp::Kind::Text);
    }

    // The texts put at one x position, in drawing order.
    static std::vector<DrawOp> texts_at_x(const DrawingSurface& surface, double x) {
        std::vector<DrawOp> found;
        for (const DrawOp& op : texts(surface)) {
            if (std::abs(op.from.x() - x) < 1e-6) {
                found.push_back(op);
            }
        }
        return found;
    }

    static const DrawOp* find_text(const DrawingSurface& surface, const QString& text) {
        for (const DrawOp& op : surface.canvas().display_list()) {
            if (op.kind == DrawOp::Kind::Text && op.text == text) {
                return &op;
            }
        }
        return nullptr;
    }

    // Dotted vertical lines in dark red: the withdrawal-time markers.
    static std::vector<DrawOp> markers(const DrawingSurface& surface) {
        std::vector<DrawOp> found;
        for (const DrawOp& op : ops_of(surface, DrawOp::Kind::Line)) {
            if (op.dotted && op.colour == palette_colour(4)) {
                found.push_back(op);
            }
        }
        return found;
    }

    static QStringList text_list(const std::vector<DrawOp>& ops) {
        QStringList list;
        for (const DrawOp& op : ops) {
            list << op.text;
        }
        return list;
    }
};

}  // namespace dalcor::test
