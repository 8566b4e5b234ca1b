#include "graphics/tissueplot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/study/studyanalysis.h"

namespace dalcor {

namespace {

// The start values of the Results window's scales.
constexpr int kStartLogCmax = 3;
constexpr double kStartLowest = 0.01;  // the bottom of the five decades below 10^3

EngineSettings engine_settings(const study::Study& study, const study::Tissue& tissue) {
    EngineSettings settings;
    settings.factor = tissue.factor;
    settings.mrl = tissue.mrl;
    settings.tmax = tissue.tmax;
    settings.percentile = study.percentile;
    return settings;
}

// The least of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of ten that is at least t, so
// that the tenths under the time axis read plainly (12, 24, 36, ...).
double round_time_above(double t) {
    const int exponent = static_cast<int>(std::floor(std::log10(t))) - 1;
    const double unit = exponent >= 0 ? std::pow(10.0, exponent) : 1 / std::pow(10.0, -exponent);
    for (const int m : {10, 12, 15, 20, 25, 30, 40, 50, 60, 80, 100}) {
        if (m * unit >= t) {
            return m * unit;
        }
    }
    return 100 * unit;
}

// The smallest whole top decade, at least 1, whose power of ten reaches c.
int decade_above(double c) {
    int top = static_cast<int>(std::ceil(std::log10(c)));
    if (std::pow(10.0, top) < c) {
        ++top;
    }
    return std::max(top, 1);
}

}  // namespace

PlotScales tissue_plot_scales(const study::Study& study, const study::TissueAnalysis& analysis) {
    if (analysis.fits_window) {
        const AnalysisSettings& settings = analysis.state.settings;
        return {settings.tmax, settings.log_cmax, settings.dev_xmax};
    }
    const study::Tissue& tissue = study.tissues.at(analysis.index);
    double last_time = 0;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = tissue.mrl > 0 ? tissue.mrl : 0;
    for (const TimeGroup& group : analysis.prepared.data().groups) {
        last_time = std::max(last_time, group.time);
        for (const double conc : group.conc) {
            const double c = conc * tissue.factor;
            if (c > 0 && std::isfinite(c)) {
                lowest = std::min(lowest, c);
                highest = std::max(highest, c);
            }
        }
    }
    PlotScales scales;
    scales.tmax = tissue.tmax > 0 ? tissue.tmax : round_time_above(std::max(last_time, 1.0));
    if (last_time > scales.tmax) {
        scales.tmax = round_time_above(last_time);
    }
    // The residuals stand at the time points only: their axis ends at the last of them.
    scales.dev_xmax = round_time_above(std::max(last_time, std::numeric_limits<double>::min()));
    const double top = std::pow(10.0, kStartLogCmax);
    if (highest > top || (lowest < kStartLowest && highest > 0)) {
        scales.log_cmax = decade_above(highest);
    } else {
        scales.log_cmax = kStartLogCmax;
    }
    return scales;
}

PlotInput tissue_plot_input(const study::Study& study, const study::TissueAnalysis& analysis) {
    const study::Tissue& tissue = study.tissues.at(analysis.index);
    const EngineSettings settings = engine_settings(study, tissue);
    const PlotScales scales = tissue_plot_scales(study, analysis);
    PlotInput input = analysis.analysis ? plot_input(*analysis.analysis, analysis.prepared.data(),
                                                     settings, scales, study.time_unit)
                                        : plot_input_without_run(settings, scales, study.time_unit);
    if (analysis.fits_window) {
        input.texts = analysis.state.texts;
    }
    return input;
}

Canvas draw_tissue_plot(PlotPicture kind, const study::Study& study,
                        const study::TissueAnalysis& analysis) {
    const Canvas drawn = draw_plot_picture(kind, tissue_plot_input(study, analysis));
    if (kind != PlotPicture::Deviation) {
        return drawn;
    }
    // The deviation plot's time axis is named with the study's unit in the drawing itself.
    return with_text_replaced(drawn, QStringLiteral("time"), plot_time_axis_label(study.time_unit));
}

Canvas with_text_replaced(const Canvas& drawn, const QString& text, const QString& by) {
    Canvas canvas(drawn.size(), drawn.dpi());
    canvas.set_background(drawn.background());
    canvas.set_text_font(drawn.text_font());
    if (drawn.has_user_scale()) {
        const QRectF units = drawn.units_rect();
        canvas.set_user_scale(units.left(), units.top(), units.width(), units.height());
    }
    for (const DrawOp& op : drawn.display_list()) {
        switch (op.kind) {
            case DrawOp::Kind::Point:
                if (op.text_anchor) {
                    canvas.text_anchor(op.from.x(), op.from.y(), op.colour);
                } else {
                    canvas.point(op.from.x(), op.from.y(), op.colour);
                }
                break;
            case DrawOp::Kind::Line:
                canvas.set_dotted(op.dotted);
                canvas.line(op.from.x(), op.from.y(), op.to.x(), op.to.y(), op.colour);
                break;
            case DrawOp::Kind::Circle:
                canvas.circle(op.from.x(), op.from.y(), op.radius, op.colour);
                break;
            case DrawOp::Kind::Text:
                canvas.set_foreground(op.colour);
                canvas.print_text(op.text == text ? by : op.text);
                break;
        }
    }
    canvas.set_dotted(drawn.dotted());
    canvas.set_foreground(drawn.foreground());
    return canvas;
}

}  // namespace dalcor
