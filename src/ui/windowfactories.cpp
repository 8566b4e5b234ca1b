/*
 * Fills the context's window registry with factories, each under a fixed name. No window is made
 * here: a factory builds a new one whenever it is called. The factories hold the context by
 * reference, so it must outlive their use.
 */
#include "ui/windowfactories.h"

#include "ui/appcontext.h"
#include "ui/correcteddatawindow.h"
#include "ui/deviationplotwindow.h"
#include "ui/disclaimerwindow.h"
#include "ui/generaldatadialog.h"
#include "ui/newdatadialog.h"
#include "ui/probabilityplotwindow.h"
#include "ui/rawdatawindow.h"
#include "ui/resultswindow.h"
#include "ui/startwindow.h"
#include "ui/totalcurvewindow.h"
#include "ui/windowregistry.h"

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
    // The key equals the object name that TotalCurveWindow gives itself. Keys differ in case as
    // well, as "Invoer0" and "invoer1" show, so a lookup should copy the spelling used here.
    windows.add_factory("Plot1", [&context] { return new TotalCurveWindow(context); });
    windows.add_factory("Plot2", [&context] { return new ProbabilityPlotWindow(context); });
    windows.add_factory("Form2", [&context] { return new DeviationPlotWindow(context); });
}

}  // namespace dalcor
