#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "analysis/gridrun.h"
#include "analysis/withdrawaltime.h"
#include "analysisfixture.h"

namespace dalcor {
namespace {

// The withdrawal-time scan as it was first written: one grid time after the other, each with
// its own exp and square roots. The scan of the program must find the same time to the bit.
double scan_as_written(const AppState& state) {
    const AnalysisSettings& settings = state.settings;
    const AnalysisResults& r = state.results;
    double found = -1;
    if (!tmax_is_scannable(settings.tmax)) {
        return found;
    }
    const int n = state.data.ntot;
    const double tmax = settings.tmax;
    const double z = z_of(settings.percentile);
    const double h = tmax / (tmax / 0.01);
    const double q = (2 * n - 5) - 1.6449 * 1.6449;
    const double percentile_term = z * std::sqrt(2 * n - 5);
    const double scale = std::sqrt(2 * n - 4) / q;
    double t = 0;
    while (!(t > tmax)) {
        const double dt = t - r.mean_t;
        const double spread = std::sqrt(z * z + (1.0 / n + dt * dt / r.sxx) * q);
        const double upper =
            r.icpt + t * r.slope + r.sxy * (percentile_term + spread * 1.6449) * scale;
        if (std::exp(upper) < settings.mrl) {
            found = t;
            return found;
        }
        found = -1;
        t = t + h;
    }
    return found;
}

// The limit of the scan as written at its k-th grid time, to set MRLs right at a grid time.
double limit_at_grid_index(const AppState& state, long long k) {
    const int n = state.data.ntot;
    const AnalysisResults& r = state.results;
    const double z = z_of(state.settings.percentile);
    const double h = state.settings.tmax / (state.settings.tmax / 0.01);
    double t = 0;
    for (long long i = 0; i < k; ++i) {
        t = t + h;
    }
    const double q = (2 * n - 5) - 1.6449 * 1.6449;
    const double dt = t - r.mean_t;
    const double spread = std::sqrt(z * z + (1.0 / n + dt * dt / r.sxx) * q);
    return std::exp(r.icpt + t * r.slope +
                    r.sxy * (z * std::sqrt(2 * n - 5) + spread * 1.6449) * std::sqrt(2 * n - 4) /
                        q);
}

// Random groups of animals on a falling line with scatter; a rising line is tried again.
AppState random_study(std::mt19937_64& random) {
    std::uniform_int_distribution<int> groups_of(3, 7);
    std::uniform_int_distribution<int> animals_of(2, 15);
    std::uniform_real_distribution<double> unit(0, 1);
    while (true) {
        AppState state = testing::state_with({});
        const int groups = groups_of(random);
        const double start = std::exp(8 * unit(random) - 2);
        const double rate = 0.02 + 0.8 * unit(random);
        const double scatter = 0.02 + 0.6 * unit(random);
        std::normal_distribution<double> noise(0, scatter);
        double time = unit(random) < 0.3 ? 0 : 0.5 + 2 * unit(random);
        int ntot = 0;
        for (int g = 1; g <= groups; ++g) {
            state.data.group_time[g] = std::round(time * 100) / 100;
            state.data.group_size[g] = animals_of(random);
            for (int a = 1; a <= state.data.group_size[g]; ++a) {
                state.data.conc[a][g] = start * std::exp(-rate * time + noise(random));
            }
            ntot += state.data.group_size[g];
            time += 0.5 + 10 * unit(random);
        }
        state.data.gtot = groups;
        state.data.ntot = ntot;
        state.settings.percentile = unit(random) < 0.5 ? Percentile::P95 : Percentile::P99;
        const double tmaxes[] = {50, 1, 6.3, 0.5 + 300 * unit(random), 20 * unit(random) + 1e-3};
        state.settings.tmax = tmaxes[std::uniform_int_distribution<int>(0, 4)(random)];
        if (!testing::analyse_into(state)) {
            return state;
        }
    }
}

// The default run is quick enough for every build, sanitizers included; DALCOR_SCAN_STUDIES
// sets the full count (1 500 random studies and 3 studies at the largest tmax) for a long run.
int random_studies() {
    const char* count = std::getenv("DALCOR_SCAN_STUDIES");
    return count ? std::max(1, std::atoi(count)) : 300;
}

int largest_tmax_studies() {
    return random_studies() >= 1500 ? 3 : 1;
}

double found_by_program(AppState state, double mrl) {
    state.settings.mrl = mrl;
    return testing::withdrawal_time_of(state);
}

TEST(ScanEquivalence, RandomStudiesFindTheSameTimeToTheBit) {
    std::mt19937_64 random(20240611);
    int found_times = 0;
    const int studies = random_studies();
    for (int study = 0; study < studies; ++study) {
        AppState state = random_study(random);
        const auto points = static_cast<long long>(state.settings.tmax / 0.01);
        std::uniform_int_distribution<long long> grid_index(0, points);
        const double at_grid = limit_at_grid_index(state, grid_index(random));
        const double early = limit_at_grid_index(state, grid_index(random) / 10);
        const double mrls[] = {
            at_grid,  // the limit at that time is not below the MRL: the next time may be
            std::nextafter(at_grid, INFINITY),
            std::nextafter(at_grid, 0),
            early * 1.0000001,
            std::exp(std::uniform_real_distribution<double>(-12, 8)(random)),
            1e-30,  // nowhere up to tmax
            1e30,   // at time 0
        };
        for (double mrl : mrls) {
            state.settings.mrl = mrl;
            const double expected = scan_as_written(state);
            const double actual = found_by_program(state, mrl);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(actual), std::bit_cast<std::uint64_t>(expected))
                << "study " << study << " MRL " << mrl << " tmax " << state.settings.tmax << ": "
                << actual << " instead of " << expected;
            found_times += expected > 0;
        }
    }
    // The comparison is worth something only if most MRLs were met somewhere past time 0.
    EXPECT_GT(found_times, studies * 3);
}

TEST(ScanEquivalence, LargestTmaxFindsTheSameLateTime) {
    std::mt19937_64 random(7);
    for (int study = 0; study < largest_tmax_studies(); ++study) {
        AppState state = random_study(random);
        state.settings.tmax = kMaxTmax;
        // Near the end of the grid, where the times carry the most rounding.
        const double mrl = limit_at_grid_index(state, 9'999'000 + study * 300);
        state.settings.mrl = mrl;
        EXPECT_EQ(found_by_program(state, mrl), scan_as_written(state)) << study;
    }
}

// The runs of the grid against the chain of additions they stand for: ordinary steps, and steps
// 0.5 + an odd multiple of 2^-46, whose rounding to the spacing of [128, 256) ties, so that an
// addition there follows the last bit of the time; chains start at 0 and at a time with that
// bit set.
TEST(ScanEquivalence, GridRunsRepeatTheAdditions) {
    std::vector<double> steps = {0.01, 0.1, 1.0 / 3, 0.75, 0.3 + 1e-13};
    for (int odd = 1; odd < 40; odd += 2) {
        steps.push_back(0.5 + std::ldexp(odd, -46));
    }
    for (double start : {0.0, 128 + std::ldexp(1.0, -45)}) {
        for (double h : steps) {
            const double tmax = start + 700 * h;
            std::vector<double> chain;
            for (double t = start; !(t > tmax); t = t + h) {
                chain.push_back(t);
            }
            std::vector<double> runs;
            for (double t = start; !(t > tmax);) {
                const GridRun run = grid_run_from(t, h, tmax);
                ASSERT_GE(run.count, 1);
                for (long long k = 0; k < run.count; ++k) {
                    runs.push_back(run.at(k));
                }
                t = run.last() + h;
            }
            EXPECT_EQ(runs, chain) << "from " << start << " by " << h;
        }
    }
}

}  // namespace
}  // namespace dalcor
