#pragma once

#include <QPageSize>
#include <QString>
#include <vector>

#include "data/records.h"
#include "graphics/deviationdrawing.h"
#include "graphics/plotpictures.h"
#include "print/assessment/assessmentdocument.h"
#include "print/qt/printoutcome.h"

class QPainter;
class QPagedPaintDevice;

// The assessment report on paper or as an archivable PDF/A-1b file: the content of
// print/assessment/assessmentdocument.h laid out on A4 (Letter when the printer uses Letter)
// with a header on every page, the plots replayed as vector graphics from the drawing library.
namespace dalcor {

// The blank margin the report keeps on every side of its pages, from the edge of the area it is
// drawn in (the whole page in its PDF file).
inline constexpr double kAssessmentMarginMm = 18;

// The program's version, the present date and time, and the login name with the time in UTC
// for the signature block.
assessment::DocumentContext assessment_context();

// The drawing a report's plot block asks for, and the animals it points out on the deviation
// plot.
PlotPicture plot_block_picture(assessment::PlotKind kind);
DeviationOptions plot_block_marks(const assessment::Block& block);

// Letter for a printer set to Letter, else A4.
QPageSize assessment_page_size(const QPageSize& printer_page);

// The whole document on an open painter, page after page; the plots are drawn from `state`,
// whose run must match it (assessment_refusal). False with `error` when a page failed.
bool draw_assessment(QPainter& painter, QPagedPaintDevice& device,
                     const assessment::AssessmentDocument& document, const AppState& state,
                     QString& error);
// The same for a document whose sections come from several runs (the tissues of a study): the
// plots of section i are drawn from section_states[i]; a section without plots may have none.
bool draw_assessment(QPainter& painter, QPagedPaintDevice& device,
                     const assessment::AssessmentDocument& document,
                     const std::vector<const AppState*>& section_states, QString& error);

// The document as a PDF/A-1b file at `path` (title, author and creator set, fonts embedded),
// written atomically: on failure nothing is left at `path` and a file there stays as it was.
PrintOutcome write_assessment_pdf(const QString& path,
                                  const assessment::AssessmentDocument& document,
                                  const AppState& state, const QPageSize& page);
PrintOutcome write_assessment_pdf(const QString& path,
                                  const assessment::AssessmentDocument& document,
                                  const std::vector<const AppState*>& section_states,
                                  const QPageSize& page);

}  // namespace dalcor
