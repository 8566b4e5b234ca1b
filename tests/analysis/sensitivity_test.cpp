#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/sensitivity/censoredfit.h"
#include "analysis/sensitivity/outliers.h"
#include "data/messages.h"

namespace dalcor {
namespace {

// The rows of a fixture CSV (header dropped), split at commas.
std::vector<std::vector<double>> fixture_rows(const std::string& name) {
    std::ifstream in(std::string(DALCOR_FIXTURES) + "/sensitivity/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            row.push_back(std::stod(cell));
        }
        rows.push_back(row);
    }
    return rows;
}

void expect_relative(double obtained, double expected, const char* what, int study) {
    EXPECT_NEAR(obtained, expected, 1e-6 * std::abs(expected)) << what << ", study " << study;
}

// survreg(Surv(y, !censored, type = "left") ~ t, dist = "gaussian") on 220 random studies with a
// tenth to a half of their values censored; the R commands are in make-fixtures.R beside them.
TEST(CensoredFitTest, AgreesWithSurvregOnRandomCensoredStudies) {
    std::map<int, std::vector<CensoredPoint>> studies;
    for (const auto& row : fixture_rows("censored-studies.csv")) {
        studies[static_cast<int>(row[0])].push_back({row[1], row[2], row[3] != 0});
    }
    const auto fits = fixture_rows("censored-fits.csv");
    ASSERT_GE(fits.size(), 200u);
    for (const auto& expected : fits) {
        const int study = static_cast<int>(expected[0]);
        const auto outcome = fit_censored_line(studies.at(study));
        ASSERT_TRUE(outcome && outcome->converged()) << "study " << study;
        const CensoredFit& fit = *outcome->fit;
        expect_relative(fit.intercept, expected[1], "intercept", study);
        expect_relative(fit.slope, expected[2], "slope", study);
        expect_relative(fit.sigma, expected[3], "sigma", study);
        expect_relative(fit.se_intercept, expected[4], "se of the intercept", study);
        expect_relative(fit.se_slope, expected[5], "se of the slope", study);
        expect_relative(fit.log_likelihood, expected[6], "log-likelihood", study);
    }
}

TEST(CensoredFitTest, NothingCensoredNoMaximumAndACensoredTimePoint) {
    std::vector<CensoredPoint> points = {{1, 2.0, false}, {1, 2.2, false}, {2, 1.5, false},
                                         {2, 1.4, false}, {3, 1.0, false}, {3, 0.7, false}};
    EXPECT_FALSE(fit_censored_line(points)) << "no censored value: no censored fit";

    // Every value of the last time point below the limit: the likelihood still has its
    // maximum, with the line below the limit there.
    auto last_censored = points;
    last_censored[4] = {3, 0.9, true};
    last_censored[5] = {3, 0.9, true};
    const auto fit = fit_censored_line(last_censored);
    ASSERT_TRUE(fit && fit->converged());
    EXPECT_LT(fit->fit->intercept + 3 * fit->fit->slope, 0.9);

    // Every value censored, fewer than three measured, or the measured values at one time
    // point: no maximum, each with its reason and no figures. For the last survreg reports
    // convergence after 18 iterations at whatever slope they reached (-1.4007):
    //   t <- c(1, 1, 1, 2, 2, 3, 3); y <- c(2, 2.2, 1.9, 1.5, 1.4, 1, 0.7)
    //   cens <- c(0, 0, 0, 1, 1, 1, 1)
    //   survreg(Surv(y, !cens, type = "left") ~ t, dist = "gaussian")
    auto all = points;
    for (auto& p : all) {
        p.censored = true;
    }
    auto two_measured = all;
    two_measured[0].censored = two_measured[2].censored = false;
    auto one_time_point = all;
    one_time_point[0].censored = one_time_point[1].censored = false;
    one_time_point.push_back({1, 1.9, false});
    const struct {
        const char* name;
        std::vector<CensoredPoint> points;
        const char* reason;
    } cases[] = {
        {"all censored", all, messages::kCensoredTooFewMeasured},
        {"two measured", two_measured, messages::kCensoredTooFewMeasured},
        {"measured at one time point", one_time_point, messages::kCensoredOneTimePoint},
    };
    for (const auto& c : cases) {
        const auto outcome = fit_censored_line(c.points);
        ASSERT_TRUE(outcome) << c.name;
        EXPECT_FALSE(outcome->converged()) << c.name;
        EXPECT_EQ(outcome->reason, c.reason) << c.name;
    }
    EXPECT_EQ(fit->reason, "");
}

TEST(CensoredFitTest, PercentileLineTime) {
    // ln 0.5 = 2 - 0.5 t + 1.6449 * 0.3  =>  t = (2 + 0.49347 - ln 0.5) / 0.5
    EXPECT_DOUBLE_EQ(*percentile_line_time(2, -0.5, 0.3, 1.6449, 0.5),
                     (std::log(0.5) - 2 - 1.6449 * 0.3) / -0.5);
    EXPECT_FALSE(percentile_line_time(2, 0.1, 0.3, 1.6449, 0.5));
}

// rstudent(lm(y ~ t)), 2 * pt(-abs(r), df.residual - 1) and p.adjust(p, "bonferroni") on 40
// random studies, an outlier planted in every second one (make-fixtures.R).
TEST(OutlierTest, AgreesWithRstudentAndBonferroni) {
    std::map<int, std::vector<OutlierPoint>> studies;
    for (const auto& row : fixture_rows("outlier-studies.csv")) {
        studies[static_cast<int>(row[0])].push_back({row[1], row[2]});
    }
    std::map<int, std::vector<std::vector<double>>> expected;
    for (const auto& row : fixture_rows("outlier-figures.csv")) {
        expected[static_cast<int>(row[0])].push_back(row);
    }
    int flagged = 0;
    for (const auto& [study, points] : studies) {
        const auto figures = outlier_figures(points);
        ASSERT_EQ(figures.size(), expected[study].size()) << "study " << study;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const auto& e = expected[study][i];
            expect_relative(figures[i].studentised_residual, e[1], "studentised residual", study);
            expect_relative(figures[i].p, e[2], "p", study);
            expect_relative(figures[i].p_bonferroni, e[3], "Bonferroni p", study);
            EXPECT_EQ(figures[i].flagged, e[3] < 0.05);
            flagged += figures[i].flagged ? 1 : 0;
        }
    }
    EXPECT_GT(flagged, 5) << "the planted outliers are found";
}

TEST(OutlierTest, UndefinedForTooFewPointsOrAnExactLine) {
    EXPECT_TRUE(outlier_figures({{1, 1}, {2, 2}, {3, 3}}).empty());
    EXPECT_TRUE(outlier_figures({{1, 1}, {2, 0.5}, {3, 0}, {4, -0.5}}).empty());
}

}  // namespace
}  // namespace dalcor
