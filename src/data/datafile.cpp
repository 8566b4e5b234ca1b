#include "data/datafile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "data/atomicfile.h"
#include "data/fieldreader.h"
#include "data/filereader.h"
#include "data/limits.h"
#include "data/messages.h"
#include "data/messagetext.h"
#include "data/numberscan.h"
#include "data/numbertext.h"
#include "data/sha256.h"
#include "data/textencoding.h"

namespace dalcor {

namespace fs = std::filesystem;

namespace {

// Two groups at one time, as the file writes times (15 significant digits): times that differ
// only beyond them would be one time in the file the program saves, which it could not read back.
bool same_written_time(double a, double b) {
    return a == b || number_text(a) == number_text(b);
}

// A data file has at most 6 + 14 + 105 short lines; kMaxFileBytes and this bound keep a file
// picked by mistake (a picture, a log) from being read into memory or scanned at length.
constexpr std::size_t kMaxLineBytes = 65536;
// The longest text item written: quoted and with every character a doubled quote it still fits
// on one line of kMaxLineBytes.
constexpr std::size_t kMaxTextBytes = 16384;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string value_text(double value) {
    std::string text = number_text(value);
    return text[0] == ' ' ? text.substr(1) : text;
}

// ---- reading -------------------------------------------------------------------------------

// Refuses what no text file of ours holds, before any field is read.
std::optional<std::string> check_bytes(std::string_view bytes) {
    if (bytes.empty()) {
        return "the file is empty";
    }
    // UTF-16 and UTF-32 text holds zero bytes, which no file of ours does; it is named as such
    // rather than as binary data.
    if (std::memchr(bytes.data(), '\0', bytes.size()) != nullptr) {
        if (const auto wide = wide_encoding(bytes)) {
            return filled(messages::kDataFileInWideEncoding, {*wide});
        }
    }
    // A file no longer than a line can only fail for a zero byte; most files are that short.
    if (bytes.size() <= kMaxLineBytes && std::memchr(bytes.data(), '\0', bytes.size()) == nullptr) {
        return std::nullopt;
    }
    int line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r';
        if (end) {
            if (i - line_start > kMaxLineBytes) {
                return "line " + std::to_string(line) + " is " + std::to_string(i - line_start) +
                       " characters long; lines of a data file hold at most " +
                       std::to_string(kMaxLineBytes);
            }
            if (i < bytes.size() && bytes[i] == '\r' && i + 1 < bytes.size() &&
                bytes[i + 1] == '\n') {
                ++i;
            }
            line_start = i + 1;
            ++line;
        } else if (bytes[i] == '\0') {
            return "line " + std::to_string(line) +
                   " holds a zero byte: this is no text file but binary data";
        }
    }
    return std::nullopt;
}

// The text as UTF-8: `bytes` themselves when they are UTF-8 already (no copy), else their
// Windows-1252 reading, kept in `storage`.
std::string_view decode(std::string_view bytes, std::string& storage) {
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
    }
    if (is_valid_utf8(bytes)) {
        return bytes;
    }
    storage = windows1252_to_utf8(bytes);
    return storage;
}

// The name of an item as a reason mentions it. Built only when a reason is given: a file of
// 125 items would otherwise build 125 texts that nobody reads.
struct Item {
    enum class Kind { ExpNo, Date, Species, Tissue, Total, Groups, Size, Time, Conc };
    Kind kind;
    int group = 0;
    int animal = 0;

    std::string name() const {
        switch (kind) {
            case Kind::ExpNo:
                return "the experiment number";
            case Kind::Date:
                return "the date";
            case Kind::Species:
                return "the species";
            case Kind::Tissue:
                return "the tissue";
            case Kind::Total:
                return "the total number of animals";
            case Kind::Groups:
                return "the number of groups";
            case Kind::Size:
                return "the number of animals in group " + std::to_string(group);
            case Kind::Time:
                return "the time of group " + std::to_string(group);
            case Kind::Conc:
                return "the concentration of animal " + std::to_string(animal) + " in group " +
                       std::to_string(group);
        }
        return {};
    }

    // What a count beyond its limit is told.
    std::string limit_text() const {
        switch (kind) {
            case Kind::Total:
                return "a data set holds at most " + std::to_string(kMaxObservations) + " animals";
            case Kind::Groups:
                return "a data set holds at most " + std::to_string(kMaxGroups) + " groups";
            default:
                return "a group holds at most " + std::to_string(kMaxAnimals) + " animals";
        }
    }
};

struct Reader {
    FieldReader fields;
    std::string error;

    bool fail(int line, const std::string& reason) {
        error = "line " + std::to_string(line) + ": " + reason;
        return false;
    }
    bool ended(const Item& item) {
        if (fields.unclosed_quote_line() > 0) {
            return fail(fields.unclosed_quote_line(),
                        "the double quote that opens " + item.name() + " is never closed");
        }
        error = "the file ends at line " + std::to_string(fields.line()) + " before " + item.name();
        return false;
    }

    bool text(std::string& target, Item::Kind kind) {
        const auto field = fields.text_field();
        if (!field)
            return ended({kind});
        target.assign(*field);
        return true;
    }

    // A number field that holds nothing but a number, as a count, time or concentration must;
    // the reason names the line and quotes the text otherwise.
    enum class Kind { Count, Value };
    bool number_field(double& target, std::string_view& text, const Item& item, Kind kind) {
        const char* const is_no_number =
            kind == Kind::Count ? messages::kIsNoWholeNumber : messages::kIsNoNumber;
        const int line = fields.line();
        const auto field = fields.number_field();
        if (!field) {
            return ended(item);
        }
        // A time or concentration "9,5" would read as the two numbers 9 and 5, and every later
        // value would shift; counts may stand on one line, as "2,2".
        if (const std::string_view joined = fields.decimal_comma_after(*field);
            kind == Kind::Value && !joined.empty()) {
            return fail(line, item.name() + " is " + shown(joined) + is_no_number);
        }
        const NumberScan scan = scan_number(*field);
        if (!scan.found || field->find_first_not_of(" \t", scan.end) != std::string_view::npos) {
            return fail(line, item.name() + " is " + shown(*field) + is_no_number);
        }
        // "1e999" would stand as the largest double and "1e-400" as 0: values the file does
        // not hold.
        if (scan.out_of_range) {
            return fail(line, item.name() + " is " + shown(*field) + messages::kIsBeyondTheRange);
        }
        target = scan.value;
        text = *field;
        return true;
    }

    // A count: a whole number from 0 to `limit`.
    bool count(int& target, int limit, const Item& item) {
        const int line = fields.line();
        double value = 0;
        std::string_view text;
        if (!number_field(value, text, item, Kind::Count)) {
            return false;
        }
        if (std::floor(value) != value) {
            return fail(line, item.name() + " is " + shown(text) + messages::kIsNoWholeNumber);
        }
        if (value < 0) {
            return fail(line,
                        item.name() + " is " + value_text(value) + "; a count cannot be negative");
        }
        if (value > limit) {
            return fail(line, item.name() + " is " + value_text(value) + "; " + item.limit_text());
        }
        target = static_cast<int>(value);
        return true;
    }

    bool number(double& target, const Item& item) {
        std::string_view text;
        return number_field(target, text, item, Kind::Value);
    }

    // Nothing but blanks, commas and line ends may follow the last concentration.
    bool nothing_left() {
        fields.skip_empty_fields();
        const int line = fields.line();
        const auto field = fields.number_field();
        if (!field) {
            return true;
        }
        return fail(line, shown(*field) + messages::kLeftOverAfterLastConcentration);
    }
};

bool read_items(Reader& r, DataSet& d) {
    using Kind = Item::Kind;
    if (!r.text(d.exp_no, Kind::ExpNo) || !r.text(d.exp_date, Kind::Date) ||
        !r.text(d.species, Kind::Species) || !r.text(d.tissue, Kind::Tissue)) {
        return false;
    }
    if (!r.count(d.ntot, kMaxObservations, {Kind::Total}) ||
        !r.count(d.gtot, kMaxGroups, {Kind::Groups})) {
        return false;
    }
    for (int g = 1; g <= d.gtot; ++g) {
        if (!r.count(d.group_size[g], kMaxAnimals, {Kind::Size, g}))
            return false;
    }
    // The rule of the CSV import and the raw data grid: no time below 0, and one time a group,
    // or the lack-of-fit test would take two groups for one.
    for (int g = 1; g <= d.gtot; ++g) {
        const int line = r.fields.line();
        if (!r.number(d.group_time[g], {Kind::Time, g}))
            return false;
        d.group_time[g] += 0.0;  // -0 reads as 0
        if (d.group_time[g] < 0) {
            return r.fail(line, Item{Kind::Time, g}.name() + " is " + value_text(d.group_time[g]) +
                                    messages::kTimeCannotBeNegative);
        }
        for (int h = 1; h < g; ++h) {
            if (same_written_time(d.group_time[h], d.group_time[g])) {
                return r.fail(line, Item{Kind::Time, g}.name() + " is " +
                                        value_text(d.group_time[g]) + ", as is " +
                                        Item{Kind::Time, h}.name() +
                                        messages::kEachGroupItsOwnTime);
            }
        }
    }
    for (int g = 1; g <= d.gtot; ++g) {
        for (int a = 1; a <= d.group_size[g]; ++a) {
            if (!r.number(d.conc[a][g], {Kind::Conc, g, a}))
                return false;
        }
    }
    return r.nothing_left();
}

// ---- writing -------------------------------------------------------------------------------

// Items that the reader would cut, unquote or trim are written in quoted form; all others
// exactly as they are, so such files look as they always did.
std::string text_item(std::string_view text) {
    const bool needs_quotes =
        (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '"')) ||
        text.find_first_of(",\r\n") != std::string_view::npos;
    if (!needs_quotes) {
        return std::string(text);
    }
    std::string doubled;
    for (char c : text) {
        doubled.push_back(c);
        if (c == '"')
            doubled.push_back('"');
    }
    return quote(doubled);
}

std::optional<std::string> check_data(const DataSet& d) {
    const std::pair<const char*, const std::string*> texts[] = {{"experiment number", &d.exp_no},
                                                                {"date", &d.exp_date},
                                                                {"species", &d.species},
                                                                {"tissue", &d.tissue}};
    for (const auto& [name, text] : texts) {
        if (text->size() > kMaxTextBytes) {
            return std::string("the ") + name + " is longer than " + std::to_string(kMaxTextBytes) +
                   " characters";
        }
        if (text->find('\0') != std::string::npos) {
            return std::string("the ") + name + " holds a zero character";
        }
    }
    if (d.ntot < 0 || d.ntot > kMaxObservations) {
        return "the total number of animals is " + std::to_string(d.ntot) + "; it must lie in 0.." +
               std::to_string(kMaxObservations);
    }
    if (d.gtot < 0 || d.gtot > kMaxGroups) {
        return "the number of groups is " + std::to_string(d.gtot) + "; it must lie in 0.." +
               std::to_string(kMaxGroups);
    }
    for (int g = 1; g <= d.gtot; ++g) {
        if (d.group_size[g] < 0 || d.group_size[g] > kMaxAnimals) {
            return "group " + std::to_string(g) + " has " + std::to_string(d.group_size[g]) +
                   " animals; it must have 0.." + std::to_string(kMaxAnimals);
        }
        if (!std::isfinite(d.group_time[g])) {
            return "the time of group " + std::to_string(g) + " is no finite number";
        }
        // Never a file that the reader refuses.
        const std::string time =
            Item{Item::Kind::Time, g}.name() + " is " + value_text(d.group_time[g]);
        if (d.group_time[g] < 0) {
            return time + messages::kTimeCannotBeNegative;
        }
        for (int h = 1; h < g; ++h) {
            if (same_written_time(d.group_time[h], d.group_time[g])) {
                return time + ", as is " + Item{Item::Kind::Time, h}.name() +
                       messages::kEachGroupItsOwnTime;
            }
        }
        for (int a = 1; a <= d.group_size[g]; ++a) {
            if (!std::isfinite(d.conc[a][g])) {
                return "the concentration of animal " + std::to_string(a) + " in group " +
                       std::to_string(g) + " is no finite number";
            }
        }
    }
    return std::nullopt;
}

std::string items_text(const DataSet& d, NumberForm form, bool windows1252) {
    const auto number = form == NumberForm::Plain ? number_text : print_number_text;
    std::string out;
    const auto line = [&out](std::string_view item) {
        out.append(item);
        out.append(kLineEnd);
    };
    for (const std::string* text : {&d.exp_no, &d.exp_date, &d.species, &d.tissue}) {
        const std::string item = text_item(*text);
        line(windows1252 ? utf8_to_windows1252(item).value_or(item) : item);
    }
    line(print_number_text(d.ntot));
    const int gtot = std::clamp(d.gtot, 0, kMaxGroups);
    line(print_number_text(gtot));
    for (int g = 1; g <= gtot; ++g) {
        line(print_number_text(std::clamp(d.group_size[g], 0, kMaxAnimals)));
    }
    for (int g = 1; g <= gtot; ++g) {
        line(number(d.group_time[g]));
    }
    for (int g = 1; g <= gtot; ++g) {
        const int size = std::clamp(d.group_size[g], 0, kMaxAnimals);
        for (int a = 1; a <= size; ++a) {
            line(number(d.conc[a][g]));
        }
    }
    return out;
}

Expected<void> write_checked(const fs::path& path, const DataSet& data, NumberForm form) {
    if (path.empty()) {
        return unexpected(messages::kNoFileNameGiven);
    }
    if (auto problem = check_data(data)) {
        return unexpected(filled(messages::kDataSetCannotBeSaved, {*problem}));
    }
    return write_file_atomically(path, data_file_text(data, form));
}

}  // namespace

Expected<void> parse_data_file_text(const std::string& bytes, DataSet& data) {
    try {
        if (auto problem = check_bytes(bytes)) {
            return unexpected(*problem);
        }
        std::string decoded;
        Reader reader{FieldReader(decode(bytes, decoded)), {}};
        DataSet scratch = data;
        if (!read_items(reader, scratch)) {
            return unexpected(reader.error);
        }
        data = std::move(scratch);
    } catch (const std::exception& e) {
        return unexpected(std::string(messages::kFileCannotBeRead) + ": " + e.what());
    }
    return {};
}

Expected<FileRead, ReadError> read_data_file(const fs::path& path, DataSet& data) {
    try {
        const auto file = read_file_bytes(path);
        if (!file) {
            return unexpected_value(file.error());
        }
        const auto parsed = parse_data_file_text(*file, data);
        if (!parsed) {
            return unexpected_value(ReadError{parsed.error()});
        }
        return FileRead{sha256_hex(*file)};
    } catch (const std::exception& e) {
        return unexpected_value(
            ReadError{std::string(messages::kFileCannotBeRead) + ": " + e.what()});
    }
}

std::string data_file_text(const DataSet& data, NumberForm form) {
    // Windows-1252 when every character fits, so older programs read the file; but not when
    // those bytes would read back as UTF-8 (Latin-1 text such as "Ã©"), where UTF-8 keeps the
    // round trip exact.
    const std::array<const std::string*, 4> texts = {&data.exp_no, &data.exp_date, &data.species,
                                                     &data.tissue};
    const bool fits = std::all_of(texts.begin(), texts.end(), [](const std::string* text) {
        return utf8_to_windows1252(*text).has_value();
    });
    if (fits) {
        std::string single_byte = items_text(data, form, true);
        const bool ascii = std::all_of(single_byte.begin(), single_byte.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Single-byte text that starts with the bytes of a byte-order mark ("ï»¿" in
        // Windows-1252) would lose them on reading; UTF-8 keeps it whole.
        if ((ascii || !is_valid_utf8(single_byte)) && !single_byte.starts_with(kUtf8Bom)) {
            return single_byte;
        }
    }
    std::string utf8 = items_text(data, form, false);
    // The reader drops one byte-order mark at the start of a file; a text that itself begins
    // with U+FEFF therefore gets one in front, so that it reads back whole.
    if (utf8.starts_with(kUtf8Bom)) {
        utf8.insert(0, kUtf8Bom);
    }
    return utf8;
}

Expected<void> write_data_file(const fs::path& path, const DataSet& data, NumberForm form) {
    try {
        return write_checked(path, data, form);
    } catch (const std::exception& e) {
        return unexpected(filled(messages::kFileCannotBeWrittenFor, {e.what()}));
    }
}

}  // namespace dalcor
