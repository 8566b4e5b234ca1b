#pragma once

#include "ui/framework/appcontext.h"

class QWidget;

namespace dalcor {

class ResultsView;

// What the windows do before a data set read from a file replaces the one in memory: the
// Results window is rebuilt, keeping the MRL it shows, and the raw data grid, the probability
// plot and both data-set dialogs close, for they show or write into the data set that goes;
// `keep` stays open (the grid whose "OK" accepts an imported study). Returns the Results
// window, or null when it is not open.
ResultsView* prepare_to_replace_data_set(AppContext& context, const QWidget* keep = nullptr);

}  // namespace dalcor
