/*
 * Builds the report section that accounts for each assay of one tissue: what was written, where it
 * stood, the value it counts as, and why it or its animal was left out. The means are taken from
 * prepare_tissue, so the table shows that function's figures instead of working out its own. The
 * samples are then put in order of time and each assay becomes a row, its note joining the reason
 * for the assay with the reason for the whole animal.
 */
#include "print/study/assaytable.h"

#include "print/assessment/sensitivitysection.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/csv/csvcell.h"
#include "data/study/datarules.h"

namespace dalcor::study {

namespace {

using assessment::Block;
using assessment::Section;
using assessment::Table;

std::string number(double value) {
    return csv::message_number(value);
}

const char* limit_short(Below below) {
    return below == Below::Lod ? "LOD" : "LOQ";
}

// Why a whole animal is not in the analysis, or nothing: an exclusion, else a data rule.
std::string animal_left_out(const Tissue& tissue, const Sample& sample, TimeUnit unit) {
    for (const Exclusion& e : tissue.exclusions) {
        // An exclusion that names an animal but no assay covers that animal whatever its time; one
        // that names no animal covers everyone at its time. An exclusion of a single assay is no
        // reason here, as assay_exclusion() deals with it. The first match gives the text.
        if ((e.animal == sample.animal && !e.assay) || (!e.animal && e.time == sample.time)) {
            return "excluded: " + exclusion_text(e, unit) + " (" + e.reason + ")";
        }
    }
    // Reached only by elimination: the caller asks about animals without a mean, so with no
    // exclusion to blame it was the data rules.
    return "not used: left out by the data rules";
}

const Exclusion* assay_exclusion(const Tissue& tissue, const Sample& sample, std::size_t k) {
    for (const Exclusion& e : tissue.exclusions) {
        // Exclusions number assays from 1 and `k` counts from 0: an exclusion of assay 2 matches k
        // = 1, the row shown as "2".
        if (e.assay && e.animal == sample.animal && static_cast<std::size_t>(*e.assay) == k + 1) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

Section assay_section(const Study& study, const Tissue& tissue) {
    const PreparedTissue prepared = prepare_tissue(tissue, study.time_unit);
    // An animal without an entry here is one the analysis does not use; the rows below rely on
    // that to tell used from unused.
    std::map<std::string, double> means;
    for (const PreparedGroup& group : prepared.groups) {
        for (const PreparedAnimal& animal : group.animals) {
            means[animal.animal] = animal.value;
        }
    }
    std::vector<const Sample*> samples;
    for (const Sample& sample : tissue.samples) {
        samples.push_back(&sample);
    }
    // Pointers are sorted, so the tissue keeps its own order, and the sort is stable, so animals
    // of the same time stay in the order the tissue lists them.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample* a, const Sample* b) { return a->time < b->time; });

    std::vector<std::vector<std::string>> rows;
    for (const Sample* sample : samples) {
        const auto mean = means.find(sample->animal);
        const bool used = mean != means.end();
        const std::string animal_note =
            used ? "" : animal_left_out(tissue, *sample, study.time_unit);
        for (std::size_t k = 0; k < sample->assays.size(); ++k) {
            const Assay& assay = sample->assays[k];
            std::string written, place;
            // An imported assay is quoted as its cell read, even where the number would be
            // formatted differently. One without an origin is written from its value, a censored
            // one as its limit, such as "<LOQ 0.5".
            if (assay.origin) {
                written = "\"" + assay.origin->text + "\"";
                place = "row " + std::to_string(assay.origin->row) + ", column " +
                        std::to_string(assay.origin->column);
            } else {
                written = assay.censored() ? std::string("<") + limit_short(assay.below) + " " +
                                                 number(assay.value)
                                           : number(assay.value);
                place = "(not imported)";
            }
            std::string value, note;
            // Tested before the limit, so an excluded assay below the limit shows as left out and
            // not as substituted.
            if (const Exclusion* e = assay_exclusion(tissue, *sample, k)) {
                value = "(left out)";
                note = "excluded: " + e->reason;
            } else if (assay.censored()) {
                const std::string limit =
                    std::string(limit_short(assay.below)) + " " + number(assay.value);
                // A censored assay holds the limit itself as its value. For a LOQ of 0.5, Half
                // shows 0.25, Limit shows 0.5 and Drop shows no number.
                switch (tissue.below_limit) {
                    case BelowLimitRule::Half:
                        value = number(assay.value / 2);
                        note = "substituted: half the " + limit;
                        break;
                    case BelowLimitRule::Limit:
                        value = number(assay.value);
                        note = "substituted: the " + limit;
                        break;
                    case BelowLimitRule::Drop:
                        value = "(left out)";
                        note = "below the " + limit + ": left out by the rule";
                        break;
                }
            } else {
                value = number(assay.value);
            }
            // The animal's reason goes on each of its rows, after the assay's own if there is one.
            // The value column still shows what the assay alone would count as, though the mean
            // column says "(not used)".
            if (!animal_note.empty()) {
                note = note.empty() ? animal_note : note + "; " + animal_note;
            }
            // Time, animal and mean stand only in the first row of an animal: three assays give
            // three rows, the last two with those cells blank. A sample without assays gives no
            // row. `mean` is read only when `used` holds, as it is the end iterator otherwise.
            rows.push_back({k == 0 ? time_point_text(sample->time, study.time_unit) : "",
                            k == 0 ? sample->animal : "", std::to_string(k + 1), written, place,
                            value, k == 0 ? (used ? number(mean->second) : "(not used)") : "",
                            note});
        }
    }
    const std::string unit = tissue.unit.empty() ? "" : " (" + tissue.unit + ")";
    Section section{tissue.name + ": every assay", {}};
    section.blocks.push_back({Block::Kind::Paragraph,
                              "Each assay as the laboratory's file wrote it, the value it stands "
                              "for under the rule \"" +
                                  assessment::rule_words(rule_name(tissue.below_limit)) +
                                  "\", and the animal's mean the analysis uses" + unit + ".",
                              {},
                              {},
                              {},
                              {},
                              {}});
    // The header, the cells of each row and the widths must agree in number and order, eight of
    // each: a new column needs a change in all three. The note gets the widest column, since it
    // may hold two reasons.
    section.blocks.push_back({Block::Kind::Table,
                              {},
                              {},
                              Table{{"time", "animal", "no.", "as written", "place in the file",
                                     "value used", "mean used", "note"},
                                    std::move(rows),
                                    {0.8, 0.8, 0.5, 0.9, 1.2, 0.9, 0.9, 2.6}},
                              {},
                              {},
                              {}});
    return section;
}

}  // namespace dalcor::study
