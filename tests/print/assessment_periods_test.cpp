#include <gtest/gtest.h>

#include <string>

#include "analysis/run.h"
#include "print/assessment/assessmentdocument.h"
#include "print/printfixtures.h"

// The report's result box gives each method its own period: a study where the two differ.
namespace dalcor::assessment {
namespace {

// The worked example at MRL 0.58, 95 %: 6.02 by the program's formula (7 days) and 5.99 by the
// exact tolerance limit (6 days). From R, independent of the program:
//   t <- c(1,1,1,2,2,2,4,4,4); c <- c(10,8,9,5,4,4.5,1.2,1.5,1.0)
//   f <- lm(log(c) ~ t); b <- coef(f); n <- 9; s <- summary(f)$sigma
//   sxx <- sum((t - mean(t))^2); grid <- seq(0, 50, by = 0.01); h <- 1/n + (grid - mean(t))^2/sxx
//   z <- 1.6449; q <- (2*n - 5) - z^2
//   prog <- b[1] + grid*b[2] + s*(z*sqrt(2*n - 5) + sqrt(z^2 + h*q)*z)*sqrt(2*n - 4)/q
//   ex <- b[1] + grid*b[2] + s*sqrt(h)*qt(0.95, n - 2, qnorm(0.95)/sqrt(h))
//   grid[which(exp(prog) < 0.58)[1]]; grid[which(exp(ex) < 0.58)[1]]
std::string result_field(const AssessmentDocument& doc, const std::string& label) {
    for (const Section& section : doc.sections) {
        for (const Block& block : section.blocks) {
            if (section.title != "Result" || block.kind != Block::Kind::ResultBox) {
                continue;
            }
            for (const Field& field : block.fields) {
                if (field.label == label) {
                    return field.value;
                }
            }
        }
    }
    return "(missing " + label + ")";
}

TEST(AssessmentPeriodsTest, EachMethodPrintsItsOwnPeriod) {
    AppState state = testing::example_state("worked-example.qv");
    state.settings.mrl = 0.58;
    ASSERT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    ASSERT_FALSE(assessment_refusal(state));
    const AssessmentDocument doc = build_assessment(state, {});
    EXPECT_EQ(result_field(doc, "By the program's formula"), "7 days  (withdrawal time 6.02)");
    EXPECT_EQ(result_field(doc, "By the exact tolerance limit"), "6 days  (withdrawal time 5.99)");
}

}  // namespace
}  // namespace dalcor::assessment
