/*
 * Checks the engine's analyse() on whole studies: what it refuses, shapes larger than the printed
 * tables cover, agreement with the record-based run, and use from several threads. Small builders
 * make the settings and the data, and analyse() returns either an Analysis or an error value, so
 * no state passes between the calls. The record test runs run_analysis first, because the curve it
 * compares with is drawn from the results that run stores. The thread test reduces outcomes to bit
 * patterns, so that serial and parallel results must match exactly and not just closely.
 */
#include "analysis/engine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/resultsadapter.h"
#include "analysis/run.h"
#include "analysis/tolerancecurve.h"
#include "analysisfixture.h"
#include "data/messages.h"

namespace dalcor {
namespace {

EngineSettings settings_with(double mrl, double tmax = 50) {
    EngineSettings settings;
    settings.mrl = mrl;
    settings.tmax = tmax;
    return settings;
}

DepletionData worked_example() {
    return {{{1, {10, 8, 9}}, {2, {5, 4, 4.5}}, {4, {1.2, 1.5, 1.0}}}};
}

// A falling line with scatter: `groups` groups of `animals` at times 0, 1, 2, ...
DepletionData falling(int groups, int animals, std::uint64_t seed) {
    // The seed fixes the scatter, so a study can be rebuilt from its three arguments.
    std::mt19937_64 random(seed);
    std::normal_distribution<double> noise(0, 0.3);
    DepletionData data;
    for (int g = 0; g < groups; ++g) {
        data.groups.push_back({double(g), {}});
        for (int a = 0; a < animals; ++a) {
            // The logarithm of the concentration falls by 0.25 per unit of time: without noise,
            // group 4 lies at 500 e^-1, about 183.9. The exponential keeps every value above 0,
            // which the analysis requires.
            data.groups.back().conc.push_back(500 * std::exp(-0.25 * g + noise(random)));
        }
    }
    return data;
}

TEST(Engine, RefusalsComeBackAsValues) {
    DepletionData rising = worked_example();
    for (TimeGroup& group : rising.groups) {
        group.time = -group.time;  // the worked example's line mirrored
    }
    DepletionData one_animal = worked_example();
    one_animal.groups[1].conc = {5};
    DepletionData zero = worked_example();
    zero.groups[2].conc[1] = 0;
    DepletionData same_times = worked_example();
    for (TimeGroup& group : same_times.groups) {
        // With a single time there is no spread in t, and the slope would need a division by 0.
        group.time = 3;
    }
    DepletionData huge = worked_example();
    // 1e308 is still a finite double. Ten times that exceeds the largest one, about 1.8e308, so it
    // is the product with the factor that overflows, not the input.
    huge.groups[0].conc[0] = 1e308;
    EngineSettings overflowing = settings_with(0.5);
    overflowing.factor = 10;
    const struct {
        const char* name;
        DepletionData data;
        EngineSettings settings;
        std::string message;
    } cases[] = {
        {"two groups",
         {{worked_example().groups[0], worked_example().groups[1]}},
         settings_with(0.5),
         messages::kMinimalThreeGroups},
        {"a group of one", one_animal, settings_with(0.5), messages::kGroupTooSmall},
        {"a concentration of 0", zero, settings_with(0.5), messages::kConcentrationNotPositive},
        {"one time", same_times, settings_with(0.5), messages::kIdenticalTimes},
        {"tmax 0", worked_example(), settings_with(0.5, 0), messages::kTmaxNotPositive},
        {"factor times concentration overflows", huge, overflowing,
         messages::kDataCannotBeAnalysed},
        {"rising", rising, settings_with(0.5), messages::kPositiveSlope},
    };
    for (const auto& c : cases) {
        const AnalysisOutcome outcome = analyse(c.data, c.settings);
        ASSERT_FALSE(outcome.has_value()) << c.name;
        EXPECT_EQ(outcome.error().message, c.message) << c.name;
        // A refusal carries the regression just for a rising line; the other refusals leave that
        // field empty.
        EXPECT_EQ(outcome.error().rising.has_value(), c.message == messages::kPositiveSlope)
            << c.name;
    }
    // The rising line's regression, as the windows show it.
    const AnalysisOutcome outcome = analyse(rising, settings_with(0.5));
    EXPECT_NEAR(outcome.error().rising->slope, 0.6638, 0.00005);
}

// Shapes beyond the windows' 7 groups of 15: analysed, the tables' verdicts left to the user
// where the published tables end, the exact figures given for any size.
TEST(Engine, AnyShapeIsAnalysed) {
    const AnalysisOutcome outcome = analyse(falling(20, 100, 3), settings_with(1));
    ASSERT_TRUE(outcome.has_value());
    const Analysis& a = outcome.value();
    EXPECT_EQ(a.regression.times.size(), 2000u);
    // With scatter 0.3 and a sum of squares in t of 100 * 665 = 66500, the slope's standard error
    // is about 0.0012, so 0.01 leaves a wide margin.
    EXPECT_NEAR(a.regression.slope, -0.25, 0.01);
    EXPECT_EQ(a.f_text, "perform manually");         // F table: 5 numerator df
    EXPECT_EQ(a.cochran_text, "perform manually");   // Cochran: 7 groups, 11 animals
    EXPECT_EQ(a.bartlett_text, "perform manually");  // chi-square: 6 df
    EXPECT_TRUE(a.sw_above_table);                   // coefficients: 50 animals
    EXPECT_FALSE(a.sw_w);
    EXPECT_EQ(a.sw_text, "perform manually");
    ASSERT_TRUE(a.withdrawal_time);
    EXPECT_TRUE(a.regulatory.exact_withdrawal_time);
    EXPECT_TRUE(a.regulatory.lack_of_fit.p && a.regulatory.cochran.p && a.regulatory.bartlett.p);
    EXPECT_TRUE(a.regulatory.shapiro_wilk_p);
    EXPECT_EQ(a.plot_pos.size(), 2000u);

    // 3 * 1700 = 5100 residuals, just past the 5000 up to which Royston's approximation holds. The
    // analysis still succeeds; a note takes the place of the p value.
    const AnalysisOutcome beyond = analyse(falling(3, 1700, 4), settings_with(1));
    ASSERT_TRUE(beyond.has_value());
    EXPECT_FALSE(beyond.value().regulatory.shapiro_wilk_p);
    EXPECT_EQ(beyond.value().regulatory.shapiro_wilk_note, regulatory::kRoystonBeyondRange);
}

// The drawn tolerance curve from the engine's line is the one the graphs draw from the records.
TEST(Engine, CurveInputsAreTheRecordsOnes) {
    AppState state = testing::worked_example();
    ASSERT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    const AnalysisOutcome outcome =
        analyse(depletion_data_of(state.data), engine_settings_of(state.settings));
    ASSERT_TRUE(outcome.has_value());
    for (double t : {0.0, 2.5, 6.27, 50.0}) {
        EXPECT_EQ(drawn_tolerance_limit(fitted_line(outcome.value()), kZ95, t),
                  drawn_tolerance_limit(state.results, state.data.ntot, kZ95, t))
            << t;
    }
    // The engine numbers the values from 0 through the groups in turn, the records by animal and
    // group from 1. Index 4 follows the three values of group 1 and one of group 2, so it is
    // animal 2 of group 2.
    EXPECT_EQ(outcome.value().fitted[4], state.results.fitted[2][2]);
}

// Comparing bits is stricter than comparing doubles: 0 and -0 differ, and a NaN equals itself if
// its bits agree. A refusal becomes a single hash of its message. Missing figures enter as -1,
// which is neither a probability nor a time on the grid.
std::vector<std::uint64_t> fingerprint(const AnalysisOutcome& outcome) {
    if (!outcome) {
        return {std::hash<std::string>{}(outcome.error().message)};
    }
    const Analysis& a = outcome.value();
    const regulatory::RegulatoryFigures& f = a.regulatory;
    std::vector<std::uint64_t> bits;
    for (double v :
         {a.regression.slope, a.regression.icpt, a.sstot, a.sxy, a.withdrawal_time.value_or(-1),
          f.exact_withdrawal_time.value_or(-1), f.lack_of_fit.p.value_or(-1),
          f.cochran.p.value_or(-1), f.bartlett.p.value_or(-1), f.shapiro_wilk_p.value_or(-1)}) {
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    }
    for (const std::vector<double>* values : {&a.std_resid, &a.sorted_resid, &a.fitted}) {
        for (double v : *values) {
            bits.push_back(std::bit_cast<std::uint64_t>(v));
        }
    }
    bits.push_back(std::hash<std::string>{}(a.f_text + a.cochran_text + a.bartlett_text +
                                            a.sw_text + f.exact_note + f.shapiro_wilk_note));
    return bits;
}

TEST(Engine, ThreadsGiveTheSerialResults) {
    std::vector<DepletionData> studies;
    for (int i = 0; i < 64; ++i) {
        // The shapes run from 3 to 20 groups and from 2 to 41 animals. Study 20, for example, has
        // 3 + 2 = 5 groups of 2 + 140 % 40 = 22 animals.
        studies.push_back(falling(3 + i % 18, 2 + (i * 7) % 40, i));
    }
    std::vector<std::vector<std::uint64_t>> serial;
    for (const DepletionData& study : studies) {
        // The size before the push is the index of the study, so study 10 gets MRL 0.6 here and in
        // the threads below.
        serial.push_back(fingerprint(analyse(study, settings_with(0.5 + 0.01 * serial.size()))));
    }
    constexpr int kThreads = 8;
    // The outer vector has its full size before any thread starts. Each thread then resizes and
    // fills its own element, so no lock is needed.
    std::vector<std::vector<std::vector<std::uint64_t>>> parallel(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread takes the studies in another order, so that they overlap.
            for (std::size_t k = 0; k < studies.size(); ++k) {
                // 5 and 64 share no factor, so k runs through every study once. Thread 0 takes 0,
                // 5, 10 and so on, thread 1 takes 11, 16, 21.
                const std::size_t i = (k * 5 + t * 11) % studies.size();
                parallel[t].resize(studies.size());
                parallel[t][i] = fingerprint(analyse(studies[i], settings_with(0.5 + 0.01 * i)));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(parallel[t], serial) << "thread " << t;
    }
}

}  // namespace
}  // namespace dalcor
