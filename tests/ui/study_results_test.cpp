#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "data/numbertext.h"
#include "data/study/studycommands.h"
#include "study_fixture.h"
#include "ui/plots/drawingsurface.h"
#include "ui/shell/resultsview.h"
#include "ui/study/studyplotwindow.h"

namespace dalcor::test {
namespace {

class StudyResultsTest : public StudyFixture {
  public:
    // The examples' study with liver opened in the Results window.
    StudyWindow* liver_in_results() {
        StudyWindow* window = window_with_examples();
        window->table()->setCurrentIndex(window->model()->index(0, 0));
        trigger(window, study_names::kOpenInResults);
        return window;
    }
    // What an edit of the raw data grid leaves in the records.
    void change_in_results() { state.data.conc[1][1] = 9.5; }
    // A tissue of 8 time points: beyond the Results window's 7.
    static study::Tissue eight_time_points() {
        study::Tissue tissue;
        tissue.name = "fat";
        tissue.mrl = 0.1;
        for (int t = 1; t <= 8; ++t) {
            for (int a = 0; a < 2; ++a) {
                tissue.samples.push_back({"F" + std::to_string(t) + std::to_string(a),
                                          double(t),
                                          {{10.0 / t + a, study::Below::None}}});
            }
        }
        return tissue;
    }
};

TEST_F(StudyResultsTest, TissueOpensInTheResultsWindowWithItsSettings) {
    StudyWindow* window = liver_in_results();
    EXPECT_TRUE(windows.is_open(names::kResultsWindow));
    EXPECT_TRUE(study::same_measurements(state.data, example_data("worked-example.qv")));
    EXPECT_EQ(state.data.tissue, "liver");
    EXPECT_EQ(state.settings.mrl, 0.5);
    EXPECT_EQ(state.settings.percentile, Percentile::P95);
    EXPECT_EQ(cell(window, 0, StudyTableModel::ResultsWindow), "opened in the Results window");
    EXPECT_EQ(cell(window, 1, StudyTableModel::ResultsWindow), "");
    EXPECT_EQ(windows.results()->field(names::kText13), "liver");
    // The Results window takes another data set: coming back, the row loses its mark.
    state.data.tissue = "other";
    QEvent activation(QEvent::ActivationChange);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QApplication::sendEvent(window, &activation);
    EXPECT_EQ(cell(window, 0, StudyTableModel::ResultsWindow), "");
    // Nothing changed anywhere: the window closes without a question.
    window->close();
    flush_deletes();
    EXPECT_FALSE(windows.is_open(study_names::kStudyWindow));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The Results window shows the settings the tissue's run computes with, whatever it showed
// before: the MRL box, the factor and the percentile's option.
TEST_F(StudyResultsTest, ResultsWindowShowsTheSettingsItComputesWith) {
    struct Case {
        Percentile percentile;
        Percentile before;  // the percentile the Results window was left at
        const char* checked;
    };
    for (const Case& c : {Case{Percentile::P99, Percentile::P95, names::kOption2},
                          Case{Percentile::P95, Percentile::P99, names::kOption1}}) {
        SCOPED_TRACE(percent_of(c.percentile));
        auto* results = open_as<QWidget>(names::kResultsWindow);
        if (c.before == Percentile::P99) {
            results->findChild<QRadioButton*>(names::kOption2)->click();
        }
        study::Study study = examples_study();
        study.percentile = c.percentile;
        study.tissues[0].factor = 2;
        const QString path = folder.filePath("settings.dalcor");
        ASSERT_TRUE(study::write_study_file(path.toStdString(), study));
        StudyWindow* window = open_window();
        ASSERT_TRUE(window->load_study_file(path));
        window->table()->setCurrentIndex(window->model()->index(0, 0));
        trigger(window, study_names::kOpenInResults);
        trigger(names::kResultsWindow, names::kAnalyse);

        EXPECT_EQ(state.settings.percentile, c.percentile);
        EXPECT_TRUE(results->findChild<QRadioButton*>(c.checked)->isChecked());
        EXPECT_EQ(windows.results()->field(names::kText16),
                  QString::fromStdString(number_text(0.5)));
        EXPECT_EQ(windows.results()->field(names::kText9), QString::fromStdString(number_text(2)));
        windows.close_all();
        flush_deletes();
    }
}

// Changes made in the Results window come back only when asked for, after a question.
TEST_F(StudyResultsTest, TakeBackReplacesTheTissuesSamples) {
    StudyWindow* window = liver_in_results();
    change_in_results();
    prompts.reply(MessageAnswer::No);
    trigger(window, study_names::kTakeBack);
    EXPECT_EQ(prompts.messages(),
              QStringList{"replace the samples of liver by the data set of the Results window?"});
    EXPECT_FALSE(window->is_changed());

    prompts.reply(MessageAnswer::Yes);
    trigger(window, study_names::kTakeBack);
    const study::Tissue& liver = window->model()->study().tissues[0];
    EXPECT_EQ(liver.samples[0].animal, "g1a1");
    EXPECT_EQ(liver.samples[0].assays[0].value, 9.5);
    EXPECT_TRUE(window->is_changed());
    prompts.clear_records();
    // Taken back: closing asks only to save.
    prompts.reply(MessageAnswer::No);
    window->close();
    flush_deletes();
    EXPECT_EQ(prompts.messages(), QStringList{"the study has changed: save it??"});
}

// Closing the study while the Results window holds changes of its tissue asks to take them
// back (Yes/No/Cancel) before the save question.
TEST_F(StudyResultsTest, ClosingAsksForChangesMadeInTheResultsWindow) {
    const QString question =
        "liver was changed in the Results window: take it back into the study?";
    StudyWindow* window = liver_in_results();
    change_in_results();
    prompts.reply(MessageAnswer::Cancel);
    window->close();
    EXPECT_EQ(prompts.messages(), QStringList{question});
    EXPECT_EQ(prompts.last_message()->buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(windows.is_open(study_names::kStudyWindow));

    prompts.clear_records();
    prompts.reply(MessageAnswer::Yes);
    prompts.reply(MessageAnswer::Cancel);  // the save question that follows
    window->close();
    EXPECT_EQ(prompts.messages(), (QStringList{question, "the study has changed: save it??"}));
    EXPECT_EQ(window->model()->study().tissues[0].samples[0].assays[0].value, 9.5);

    // Taken back once: the next close asks only to save.
    prompts.clear_records();
    prompts.reply(MessageAnswer::No);
    window->close();
    flush_deletes();
    EXPECT_EQ(prompts.messages(), QStringList{"the study has changed: save it??"});
    EXPECT_FALSE(windows.is_open(study_names::kStudyWindow));
}

TEST_F(StudyResultsTest, PlotsOfEveryTissueWhateverItsSize) {
    const QString path = folder.filePath("with-fat.dalcor");
    study::Study study = examples_study();
    study.tissues.push_back(eight_time_points());
    ASSERT_TRUE(study::write_study_file(path.toStdString(), study));
    StudyWindow* window = open_window();
    ASSERT_TRUE(window->load_study_file(path));

    const struct {
        const char* entry;
        PlotPicture kind;
    } plots[] = {{study_names::kTotalCurve, PlotPicture::TotalCurve},
                 {study_names::kProbability, PlotPicture::Probability},
                 {study_names::kDeviation, PlotPicture::Deviation}};
    window->table()->setCurrentIndex(window->model()->index(2, 0));
    for (const auto& p : plots) {
        trigger(window, p.entry);
        auto found = window->findChildren<StudyPlotWindow*>();
        ASSERT_FALSE(found.isEmpty()) << p.entry;
        StudyPlotWindow* plot = found.back();
        EXPECT_EQ(plot->kind(), p.kind);
        EXPECT_TRUE(plot->isVisible());
        EXPECT_FALSE(plot->surface()->canvas().display_list().empty()) << p.entry;
        EXPECT_EQ(plot->windowTitle(), "muscle: " + plot_picture_name(p.kind) + " (days)");
        plot->close();
        flush_deletes();
    }
    EXPECT_TRUE(prompts.messages().isEmpty());

    // Fat's eight time points are more than the Results window holds: its plots are drawn from
    // its own analysis, and only the Results window refuses it.
    window->table()->setCurrentIndex(window->model()->index(3, 0));
    trigger(window, study_names::kTotalCurve);
    auto found = window->findChildren<StudyPlotWindow*>();
    ASSERT_FALSE(found.isEmpty());
    EXPECT_FALSE(found.back()->surface()->canvas().display_list().empty());
    EXPECT_TRUE(prompts.messages().isEmpty());
    trigger(window, study_names::kOpenInResults);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("the tissue does not fit the Results window: "));
    EXPECT_FALSE(windows.is_open(names::kResultsWindow));
}

// Every control is reached with Tab, and the menus carry mnemonics.
TEST_F(StudyResultsTest, KeyboardReachesEveryControl) {
    StudyWindow* window = window_with_examples();
    window->show();
    QApplication::setActiveWindow(window);
    window->table()->setFocus();
    QList<QWidget*> wanted = {window->table(),
                              window->findChild<QComboBox*>(study_names::kPercentile),
                              window->findChild<QPlainTextEdit*>(study_names::kDataRules)};
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        wanted << button;
    }
    QList<QWidget*> reached;
    for (int i = 0; i < 20; ++i) {
        reached << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* w : wanted) {
        EXPECT_TRUE(reached.contains(w)) << w->objectName().toStdString();
    }
    for (QAction* menu : window->menuBar()->actions()) {
        EXPECT_TRUE(menu->text().startsWith('&')) << menu->text().toStdString();
    }
}

}  // namespace
}  // namespace dalcor::test
