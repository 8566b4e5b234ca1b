#pragma once

#include <QString>

#include "data/datafile.h"
#include "ui/framework/appcontext.h"

// The "File" menu commands that create, open and save data sets, and the save offered when the
// raw data window accepts a data set. The commands keep no state of their own: every instance
// works on the context's records, so a window may build one whenever it needs it.
namespace dalcor {

class FileCommands {
  public:
    explicit FileCommands(AppContext& context) : context_(context) {}

    void new_file();
    // Resets the data set and shows the drive, folder and file lists of the Results window; a
    // double-click on a file there calls open_chosen_file.
    void open_file();
    void open_chosen_file(const QString& folder, const QString& name);
    void save_file();
    void save_file_as();
    // Returns whether the caller may go on: false when a typed name was refused for its
    // extension or the file could not be written, so that the raw data window stays open and
    // the user can try another name.
    bool save_after_entry();

    // Writes the data set to DataSet.path when the data in memory belong to that file, and
    // otherwise asks for the name as "save file as..." does, proposing the current path. Used
    // by "save file" and by the general-data dialog (with NumberForm::TrailingBlank).
    void save_data_set(NumberForm form);

    // True when the last three characters are exactly ".qv" or ".QV".
    static bool has_data_file_extension(const QString& name);

  private:
    // The question of "save file as..." until a name is accepted or the user cancels.
    void ask_name_and_write(NumberForm form);
    // False when `answer` names an existing file that is not the one this data set was read
    // from or last saved to, and the user does not want it replaced ("file exists: replace
    // it?", No, its default).
    bool may_write_over(const QString& answer);
    // Writes to DataSet.path; shows the reason when that fails.
    bool write_to_path(NumberForm form);

    AppContext& context_;
};

}  // namespace dalcor
