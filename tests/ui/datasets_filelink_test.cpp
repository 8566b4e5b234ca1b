#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>

#include "datasets_fixture.h"
#include "ui/framework/objectnames.h"

// The file that the reports, the summary and the listing name as the source of the data in
// memory: the one whose bytes the data were read from or last written to, never a file that
// only DataSet.path still names after the data changed.
namespace dalcor::test {
namespace {

// sha256sum examples/worked-example.qv: the bytes of victim.qv, a copy of it.
const QString kVictimSha256 = "38a9ec00677b32e6ad0bf80b21797d596867c1a26344a0a127544f096ebb02d4";

class FileLinkJourney : public DataSetsFixture {
  protected:
    FileLinkJourney() { QDir::setCurrent(folder.path()); }
    ~FileLinkJourney() override { QDir::setCurrent(previous_folder); }

    // "open file" and a double-click on `name` in the file list.
    void open_by_list(const QString& name) {
        trigger(results, names::kOpenFile);
        auto* files = results->findChild<QListWidget*>(names::kFile1);
        ASSERT_NE(files, nullptr);
        const auto found = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        double_click(files, found.front());
        ASSERT_GE(state.data.ntot, 6);
    }

    // "new file" with NEW 1, cattle, muscle, 3 groups of 2, typed up to the grid's OK.
    QWidget* type_new_study() {
        QWidget* input = type_new_shape({"NEW 1", "", "cattle", "muscle"}, "6", {"2", "2", "2"});
        if (!input) {
            return nullptr;
        }
        click(input, names::kCommand1);
        QWidget* grid = windows.find(names::kRawDataWindow);
        EXPECT_NE(grid, nullptr);
        const char* const times[] = {"1", "3", "7"};
        const char* const concs[3][2] = {{"40", "30"}, {"9", "12"}, {"1", "2"}};
        for (int g = 1; g <= 3; ++g) {
            type(grid, QString("Text8_%1").arg(g - 1), times[g - 1]);
            for (int a = 1; a <= 2; ++a) {
                type(grid, QString("Text%1_%2").arg(g).arg(a - 1), concs[g - 1][a - 1]);
            }
        }
        return grid;
    }

    void analyse() {
        prompts.answer("0,5");
        trigger(results, names::kSetMrl);
        trigger(results, names::kAnalyse);
        ASSERT_TRUE(results_match(state, ResultBasis::Everything));
        prompts.clear_records();
    }

    // Prints with `entry` (to a PDF, as the fixture's printing is set up) and returns its text.
    QString printed_text(const char* entry) {
        prompts.clear_records();
        trigger(results, entry);
        const QString shown = prompts.messages().value(0);
        const QString prefix = "the printout was saved as ";
        EXPECT_TRUE(shown.startsWith(prefix)) << shown.toStdString();
        QProcess text;
        text.start("pdftotext", {"-layout", shown.mid(prefix.size()).chopped(4), "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        prompts.clear_records();
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    QStringList summary_texts() {
        prompts.clear_records();
        trigger(results, names::kShowSummary);
        QStringList texts;
        if (QWidget* summary = windows.find(names::kSummaryWindow)) {
            for (const QLabel* label : summary->findChildren<QLabel*>()) {
                texts << label->text();
            }
        }
        EXPECT_FALSE(texts.isEmpty()) << prompts.messages().join(", ").toStdString();
        return texts;
    }

    QString previous_folder = QDir::currentPath();
};

TEST_F(FileLinkJourney, AStudyTypedOverAnOpenedFileAndNotSavedNamesNoFile) {
    const QString victim = folder.filePath("victim.qv");
    ASSERT_TRUE(QFile::copy(QString(DALCOR_EXAMPLES) + "/worked-example.qv", victim));
    open_by_list("victim.qv");
    QWidget* grid = type_new_study();
    ASSERT_NE(grid, nullptr);

    // OK; "save this file??" Yes; Enter at the name (victim.qv); "file exists: replace it?" No;
    // Escape at the name asked again.
    prompts.reply(MessageAnswer::Yes);
    prompts.answer(victim);
    prompts.reply(MessageAnswer::No);
    prompts.answer(QString());
    click(grid, names::kCommand1);
    flush_deletes();
    EXPECT_EQ(prompts.messages(), QStringList({"save this file??", "file exists: replace it?"}));
    EXPECT_EQ(prompts.last_message()->default_button, MessageAnswer::No);
    EXPECT_TRUE(prompts.script_done());
    EXPECT_EQ(field(names::kText18), "victim.qv");
    EXPECT_EQ(state.data.exp_no, "NEW 1");

    analyse();
    const QString assessment = printed_text(names::kPrintAssessment);
    EXPECT_TRUE(assessment.contains("NEW 1")) << assessment.toStdString();
    EXPECT_TRUE(assessment.contains(QRegularExpression("Data file\\s+not saved")))
        << assessment.toStdString();
    EXPECT_FALSE(assessment.contains("victim")) << assessment.toStdString();
    EXPECT_FALSE(assessment.contains("SHA-256")) << assessment.toStdString();
    EXPECT_FALSE(assessment.contains(kVictimSha256.left(16)));

    const QString report = printed_text(names::kPrintReport);
    EXPECT_TRUE(report.contains("report of : not saved")) << report.toStdString();
    EXPECT_FALSE(report.contains("victim")) << report.toStdString();

    const QStringList summary = summary_texts();
    EXPECT_TRUE(summary.contains("Summary of the analysis")) << summary.join("|").toStdString();
    EXPECT_TRUE(summary.contains("not saved")) << summary.join("|").toStdString();
    EXPECT_FALSE(summary.join("|").contains("victim")) << summary.join("|").toStdString();
}

TEST_F(FileLinkJourney, AnOpenedAndAResavedFileAreNamedWithTheDigestOfTheirBytes) {
    const QString victim = folder.filePath("victim.qv");
    ASSERT_TRUE(QFile::copy(QString(DALCOR_EXAMPLES) + "/worked-example.qv", victim));
    open_by_list("victim.qv");
    analyse();
    QString assessment = printed_text(names::kPrintAssessment);
    EXPECT_TRUE(assessment.contains(QRegularExpression("Data file\\s+victim.qv")))
        << assessment.toStdString();
    EXPECT_TRUE(assessment.contains(kVictimSha256)) << assessment.toStdString();
    EXPECT_TRUE(printed_text(names::kPrintReport).contains("report of : " + victim));

    // The same study written to another file is named by that file and its own bytes.
    const QString copy = folder.filePath("copy.qv");
    prompts.answer(copy);
    trigger(results, names::kSaveFileAs);
    ASSERT_TRUE(QFile::exists(copy));
    QProcess digest;
    digest.start("sha256sum", {copy});
    ASSERT_TRUE(digest.waitForFinished(30000));
    const QString copy_sha256 = QString::fromLatin1(digest.readAllStandardOutput()).left(64);
    assessment = printed_text(names::kPrintAssessment);
    EXPECT_TRUE(assessment.contains(QRegularExpression("Data file\\s+copy.qv")))
        << assessment.toStdString();
    EXPECT_TRUE(assessment.contains(copy_sha256)) << assessment.toStdString();
    const QStringList summary = summary_texts();
    EXPECT_TRUE(summary.contains("Summary of the analysis of copy.qv"))
        << summary.join("|").toStdString();
    EXPECT_TRUE(summary.contains(copy)) << summary.join("|").toStdString();
}

}  // namespace
}  // namespace dalcor::test
