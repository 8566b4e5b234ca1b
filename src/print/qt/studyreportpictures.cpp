/*
 * Fills the picture blocks of a study report whose sections are already laid out, each with a
 * Canvas the block shares. The first pass follows the report's list of picture places, for the
 * decision picture and the influence pictures; the second goes through the sections and draws the
 * plots of those that belong to a tissue.
 */
#include "print/qt/studyreportpictures.h"

#include <QSizeF>
#include <memory>

#include "analysis/study/picturefigures.h"
#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "graphics/canvas.h"
#include "graphics/decisiondrawing.h"
#include "graphics/influencedrawing.h"
#include "graphics/tissueplot.h"
#include "print/qt/assessmentpdf.h"

namespace dalcor::study {

namespace {

// A little lower than the exported picture, so that it shares the first page with the table.
constexpr QSizeF kReportDecisionSize{10800, 4000};

}  // namespace

void draw_study_report_pictures(StudyReport& report, const Study& study,
                                const StudyAnalysis& analysis,
                                const std::vector<Sensitivity>& sensitivities) {
    for (const StudyReport::PicturePlace& place : report.pictures) {
        assessment::Block& block =
            report.document.sections.at(place.section).blocks.at(place.block);
        if (!place.tissue) {
            block.picture = std::make_shared<Canvas>(
                decision_picture(decision_figures(study, analysis), kReportDecisionSize));
        } else if (analysis.tissues.at(*place.tissue).computed()) {
            // `sensitivities` is indexed like analysis.tissues, and at() throws where an entry is
            // missing. A tissue that was not computed is passed over, and its block gets no
            // picture here.
            block.picture = std::make_shared<Canvas>(influence_picture(
                influence_figures(study, *place.tissue, sensitivities.at(*place.tissue))));
        }
    }
    for (std::size_t i = 0; i < report.document.sections.size(); ++i) {
        for (const TissueAnalysis& tissue : analysis.tissues) {
            // Addresses are compared, not values: the report must have been built from this same
            // `analysis` object. With a copy of it no section would match and the plots would stay
            // undrawn. section_states needs an entry for every section.
            if (report.section_states.at(i) != &tissue.state) {
                continue;
            }
            for (assessment::Block& block : report.document.sections[i].blocks) {
                if (block.kind == assessment::Block::Kind::Plot) {
                    block.picture = std::make_shared<Canvas>(draw_tissue_plot(
                        plot_block_picture(block.plot), study, tissue, plot_block_marks(block)));
                }
            }
        }
    }
}

}  // namespace dalcor::study
