#include "data/csv/csvexport.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "data/csv/csvcell.h"
#include "data/csv/csvnames.h"
#include "data/limits.h"

namespace dalcor {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Quoted (by libcsv, inner quotes doubled) when the reader would otherwise split, trim or
// misread the text; plain otherwise, as a spreadsheet writes it.
std::string field(std::string_view cell) {
    const std::string guarded = csv::formula_guarded(cell);
    const std::string_view text = guarded;
    const bool needs_quotes = text.find_first_of(",;\"\r\n\t") != std::string_view::npos ||
                              (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!needs_quotes) {
        return std::string(text);
    }
    std::string quoted(text.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), text.data(), text.size()));
    return quoted;
}

// The shortest text that reads back to the same double; "nan" and "inf" are written as they
// are and refused on reading.
std::string number(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string write_csv(const DataSet& data) {
    std::string out;
    const auto row = [&out](std::initializer_list<std::string> cells) {
        bool first = true;
        for (const std::string& cell : cells) {
            out.append(first ? "" : ",");
            out.append(cell);
            first = false;
        }
        out.append(kLineEnd);
    };
    using namespace csv;
    row({std::string(kExperimentName), field(data.exp_no)});
    row({std::string(kDateName), field(data.exp_date)});
    row({std::string(kSpeciesName), field(data.species)});
    row({std::string(kTissueName), field(data.tissue)});
    row({std::string(kGroupName), std::string(kAnimalName), std::string(kTimeName),
         std::string(kConcentrationName)});
    const int gtot = std::clamp(data.gtot, 0, kMaxGroups);
    for (int g = 1; g <= gtot; ++g) {
        const int size = std::clamp(data.group_size[g], 0, kMaxAnimals);
        for (int a = 1; a <= size; ++a) {
            row({std::to_string(g), std::to_string(a), number(data.group_time[g]),
                 number(data.conc[a][g])});
        }
    }
    const bool ascii = std::all_of(out.begin(), out.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? out : "\xEF\xBB\xBF" + out;
}

}  // namespace dalcor
