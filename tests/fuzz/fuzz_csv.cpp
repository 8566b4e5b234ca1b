// Any bytes as a CSV file and as a clipboard block: a refusal carries a reason and no data, an
// import stays within the shapes the program holds, and an exported import reads back
// identical.
#include <cmath>
#include <cstdint>
#include <string>

#include "data/csv/clipboardblock.h"
#include "data/csv/csvexport.h"
#include "data/csv/csvimport.h"
#include "fuzzcheck.h"

namespace {

using dalcor::CsvOutcome;
using dalcor::DataSet;
using dalcor::fuzz::require;

// Groups and animals count from 1, and conc is indexed by animal first, then group. The shape is
// checked before the loops rely on gtot and group_size as bounds.
void check_imported(const DataSet& d) {
    require(d.gtot >= 3 && d.gtot <= dalcor::kMaxGroups, "an imported group count out of 3..7");
    require(dalcor::shape_is_consistent(d), "an imported shape that does not add up");
    require(d.path.empty(), "an import set a path");
    for (int g = 1; g <= d.gtot; ++g) {
        require(d.group_size[g] >= 2, "an imported group of fewer than 2 animals");
        // A time of 0 is allowed, while a concentration of 0 is not.
        require(std::isfinite(d.group_time[g]) && d.group_time[g] >= 0,
                "an imported time that is negative or not finite");
        // Compares each group with the ones before it, so group 3 is held against 1 and 2 and
        // every pair is met once. Times must differ exactly; close ones are allowed.
        for (int other = 1; other < g; ++other) {
            require(d.group_time[other] != d.group_time[g], "two imported groups at one time");
        }
        for (int a = 1; a <= d.group_size[g]; ++a) {
            require(std::isfinite(d.conc[a][g]) && d.conc[a][g] > 0,
                    "an imported concentration that is not a finite number above 0");
        }
    }
}

// Takes the options of the read as well, because asking for a limit is right only if none was
// given and the rule is not Drop.
void check_read(const dalcor::CsvRead& r, const dalcor::CsvImportOptions& options) {
    switch (r.outcome) {
        case CsvOutcome::NeedsLimit:
            require(r.cells_without_limit > 0, "a limit asked for no cell");
            require(!options.limit && options.rule != dalcor::BelowLimitRule::Drop,
                    "a limit asked for although none is needed");
            break;
        case CsvOutcome::Imported: {
            // Either both are empty or both are filled.
            require(r.summary.empty() == r.substitutions.empty(),
                    "substitutions and their summary disagree");
            require(!dalcor::fuzz::shows_non_finite(r.summary), "a summary shows nan or inf");
            check_imported(r.data);
            // The export is read with default options, so it must import without a limit being
            // supplied, even if the first read needed one.
            const std::string exported = dalcor::write_csv(r.data);
            const auto again = dalcor::read_csv(exported);
            require(again && again->imported(), "an exported import cannot be read back");
            require(dalcor::fuzz::same_data_set(again->data, r.data),
                    "an exported import reads back changed");
            // Comparing the texts too shows that the export is stable after one round.
            require(dalcor::write_csv(again->data) == exported, "a second export differs");
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    // The first byte picks the options, so that every rule and the missing limit are reached.
    dalcor::CsvImportOptions options;
    if (size > 0) {
        // The remainder gives rule 0, 1 or 2, and the bit of value 4 decides on the limit. A text
        // starting with "1" (49) gets rule 1 without a limit, one starting with "4" (52) rule 1
        // with 0.05. The byte also stays part of the text; an empty input keeps the default
        // options.
        options.rule = static_cast<dalcor::BelowLimitRule>(bytes[0] % 3);
        if (bytes[0] & 4) {
            options.limit = 0.05;
        }
    }
    const auto read = dalcor::read_csv(text, options);
    if (read) {
        check_read(*read, options);
    } else {
        require(!read.error().empty(), "a refusal without a reason");
    }

    // The same bytes are tried as a clipboard block whether or not they were read as CSV.
    const auto block = dalcor::parse_clipboard_block(text);
    if (block) {
        // Only the rows are compared, so the copied text may differ from the input.
        const auto copied = dalcor::parse_clipboard_block(dalcor::clipboard_text(block->rows));
        require(copied && copied->rows == block->rows, "a copied block reads back changed");
    } else {
        require(!block.error().empty(), "a refused block without a reason");
    }
    return 0;
}
