/*
 * Sends 2500 generated studies through run_analysis and run_analysis_by_engine, starting from
 * equal copies of one state, and demands the same outcome, flags and records. The engine is then
 * called directly on the untouched state, and its answer must fit the way the run ended: equal
 * figures, a rising line or the same refusal. The generator has a fixed seed, so the study number
 * in a failure leads back to the same study in the same build. Counts at the end make sure that
 * each kind of ending came up often enough.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "analysis/engine.h"
#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/resultsadapter.h"
#include "analysis/run.h"
#include "analysisfixture.h"
#include "data/messages.h"

// The run through the steps over the records and the run through the engine and its adapter,
// side by side on random studies: every record, box, message and regulatory figure to the bit.
namespace dalcor {
namespace {

// Comparing bits is stricter than ==, which takes 0.0 and -0.0 for equal. It also lets a NaN match
// an identical NaN, which == never does.
std::uint64_t bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// No number is written as "none", so a missing value differs from a stored 0.
std::string bits_of(const std::optional<double>& v) {
    return v ? std::to_string(bits(*v)) : "none";
}

// sizeof gives the size of the elements only for a type that holds them in place, such as
// std::array. For a std::vector it would be the size of the handle.
template <typename Array>
bool same_bytes(const Array& a, const Array& b) {
    return std::memcmp(a.data(), b.data(), sizeof(a)) == 0;
}

// Every field of the records, by its bits: the first that differs, or empty.
std::string first_difference(const AnalysisResults& a, const AnalysisResults& b) {
    // The stream is also the marker for a difference found: once something is written, tellp is no
    // longer 0 and the later checks add nothing. The order of the calls below therefore decides
    // which field is reported.
    std::ostringstream out;
    const auto scalar = [&](const char* name, double x, double y) {
        if (out.tellp() == 0 && bits(x) != bits(y)) {
            // The values print with the default six digits, so two that differ only in their last
            // bits look alike here. The field's name still shows where to look.
            out << name << ": " << x << " / " << y;
        }
    };
    const auto optional = [&](const char* name, const std::optional<double>& x,
                              const std::optional<double>& y) {
        if (out.tellp() == 0 && bits_of(x) != bits_of(y)) {
            out << name << ": " << bits_of(x) << " / " << bits_of(y);
        }
    };
    const auto text = [&](const char* name, const std::string& x, const std::string& y) {
        if (out.tellp() == 0 && x != y) {
            out << name << ": " << x << " / " << y;
        }
    };
    const auto array = [&](const char* name, bool same) {
        if (out.tellp() == 0 && !same) {
            out << name;
        }
    };
    for (int k = 0; k < 4; ++k) {
        array("obs", same_bytes(a.obs[k], b.obs[k]));
    }
    // Row 0 is compared too, although animals count from 1, so a stray write there shows up.
    for (int i = 0; i <= kMaxAnimals; ++i) {
        array("corr_conc", same_bytes(a.corr_conc[i], b.corr_conc[i]));
        array("fitted", same_bytes(a.fitted[i], b.fitted[i]));
        array("std_resid", same_bytes(a.std_resid[i], b.std_resid[i]));
    }
    array("group_mean_y", same_bytes(a.group_mean_y, b.group_mean_y));
    array("group_mean_fit", same_bytes(a.group_mean_fit, b.group_mean_fit));
    array("group_mean_t", same_bytes(a.group_mean_t, b.group_mean_t));
    array("group_var", same_bytes(a.group_var, b.group_var));
    array("sorted_resid", same_bytes(a.sorted_resid, b.sorted_resid));
    array("plot_pos", same_bytes(a.plot_pos, b.plot_pos));
    scalar("sum_t", a.sum_t, b.sum_t);
    scalar("sum_y", a.sum_y, b.sum_y);
    scalar("sum_tt", a.sum_tt, b.sum_tt);
    scalar("sum_yy", a.sum_yy, b.sum_yy);
    scalar("sum_ty", a.sum_ty, b.sum_ty);
    scalar("mean_t", a.mean_t, b.mean_t);
    scalar("slope", a.slope, b.slope);
    scalar("icpt", a.icpt, b.icpt);
    optional("corr", a.corr, b.corr);
    scalar("max_group_var", a.max_group_var, b.max_group_var);
    scalar("sstot", a.sstot, b.sstot);
    scalar("sspe", a.sspe, b.sspe);
    scalar("ssreg", a.ssreg, b.ssreg);
    scalar("sslof", a.sslof, b.sslof);
    scalar("msreg", a.msreg, b.msreg);
    optional("mslof", a.mslof, b.mslof);
    optional("mspe", a.mspe, b.mspe);
    scalar("sxy", a.sxy, b.sxy);
    scalar("sxx", a.sxx, b.sxx);
    optional("f_lof", a.f_lof, b.f_lof);
    optional("cochran_c", a.cochran_c, b.cochran_c);
    scalar("pooled_ss", a.pooled_ss, b.pooled_ss);
    scalar("sum_inv_df", a.sum_inv_df, b.sum_inv_df);
    optional("bartlett", a.bartlett, b.bartlett);
    // Flags and counts go through the same helper, which reports just the name.
    array("residuals_defined", a.residuals_defined == b.residuals_defined);
    scalar("withdrawal_time", a.withdrawal_time, b.withdrawal_time);
    text("f_text", a.f_text, b.f_text);
    array("cochran_n", a.cochran_n == b.cochran_n);
    text("cochran_text", a.cochran_text, b.cochran_text);
    text("bartlett_text", a.bartlett_text, b.bartlett_text);
    optional("sw_w", a.sw_w, b.sw_w);
    text("sw_text", a.sw_text, b.sw_text);
    array("run_done", a.run_done == b.run_done);
    const AnalysedInput& x = a.input;
    const AnalysedInput& y = b.input;
    array("input", x.present == y.present && x.ntot == y.ntot && x.gtot == y.gtot &&
                       x.group_size == y.group_size && same_bytes(x.group_time, y.group_time));
    for (int i = 0; i <= kMaxAnimals; ++i) {
        array("input.conc", same_bytes(x.conc[i], y.conc[i]));
    }
    scalar("input.factor", x.factor, y.factor);
    scalar("input.mrl", x.mrl, y.mrl);
    scalar("input.z_value", x.z_value, y.z_value);
    scalar("input.tmax", x.tmax, y.tmax);
    return out.str();
}

std::string describe(const regulatory::TestFigures& t) {
    std::ostringstream out;
    // The figures become one string, so a single comparison covers them and a failure prints both
    // sides in full.
    out << bits_of(t.statistic) << ' ' << t.df1 << ' ' << t.df2 << ' ' << t.table_class << ' '
        << bits_of(t.p) << ' ' << t.note;
    return out.str();
}

std::string describe(const regulatory::RegulatoryFigures& f) {
    std::ostringstream out;
    // A missing period is written as -9, which keeps it apart from a period of 0 days.
    out << f.available << ' ' << bits(f.coverage) << ' ' << bits(f.confidence) << ' '
        << bits_of(f.withdrawal_time) << ' ' << f.withdrawal_period_days.value_or(-9) << ' '
        << bits_of(f.exact_withdrawal_time) << ' ' << f.exact_withdrawal_period_days.value_or(-9)
        << ' ' << f.exact_note << " | " << describe(f.lack_of_fit) << " | " << describe(f.cochran)
        << " | " << describe(f.bartlett) << " | " << describe(f.shapiro_wilk_table) << " | "
        << f.cochran_approximate << f.cochran_upper_bound << ' ' << bits_of(f.shapiro_wilk_w) << ' '
        << bits_of(f.shapiro_wilk_p) << ' ' << f.shapiro_wilk_note;
    return out.str();
}

// Random studies within the windows' limits and just beyond them, with the data the run
// refuses: too few groups or animals, values not above 0, equal times, a rising line, sums
// that overflow, and tmax outside the scan.
AppState random_study(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0, 1);
    // Every call draws from the shared generator. Adding, removing or moving one changes all the
    // studies after it and may shift the counts checked at the end.
    const auto chance = [&](double p) { return unit(random) < p; };
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    AppState state = testing::state_with({});
    const int groups = chance(0.05) ? pick(1, 8) : pick(3, 7);
    // The exponent runs from -3 to 7, so the start lies between about 0.05 and 1097.
    const double start = std::exp(10 * unit(random) - 3);
    // The rate enters as exp(-rate * time), so -0.1 makes the values rise, by a factor of about
    // 2.7 over 10 units of time. A rate of 0 leaves the slope to the scatter alone.
    const double rate = chance(0.08) ? -0.1 : (chance(0.05) ? 0 : 0.02 + 0.8 * unit(random));
    const double scatter = chance(0.05) ? 0 : 0.02 + 0.6 * unit(random);
    std::normal_distribution<double> noise(0, 1);
    double time = chance(0.3) ? 0 : 0.5 + 2 * unit(random);
    // Squaring a time near 1e160 gives about 1e320, beyond the range of a double, so sums of
    // squared times overflow. The concentrations use the unscaled time and stay ordinary.
    const double time_scale = chance(0.03) ? 1e160 : 1;
    const bool equal_times = chance(0.02);
    int ntot = 0;
    // The records hold 7 groups; an eighth is only counted.
    for (int g = 1; g <= std::min(groups, kMaxGroups); ++g) {
        const int size = chance(0.03) ? pick(1, 16) : pick(2, 15);
        state.data.group_time[g] = std::round(time * 100) / 100 * time_scale;
        // The size is recorded as drawn, while the loop below stores at most kMaxAnimals values.
        // An excessive count thus reaches the run without a write past the table.
        state.data.group_size[g] = size;
        for (int a = 1; a <= std::min(size, kMaxAnimals); ++a) {
            state.data.conc[a][g] = start * std::exp(-rate * time + scatter * noise(random));
        }
        ntot += size;
        if (!equal_times) {
            time += 0.5 + 10 * unit(random);
        }
    }
    if (chance(0.02)) {
        state.data.conc[pick(1, 2)][pick(1, std::min(groups, kMaxGroups))] = chance(0.5) ? 0 : -1;
    }
    if (chance(0.02)) {
        state.data.conc[1][1] = 1e308;
    }
    state.data.gtot = groups;
    // Once in a hundred studies the total is one more than the sum of the group sizes, so the two
    // disagree.
    state.data.ntot = chance(0.01) ? ntot + 1 : ntot;
    state.settings.factor = chance(0.6) ? 1 : (chance(0.05) ? 1e300 : 0.2 + 3 * unit(random));
    // The limit follows the start value, from about 0.00005 to 8 times it, so it may lie far below
    // the data or above them. The value 1e-30 puts it out of reach of ordinary declines.
    state.settings.mrl = chance(0.05) ? 1e-30 : std::exp(12 * unit(random) - 6) * start / 50;
    const double zs[] = {kZ95, kZ99, 2.0};
    // One study in ten gets 2.0 in place of one of the two named percentile values.
    state.settings.z_value = zs[chance(0.9) ? pick(0, 1) : 2];
    const double tmaxes[] = {50, 1, 6.3, 0.5 + 300 * unit(random), 0, -1, 2e5};
    // Indices 0 to 3 are the usual ends of the scan. One study in twenty takes 0, -1 or 2e5 from
    // the last three.
    state.settings.tmax = tmaxes[chance(0.95) ? pick(0, 3) : pick(4, 6)];
    return state;
}

TEST(EngineSideBySide, RandomStudiesGiveTheSameRecordsToTheBit) {
    std::mt19937_64 random(20261221);
    AppState earlier = testing::state_with({});
    int computed = 0;
    int aborted = 0;
    int refused = 0;
    for (int study = 0; study < 2500; ++study) {
        AppState state = random_study(random);
        // What an earlier run left in the records must stay where the new run writes nothing.
        state.results = earlier.results;
        // Each route writes into its own copy, and `state` stays as generated for the direct call
        // of the engine further down.
        AppState by_steps = state;
        AppState by_engine = state;
        const RunOutcome old_outcome = run_analysis(by_steps);
        const RunOutcome new_outcome = run_analysis_by_engine(by_engine);
        // The checks that follow read the outcome by its kind, so a difference here has to stop
        // the test.
        ASSERT_EQ(old_outcome.kind, new_outcome.kind) << "study " << study;
        // Both messages are dereferenced below, so they must be present or absent together.
        ASSERT_EQ(old_outcome.message.has_value(), new_outcome.message.has_value()) << study;
        if (old_outcome.message) {
            EXPECT_EQ(old_outcome.message->text, new_outcome.message->text) << study;
            EXPECT_EQ(old_outcome.message->title, new_outcome.message->title) << study;
            EXPECT_EQ(old_outcome.message->icon, new_outcome.message->icon) << study;
        }
        EXPECT_EQ(old_outcome.boxes, new_outcome.boxes) << study;
        EXPECT_EQ(old_outcome.text17, new_outcome.text17) << study;
        EXPECT_EQ(by_steps.flags.analysed, by_engine.flags.analysed) << study;
        EXPECT_EQ(by_steps.flags.draw_fit, by_engine.flags.draw_fit) << study;
        ASSERT_EQ(first_difference(by_steps.results, by_engine.results), "") << "study " << study;

        const AnalysisOutcome analysis =
            analyse(depletion_data_of(state.data), engine_settings_of(state.settings));
        if (old_outcome.kind == RunOutcome::Kind::Computed) {
            ASSERT_TRUE(analysis.has_value()) << study;
            // The figures worked out from the records of the step route must equal those the
            // engine returns with its analysis.
            ASSERT_EQ(describe(regulatory::compute_regulatory_figures(by_steps)),
                      describe(analysis.value().regulatory))
                << "study " << study;
            ++computed;
            // Either copy would do, since their results have just been found equal. Aborted and
            // refused runs do not replace it, so the next study starts from the records of a
            // complete run.
            earlier = by_steps;
        } else if (old_outcome.kind == RunOutcome::Kind::Aborted) {
            ASSERT_FALSE(analysis.has_value()) << study;
            // An aborted run corresponds to the refusal that carries the regression of a rising
            // line.
            EXPECT_TRUE(analysis.refusal().rising) << study;
            ++aborted;
        } else if (old_outcome.kind == RunOutcome::Kind::Refused) {
            // The windows' limits refuse shapes the engine takes.
            const std::string text = old_outcome.message->text;
            // For these messages nothing is asked of the engine, which may accept the study or
            // refuse it. After any other message it must refuse with the same text.
            const bool window_limit =
                text == messages::kMaximalSevenGroups || text == messages::kMaximumAnimals ||
                text == messages::kWrongNumberOfAnimals || text == messages::kSetAMrl ||
                text == messages::kSelectADataFile;
            if (!window_limit) {
                ASSERT_FALSE(analysis.has_value()) << study;
                EXPECT_EQ(analysis.refusal().message, old_outcome.message->text) << study;
            }
            // Refusals by a window limit count here as well.
            ++refused;
        }
    }
    // The comparison covers each way a run can end.
    EXPECT_GT(computed, 1500);
    // The three minimums add up to 1650 of the 2500 studies, which leaves room for the mix to
    // shift when the generator changes.
    EXPECT_GT(aborted, 50);
    EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace dalcor
