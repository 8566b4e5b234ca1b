#pragma once

#include <QString>

#include "data/csv/csvimport.h"
#include "ui/framework/appcontext.h"

// The "File" menu's "import CSV..." and "export CSV...". An import is "open file" followed by
// the raw data window: the study read from the file is shown in the grid in new-data mode, and
// only the grid's "OK" accepts it (and offers to save it as a ".qv" file). Like FileCommands,
// the commands keep no state of their own.
namespace dalcor {

class CsvCommands {
  public:
    explicit CsvCommands(AppContext& context) : context_(context) {}

    void import_csv();
    // Imports the file at `path` without the file dialog (the steps after choosing it).
    void import_csv_file(const QString& path);
    void export_csv();

    // The name the export proposes: the data set's file with the extension ".csv".
    static QString proposed_export_name(const std::string& data_path);

  private:
    // Reads the file, asking about values below the limit when it holds any; empty when the
    // user cancelled or the file was refused (the reason shown).
    std::optional<CsvReadResult> read_asking(const QString& path);
    // The study texts the file did not give, asked as "new file" asks them.
    void ask_missing_texts(const StudyTextsFound& found, DataSet& data);
    // Empties the records and windows as "open file" does, then shows `data` in the grid.
    void show_in_grid(const DataSet& data);

    AppContext& context_;
};

}  // namespace dalcor
