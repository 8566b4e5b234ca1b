/*
 * Turns a Study into JSON text and back, and reads and writes that text as a file. To write, small
 * functions each build one object and the whole is dumped with two-space indents. To read, the
 * same bytes are parsed up to twice: FormatProbe looks only at "format" and "version", then
 * StudyReader fills a Study from the parser's events, with a stack of frames telling which object
 * or list an event belongs to. Member tables say what may stand where, and the first failure stops
 * the parse with a message. write_study_file joins both directions by parsing its own text before
 * it saves it.
 */
#include "data/study/studyfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <system_error>

#include "data/atomicfile.h"
#include "data/csv/csvcell.h"
#include "data/filereader.h"
#include "data/limits.h"
#include "data/messages.h"
#include "data/messagetext.h"
#include "data/study/exclusioncommands.h"
#include "data/textcontrols.h"

namespace dalcor::study {

namespace {

using Json = nlohmann::ordered_json;

// ---- writing ----------------------------------------------------------------------------------

const char* below_name(Below below) {
    return below == Below::Lod ? "lod" : "loq";
}

// A limit that is not set is written as null and not left out: kTissueMembers requires "loq" and
// "lod", and Holds::Limit accepts null for them.
Json optional_number(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// An imported assay keeps its cell: {"value": 0.12, ...} or {"below": "loq", "limit": 5, ...}
// with "text", "row" and "column".
Json assay_with_origin(const Assay& assay) {
    // The origin is read without a test, so the caller must have made one, as tissue_json does.
    // Text, row and column are written together even when the text is empty, because end_assay
    // takes the three only together. An empty sample is left out, since the reader wants a text
    // that is not empty there.
    Json entry;
    if (assay.censored()) {
        entry["below"] = below_name(assay.below);
        entry["limit"] = assay.value;
    } else {
        entry["value"] = assay.value;
    }
    entry["text"] = assay.origin->text;
    entry["row"] = assay.origin->row;
    entry["column"] = assay.origin->column;
    if (!assay.origin->sample.empty()) {
        entry["sample"] = assay.origin->sample;
    }
    return entry;
}

// Every member written here is required by kSourceMembers. A new field needs a line here, one in
// that table and a branch in source_member, or the program refuses its own file.
Json source_json(const SourceRecord& source) {
    Json entry;
    entry["file"] = source.file;
    entry["size"] = source.size;
    entry["sha256"] = source.sha256;
    entry["options"] = source.options;
    entry["program"] = source.program;
    entry["time"] = source.time;
    entry["user"] = source.user;
    return entry;
}

// This object goes both into the study file and into audit_entry_text, so a change of a member's
// name or order changes both texts. kEntryMembers requires all ten members, empty ones included.
Json audit_entry_json(const AuditEntry& e) {
    Json entry;
    entry["time"] = e.time;
    entry["user"] = e.user;
    entry["action"] = e.action;
    entry["what"] = e.what;
    entry["old"] = e.old_value;
    entry["new"] = e.new_value;
    entry["reason"] = e.reason;
    entry["previous"] = e.previous;
    entry["content"] = e.content;
    entry["sha256"] = e.sha256;
    return entry;
}

// The inner arrays are built first and the tissue's members then added in file order, which
// ordered_json keeps. An assay takes one of three forms: a bare number such as 0.12, {"below":
// "loq", "limit": 5}, or an object that also names its cell. StudyReader takes the first in
// value() and the other two through an Assay frame.
Json tissue_json(const Tissue& tissue) {
    Json samples = Json::array();
    for (const Sample& sample : tissue.samples) {
        Json assays = Json::array();
        for (const Assay& assay : sample.assays) {
            if (assay.origin) {
                assays.push_back(assay_with_origin(assay));
            } else if (assay.censored()) {
                // In a braced list where each item is a pair that starts with a string, the
                // library builds an object, so this gives {"below": ..., "limit": ...} and not a
                // list of two lists.
                assays.push_back({{"below", below_name(assay.below)}, {"limit", assay.value}});
            } else {
                assays.push_back(assay.value);
            }
        }
        samples.push_back({{"animal", sample.animal}, {"time", sample.time}, {"assays", assays}});
    }
    Json exclusions = Json::array();
    for (const Exclusion& exclusion : tissue.exclusions) {
        Json entry;
        // An exclusion is written with its animal or its time, never both, as end_exclusion
        // demands. The assay's number goes inside the animal's branch because it counts within
        // that animal.
        if (exclusion.animal) {
            entry["animal"] = *exclusion.animal;
            if (exclusion.assay) {
                entry["assay"] = *exclusion.assay;
            }
        } else {
            entry["time"] = exclusion.time.value_or(0);
        }
        entry["reason"] = exclusion.reason;
        entry["date"] = exclusion.date;
        exclusions.push_back(entry);
    }
    Json entry;
    entry["tissue"] = tissue.name;
    entry["mrl"] = tissue.mrl;
    entry["unit"] = tissue.unit;
    entry["factor"] = tissue.factor;
    entry["tmax"] = tissue.tmax;
    entry["loq"] = optional_number(tissue.loq);
    entry["lod"] = optional_number(tissue.lod);
    entry["below_limit"] = rule_name(tissue.below_limit);
    entry["drop_censored_time_points"] = tissue.drop_censored_time_points;
    entry["samples"] = samples;
    entry["exclusions"] = exclusions;
    // ---- where the limits came from, written only where the import stated it ----
    if (tissue.loq_origin != LimitOrigin::Unstated) {
        entry["loq_origin"] = origin_name(tissue.loq_origin);
    }
    if (tissue.lod_origin != LimitOrigin::Unstated) {
        entry["lod_origin"] = origin_name(tissue.lod_origin);
    }
    return entry;
}

// ---- reading ----------------------------------------------------------------------------------
//
// The file is read as a stream of JSON events (nlohmann's SAX interface) straight into the Study:
// no JSON value of the whole file is built, so the memory read takes stays at the file's bytes and
// the study, and a list or an object where the format has none (a nesting 50 000 deep) is
// refused where it opens. The deepest the format goes is an assay object in a sample of a tissue.

using Sax = nlohmann::json_sax<Json>;

// "line L, column C" of the last byte the parser read when it had read `read` bytes (the end of
// the text when it read past it), both counted from 1.
std::string line_column(std::string_view text, std::size_t read) {
    const std::size_t last = read > 0 ? read - 1 : 0;
    const std::size_t end = std::min(last, text.size());
    const auto line =
        1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
    // The search starts one byte before the place in question, so a newline that is itself that
    // place ends its own line and does not begin the next. The start of the text is handled apart,
    // as end - 1 would wrap round there.
    const std::size_t newline = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
    const std::size_t column = newline == std::string_view::npos ? last + 1 : last - newline;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's reason without its prefix and without the text it last read, which may be long.
std::string json_reason(const nlohmann::detail::exception& error) {
    // The library's own id for a number too large for a double. It is tested first because the
    // parser reports this through the same parse_error event as broken syntax, and the reader
    // gives it a message of its own.
    constexpr int kNumberOverflow = 406;
    if (error.id == kNumberOverflow) {
        return messages::kStudyNumberTooLarge;
    }
    std::string_view what = error.what();
    if (const auto colon = what.find(": "); colon != std::string_view::npos) {
        what.remove_prefix(colon + 2);
    }
    std::string reason(what.substr(0, what.find("; last read: ")));
    // The "expected" part stands behind the cut and is put back. Where there was no "last read"
    // part, reason already holds it, and the comparison of positions keeps it from being added
    // twice.
    if (const auto expected = what.rfind("; expected ");
        expected != std::string_view::npos && expected + 1 > reason.size()) {
        reason += what.substr(expected);
    }
    constexpr std::size_t kLongest = 160;
    if (reason.size() > kLongest) {
        reason = reason.substr(0, kLongest) + "...";
    }
    return reason;
}

std::string json_error(std::string_view text, std::size_t position,
                       const nlohmann::detail::exception& error) {
    return filled(messages::kStudyNoValidJson, {line_column(text, position), json_reason(error)});
}

// A study file's "format" and "version", looked for before anything else: the text of another
// program is no study file, and a later version's members are not this version's to judge. The
// look stops once both are found, which in a file the program wrote is in its first lines.
class FormatProbe : public Sax {
  public:
    // The view is kept, not copied, so the text must outlive the probe. It serves only to turn the
    // position of an error into a line and column.
    explicit FormatProbe(std::string_view text) : text_(text) {}

    std::string json_error;  // where the JSON broke before both were found
    bool root_is_object = false;
    bool ended = false;  // the whole root object was looked through
    bool format_seen = false;
    bool format_is_ours = false;    // "dalcor-study"
    std::optional<double> version;  // a number, else nothing

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    // Whole numbers are passed on as doubles, so that a version written 1 and one written 1.0
    // compare alike.
    bool number_integer(number_integer_t value) override { return scalar(double(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(double(value)); }
    bool number_float(number_float_t value, const string_t&) override { return scalar(value); }
    bool string(string_t& value) override { return scalar(std::nullopt, &value); }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& key) override {
        // Only keys of the root object count, so a "version" deeper in the file is passed over. Of
        // a member given twice the probe takes the first; StudyReader refuses the second when it
        // comes to it.
        if (depth_ == 1) {
            want_ = key == "format" && !format_seen      ? Want::Format
                    : key == "version" && !version_seen_ ? Want::Version
                                                         : Want::Nothing;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        json_error = study::json_error(text_, position, error);
        return false;
    }

  private:
    // The deepest a study file goes, with room to spare; deeper, the look ends undecided.
    static constexpr int kDeepest = 8;
    enum class Want { Nothing, Format, Version };

    // A value of a member of the root object; false once there is nothing more to look for.
    bool root_value(std::optional<double> number = std::nullopt,
                    const std::string* text = nullptr) {
        // Called without arguments, as for a null, a flag, a list or an object, this still marks
        // the member as seen: "format": [] counts as a foreign format, and "version": null leaves
        // version empty, for StudyReader to refuse.
        if (want_ == Want::Format) {
            format_seen = true;
            format_is_ours = text && *text == kFormatName;
        } else if (want_ == Want::Version) {
            version_seen_ = true;
            version = number;
        }
        want_ = Want::Nothing;
        // False stops the parser. With "format": "dalcor-study" first, the look goes on, and it
        // ends at "version". With any other format it ends at once, whatever the version. With the
        // version first, it goes on until the format comes.
        return !(format_seen && (!format_is_ours || version_seen_));
    }
    bool scalar(std::optional<double> number = std::nullopt, const std::string* text = nullptr) {
        // At depth 0 the value is the whole file, for example a bare 5. The false returned there
        // stops the parse with root_is_object still false, which parse_study_text reports as no
        // JSON object.
        return depth_ == 1 ? root_value(number, text) : depth_ > 0;
    }
    // A list as the root stops the look, as does an object or list that settles the question as a
    // root member's value. Otherwise the depth grows by one, and so the contents of that value are
    // not taken for root members.
    bool open(bool object) {
        if (depth_ == 0) {
            root_is_object = object;
            if (!object) {
                return false;
            }
        } else if (depth_ == 1 && !root_value()) {
            return false;
        }
        // Root, tissues, tissue, samples, sample, assays and assay make depth 7, so the ninth
        // level is the first to stop the look. Neither ended nor json_error is then set, and
        // StudyReader names the place that does not fit.
        return ++depth_ <= kDeepest;
    }
    bool close() {
        // The parser reports only brackets that match, so the depth comes back to 0 just once, at
        // the end of the root object.
        ended = --depth_ == 0;
        return true;
    }

    std::string_view text_;
    int depth_ = 0;
    Want want_ = Want::Nothing;
    bool version_seen_ = false;
};

// The objects and lists of a study file, each where the format puts it.
enum class Kind {
    // A kind is either a list, named in is_list, or an object with a table in members_of. Several
    // switches treat what they do not name as an exclusion or its list (start_object, end_object,
    // value, most_entries, entry_need), so a new kind needs its own case in each of them.
    Root,
    Tissues,
    Tissue,
    Samples,
    Sample,
    Assays,
    Assay,
    Exclusions,
    Exclusion,
    Sources,
    Source,
    Trail,
    Entry
};

// What a member holds.
enum class Holds { Text, NonEmptyText, Number, Flag, Limit, List };

// A member's index in its table is also its bit in Frame::seen, which has 32 bits, so a table can
// hold at most 32 members. The order of a table does not bind the file; it decides which of
// several missing members is reported first.
struct Member {
    const char* key;
    Holds holds;
    bool required = true;
};

// Every member of every object, in the order the program writes them.
constexpr Member kRootMembers[] = {
    {"format", Holds::Text},  {"version", Holds::Number},      {"experiment", Holds::Text},
    {"date", Holds::Text},    {"species", Holds::Text},        {"product", Holds::Text},
    {"notes", Holds::Text},   {"time_unit", Holds::Text},      {"percentile", Holds::Number},
    {"tissues", Holds::List}, {"sources", Holds::List, false}, {"audit_trail", Holds::List, false},
};
// The key chains that take these values end in a branch without a test: here an unmatched key
// would set drop_censored_time_points. A member added to a table therefore needs its own branch in
// tissue_member, or in start_array if it holds a list; the same goes for the tables of the other
// objects.
constexpr Member kTissueMembers[] = {
    {"tissue", Holds::NonEmptyText},
    {"mrl", Holds::Number},
    {"unit", Holds::Text},
    {"factor", Holds::Number},
    {"tmax", Holds::Number},
    {"loq", Holds::Limit},
    {"lod", Holds::Limit},
    {"below_limit", Holds::Text},
    {"drop_censored_time_points", Holds::Flag},
    {"samples", Holds::List},
    {"exclusions", Holds::List},
    // ---- written only where the import stated them ----
    {"loq_origin", Holds::Text, false},
    {"lod_origin", Holds::Text, false},
};
constexpr Member kSampleMembers[] = {
    {"animal", Holds::NonEmptyText}, {"time", Holds::Number}, {"assays", Holds::List}};
// "below" and "limit", or "value"; "text", "row" and "column" where the assay was imported, and
// "sample" where the file named each assay's sample.
constexpr Member kAssayMembers[] = {
    {"below", Holds::Text, false},         {"limit", Holds::Number, false},
    {"value", Holds::Number, false},       {"text", Holds::Text, false},
    {"row", Holds::Number, false},         {"column", Holds::Number, false},
    {"sample", Holds::NonEmptyText, false}};
constexpr Member kSourceMembers[] = {{"file", Holds::Text},    {"size", Holds::Number},
                                     {"sha256", Holds::Text},  {"options", Holds::Text},
                                     {"program", Holds::Text}, {"time", Holds::Text},
                                     {"user", Holds::Text}};
constexpr Member kEntryMembers[] = {{"time", Holds::Text},    {"user", Holds::Text},
                                    {"action", Holds::Text},  {"what", Holds::Text},
                                    {"old", Holds::Text},     {"new", Holds::Text},
                                    {"reason", Holds::Text},  {"previous", Holds::Text},
                                    {"content", Holds::Text}, {"sha256", Holds::Text}};
// Exactly one of "animal" and "time".
constexpr Member kExclusionMembers[] = {{"animal", Holds::NonEmptyText, false},
                                        {"time", Holds::Number, false},
                                        {"reason", Holds::Text},
                                        {"date", Holds::Text},
                                        {"assay", Holds::Number, false}};

// The lists fall to the default and get an empty span. Nothing looks a member up in them, as
// callers of current() test is_list first and key events come only inside objects.
std::span<const Member> members_of(Kind kind) {
    switch (kind) {
        case Kind::Root:
            return kRootMembers;
        case Kind::Tissue:
            return kTissueMembers;
        case Kind::Sample:
            return kSampleMembers;
        case Kind::Assay:
            return kAssayMembers;
        case Kind::Exclusion:
            return kExclusionMembers;
        case Kind::Source:
            return kSourceMembers;
        case Kind::Entry:
            return kEntryMembers;
        default:
            return {};
    }
}

// "a tissue has no member ..."
const char* object_name(Kind kind) {
    // The default stands for the root object. Lists do not get here, since key() runs only with an
    // object on top of the stack.
    switch (kind) {
        case Kind::Tissue:
            return "a tissue";
        case Kind::Sample:
            return "a sample";
        case Kind::Assay:
            return "an assay below a limit";
        case Kind::Exclusion:
            return "an exclusion";
        case Kind::Source:
            return "a source";
        case Kind::Entry:
            return "an entry of the audit trail";
        default:
            return "a study file";
    }
}

// What an entry of a list must be.
const char* entry_need(Kind list) {
    switch (list) {
        case Kind::Tissues:
            return "needs a tissue";
        case Kind::Samples:
            return "needs an animal, a time and its assays";
        case Kind::Assays:
            return "needs a concentration or {\"below\": \"loq\" or \"lod\", \"limit\": X}";
        case Kind::Sources:
            return "needs a file, its size, SHA-256, options, program, time and user";
        case Kind::Trail:
            return "needs a time, user, action, what, old, new, reason, previous and content";
        default:
            return "needs an animal or a time, a reason and a date";
    }
}

// Far more than a study sees; the file's size bounds them anyway.
constexpr std::size_t kMostSources = 10000;
constexpr std::size_t kMostTrailEntries = 1000000;

// The largest count still accepted; next_entry refuses the entry after it. The product for samples
// is taken in std::size_t, and the default is the list of exclusions.
std::size_t most_entries(Kind list) {
    constexpr std::size_t kMostSamples = std::size_t{kMaxTimePoints} * kMaxAnimalsPerTime;
    switch (list) {
        case Kind::Tissues:
            return kMaxTissues;
        case Kind::Samples:
            return kMostSamples;
        case Kind::Assays:
            return kMaxAssaysPerAnimal;
        case Kind::Sources:
            return kMostSources;
        case Kind::Trail:
            return kMostTrailEntries;
        default:
            return kMostSamples + kMaxTimePoints;  // every animal and every time point
    }
}

const char* need_of(Holds holds) {
    switch (holds) {
        case Holds::Text:
        case Holds::NonEmptyText:
            return "needs a text";
        // A limit may also be null, but the message asks only for a number.
        case Holds::Number:
        case Holds::Limit:
            return "needs a number";
        case Holds::Flag:
            return "needs true or false";
        case Holds::List:
            return "needs a list";
    }
    return "needs a text";
}

// Accepts only a real calendar day written YYYY-MM-DD. 2024-02-29 passes, as 2024 divides by 4 and
// not by 100; 1900-02-29 fails, as 1900 divides by 100 and not by 400; 2000-02-29 passes by the
// rule of 400.
bool is_date(const std::string& text) {
    const auto digits = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                // The -1 for a character that is no digit needs no test of its own: the checks for
                // year, month and day below 1 catch it.
                return -1;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length is tested first, so the fixed positions 4 and 7 and the ranges read by digits all
    // lie inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string time_text(double time) {
    return csv::message_number(time);
}

// One value as the events give it.
struct Value {
    // The text points to the parser's own string, which the SAX interface lets a handler move
    // from. The member functions do so, hence each check of the text has to come before the move.
    enum class Type { Null, Flag, Number, Text } type;
    bool flag = false;
    double number = 0;
    std::string* text = nullptr;
};

// The study, member by member as the events come; the first reason a value cannot be taken
// stops the reading, naming the value's place.
class StudyReader : public Sax {
  public:
    // The view is kept for the positions of parse errors only; the values come with the events.
    explicit StudyReader(std::string_view text) : text_(text) {}

    Study study;
    std::string error;

    bool null() override { return value({Value::Type::Null}); }
    bool boolean(bool flag) override { return value({Value::Type::Flag, flag}); }
    // All numbers reach value() as doubles. The parser turns one beyond the range of a double into
    // parse_error, so those that arrive are finite.
    bool number_integer(number_integer_t number) override {
        return value({Value::Type::Number, false, double(number)});
    }
    bool number_unsigned(number_unsigned_t number) override {
        return value({Value::Type::Number, false, double(number)});
    }
    bool number_float(number_float_t number, const string_t&) override {
        return value({Value::Type::Number, false, number});
    }
    bool string(string_t& text) override { return value({Value::Type::Text, false, 0, &text}); }
    bool binary(binary_t&) override { return value({Value::Type::Null}); }

    // Opens an object only as the root or as an entry of a list; one given as a member's value is
    // refused, so "mrl": {} in the first tissue yields "tissues[1].mrl: needs a number". The
    // object's values gather in a scratch member that is cleared here and taken over when the
    // object ends.
    bool start_object(std::size_t) override {
        if (frames_.empty()) {
            frames_.push_back({Kind::Root, ""});
            return true;
        }
        Frame& top = frames_.back();
        if (!is_list(top.kind)) {
            return fail(member_place(top), need_of(current(top).holds));
        }
        if (!next_entry(top)) {
            return false;
        }
        // The count has just been raised, so places count from 1, as in "tissues[1].samples[3]".
        // The text is made before push_back, which may move the frames and leave top dangling; top
        // must not be used after a push.
        const std::string place = top.place + "[" + std::to_string(top.count) + "]";
        switch (top.kind) {
            case Kind::Tissues:
                // The maps belong to one tissue and are emptied with it: the same animal may stand
                // in liver and in muscle, but not twice in one of them.
                tissue_ = Tissue{};
                animals_at_.clear();
                animal_entry_.clear();
                frames_.push_back({Kind::Tissue, place});
                return true;
            case Kind::Samples:
                sample_ = Sample{};
                frames_.push_back({Kind::Sample, place});
                return true;
            case Kind::Assays:
                // An assay's members are all optional, so values left from the assay before must
                // not show through; end_assay asks the frame's seen bits what was given.
                below_.clear();
                limit_ = 0;
                assay_value_.reset();
                origin_ = AssayOrigin{};
                frames_.push_back({Kind::Assay, place});
                return true;
            case Kind::Sources:
                // Sources and audit entries need no check when they end, so they are appended at
                // once and filled in place through back().
                study.sources.emplace_back();
                frames_.push_back({Kind::Source, place});
                return true;
            case Kind::Trail:
                study.audit_trail.emplace_back();
                frames_.push_back({Kind::Entry, place});
                return true;
            default:
                exclusion_ = Exclusion{};
                frames_.push_back({Kind::Exclusion, place});
                return true;
        }
    }

    bool start_array(std::size_t) override {
        if (frames_.empty()) {
            return fail("", "the file is no study file: it holds no JSON object");
        }
        Frame& top = frames_.back();
        if (is_list(top.kind)) {
            // No list of the format holds a list directly, so this is false either way: the entry
            // is one too many, or it is of the wrong kind.
            return next_entry(top) &&
                   fail(top.place + "[" + std::to_string(top.count) + "]", entry_need(top.kind));
        }
        // A list is taken only under the one key of the one object it belongs to. A list given
        // where a text or number belongs, such as "unit": [], falls through to the refusal, which
        // names what that member needs.
        const std::string_view key = current(top).key;
        const std::string place = member_place(top);
        if (top.kind == Kind::Root && key == "tissues") {
            frames_.push_back({Kind::Tissues, place});
        } else if (top.kind == Kind::Tissue && key == "samples") {
            frames_.push_back({Kind::Samples, place});
        } else if (top.kind == Kind::Tissue && key == "exclusions") {
            frames_.push_back({Kind::Exclusions, place});
        } else if (top.kind == Kind::Sample && key == "assays") {
            frames_.push_back({Kind::Assays, place});
        } else if (top.kind == Kind::Root && key == "sources") {
            frames_.push_back({Kind::Sources, place});
        } else if (top.kind == Kind::Root && key == "audit_trail") {
            frames_.push_back({Kind::Trail, place});
        } else {
            return fail(place, need_of(current(top).holds));
        }
        return true;
    }

    bool key(string_t& key) override {
        Frame& top = frames_.back();
        const auto members = members_of(top.kind);
        const auto found = std::find_if(members.begin(), members.end(),
                                        [&](const Member& m) { return key == m.key; });
        if (found == members.end()) {
            const std::string what =
                filled(messages::kStudyUnknownMember, {object_name(top.kind), shown(key)});
            return fail(top.place, what);
        }
        const auto index = static_cast<int>(found - members.begin());
        // Set before the check for a repeat, because member_place reads it for the message. It
        // also tells the next event which member its value is for.
        top.member = index;
        // A repeated member is refused and not overwritten: a second "samples" list would
        // otherwise add its entries to those of the first.
        if (top.seen & (1u << index)) {
            return fail("", filled(messages::kStudyMemberTwice, {member_place(top)}));
        }
        top.seen |= 1u << index;
        return true;
    }

    bool end_object() override {
        // The frame is taken off before the checks, so that the list or object around it is on top
        // when the next event comes. The end functions get their place and seen bits from this
        // copy.
        const Frame top = std::move(frames_.back());
        frames_.pop_back();
        const auto members = members_of(top.kind);
        // Because this runs first, the end functions may take required members as given. Those of
        // an assay and an exclusion depend on each other, which end_assay and end_exclusion check.
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].required && !(top.seen & (1u << i))) {
                return fail(join(top.place, members[i].key), "is missing");
            }
        }
        switch (top.kind) {
            case Kind::Root:
                return end_study();
            case Kind::Tissue:
                return end_tissue(top.place);
            case Kind::Sample:
                return end_sample(top.place);
            case Kind::Assay:
                return end_assay(top);
            case Kind::Source:
            case Kind::Entry:
                return true;
            default:
                return end_exclusion(top);
        }
    }

    bool end_array() override {
        const Frame top = std::move(frames_.back());
        frames_.pop_back();
        // An empty list of samples is not refused here but by end_tissue, which counts time
        // points. Empty exclusions, sources and audit_trail are accepted.
        if (top.count == 0 && top.kind == Kind::Tissues) {
            return fail(top.place, "the study holds no tissue");
        }
        if (top.count == 0 && top.kind == Kind::Assays) {
            return fail(top.place, "holds no assay");
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& exception) override {
        return fail("", json_error(text_, position, exception));
    }

  private:
    // One open object or list. The stack of them mirrors the brackets open at that point, with the
    // root at the bottom; seen and member serve objects, count serves lists.
    struct Frame {
        Kind kind;
        std::string place;
        std::uint32_t seen = 0;  // the members given, by their place in members_of(kind)
        int member = -1;         // the member whose value comes next
        std::size_t count = 0;   // the entries of a list so far
    };

    static bool is_list(Kind kind) {
        return kind == Kind::Tissues || kind == Kind::Samples || kind == Kind::Assays ||
               kind == Kind::Exclusions || kind == Kind::Sources || kind == Kind::Trail;
    }
    static std::string join(const std::string& place, std::string_view key) {
        return place.empty() ? std::string(key) : place + "." + std::string(key);
    }
    // Needs an object frame whose member is set. JSON puts a key before each value, so key() has
    // run by the time a value, list or object arrives.
    static const Member& current(const Frame& frame) {
        return members_of(frame.kind)[static_cast<std::size_t>(frame.member)];
    }
    static std::string member_place(const Frame& frame) {
        return join(frame.place, current(frame).key);
    }

    // Returns false so that a handler can stop the parser with "return fail(...)". Only the first
    // reason is kept. The place is left empty where the reason already names it or where the whole
    // file is meant.
    bool fail(const std::string& place, const std::string& reason) {
        if (error.empty()) {
            error = place.empty() ? reason : place + ": " + reason;
        }
        return false;
    }

    // Counts the entry before anything is stored for it, so a list too long stops at its first
    // surplus entry: with a maximum of 10000 sources, the 10001st is refused.
    bool next_entry(Frame& list) {
        if (++list.count > most_entries(list.kind)) {
            return fail(list.place,
                        "holds more than " + std::to_string(most_entries(list.kind)) + " entries");
        }
        return true;
    }

    // Takes every value that is no list or object, in three steps: find its place from the top
    // frame, check its type against the member's table entry, then hand it to the object's own
    // function. Those functions may rely on the type and read v.text without testing it.
    bool value(Value v) {
        if (frames_.empty()) {
            return fail("", "the file is no study file: it holds no JSON object");
        }
        Frame& top = frames_.back();
        if (is_list(top.kind)) {
            if (!next_entry(top)) {
                return false;
            }
            const std::string place = top.place + "[" + std::to_string(top.count) + "]";
            // A bare number in "assays" is the only plain value a list may hold; it is a
            // concentration without a cell of origin.
            if (top.kind != Kind::Assays || v.type != Value::Type::Number) {
                return fail(place, entry_need(top.kind));
            }
            if (!(v.number > 0)) {
                return fail("", filled(messages::kStudyConcentrationNotPositive,
                                       {place, csv::message_number(v.number)}));
            }
            sample_.assays.push_back(Assay{v.number, Below::None});
            return true;
        }
        const Member& member = current(top);
        const std::string place = member_place(top);
        const bool fits = [&] {
            switch (member.holds) {
                case Holds::Text:
                case Holds::NonEmptyText:
                    return v.type == Value::Type::Text;
                case Holds::Number:
                    return v.type == Value::Type::Number;
                case Holds::Limit:
                    // Null passes only for a limit, where it stands for none. For any other member
                    // it is the wrong type.
                    return v.type == Value::Type::Number || v.type == Value::Type::Null;
                case Holds::Flag:
                    return v.type == Value::Type::Flag;
                case Holds::List:
                    return false;
            }
            return false;
        }();
        if (!fits) {
            // A "format" that is no text gets the same words as a wrong format, since either way
            // the file is another program's.
            if (top.kind == Kind::Root && std::string_view(member.key) == "format") {
                return fail("",
                            "the file is no study file: its \"format\" is not \"dalcor-study\"");
            }
            return fail(place, need_of(member.holds));
        }
        if (member.holds == Holds::NonEmptyText && v.text->empty()) {
            return fail(place, "must not be empty");
        }
        // Names reach tables and terminals, where such a character would forge a row or turn the
        // text around it.
        if (member.holds == Holds::NonEmptyText && has_text_control(*v.text)) {
            return fail(place, messages::kStudyNameHoldsControl);
        }
        switch (top.kind) {
            case Kind::Root:
                return study_member(member.key, v, place);
            case Kind::Tissue:
                return tissue_member(member.key, v, place);
            case Kind::Sample:
                return sample_member(member.key, v, place);
            case Kind::Assay:
                return assay_member(member.key, v, place);
            case Kind::Source:
                return source_member(member.key, v, place);
            case Kind::Entry:
                return entry_member(member.key, v);
            default:
                return exclusion_member(member.key, v, place);
        }
    }

    bool study_member(std::string_view key, const Value& v, const std::string& place) {
        if (key == "format") {
            return *v.text == kFormatName ||
                   fail("", "the file is no study file: its \"format\" is not \"dalcor-study\"");
        }
        if (key == "version") {
            return v.number == kFormatVersion ||
                   fail("", "the study file has version " + csv::message_number(v.number) +
                                ", which this dalcor cannot read (it reads version 1)");
        }
        if (key == "time_unit") {
            // The text is compared with what unit_name gives, the function study_file_text writes
            // with, so both directions share one spelling, and a new unit has to be added to this
            // list to be read.
            for (TimeUnit u : {TimeUnit::Days, TimeUnit::Hours, TimeUnit::DegreeDays}) {
                if (*v.text == unit_name(u)) {
                    study.time_unit = u;
                    return true;
                }
            }
            return fail(place,
                        "needs \"days\", \"hours\" or \"degree-days\", not \"" + *v.text + "\"");
        }
        if (key == "percentile") {
            if (v.number != 95 && v.number != 99) {
                return fail(place, "needs 95 or 99");
            }
            study.percentile = v.number == 99 ? Percentile::P99 : Percentile::P95;
            return true;
        }
        // The five free texts share this end; "tissues", "sources" and "audit_trail" never come
        // here, as value() refuses a plain value for a list.
        std::string* text = key == "experiment" ? &study.experiment
                            : key == "date"     ? &study.date
                            : key == "species"  ? &study.species
                            : key == "product"  ? &study.product
                                                : &study.notes;
        *text = std::move(*v.text);
        return true;
    }

    bool tissue_member(std::string_view key, const Value& v, const std::string& place) {
        if (key == "tissue") {
            tissue_.name = std::move(*v.text);
        } else if (key == "unit") {
            tissue_.unit = std::move(*v.text);
        } else if (key == "mrl" || key == "factor") {
            // Written as a negated comparison, as with the other numbers here. A tissue whose MRL
            // is still 0, as the CSV import leaves it when none was given, is refused on this
            // line.
            if (!(v.number > 0)) {
                return fail(place, "must be above 0");
            }
            (key == "mrl" ? tissue_.mrl : tissue_.factor) = v.number;
        } else if (key == "tmax") {
            if (!(v.number > 0 && v.number <= kMaxTmax)) {
                return fail(place, "must be above 0 and at most 100000");
            }
            tissue_.tmax = v.number;
        } else if (key == "loq" || key == "lod") {
            // Null clears the limit and returns early, before the number, which is then only the
            // default 0, could be refused.
            std::optional<double>& limit = key == "loq" ? tissue_.loq : tissue_.lod;
            if (v.type == Value::Type::Null) {
                limit.reset();
                return true;
            }
            if (!(v.number > 0)) {
                return fail(place, "must be above 0");
            }
            limit = v.number;
        } else if (key == "loq_origin" || key == "lod_origin") {
            // Unstated is not among the choices: it is said by leaving the member out, which is
            // how tissue_json writes it.
            for (LimitOrigin o : {LimitOrigin::Option, LimitOrigin::Column, LimitOrigin::Cells}) {
                if (*v.text == origin_name(o)) {
                    (key == "loq_origin" ? tissue_.loq_origin : tissue_.lod_origin) = o;
                    return true;
                }
            }
            return fail(place,
                        "needs \"option\", \"column\" or \"cells\", not \"" + *v.text + "\"");
        } else if (key == "below_limit") {
            for (BelowLimitRule r :
                 {BelowLimitRule::Half, BelowLimitRule::Limit, BelowLimitRule::Drop}) {
                if (*v.text == rule_name(r)) {
                    tissue_.below_limit = r;
                    return true;
                }
            }
            return fail(place, "needs \"half\", \"limit\" or \"drop\", not \"" + *v.text + "\"");
        } else {
            // The one flag of a tissue, reached by elimination; its type was checked in value().
            tissue_.drop_censored_time_points = v.flag;
        }
        return true;
    }

    bool sample_member(std::string_view key, const Value& v, const std::string& place) {
        if (key == "animal") {
            sample_.animal = std::move(*v.text);
            return true;
        }
        if (v.number < 0) {
            return fail(
                "", filled(messages::kStudyTimeNegative, {place, csv::message_number(v.number)}));
        }
        sample_.time = v.number + 0.0;  // -0 reads as 0
        return true;
    }

    bool assay_member(std::string_view key, const Value& v, const std::string& place) {
        if (key == "text") {
            origin_.text = std::move(*v.text);
            return true;
        }
        if (key == "sample") {
            origin_.sample = std::move(*v.text);
            return true;
        }
        if (key == "row" || key == "column") {
            // The upper bound keeps the number inside an int of 32 bits, so the cast below cannot
            // overflow. A row of 2.5 fails the comparison with its floor.
            if (!(v.number >= 1 && v.number <= 1e9 && v.number == std::floor(v.number))) {
                return fail(place, "needs a whole number from 1");
            }
            (key == "row" ? origin_.row : origin_.column) = static_cast<int>(v.number);
            return true;
        }
        if (key == "value") {
            if (!(v.number > 0)) {
                return fail("", filled(messages::kStudyConcentrationNotPositive,
                                       {place, csv::message_number(v.number)}));
            }
            assay_value_ = v.number;
            return true;
        }
        if (key == "below") {
            // end_assay relies on this check: it takes whatever is not "lod" for "loq".
            if (*v.text != "loq" && *v.text != "lod") {
                return fail(place, "needs \"loq\" or \"lod\", not \"" + *v.text + "\"");
            }
            below_ = *v.text;
            return true;
        }
        if (!(v.number > 0)) {
            return fail(place, "must be above 0");
        }
        // Every rule may take half the limit: the tissue's own and the sensitivity's.
        if (!(v.number / 2 > 0)) {
            // The smallest double, about 4.9e-324, is above 0, yet its half rounds to 0, and a
            // concentration of 0 is not allowed.
            return fail("", filled(messages::kStudyHalfLimitTooSmall,
                                   {place, csv::message_number(v.number)}));
        }
        limit_ = v.number;
        return true;
    }

    bool exclusion_member(std::string_view key, const Value& v, const std::string& place) {
        if (key == "animal") {
            exclusion_.animal = std::move(*v.text);
        } else if (key == "time") {
            // Adding 0.0 turns -0 into 0, as for a sample's time, so both are held and printed
            // alike.
            exclusion_.time = v.number + 0.0;
        } else if (key == "assay") {
            // Only the range is checked here. Whether the animal exists and has such an assay can
            // be known only once the samples are read, so end_study asks exclusion_refusal.
            if (!(v.number >= 1 && v.number <= kMaxAssaysPerAnimal &&
                  v.number == std::floor(v.number))) {
                return fail(place, "needs the number of one of the animal's assays, from 1");
            }
            exclusion_.assay = static_cast<int>(v.number);
        } else if (key == "reason") {
            // A reason of blanks, tabs or line ends alone counts as none. A reason with other
            // characters is kept as written, its outer blanks included.
            if (v.text->find_first_not_of(" \t\r\n") == std::string::npos) {
                return fail(place, "an exclusion needs a reason");
            }
            exclusion_.reason = std::move(*v.text);
        } else {
            if (!is_date(*v.text)) {
                return fail("", filled(messages::kStudyNoDate, {place, shown(*v.text)}));
            }
            exclusion_.date = std::move(*v.text);
        }
        return true;
    }

    // Closes the sample: its assays must have a finite sum, its animal must be new to the tissue
    // and its time must have room. The sample is moved into the tissue last, because the messages
    // before still use its animal and time.
    bool end_sample(const std::string& place) {
        double sum = 0;
        for (const Assay& assay : sample_.assays) {
            sum += assay.value;
        }
        // Two assays of 1e308 are each a valid number, but their sum is infinite and so would be
        // their mean. An assay below a limit enters the sum with its limit.
        if (!std::isfinite(sum)) {
            return fail("", filled(messages::kStudyMeanTooLarge, {join(place, "assays")}));
        }
        const std::size_t index = tissue_.samples.size();
        // The index is the one this sample will get, taken before it is added. On a repeat emplace
        // keeps the older entry, so the message can point back: for samples[5] it may say the
        // animal is also samples[2].
        if (const auto [at, fresh] = animal_entry_.emplace(sample_.animal, index); !fresh) {
            return fail(place, "animal \"" + sample_.animal + "\" is also samples[" +
                                   std::to_string(at->second + 1) +
                                   "]; give each assay in its \"assays\"");
        }
        if (++animals_at_[sample_.time] > kMaxAnimalsPerTime) {
            return fail(place, "more than " + std::to_string(kMaxAnimalsPerTime) +
                                   " animals at time " + time_text(sample_.time));
        }
        // Tested after the count above has entered this sample's time in the map, so the time just
        // read is included.
        if (animals_at_.size() > static_cast<std::size_t>(kMaxTimePoints)) {
            return fail(place, "more than " + std::to_string(kMaxTimePoints) + " time points");
        }
        tissue_.samples.push_back(std::move(sample_));
        return true;
    }

    // A concentration ("value") or a limit ("below" and "limit"), never both; the cell it came
    // from where the file gives one.
    bool end_assay(const Frame& frame) {
        // Asks the seen bits and not the values, because a member may be given and still look
        // unset: "text": "" is a cell without text, not a missing one.
        const auto has = [&](const char* key) {
            const auto members = members_of(Kind::Assay);
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (std::string_view(members[i].key) == key) {
                    return (frame.seen & (1u << i)) != 0;
                }
            }
            return false;
        };
        Assay assay;
        if (has("value")) {
            if (has("below") || has("limit")) {
                return fail(frame.place, "give either a \"value\" or \"below\" and \"limit\"");
            }
            assay = Assay{*assay_value_, Below::None};
        } else {
            // The first of the two that is absent is named, so an empty object is told that
            // "below" is missing.
            for (const char* key : {"below", "limit"}) {
                if (!has(key)) {
                    return fail(join(frame.place, key), "is missing");
                }
            }
            // Both texts and the limit's range were checked as they came, so nothing is left to
            // refuse here.
            assay = Assay{limit_, below_ == "lod" ? Below::Lod : Below::Loq};
        }
        const bool text = has("text"), row = has("row"), column = has("column");
        if (has("sample") && !(text && row && column)) {
            return fail(frame.place,
                        "an assay's sample needs its cell's \"text\", \"row\" and \"column\"");
        }
        // All three or none: {"value": 0.12, "text": "0,12", "row": 4, "column": 3} keeps its
        // cell, {"value": 0.12} has no origin, and a "row" alone is refused.
        if (text || row || column) {
            if (!(text && row && column)) {
                return fail(frame.place,
                            "an assay's cell needs its \"text\", \"row\" and \"column\"");
            }
            assay.origin = std::move(origin_);
        }
        sample_.assays.push_back(std::move(assay));
        return true;
    }

    bool source_member(std::string_view key, const Value& v, const std::string& place) {
        SourceRecord& source = study.sources.back();
        if (key == "size") {
            // The bound of 1e15 lies below 2^53, up to which a double holds every whole number
            // exactly, so the cast gives the size as written.
            if (!(v.number >= 0 && v.number <= 1e15 && v.number == std::floor(v.number))) {
                return fail(place, "needs a whole number of bytes");
            }
            source.size = static_cast<std::uint64_t>(v.number);
            return true;
        }
        std::string* text = key == "file"      ? &source.file
                            : key == "sha256"  ? &source.sha256
                            : key == "options" ? &source.options
                            : key == "program" ? &source.program
                            : key == "time"    ? &source.time
                                               : &source.user;
        *text = std::move(*v.text);
        return true;
    }

    // The trail is read as written, whatever it holds: whether it is whole is for
    // audit_trail_findings to say, not a reason to refuse the study.
    bool entry_member(std::string_view key, const Value& v) {
        AuditEntry& e = study.audit_trail.back();
        std::string* text = key == "time"       ? &e.time
                            : key == "user"     ? &e.user
                            : key == "action"   ? &e.action
                            : key == "what"     ? &e.what
                            : key == "old"      ? &e.old_value
                            : key == "new"      ? &e.new_value
                            : key == "reason"   ? &e.reason
                            : key == "previous" ? &e.previous
                            : key == "content"  ? &e.content
                                                : &e.sha256;
        *text = std::move(*v.text);
        return true;
    }

    bool end_exclusion(const Frame& frame) {
        // Equal answers mean that both were given or neither, and the one message serves for both
        // cases.
        if (exclusion_.animal.has_value() == exclusion_.time.has_value()) {
            return fail(join(frame.place, "animal"), "give either an animal or a time");
        }
        if (exclusion_.assay && !exclusion_.animal) {
            return fail(join(frame.place, "assay"), "an assay is left out of an animal");
        }
        tissue_.exclusions.push_back(std::move(exclusion_));
        return true;
    }

    bool end_tissue(const std::string& place) {
        const std::string samples = join(place, "samples");
        // Gives "1 animal" or "2 animals" for the messages below.
        const auto count = [](std::size_t n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        // Samples are counted whether or not an exclusion names them; the exclusions are still
        // unchecked at this point.
        if (animals_at_.size() < static_cast<std::size_t>(kMinTimePoints)) {
            return fail("",
                        filled(messages::kStudyTimePoints,
                               {samples, count(animals_at_.size(), "time point", "time points"),
                                std::to_string(kMinTimePoints), std::to_string(kMaxTimePoints)}));
        }
        // The map is ordered by time, so the earliest time with too few animals is the one
        // reported, wherever it stands in the file.
        for (const auto& [time, animals] : animals_at_) {
            if (animals < kMinAnimalsPerTime) {
                return fail(
                    "",
                    filled(messages::kStudyAnimalsAtTime,
                           {samples, count(static_cast<std::size_t>(animals), "animal", "animals"),
                            time_text(time), std::to_string(kMinAnimalsPerTime),
                            std::to_string(kMaxAnimalsPerTime)}));
            }
        }
        // The insert is both the test and the record. The name is still needed for the message and
        // the set, so the tissue is moved away only afterwards.
        if (!names_.insert(tissue_.name).second) {
            return fail(join(place, "tissue"), "\"" + tissue_.name + "\" is named twice");
        }
        study.tissues.push_back(std::move(tissue_));
        return true;
    }

    // The exclusions, each checked as the exclude command checks it, against the tissue's
    // samples and the exclusions before it.
    bool end_study() {
        // This waits for the end of the root object because the check needs the samples and the
        // time unit, and JSON members may come in any order: "exclusions" may precede "samples",
        // and "time_unit" may follow "tissues".
        for (std::size_t i = 0; i < study.tissues.size(); ++i) {
            Tissue& tissue = study.tissues[i];
            // The list is taken out and put back one by one, so that exclusion_refusal sees the
            // tissue with just the exclusions already accepted. Checked in place, each would meet
            // itself and those after it.
            std::vector<Exclusion> given = std::move(tissue.exclusions);
            tissue.exclusions.clear();
            for (std::size_t k = 0; k < given.size(); ++k) {
                Exclusion& e = given[k];
                const ExclusionTarget target{e.animal, e.time, e.assay};
                if (auto why = exclusion_refusal(tissue, target, e.reason, study.time_unit)) {
                    return fail(indexed("tissues[" + std::to_string(i + 1) + "]", "exclusions", k),
                                *why);
                }
                tissue.exclusions.push_back(std::move(e));
            }
        }
        return true;
    }

    static std::string indexed(const std::string& place, const char* key, std::size_t i) {
        return place + "." + key + "[" + std::to_string(i + 1) + "]";
    }

    std::string_view text_;
    // Empty until the root object opens and again after it closes; start_object, start_array and
    // value() take an empty stack to mean the root.
    std::vector<Frame> frames_;
    // One object of each kind is enough as scratch space, since none of these can be nested in its
    // own kind. Each is reset as its object opens and moved away when it ends.
    Tissue tissue_;
    Sample sample_;
    Exclusion exclusion_;
    std::string below_;
    double limit_ = 0;
    std::optional<double> assay_value_;
    AssayOrigin origin_;
    // How many animals each time has; its size is the number of time points. Times that are the
    // same double share one entry, so 24 and 24.0 are one time point.
    std::map<double, int> animals_at_;                 // of the tissue being read
    std::map<std::string, std::size_t> animal_entry_;  // its animals, by their sample
    std::set<std::string> names_;                      // of the tissues read
};

}  // namespace

// The members match kRootMembers, and ordered_json keeps the order given here, which puts "format"
// and "version" first, where the probe finds them soonest. A study with the same values gives the
// same text each time.
std::string study_file_text(const Study& study) {
    Json root;
    root["format"] = kFormatName;
    root["version"] = kFormatVersion;
    root["experiment"] = study.experiment;
    root["date"] = study.date;
    root["species"] = study.species;
    root["product"] = study.product;
    root["notes"] = study.notes;
    root["time_unit"] = unit_name(study.time_unit);
    root["percentile"] = percent_of(study.percentile);
    root["tissues"] = Json::array();
    for (const Tissue& tissue : study.tissues) {
        root["tissues"].push_back(tissue_json(tissue));
    }
    // A study without a record (an older file, one typed by hand) is written without one.
    if (!study.sources.empty()) {
        root["sources"] = Json::array();
        for (const SourceRecord& source : study.sources) {
            root["sources"].push_back(source_json(source));
        }
    }
    if (!study.audit_trail.empty()) {
        root["audit_trail"] = Json::array();
        for (const AuditEntry& entry : study.audit_trail) {
            root["audit_trail"].push_back(audit_entry_json(entry));
        }
    }
    // Invalid UTF-8 in a text is replaced rather than refused: the study was read or typed as
    // UTF-8, so this only guards against a caller's mistake.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The text of the study without its trail. study_file_text leaves out an empty trail altogether,
// so this text stays the same when entries are added to the trail; the sources remain in it.
std::string study_content_text(const Study& study) {
    Study content = study;
    content.audit_trail.clear();
    return study_file_text(content);
}

// The entry on a single line, without the indents of the file, since -1 asks for the compact form.
// It holds all ten members, "sha256" included.
std::string audit_entry_text(const AuditEntry& entry) {
    return audit_entry_json(entry).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Expected<Study> parse_study_text(std::string_view text) {
    // The parser would take a zero byte for the end of the text and never look at what follows.
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        // The zero byte at index i is the byte numbered i + 1, which is what line_column counts
        // in.
        return unexpected(filled(messages::kStudyZeroByte, {line_column(text, zero + 1)}));
    }
    FormatProbe probe(text);
    // The result is not used, because false can mean an error or just that the probe has seen
    // enough; its fields tell which.
    Json::sax_parse(text, &probe);
    if (!probe.json_error.empty()) {
        return unexpected(probe.json_error);
    }
    if (!probe.root_is_object) {
        return unexpected("the file is no study file: it holds no JSON object");
    }
    // A missing "format" can be judged only once the whole root object was looked through. If the
    // look ended undecided because of the depth, StudyReader has to settle it.
    if ((probe.format_seen || probe.ended) && !probe.format_is_ours) {
        return unexpected("the file is no study file: its \"format\" is not \"dalcor-study\"");
    }
    // A version that is absent or no number passes on to StudyReader, which reports it as missing
    // or as needing a number.
    if (probe.format_seen && probe.version && *probe.version != kFormatVersion) {
        return unexpected("the study file has version " + csv::message_number(*probe.version) +
                          ", which this dalcor cannot read (it reads version 1)");
    }
    // The second parse starts again from the first byte and checks everything, the format and
    // version included, so it does not lean on what the probe found.
    StudyReader reader(text);
    if (!Json::sax_parse(text, &reader)) {
        return unexpected(reader.error.empty() ? "the file is no study file" : reader.error);
    }
    // The study is a member of the reader and would be copied without the move.
    return std::move(reader.study);
}

Expected<Study> read_study_file(const std::filesystem::path& path) {
    // The size limit applies while the bytes are read, so parse_study_text only gets a text within
    // it.
    const auto bytes = read_file_bytes(path, kMaxStudyFileBytes);
    if (!bytes) {
        return unexpected(bytes.error().too_long ? "the file is too large for a study file"
                                                 : bytes.error().reason);
    }
    return parse_study_text(*bytes);
}

Expected<void> write_study_file(const std::filesystem::path& path, const Study& study) {
    // Never leave a file behind that the program would refuse to open.
    const std::string text = study_file_text(study);
    // The file on disk stays untouched when this fails. It catches, for example, an MRL of 0, too
    // few time points, or a number that is not finite: JSON has none, the library writes null, and
    // the reader refuses null where a number is required.
    if (const auto back = parse_study_text(text); !back) {
        return unexpected(filled(messages::kStudyWouldNotReadBack, {back.error()}));
    }
    return write_file_atomically(path, text);
}

}  // namespace dalcor::study
