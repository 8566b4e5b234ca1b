#include "ui/framework/windowfactories.h"

#include "ui/datasets/correcteddatawindow.h"
#include "ui/datasets/generaldatadialog.h"
#include "ui/datasets/newdatadialog.h"
#include "ui/datasets/rawdatawindow.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/deviationplotwindow.h"
#include "ui/plots/probabilityplotwindow.h"
#include "ui/plots/totalcurvewindow.h"
#include "ui/shell/disclaimerwindow.h"
#include "ui/shell/resultswindow.h"
#include "ui/shell/startwindow.h"
#include "ui/summary/summarywindow.h"

namespace dalcor {

void register_windows(AppContext& context) {
    WindowRegistry& windows = context.windows;
    windows.add_factory("Form1", [&context] { return new StartWindow(context); });
    windows.add_factory("Form3", [&context] { return new DisclaimerWindow(context); });
    windows.add_factory("Results", [&context] { return new ResultsWindow(context); });
    windows.add_factory("Invoer0", [&context] { return new NewDataDialog(context); });
    windows.add_factory("Invoer2", [&context] { return new GeneralDataDialog(context); });
    windows.add_factory("invoer1", [&context] { return new RawDataWindow(context); });
    windows.add_factory("invoer1a", [&context] { return new CorrectedDataWindow(context); });
    windows.add_factory("Plot1", [&context] { return new TotalCurveWindow(context); });
    windows.add_factory("Plot2", [&context] { return new ProbabilityPlotWindow(context); });
    windows.add_factory("Form2", [&context] { return new DeviationPlotWindow(context); });
    windows.add_factory("Summary", [&context] { return new SummaryWindow(context); });
}

}  // namespace dalcor
