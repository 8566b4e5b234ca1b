/*
 * Drives the spreadsheet import and export commands of the Results window, and the dialog that
 * asks about values below the limit. The command tests queue the user's answers in prompts, then
 * trigger an action or click a button; the command uses the answers in order and leaves records of
 * what it asked, which the test reads back. An answer must therefore be queued before the trigger
 * or click that needs it. An import first fills the grid window invoer1; Command1 there takes the
 * study over into state, Command2 drops it.
 */
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include "data/csv/csvexport.h"
#include "data/sha256.h"
#include "datasets_fixture.h"
#include "support/filebytes.h"
#include "support/samedata.h"
#include "ui/framework/belowlimitdialog.h"

// "import CSV..." and "export CSV..." of the Results window.
namespace dalcor::test {
namespace {

QString csv_fixture(const char* name) {
    return QString(DALCOR_FIXTURES) + "/csv/" + name;
}

// The first argument counts from 1 but the box name counts from 0, and the group comes first in
// the name: conc_box(3, 2) gives "Text2_2", the box of state.data.conc[3][2].
QString conc_box(int a, int g) {
    return QString("Text%1_%2").arg(g).arg(a - 1);
}

class CsvCommandsTest : public DataSetsFixture {
  protected:
    // The path is queued first because the command asks for it while trigger runs. Further answers
    // the import needs, such as the below-limit choice, must be queued by the caller beforehand.
    // Callers check the result for null before they use the grid.
    QWidget* import_file(const QString& path) {
        prompts.choose(path);
        trigger(results, "import_csv");
        return windows.find("invoer1");
    }

    // A spreadsheet in the scratch folder with all four study texts and 3 groups of 2.
    QString put_csv(const char* name, const char* experiment, double scale) const {
        // With these text rows in the file the import has no question left but the file itself, so
        // tests built on it need no answers for the texts.
        std::string bytes = std::string("experiment,") + experiment +
                            "\ndate,2024\nspecies,pig\ntissue,liver\ntime,concentration\n";
        const double rows[][2] = {{1, 10}, {1, 8}, {2, 5}, {2, 4}, {4, 1}, {4, 2}};
        for (const auto& row : rows) {
            // Only the concentration is scaled, so two files made with different scales can be
            // told apart in the grid: the first row gives 10 at scale 1 and 30 at scale 3.
            bytes += std::to_string(row[0]) + "," + std::to_string(row[1] * scale) + "\n";
        }
        put_file(scratch(name), bytes);
        return QString::fromStdString(scratch(name));
    }
};

TEST_F(CsvCommandsTest, ImportShowsTheStudyInTheGridUntilOkAcceptsIt) {
    prompts.answer_below_limit(BelowLimitAnswer{0.05, BelowLimitRule::Half});
    const QString path = csv_fixture("semicolon-decimal-comma-bom.csv");
    QWidget* grid = import_file(path);
    ASSERT_NE(grid, nullptr);

    // Record 0 is the file dialog, so the below-limit question is record 1.
    const PromptRecord& question = prompts.records()[1];
    ASSERT_EQ(question.kind, PromptRecord::Kind::BelowLimit);
    EXPECT_EQ(question.below_limit.cells, 3);
    EXPECT_TRUE(question.below_limit.needs_limit);
    // The file gives all four texts: nothing else is asked.
    EXPECT_TRUE(prompts.asked().isEmpty());
    // The rule Half turns the limit 0.05 into 0.025 for the 3 cells counted in the question.
    EXPECT_EQ(prompts.messages(),
              QStringList{"3 values below the limit of quantification 0.05 were set to 0.025"});
    // The boxes show numbers with a leading space and no zero before the decimal point, so 0.025
    // reads " .025". The comparison is on the exact text.
    EXPECT_EQ(box(grid, "Text8_2")->text(), " 7");
    EXPECT_EQ(box(grid, conc_box(3, 2))->text(), " .025");
    EXPECT_EQ(box(grid, conc_box(2, 3))->text(), " .061");
    EXPECT_FALSE(action(grid, names::kAddAnimal)->isEnabled());
    // Until "OK" the study is only in the grid.
    EXPECT_EQ(field("Text10"), "");
    EXPECT_EQ(state.data.ntot, 0);

    // OK asks whether to save the study. No still takes the data over into state, but no file is
    // written, which is why source is empty below.
    prompts.reply(MessageAnswer::No);
    click(grid, "Command1");
    EXPECT_FALSE(windows.is_open("invoer1"));
    EXPECT_EQ(field("Text10"), "EX 12");
    EXPECT_EQ(field("Text14"), "9");
    EXPECT_EQ(field("Text18"), "semicolon-decimal-comma-bom.qv");
    EXPECT_FALSE(state.flags.new_data);
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once);
    EXPECT_EQ(state.data.conc[3][2], 0.025);
    EXPECT_EQ(state.data.group_time[3], 7);
    EXPECT_FALSE(state.data.source.has_value());
}

TEST_F(CsvCommandsTest, SavingAnImportProposesItsNameWithDotQv) {
    QWidget* grid = import_file(put_csv("study.csv", "CSV 1", 1));
    ASSERT_NE(grid, nullptr);
    const QString proposed = QString::fromStdString(scratch("study.qv"));
    prompts.reply(MessageAnswer::Yes);
    prompts.answer(proposed);  // Enter at the proposed name
    click(grid, "Command1");
    // The name question being the last record also shows that nothing came after it, such as a
    // question about replacing a file.
    ASSERT_EQ(prompts.records().back().kind, PromptRecord::Kind::Ask);
    EXPECT_EQ(prompts.records().back().default_answer, proposed);
    EXPECT_EQ(prompts.messages(), QStringList{"save this file??"});
    EXPECT_FALSE(windows.is_open("invoer1"));
    EXPECT_EQ(field("Text18"), "study.qv");
    ASSERT_TRUE(state.data.source.has_value());
    EXPECT_EQ(state.data.source->path, proposed.toStdString());
    // The stored hash has to be that of the bytes now on disk, so it is computed afresh from the
    // saved file.
    EXPECT_EQ(state.data.source->sha256, sha256_hex(file_bytes(scratch("study.qv"))));
}

// Import, OK and save; then import another spreadsheet and cancel it in the grid.
TEST_F(CsvCommandsTest, CancelOfAnImportLeavesTheStudyInMemoryAsItWas) {
    QWidget* grid = import_file(put_csv("study.csv", "CSV 1", 1));
    ASSERT_NE(grid, nullptr);
    prompts.reply(MessageAnswer::Yes);
    prompts.answer(QString::fromStdString(scratch("study.qv")));
    click(grid, "Command1");
    // The answers go to the two triggers below in this order: "0,5", with a decimal comma, becomes
    // the MRL 0.5, and "2" becomes the factor.
    prompts.answers({"0,5", "2"});
    trigger(results, names::kSetMrl);
    trigger(results, names::kSetFactor);
    flush_deletes();
    const QString boxes[] = {"Text9",  "Text10", "Text11", "Text12", "Text13",
                             "Text14", "Text15", "Text16", "Text18"};
    QStringList shown;
    for (const QString& name : boxes) {
        shown << field(name);
    }
    // Makes sure the factor has reached its field before the comparison; a snapshot of untouched
    // fields would prove little.
    ASSERT_EQ(shown.first(), " 2");
    // A copy of the whole state, taken before the second import starts, so later changes to state
    // do not reach it.
    const AppState before = state;

    grid = import_file(put_csv("second.csv", "CSV 2", 3));
    ASSERT_NE(grid, nullptr);
    // 10 times the scale 3: the grid holds the second study while state must still hold the first.
    EXPECT_EQ(box(grid, conc_box(1, 1))->text(), " 30");
    click(grid, "Command2");
    flush_deletes();
    EXPECT_FALSE(windows.is_open("invoer1"));
    QStringList after;
    for (const QString& name : boxes) {
        after << field(name);
    }
    EXPECT_EQ(after, shown);
    expect_same_data(state.data, before.data);
    EXPECT_EQ(state.data.path, before.data.path);
    ASSERT_TRUE(state.data.source.has_value());
    EXPECT_EQ(state.data.source->sha256, before.data.source->sha256);
    EXPECT_EQ(state.settings.factor, 2);
    EXPECT_EQ(state.settings.mrl, 0.5);
    EXPECT_FALSE(state.flags.new_data);

    // Messages from the imports would otherwise be counted as messages of the analysis. The
    // analysis itself shows that the study kept after the cancel is still complete enough to
    // compute with.
    prompts.clear_records();
    trigger(results, names::kAnalyse);
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(", ").toStdString();
    EXPECT_TRUE(results_match(state, ResultBasis::Everything));
}

TEST_F(CsvCommandsTest, MissingTextsAreAskedAndTakenOverByOk) {
    prompts.answer_below_limit(BelowLimitAnswer{0.05, BelowLimitRule::Limit});
    // One answer for each missing text, in the order in which they are asked. The empty third
    // answer is accepted and leaves the species blank; it does not cancel the import.
    prompts.answers({"EX 9", "2024", "", "muscle"});
    QWidget* grid = import_file(csv_fixture("long-censored.csv"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(prompts.asked(), QStringList({"Exp No:", "Date:", "Species:", "Sample Tissue:"}));
    // Records 0 and 1 are the file dialog and the below-limit question, so the first text question
    // is record 2.
    EXPECT_EQ(prompts.records()[2].title, "Input");
    // The rule Limit puts in the limit itself, 0.05, where Half would have given 0.025.
    EXPECT_EQ(box(grid, conc_box(2, 2))->text(), " .05");

    prompts.reply(MessageAnswer::No);
    click(grid, "Command1");
    EXPECT_EQ(state.data.exp_no, "EX 9");
    EXPECT_EQ(state.data.tissue, "muscle");
    EXPECT_EQ(field("Text12"), "");
    EXPECT_EQ(field("Text13"), "muscle");
}

TEST_F(CsvCommandsTest, RefusedOrCancelledImportsChangeNothing) {
    make_data_set({{10, 8, 9}, {5, 4, 4.5}, {1.2, 1.5, 1}}, {1, 2, 4});
    state.data.path = scratch("kept.qv");
    const DataSet before = state.data;
    QFile bad(folder.filePath("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The header counts as row 1, so the "x" after "2," stands in row 4, column 2, as the message
    // must say.
    bad.write("time,concentration\n1,2\n1,3\n2,x\n2,1\n3,1\n3,2\n");
    bad.close();

    import_file(bad.fileName());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("file cannot be imported!!!\nrow 4, column 2"))
        << prompts.messages()[0].toStdString();

    // An empty optional stands for cancelling the below-limit question, which must end the import
    // before a grid opens.
    prompts.answer_below_limit(std::nullopt);
    import_file(csv_fixture("long-censored.csv"));

    import_file(QString());  // the file dialog cancelled
    EXPECT_FALSE(windows.is_open("invoer1"));
    EXPECT_EQ(state.data.ntot, before.ntot);
    EXPECT_EQ(state.data.path, before.path);
    EXPECT_EQ(state.data.conc[2][3], before.conc[2][3]);
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once);
    // No queued answer is left over, so each of the three imports did reach the question it was
    // meant to stop at.
    EXPECT_TRUE(prompts.script_done());
}

TEST_F(CsvCommandsTest, ExportWritesTheDataSetUnderTheProposedName) {
    load_example();
    const QString target = folder.filePath("out.csv");
    prompts.choose(target);
    trigger(results, "export_csv");
    // The single record is the file dialog: a target that does not exist yet needs no question
    // about replacing it.
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].file_choice, FileChoice::Save);
    EXPECT_TRUE(prompts.records()[0].default_answer.endsWith("/worked-example.csv"));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), write_csv(state.data));

    prompts.clear_records();
    // A folder cannot be opened for writing, which forces the failure message without depending on
    // file permissions.
    prompts.choose(folder.path());  // a folder, not a file
    trigger(results, "export_csv");
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("file could not be saved!!!\n"));

    // No file is queued here, because the command has to stop before it opens the file dialog.
    state.data.ntot = 0;
    prompts.clear_records();
    trigger(results, "export_csv");
    EXPECT_EQ(prompts.messages(), QStringList{"there is nothing to save!!!"});
}

// After an import the study's own name with ".csv" is the spreadsheet it came from.
TEST_F(CsvCommandsTest, ExportProposesANameThatDoesNotExistYet) {
    QWidget* grid = import_file(put_csv("study.csv", "CSV 1", 1));
    ASSERT_NE(grid, nullptr);
    prompts.reply(MessageAnswer::No);
    click(grid, "Command1");
    for (const char* name : {"study-export.csv", "study-export-2.csv", "study-export-3.csv"}) {
        prompts.clear_records();
        // Cancels the dialog, so the export writes nothing and the test itself decides which names
        // exist.
        prompts.choose(QString());
        trigger(results, "export_csv");
        ASSERT_EQ(prompts.records().size(), 1u);
        EXPECT_EQ(prompts.records()[0].default_answer, folder.filePath(name));
        // Occupies the name just proposed, so the next round has to move on: study-export.csv,
        // then study-export-2.csv, then study-export-3.csv.
        put_file(scratch(name), "taken");
    }
}

TEST_F(CsvCommandsTest, ExportAsksBeforeReplacingAFile) {
    load_example();
    const QString existing = folder.filePath("old.csv");
    {
        // The inner block closes the file, so "old" is on disk before the export looks at it.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // No keeps the file and asks for another name; Cancel of that writes nothing.
    prompts.choose(existing);
    prompts.reply(MessageAnswer::No);
    prompts.choose("");
    trigger(results, "export_csv");
    EXPECT_EQ(prompts.messages(), QStringList{"file exists: replace it?"});
    // With No as the default button, pressing Enter without reading keeps the existing file.
    EXPECT_EQ(prompts.last_message()->default_button, MessageAnswer::No);
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // Must be closed here, since a QFile that is already open cannot be opened again for the
    // second check.
    old.close();

    prompts.clear_records();
    prompts.choose(existing);
    prompts.reply(MessageAnswer::Yes);
    trigger(results, "export_csv");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll().toStdString(), write_csv(state.data));
    EXPECT_TRUE(prompts.script_done());
}

TEST(BelowLimitDialogTest, OkWaitsForALimitAboveZero) {
    BelowLimitDialog dialog(BelowLimitQuestion{3, true});
    auto* limit = dialog.findChild<QLineEdit*>("loq");
    ASSERT_NE(limit, nullptr);
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    // Zero, a negative number, plain text and a "<" before the number each leave OK disabled and
    // limit() empty, so the dialog cannot be accepted without a usable limit.
    for (const char* refused : {"0", "-1", "x", "<0.05"}) {
        limit->setText(refused);
        EXPECT_FALSE(ok->isEnabled()) << refused;
        EXPECT_FALSE(dialog.limit().has_value()) << refused;
    }
    limit->setText("0,05");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.limit(), 0.05);
    // Half is the rule in force until the user picks another.
    EXPECT_EQ(dialog.rule(), BelowLimitRule::Half);
    dialog.findChild<QRadioButton*>("drop")->setChecked(true);
    EXPECT_EQ(dialog.rule(), BelowLimitRule::Drop);

    // When the limit is already known there is no field for it, and OK is enabled from the start.
    BelowLimitDialog given(BelowLimitQuestion{2, false});
    EXPECT_EQ(given.findChild<QLineEdit*>("loq"), nullptr);
    EXPECT_TRUE(given.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
}

}  // namespace
}  // namespace dalcor::test
