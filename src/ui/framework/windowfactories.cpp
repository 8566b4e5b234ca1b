/*
 * Fills context.windows with one factory for each window name. No window is built here: a lambda
 * runs when WindowRegistry::open() finds no open window of its name, and the registry then names,
 * shows and tracks what it returns. The registration therefore has to run before the first open(),
 * which returns null for a name it does not know.
 */
#include "ui/framework/windowfactories.h"

#include "ui/datasets/correcteddatawindow.h"
#include "ui/datasets/generaldatadialog.h"
#include "ui/datasets/newdatadialog.h"
#include "ui/datasets/rawdatawindow.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/deviationplotwindow.h"
#include "ui/plots/probabilityplotwindow.h"
#include "ui/plots/totalcurvewindow.h"
#include "ui/shell/disclaimerwindow.h"
#include "ui/shell/resultswindow.h"
#include "ui/shell/startwindow.h"
#include "ui/study/studytexts.h"
#include "ui/study/studywindow.h"
#include "ui/summary/summarywindow.h"

namespace dalcor {

void register_windows(AppContext& context) {
    // Each lambda keeps a reference to the context, not a copy, so the context must live as long
    // as the registry can still call the factories. Names are the keys of a hash: registering one
    // a second time would replace the earlier factory.
    WindowRegistry& windows = context.windows;
    windows.add_factory(names::kStartWindow, [&context] { return new StartWindow(context); });
    windows.add_factory(names::kDisclaimerWindow,
                        [&context] { return new DisclaimerWindow(context); });
    windows.add_factory(names::kResultsWindow, [&context] { return new ResultsWindow(context); });
    windows.add_factory(names::kNewDataDialog, [&context] { return new NewDataDialog(context); });
    windows.add_factory(names::kGeneralDataDialog,
                        [&context] { return new GeneralDataDialog(context); });
    windows.add_factory(names::kRawDataWindow, [&context] { return new RawDataWindow(context); });
    windows.add_factory(names::kCorrectedDataWindow,
                        [&context] { return new CorrectedDataWindow(context); });
    windows.add_factory(names::kTotalCurvePlot,
                        [&context] { return new TotalCurveWindow(context); });
    windows.add_factory(names::kProbabilityPlot,
                        [&context] { return new ProbabilityPlotWindow(context); });
    windows.add_factory(names::kDeviationPlot,
                        [&context] { return new DeviationPlotWindow(context); });
    windows.add_factory(names::kSummaryWindow, [&context] { return new SummaryWindow(context); });
    windows.add_factory(study_names::kStudyWindow, [&context] { return new StudyWindow(context); });
}

}  // namespace dalcor
