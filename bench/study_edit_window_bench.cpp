// The study window after an edit of an MRL: from the edit to the table, the decision picture and
// the chosen tissue's total curve painted again, for the three-tissue example and for a study of
// 5 tissues of 20 time points x 100 animals (whose sensitivity the window works out beside it,
// waited for between the edits and not counted). Run it under an X server with a window
// manager, on two cores as the figures in the README are, e.g.
//   Xvfb :99 & DISPLAY=:99 openbox &
//   DISPLAY=:99 taskset -c 0,1 build/bin/study_edit_window_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "data/study/studyfile.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowfactories.h"
#include "ui/framework/windowregistry.h"
#include "ui/study/studyentry.h"
#include "ui/study/studypictureview.h"
#include "ui/study/studytablemodel.h"
#include "ui/study/studytexts.h"
#include "ui/study/studywindow.h"

#include "largestudy.h"

namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "study_edit_window_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void edit_and_redraw(benchmark::State& bench, const QString& path) {
    application();
    dalcor::AppState state;
    dalcor::apply_start_values(state);
    dalcor::QtPrompts prompts;
    dalcor::WindowRegistry windows;
    dalcor::AppContext context{state, prompts, windows};
    dalcor::register_windows(context);
    dalcor::open_study_file(context, path);
    auto* window = windows.find_as<dalcor::StudyWindow>(dalcor::study_names::kStudyWindow);
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        bench.SkipWithError("the study window was not shown");
        return;
    }
    window->resize(1280, 1000);
    QApplication::processEvents();
    const double mrl = window->model()->study().tissues.at(0).mrl;
    int k = 0;
    for (auto _ : bench) {
        const auto start = std::chrono::steady_clock::now();
        window->model()->set_mrl(0, mrl * (++k % 2 ? 1.5 : 1.0));
        window->table()->viewport()->repaint();
        window->decision_picture()->repaint();
        window->tissue_curve()->repaint();
        const auto end = std::chrono::steady_clock::now();
        bench.SetIterationTime(std::chrono::duration<double>(end - start).count());
        while (window->sensitivity_pending()) {
            QTest::qWait(5);
        }
    }
    // Closed unsaved: the edits are the benchmark's own.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->hide();
}

void BM_EditRedrawsThreeTissues(benchmark::State& bench) {
    edit_and_redraw(bench, QStringLiteral(DALCOR_EXAMPLES "/three-tissues.dalcor"));
}
BENCHMARK(BM_EditRedrawsThreeTissues)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

void BM_EditRedrawsFiveTissuesOf20x100(benchmark::State& bench) {
    QTemporaryDir folder;
    const QString path = folder.filePath("large.dalcor");
    if (!dalcor::study::write_study_file(path.toStdString(), large_study())) {
        bench.SkipWithError("the study file could not be written");
        return;
    }
    edit_and_redraw(bench, path);
}
BENCHMARK(BM_EditRedrawsFiveTissuesOf20x100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
