#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <string>

#include "data/datafile.h"
#include "data/records.h"
#include "print/qt/printsetup.h"
#include "support/scriptedprompts.h"
#include "ui/framework/appcontext.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/windowfactories.h"
#include "ui/framework/windowregistry.h"

// A fresh program per test: the records with their start values, scripted prompts, a window
// registry that knows every window of the program, and the context every window is given.
// Windows still open at the end of a test are closed and deleted.
namespace dalcor::test {

// Members are public so that tables of cases can hold lambdas that act on the fixture.
class UiFixture : public ::testing::Test {
  public:
    UiFixture() {
        apply_start_values(state);
        state.settings.percentile = Percentile::P95;  // as "Continue" leaves it
        register_windows(context);
        // Print commands write PDF files, never to a printer the machine may have, and keep them
        // out of the home folder.
        printing.force_pdf_output(true);
        printing.set_pdf_folder(pdf_folder.path());
    }

    ~UiFixture() override {
        windows.close_all();
        flush_deletes();
    }

    // Deletes windows closed with WA_DeleteOnClose (Qt defers the delete to the event loop).
    static void flush_deletes() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Reads examples/<name> into the data set the way "open file" and a double-click on the
    // file leave the records: the open-file resets, the file read, draw_fit -1, file_loaded 1.
    // The open windows are not told; call ResultsView::show_data_fields() and draw_graph() when
    // a test needs them to show the data.
    void load_example(const std::string& name = "worked-example.qv") {
        load_file(std::filesystem::path(DALCOR_EXAMPLES) / name);
    }

    void load_file(const std::filesystem::path& path) {
        reset_for_open_file(state);
        const auto result = read_data_file(path, state.data);
        ASSERT_TRUE(result.has_value()) << result.error().reason;
        state.data.path = path.string();
        state.flags.draw_fit = DrawFit::AfterRead;
        state.flags.start_state = false;
        state.flags.file_loaded = FileLoaded::Once;
    }

    // Triggers the menu entry `name` of `window`; the test fails when either is missing.
    static void trigger(QWidget* window, const char* name) {
        ASSERT_NE(window, nullptr) << name;
        auto* action = window->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    // The same in the open window of that object name.
    void trigger(const QString& window, const char* name) {
        QWidget* w = windows.find(window);
        ASSERT_NE(w, nullptr) << window.toStdString();
        trigger(w, name);
    }

    // The worked example in the Results window, analysed through its "MRL" (0.5) and "Analyse"
    // entries; the prompts' records start empty afterwards.
    void analyse_example_by_menu() {
        windows.open(names::kResultsWindow);
        load_example();
        prompts.answer("0.5");
        trigger(names::kResultsWindow, names::kSetMrl);
        trigger(names::kResultsWindow, names::kAnalyse);
        ASSERT_TRUE(state.results.input.present);
        prompts.clear_records();
    }

    // Opens a registered window by object name and returns it as T (null when it is not a T).
    template <typename T = QWidget>
    T* open_as(const QString& name) {
        return qobject_cast<T*>(windows.open(name));
    }

    AppState state;
    ScriptedPrompts prompts;
    WindowRegistry windows;
    QTemporaryDir pdf_folder;
    PrintSetup printing;
    AppContext context{state, prompts, windows, &printing};
};

}  // namespace dalcor::test
