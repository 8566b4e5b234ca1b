#include "analysis/regulatory/exacttolerancelimit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analysis/regulatory/distributions.h"
#include "analysis/run.h"
#include "analysisfixture.h"
#include "fixtures/regulatory_references.h"

namespace dalcor {
namespace {

using regulatory::exact_limit_below_mrl;
using regulatory::exact_upper_log_limit;
using regulatory::find_exact_withdrawal_time;
using regulatory::grid_step;
using regulatory::ToleranceModel;

TEST(NoncentralT, QuantilesMatchPublishedFigures) {
    for (const auto& ref : testing::kNoncentralQuantiles) {
        const double q = quantile(regulatory::NoncentralT(ref.nu, ref.delta), 0.95);
        EXPECT_NEAR(q, ref.quantile, 1e-9) << ref.nu << " " << ref.delta;
    }
    for (const auto& ref : testing::kToleranceFactors) {
        const double z = quantile(regulatory::Normal(), ref.coverage);
        const double root_n = std::sqrt(ref.n);
        const double k = quantile(regulatory::NoncentralT(ref.n - 1, z * root_n), 0.95) / root_n;
        EXPECT_NEAR(k, ref.k, 0.0005) << ref.n << " " << ref.coverage;
    }
}

// A completed run of `state` and its exact model.
ToleranceModel model_of(AppState& state, double coverage) {
    state.flags.analysed = false;
    const RunOutcome outcome = run_analysis(state);
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::Computed);
    return regulatory::tolerance_model(state.results, state.data.ntot, coverage,
                                       state.settings.mrl);
}

// The reference the fast search must equal: every grid time in turn.
std::optional<double> every_point(const ToleranceModel& model, double tmax) {
    const double h = grid_step(tmax);
    for (double t = 0; !(t > tmax); t = t + h) {
        if (exact_limit_below_mrl(model, t)) {
            return t;
        }
    }
    return std::nullopt;
}

TEST(ExactWithdrawalTime, WorkedExample) {
    // Reference times from two independent statistics packages (royston-shapiro-wilk.md).
    const struct {
        double coverage;
        Percentile percentile;
        double time;
    } cases[] = {{0.95, Percentile::P95, 6.24}, {0.99, Percentile::P99, 6.48}};
    for (const auto& c : cases) {
        AppState state = testing::worked_example(0.5);
        state.settings.percentile = c.percentile;
        const ToleranceModel model = model_of(state, c.coverage);
        const auto time = find_exact_withdrawal_time(model, 50);
        ASSERT_TRUE(time);
        EXPECT_NEAR(*time, c.time, 1e-9);
        EXPECT_EQ(time, every_point(model, 50));
        // The limit at the mean time is the line plus s times the tolerance factor for the
        // effective sample size N and nu = N - 2.
        const double root_n = std::sqrt(9.0);
        const double k = quantile(regulatory::NoncentralT(7, model.z * root_n), 0.95) / root_n;
        EXPECT_NEAR(exact_upper_log_limit(model, model.mean_t),
                    model.icpt + model.slope * model.mean_t + model.sxy * k, 1e-12);
    }
}

TEST(ExactWithdrawalTime, NoneOutsideTheScansRange) {
    AppState state = testing::worked_example(0.5);
    const ToleranceModel model = model_of(state, 0.95);
    EXPECT_FALSE(find_exact_withdrawal_time(model, 0));
    EXPECT_FALSE(find_exact_withdrawal_time(model, -5));
    EXPECT_FALSE(find_exact_withdrawal_time(model, kMaxTmax * 2));
    EXPECT_FALSE(find_exact_withdrawal_time(model, 6.2));  // 6.24 lies beyond it
    ToleranceModel no_mrl = model;
    for (double mrl : {0.0, -1.0, std::nan("")}) {
        no_mrl.mrl = mrl;
        EXPECT_FALSE(find_exact_withdrawal_time(no_mrl, 50)) << mrl;
    }
}

// A random study the run analyses to the end: 3 to 7 groups of 2 to 15 animals on a falling
// line, with scatter from tight to wide (wide scatter makes the limit rise again late).
AppState random_study(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> groups_of(3, 7);
    std::uniform_int_distribution<int> animals_of(2, 15);
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> noise;
    for (;;) {
        AppState state = testing::state_with({});
        const int groups = groups_of(rng);
        const double start = 3 * unit(rng);
        const double icpt = 6 * unit(rng);
        const double slope = -(0.05 + 1.5 * unit(rng));
        const double sigma = std::exp(std::log(0.01) + unit(rng) * std::log(100.0));
        double t = start;
        for (int g = 1; g <= groups; ++g) {
            state.data.group_time[g] = t;
            state.data.group_size[g] = animals_of(rng);
            for (int a = 1; a <= state.data.group_size[g]; ++a) {
                state.data.conc[a][g] = std::exp(icpt + slope * t + sigma * noise(rng));
            }
            state.data.ntot += state.data.group_size[g];
            t += 0.25 + 3 * unit(rng);
        }
        state.data.gtot = groups;
        state.settings.tmax = 3 + 17 * unit(rng);
        state.flags.analysed = false;
        if (run_analysis(state).kind == RunOutcome::Kind::Computed) {
            return state;
        }
    }
}

struct Trial {
    ToleranceModel model;
    double tmax = 0;
    std::optional<double> fast;
    std::optional<double> brute;
    // The search from guesses at, next to, far from and beyond the answer, and outside the grid;
    // each must give the same time as without one.
    std::vector<std::optional<double>> guessed;
};

std::vector<double> guesses_around(std::optional<double> answer, double tmax) {
    const double h = grid_step(tmax);
    std::vector<double> guesses = {0, tmax / 3, tmax, -7, tmax * 10, std::nan("")};
    if (answer) {
        for (double steps : {0.0, -1.0, 1.0, -3.0, 4.0, -40.0, 25.0}) {
            guesses.push_back(*answer + steps * h);
        }
    }
    return guesses;
}

// MRLs that put the answer early, late, nowhere, and exactly at a grid time's own limit (the
// hardest case: equal is not below).
double random_mrl(const ToleranceModel& model, double tmax, int kind, std::mt19937_64& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    const auto limit_at = [&](double fraction) {
        const double t = std::round(fraction * tmax / 0.01) * 0.01;
        return std::exp(exact_upper_log_limit(model, t));
    };
    switch (kind) {
        case 0:
            return limit_at(0.1 * unit(rng)) * 1.0001;  // early
        case 1:
            return limit_at(0.5 + 0.5 * unit(rng)) * 1.0001;  // late
        case 2:
            return unit(rng) < 0.5 ? 1e-300 : limit_at(1) * 0.5;  // nowhere (most often)
        default:
            return limit_at(unit(rng));  // the limit of one grid time itself
    }
}

TEST(ExactWithdrawalTime, FastSearchEqualsEveryPointScan) {
    constexpr int kStudies = 1200;
    std::vector<Trial> trials(kStudies);
    std::mt19937_64 rng(20240613);
    for (int i = 0; i < kStudies; ++i) {
        AppState state = random_study(rng);
        const double coverage = i % 2 == 0 ? 0.95 : 0.99;
        state.settings.percentile = coverage == 0.95 ? Percentile::P95 : Percentile::P99;
        Trial& trial = trials[i];
        trial.tmax = state.settings.tmax;
        trial.model = regulatory::tolerance_model(state.results, state.data.ntot, coverage, 1);
        trial.model.mrl = random_mrl(trial.model, trial.tmax, (i / 2) % 4, rng);
    }

    // The every-point scan is the slow part: share it out over the cores.
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&trials, w, workers] {
            for (std::size_t i = w; i < trials.size(); i += workers) {
                Trial& trial = trials[i];
                trial.fast = find_exact_withdrawal_time(trial.model, trial.tmax);
                trial.brute = every_point(trial.model, trial.tmax);
                for (double guess : guesses_around(trial.brute, trial.tmax)) {
                    trial.guessed.push_back(
                        find_exact_withdrawal_time(trial.model, trial.tmax, guess));
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    int found = 0;
    int at_start = 0;
    for (int i = 0; i < kStudies; ++i) {
        const Trial& trial = trials[i];
        EXPECT_EQ(trial.fast, trial.brute)
            << "study " << i << " n " << trial.model.n << " P " << trial.model.coverage << " MRL "
            << trial.model.mrl << " tmax " << trial.tmax;
        const auto guesses = guesses_around(trial.brute, trial.tmax);
        for (std::size_t g = 0; g < guesses.size(); ++g) {
            EXPECT_EQ(trial.guessed[g], trial.brute) << "study " << i << " guess " << guesses[g];
        }
        found += trial.brute ? 1 : 0;
        at_start += trial.brute == 0.0 ? 1 : 0;
    }
    // The studies must have covered answers and their absence alike.
    EXPECT_GT(found, kStudies / 2);
    EXPECT_GT(kStudies - found, kStudies / 10);
    EXPECT_LT(at_start, kStudies / 10);
}

}  // namespace
}  // namespace dalcor
