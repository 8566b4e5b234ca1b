// Settings at the edges of what a double holds: every run ends, either computing finite results
// or refusing with a message, and every graph drawn afterwards ends too.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "analysis/run.h"
#include "data/limits.h"
#include "extremestate.h"

namespace dalcor::test {
namespace {

constexpr double kHuge = std::numeric_limits<double>::max();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
// The next double after the limit, so the accepted and refused cases meet with no value between
// them.
const double kJustAboveMaxTmax = std::nextafter(kMaxTmax, kHuge);

using Kind = RunOutcome::Kind;

struct SettingsCase {
    const char* name;
    double tmax;
    double factor;
    double mrl;
    std::optional<Kind> kind;  // unset where either a computation or a refusal is right
    // -1 stands for a scan that found no time; where this is unset, the shown time only has to be
    // finite.
    std::optional<double> withdrawal_time;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtremeSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ExtremeSettings, RunEndsShowingOnlyNumbers) {
    const SettingsCase& c = GetParam();
    AppState state = worked_example_state();
    // Only these three settings differ from the worked example, so its data stay ordinary and a
    // failure points to the setting.
    state.settings.tmax = c.tmax;
    state.settings.factor = c.factor;
    state.settings.mrl = c.mrl;

    const RunOutcome outcome = run_analysis(state);
    expect_outcome_shows_numbers(outcome);
    if (c.kind) {
        // A run may end without a message, so the optional is tested before its text is read.
        EXPECT_EQ(outcome.kind, *c.kind)
            << (outcome.message ? outcome.message->text : std::string("no message"));
    }
    // After a refusal neither the flag nor the results may suggest that a run took place.
    if (outcome.kind == Kind::Refused) {
        EXPECT_FALSE(state.flags.analysed);
        EXPECT_FALSE(state.results.input.present);
    }
    if (outcome.kind == Kind::Computed) {
        EXPECT_TRUE(std::isfinite(shown_withdrawal_time(state.results)));
        if (c.withdrawal_time) {
            EXPECT_NEAR(shown_withdrawal_time(state.results), *c.withdrawal_time, 1e-6);
        }
    }
    // Drawn with the extreme settings still in place, so the axes meet the same values as the run,
    // whether it computed or refused.
    for (const QString& text : draw_every_graph(state)) {
        EXPECT_FALSE(shows_non_finite(text)) << text.toStdString();
    }
}

// The longest scans (no time qualifies up to the largest tmax) and the settings the run must
// refuse because the scan could never end.
INSTANTIATE_TEST_SUITE_P(
    Tmax, ExtremeSettings,
    ::testing::Values(
        SettingsCase{"LargestTmaxFindsTheSameTime", kMaxTmax, 1, 0.5, Kind::Computed, 6.27},
        SettingsCase{"LargestTmaxScansToTheEnd", kMaxTmax, 1, -1, Kind::Computed, -1},
        SettingsCase{"JustAboveLargestTmax", kJustAboveMaxTmax, 1, 1e-300, Kind::Refused, {}},
        SettingsCase{"HugeTmax", 1e300, 1, 0.5, Kind::Refused, {}},
        SettingsCase{"LargestDoubleTmax", kHuge, 1, 0.5, Kind::Refused, {}},
        SettingsCase{"DenormalTmax", kDenormal, 1, 0.5, Kind::Computed, -1},
        SettingsCase{"NegativeHugeTmax", -kHuge, 1, 0.5, Kind::Refused, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest factors and the denormal one may end either way, so only the general checks apply to
// them. A factor of 1e-300 has to give time 0, and a negative one has to be refused.
INSTANTIATE_TEST_SUITE_P(
    Factor, ExtremeSettings,
    ::testing::Values(SettingsCase{"HugeFactor", 50, 1e300, 0.5, {}, {}},
                      SettingsCase{"LargestDoubleFactor", 50, kHuge, 0.5, {}, {}},
                      SettingsCase{"TinyFactor", 50, 1e-300, 0.5, Kind::Computed, 0},
                      SettingsCase{"DenormalFactor", 50, kDenormal, 0.5, {}, {}},
                      SettingsCase{"NegativeHugeFactor", 50, -kHuge, 0.5, Kind::Refused, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A huge MRL is met from the start, so the time is 0, while 1e-300 is not reached by day 50 and
// gives -1. A negative MRL, unlike a negative factor, is not refused: no concentration can come
// down to it, so the scan ends with -1. The denormal MRL is paired with the largest tmax, and its
// time is left open.
INSTANTIATE_TEST_SUITE_P(
    Mrl, ExtremeSettings,
    ::testing::Values(SettingsCase{"HugeMrl", 50, 1, 1e300, Kind::Computed, 0},
                      SettingsCase{"LargestDoubleMrl", 50, 1, kHuge, Kind::Computed, 0},
                      SettingsCase{"TinyMrl", 50, 1, 1e-300, Kind::Computed, -1},
                      SettingsCase{"DenormalMrl", kMaxTmax, 1, kDenormal, Kind::Computed, {}},
                      SettingsCase{"NegativeHugeMrl", 50, 1, -kHuge, Kind::Computed, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The axes of the graphs: log Cmax and the deviation plot's x-maximum at and far beyond the
// largest values their commands accept. The drawings follow a computed run of the worked example.
struct AxisCase {
    const char* name;
    int log_cmax;
    double dev_xmax;
};

void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class ExtremeAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ExtremeAxes, GraphsEndShowingOnlyNumbers) {
    AppState state = worked_example_state();
    // The run comes first, with ordinary axes, and has to succeed; changing the axes afterwards
    // means that only the drawings meet the extreme values and that they have results to plot.
    ASSERT_EQ(run_analysis(state).kind, Kind::Computed);
    state.settings.log_cmax = GetParam().log_cmax;
    state.settings.dev_xmax = GetParam().dev_xmax;
    for (const QString& text : draw_every_graph(state)) {
        EXPECT_FALSE(shows_non_finite(text)) << text.toStdString();
    }
}

// These values go straight into the settings, past the limits of the commands. 10^400 is more than
// a double can hold, so a plain power would be infinite. The deviation plot's time scale is 7500 /
// dev_xmax: a plain division gives infinity for 0, overflows for kDenormal, and turns negative for
// -kHuge. Any of these could reach an axis label as "inf" or "nan", or keep a loop over tick marks
// from ending.
INSTANTIATE_TEST_SUITE_P(
    Axes, ExtremeAxes,
    ::testing::Values(AxisCase{"LargestLogCmax", std::numeric_limits<int>::max(), 50},
                      AxisCase{"LargestAcceptedLogCmax", kMaxLogCmax, 50},
                      AxisCase{"LogCmaxNeverSet", 0, 50},
                      AxisCase{"LogCmaxBeyondTheDoubles", 400, 50},
                      AxisCase{"LargestAcceptedDevXmax", 3, kMaxTmax},
                      AxisCase{"HugeDevXmax", 3, 1e300}, AxisCase{"LargestDoubleDevXmax", 3, kHuge},
                      AxisCase{"NegativeHugeDevXmax", 3, -kHuge},
                      AxisCase{"DenormalDevXmax", 3, kDenormal}, AxisCase{"ZeroDevXmax", 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dalcor::test
