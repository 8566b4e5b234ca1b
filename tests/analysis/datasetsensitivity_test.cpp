/*
 * Checks data_set_sensitivity against two other routes to the same figures. One test builds the
 * one-tissue study by hand and passes it to analyse_sensitivity; the next puts the data set
 * through run_analysis, whole and then with one animal removed. The last test covers a data set
 * that cannot become a tissue. The tests share one set of run settings.
 */
#include <gtest/gtest.h>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "analysis/study/datasetsensitivity.h"
#include "data/study/studyqv.h"
#include "support/workedexample.h"

// The sensitivity of a ".qv" data set is that of the one-tissue study the data set makes, with
// the run's settings carried over; its figures are those of the data set analysed directly.
namespace dalcor::study {
namespace {

// Settings away from every default, so that one not carried over shows.
AnalysisSettings run_settings() {
    // Only the settings of this state are returned; the tests pair them with
    // worked_example_data().
    AppState state = test::worked_example_state(0.58);
    state.settings.factor = 1.7;
    state.settings.tmax = 30;
    state.settings.percentile = Percentile::P99;
    return state.settings;
}

// Both data and settings of the state are replaced before the run, so the starting example leaves
// neither behind.
Periods direct_periods(const DataSet& data, const AnalysisSettings& settings) {
    AppState state = test::worked_example_state();
    state.data = data;
    state.settings = settings;
    run_analysis(state);
    const auto f = regulatory::compute_regulatory_figures(state);
    return Periods{f.withdrawal_period_days, f.exact_withdrawal_period_days, {}};
}

// Flattens the periods in a fixed order, two per row, with absent ones kept as empty entries so
// that later ones do not shift. One below-limit row and nine influence rows give 2 + 2 + 18 = 22
// entries.
std::vector<std::optional<int>> all_periods(const Sensitivity& s) {
    std::vector<std::optional<int>> periods{s.periods.withdrawal_period,
                                            s.periods.exact_withdrawal_period};
    for (const auto& row : s.below_limit) {
        periods.push_back(row.periods.withdrawal_period);
        periods.push_back(row.periods.exact_withdrawal_period);
    }
    for (const auto& row : s.influence) {
        periods.push_back(row.periods.withdrawal_period);
        periods.push_back(row.periods.exact_withdrawal_period);
    }
    return periods;
}

TEST(DataSetSensitivityTest, IsTheSensitivityOfTheTissueWithTheRunsSettings) {
    const DataSet data = test::worked_example_data();
    const AnalysisSettings settings = run_settings();
    const auto s = data_set_sensitivity(data, settings);
    ASSERT_TRUE(s) << s.error();

    Study study;
    // The percentile belongs to the study, factor and tmax to the tissue; the MRL enters through
    // data_set_tissue.
    study.percentile = Percentile::P99;
    Tissue tissue = *data_set_tissue(data, settings.mrl);
    tissue.factor = 1.7;
    tissue.tmax = 30;
    study.tissues.push_back(tissue);
    const Sensitivity expected = analyse_sensitivity(study, 0);
    EXPECT_EQ(all_periods(*s), all_periods(expected));
    ASSERT_EQ(s->outliers.size(), expected.outliers.size());
    for (std::size_t i = 0; i < expected.outliers.size(); ++i) {
        EXPECT_EQ(s->outliers[i].animal, expected.outliers[i].animal);
        EXPECT_EQ(s->outliers[i].figure.p, expected.outliers[i].figure.p);
    }
    // And the settings did reach it: the default tissue gives other periods.
    Study defaults;
    // The MRL is the same here, so a difference can come only from percentile, factor or tmax.
    defaults.tissues.push_back(*data_set_tissue(data, settings.mrl));
    EXPECT_NE(all_periods(*s), all_periods(analyse_sensitivity(defaults, 0)));
}

TEST(DataSetSensitivityTest, PeriodsAreThoseOfTheDataSetAndOfItsReducedForms) {
    const DataSet data = test::worked_example_data();
    const AnalysisSettings settings = run_settings();
    const auto s = data_set_sensitivity(data, settings);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->periods, direct_periods(data, settings));
    // Two absent periods would also compare equal, so both must exist for the match to mean
    // anything.
    EXPECT_TRUE(s->periods.withdrawal_period && s->periods.exact_withdrawal_period);

    // The last animal of the last group left out, by hand.
    DataSet reduced = data;
    // Groups and animals count from 1, so a smaller size drops the last animal without touching
    // its value. The total must fall with it, from 9 to 8.
    --reduced.group_size[3];
    --reduced.ntot;
    const Periods expected = direct_periods(reduced, settings);
    ASSERT_TRUE(expected.withdrawal_period && expected.exact_withdrawal_period);
    // Found by name, group 3 animal 3, so the order of the rows does not matter.
    const auto row = std::find_if(s->influence.begin(), s->influence.end(),
                                  [](const LeftOut& r) { return r.animal == "g3a3"; });
    ASSERT_NE(row, s->influence.end());
    EXPECT_EQ(row->periods.withdrawal_period, expected.withdrawal_period);
    EXPECT_EQ(row->periods.exact_withdrawal_period, expected.exact_withdrawal_period);
}

TEST(DataSetSensitivityTest, RefusesWhatMakesNoTissueWithAReason) {
    DataSet shared_time = test::worked_example_data();
    // Times 1, 2 and 4 become 1, 1 and 4, with everything else unchanged.
    shared_time.group_time[2] = shared_time.group_time[1];
    const auto shared = data_set_sensitivity(shared_time, run_settings());
    ASSERT_FALSE(shared);
    EXPECT_EQ(shared.error(),
              "groups 1 and 2 share one time; a study tissue holds one group per time");
}

}  // namespace
}  // namespace dalcor::study
