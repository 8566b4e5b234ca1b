#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include "study_fixture.h"
#include "ui/summary/summarycontent.h"

namespace dalcor::test {
namespace {

using Column = StudyTableModel::Column;

// Gives the text a time cell must show: fixed notation, so 7 becomes "7.00", and an empty string
// when no time was found.
QString two_decimals(const std::optional<double>& time) {
    return time ? QString::number(*time, 'f', 2) : QString();
}

// The bare number without a unit, since the column heading carries the unit; no period is an empty
// cell, not 0.
QString whole(const std::optional<int>& period) {
    return period ? QString::number(*period) : QString();
}

class StudyTableTest : public StudyFixture {};

// Each row shows its example's figures as the example analysed alone gives them, and the tests
// in the summary window's words.
TEST_F(StudyTableTest, RowsOfTheThreeExamplesJoined) {
    StudyWindow* window = window_with_examples();
    ASSERT_EQ(window->model()->rowCount(), 3);
    const QString shapes[] = {"3 × 3", "5 × 4-6", "7 × 15"};
    for (int row = 0; row < 3; ++row) {
        const ExampleTissue& t = kExampleTissues[row];
        SCOPED_TRACE(t.file);
        const regulatory::RegulatoryFigures alone = figures_alone(t);
        EXPECT_EQ(cell(window, row, Column::TissueName), t.name);
        EXPECT_EQ(cell(window, row, Column::Mrl), QString::number(t.mrl) + " mg/kg");
        EXPECT_EQ(cell(window, row, Column::Shape), shapes[row]);
        EXPECT_EQ(cell(window, row, Column::WithdrawalTime), two_decimals(alone.withdrawal_time));
        EXPECT_EQ(cell(window, row, Column::WithdrawalPeriod), whole(alone.withdrawal_period_days));
        EXPECT_EQ(cell(window, row, Column::ExactTime), two_decimals(alone.exact_withdrawal_time));
        EXPECT_EQ(cell(window, row, Column::ExactPeriod),
                  whole(alone.exact_withdrawal_period_days));
        const SummaryContent summary = summary_content(AppState{}, alone);
        ASSERT_EQ(summary.tests.size(), 4);
        // One column a test: the p-value and its mark (every example's tests keep their
        // hypotheses), the verdict in words as its tooltip.
        for (int test = 0; test < 4; ++test) {
            const QModelIndex index = window->model()->index(row, Column::LackOfFit + test);
            EXPECT_EQ(cell(window, row, Column::LackOfFit + test),
                      summary.tests[test].p + QStringLiteral(" ✓"));
            const QString tip = window->model()->data(index, Qt::ToolTipRole).toString();
            EXPECT_TRUE(tip.contains(summary.tests[test].verdict)) << tip.toStdString();
            EXPECT_TRUE(tip.endsWith("(kept at the 5 % level)")) << tip.toStdString();
        }
    }
    // The worked example at MRL 0.5 needs 7 days.
    EXPECT_EQ(cell(window, 0, Column::WithdrawalPeriod), "7");
    EXPECT_EQ(window->findChild<QLabel*>(study_names::kTimeUnit)->text(), "time unit: days");
    EXPECT_EQ(window->model()->headerData(Column::WithdrawalTime, Qt::Horizontal).toString(),
              "withdrawal time (days)");
}

TEST_F(StudyTableTest, LabelsNameTheStudysTimeUnit) {
    study::Study study = examples_study();
    study.time_unit = study::TimeUnit::Hours;
    // The first tissue needs about 6.27 time units at its MRL, so a search that ends at 2 finds no
    // time and the tissue is left without a period.
    study.tissues[0].tmax = 2;
    StudyTableModel model;
    model.set_study(study);
    for (int column : {Column::Tmax, Column::WithdrawalTime, Column::WithdrawalPeriod,
                       Column::ExactTime, Column::ExactPeriod}) {
        EXPECT_TRUE(model.headerData(column, Qt::Horizontal).toString().endsWith("(hours)"))
            << column;
    }
    // A tissue without a period leaves the product without one, and says why in its row.
    EXPECT_EQ(model.data(model.index(0, Column::Reason)).toString(),
              "no time up to tmax 2 hours: raise tmax");
    EXPECT_EQ(model.data(model.index(0, Column::WithdrawalPeriod)).toString(), "");
    // One tissue without a period is enough to leave the product without one, although the other
    // two are unchanged.
    EXPECT_EQ(model.product_period_text(),
              "withdrawal period of the product (hours): none by the program's formula, none by "
              "the exact tolerance limit");
    // The tissue lacking a period decides, ahead of the one with the longest period.
    EXPECT_EQ(model.deciding_tissue_text(), "deciding tissue: liver");
}

// Muscle decides with 30 days before kidney's 20; raising muscle's MRL shortens its period
// below kidney's: the decision moves to kidney, and the window's labels follow at once.
TEST_F(StudyTableTest, EditingAnMrlMovesTheDecision) {
    StudyWindow* window = window_with_examples();
    StudyTableModel* model = window->model();
    ASSERT_EQ(model->analysis().deciding_tissue, 2u);
    ASSERT_EQ(model->analysis().withdrawal_period, 30);
    const auto kidney = figures_alone(kExampleTissues[1]).withdrawal_period_days;
    ASSERT_EQ(kidney, 20);

    EXPECT_TRUE(model->setData(model->index(2, Column::Mrl), "10"));
    EXPECT_EQ(model->analysis().deciding_tissue, 1u);
    EXPECT_EQ(model->analysis().withdrawal_period, kidney);
    EXPECT_EQ(window->findChild<QLabel*>(study_names::kDeciding)->text(),
              "deciding tissue: kidney; its withdrawal time lies after the last sampling time: "
              "extrapolated");
    EXPECT_TRUE(window->findChild<QLabel*>(study_names::kPeriod)
                    ->text()
                    .startsWith("withdrawal period of the product (days): 20 days by the "
                                "program's formula"));
    EXPECT_EQ(cell(window, 2, Column::Mrl), "10 mg/kg");
    EXPECT_TRUE(window->is_changed());
    EXPECT_TRUE(window->isWindowModified());
    prompts.reply(MessageAnswer::No);  // closing the changed study asks to save it
}

// A refused edit is said in the program's words and changes nothing; tmax follows the Results
// window's limits.
TEST_F(StudyTableTest, RefusedEditsChangeNothing) {
    StudyWindow* window = window_with_examples();
    StudyTableModel* model = window->model();
    // A copy taken before the edits, so that the comparison at the end covers the whole study and
    // not just the edited cells.
    const study::Study before = model->study();
    // Text that is no number is refused in the same words as zero, and 100001 lies just past the
    // upper limit for tmax.
    const struct {
        int column;
        const char* typed;
        const char* refusal;
    } cases[] = {{Column::Mrl, "0", "MRL must be >0!!!"},
                 {Column::Mrl, "abc", "MRL must be >0!!!"},
                 {Column::Tmax, "-3", "Tmax must be >0!!!"},
                 {Column::Tmax, "100001", "Tmax must be >0 and at most 100000!!!"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(model->setData(model->index(1, c.column), c.typed)) << c.typed;
        ASSERT_NE(prompts.last_message(), nullptr);
        EXPECT_EQ(prompts.last_message()->text, c.refusal);
    }
    EXPECT_EQ(model->study(), before);
    EXPECT_FALSE(window->is_changed());
    // Calculated columns are read-only; the inputs to the calculation can be edited in place.
    EXPECT_FALSE(model->flags(model->index(0, Column::WithdrawalPeriod)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->flags(model->index(0, Column::Tmax)) & Qt::ItemIsEditable);
}

TEST_F(StudyTableTest, PercentileAndTmaxFromTheMenusRecompute) {
    StudyWindow* window = window_with_examples();
    window->table()->setCurrentIndex(window->model()->index(0, 0));
    window->findChild<QComboBox*>(study_names::kPercentile)->setCurrentIndex(1);
    EXPECT_EQ(window->model()->study().percentile, Percentile::P99);
    EXPECT_EQ(cell(window, 0, Column::WithdrawalTime),
              two_decimals(figures_alone(kExampleTissues[0], Percentile::P99).withdrawal_time));

    prompts.answers({"0", "3"});  // refused, then taken
    trigger(window, study_names::kTissueTmax);
    EXPECT_EQ(prompts.messages(), QStringList{"Tmax must be >0!!!"});
    EXPECT_EQ(window->model()->study().tissues[0].tmax, 3);
    EXPECT_EQ(cell(window, 0, Column::Reason), "no time up to tmax 3 days: raise tmax");
    // Closing the changed study at the end asks to save it.
    prompts.reply(MessageAnswer::No);
}

}  // namespace
}  // namespace dalcor::test
