/*
 * Recognises what a spreadsheet cell names by reducing it to a plain spelling and comparing that
 * with two fixed tables, one for study items and one for column headings. Both public functions go
 * through the same template, which normalises the cell and then scans the table from the top.
 * Nothing is stored between calls, and a cell that matches no entry gives an empty optional rather
 * than an error.
 */
#include "data/csv/csvnames.h"

#include <array>
#include <string>
#include <utility>

namespace dalcor::csv {

namespace {

// Lower case (ASCII), a unit in round or square brackets and a trailing colon dropped, "_", "."
// and "-" read as blanks, blanks collapsed: "Exp._No:" is "exp no", "Time (h)" is "time".
std::string normalised(std::string_view cell) {
    std::string text;
    // Brackets are counted, not paired by shape, so "(h]" closes. One that never closes drops the
    // rest of the cell: "Time (h" still gives "time".
    int depth = 0;
    for (char c : cell) {
        if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (depth == 0) {
            // Only ASCII letters change; the bytes of "É" pass through as they are, so "ÉTUDE"
            // does not match the entry "étude".
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
            if (c == '_' || c == '.' || c == '-' || c == '\t') {
                c = ' ';
            }
            // A blank is kept only after a non-blank character, which removes leading blanks and
            // shortens runs to one.
            if (c != ' ' || (!text.empty() && text.back() != ' ')) {
                text.push_back(c);
            }
        }
    }
    // Blanks and colons are stripped in one loop because they can alternate: "Time : (h)" arrives
    // here as "time : ".
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) {
        text.pop_back();
    }
    return text;
}

template <typename Kind, std::size_t N>
std::optional<Kind> look_up(const std::array<std::pair<std::string_view, Kind>, N>& names,
                            std::string_view cell) {
    // The whole name must be equal, so "exp no 12" finds nothing although "exp no" is listed.
    const std::string name = normalised(cell);
    for (const auto& [known, kind] : names) {
        if (name == known) {
            return kind;
        }
    }
    return std::nullopt;
}

// English first, then German, French and Dutch, the languages of the spreadsheets that write
// semicolons and decimal commas.
constexpr std::array<std::pair<std::string_view, StudyKey>, 22> kStudyKeys = {{
    {"experiment", StudyKey::Experiment},
    {"experiment no", StudyKey::Experiment},
    {"experiment number", StudyKey::Experiment},
    {"exp", StudyKey::Experiment},
    {"exp no", StudyKey::Experiment},
    {"study", StudyKey::Experiment},
    {"study no", StudyKey::Experiment},
    {"study number", StudyKey::Experiment},
    {"versuch", StudyKey::Experiment},
    {"étude", StudyKey::Experiment},
    {"date", StudyKey::Date},
    {"experiment date", StudyKey::Date},
    {"study date", StudyKey::Date},
    {"datum", StudyKey::Date},
    {"species", StudyKey::Species},
    {"animal species", StudyKey::Species},
    {"tierart", StudyKey::Species},
    {"espèce", StudyKey::Species},
    {"tissue", StudyKey::Tissue},
    {"matrix", StudyKey::Tissue},
    {"gewebe", StudyKey::Tissue},
    {"tissu", StudyKey::Tissue},
}};

// Entries must be spelled as the normalised text is: "time_point" could never match. The size must
// equal the number of entries, since a spare one would have an empty name and make a blank cell
// count as Time.
constexpr std::array<std::pair<std::string_view, ColumnKind>, 35> kColumns = {{
    {"time", ColumnKind::Time},
    {"t", ColumnKind::Time},
    {"day", ColumnKind::Time},
    {"days", ColumnKind::Time},
    {"hour", ColumnKind::Time},
    {"hours", ColumnKind::Time},
    {"sampling time", ColumnKind::Time},
    {"withdrawal time", ColumnKind::Time},
    {"time point", ColumnKind::Time},
    {"timepoint", ColumnKind::Time},
    {"zeit", ColumnKind::Time},
    {"tag", ColumnKind::Time},
    {"temps", ColumnKind::Time},
    {"jour", ColumnKind::Time},
    {"tijd", ColumnKind::Time},
    {"dag", ColumnKind::Time},
    {"concentration", ColumnKind::Concentration},
    {"conc", ColumnKind::Concentration},
    {"residue", ColumnKind::Concentration},
    {"residues", ColumnKind::Concentration},
    {"result", ColumnKind::Concentration},
    {"value", ColumnKind::Concentration},
    {"konzentration", ColumnKind::Concentration},
    {"rückstand", ColumnKind::Concentration},
    {"concentratie", ColumnKind::Concentration},
    {"group", ColumnKind::Group},
    {"group no", ColumnKind::Group},
    {"gruppe", ColumnKind::Group},
    {"groupe", ColumnKind::Group},
    {"groep", ColumnKind::Group},
    {"animal", ColumnKind::Animal},
    {"animal no", ColumnKind::Animal},
    {"animal id", ColumnKind::Animal},
    {"tier", ColumnKind::Animal},
    {"dier", ColumnKind::Animal},
}};

}  // namespace

std::optional<StudyKey> study_key(std::string_view cell) {
    return look_up(kStudyKeys, cell);
}

// The unit is lost here: "Time (h)" and "Time (days)" both give Time.
std::optional<ColumnKind> column_kind(std::string_view cell) {
    return look_up(kColumns, cell);
}

}  // namespace dalcor::csv
