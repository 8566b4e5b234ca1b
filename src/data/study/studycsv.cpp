/*
 * Turns the bytes of a delimited text file into a study with tissues, samples and assays, or
 * refuses it with a message. The text is decoded to UTF-8 and split into rows; Importer reads
 * titles and study rows down to a header, which decides between one row per assay, a column per
 * tissue and a column per time point. These layouts meet in value(), which stores one cell, and
 * finish(), which checks the whole and settles units and limits. The importer gathers state row by
 * row, so it serves a single read. Unit and MRL conversions follow.
 */
#include "data/study/studycsv.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <map>
#include <set>
#include <system_error>

#include "data/csv/csvcell.h"
#include "data/csv/csvimport.h"
#include "data/csv/csvnames.h"
#include "data/csv/csvtable.h"
#include "data/messages.h"
#include "data/messagetext.h"
#include "data/study/datarules.h"
#include "data/textencoding.h"

namespace dalcor::study {

namespace {

using csv::CsvRow;

// Columns count from 0 in the code and from 1 in messages. Passing cells.size() names the column
// after the last one, which the refusal of a header without tissues uses to point at where one
// could be added.
std::string place(const CsvRow& row, std::size_t column) {
    return "row " + std::to_string(row.number) + ", column " + std::to_string(column + 1) + ": ";
}

// Only A to Z are lowered and other bytes pass unchanged, so "°C·d" becomes "°c·d" with its UTF-8
// sequences whole. Texts compared with the result must therefore be written in lower case and
// without blanks.
std::string lower_squeezed(std::string_view cell) {
    std::string text;
    for (char c : cell) {
        if (c != ' ' && c != '\t') {
            text.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
    }
    return text;
}

Expected<std::string> decoded_text(std::string_view bytes) {
    if (bytes.empty()) {
        return unexpected("the file is empty");
    }
    // Asked before the search for zero bytes, because text in a 16-bit encoding is full of them
    // and would otherwise be reported as binary data.
    if (const auto wide = wide_encoding(bytes)) {
        return unexpected(filled(messages::kFileInWideEncoding, {*wide}));
    }
    if (bytes.find('\0') != std::string_view::npos) {
        return unexpected("the file holds a zero byte: this is no text file but binary data");
    }
    // The UTF-8 byte order mark has to go, or it would stick to the first cell and keep a heading
    // such as "Animal" from being recognised.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // Nearly every byte sequence can be read as Windows-1252, while text in that encoding with
    // accented letters is rarely valid UTF-8. Testing for UTF-8 first therefore settles the
    // question.
    return is_valid_utf8(bytes) ? std::string(bytes) : windows1252_to_utf8(bytes);
}

// Group columns are known but not needed: the time gives the group.
enum class Column { Other, Ignored, Animal, Sample, Time, Tissue, Concentration, Assay, Loq, Lod };

// Lower case, blanks, ".", "_" and a trailing ":" dropped, and a unit in brackets dropped:
// "Animal No." is "animalno", "Conc (mg/kg)" is "conc".
std::string label(std::string_view cell) {
    std::string text;
    int depth = 0;
    for (char c : cell) {
        // Text inside brackets is dropped at whatever depth. A bracket that is never closed drops
        // the rest of the cell, while a closing bracket without an opening one is kept as an
        // ordinary character.
        if (c == '(' || c == '[') {
            ++depth;
        } else if ((c == ')' || c == ']') && depth > 0) {
            --depth;
        } else if (depth == 0 && c != ' ' && c != '\t' && c != '.' && c != '_' && c != ':') {
            text.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
    }
    return text;
}

bool one_of(const std::string& word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The header without a unit written after its name ("Conc mg/kg", "Residue µg/kg").
std::string without_unit_word(std::string_view cell) {
    const auto blank = cell.find_last_of(' ');
    // Only the last word is tried as a unit: "Conc mg/kg" becomes "Conc", while "Back fat" stays
    // whole because "fat" is no unit. A heading that is nothing but a unit has no blank before it
    // and is returned as it is.
    if (blank != std::string_view::npos && concentration_unit(cell.substr(blank + 1))) {
        return std::string(cell.substr(0, blank));
    }
    return std::string(cell);
}

std::optional<TimeUnit> unit_in_header(std::string_view cell);

// Sorts one heading into a kind of column. The lists here are tried first and the names shared
// with the other CSV code afterwards, so a heading in these lists is decided here whatever the
// shared functions would say. The unit word is taken off first, as label() drops units only in
// brackets.
Column column_of(std::string_view raw) {
    const std::string cell = without_unit_word(raw);
    const std::string name = label(cell);
    if (one_of(name, {"assay", "assayno", "replicate", "rep", "repno", "injection", "inj"})) {
        return Column::Assay;
    }
    if (one_of(name, {"sample", "sampleid", "sampleno", "samplenumber", "samplecode", "labid",
                      "labno"})) {
        return Column::Sample;
    }
    if (one_of(name, {"loq", "lloq", "limitofquantification", "limitofquantitation"})) {
        return Column::Loq;
    }
    if (one_of(name, {"lod", "limitofdetection"})) {
        return Column::Lod;
    }
    // The animal column as laboratories head it: by an identifier or by the species.
    if (one_of(name, {"id",     "subject", "subjectid", "animalnr", "animalnumber", "animalcode",
                      "tag",    "tagno",   "eartag",    "bird",     "birdid",       "fish",
                      "fishid", "pig",     "pigid",     "piglet",   "calf",         "calfid",
                      "cow",    "cowid",   "cattle",    "sheep",    "sheepid",      "lamb",
                      "goat",   "chicken", "hen",       "broiler",  "turkey",       "duck",
                      "horse",  "rabbit",  "salmon",    "trout",    "bee",          "hive"})) {
        return Column::Animal;
    }
    // The string literals are split because a hex escape in C++ takes in as many hex digits as
    // follow: an unbroken "\xB0c" would swallow the letter c. label() has removed full stops, so
    // "°C.d" arrives here as "°cd".
    if (one_of(name, {"dd", "degreedays", "degreeday",
                      "\xC2\xB0"
                      "c\xC2\xB7"
                      "d",
                      "\xC2\xB0"
                      "cd",
                      "\xC2\xB0"
                      "c*d"})) {
        return Column::Time;
    }
    if (csv::study_key(cell) == csv::StudyKey::Tissue) {
        return Column::Tissue;
    }
    // An unknown name is sent to Group by value_or, and that case asks column_kind again to tell a
    // real group column from an unknown heading. The unknown ones become Other, which header_of
    // takes as tissue names.
    switch (csv::column_kind(cell).value_or(csv::ColumnKind::Group)) {
        case csv::ColumnKind::Animal:
            return Column::Animal;
        case csv::ColumnKind::Time:
            return Column::Time;
        case csv::ColumnKind::Concentration:
            return Column::Concentration;
        case csv::ColumnKind::Group:
            return csv::column_kind(cell) ? Column::Ignored : Column::Other;
    }
    return Column::Other;
}

// A summary of animals, never an animal: "Mean", "SD", "%CV", "n" ...
bool summary_label(std::string_view cell) {
    std::string name;
    // label() has already dropped case, blanks, full stops and bracketed text, so "% CV", "Std.
    // Dev." and "SD (n = 6)" arrive in the list as "cv", "stddev" and "sd". The whole name must
    // match: "Mean 3" gives "mean3" and is not taken for a summary.
    for (char c : label(cell)) {
        if (c != '%' && c != '-' && c != '/') {
            name.push_back(c);
        }
    }
    return one_of(name, {"mean",
                         "means",
                         "average",
                         "avg",
                         "arithmeticmean",
                         "geomean",
                         "geometricmean",
                         "sd",
                         "stdev",
                         "stddev",
                         "standarddeviation",
                         "sem",
                         "se",
                         "standarderror",
                         "cv",
                         "rsd",
                         "median",
                         "min",
                         "minimum",
                         "max",
                         "maximum",
                         "n",
                         "count",
                         "total",
                         "sum",
                         "range",
                         "mean±sd",
                         "mean+sd",
                         "meansd"});
}

// An untreated animal: no part of a depletion.
bool control_label(std::string_view cell) {
    std::string name;
    // Dropping the hyphen lets "Pre-dose" match "predose" and "Un-treated" match "untreated", so
    // the list needs one spelling of each.
    for (char c : label(cell)) {
        if (c != '-') {
            name.push_back(c);
        }
    }
    return one_of(name, {"control", "controls", "untreated", "untreatedcontrol", "controlanimal",
                         "blank", "predose", "pretreatment", "pretreat"});
}

// A sample that was not taken or not analysed: no assay, and no refusal.
bool missing_code(std::string_view cell) {
    std::string name;
    for (char c : cell) {
        if (c != ' ' && c != '\t' && c != '.') {
            name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        }
    }
    // The empty name is in the list, so empty cells and cells beyond the end of a short row count
    // as missing without a check by the caller. "n.d." gives "nd", which is not listed: it is a
    // result below a limit and is left to assay_of.
    return one_of(name, {"", "ns", "na", "n/a", "-", "--", "\xE2\x80\x93", "\xE2\x80\x94",
                         "notsampled", "notanalysed", "notanalyzed", "nosample", "missing"});
}

// "Time (h)" or "hours" names hours; "Time (days)" or "day" names days; "°C·d" degree-days.
std::optional<TimeUnit> unit_in_header(std::string_view cell) {
    const std::string name = lower_squeezed(cell);
    // Degree-days must be tried first, because "degree-days" also ends in "days" and would be
    // taken for days below. The variants with a closing bracket catch "Time (°C·d)", which is
    // "time(°c·d)" after squeezing.
    for (std::string_view degree_days :
         {"\xC2\xB0"
          "c\xC2\xB7"
          "d",
          "\xC2\xB0"
          "cd",
          "\xC2\xB0"
          "c.d",
          "degree-days", "degreedays", "degree-day", "(dd)", "[dd]"}) {
        if (name.ends_with(degree_days) || name.ends_with(std::string(degree_days) + ")") ||
            name.ends_with(std::string(degree_days) + "]")) {
            return TimeUnit::DegreeDays;
        }
    }
    // Only the end of the heading is compared, so words may stand before the unit. A single letter
    // counts only in brackets, as ordinary words end in "h" or "d" too: "Method" must not name
    // days.
    for (std::string_view hours : {"(h)", "(hours)", "(hour)", "(hrs)", "[h]", "hours", "hour"}) {
        if (name.ends_with(hours)) {
            return TimeUnit::Hours;
        }
    }
    for (std::string_view days : {"(d)", "(days)", "(day)", "[d]", "days", "day"}) {
        if (name.ends_with(days)) {
            return TimeUnit::Days;
        }
    }
    return std::nullopt;
}

// A time unit alone, as a units row writes it: "h", "d", "days", "°C·d", "dd".
std::optional<TimeUnit> time_unit_word(std::string_view cell) {
    const std::string name = lower_squeezed(cell);
    // Here the cell has to be the unit and nothing else, which is why a bare "h" or "d" can be
    // accepted, unlike in unit_in_header.
    if (one_of(name, {"h", "hr", "hrs", "hour", "hours", "(h)", "[h]"})) {
        return TimeUnit::Hours;
    }
    if (one_of(name, {"d", "day", "days", "(d)", "[d]"})) {
        return TimeUnit::Days;
    }
    if (name == "dd") {
        return TimeUnit::DegreeDays;
    }
    // The looser match by ending is let through for degree-days only. For hours and days it would
    // turn a cell such as "study hours" into a unit.
    return unit_in_header(cell) == TimeUnit::DegreeDays ? std::optional(TimeUnit::DegreeDays)
                                                        : std::nullopt;
}

// The concentration unit a header names, in brackets or after the name: "Conc (µg/kg)".
std::optional<ConcentrationUnit> unit_of_header(std::string_view cell) {
    // The last bracket is taken, so "Conc (wet) (µg/kg)" gives µg/kg. If its content is no unit,
    // the word after the last blank is tried instead. A missing closing bracket does no harm, as
    // substr then keeps the text to its end.
    const auto open = cell.find_last_of("([");
    if (open != std::string_view::npos) {
        std::string_view inside = cell.substr(open + 1);
        inside = inside.substr(0, inside.find_first_of(")]"));
        if (auto unit = concentration_unit(inside)) {
            return unit;
        }
    }
    const auto blank = cell.find_last_of(' ');
    return blank == std::string_view::npos ? std::nullopt
                                           : concentration_unit(cell.substr(blank + 1));
}

// Where the header row put things, with columns as indexes from 0 into a row's cells. A tissue
// column means one row per assay with the tissue named in the row; without one, the unknown
// headings in tissue_columns are the tissues and the cells below them their concentrations.
struct Header {
    std::size_t row = 0;  // index into the table's rows
    std::size_t animal = 0, time = 0;
    std::optional<std::size_t> tissue, concentration, assay, sample, loq, lod;
    std::vector<std::size_t> group_columns;
    std::vector<std::pair<std::size_t, std::string>> tissue_columns;  // wide layout

    bool wide() const { return !tissue; }
};

// Finds the columns of a header row, or answers nothing when the animal or the time is absent,
// which is how read() tells the header from the titles above it. value_or keeps the first column
// of a kind, so a later one of the same kind does not replace it.
std::optional<Header> header_of(const CsvRow& row) {
    Header header;
    std::optional<std::size_t> animal, time;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        switch (column_of(row.cells[c])) {
            case Column::Animal:
                animal = animal.value_or(c);
                break;
            case Column::Sample:
                header.sample = header.sample.value_or(c);
                break;
            case Column::Time:
                time = time.value_or(c);
                break;
            case Column::Tissue:
                header.tissue = header.tissue.value_or(c);
                break;
            case Column::Concentration:
                header.concentration = header.concentration.value_or(c);
                break;
            case Column::Assay:
                header.assay = header.assay.value_or(c);
                break;
            case Column::Loq:
                header.loq = header.loq.value_or(c);
                break;
            case Column::Lod:
                header.lod = header.lod.value_or(c);
                break;
            case Column::Ignored:
                header.group_columns.push_back(c);
                break;
            case Column::Other:
                // A heading left empty, as a trailing separator produces, must not become a tissue
                // without a name.
                if (!row.cells[c].empty()) {
                    header.tissue_columns.emplace_back(c, row.cells[c]);
                }
                break;
        }
    }
    // Without an animal column the sample names the animal; with one, it names each assay.
    if (!animal && header.sample) {
        animal = header.sample;
        header.sample.reset();
    }
    if (!animal || !time) {
        return std::nullopt;
    }
    header.animal = *animal;
    header.time = *time;
    return header;
}

// One item stands alone, two give "7 and 9", and three give "7, 9 and 12". An empty list gives an
// empty text.
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) {
        text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    }
    return text;
}

std::string shown_text(std::string_view text) {
    return csv::shown(std::string(text));
}

// Reads one table into a study. The members fill up while rows are read from top to bottom, and
// finish() moves the tissues and cells out of them, so a second table needs a new object.
class Importer {
  public:
    // When commas separate the cells, a comma cannot be a decimal mark as well. The options are
    // held by reference and must outlive the importer.
    Importer(const StudyCsvOptions& options, char separator)
        : options_(options), comma_allowed_(separator != ',') {}

    Expected<StudyCsvImport> read(const csv::CsvTable& table) {
        StudyCsvImport result;
        std::optional<Header> header;
        std::size_t r = 0;
        // The increment also runs after the row that set the header, so r ends one past it: rows[r
        // - 1] is the header and r is the first row below.
        for (; r < table.rows.size() && !header; ++r) {
            const CsvRow& row = table.rows[r];
            if (row.blank()) {
                continue;
            }
            header = header_of(row);
            // The order of attempts matters. A row that is no ordinary header is tried as a row of
            // time points, and only then as a study row, because study_row writes what it finds
            // into the result.
            if (!header) {
                if (auto times = time_point_header(row)) {
                    return read_time_points(table, r, *times, std::move(result));
                }
            }
            if (!header && !study_row(row, result)) {
                return unexpected(place(row, 0) +
                                  "no header with an animal and a time column before this row");
            }
        }
        if (!header) {
            return unexpected("the file holds no header with an animal and a time column");
        }
        const CsvRow& header_row = table.rows[r - 1];
        // A tissue row names the one tissue of a table with a column per time point; these
        // layouts name their tissues themselves, and the row would be dropped (a title line
        // "Matrix: liver" stays among the title lines).
        if (file_tissue_row_ != 0) {
            return unexpected("row " + std::to_string(file_tissue_row_) + ", column 1: " +
                              filled(messages::kStudyTissueRowUnused, {shown_text(file_tissue_)}));
        }
        if (header->wide() && header->tissue_columns.empty()) {
            return unexpected(place(header_row, header_row.cells.size()) +
                              "no tissue column: give a tissue and a concentration column, or "
                              "one column per tissue");
        }
        if (!header->wide() && !header->concentration) {
            return unexpected(place(header_row, *header->tissue) +
                              "a tissue column needs a concentration column");
        }
        // The place is kept beside the unit because the disagreement may show only later, with the
        // option, and the message then has to point back to this cell.
        header_time_unit_ = unit_in_header(header_row.cells[header->time]);
        if (header_time_unit_) {
            time_unit_place_ = place(header_row, header->time);
        }
        for (std::size_t c : value_columns(*header)) {
            if (auto unit = unit_of_header(header_row.cells[c])) {
                if (auto refusal = file_unit(*unit, header_row, c)) {
                    return unexpected(*refusal);
                }
            }
        }
        // A units row under the header gives the units.
        std::size_t next = r;
        while (next < table.rows.size() && table.rows[next].blank()) {
            ++next;
        }
        // r moves on only if the row really holds units. Otherwise it stays, and the blank rows
        // passed over here are skipped once more by data_row.
        if (next < table.rows.size() && units_row(table.rows[next], *header)) {
            if (auto refusal = read_units_row(table.rows[next], *header)) {
                return unexpected(*refusal);
            }
            r = next + 1;
        }
        // Compared after the units row has been read, so that a time unit from either the heading
        // or that row is held against the option.
        if (options_.time_unit && header_time_unit_ && *options_.time_unit != *header_time_unit_) {
            return unexpected(time_unit_place_ + filled(messages::kStudyTimeUnitAgainstFile,
                                                        {unit_name(*header_time_unit_),
                                                         unit_name(*options_.time_unit)}));
        }
        // If both are given they are equal by now. A file and an option that are both silent mean
        // days, in contrast to read_time_points, which refuses that case.
        time_unit_ = options_.time_unit.value_or(header_time_unit_.value_or(TimeUnit::Days));
        // The tissues of a wide file in the order of its columns.
        for (const auto& entry : header->tissue_columns) {
            // Creating the tissues before the data fixes their order. Otherwise a tissue whose
            // first cells are missing would fall behind its neighbours, since value() creates a
            // tissue only at its first assay.
            tissue_named(entry.second);
        }
        for (; r < table.rows.size(); ++r) {
            if (auto refusal = data_row(table.rows[r], *header, header_row)) {
                return unexpected(*refusal);
            }
        }
        return finish(std::move(result));
    }

  private:
    // ---- one column per time point ----------------------------------------------------------

    struct TimeColumn {
        std::size_t column = 0;
        double time = 0;
        // Empty when the heading is a bare number; read_time_points then uses the unit of the
        // other headings or the option.
        std::optional<TimeUnit> unit;
    };

    // A header cell that is a time: "24", "24 h", "72h", "Day 3", "D3", "t = 1 d", "3 days",
    // "100 °C·d".
    std::optional<TimeColumn> header_time(std::string_view cell, std::size_t column) const {
        std::string text = lower_squeezed(cell);
        std::optional<TimeUnit> unit;
        // Takes off one leading word and remembers the unit it implies. "Day 3" is squeezed to
        // "day3", loses "day" and leaves "3" in days; "t = 1 d" loses "t=" and leaves "1d", whose
        // unit comes from the suffix further down.
        for (const auto& [prefix, u] :
             {std::pair{std::string_view("t="), std::optional<TimeUnit>()},
              std::pair{std::string_view("day"), std::optional(TimeUnit::Days)},
              std::pair{std::string_view("tag"), std::optional(TimeUnit::Days)},
              std::pair{std::string_view("hour"), std::optional(TimeUnit::Hours)},
              std::pair{std::string_view("d"), std::optional(TimeUnit::Days)},
              std::pair{std::string_view("h"), std::optional(TimeUnit::Hours)}}) {
            // Requiring a digit right after the prefix keeps words apart from times: "dose" starts
            // with "d" and "heart" with "h", but neither is a time point.
            if (text.starts_with(prefix) && text.size() > prefix.size() &&
                (text[prefix.size()] >= '0' && text[prefix.size()] <= '9')) {
                text.erase(0, prefix.size());
                unit = u;
                break;
            }
        }
        std::size_t end = 0;
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' ||
                                     (text[end] == ',' && comma_allowed_))) {
            ++end;
        }
        // Text that does not start with a digit or a mark after the prefix is no time, so a
        // heading such as "Liver" leaves here.
        if (end == 0) {
            return std::nullopt;
        }
        const auto number = csv::scan_cell_number(text.substr(0, end), comma_allowed_).number;
        if (!number) {
            return std::nullopt;
        }
        const std::string rest = text.substr(end);
        if (!rest.empty()) {
            const auto suffix = time_unit_word(rest);
            // A unit may be written on both sides if it is the same one. "Day 3 h" says days in
            // front and hours behind, so the cell is not taken for a time.
            if (!suffix || (unit && *unit != *suffix)) {
                return std::nullopt;
            }
            unit = suffix;
        }
        return TimeColumn{column, number->value + 0.0, unit};
    }

    // A header whose cells after an optional first label are all times, two or more of them.
    std::optional<std::vector<TimeColumn>> time_point_header(const CsvRow& row) const {
        std::vector<TimeColumn> times;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            if (row.cells[c].empty()) {
                continue;
            }
            // The first column may be a label such as "Animal", or itself a time point. Text in a
            // later column that is no time rules the row out as a header.
            if (auto t = header_time(row.cells[c], c)) {
                times.push_back(*t);
            } else if (c != 0) {
                return std::nullopt;
            }
        }
        // With a single time allowed, a study row such as "experiment;12" would pass for a header:
        // the first cell would be its label and 12 its time point.
        if (times.size() < 2) {
            return std::nullopt;
        }
        return times;
    }

    // One tissue, a column per time point, the animals of a time point down its column, as
    // the single-tissue import reads a table with a column per group. The animals are named by
    // time point and place, as study-join names them ("g2a3"); an empty cell holds no animal.
    Expected<StudyCsvImport> read_time_points(const csv::CsvTable& table, std::size_t header,
                                              const std::vector<TimeColumn>& times,
                                              StudyCsvImport result) {
        const CsvRow& header_row = table.rows[header];
        std::optional<TimeUnit> unit;
        for (const TimeColumn& t : times) {
            // The first unit found counts for the whole row. "24 h", "48", "72" are all hours,
            // while "24 h" beside "3 d" is refused instead of converted.
            if (t.unit && unit && *t.unit != *unit) {
                return unexpected(
                    place(header_row, t.column) +
                    filled(messages::kStudyTimePointUnits, {shown_text(header_row.cells[t.column]),
                                                            unit_name(*t.unit), unit_name(*unit)}));
            }
            unit = unit ? unit : t.unit;
            if (auto refusal = time_refusal(t.time)) {
                return unexpected(place(header_row, t.column) + *refusal);
            }
            // Only columns to the left are compared, so the refusal stands at the second
            // occurrence and names the first. Two columns of one time would split its animals over
            // two groups.
            for (const TimeColumn& other : times) {
                if (other.column < t.column && other.time == t.time) {
                    return unexpected(
                        place(header_row, t.column) +
                        filled(messages::kStudyTimePointTwice,
                               {csv::message_number(t.time), std::to_string(other.column + 1)}));
                }
            }
        }
        if (unit && options_.time_unit && *unit != *options_.time_unit) {
            return unexpected(place(header_row, times.front().column) +
                              filled(messages::kStudyTimeUnitAgainstFile,
                                     {unit_name(*unit), unit_name(*options_.time_unit)}));
        }
        // Bare numbers as headings do not tell hours from days, so no default is applied here and
        // the user has to give the unit.
        if (!unit && !options_.time_unit) {
            return unexpected(place(header_row, times.front().column) +
                              messages::kStudyTimePointsWithoutUnit);
        }
        time_unit_ = unit ? *unit : *options_.time_unit;
        // This layout has no place for the tissue's name in its table, so it comes from the option
        // or from a row above the header. If both name one, the two texts must be the same to the
        // letter.
        std::string tissue = options_.tissue.value_or(file_tissue_);
        if (options_.tissue && !file_tissue_.empty() && file_tissue_ != *options_.tissue) {
            return unexpected(filled(messages::kStudyTissueAgainstOption,
                                     {shown_text(file_tissue_), shown_text(*options_.tissue)}));
        }
        if (tissue.empty()) {
            return unexpected(place(header_row, times.front().column) +
                              messages::kStudyNoTissueForTimePoints);
        }
        tissue_named(tissue);
        // Counts the animals per time point, as each column numbers its own from 1.
        std::vector<int> places(times.size(), 0);
        // Times are listed from left to right, so the first column holds row labels exactly when
        // the first time stands further right.
        const bool labels = times.front().column != 0;
        for (std::size_t r = header + 1; r < table.rows.size(); ++r) {
            const CsvRow& row = table.rows[r];
            if (row.blank()) {
                continue;
            }
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const bool named = c < header_row.cells.size() && !header_row.cells[c].empty();
                // The label column may have an empty heading. Elsewhere a text under no heading
                // belongs to no time point, and the refusal keeps it from being dropped unnoticed.
                if (!named && !row.cells[c].empty() && !(labels && c == 0)) {
                    return unexpected(place(row, c) + filled(messages::kCellBeyondHeader,
                                                             {csv::shown(row.cells[c]),
                                                              std::to_string(header_row.number)}));
                }
            }
            const std::string label = row.cells.empty() ? "" : row.cells[0];
            // Without a label column the first cell is a concentration, so it must not be searched
            // for words such as "Mean".
            if (labels && summary_label(label)) {
                left_out(row, filled(messages::kStudySummaryRow, {shown_text(label)}));
                continue;
            }
            if (labels && control_label(label)) {
                left_out(row, filled(messages::kStudyControlRow, {shown_text(label)}));
                continue;
            }
            for (std::size_t k = 0; k < times.size(); ++k) {
                const std::size_t c = times[k].column;
                if (c >= row.cells.size() || row.cells[c].empty()) {
                    continue;
                }
                // The number goes up for a cell that holds something, a missing code included. In
                // the second time column the cells "0.5", "", "NS", "0.3" give g2a1, nothing, g2a2
                // as missing, and g2a3.
                const std::string animal =
                    "g" + std::to_string(k + 1) + "a" + std::to_string(++places[k]);
                // There are no LOQ or LOD columns in this layout, so the row's limits are empty
                // and a cell such as "ND" takes its limit from the options.
                if (auto refusal = value(row, c, tissue, animal, times[k].time, RowLimits{}, "")) {
                    return unexpected(*refusal);
                }
            }
        }
        return finish(std::move(result));
    }

    // The limit columns are included because their numbers are stored beside the concentrations
    // without conversion. Holding them to the same unit is what makes an LOQ comparable with the
    // values of its row.
    static std::vector<std::size_t> value_columns(const Header& header) {
        std::vector<std::size_t> columns;
        if (header.concentration) {
            columns.push_back(*header.concentration);
        }
        for (const auto& entry : header.tissue_columns) {
            columns.push_back(entry.first);
        }
        for (const auto& limit : {header.loq, header.lod}) {
            if (limit) {
                columns.push_back(*limit);
            }
        }
        return columns;
    }

    // The concentration unit of the file, written once or the same wherever it is written.
    std::optional<std::string> file_unit(const ConcentrationUnit& unit, const CsvRow& row,
                                         std::size_t column) {
        if (!unit_) {
            unit_ = unit;
            unit_place_ =
                "row " + std::to_string(row.number) + ", column " + std::to_string(column + 1);
            return std::nullopt;
        }
        // Two units agree if they measure the same kind of quantity at the same power of ten,
        // however they are written. After "mg/kg", a column in "ppm" or "µg/g" is accepted and one
        // in "µg/kg" is refused. The name read first stays the file's unit.
        if (unit_->per_volume != unit.per_volume || unit_->exponent != unit.exponent) {
            return place(row, column) +
                   filled(messages::kStudyUnitsDiffer, {unit.name, unit_->name, unit_place_});
        }
        return std::nullopt;
    }

    // The row under the header that holds units only: its animal cell empty or "unit", a time
    // unit under the time, and concentration units under the values.
    static bool units_row(const CsvRow& row, const Header& header) {
        bool any = false;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const std::string& cell = row.cells[c];
            if (cell.empty()) {
                continue;
            }
            if (c == header.animal) {
                if (!one_of(lower_squeezed(cell), {"unit", "units", "[unit]", "(unit)"})) {
                    return false;
                }
                continue;
            }
            // A data row fails here at its time, which is a number and no unit, or at a cell that
            // names no concentration unit. Cells of other columns, such as the tissue, have to be
            // empty or hold a concentration unit.
            if (c == header.time ? !time_unit_word(cell) : !concentration_unit(cell)) {
                return false;
            }
            any = true;
        }
        // The word "unit" under the animal is not enough; at least one real unit must stand in the
        // row.
        return any;
    }

    // Call this only for a row units_row has accepted. The optionals of both unit functions are
    // dereferenced without a test, which holds because that check saw the same cells.
    std::optional<std::string> read_units_row(const CsvRow& row, const Header& header) {
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const std::string& cell = row.cells[c];
            if (cell.empty() || c == header.animal) {
                continue;
            }
            if (c == header.time) {
                const TimeUnit unit = *time_unit_word(cell);
                // A unit in the heading and one below it may both be given if they are equal. If
                // only the row gives it, it takes the place of the heading's, with its position.
                if (header_time_unit_ && *header_time_unit_ != unit) {
                    return place(row, c) + filled(messages::kStudyUnitsRowAgainstHeader,
                                                  {unit_name(unit), unit_name(*header_time_unit_)});
                }
                header_time_unit_ = unit;
                time_unit_place_ = place(row, c);
            } else if (auto refusal = file_unit(*concentration_unit(cell), row, c)) {
                return refusal;
            }
        }
        return std::nullopt;
    }

    // A study row ("species,pig") or a title line above the header: one text, which gives a
    // study text when it reads "Species: pig".
    bool study_row(const CsvRow& row, StudyCsvImport& result) {
        // Kept in a member for study_text, which may have to remember the row that named the
        // tissue.
        row_number_ = row.number;
        std::vector<std::size_t> filled_cells;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            if (!row.cells[c].empty()) {
                filled_cells.push_back(c);
            }
        }
        if (filled_cells.size() == 1) {
            const std::string& line = row.cells[filled_cells[0]];
            // "experiment" alone: a study row with an empty text, as before.
            if (filled_cells[0] == 0 && row.cells.size() <= 2 &&
                study_text(line, "", result.study, false)) {
                return true;
            }
            result.title_lines.push_back(line);
            // "Species: pig" is split into the key "Species" and the text "pig". A colon at the
            // very start leaves no key, so such a line stays a plain title.
            const auto colon = line.find(':');
            if (colon != std::string::npos && colon > 0) {
                std::string text = line.substr(colon + 1);
                // If nothing but blanks follows the colon, find_first_not_of gives npos and the
                // erase empties the text, so that no field is set.
                text.erase(0, text.find_first_not_of(" \t"));
                if (!text.empty()) {
                    // The answer is not needed: a title whose key is unknown is still a title and
                    // has been stored as one.
                    study_text(line.substr(0, colon), text, result.study, true);
                }
            }
            return true;
        }
        // "species;pig;;;": a key and its text, the rest of the row empty.
        if (filled_cells.size() == 2 && filled_cells[0] == 0 && filled_cells[1] == 1) {
            // An unknown key gives false, and read() then refuses the file at this row instead of
            // passing over a line it does not understand.
            return study_text(row.cells[0], row.cells[1], result.study, false);
        }
        return false;
    }

    // A key and its text into the study; a title line sets only texts not given before.
    bool study_text(std::string_view key_cell, const std::string& text, Study& study, bool title) {
        if (csv::study_key(key_cell) == csv::StudyKey::Tissue) {
            if (!title || file_tissue_.empty()) {
                file_tissue_ = text;
                // Only a study row leaves its number here. read() uses a number other than 0 to
                // refuse a tissue row above a table that names its own tissues, while a title is
                // let through.
                file_tissue_row_ = title ? 0 : row_number_;
            }
            return true;
        }
        const std::string key = lower_squeezed(key_cell);
        std::string* field = nullptr;
        if (one_of(key, {"product", "product:", "medicine", "testitem", "testitem:"})) {
            field = &study.product;
        } else if (one_of(key, {"notes", "note", "remarks"})) {
            field = &study.notes;
        } else {
            // An unknown key is mapped to Tissue, which cannot occur here as it was handled at the
            // top. Both end with no field set, and the function answers false.
            switch (csv::study_key(key_cell).value_or(csv::StudyKey::Tissue)) {
                case csv::StudyKey::Experiment:
                    field = &study.experiment;
                    break;
                case csv::StudyKey::Date:
                    field = &study.date;
                    break;
                case csv::StudyKey::Species:
                    field = &study.species;
                    break;
                case csv::StudyKey::Tissue:
                    break;
            }
        }
        // A study row replaces whatever stood in the field, so it wins over a title line and over
        // an earlier study row of the same key.
        if (field && (!title || field->empty())) {
            *field = text;
        }
        return field != nullptr;
    }

    // The sentences wait here until finish(), which returns them on their own and also puts them
    // at the head of the summary.
    void left_out(const CsvRow& row, const std::string& why) {
        left_out_.push_back(filled(messages::kStudyRowLeftOut, {std::to_string(row.number), why}));
    }

    // Reads one row under the header. The refusal of stray cells comes first, then the rows to be
    // left out, then the animal, time and limits shared by the row, and last its concentrations
    // through value(). An empty answer means the row was taken, left out or blank; a text refuses
    // the whole file.
    std::optional<std::string> data_row(const CsvRow& row, const Header& header,
                                        const CsvRow& header_row) {
        if (row.blank()) {
            return std::nullopt;
        }
        // A cell under no name of the header would be dropped; the single-tissue import refuses
        // it too.
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            const bool named = c < header_row.cells.size() && !header_row.cells[c].empty();
            if (!named && !row.cells[c].empty()) {
                return place(row, c) +
                       filled(messages::kCellBeyondHeader,
                              {csv::shown(row.cells[c]), std::to_string(header_row.number)});
            }
        }
        // Rows may be shorter than the header. Reading through this gives an empty text for a cell
        // that is not there, where indexing the vector would run past its end.
        const auto cell = [&row](std::size_t c) {
            return c < row.cells.size() ? std::string_view(row.cells[c]) : std::string_view();
        };
        const std::string animal(cell(header.animal));
        // Must come before the check for an empty animal: a row of means may carry "Mean" under
        // the time and nothing under the animal, and is to be left out, not refused.
        for (std::size_t c : {header.animal, header.time}) {
            if (summary_label(cell(c))) {
                left_out(row, filled(messages::kStudySummaryRow, {shown_text(cell(c))}));
                return std::nullopt;
            }
        }
        std::vector<std::size_t> control_columns{header.time};
        control_columns.insert(control_columns.end(), header.group_columns.begin(),
                               header.group_columns.end());
        // Done before the time is read as a number, because "pre-dose" in the time column would
        // otherwise be refused as no number. The group columns serve only for this check.
        for (std::size_t c : control_columns) {
            if (control_label(cell(c))) {
                left_out(row, filled(messages::kStudyControlAnimal,
                                     {shown_text(animal), shown_text(cell(c))}));
                return std::nullopt;
            }
        }
        if (animal.empty()) {
            return place(row, header.animal) + "no animal is given";
        }
        if (cell(header.time).empty()) {
            return place(row, header.time) + "the time is missing";
        }
        const auto time = number(row, header.time, "the time");
        if (!time) {
            return time.error();
        }
        if (auto refusal = time_refusal(*time)) {
            return place(row, header.time) + *refusal;
        }
        const double t = *time + 0.0;  // -0 reads as 0
        RowLimits limits;
        // The pass with k = 0 is the LOQ and k = 1 the LOD, which matches the index of
        // RowLimits::column. An empty cell or a missing code leaves that limit unset, and the
        // option may then supply it.
        for (int k = 0; k < 2; ++k) {
            const std::optional<std::size_t>& column = k == 0 ? header.loq : header.lod;
            const char* name = k == 0 ? "the LOQ" : "the LOD";
            if (!column || missing_code(cell(*column))) {
                continue;
            }
            const auto limit = number(row, *column, name);
            if (!limit) {
                return limit.error();
            }
            if (!(*limit > 0)) {
                return place(row, *column) +
                       filled(messages::kStudyLimitNotAbove0, {name, shown_text(cell(*column))});
            }
            (k == 0 ? limits.loq : limits.lod) = *limit;
            limits.column[k] = *column;
        }
        const std::string sample = header.sample ? std::string(cell(*header.sample)) : "";
        if (header.wide()) {
            // One row gives up to one assay for each tissue column, all with the row's animal,
            // time, limits and sample.
            for (const auto& [column, tissue] : header.tissue_columns) {
                if (auto refusal = value(row, column, tissue, animal, t, limits, sample)) {
                    return refusal;
                }
            }
            return std::nullopt;
        }
        const std::string tissue(cell(*header.tissue));
        if (tissue.empty()) {
            return place(row, *header.tissue) + "no tissue is given";
        }
        return value(row, *header.concentration, tissue, animal, t, limits, sample);
    }

    // A number by the rule of the single-tissue import, its decimals written one way throughout.
    Expected<double> number(const CsvRow& row, std::size_t column, std::string_view item) {
        // The cell is indexed without a bounds check, so callers first make sure that it exists.
        // They do so by testing it for being empty or missing, since a cell beyond the row's end
        // reads as empty.
        return number_text(row.cells[column], row, column, item);
    }

    Expected<double> number_text(std::string_view text, const CsvRow& row, std::size_t column,
                                 std::string_view item) {
        double value = 0;
        char mark = 0;
        if (auto refusal = cell_number_refusal(text, comma_allowed_, item, value, mark)) {
            return unexpected(place(row, column) + *refusal);
        }
        // The first number with a decimal mark sets the mark for the file. After "0,5" a "0.7" is
        // refused with both places named, while "12" shows no mark and fits either way. Limits
        // inside cells such as "<0,01" come through here too.
        if (mark != 0 && mark_ == 0) {
            mark_ = mark;
            mark_place_ =
                "row " + std::to_string(row.number) + ", column " + std::to_string(column + 1);
        } else if (mark != 0 && mark != mark_) {
            const auto name = [](char m) { return m == ',' ? "comma" : "point"; };
            return unexpected(place(row, column) + std::string(item) + " " + csv::shown(text) +
                              " has a decimal " + name(mark) + ", but " + mark_place_ +
                              " has a decimal " + name(mark_) +
                              "; a file writes its decimals "
                              "one way");
        }
        return value;
    }

    // The limits a row's LOQ and LOD columns give, and their columns.
    struct RowLimits {
        std::optional<double> loq, lod;
        // Index 0 is the LOQ and 1 the LOD. An entry means something only when its limit is set,
        // as 0 is also a valid column.
        std::size_t column[2] = {0, 0};
    };

    // What the import learns of a tissue's limits.
    struct TissueLimits {
        std::optional<double> loq, lod;             // from the LOQ and LOD columns
        std::string loq_row, lod_row;               // "row 4", where the column first gave it
        bool loq_cells = false, lod_cells = false;  // cells that gave their own limit
    };

    // Stores one concentration cell, whichever layout it came from. It registers the tissue's
    // limits, reads the assay, checks the animal's time, and then adds the assay to a new or a
    // known sample. Repeated cells of one animal and tissue become its replicate assays.
    std::optional<std::string> value(const CsvRow& row, std::size_t column,
                                     const std::string& tissue, const std::string& animal,
                                     double time, const RowLimits& limits,
                                     const std::string& sample) {
        const std::string_view text =
            column < row.cells.size() ? std::string_view(row.cells[column]) : std::string_view();
        // Returns before the tissue, the sample or the limits are touched, so a missing cell
        // creates no empty sample. The animal is still noted, as missing_sentences lists animals
        // in the order of animals_.
        if (missing_code(text)) {
            missing_[tissue].push_back(
                "animal " + shown_text(animal) + " (row " + std::to_string(row.number) + ", " +
                (text.empty() ? std::string("empty") : shown_text(text)) + ")");
            missing_animals_[tissue].insert(animal);
            note_animal(animal);
            return std::nullopt;
        }
        if (auto refusal = tissue_limits(row, tissue, limits)) {
            return refusal;
        }
        auto assay = assay_of(row, column, tissue, limits);
        if (!assay) {
            return assay.error();
        }
        // The cell as the file wrote it (its blanks trimmed), where it stands.
        assay->origin =
            AssayOrigin{row.cells[column], row.number, static_cast<int>(column) + 1, sample};
        // Keyed by the animal alone, so the time must agree across tissues as well: animal 7 at
        // time 3 in a liver row and at time 5 in a kidney row is refused with both rows named.
        if (const auto known = times_.find(animal); known == times_.end()) {
            times_.emplace(animal, std::make_pair(time, row.number));
        } else if (known->second.first != time) {
            return place(row, column) + "animal " + csv::shown(animal) + " has time " +
                   csv::message_number(time) + " here and " +
                   csv::message_number(known->second.first) + " in row " +
                   std::to_string(known->second.second);
        }
        note_animal(animal);
        Tissue& t = tissue_named(tissue);
        auto& index = samples_[tissue];
        // The size before the push is the index the new sample will have. If the animal is already
        // there, emplace changes nothing and `at` points to the existing entry, so the assay joins
        // its earlier ones.
        const auto [at, fresh] = index.emplace(animal, t.samples.size());
        if (fresh) {
            t.samples.push_back(Sample{animal, time, {}});
        }
        Sample& s = t.samples[at->second];
        if (s.assays.size() >= static_cast<std::size_t>(kMaxAssaysPerAnimal)) {
            return place(row, column) + "more than " + std::to_string(kMaxAssaysPerAnimal) +
                   " assays of animal " + csv::shown(animal);
        }
        // Recorded before the push below, so that the number of assays so far is the index from 0
        // of this one. The other order would shift it by one.
        cells_.push_back(ImportedCell{tissue, animal, s.assays.size(), row.number,
                                      static_cast<int>(column) + 1, std::string(text), sample});
        s.assays.push_back(*assay);
        return std::nullopt;
    }

    // A list with a linear search, not a set, because messages name the animals in the order the
    // file does.
    void note_animal(const std::string& animal) {
        if (std::find(animals_.begin(), animals_.end(), animal) == animals_.end()) {
            animals_.push_back(animal);
        }
    }

    // A tissue keeps one limit of each kind: a LOQ column that gives it another is refused.
    std::optional<std::string> tissue_limits(const CsvRow& row, const std::string& tissue,
                                             const RowLimits& limits) {
        // Creates the entry on first use. Only the row's limit columns are entered here; limits
        // written inside cells and those from options are kept apart, so that settle_limit can
        // tell where a limit came from.
        TissueLimits& known = limits_[tissue];
        for (int k = 0; k < 2; ++k) {
            const std::optional<double>& given = k == 0 ? limits.loq : limits.lod;
            std::optional<double>& kept = k == 0 ? known.loq : known.lod;
            std::string& kept_row = k == 0 ? known.loq_row : known.lod_row;
            if (!given) {
                continue;
            }
            if (!kept) {
                kept = given;
                // Remembered so that a later row with another limit can be refused with both
                // places. An LOQ of 0.01 in row 4 and 0.02 in row 9 for the same tissue names row
                // 4 as the first.
                kept_row = "row " + std::to_string(row.number);
            } else if (*kept != *given) {
                return place(row, limits.column[k]) +
                       filled(messages::kStudyTwoLimits,
                              {k == 0 ? "LOQ" : "LOD", csv::message_number(*given),
                               csv::shown(tissue), csv::message_number(*kept), kept_row});
            }
        }
        return std::nullopt;
    }

    // A limit given for the tissue by name goes before the one for the whole study. The result is
    // empty if neither was given.
    std::optional<double> option_limit(const std::string& tissue, bool lod) const {
        for (const auto& [name, limit] : lod ? options_.tissue_lods : options_.tissue_loqs) {
            if (name == tissue) {
                return limit;
            }
        }
        return lod ? options_.lod : options_.loq;
    }

    // The limit a cell without its own takes: its row's column, else the option.
    std::optional<double> limit_for(const std::string& tissue, const RowLimits& limits,
                                    bool lod) const {
        // The tissue's limit from an earlier row is not consulted: a row whose own limit cell is
        // empty goes straight to the option.
        const auto& from_column = lod ? limits.lod : limits.loq;
        return from_column ? from_column : option_limit(tissue, lod);
    }

    // "ND" and "n.d." lie below the limit of quantification, as the single-tissue import reads
    // them; "<LOD" and "BLD" below the limit of detection.
    Expected<Assay> assay_of(const CsvRow& row, std::size_t column, const std::string& tissue,
                             const RowLimits& limits) {
        const std::string& cell = row.cells[column];
        const std::string word = lower_squeezed(cell);
        // Tested before censored_cell, since "<LOD" refers to another limit than the general
        // "below the limit" cells handled there. Squeezing makes "< LOD" and "<lod" the same word.
        if (word == "<lod" || word == "bld") {
            const auto lod = limit_for(tissue, limits, true);
            if (!lod) {
                // Without a limit the file is refused, unless the caller asked to have such cells
                // counted. Reading then goes on, and the result reports how many there are and in
                // which tissues. The 1 is no number from the file.
                if (!options_.count_missing_limits) {
                    return unexpected(place(row, column) + csv::shown(cell) +
                                      " lies below the limit of detection, which is not given");
                }
                ++cells_without_lod_;
                tissues_without_lod_.insert(tissue);
                return Assay{1, Below::Lod};
            }
            return Assay{*lod, Below::Lod};
        }
        if (const auto censored = csv::censored_cell(cell)) {
            // A cell without a number of its own, such as "ND", takes the LOQ of its row or of the
            // options. One with a number, such as "<0.01", goes on below with that number as its
            // limit.
            if (censored->limit_text.empty()) {
                const auto loq = limit_for(tissue, limits, false);
                if (!loq) {
                    if (!options_.count_missing_limits) {
                        return unexpected(
                            place(row, column) + csv::shown(cell) +
                            " lies below the limit of quantification, which is not given");
                    }
                    ++cells_without_loq_;
                    tissues_without_loq_.insert(tissue);
                    return Assay{1, Below::Loq};
                }
                return Assay{*loq, Below::Loq};
            }
            const auto limit =
                number_text(censored->limit_text, row, column, "the limit of quantification");
            if (!limit) {
                return unexpected(limit.error());
            }
            if (!(*limit > 0)) {
                return unexpected(place(row, column) + "the limit of quantification " +
                                  csv::shown(cell) + " must be greater than 0");
            }
            // A written limit counts as the LOD only if it equals the LOD known for the cell. With
            // an LOD of 0.003, "<0.003" is below the LOD and "<0.01" below the LOQ. If no LOD is
            // known the comparison is false and the cell counts as below the LOQ.
            const bool lod = limit_for(tissue, limits, true) == *limit;
            (lod ? limits_[tissue].lod_cells : limits_[tissue].loq_cells) = true;
            return Assay{*limit, lod ? Below::Lod : Below::Loq};
        }
        const auto concentration = number(row, column, "the concentration");
        if (!concentration) {
            return unexpected(concentration.error());
        }
        if (auto refusal = concentration_refusal(*concentration)) {
            return unexpected(place(row, column) + *refusal);
        }
        return Assay{*concentration, Below::None};
    }

    // Finds the tissue or adds it at the end, so the order is that of first mention. The reference
    // is good only until the next new tissue, because emplace_back may move the vector's contents.
    Tissue& tissue_named(const std::string& name) {
        for (Tissue& t : tissues_) {
            if (t.name == name) {
                return t;
            }
        }
        Tissue& t = tissues_.emplace_back();
        t.name = name;
        return t;
    }

    // The tissue's limit of one kind and where it came from; a column and an option that
    // disagree are refused with both values.
    std::optional<std::string> settle_limit(Tissue& tissue, bool lod) {
        const TissueLimits& known = limits_[tissue.name];
        const std::optional<double>& column = lod ? known.lod : known.loq;
        const std::optional<double> option = option_limit(tissue.name, lod);
        std::optional<double>& limit = lod ? tissue.lod : tissue.loq;
        LimitOrigin& origin = lod ? tissue.lod_origin : tissue.loq_origin;
        // Compared exactly. Agreement is no problem, and the limit is then credited to the column.
        if (column && option && *column != *option) {
            return filled(messages::kStudyLimitAgainstOption,
                          {csv::shown(tissue.name), lod ? "LOD" : "LOQ",
                           csv::message_number(*column), lod ? known.lod_row : known.loq_row,
                           lod ? "lod" : "loq", csv::message_number(*option)});
        }
        if (column) {
            limit = column;
            origin = LimitOrigin::Column;
        } else if (option) {
            limit = option;
            origin = LimitOrigin::Option;
        } else if (lod ? known.lod_cells : known.loq_cells) {
            origin = LimitOrigin::Cells;
        }
        return std::nullopt;
    }

    void missing_sentences(const Tissue& tissue, std::vector<std::string>& summary) {
        const auto missing = missing_.find(tissue.name);
        if (missing == missing_.end()) {
            return;
        }
        const bool one = missing->second.size() == 1;
        summary.push_back(tissue.name + ": " + std::to_string(missing->second.size()) +
                          (one ? " assay was" : " assays were") +
                          " not sampled or not analysed and " + (one ? "is" : "are") +
                          " missing: " + listed(missing->second));
        std::vector<std::string> without;
        for (const std::string& animal : animals_) {
            // An animal is named only if it has a missing cell in this tissue and not one assay
            // there. One with a lost replicate but another result still has a sample and is left
            // off this list.
            if (missing_animals_[tissue.name].contains(animal) &&
                !samples_[tissue.name].contains(animal)) {
                without.push_back(csv::shown(animal));
            }
        }
        if (!without.empty()) {
            const bool single = without.size() == 1;
            summary.push_back(tissue.name + ": " + (single ? "animal " : "animals ") +
                              listed(without) + (single ? " has" : " have") +
                              " no assay of this tissue and " + (single ? "is" : "are") +
                              " left out of it");
        }
    }

    // Runs once after the last row. The checks of the whole file come first, then each tissue gets
    // its unit, settings and limits, and last the collected members are moved into the result. A
    // refusal on the way discards the study.
    Expected<StudyCsvImport> finish(StudyCsvImport result) {
        if (samples_.empty()) {
            return unexpected("the file holds no concentration");
        }
        // Catches a tissue that was named by a heading or option but got no assay, for instance a
        // column with nothing but missing codes.
        for (const Tissue& tissue : tissues_) {
            if (tissue.samples.empty()) {
                return unexpected(
                    filled(messages::kStudyTissueWithoutAssay, {csv::shown(tissue.name)}));
            }
        }
        if (tissues_.size() > static_cast<std::size_t>(kMaxTissues)) {
            return unexpected("the file holds more than " + std::to_string(kMaxTissues) +
                              " tissues");
        }
        if (auto refusal = unit_refusal()) {
            return unexpected(*refusal);
        }
        Study& study = result.study;
        study.time_unit = time_unit_;
        study.percentile = options_.percentile;
        result.left_out = left_out_;
        result.summary = left_out_;
        for (Tissue& tissue : tissues_) {
            if (auto refusal = shape_refusal(tissue)) {
                return unexpected(*refusal);
            }
            const auto mrl = std::find_if(options_.mrls.begin(), options_.mrls.end(),
                                          [&](const auto& m) { return m.first == tissue.name; });
            // A tissue without an MRL in the options gets 0 and is listed in without_mrl, so the
            // caller can tell which tissues still need one.
            tissue.mrl = mrl == options_.mrls.end() ? 0 : mrl->second;
            if (mrl == options_.mrls.end()) {
                result.without_mrl.push_back(tissue.name);
            }
            // The file's unit is preferred. unit_refusal has made sure that the option, if given,
            // means the same, so only the spelling can differ: "mg/kg" in the file and "ppm" as
            // the option keep "mg/kg".
            tissue.unit = unit_ ? unit_->name : options_.unit;
            tissue.tmax = options_.tmax.value_or(default_tmax(time_unit_));
            // Both limits must be settled before the summary below reads their origins and before
            // prepare_tissue works on the tissue.
            for (bool lod : {false, true}) {
                if (auto refusal = settle_limit(tissue, lod)) {
                    return unexpected(*refusal);
                }
            }
            tissue.below_limit = options_.rule;
            for (bool lod : {false, true}) {
                if ((lod ? tissue.lod_origin : tissue.loq_origin) == LimitOrigin::Column) {
                    result.summary.push_back(tissue.name + ": limit of " +
                                             (lod ? "detection " : "quantification ") +
                                             csv::message_number(*(lod ? tissue.lod : tissue.loq)) +
                                             (tissue.unit.empty() ? "" : " " + tissue.unit) +
                                             " from " + origin_words(LimitOrigin::Column, lod));
                }
            }
            missing_sentences(tissue, result.summary);
            // Called with the settings, limits and rule already in place. Only its sentences on
            // the rules it applied are used here; the prepared data is dropped and the study keeps
            // the samples as read.
            for (const std::string& rule : prepare_tissue(tissue, time_unit_).rules) {
                result.summary.push_back(tissue.name + ": " + rule);
            }
        }
        // Moving leaves the importer's lists in an unspecified state, so nothing after this may
        // read them.
        study.tissues = std::move(tissues_);
        result.cells = std::move(cells_);
        result.cells_without_loq = cells_without_loq_;
        result.cells_without_lod = cells_without_lod_;
        result.tissues_without_loq.assign(tissues_without_loq_.begin(), tissues_without_loq_.end());
        result.tissues_without_lod.assign(tissues_without_lod_.begin(), tissues_without_lod_.end());
        return result;
    }

    // A --unit that contradicts the file's.
    std::optional<std::string> unit_refusal() const {
        // There is nothing to compare if either side is silent; the tissue then takes the unit of
        // the one that spoke.
        if (!unit_ || options_.unit.empty()) {
            return std::nullopt;
        }
        const auto given = concentration_unit(options_.unit);
        // Equality goes by kind and power of ten, as in file_unit. An option that is no known unit
        // is refused as soon as the file names one, because the two cannot be shown to agree.
        if (given && given->per_volume == unit_->per_volume && given->exponent == unit_->exponent) {
            return std::nullopt;
        }
        return unit_place_ + ": " +
               filled(messages::kStudyUnitAgainstFile, {unit_->name, options_.unit});
    }

    std::optional<std::string> shape_refusal(const Tissue& tissue) const {
        // Counts samples, which are one per animal, so replicate assays do not add to a time
        // point. The map is sorted by time, and the earliest time point with too many animals is
        // the one reported.
        std::map<double, int> animals_at;
        for (const Sample& sample : tissue.samples) {
            ++animals_at[sample.time];
        }
        if (animals_at.size() > static_cast<std::size_t>(kMaxTimePoints)) {
            return "tissue " + csv::shown(tissue.name) + " has " +
                   std::to_string(animals_at.size()) + " time points; a tissue holds at most " +
                   std::to_string(kMaxTimePoints);
        }
        for (const auto& [time, animals] : animals_at) {
            if (animals > kMaxAnimalsPerTime) {
                return "tissue " + csv::shown(tissue.name) + " has " + std::to_string(animals) +
                       " animals at time " + csv::message_number(time) +
                       "; a time point holds at most " + std::to_string(kMaxAnimalsPerTime);
            }
        }
        return std::nullopt;
    }

    const StudyCsvOptions& options_;
    bool comma_allowed_;
    TimeUnit time_unit_ = TimeUnit::Days;
    std::optional<TimeUnit> header_time_unit_;  // of the header or the units row
    std::string time_unit_place_;               // "row 4, column 2: ", where it was read
    std::optional<ConcentrationUnit> unit_;     // of the header or the units row
    std::string unit_place_;                    // "row 4, column 5", where it was read
    // In the order of first mention, which is also their order in the study.
    std::vector<Tissue> tissues_;
    std::map<std::string, std::map<std::string, std::size_t>> samples_;  // tissue, animal: index
    std::map<std::string, std::pair<double, int>> times_;  // animal: time and its first row
    // Holds what rows and cells said about limits. settle_limit makes the final choice once the
    // options are compared too.
    std::map<std::string, TissueLimits> limits_;
    std::map<std::string, std::vector<std::string>> missing_;  // tissue: its missing assays
    std::map<std::string, std::set<std::string>> missing_animals_;
    std::set<std::string> tissues_without_loq_, tissues_without_lod_;
    std::vector<std::string> animals_;  // in the file's order
    std::vector<std::string> left_out_;
    std::vector<ImportedCell> cells_;
    std::string file_tissue_;  // of a "tissue,liver" study row
    // 0 when no tissue row was read or when a title line gave the name.
    int file_tissue_row_ = 0;
    int row_number_ = 0;      // of the study row being read
    char mark_ = 0;           // the decimal mark the file writes, once a number shows one
    std::string mark_place_;  // "row 3, column 2", where it first did
    int cells_without_loq_ = 0;
    int cells_without_lod_ = 0;
};

}  // namespace

// Runs decoding, splitting and importing in turn, and the first refusal ends the chain. The
// separator found in the decoded text goes to the importer as well, since it decides whether a
// decimal comma is possible.
Expected<StudyCsvImport> read_study_csv(std::string_view bytes, const StudyCsvOptions& options) {
    const auto text = decoded_text(bytes);
    if (!text) {
        return unexpected(text.error());
    }
    const char separator = csv::detect_separator(*text);
    const auto table = csv::split_csv(*text, separator);
    if (!table) {
        return unexpected(table.error());
    }
    return Importer(options, separator).read(*table);
}

}  // namespace dalcor::study

namespace dalcor::study {

// Brings the many spellings of a unit to one form and looks that up: "µg / kg", "UG/KG" and
// "mcg/kg" all become "ug/kg" and give "µg/kg". The whole text has to be a unit, so callers cut it
// out of its surroundings first.
std::optional<ConcentrationUnit> concentration_unit(std::string_view text) {
    std::string name;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == ' ' || c == '\t') {
            continue;
        }
        // µ as the micro sign or the Greek letter mu, and "u" or "mc" as typewriters write it.
        if (text.substr(k).starts_with("\xC2\xB5") || text.substr(k).starts_with("\xCE\xBC")) {
            name += 'u';
            ++k;
            continue;
        }
        name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (name.starts_with("mcg/")) {
        name = "ug/" + name.substr(4);
    }
    // The exponent is the power of ten that leads to mg/kg, or to mg/L for units by volume. So 1
    // µg/kg is 10 to the -3 mg/kg, and ng/g has the same exponent. Differences between two
    // exponents have a meaning only where per_volume is equal.
    static constexpr struct {
        std::string_view written, name;
        bool per_volume;
        int exponent;
    } kUnits[] = {
        {"mg/kg", "mg/kg", false, 0}, {"ug/kg", "\xC2\xB5g/kg", false, -3},
        {"ng/g", "ng/g", false, -3},  {"ug/g", "\xC2\xB5g/g", false, 0},
        {"mg/g", "mg/g", false, 3},   {"ng/kg", "ng/kg", false, -6},
        {"ppm", "ppm", false, 0},     {"ppb", "ppb", false, -3},
        {"mg/l", "mg/L", true, 0},    {"ug/l", "\xC2\xB5g/L", true, -3},
        {"ng/ml", "ng/mL", true, -3}, {"ug/ml", "\xC2\xB5g/mL", true, 0},
        {"ng/l", "ng/L", true, -6},
    };
    for (const auto& unit : kUnits) {
        if (name == unit.written) {
            return ConcentrationUnit{std::string(unit.name), unit.per_volume, unit.exponent};
        }
    }
    return std::nullopt;
}

// Reads an MRL as the user typed it, such as "300 µg/kg", and gives its value in the unit of the
// data. The sentence in the result is filled only if the unit's name changed, so that the user
// learns of the conversion.
Expected<ConvertedMrl> mrl_in_unit(std::string_view text, const std::string& data_unit) {
    const auto trimmed = [](std::string_view t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
            t.remove_prefix(1);
        }
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
            t.remove_suffix(1);
        }
        return t;
    };
    text = trimmed(text);
    std::string_view digits = text;
    std::optional<ConcentrationUnit> unit;
    // Looks for the first position from which the rest of the text is a unit. For "300 µg/kg" that
    // is the blank at index 3, which leaves "300" as the digits. Starting at 1 leaves at least one
    // character for the number.
    for (std::size_t k = 1; k < text.size(); ++k) {
        if (auto u = concentration_unit(trimmed(text.substr(k)))) {
            digits = trimmed(text.substr(0, k));
            unit = u;
            break;
        }
    }
    // The decimal comma is not accepted here, whatever mark the data file uses.
    const auto number = csv::scan_cell_number(digits, false).number;
    if (!number || !(number->value > 0)) {
        return unexpected(filled(messages::kMrlNotANumber, {csv::shown(text)}));
    }
    // A bare number is taken to be in the data's unit already and is returned unchanged.
    if (!unit) {
        return ConvertedMrl{number->value, ""};
    }
    const auto to = concentration_unit(data_unit);
    if (!to) {
        return unexpected(
            filled(messages::kMrlUnitWithoutDataUnit,
                   {csv::shown(text), data_unit.empty()
                                          ? std::string("is not given")
                                          : csv::shown(data_unit) + " is none dalcor knows"}));
    }
    // Passing from mass to volume would need a density, so these are refused and not converted.
    if (to->per_volume != unit->per_volume) {
        return unexpected(filled(messages::kMrlOtherKindOfUnit,
                                 {csv::shown(text), unit->per_volume ? "volume" : "mass", to->name,
                                  to->per_volume ? "volume" : "mass"}));
    }
    // Moving the decimal point: "300" µg/kg is "300e-3" mg/kg, read as the number it writes.
    std::string mantissa(digits);
    // The shift is the difference of the two powers: from µg/kg to mg/kg it is -3 - 0 = -3, and
    // from mg/kg to µg/kg it is 0 - -3 = 3. Reading the shifted text rounds once, while
    // multiplying by 0.001, which has no exact binary form, would round again.
    int exponent = unit->exponent - to->exponent;
    bool in_range = true;
    if (const auto e = mantissa.find_first_of("eE"); e != std::string::npos) {
        // The digits read as a number, so the exponent is one; a huge one is beyond the range.
        const std::string written = mantissa.substr(e + 1);
        int given = 0;
        // from_chars does not accept a leading plus sign, so "1e+3" needs it skipped.
        const char* first = written.data() + (written.starts_with('+') ? 1 : 0);
        const auto [end, error] = std::from_chars(first, written.data() + written.size(), given);
        // The bounds keep the sum with the shift far from the limits of int. A number from_chars
        // could not hold is reported through its error code and ends up as out of range too.
        in_range = error == std::errc() && end == written.data() + written.size() &&
                   given > -100000 && given < 100000;
        // An exponent in the input is merged with the shift, as a number can carry only one. "3e2"
        // µg/kg in data of mg/kg gives 2 - 3 = -1 and is read as "3e-1", that is 0.3.
        exponent += in_range ? given : 0;
        mantissa.erase(e);
    }
    const auto converted =
        csv::scan_cell_number(mantissa + "e" + std::to_string(exponent), false).number;
    // A tiny MRL may become 0 when it is converted, and 0 is no valid MRL, so the result is tested
    // again although the input was above 0.
    if (!in_range || !converted || !(converted->value > 0)) {
        return unexpected(filled(messages::kMrlBeyondRange, {csv::shown(text), to->name}));
    }
    ConvertedMrl result{converted->value, ""};
    // Names are compared, not powers, so "ppm" against data in mg/kg also gives a sentence, with
    // the same number on both sides.
    if (unit->name != to->name) {
        result.sentence =
            filled(messages::kMrlConverted, {csv::message_number(number->value), unit->name,
                                             csv::message_number(converted->value), to->name});
    }
    return result;
}

// The tmax a tissue gets when the options give none, in the study's own time unit. The 1200 hours
// are the same span as the 50 days; degree-days are no plain multiple of days and have a number of
// their own.
double default_tmax(TimeUnit unit) {
    switch (unit) {
        case TimeUnit::Hours:
            return 1200;
        case TimeUnit::DegreeDays:
            return 2000;
        case TimeUnit::Days:
            break;
    }
    return 50;
}

}  // namespace dalcor::study
