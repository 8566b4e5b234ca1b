#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/depletiondata.h"
#include "data/study/study.h"

// The data rules that turn a tissue's measurements into the data one analysis takes, each
// stated in a sentence where it applies: the assays of an animal are averaged; an assay below
// its limit takes the tissue's rule with its own limit; time points whose animals lie below the
// limit may be left out; the assessor's exclusions are left out.
namespace dalcor::study {

// Which time points with censored animals are left out.
enum class TimePointRule {
    Keep,
    AllCensored,   // every animal lies below the limit
    MostCensored,  // more than half of the animals lie below the limit
};

struct PrepareOptions {
    // In place of the tissue's own rule and time-point rule (for comparing rules).
    std::optional<BelowLimitRule> rule;
    std::optional<TimePointRule> time_points;
    bool apply_exclusions = true;
    // One more animal or time point to leave out, without a sentence (for influence).
    std::optional<std::string> leave_out_animal;
    std::optional<double> leave_out_time;
};

struct PreparedAnimal {
    std::string animal;
    double value = 0;        // the mean of its assays after the rule
    std::string value_text;  // `value` in the laboratory's digits (mean_text of the assays)
    bool censored = false;   // every assay lay below its limit: `value` came from the limit alone
    double limit = 0;        // for a censored animal, the mean of its assays' limits
    int assays = 0;

    bool operator==(const PreparedAnimal&) const = default;
};

struct PreparedGroup {
    double time = 0;
    std::vector<PreparedAnimal> animals;

    bool operator==(const PreparedGroup&) const = default;
};

struct PreparedTissue {
    std::vector<PreparedGroup> groups;  // in order of time
    std::vector<std::string> rules;     // the sentences of the rules applied, in order

    DepletionData data() const;
    int animals() const;
};

PreparedTissue prepare_tissue(const Tissue& tissue, TimeUnit unit,
                              const PrepareOptions& options = {});

// "48 hours", "1 day", "350 degree-days".
std::string time_point_text(double time, TimeUnit unit);

// What an exclusion leaves out: "animal A3", "animal A3, assay 2", "time point 48 hours".
std::string exclusion_text(const Exclusion& exclusion, TimeUnit unit);
// The whole days that cover a period in hours (701 hours: 30 days); none in another unit.
std::optional<int> covering_days(const std::optional<int>& period, TimeUnit unit);
// "701 hours (30 days)", "7 days", "420 degree-days".
std::string period_with_days(int period, TimeUnit unit);

}  // namespace dalcor::study
