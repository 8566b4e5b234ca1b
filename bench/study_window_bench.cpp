// The study window: from the request (`dalcor FILE.dalcor`, "open study...") to the window shown
// with its table painted, for a study of 5 tissues of 7 time points x 15 animals. Run it under an
// X server with a window manager, e.g.
//   Xvfb :99 & DISPLAY=:99 openbox & DISPLAY=:99 build/bench/study_window_bench
#include <benchmark/benchmark.h>
#include <stdexcept>

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "data/datafile.h"
#include "data/records.h"
#include "data/study/studyfile.h"
#include "data/study/studyqv.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowfactories.h"
#include "ui/framework/windowregistry.h"
#include "ui/study/studyentry.h"
#include "ui/study/studytexts.h"
#include "ui/study/studywindow.h"

namespace {

// Builds the one QApplication a process may have, on the first call. QApplication keeps a
// reference to argc and uses argv for as long as it lives, so both are static and are initialised
// before it.
QApplication& application() {
    static int argc = 1;
    static char name[] = "study_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Five tissues of the 7 x 15 example, each with an MRL of its own.
QString five_tissue_study(const QTemporaryDir& folder) {
    dalcor::DataSet data;
    if (!dalcor::read_data_file(
            std::filesystem::path(DALCOR_EXAMPLES) / "seven-groups-of-fifteen.qv", data)) {
        throw std::runtime_error("cannot read the 7 x 15 example");
    }
    dalcor::study::Study study;
    const char* names[] = {"liver", "kidney", "muscle", "fat", "injection site"};
    const double mrls[] = {0.5, 1.0, 0.1, 0.2, 0.1};
    // The five tissues share the same concentrations and differ only in name and MRL.
    for (int i = 0; i < 5; ++i) {
        data.tissue = names[i];
        study.tissues.push_back(*dalcor::study::data_set_tissue(data, mrls[i]));
    }
    const QString path = folder.filePath("five.dalcor");
    // An empty path tells the caller that the file was not written.
    return dalcor::study::write_study_file(path.toStdString(), study) ? path : QString();
}

void BM_StudyWindowOpensAndShowsItsTable(benchmark::State& bench) {
    application();
    // Deletes the folder and the study file in it when it goes out of scope, so it has to outlive
    // the loop that opens the file.
    QTemporaryDir folder;
    const QString path = five_tissue_study(folder);
    if (path.isEmpty()) {
        bench.SkipWithError("the study file could not be written");
        return;
    }
    dalcor::AppState state;
    dalcor::apply_start_values(state);
    dalcor::QtPrompts prompts;
    dalcor::WindowRegistry windows;
    dalcor::AppContext context{state, prompts, windows};
    dalcor::register_windows(context);
    for (auto _ : bench) {
        // The clock starts before the request to open, so reading the file counts as well as
        // building and showing the window.
        const auto start = std::chrono::steady_clock::now();
        dalcor::open_study_file(context, path);
        auto* window = windows.find_as<dalcor::StudyWindow>(dalcor::study_names::kStudyWindow);
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            bench.SkipWithError("the study window was not shown");
            return;
        }
        // repaint() paints at once, where update() would only queue the painting, so the table's
        // drawing falls before the end time.
        window->table()->viewport()->repaint();
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        // With UseManualTime() this is the time reported; closing the window below is therefore
        // not measured.
        bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
        windows.close(window);
        // processEvents() does not carry out deleteLater() requests, so they are delivered
        // explicitly here. A window waiting for deletion would otherwise linger into the next
        // iteration.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}
// The count is fixed at 30 rather than left to the library, which would repeat until a minimum
// time is reached.
BENCHMARK(BM_StudyWindowOpensAndShowsItsTable)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
