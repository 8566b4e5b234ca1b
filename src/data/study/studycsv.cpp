#include "data/study/studycsv.h"

#include <algorithm>
#include <map>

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

std::string place(const CsvRow& row, std::size_t column) {
    return "row " + std::to_string(row.number) + ", column " + std::to_string(column + 1) + ": ";
}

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
    if (const auto wide = wide_encoding(bytes)) {
        return unexpected(filled(messages::kFileInWideEncoding, {*wide}));
    }
    if (bytes.find('\0') != std::string_view::npos) {
        return unexpected("the file holds a zero byte: this is no text file but binary data");
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    return is_valid_utf8(bytes) ? std::string(bytes) : windows1252_to_utf8(bytes);
}

// Group columns are known but not needed: the time gives the group.
enum class Column { Other, Ignored, Animal, Time, Tissue, Concentration, Assay };

Column column_of(std::string_view cell) {
    const std::string name = lower_squeezed(cell);
    if (name == "assay" || name == "replicate" || name == "rep" || name == "assayno" ||
        name == "injection") {
        return Column::Assay;
    }
    if (csv::study_key(cell) == csv::StudyKey::Tissue) {
        return Column::Tissue;
    }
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

// "Time (h)" or "hours" names hours; "Time (days)" or "day" names days.
std::optional<TimeUnit> unit_in_header(std::string_view cell) {
    const std::string name = lower_squeezed(cell);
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

struct Header {
    std::size_t row = 0;  // index into the table's rows
    std::size_t animal = 0, time = 0;
    std::optional<std::size_t> tissue, concentration, assay;
    std::vector<std::pair<std::size_t, std::string>> tissue_columns;  // wide layout

    bool wide() const { return !tissue; }
};

std::optional<Header> header_of(const CsvRow& row) {
    Header header;
    std::optional<std::size_t> animal, time;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        switch (column_of(row.cells[c])) {
            case Column::Animal:
                animal = animal.value_or(c);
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
            case Column::Ignored:
                break;
            case Column::Other:
                if (!row.cells[c].empty()) {
                    header.tissue_columns.emplace_back(c, row.cells[c]);
                }
                break;
        }
    }
    if (!animal || !time) {
        return std::nullopt;
    }
    header.animal = *animal;
    header.time = *time;
    return header;
}

class Importer {
  public:
    Importer(const StudyCsvOptions& options, char separator)
        : options_(options), comma_allowed_(separator != ',') {}

    Expected<StudyCsvImport> read(const csv::CsvTable& table) {
        StudyCsvImport result;
        std::optional<Header> header;
        std::size_t r = 0;
        for (; r < table.rows.size() && !header; ++r) {
            const CsvRow& row = table.rows[r];
            if (row.blank()) {
                continue;
            }
            header = header_of(row);
            if (!header && !study_row(row, result.study)) {
                return unexpected(place(row, 0) +
                                  "no header with an animal and a time column before this row");
            }
        }
        if (!header) {
            return unexpected("the file holds no header with an animal and a time column");
        }
        const CsvRow& header_row = table.rows[r - 1];
        if (header->wide() && header->tissue_columns.empty()) {
            return unexpected(place(header_row, header_row.cells.size()) +
                              "no tissue column: give a tissue and a concentration column, or "
                              "one column per tissue");
        }
        if (!header->wide() && !header->concentration) {
            return unexpected(place(header_row, *header->tissue) +
                              "a tissue column needs a concentration column");
        }
        time_unit_ = options_.time_unit.value_or(
            unit_in_header(header_row.cells[header->time]).value_or(TimeUnit::Days));
        for (; r < table.rows.size(); ++r) {
            if (auto refusal = data_row(table.rows[r], *header, header_row)) {
                return unexpected(*refusal);
            }
        }
        return finish(std::move(result));
    }

  private:
    bool study_row(const CsvRow& row, Study& study) {
        if (row.cells.size() > 2) {
            return false;
        }
        const std::string text = row.cells.size() == 2 ? row.cells[1] : std::string();
        const std::string key = lower_squeezed(row.cells[0]);
        if (key == "product" || key == "medicine" || key == "product:") {
            study.product = text;
            return true;
        }
        if (key == "notes" || key == "note" || key == "remarks") {
            study.notes = text;
            return true;
        }
        switch (csv::study_key(row.cells[0]).value_or(csv::StudyKey::Tissue)) {
            case csv::StudyKey::Experiment:
                study.experiment = text;
                return true;
            case csv::StudyKey::Date:
                study.date = text;
                return true;
            case csv::StudyKey::Species:
                study.species = text;
                return true;
            case csv::StudyKey::Tissue:
                break;
        }
        return false;
    }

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
        const auto cell = [&row](std::size_t c) {
            return c < row.cells.size() ? std::string_view(row.cells[c]) : std::string_view();
        };
        const std::string animal(cell(header.animal));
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
        if (header.wide()) {
            for (const auto& [column, tissue] : header.tissue_columns) {
                if (!cell(column).empty()) {
                    if (auto refusal = value(row, column, tissue, animal, t)) {
                        return refusal;
                    }
                }
            }
            return std::nullopt;
        }
        const std::string tissue(cell(*header.tissue));
        if (tissue.empty()) {
            return place(row, *header.tissue) + "no tissue is given";
        }
        if (cell(*header.concentration).empty()) {
            return place(row, *header.concentration) + "the concentration is missing";
        }
        return value(row, *header.concentration, tissue, animal, t);
    }

    // A number by the rule of the single-tissue import, its decimals written one way throughout.
    Expected<double> number(const CsvRow& row, std::size_t column, std::string_view item) {
        return number_text(row.cells[column], row, column, item);
    }

    Expected<double> number_text(std::string_view text, const CsvRow& row, std::size_t column,
                                 std::string_view item) {
        double value = 0;
        char mark = 0;
        if (auto refusal = cell_number_refusal(text, comma_allowed_, item, value, mark)) {
            return unexpected(place(row, column) + *refusal);
        }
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

    std::optional<std::string> value(const CsvRow& row, std::size_t column,
                                     const std::string& tissue, const std::string& animal,
                                     double time) {
        auto assay = assay_of(row, column);
        if (!assay) {
            return assay.error();
        }
        // The cell as the file wrote it (its blanks trimmed), where it stands.
        assay->origin = AssayOrigin{row.cells[column], row.number, static_cast<int>(column) + 1};
        if (const auto known = times_.find(animal); known == times_.end()) {
            times_.emplace(animal, std::make_pair(time, row.number));
        } else if (known->second.first != time) {
            return place(row, column) + "animal " + csv::shown(animal) + " has time " +
                   csv::message_number(time) + " here and " +
                   csv::message_number(known->second.first) + " in row " +
                   std::to_string(known->second.second);
        }
        Tissue& t = tissue_named(tissue);
        auto& index = samples_[tissue];
        const auto [at, fresh] = index.emplace(animal, t.samples.size());
        if (fresh) {
            t.samples.push_back(Sample{animal, time, {}});
        }
        Sample& sample = t.samples[at->second];
        if (sample.assays.size() >= static_cast<std::size_t>(kMaxAssaysPerAnimal)) {
            return place(row, column) + "more than " + std::to_string(kMaxAssaysPerAnimal) +
                   " assays of animal " + csv::shown(animal);
        }
        sample.assays.push_back(*assay);
        return std::nullopt;
    }

    // "ND" and "n.d." lie below the limit of quantification, as the single-tissue import reads
    // them; "<LOD" and "BLD" below the limit of detection.
    Expected<Assay> assay_of(const CsvRow& row, std::size_t column) {
        const std::string& cell = row.cells[column];
        const std::string word = lower_squeezed(cell);
        if (word == "<lod" || word == "bld") {
            if (!options_.lod) {
                if (!options_.count_missing_limits) {
                    return unexpected(place(row, column) + csv::shown(cell) +
                                      " lies below the limit of detection, which is not given");
                }
                ++cells_without_lod_;
                return Assay{1, Below::Lod};
            }
            return Assay{*options_.lod, Below::Lod};
        }
        if (const auto censored = csv::censored_cell(cell)) {
            if (censored->limit_text.empty()) {
                if (!options_.loq) {
                    if (!options_.count_missing_limits) {
                        return unexpected(
                            place(row, column) + csv::shown(cell) +
                            " lies below the limit of quantification, which is not given");
                    }
                    ++cells_without_loq_;
                    return Assay{1, Below::Loq};
                }
                return Assay{*options_.loq, Below::Loq};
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
            return Assay{*limit, options_.lod == *limit ? Below::Lod : Below::Loq};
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

    Expected<StudyCsvImport> finish(StudyCsvImport result) {
        if (tissues_.empty()) {
            return unexpected("the file holds no concentration");
        }
        if (tissues_.size() > static_cast<std::size_t>(kMaxTissues)) {
            return unexpected("the file holds more than " + std::to_string(kMaxTissues) +
                              " tissues");
        }
        Study& study = result.study;
        study.time_unit = time_unit_;
        study.percentile = options_.percentile;
        for (Tissue& tissue : tissues_) {
            if (auto refusal = shape_refusal(tissue)) {
                return unexpected(*refusal);
            }
            const auto mrl = std::find_if(options_.mrls.begin(), options_.mrls.end(),
                                          [&](const auto& m) { return m.first == tissue.name; });
            tissue.mrl = mrl == options_.mrls.end() ? 0 : mrl->second;
            if (mrl == options_.mrls.end()) {
                result.without_mrl.push_back(tissue.name);
            }
            tissue.unit = options_.unit;
            tissue.tmax = options_.tmax.value_or(time_unit_ == TimeUnit::Hours ? 1200 : 50);
            tissue.loq = options_.loq;
            tissue.lod = options_.lod;
            tissue.below_limit = options_.rule;
            for (const std::string& rule : prepare_tissue(tissue, time_unit_).rules) {
                result.summary.push_back(tissue.name + ": " + rule);
            }
        }
        study.tissues = std::move(tissues_);
        result.cells_without_loq = cells_without_loq_;
        result.cells_without_lod = cells_without_lod_;
        return result;
    }

    std::optional<std::string> shape_refusal(const Tissue& tissue) const {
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
    std::vector<Tissue> tissues_;
    std::map<std::string, std::map<std::string, std::size_t>> samples_;  // tissue, animal: index
    std::map<std::string, std::pair<double, int>> times_;  // animal: time and its first row
    char mark_ = 0;           // the decimal mark the file writes, once a number shows one
    std::string mark_place_;  // "row 3, column 2", where it first did
    int cells_without_loq_ = 0;
    int cells_without_lod_ = 0;
};

}  // namespace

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
