/*
 * Turns the flags of a RecordChange into window updates: stale plots close first, whether or not
 * the Results window is open, and the other flags matter only while it is.
 */
#include "ui/framework/recordchanges.h"

#include "ui/framework/appcontext.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/plotwindow.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

void show_record_change(AppContext& context, const RecordChange& change, bool redraw) {
    if (change.close_stale_plots) {
        close_stale_plots(context);
    }
    ResultsView* results = context.windows.results();
    if (!results) {
        return;
    }
    if (change.results_stale) {
        results->show_staleness();
    }
    if (change.counts_changed) {
        results->show_counts();
    }
    if (change.settings_replaced) {
        results->show_settings();
    }
    // Cleared first, so that the new graph replaces the old one.
    if (redraw && change.redraw_graph) {
        results->clear_graph();
        results->draw_graph();
    }
}

}  // namespace dalcor
