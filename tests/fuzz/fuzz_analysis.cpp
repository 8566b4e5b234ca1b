// A ".qv" text that reads, analysed: the run either computes or refuses with a message, shows
// no value that is not a number, and leaves the data set as it found it; the regulatory figures
// of every run are numbers or undefined, never NaN or infinity.
//
// Input: the file's bytes, optionally followed by a NUL byte and the settings
// "mrl,factor,tmax,percentile" (each read by leading_number); without them MRL 0.5, factor 1,
// tmax 50 and 95 %.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "data/datafile.h"
#include "data/numbertext.h"
#include "fuzzcheck.h"

namespace {

using dalcor::AppState;
using dalcor::RunOutcome;
using dalcor::fuzz::require;
using dalcor::fuzz::shows_non_finite;

// Longer scans only cost time here; the largest tmax is covered by the hardening tests.
constexpr double kFuzzTmax = 200;

// Fields count by position, and those left out keep their values: MRL and percentile the ones set
// here, factor and tmax whatever the caller had in place.
void apply_settings(std::string_view tail, dalcor::AnalysisSettings& settings) {
    settings.mrl = 0.5;
    settings.percentile = dalcor::Percentile::P95;
    std::vector<double> fields;
    // Stops after four fields and ignores the rest. "0.1,2" gives 0.1 and 2; a trailing comma, as
    // in "0.1,", leaves an empty tail and so adds no field.
    while (!tail.empty() && fields.size() < 4) {
        const auto comma = tail.find(',');
        fields.push_back(dalcor::leading_number(tail.substr(0, comma)));
        tail = comma == std::string_view::npos ? std::string_view() : tail.substr(comma + 1);
    }
    if (fields.size() > 0)
        settings.mrl = fields[0];
    if (fields.size() > 1)
        settings.factor = fields[1];
    if (fields.size() > 2) {
        settings.tmax = fields[2];
        // Only a tmax the limit allows is shortened, so 500 would run as 200. A value above
        // kMaxTmax passes unchanged, so that the run itself has to deal with it.
        if (settings.tmax > kFuzzTmax && settings.tmax <= dalcor::kMaxTmax) {
            settings.tmax = kFuzzTmax;
        }
    }
    // Anything but exactly 99 selects 95 %.
    if (fields.size() > 3)
        settings.percentile = fields[3] == 99 ? dalcor::Percentile::P99 : dalcor::Percentile::P95;
}

void require_finite(double value, const char* what) {
    require(std::isfinite(value), what);
}

// An undefined value passes; only a value that is present must be finite.
void require_finite(const std::optional<double>& value, const char* what) {
    require(!value || std::isfinite(*value), what);
}

// The numbers behind the boxes, and the withdrawal time.
void check_results(const dalcor::AnalysisResults& r) {
    for (double v :
         {r.sstot, r.sspe, r.ssreg, r.sslof, r.slope, r.icpt, r.sxy, r.sxx, r.msreg,
          dalcor::shown_withdrawal_time(r), r.max_group_var, r.pooled_ss, r.sum_inv_df}) {
        require_finite(v, "a result is not finite");
    }
    // The list holds pointers, so the optionals are examined in place.
    for (const auto* v :
         {&r.corr, &r.mslof, &r.mspe, &r.f_lof, &r.cochran_c, &r.bartlett, &r.sw_w}) {
        require_finite(*v, "a defined result is not finite");
    }
}

void check_regulatory_figures(const AppState& state) {
    const dalcor::regulatory::RegulatoryFigures f =
        dalcor::regulatory::compute_regulatory_figures(state);
    // Without available figures, both withdrawal times and the lack-of-fit p must be empty; the
    // other figures may still be present.
    require(f.available || (!f.withdrawal_time && !f.exact_withdrawal_time && !f.lack_of_fit.p),
            "figures without a completed run");
    for (const auto* v :
         {&f.withdrawal_time, &f.exact_withdrawal_time, &f.lack_of_fit.statistic, &f.lack_of_fit.p,
          &f.cochran.statistic, &f.cochran.p, &f.bartlett.statistic, &f.bartlett.p,
          &f.shapiro_wilk_table.statistic, &f.shapiro_wilk_w, &f.shapiro_wilk_p}) {
        require_finite(*v, "a regulatory figure is not finite");
    }
    // The first star reaches the optional, the second its number; p-values of exactly 0 and 1 are
    // accepted.
    for (const auto* p : {&f.lack_of_fit.p, &f.cochran.p, &f.bartlett.p, &f.shapiro_wilk_p}) {
        require(!*p || (**p >= 0 && **p <= 1), "a p-value outside 0..1");
    }
    // Checked in both directions: a time without its period fails just as a period without its
    // time does.
    require(f.withdrawal_period_days.has_value() == f.withdrawal_time.has_value() &&
                f.exact_withdrawal_period_days.has_value() == f.exact_withdrawal_time.has_value(),
            "a withdrawal period without its time");
}

// Refused and aborted runs must explain themselves; for the other kinds a message is optional but
// is still checked when present.
void check_outcome(const RunOutcome& outcome) {
    if (outcome.message) {
        require(!outcome.message->text.empty(), "an empty message");
        require(!shows_non_finite(outcome.message->text), "a message shows a non-finite value");
    }
    switch (outcome.kind) {
        case RunOutcome::Kind::Refused:
        case RunOutcome::Kind::Aborted:
            require(outcome.message.has_value(), "a run stopped without a message");
            break;
        case RunOutcome::Kind::Computed:
            // The boxes are examined only for a computed run, which then falls through to share
            // the withdrawal-time check with a refreshed one.
            for (const std::string& box : outcome.boxes) {
                require(!box.empty(), "a result box left empty");
                require(!shows_non_finite(box), "a result box shows a non-finite value");
            }
            [[fallthrough]];
        case RunOutcome::Kind::Refreshed:
            require(!outcome.text17.empty(), "the withdrawal-time box left empty");
            require(!shows_non_finite(outcome.text17), "the withdrawal time is not finite");
            break;
    }
}

}  // namespace

// Parses the input, runs the analysis twice on the same state and checks each outcome, then
// compares the second run with the first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const auto nul = input.find('\0');
    // Without a NUL, find gives npos and substr takes the whole input as the file.
    const std::string file(input.substr(0, nul));

    AppState state;
    dalcor::apply_start_values(state);
    dalcor::reset_for_open_file(state);
    // Text that does not parse ends the case here, as there is nothing to analyse.
    if (!dalcor::parse_data_file_text(file, state.data)) {
        return 0;
    }
    if (nul != std::string_view::npos) {
        apply_settings(input.substr(nul + 1), state.settings);
    } else {
        apply_settings({}, state.settings);
    }

    // The data set is compared through its file text, so a change shows up only if that text
    // carries it.
    const std::string data_before = dalcor::data_file_text(state.data);
    const RunOutcome first = dalcor::run_analysis(state);
    check_outcome(first);
    require(dalcor::data_file_text(state.data) == data_before, "the run changed the data set");
    // Relies on the state being freshly reset: a refusal must leave no analysed flag and no stored
    // input behind.
    if (first.kind == RunOutcome::Kind::Refused) {
        require(!state.flags.analysed && !state.results.input.present,
                "a refused run changed the results");
    }
    if (first.kind == RunOutcome::Kind::Computed) {
        require(dalcor::shape_is_consistent(state.data), "a data set of impossible shape analysed");
        check_results(state.results);
        require(first.text17 == dalcor::number_text(dalcor::shown_withdrawal_time(state.results)),
                "the withdrawal-time box does not show the withdrawal time");
    }
    // Called whatever the outcome, so the figures must also hold up after a refused or aborted
    // run.
    check_regulatory_figures(state);

    // A second "Analyse" without a change shows the same: from the stored results when a
    // withdrawal time was found, computed afresh otherwise.
    const bool found = state.flags.analysed;
    // Uses the state the first run left behind; the analysed flag was saved beforehand because
    // this call may alter it.
    const RunOutcome second = dalcor::run_analysis(state);
    check_outcome(second);
    if (first.kind == RunOutcome::Kind::Computed) {
        require(second.kind == (found ? RunOutcome::Kind::Refreshed : RunOutcome::Kind::Computed),
                "a second run without a change took another road");
        require(second.text17 == first.text17,
                "a second run without a change shows another withdrawal time");
        // Boxes are compared only when no withdrawal time was found, since only then is the second
        // run computed afresh.
        require(found || second.boxes == first.boxes,
                "a second run without a change shows other results");
    }
    return 0;
}
