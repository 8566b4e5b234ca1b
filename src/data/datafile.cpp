#include "data/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "data/atomicfile.h"
#include "data/fieldreader.h"
#include "data/limits.h"
#include "data/numberscan.h"
#include "data/numbertext.h"
#include "data/sha256.h"
#include "data/textencoding.h"

namespace dalcor {

namespace fs = std::filesystem;

namespace {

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

// A field as a reason quotes it: short, and without control characters, so that binary junk
// cannot garble a message box or a terminal.
std::string shown(std::string_view field) {
    constexpr std::size_t kShown = 24;
    std::string text;
    for (char c : field) {
        if (text.size() >= kShown) {
            // Cut at the start of a UTF-8 sequence so that the text stays valid.
            while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
                text.pop_back();
            }
            if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) {
                text.pop_back();
            }
            return quote(text + "...");
        }
        text.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    }
    return quote(text);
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

    // A count must be a whole number written as nothing but a number, from 0 to `limit`.
    bool count(int& target, int limit, const Item& item) {
        const int line = fields.line();
        double value = 0;
        std::string_view field;
        bool only_number = fields.plain_number_field(value, &field);
        if (!only_number) {
            const auto scanned = fields.scanned_number_field();
            if (!scanned)
                return ended(item);
            field = scanned->text;
            const NumberScan& scan = scanned->scan;
            value = scan.value;
            only_number =
                scan.found && field.find_first_not_of(" \t", scan.end) == std::string_view::npos;
        }
        if (!only_number || std::floor(value) != value) {
            return fail(line, item.name() + " is " + shown(field) + ", which is no whole number");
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

    // Times and concentrations: text that is no number reads as 0.
    bool number(double& target, const Item& item) {
        if (fields.plain_number_field(target))
            return true;
        const auto scanned = fields.scanned_number_field();
        if (!scanned)
            return ended(item);
        target = scanned->scan.value;
        return true;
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
    for (int g = 1; g <= d.gtot; ++g) {
        if (!r.number(d.group_time[g], {Kind::Time, g}))
            return false;
    }
    for (int g = 1; g <= d.gtot; ++g) {
        for (int a = 1; a <= d.group_size[g]; ++a) {
            if (!r.number(d.conc[a][g], {Kind::Conc, g, a}))
                return false;
        }
    }
    return true;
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

FileResult write_checked(const fs::path& path, const DataSet& data, NumberForm form) {
    if (path.empty()) {
        return FileResult::failure("no file name was given");
    }
    if (auto problem = check_data(data)) {
        return FileResult::failure("the data set cannot be saved: " + *problem);
    }
    return write_file_atomically(path, data_file_text(data, form));
}

// A file descriptor closed when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

// Why a file cannot be opened, as the path itself tells it. Asked only once opening has failed,
// so a file that opens costs no look-up of its own.
std::string why_not_opened(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (!fs::exists(status)) {
        return "the file does not exist";
    }
    if (fs::is_directory(status)) {
        return "this is a folder, not a file";
    }
    if (!fs::is_regular_file(status)) {
        return "this is no ordinary file";
    }
    return "the file cannot be opened";
}

enum class ReadBytes { Done, Failed, TooLong };

// The whole file into `bytes`, sized by the `expected` length so that a file of a few kilobytes
// costs a few kilobytes; reads at most one byte past the limit, so that a file that grew since it
// was measured is still caught (one byte more than expected is asked for at first).
ReadBytes read_bytes(int fd, std::uintmax_t expected, std::string& bytes) {
    std::size_t capacity = static_cast<std::size_t>(std::min(expected, kMaxFileBytes)) + 1;
    std::size_t filled = 0;
    for (;;) {
        bytes.resize(capacity);
        const ssize_t count = ::read(fd, bytes.data() + filled, capacity - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return ReadBytes::Failed;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
        // A first read of exactly the measured size has the whole file: asking for the end
        // would cost one more call a file. A shorter one goes on, as the file may come in parts.
        if (filled == expected && filled == static_cast<std::size_t>(count)) {
            break;
        }
        if (filled < capacity) {
            continue;
        }
        if (capacity > kMaxFileBytes) {
            break;
        }
        capacity =
            static_cast<std::size_t>(std::min<std::uintmax_t>(2 * capacity, kMaxFileBytes + 1));
    }
    bytes.resize(filled);
    return filled > kMaxFileBytes ? ReadBytes::TooLong : ReadBytes::Done;
}

}  // namespace

ReadResult parse_data_file_text(const std::string& bytes, DataSet& data) {
    ReadResult result;
    try {
        if (auto problem = check_bytes(bytes)) {
            result.ok = false;
            result.error = *problem;
            return result;
        }
        std::string decoded;
        Reader reader{FieldReader(decode(bytes, decoded)), {}};
        DataSet scratch = data;
        if (!read_items(reader, scratch)) {
            result.ok = false;
            result.error = reader.error;
            return result;
        }
        data = std::move(scratch);
    } catch (const std::exception& e) {
        result.ok = false;
        result.error = std::string("the file cannot be read: ") + e.what();
    }
    return result;
}

ReadResult read_data_file(const fs::path& path, DataSet& data) {
    ReadResult result;
    const auto refuse = [&result](std::string reason, bool missing) {
        result.ok = false;
        result.missing = missing;
        result.error = std::move(reason);
        return result;
    };
    try {
        if (path.empty()) {
            return refuse("no file name was given", true);
        }
        // Not blocking, so that opening a pipe without a writer cannot hang; a regular file
        // reads as ever.
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (file.get() < 0) {
            return refuse(why_not_opened(path), true);
        }
        struct stat status {};
        if (::fstat(file.get(), &status) != 0) {
            return refuse(why_not_opened(path), true);
        }
        if (S_ISDIR(status.st_mode)) {
            return refuse("this is a folder, not a file", true);
        }
        if (!S_ISREG(status.st_mode)) {
            return refuse("this is no ordinary file", true);
        }
        const auto size = static_cast<std::uintmax_t>(status.st_size);
        if (size > kMaxFileBytes) {
            return refuse(
                "the file is " + std::to_string(size) + " bytes long, too long for a data file",
                false);
        }
        std::string bytes;
        switch (read_bytes(file.get(), size, bytes)) {
            case ReadBytes::Failed:
                return refuse("the file cannot be read", false);
            case ReadBytes::TooLong:
                return refuse("the file is too long for a data file", false);
            case ReadBytes::Done:
                break;
        }
        ReadResult parsed = parse_data_file_text(bytes, data);
        if (parsed.ok) {
            parsed.sha256 = sha256_hex(bytes);
        }
        return parsed;
    } catch (const std::exception& e) {
        return refuse(std::string("the file cannot be read: ") + e.what(), false);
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

FileResult write_data_file(const fs::path& path, const DataSet& data, NumberForm form) {
    try {
        return write_checked(path, data, form);
    } catch (const std::exception& e) {
        return FileResult::failure(std::string("the file cannot be written: ") + e.what());
    }
}

}  // namespace dalcor
