/*
 * Builds one study from a CSV of single-assay samples, analyses it in one call and compares each
 * tissue's regression line, withdrawal time and p-values with a second CSV of expected figures.
 * The tissue name in the first column links the two files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/study/studyanalysis.h"

namespace dalcor::study {
namespace {

// Cells stay text and are split at every comma, so a quoted comma would shift the columns. The
// first line is dropped as the header.
std::vector<std::vector<std::string>> fixture_rows(const std::string& name) {
    std::ifstream in(std::string(DALCOR_FIXTURES) + "/study/" + name);
    EXPECT_TRUE(in) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// Tissues of 8 x 20, 10 x 16, 20 x 100 and 12 x 3 animals, beyond what the Results window holds,
// against lm, anova, bartlett.test, shapiro.test and qt with a noncentrality in R; the R
// commands are in make-large-tissues.R beside the fixtures.
TEST(StudyLargeTissueTest, FiguresAgreeWithR) {
    Study study;
    std::map<std::string, std::size_t> index;
    for (const auto& row : fixture_rows("large-tissues.csv")) {
        // The first row of a name creates its tissue, and later rows find it by position, so a
        // tissue's rows need not be adjacent.
        if (!index.contains(row[0])) {
            index[row[0]] = study.tissues.size();
            Tissue tissue;
            tissue.name = row[0];
            tissue.mrl = 0.5;
            study.tissues.push_back(tissue);
        }
        // Looked up again for each row, because a push_back into study.tissues can move the
        // tissues and leave an older reference dangling.
        Tissue& tissue = study.tissues[index[row[0]]];
        tissue.samples.push_back({"A" + std::to_string(tissue.samples.size() + 1),
                                  std::stod(row[1]),
                                  {{std::stod(row[2]), Below::None}}});
    }
    const StudyAnalysis analysis = analyse_tissues(study);
    for (const auto& e : fixture_rows("large-figures.csv")) {
        const TissueAnalysis& t = analysis.tissues.at(index.at(e[0]));
        ASSERT_TRUE(t.analysis) << e[0] << ": " << t.refusal;
        EXPECT_FALSE(t.fits_window);
        const Analysis& a = *t.analysis;
        // The tolerance is relative: 1e-9 on an expected p of 0.2 allows a difference of 2e-10.
        const auto near = [&e](double obtained, const std::string& expected, double tolerance,
                               const char* what) {
            const double x = std::stod(expected);
            EXPECT_NEAR(obtained, x, tolerance * std::abs(x)) << e[0] << " " << what;
        };
        near(a.regression.icpt, e[3], 1e-12, "intercept");
        near(a.regression.slope, e[4], 1e-12, "slope");
        ASSERT_TRUE(t.figures.exact_withdrawal_time) << e[0];
        // Rounding to hundredths makes exact comparison possible: 6.2699999 becomes 627 / 100, the
        // same double as the parsed 6.27.
        EXPECT_EQ(std::round(*t.figures.exact_withdrawal_time * 100) / 100, std::stod(e[5]))
            << e[0];
        // Part days count as whole ones: 6.27 gives 7, while 7.00 stays 7.
        EXPECT_EQ(t.figures.exact_withdrawal_period_days,
                  static_cast<int>(std::ceil(std::stod(e[5]))));
        ASSERT_TRUE(t.figures.lack_of_fit.p && t.figures.bartlett.p && t.figures.shapiro_wilk_p)
            << e[0];
        near(*t.figures.lack_of_fit.p, e[6], 1e-9, "lack-of-fit p");
        near(*t.figures.bartlett.p, e[7], 1e-9, "Bartlett p");
        near(*t.figures.shapiro_wilk_p, e[8], 1e-6, "Shapiro-Wilk p");
    }
}

}  // namespace
}  // namespace dalcor::study
