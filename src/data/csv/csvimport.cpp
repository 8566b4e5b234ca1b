/*
 * Turns the bytes of a CSV file into a DataSet, or into a message that tells why they cannot
 * become one. The bytes are decoded to UTF-8, split at a named or detected separator, and read by
 * TableReader into groups of animals, while the study texts go directly into the result. Censored
 * animals stay marked in these groups until the group sizes are checked and the chosen rule is
 * applied; after that the counts, times and concentrations are filled in. A failing step hands its
 * message up as an Expected, and the two public readers turn exceptions into the same form.
 */
#include "data/csv/csvimport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <system_error>

#include "data/csv/csvcell.h"
#include "data/csv/csvnames.h"
#include "data/csv/csvtable.h"
#include "data/filereader.h"
#include "data/limits.h"
#include "data/messages.h"
#include "data/messagetext.h"
#include "data/textencoding.h"

namespace dalcor {

namespace fs = std::filesystem;
using namespace csv;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Both numbers count from 1, so a caller holding a 0-based column adds 1 first. The text ends in a
// colon and a blank, ready for the reason to be appended.
std::string place(int row, int column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column) + ": ";
}

std::string plural(int count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// `text` is UTF-8 whatever the file held; `encoding` remembers how the bytes were written.
struct Decoded {
    std::string text;
    CsvEncoding encoding = CsvEncoding::Utf8;
};

Expected<Decoded> decode(std::string_view bytes) {
    if (bytes.empty()) {
        return unexpected("the file is empty");
    }
    // Must come before the search for a zero byte: plain letters in UTF-16 have a zero byte each,
    // so such a text would otherwise be reported as binary data.
    if (const auto wide = wide_encoding(bytes)) {
        return unexpected(filled(messages::kFileInWideEncoding, {*wide}));
    }
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
        return unexpected("the file holds a zero byte: this is no text file but binary data");
    }
    Decoded decoded;
    // The mark is cut off before anything is parsed, or it would stick to the first cell and hide
    // a "sep=" line or the first name.
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        decoded.encoding = CsvEncoding::Utf8WithByteOrderMark;
    }
    // Plain ASCII is valid UTF-8 and is reported as such. Bytes that are not valid UTF-8 are taken
    // as Windows-1252, and this replaces an encoding set by the mark above.
    if (is_valid_utf8(bytes)) {
        decoded.text = std::string(bytes);
    } else {
        decoded.text = windows1252_to_utf8(bytes);
        decoded.encoding = CsvEncoding::Windows1252;
    }
    return decoded;
}

// The separator that Excel's first line "sep=;" names ("sep=," and "sep=" with a tab, or "\t",
// alike). The line itself becomes an empty row, so that the rows keep the numbers a text editor
// shows.
Expected<std::optional<char>> named_separator(std::string& text) {
    // A text without a line end gives npos, which min turns into the length of the text.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::string_view line = std::string_view(text).substr(0, end);
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    // The length is tested first, so that the four characters may be indexed. An empty optional
    // means that the line names no separator, and read_checked then detects one.
    if (line.size() < 4 || lower(line[0]) != 's' || lower(line[1]) != 'e' ||
        lower(line[2]) != 'p' || line[3] != '=') {
        return std::optional<char>();
    }
    const std::string_view value = line.substr(4);
    char separator = 0;
    // Besides the two characters "\t", one ASCII character is accepted that is no quote, blank,
    // letter or digit. The ASCII test has to stand before isalnum, whose argument must not be a
    // negative char. An empty value or a longer one is refused.
    if (value == "\\t") {
        separator = '\t';
    } else if (value.size() == 1 && value[0] != '"' && value[0] != ' ' &&
               static_cast<unsigned char>(value[0]) < 0x80 && !std::isalnum(value[0])) {
        separator = value[0];
    } else {
        return unexpected(place(1, 1) + filled(messages::kSeparatorLineNamesNone, {shown(line)}));
    }
    text.erase(0, end);
    return std::optional<char>(separator);
}

// One animal as the table gives it, before the rule for censored values is applied.
struct Animal {
    // Stays 0 for a censored cell until apply_rule writes the substituted value.
    double conc = 0;
    bool censored = false;
    std::optional<double> cell_limit;  // the limit a censored cell gives itself
    int row = 0, column = 0;
};

// The position of a group in the vector becomes its number in the DataSet, so the order in which
// the reader leaves the groups is the order that is stored.
struct Group {
    double time = 0;
    std::string label;        // the group column's text (long layout with a group column)
    int row = 0, column = 0;  // the cell that names the group: its first time
    std::vector<Animal> animals;
};

// Reads one table once. The format and the study texts are written into the CsvRead as they are
// found, so after a failure it may be partly filled. Both constructor arguments are held by
// reference and must outlive the reader. The decimal mark is remembered from cell to cell and not
// reset, so another table needs a new reader.
class TableReader {
  public:
    TableReader(const CsvTable& table, CsvRead& result)
        : table_(table), result_(result), comma_allowed_(table.separator != ',') {}

    // The study rows, the header and the table, into groups in their final order.
    Expected<std::vector<Group>> read() {
        const auto index = read_study_rows();
        if (!index) {
            return unexpected(index.error());
        }
        // read_study_rows gives the number of rows as its index when it reaches the end without
        // meeting a header.
        if (*index == table_.rows.size()) {
            return unexpected("the file holds no table: no header row follows the study rows");
        }
        const auto columns = header_columns(table_.rows[*index]);
        if (!columns) {
            return unexpected(columns.error());
        }
        // The long layout needs both names. A header with one of them or neither is read as a wide
        // table, and the columns found are then not used.
        if (columns->time && columns->conc) {
            result_.format.layout = CsvLayout::Long;
            return read_long(*index, *columns);
        }
        result_.format.layout = CsvLayout::Wide;
        return read_wide(*index);
    }

  private:
    struct Columns {
        // The animal column is recognised so that a second one is refused, but read_long does not
        // read its values: animals are numbered by the order of their rows.
        std::optional<int> time, conc, group, animal;  // 0-based
    };

    // Rows may be shorter than the table is wide. A missing cell reads as an empty one, so the
    // callers treat both alike.
    static std::string cell(const CsvRow& row, int column) {
        return column < static_cast<int>(row.cells.size()) ? row.cells[column] : std::string();
    }

    // Settles the case where the first cell of a row is a study name but the row is really the
    // header: a row naming both a time and a concentration column counts as the header.
    static bool looks_like_long_header(const CsvRow& row) {
        bool time = false, conc = false;
        for (const std::string& c : row.cells) {
            const auto kind = column_kind(c);
            time = time || kind == ColumnKind::Time;
            conc = conc || kind == ColumnKind::Concentration;
        }
        return time && conc;
    }

    // Returns the index of the header row.
    Expected<std::size_t> read_study_rows() {
        // The row in which each study text was first given, for the message about a second one.
        std::map<StudyKey, int> seen;
        std::size_t i = 0;
        for (; i < table_.rows.size(); ++i) {
            const CsvRow& row = table_.rows[i];
            // Also passes over the empty row that a "sep=" line leaves behind.
            if (row.blank()) {
                continue;
            }
            const auto key = study_key(row.cells[0]);
            // The first row that does not begin with a study name ends the study rows; it is taken
            // as the header.
            if (!key || looks_like_long_header(row)) {
                break;
            }
            const std::string name = study_name(*key);
            if (const auto earlier = seen.find(*key); earlier != seen.end()) {
                return unexpected(place(row.number, 1) + "a second " + name +
                                  " row (the first is row " + std::to_string(earlier->second) +
                                  ")");
            }
            seen[*key] = row.number;
            // In a comma-separated file an unquoted text such as "liver, left" splits into two
            // cells, three with the name. Taking column 2 alone would silently lose the rest.
            if (row.cells.size() > 2) {
                return unexpected(
                    place(row.number, 3) + "the " + name +
                    " takes one cell, in column 2; a text that holds the separator must be "
                    "in double quotes");
            }
            // Takes off the apostrophe that write_csv puts before texts a spreadsheet would read
            // as a formula, so that exported texts come back as they were.
            store_study_text(*key, formula_unguarded(cell(row, 1)));
        }
        return i;
    }

    static std::string study_name(StudyKey key) {
        switch (key) {
            case StudyKey::Experiment:
                return "experiment number";
            case StudyKey::Date:
                return "date";
            case StudyKey::Species:
                return "species";
            case StudyKey::Tissue:
                return "tissue";
        }
        return {};
    }

    void store_study_text(StudyKey key, const std::string& text) {
        DataSet& d = result_.data;
        StudyTextsFound& f = result_.found;
        // A name with nothing beside it stores an empty text and counts as not found.
        const bool given = !text.empty();
        switch (key) {
            case StudyKey::Experiment:
                d.exp_no = text;
                f.exp_no = given;
                break;
            case StudyKey::Date:
                d.exp_date = text;
                f.exp_date = given;
                break;
            case StudyKey::Species:
                d.species = text;
                f.species = given;
                break;
            case StudyKey::Tissue:
                d.tissue = text;
                f.tissue = given;
                break;
        }
    }

    static Expected<Columns> header_columns(const CsvRow& header) {
        Columns columns;
        for (int c = 0; c < static_cast<int>(header.cells.size()); ++c) {
            const auto kind = column_kind(header.cells[c]);
            // Unknown names are passed over, so a long table may carry further columns, such as
            // remarks, as long as they have a name.
            if (!kind) {
                continue;
            }
            // Gives the slot to fill and the name for the message. A kind added to ColumnKind
            // needs its own case here, because the slot is dereferenced right after.
            const auto [slot, name] = [&]() -> std::pair<std::optional<int>*, const char*> {
                switch (*kind) {
                    case ColumnKind::Time:
                        return {&columns.time, "time"};
                    case ColumnKind::Concentration:
                        return {&columns.conc, "concentration"};
                    case ColumnKind::Group:
                        return {&columns.group, "group"};
                    case ColumnKind::Animal:
                        return {&columns.animal, "animal"};
                }
                return {nullptr, ""};
            }();
            if (*slot) {
                return unexpected(place(header.number, c + 1) + "a second " + name +
                                  " column (the first is column " + std::to_string(**slot + 1) +
                                  ")");
            }
            *slot = c;
        }
        return columns;
    }

    // ---- cells ---------------------------------------------------------------------------

    Expected<double> number(const std::string& text, int row, int column, const std::string& item) {
        double value = 0;
        char mark = 0;
        if (auto refusal = cell_number_refusal(text, comma_allowed_, item, value, mark)) {
            return unexpected(place(row, column) + *refusal);
        }
        // Comes after the number was accepted, so a cell that is refused cannot decide the decimal
        // mark of the file.
        if (auto checked = check_decimal_mark(mark, text, row, column, item); !checked) {
            return unexpected(checked.error());
        }
        return value;
    }

    // A file writes its decimals one way: "1.234" beside "0,5" may be a thousand or a decimal.
    Expected<void> check_decimal_mark(char mark, const std::string& text, int row, int column,
                                      const std::string& item) {
        // A number without a mark, such as 12, agrees with either way of writing and settles
        // nothing.
        if (mark == 0) {
            return {};
        }
        // The first mark found holds for the rest of the file. Its place is kept so that a clash
        // can name both cells: after "0,5" in row 3, "1.5" in row 4 is refused and the message
        // points back to row 3.
        if (mark_ == 0) {
            mark_ = mark;
            mark_row_ = row;
            mark_column_ = column;
            result_.format.decimal_comma = mark == ',';
            return {};
        }
        if (mark != mark_) {
            const auto name = [](char m) { return m == ',' ? "comma" : "point"; };
            return unexpected(place(row, column) + item + " " + shown(text) + " has a decimal " +
                              name(mark) + ", but row " + std::to_string(mark_row_) + ", column " +
                              std::to_string(mark_column_) + " has a decimal " + name(mark_) +
                              "; a file writes its decimals one way");
        }
        return {};
    }

    Expected<double> time(const std::string& text, int row, int column) {
        if (text.empty()) {
            return unexpected(place(row, column) + "the time is missing");
        }
        const auto value = number(text, row, column, "the time");
        if (!value) {
            return value;
        }
        if (auto refusal = time_refusal(*value)) {
            return unexpected(place(row, column) + *refusal);
        }
        return *value + 0.0;  // -0 reads as 0
    }

    Expected<Animal> animal(const std::string& text, int row, int column) {
        Animal a;
        a.row = row;
        a.column = column;
        if (text.empty()) {
            return unexpected(place(row, column) + "the concentration is missing");
        }
        // Must come before the reading as a number, which a text like "<0.05" would fail. A
        // censored animal is returned without a concentration; that is decided later by
        // apply_rule.
        if (const auto censored = censored_cell(text)) {
            a.censored = true;
            // The limit goes through number() like any other value, so its decimal mark counts for
            // the file too. Without a limit in the cell, cell_limit stays empty and the limit of
            // the options is used.
            if (!censored->limit_text.empty()) {
                const auto limit =
                    number(censored->limit_text, row, column, "the limit of quantification");
                if (!limit) {
                    return unexpected(limit.error());
                }
                if (!(*limit > 0)) {
                    return unexpected(place(row, column) + "the limit of quantification " +
                                      shown(text) + " must be greater than 0");
                }
                a.cell_limit = *limit;
            }
            return a;
        }
        const auto conc = number(text, row, column, "the concentration");
        if (!conc) {
            return unexpected(conc.error());
        }
        a.conc = *conc;
        if (auto refusal = concentration_refusal(a.conc)) {
            return unexpected(place(row, column) + *refusal);
        }
        return a;
    }

    // The word "eighth" has to follow kMaxGroups should that limit change, as "sixteenth" in
    // check_group_sizes has to follow kMaxAnimals.
    static std::string eighth_group(int row, int column) {
        return place(row, column) + "an eighth group; a data set holds at most " +
               std::to_string(kMaxGroups) + " groups";
    }

    // The message points at `group`, the later of the two, and names the cell of `other` as the
    // earlier one.
    static Unexpected<std::string> same_time(const Group& group, const Group& other) {
        return unexpected(place(group.row, group.column) + "the time " +
                          message_number(group.time) + " is also the time of the group in row " +
                          std::to_string(other.row) + ", column " + std::to_string(other.column) +
                          messages::kEachGroupItsOwnTime);
    }

    // ---- long layout ---------------------------------------------------------------------

    // A cell under no name of the header would be dropped: "2,1,234.5" under "time,
    // concentration" is more likely a concentration of 1234.5 than one of 1.
    static Expected<void> unnamed_cells(const CsvRow& header, const CsvRow& row) {
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            // A column past the end of the header and one with an empty heading are treated alike.
            // Empty cells there are allowed, so extra separators at the end of a row do no harm.
            const bool named = c < header.cells.size() && !header.cells[c].empty();
            if (!named && !row.cells[c].empty()) {
                const int column = static_cast<int>(c) + 1;
                return unexpected(place(row.number, column) +
                                  filled(messages::kCellBeyondHeader,
                                         {shown(row.cells[c]), std::to_string(header.number)}));
            }
        }
        return {};
    }

    // Each row that is not skipped gives one animal, appended to its group, so the rows of a group
    // need not stand together. With a group column the label decides the group and the time must
    // agree; without one the time itself decides.
    Expected<std::vector<Group>> read_long(std::size_t header, const Columns& columns) {
        std::vector<Group> groups;
        const int tc = *columns.time, cc = *columns.conc;
        for (std::size_t i = header + 1; i < table_.rows.size(); ++i) {
            const CsvRow& row = table_.rows[i];
            if (auto named = unnamed_cells(table_.rows[header], row); !named) {
                return unexpected(named.error());
            }
            const std::string time_text = cell(row, tc), conc_text = cell(row, cc);
            const std::string label = columns.group ? cell(row, *columns.group) : std::string();
            if (time_text.empty() && conc_text.empty() && label.empty()) {
                continue;  // a blank row, or one holding only other columns
            }
            // A row with a label but neither time nor concentration gets past this test and is
            // then refused by time() for its missing time.
            if (columns.group && label.empty()) {
                return unexpected(place(row.number, *columns.group + 1) + "the group is missing");
            }
            const auto read_time = time(time_text, row.number, tc + 1);
            if (!read_time) {
                return unexpected(read_time.error());
            }
            const double t = *read_time;
            const auto a = animal(conc_text, row.number, cc + 1);
            if (!a) {
                return unexpected(a.error());
            }
            // Labels are compared as texts, so "1" and "01" are two groups. Times are compared as
            // the numbers read, so "1" and "1.0" are the same time.
            auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
                return columns.group ? g.label == label : g.time == t;
            });
            if (group == groups.end()) {
                if (groups.size() == static_cast<std::size_t>(kMaxGroups)) {
                    return unexpected(eighth_group(row.number, tc + 1));
                }
                Group fresh{t, label, row.number, tc + 1, {}};
                // Can find a match only when there is a group column and two labels share a time;
                // without that column the search above would have found the group.
                for (const Group& other : groups) {
                    if (other.time == t) {
                        return same_time(fresh, other);
                    }
                }
                groups.push_back(std::move(fresh));
                // push_back may move the vector's storage, which makes the old iterator invalid,
                // so it is taken anew.
                group = groups.end() - 1;
            } else if (group->time != t) {
                // Reached with a group column only, since without one the group was found by this
                // very time.
                return unexpected(place(row.number, tc + 1) + "the time " + message_number(t) +
                                  " differs from " + message_number(group->time) +
                                  ", the time of group " + shown(label) + " in row " +
                                  std::to_string(group->row));
            }
            group->animals.push_back(*a);
        }
        // With a group column the groups keep the order of their first rows, which gives an
        // exported data set its group order back. Without one they are sorted by time: rows at
        // times 4, 1 and 2 give the groups 1, 2 and 4.
        if (!columns.group) {
            std::stable_sort(groups.begin(), groups.end(),
                             [](const Group& a, const Group& b) { return a.time < b.time; });
        }
        if (groups.size() < 3) {
            return unexpected(place(table_.rows[header].number, tc + 1) + "the table holds " +
                              plural(static_cast<int>(groups.size()), "time", "different times") +
                              "; a data set needs at least 3 groups");
        }
        return groups;
    }

    // ---- wide layout ---------------------------------------------------------------------

    Expected<std::vector<Group>> read_wide(std::size_t header) {
        // The times stand in the first row below the header that is not blank.
        std::size_t times_index = header + 1;
        while (times_index < table_.rows.size() && table_.rows[times_index].blank()) {
            ++times_index;
        }
        const int header_row = table_.rows[header].number;
        if (times_index == table_.rows.size()) {
            return unexpected(
                "row " + std::to_string(header_row) +
                ": the header names no time and concentration columns, and no row of times "
                "follows it for a table with one column per group");
        }
        const CsvRow& times = table_.rows[times_index];
        // A first column of labels ("time", "animal 1", ...) has no number beside the times.
        const bool labels = !scan_cell_number(cell(times, 0), comma_allowed_).number;
        // Column c belongs to groups[c - first]. With labels in the first column, the second
        // column is thus group 0 of the vector.
        const int first = labels ? 1 : 0;
        int end = 0;
        // The widest row, header included, sets the width. If the times end in column 4 but a row
        // below has a fifth cell, column 5 counts as a group too, and its missing time is refused
        // instead of the value being dropped.
        for (std::size_t i = header; i < table_.rows.size(); ++i) {
            end = std::max(end, static_cast<int>(table_.rows[i].cells.size()));
        }
        if (end - first < 3) {
            return unexpected(
                place(times.number, first + 1) + "the table has " +
                plural(std::max(end - first, 0), "group column", "group columns") +
                "; a data set needs at least 3 groups (a long table needs a header with a "
                "time and a concentration column)");
        }
        if (end - first > kMaxGroups) {
            // first + kMaxGroups is the 0-based index of the first column too many, and 1 more is
            // its number for the message. With labels and a limit of 7 this is column 9, as the
            // groups fill columns 2 to 8.
            return unexpected(eighth_group(header_row, first + kMaxGroups + 1));
        }
        std::vector<Group> groups;
        for (int c = first; c < end; ++c) {
            const auto t = time(cell(times, c), times.number, c + 1);
            if (!t) {
                return unexpected(t.error());
            }
            // The groups keep the order of their columns; they are not sorted by time here.
            Group group{*t, {}, times.number, c + 1, {}};
            for (const Group& other : groups) {
                if (other.time == group.time) {
                    return same_time(group, other);
                }
            }
            groups.push_back(std::move(group));
        }
        std::vector<int> ended(end, 0);  // the row of a group's first empty cell
        for (std::size_t i = times_index + 1; i < table_.rows.size(); ++i) {
            const CsvRow& row = table_.rows[i];
            // A blank row is passed over before its cells are looked at, so it does not end the
            // groups.
            if (row.blank()) {
                continue;
            }
            for (int c = first; c < end; ++c) {
                const std::string text = cell(row, c);
                if (text.empty()) {
                    // 0 stands for a group still open. Groups of different size are normal: a
                    // group of 3 animals beside one of 5 has empty cells in the last two rows.
                    if (ended[c] == 0) {
                        ended[c] = row.number;
                    }
                    continue;
                }
                // A value after a gap is refused, since the gap may be a concentration that was
                // forgotten.
                if (ended[c] != 0) {
                    return unexpected(
                        place(row.number, c + 1) + "a value below the empty cell in row " +
                        std::to_string(ended[c]) + "; a group ends at its first empty cell");
                }
                const auto a = animal(text, row.number, c + 1);
                if (!a) {
                    return unexpected(a.error());
                }
                groups[c - first].animals.push_back(*a);
            }
        }
        return groups;
    }

    const CsvTable& table_;
    CsvRead& result_;
    // False in a comma-separated file, where a decimal comma is refused even in a quoted cell.
    bool comma_allowed_;
    // 0 until the first number with a decimal mark is read; from then on it holds that mark, with
    // the cell it came from beside it.
    char mark_ = 0;
    int mark_row_ = 0, mark_column_ = 0;
};

// ---- values below the limit of quantification ----------------------------------------------

std::string substitution_sentence(const BelowLimitSubstitution& s) {
    // The limit can be missing only when the animals were dropped, as the other rules need a limit
    // to work with.
    const std::string limit = s.limit
                                  ? " below the limit of quantification " + message_number(*s.limit)
                                  : std::string(" below the limit of quantification");
    if (!s.value) {
        return plural(s.count, "animal with a value", "animals with values") + limit +
               (s.count == 1 ? " was" : " were") + " left out";
    }
    // Two values with the limit 0.05 and the value 0.025 give "2 values below the limit of
    // quantification 0.05 were set to 0.025".
    return plural(s.count, "value", "values") + limit + (s.count == 1 ? " was" : " were") +
           " set to " + message_number(*s.value);
}

// Applies the rule to every censored animal and keeps the substitutions, in the order the
// table first shows each limit.
Expected<void> apply_rule(std::vector<Group>& groups, const CsvImportOptions& options,
                          CsvRead& result) {
    auto& list = result.substitutions;
    for (Group& group : groups) {
        std::vector<Animal> kept;
        for (Animal& a : group.animals) {
            if (!a.censored) {
                kept.push_back(a);
                continue;
            }
            // The limit in the cell goes before the one in the options. Both can be missing only
            // under Drop: for the other rules read_checked has by then returned NeedsLimit, and
            // *limit below relies on this.
            const std::optional<double> limit = a.cell_limit ? a.cell_limit : options.limit;
            std::optional<double> value;
            if (options.rule != BelowLimitRule::Drop) {
                // For a limit of 0.05, Half gives 0.025 and the remaining rule 0.05 itself.
                value = options.rule == BelowLimitRule::Half ? *limit / 2 : *limit;
                // Half of the smallest positive double rounds to 0, which is no valid
                // concentration.
                if (!(*value > 0)) {
                    return unexpected(place(a.row, a.column) + "half the limit of quantification " +
                                      message_number(*limit) +
                                      " is too small to be a concentration");
                }
                a.conc = *value;
                kept.push_back(a);
            }
            // Two empty optionals are equal, so dropped animals without a limit share one entry.
            // The cells "<0.05", "<0.1" and "<0.05" give two entries, with the counts 2 and 1.
            auto same = std::find_if(list.begin(), list.end(), [&](const auto& s) {
                return s.limit == limit && s.value == value;
            });
            if (same == list.end()) {
                list.push_back({limit, value, 0, {}});
                same = list.end() - 1;
            }
            ++same->count;
        }
        group.animals = std::move(kept);
    }
    // The sentences are written after the loop, when the counts are final, because the count
    // decides between singular and plural.
    for (BelowLimitSubstitution& s : list) {
        s.sentence = substitution_sentence(s);
        result.summary += (result.summary.empty() ? "" : "\n") + s.sentence;
    }
    return {};
}

// The shape the program holds, checked with the animals the rule keeps.
Expected<void> check_group_sizes(const std::vector<Group>& groups, BelowLimitRule rule) {
    for (const Group& group : groups) {
        int kept = 0, dropped = 0;
        for (const Animal& a : group.animals) {
            // Counts as apply_rule will, but leaves the groups unchanged, because it runs before
            // that function.
            if (a.censored && rule == BelowLimitRule::Drop) {
                ++dropped;
                continue;
            }
            // Dropped animals do not count towards the maximum: if it is 15, a group of 17 with 2
            // dropped is accepted.
            if (++kept > kMaxAnimals) {
                return unexpected(place(a.row, a.column) + "a sixteenth animal at time " +
                                  message_number(group.time) + "; a group holds at most " +
                                  std::to_string(kMaxAnimals) + " animals");
            }
        }
        // Under Drop a group of 3 with 2 censored animals keeps 1 and is refused; the message then
        // also says that 2 values were left out.
        if (kept < 2) {
            const std::string left_out = dropped > 0
                                             ? " once " + plural(dropped, "value", "values") +
                                                   " below the limit of quantification " +
                                                   (dropped == 1 ? "is" : "are") + " left out"
                                             : std::string();
            return unexpected(place(group.row, group.column) + "the group at time " +
                              message_number(group.time) + " has " +
                              plural(kept, "animal", "animals") + left_out +
                              "; a group needs at least 2");
        }
    }
    return {};
}

int cells_without_limit(const std::vector<Group>& groups) {
    int count = 0;
    for (const Group& group : groups) {
        for (const Animal& a : group.animals) {
            // An animal whose cell gives its own limit needs none from the options and is not
            // counted.
            count += a.censored && !a.cell_limit ? 1 : 0;
        }
    }
    return count;
}

// The arrays of the DataSet are used from index 1, and conc takes the animal first and the group
// second, while the vectors count from 0. The indexes stay within kMaxGroups and kMaxAnimals
// because the reader limits the groups and check_group_sizes has passed them. Must follow
// apply_rule, or censored animals would be stored with a concentration of 0.
void fill_data_set(const std::vector<Group>& groups, DataSet& d) {
    d.gtot = static_cast<int>(groups.size());
    d.ntot = 0;
    for (int g = 1; g <= d.gtot; ++g) {
        const Group& group = groups[g - 1];
        d.group_time[g] = group.time;
        d.group_size[g] = static_cast<int>(group.animals.size());
        d.ntot += d.group_size[g];
        for (int a = 1; a <= d.group_size[g]; ++a) {
            d.conc[a][g] = group.animals[a - 1].conc;
        }
    }
}

Expected<CsvRead> read_checked(std::string_view bytes, const CsvImportOptions& options) {
    // Refuses NaN and infinity as well, and does so before the bytes are looked at, even if the
    // rule or the file turns out to need no limit.
    if (options.limit && !(std::isfinite(*options.limit) && *options.limit > 0)) {
        return unexpected("the limit of quantification must be a number greater than 0");
    }
    auto decoded = decode(bytes);
    if (!decoded) {
        return unexpected(decoded.error());
    }
    CsvRead result;
    result.format.encoding = decoded->encoding;
    // May erase the first line's text, so it has to run before the text is split.
    const auto named = named_separator(decoded->text);
    if (!named) {
        return unexpected(named.error());
    }
    // *named is the optional inside the Expected and **named the character. A separator named by
    // the file goes before a detected one.
    const char separator = *named ? **named : detect_separator(decoded->text);
    result.format.separator = separator;
    const auto table = split_csv(decoded->text, separator);
    if (!table) {
        return unexpected(table.error());
    }
    auto groups = TableReader(*table, result).read();
    if (!groups) {
        return unexpected(groups.error());
    }
    // Checked before a limit is asked for, so a file whose groups have a wrong size is refused at
    // once and not after the user has typed a limit.
    if (auto sizes = check_group_sizes(*groups, options.rule); !sizes) {
        return unexpected(sizes.error());
    }
    // A missing limit matters only if some censored cell gives none itself; a file whose censored
    // cells all look like "<0.05" is imported without one.
    if (options.rule != BelowLimitRule::Drop && !options.limit) {
        if (const int without = cells_without_limit(*groups); without > 0) {
            // Nothing but the count: the dialog asks for the limit and reads the file again.
            CsvRead needs_limit;
            needs_limit.outcome = CsvOutcome::NeedsLimit;
            needs_limit.cells_without_limit = without;
            return needs_limit;
        }
    }
    if (auto applied = apply_rule(*groups, options, result); !applied) {
        return unexpected(applied.error());
    }
    fill_data_set(*groups, result.data);
    result.outcome = CsvOutcome::Imported;
    return result;
}

}  // namespace

// An empty result means that the text is a number. `value` and `mark` are written in that case
// alone; after a refusal they still hold what the caller put there.
std::optional<std::string> cell_number_refusal(std::string_view text, bool comma_allowed,
                                               std::string_view item, double& value, char& mark) {
    const CellNumberScan scan = scan_cell_number(text, comma_allowed);
    if (scan.number) {
        value = scan.number->value;
        mark = scan.number->mark;
        return std::nullopt;
    }
    const std::string cell = std::string(item) + " " + shown(text);
    switch (scan.error) {
        case CellNumberError::DecimalComma:
            return cell +
                   " has a decimal comma; a comma-separated file writes decimals with a point";
        case CellNumberError::OutOfRange:
            return cell + messages::kIsBeyondTheRange;
        case CellNumberError::NotANumber:
            break;
    }
    return cell + " is no number";
}

std::optional<std::string> time_refusal(double time) {
    // Time 0 is allowed, unlike a concentration of 0.
    if (time < 0) {
        return "the time is " + message_number(time) + messages::kTimeCannotBeNegative;
    }
    return std::nullopt;
}

std::optional<std::string> concentration_refusal(double concentration) {
    // The negated comparison refuses NaN along with 0 and negative numbers.
    if (!(concentration > 0)) {
        return "the concentration is " + message_number(concentration) +
               messages::kConcentrationMustBePositive;
    }
    return std::nullopt;
}

Expected<CsvRead> read_csv(std::string_view bytes, const CsvImportOptions& options) {
    // An exception, such as a failed allocation, becomes an ordinary refusal, so the caller has
    // one kind of failure to handle.
    try {
        return read_checked(bytes, options);
    } catch (const std::exception& e) {
        return unexpected(std::string(messages::kFileCannotBeRead) + ": " + e.what());
    }
}

Expected<CsvRead> read_csv_file(const fs::path& path, const CsvImportOptions& options) {
    // read_csv catches its own exceptions; this handler is for those thrown while the file is
    // read.
    try {
        const auto file = read_file_bytes(path);
        if (!file) {
            return unexpected(file.error().reason);
        }
        return read_csv(*file, options);
    } catch (const std::exception& e) {
        return unexpected(std::string(messages::kFileCannotBeRead) + ": " + e.what());
    }
}

}  // namespace dalcor
