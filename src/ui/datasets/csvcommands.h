#pragma once

#include <QString>

#include "data/csv/csvimport.h"
#include "ui/framework/appcontext.h"

class QWidget;

// The "File" menu's "import CSV..." and "export CSV...". An import shows the study read from the
// file in the raw data window, and changes nothing else until the grid's "OK" accepts it: then
// it replaces the data set as "open file" does and the grid offers to save it as a ".qv" file.
// The grid's "Cancel" leaves the study in memory as it was. Like FileCommands, the commands keep
// no state of their own.
namespace dalcor {

class CsvCommands {
  public:
    explicit CsvCommands(AppContext& context) : context_(context) {}

    void import_csv();
    // Imports the file at `path` without the file dialog (the steps after choosing it).
    void import_csv_file(const QString& path);
    void export_csv();

    // The name the export proposes: the data set's file with the extension ".csv", or, when
    // that file exists (it may be the imported spreadsheet itself), the first of
    // "NAME-export.csv", "NAME-export-2.csv", ... that does not.
    static QString proposed_export_name(const std::string& data_path);
    // The data file an imported study is saved to: the imported file's name with ".qv", in
    // its folder. The study's path names it, so that the save questions propose a name they
    // accept.
    static QString data_file_for_import(const QString& imported);
    // What the grid's "OK" does with an imported study that passed its checks: empties the
    // records and windows as "open file" does (leaving `grid` open) and takes `data` over.
    void take_over_import(const DataSet& data, QWidget* grid);

  private:
    // Reads the file, asking about values below the limit when it holds any; empty when the
    // user cancelled or the file was refused (the reason shown).
    std::optional<CsvRead> read_asking(const QString& path);
    // The study texts the file did not give, asked as "new file" asks them.
    void ask_missing_texts(const StudyTextsFound& found, DataSet& data);

    AppContext& context_;
};

}  // namespace dalcor
