/*
 * Drives the results window by command name and checks what is left behind: box texts and colours,
 * open windows, recorded prompts and files on disk. The tests share one pattern: put the program
 * in a known state, queue the scripted answers, trigger the command, then compare. Answers have to
 * be queued before the trigger, because the command asks for them while it runs. The prompt
 * records pile up across commands, so they are cleared between steps wherever a check compares the
 * whole list of messages.
 */
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

#include "data/numbertext.h"
#include "ui/framework/objectnames.h"
#include "ui/shell/resultswindow.h"
#include "uifixture.h"

// Results that belong to other data or settings: shown greyed until the next run, never printed
// or plotted; and files that are never replaced without asking.
namespace dalcor::test {
namespace {

// Compared with the tool tip as a whole, so a change of wording in the window has to be made here
// too.
const QString kStaleTip =
    "from the previous analysis; the data or settings have changed: press Analyse";

// The members are public because the lambdas in the tables below reach them through a
// StaleResultsTest reference; a test body is a derived class, and C++ grants it no protected
// access through a reference to its base.
class StaleResultsTest : public UiFixture {
  public:
    void SetUp() override { results = open_as<ResultsWindow>(names::kResultsWindow); }

    using UiFixture::trigger;
    // Declaring this overload would hide the inherited ones, hence the using-declaration above;
    // the call inside goes to the inherited form that takes a window name first.
    void trigger(const char* name) { trigger(names::kResultsWindow, name); }

    // For a command that asks one question: the answer goes into the queue first and is taken
    // while the command runs.
    void set(const char* command, const QString& answer) {
        prompts.answer(answer);
        trigger(command);
    }

    // Leaves an analysed example with MRL 0.5 and empty prompt records, so the caller's later
    // checks see only what its own commands show.
    void analyse_example() {
        load_example();
        results->show_data_fields();
        set(names::kSetMrl, "0.5");
        trigger(names::kAnalyse);
        prompts.clear_records();
    }

    QLineEdit* box(const char* name) const { return results->findChild<QLineEdit*>(name); }
    // Wants both signs at once, the tip and a text colour other than black. The Disabled palette
    // group is the one read. This is not the plain opposite of looks_current: a box with only one
    // of the two signs fails both, so a half-marked box is caught either way.
    bool looks_stale(const char* name) const {
        const QLineEdit* b = box(name);
        return b->toolTip() == kStaleTip &&
               b->palette().color(QPalette::Disabled, QPalette::Text) != QColor(Qt::black);
    }
    bool looks_current(const char* name) const {
        const QLineEdit* b = box(name);
        return b->toolTip().isEmpty() &&
               b->palette().color(QPalette::Disabled, QPalette::Text) == QColor(Qt::black);
    }

    // Gives an empty string when no message was shown, so a comparison fails with a readable text
    // instead of reading through a null pointer.
    QString last_message() const {
        const PromptRecord* m = prompts.last_message();
        return m ? m->text : QString();
    }

    // Points at the window opened last; a test that closes all windows has to open a new one and
    // assign it here again.
    ResultsWindow* results = nullptr;
};

TEST_F(StaleResultsTest, ResultsGreyAfterEachChangeAndComeBackAfterTheNextRun) {
    struct Change {
        const char* name;
        std::function<void(StaleResultsTest&)> make;
    };
    // Each entry changes one input to a value other than the one just analysed, such as MRL 0.4
    // after the 0.5 set by analyse_example.
    const Change changes[] = {
        {"factor", [](StaleResultsTest& t) { t.set(names::kSetFactor, "2"); }},
        {"MRL", [](StaleResultsTest& t) { t.set(names::kSetMrl, "0.4"); }},
        {"tmax", [](StaleResultsTest& t) { t.set(names::kSetTmax, "40"); }},
        {"99%",
         [](StaleResultsTest& t) {
             t.results->findChild<QRadioButton*>(names::kOption2)->click();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Each round starts from the same settings, so a change made in one round cannot leak into
        // the next; the 6.27 below confirms that starting point.
        apply_start_values(state);
        state.settings.percentile = Percentile::P95;
        results->rebuild();
        analyse_example();
        ASSERT_NEAR(shown_withdrawal_time(state.results), 6.27, 1e-9);
        const QString sstot = results->field(names::kText1);
        for (const char* name : {names::kText1, names::kText7, names::kText17, names::kText25}) {
            EXPECT_TRUE(looks_current(name)) << name;
        }

        change.make(*this);
        EXPECT_EQ(results->field(names::kText1), sstot) << "the texts stay";
        for (const char* name : {names::kText1, names::kText7, names::kText17, names::kText25}) {
            EXPECT_TRUE(looks_stale(name)) << name;
        }
        EXPECT_TRUE(looks_current(names::kText14)) << "data fields are never stale";

        trigger(names::kAnalyse);
        prompts.clear_records();
        for (const char* name : {names::kText1, names::kText7, names::kText17, names::kText25}) {
            EXPECT_TRUE(looks_current(name)) << name;
        }
    }
}

// Analyse with tmax 5 (no withdrawal time up to 5), set tmax 50, print report: the report
// would show "QV= -1" for data that have a withdrawal time, so it is refused until the next run.
TEST_F(StaleResultsTest, AReportIsRefusedOnceTmaxChangedAndPrintedAfterTheNextRun) {
    load_example();
    results->show_data_fields();
    set(names::kSetMrl, "0.5");
    set(names::kSetTmax, "5");
    trigger(names::kAnalyse);
    // The withdrawal time of these data is 6.27, beyond a tmax of 5, so the box shows -1.
    EXPECT_EQ(results->field(names::kText17), "-1");
    set(names::kSetTmax, "50");

    prompts.clear_records();
    trigger(names::kPrintReport);
    EXPECT_EQ(prompts.messages(), QStringList{"analyse the data file!!!"});
    // The message alone would not prove the refusal; the empty folder shows that no printout was
    // written either.
    EXPECT_TRUE(QDir(pdf_folder.path()).isEmpty());
    prompts.clear_records();
    trigger(names::kShowTotalPlot);
    EXPECT_EQ(prompts.messages(), QStringList{"analyse the data file!!!"});
    EXPECT_FALSE(windows.is_open(names::kTotalCurvePlot));

    prompts.clear_records();
    trigger(names::kAnalyse);
    EXPECT_NEAR(shown_withdrawal_time(state.results), 6.27, 1e-9);
    trigger(names::kPrintReport);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(last_message().startsWith("the printout was saved as "))
        << last_message().toStdString();

    // tmax 5 after a run that found 6.27: "Analyse" recomputes instead of keeping 6.27.
    set(names::kSetTmax, "5");
    trigger(names::kAnalyse);
    EXPECT_EQ(results->field(names::kText17), "-1");
}

// e^icpt = 1: the intercept is exactly 0, and the run is still a run.
TEST_F(StaleResultsTest, ARunWhoseInterceptIsZeroCanBeReported) {
    DataSet& data = state.data;
    data.ntot = 12;
    data.gtot = 3;
    // Animals 1 and 3 of a group get the first number, 2 and 4 the second. The products are 1,
    // 0.25 and 0.0625, so the geometric means are 1, 0.5 and 0.25 at times 0, 1 and 2: halving per
    // time step, a straight line in logarithms that passes through ln 1 = 0 at time 0.
    const double pairs[3][2] = {{1.25, 0.8}, {0.625, 0.4}, {0.3125, 0.2}};
    for (int g = 1; g <= 3; ++g) {
        data.group_size[g] = 4;
        data.group_time[g] = g - 1;
        for (int a = 1; a <= 4; ++a) {
            data.conc[a][g] = pairs[g - 1][(a - 1) % 2];
        }
    }
    // No file is read in this test, so it sets these two flags itself before the commands run.
    state.flags.start_state = false;
    state.flags.file_loaded = FileLoaded::Once;
    set(names::kSetMrl, "0.1");
    trigger(names::kAnalyse);
    // An exact comparison on purpose: an intercept merely close to zero would not exercise this
    // case.
    ASSERT_EQ(state.results.icpt, 0);
    prompts.clear_records();
    trigger(names::kPrintReport);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(last_message().startsWith("the printout was saved as "))
        << last_message().toStdString();
}

TEST_F(StaleResultsTest, NewFileOpenFileAndAShapeEditCloseOpenPlots) {
    struct Step {
        const char* name;
        std::function<void(StaleResultsTest&)> make;
    };
    const Step steps[] = {
        {"new file", [](StaleResultsTest& t) { t.trigger(names::kNewFile); }},
        {"open file", [](StaleResultsTest& t) { t.trigger(names::kOpenFile); }},
        {"add animal",
         [](StaleResultsTest& t) {
             t.trigger(names::kShowRawData);
             t.prompts.answer("1");
             t.trigger(names::kRawDataWindow, names::kAddAnimal);
         }},
        {"delete animal",
         [](StaleResultsTest& t) {
             t.trigger(names::kShowRawData);
             t.prompts.answers({"1", "2"});
             t.trigger(names::kRawDataWindow, names::kDeleteAnimal);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Closing the windows makes the old results pointer useless, so the deletions are flushed
        // and a new window is opened before the next step is tried.
        windows.close_all();
        flush_deletes();
        apply_start_values(state);
        state.settings.percentile = Percentile::P95;
        state.flags.analysed = false;
        results = open_as<ResultsWindow>(names::kResultsWindow);
        analyse_example();
        for (const char* plot :
             {names::kShowTotalPlot, names::kShowProbabilityPlot, names::kShowDeviationPlot}) {
            trigger(plot);
        }
        // Without these the checks after the step would also pass if the plots had never opened.
        ASSERT_TRUE(windows.is_open(names::kTotalCurvePlot));
        ASSERT_TRUE(windows.is_open(names::kProbabilityPlot));
        ASSERT_TRUE(windows.is_open(names::kDeviationPlot));
        step.make(*this);
        EXPECT_FALSE(windows.is_open(names::kTotalCurvePlot));
        EXPECT_FALSE(windows.is_open(names::kProbabilityPlot));
        EXPECT_FALSE(windows.is_open(names::kDeviationPlot));
        // Adding an animal takes one answer and deleting one takes two; a leftover would mean that
        // the command stopped before asking everything.
        EXPECT_TRUE(prompts.script_done());
        prompts.clear_records();
    }
}

// After "new file" the name question proposes the previous study's path: Enter must not
// replace that study unasked, and No asks for another name.
TEST_F(StaleResultsTest, ANewDataSetSavedOverAnotherStudyAsksFirst) {
    QTemporaryDir folder;
    const QString previous = folder.filePath("previous.qv");
    ASSERT_TRUE(QFile::copy(QString(DALCOR_EXAMPLES) + "/worked-example.qv", previous));
    load_file(previous.toStdString());
    state.flags.path_holds_data = true;
    QFile original(previous);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray kept = original.readAll();
    original.close();

    trigger(names::kNewFile);
    QWidget* input = windows.find(names::kNewDataDialog);
    ASSERT_NE(input, nullptr);
    // A failed ASSERT inside this lambda leaves only the lambda; the test itself goes on with the
    // next box.
    const auto type = [](QWidget* w, const QString& name, const QString& text) {
        auto* b = w->findChild<QLineEdit*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        b->setText(text);
    };
    type(input, names::kText14, "6");
    type(input, names::kText15, "3");
    // Three groups of 2 animals match the total of 6 typed above.
    for (int g = 0; g < 3; ++g) {
        type(input, QString::fromStdString(names::group_size_box(g + 1)), "2");
    }
    input->findChild<QPushButton*>(names::kCommand1)->click();
    QWidget* grid = windows.find(names::kRawDataWindow);
    ASSERT_NE(grid, nullptr);
    for (int g = 1; g <= 3; ++g) {
        type(grid, QString::fromStdString(names::time_box(g)), QString::number(g));
        type(grid, QString::fromStdString(names::concentration_box(g, 1)), "3");
        type(grid, QString::fromStdString(names::concentration_box(g, 2)), "2");
    }
    // "save this file??" Yes; the proposed name; "file exists: replace it?" No; another name.
    const QString other = folder.filePath("new-study.qv");
    // Replies serve the Yes/No messages and answers the name questions, so the two kinds
    // interleave: Yes to saving, the old path, No to replacing, then the new path.
    prompts.clear_records();
    prompts.reply(MessageAnswer::Yes);
    prompts.answer(previous);
    prompts.reply(MessageAnswer::No);
    prompts.answer(other);
    grid->findChild<QPushButton*>(names::kCommand1)->click();
    EXPECT_EQ(prompts.messages(), QStringList({"save this file??", "file exists: replace it?"}));
    EXPECT_EQ(prompts.asked(), QStringList({"enter datasetname", "enter datasetname"}));
    EXPECT_TRUE(prompts.script_done());
    // Read from disk again and compared byte for byte with the copy taken before "new file".
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), kept);
    original.close();
    EXPECT_TRUE(QFileInfo(other).isFile());
    EXPECT_EQ(QString::fromStdString(state.data.path), other);

    // Its own file is saved again without a question.
    prompts.clear_records();
    trigger(names::kSaveFile);
    EXPECT_TRUE(prompts.records().empty());
}

// A file chosen with "Print to File": the first printout asks before replacing it, the next
// ones get numbered names, and No asks for another name.
TEST_F(StaleResultsTest, PrintoutsToAChosenFileNeverReplaceOneSilently) {
    analyse_example();
    const QString chosen = QDir(pdf_folder.path()).filePath("study.pdf");
    QFile existing(chosen);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("an older document");
    existing.close();
    printing.choose_output_file(chosen);

    // No to replacing leads to the name question, and the empty answer there cancels the printout.
    prompts.reply(MessageAnswer::No);
    prompts.answer("");
    trigger(names::kPrintReport);
    EXPECT_EQ(prompts.messages(), QStringList{"file exists: replace it?"});
    EXPECT_EQ(prompts.asked(), QStringList{"enter file name"});
    // 17 is the length of "an older document", so an unchanged size means the old file is still in
    // place.
    EXPECT_EQ(QFileInfo(chosen).size(), 17) << "cancelled: nothing printed";

    prompts.clear_records();
    prompts.reply(MessageAnswer::Yes);
    trigger(names::kPrintReport);
    EXPECT_EQ(last_message(), "the printout was saved as " + chosen + " !!!");
    EXPECT_GT(QFileInfo(chosen).size(), 17);

    // The numbering carries on across different print commands: the data file goes to study-2.pdf
    // and the next report to study-3.pdf. The full message list also shows that no replace
    // question came up for the second printout.
    prompts.clear_records();
    trigger(names::kPrintFile);
    const QString second = QDir(pdf_folder.path()).filePath("study-2.pdf");
    EXPECT_EQ(prompts.messages(), QStringList{"the printout was saved as " + second + " !!!"});
    prompts.clear_records();
    trigger(names::kPrintReport);
    EXPECT_EQ(last_message(), "the printout was saved as " +
                                  QDir(pdf_folder.path()).filePath("study-3.pdf") + " !!!");
}

}  // namespace
}  // namespace dalcor::test
