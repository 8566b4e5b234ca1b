/*
 * Moves studies between CSV files and the program. An import reads the file, asks for what it
 * lacks, and hands a separate DataSet to the raw data grid; the records in memory change when
 * take_over_import is called with the accepted study. An export checks the data in memory, settles
 * on a file name with the user and writes the file. Cancelling a file dialog or the question about
 * values below the limit ends the command without a message.
 */
#include "ui/datasets/csvcommands.h"

#include "data/commands/datasetcommands.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "data/atomicfile.h"
#include "data/csv/csvexport.h"
#include "data/messages.h"
#include "data/numbertext.h"
#include "ui/datasets/datasetreplacement.h"
#include "ui/datasets/rawdatawindow.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/reasontext.h"
#include "ui/framework/recordchanges.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/plotwindow.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

namespace {

const QString kCsvFilter = QStringLiteral("CSV files (*.csv *.txt *.tsv);;all files (*)");
// Far more exports of one study than anyone keeps; past it the last name is proposed and the
// replace question guards the file.
constexpr int kMaxExportNumber = 10000;

// Adds up the cells of all substitutions, since a file may hold several: counts of 3 and 2 give 5.
int censored_cells(const CsvRead& read) {
    int cells = 0;
    for (const BelowLimitSubstitution& substitution : read.substitutions) {
        cells += substitution.count;
    }
    return cells;
}

}  // namespace

// With no path the proposal is "data.csv" in the current folder. Otherwise folder and stem come
// from the data file, and completeBaseName drops just the last extension: "a.b.qv" gives
// "a.b.csv".
QString CsvCommands::proposed_export_name(const std::string& data_path) {
    QDir folder = QDir::current();
    QString stem = QStringLiteral("data");
    if (!data_path.empty()) {
        const QFileInfo file(QDir::fromNativeSeparators(QString::fromStdString(data_path)));
        folder = file.dir();
        stem = file.completeBaseName();
    }
    QString name = folder.filePath(stem + QStringLiteral(".csv"));
    // The test comes before the change of name, so a free "NAME.csv" is kept. If that and
    // "NAME-export.csv" exist, n = 1 yields the taken "-export" name and n = 2 yields
    // "NAME-export-2.csv", where the loop stops.
    for (int n = 1; QFileInfo::exists(name) && n <= kMaxExportNumber; ++n) {
        const QString number = n == 1 ? QString() : QStringLiteral("-%1").arg(n);
        name = folder.filePath(stem + QStringLiteral("-export") + number + QStringLiteral(".csv"));
    }
    return name;
}

QString CsvCommands::data_file_for_import(const QString& imported) {
    const QFileInfo file(imported);
    return QDir::toNativeSeparators(
        file.dir().filePath(file.completeBaseName() + QStringLiteral(".qv")));
}

void CsvCommands::import_csv() {
    const QString path = context_.prompts.choose_file(
        FileChoice::Open, QString(messages::kImportCsvTitle), QDir::currentPath(), kCsvFilter);
    if (!path.isEmpty()) {
        import_csv_file(path);
    }
}

// Works on a copy of the study that was read and never writes to the state. The path and the
// missing texts are filled in before the grid opens, so that the grid receives a complete study.
void CsvCommands::import_csv_file(const QString& path) {
    std::optional<CsvRead> read = read_asking(path);
    if (!read) {
        return;
    }
    DataSet data = read->data;
    data.path = data_file_for_import(path).toStdString();
    ask_missing_texts(read->found, data);
    // The cast gives null if the window returned is not a raw data window, and then no study is
    // shown.
    if (auto* grid =
            qobject_cast<RawDataWindow*>(context_.windows.reopen(QString(names::kRawDataWindow)))) {
        grid->show_import(data);
    }
    if (!read->summary.empty()) {
        context_.prompts.message(QString::fromStdString(read->summary),
                                 QString(messages::kProgramMessageBlankTitle),
                                 MessageIcon::Information);
    }
}

// Reads the file once to learn whether it needs an answer about values below the limit and, if so,
// a second time with that answer. The second result replaces the first entirely, so the
// substitutions of the first reading do not linger.
std::optional<CsvRead> CsvCommands::read_asking(const QString& path) {
    const std::filesystem::path file(path.toStdString());
    Expected<CsvRead> read = read_csv_file(file);
    // Values below the limit are asked about even when every cell gives its limit: the rule
    // is the user's to choose.
    if (read && (read->outcome == CsvOutcome::NeedsLimit ||
                 (read->imported() && censored_cells(*read) > 0))) {
        BelowLimitQuestion question;
        question.needs_limit = read->outcome == CsvOutcome::NeedsLimit;
        // When limits are missing the question counts the cells without one; otherwise it counts
        // all substituted cells.
        question.cells = question.needs_limit ? read->cells_without_limit : censored_cells(*read);
        const std::optional<BelowLimitAnswer> answer = context_.prompts.ask_below_limit(question);
        // A positive limit is required just when the file leaves cells without one. If every cell
        // gives its own limit, the answer may leave the limit empty and its rule is enough.
        if (!answer || (question.needs_limit && !(answer->limit && *answer->limit > 0))) {
            return std::nullopt;
        }
        CsvImportOptions options;
        options.limit = answer->limit;
        options.rule = answer->rule;
        read = read_csv_file(file, options);
    }
    // Covers a file that could not be read as well as one that was read but not imported; an error
    // text exists in the first case alone, so the second passes an empty reason.
    if (!read || !read->imported()) {
        const std::string reason = read ? std::string() : read.error();
        context_.prompts.message(with_reason(QString(messages::kFileCannotBeImported), reason),
                                 QString(messages::kProgramMessageBlankTitle),
                                 MessageIcon::Question);
        return std::nullopt;
    }
    return *read;
}

void CsvCommands::ask_missing_texts(const StudyTextsFound& found, DataSet& data) {
    // The captions of the new-data dialog's boxes, which ask the same texts.
    const struct {
        bool found;
        const char* caption;
        // A reference into `data`, so that assigning to `text` in the loop below fills the data
        // set itself.
        std::string& text;
    } texts[] = {{found.exp_no, "Exp No:", data.exp_no},
                 {found.exp_date, "Date:", data.exp_date},
                 {found.species, "Species:", data.species},
                 {found.tissue, "Sample Tissue:", data.tissue}};
    for (const auto& text : texts) {
        if (!text.found) {
            text.text = context_.prompts
                            .ask(QString::fromLatin1(text.caption), QString(messages::kInputTitle),
                                 QString::fromStdString(text.text))
                            .toStdString();
        }
    }
}

// Windows are prepared first, then the records are replaced, and last the Results fields are
// filled from the new state. Refilling them earlier would show the factor and name of the old
// study.
void CsvCommands::take_over_import(const DataSet& data, QWidget* grid) {
    AppState& state = context_.state;
    ResultsView* results = prepare_to_replace_data_set(context_, grid);
    show_record_change(context_, change_of(take_imported_data_set(state, data)), false);
    // Null when the Results window is not open; the records are taken over all the same.
    if (results) {
        results->empty_result_fields();
        results->clear_graph();
        results->set_field(QString(names::kText9),
                           QString::fromStdString(number_text(state.settings.factor)));
        results->show_data_fields();
        results->refresh_dataset_field();
    }
}

void CsvCommands::export_csv() {
    const DataSet& data = context_.state.data;
    // Fewer than two values count as nothing to export, the same threshold the save commands use.
    if (data.ntot < 2) {
        context_.prompts.message(QString(messages::kNothingToSave),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return;
    }
    // Checked before any name is asked for, so a data set whose group sizes do not fit never
    // reaches write_csv.
    if (!shape_is_consistent(data)) {
        context_.prompts.message(QString(messages::kWrongNumberOfAnimals),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return;
    }
    QString path = proposed_export_name(data.path);
    // A name the user declines to replace becomes the next proposal, so the dialog reopens at that
    // choice. An empty path means cancelled and leaves before anything is written.
    do {
        path = context_.prompts.choose_file(FileChoice::Save, QString(messages::kExportCsvTitle),
                                            path, kCsvFilter);
        if (path.isEmpty()) {
            return;
        }
    } while (!may_replace(context_.prompts, path));
    const Expected<void> written =
        write_file_atomically(std::filesystem::path(path.toStdString()), write_csv(data));
    if (!written) {
        context_.prompts.message(
            with_reason(QString(messages::kFileCouldNotBeSaved), written.error()),
            QString(messages::kProgramMessageTitle), MessageIcon::Question);
    }
}

}  // namespace dalcor
