/*
 * Clears the windows of the old data set before another takes its place, and hands back the
 * rebuilt Results window for the caller to fill.
 */
#include "ui/datasets/datasetreplacement.h"

#include "data/numbertext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/windowregistry.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

ResultsView* prepare_to_replace_data_set(AppContext& context, const QWidget* keep) {
    ResultsView* results = context.windows.results();
    if (results) {
        results->rebuild();
        // Written back after the rebuild, which would otherwise lose it; zero or less leaves the
        // field alone.
        if (context.state.settings.mrl > 0) {
            results->set_field(QString(names::kText16),
                               QString::fromStdString(number_text(context.state.settings.mrl)));
        }
    }
    for (const char* window : {names::kRawDataWindow, names::kProbabilityPlot,
                               names::kNewDataDialog, names::kGeneralDataDialog}) {
        // Compared by window, not by name, so `keep` spares exactly the grid that is passed in.
        if (context.windows.find(QString(window)) != keep) {
            context.windows.close(QString(window));
        }
    }
    return results;
}

}  // namespace dalcor
