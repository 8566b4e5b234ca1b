#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "plotsfixture.h"
#include "ui/summary/summarywindow.h"

// The summary gives each method its own withdrawal period, in the window and on the clipboard:
// the worked example at MRL 0.58, 95 %, where the program's formula gives 6.02 (7 days) and the
// exact tolerance limit 5.99 (6 days); the R commands that give both are beside the report's
// test of the same study (tests/print/assessment_periods_test.cpp).
namespace dalcor::test {
namespace {

class SummaryPeriodsTest : public PlotsFixture {
  protected:
    void trigger(const char* name) {
        QWidget* results = windows.find("Results");
        ASSERT_NE(results, nullptr);
        auto* action = results->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    QString label(const char* name) const {
        const auto* found = windows.find_as<SummaryWindow>("Summary")->findChild<QLabel*>(name);
        return found ? found->text() : QStringLiteral("<no %1>").arg(name);
    }
};

TEST_F(SummaryPeriodsTest, EachMethodShowsItsOwnPeriod) {
    windows.open("Results");
    load_example("worked-example.qv");
    prompts.answer("0.58");
    trigger("mrel");
    trigger("ana");
    trigger("summ");
    auto* summary = windows.find_as<SummaryWindow>("Summary");
    ASSERT_NE(summary, nullptr) << prompts.messages().join(", ").toStdString();
    EXPECT_EQ(label("program_time"), "6.02");
    EXPECT_EQ(label("program_period"), "7 days");
    EXPECT_EQ(label("exact_time"), "5.99");
    EXPECT_EQ(label("exact_period"), "6 days");

    summary->findChild<QPushButton*>("copy")->click();
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QRegularExpression("\n  withdrawal period +7 days +6 days\n")))
        << text.toStdString();
}

}  // namespace
}  // namespace dalcor::test
