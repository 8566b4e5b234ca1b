#pragma once

#include "data/commands/recordchange.h"

// How the windows show what a record command changed: the plots whose run no longer matches
// close, the Results window greys results of another basis, counts and graph are refreshed.
namespace dalcor {

struct AppContext;

// Closes stale plots and refreshes the Results window's staleness and counts. The graph is
// redrawn only when `redraw` is set as well as the change asks for it, because some windows
// redraw at a moment of their own.
void show_record_change(AppContext& context, const RecordChange& change, bool redraw = true);

}  // namespace dalcor
