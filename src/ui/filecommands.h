#pragma once

#include <QString>

#include "ui/appcontext.h"

// The "File" menu commands that create, open and save data sets, and the save offered when the
// raw data window accepts a data set.
namespace dalcor {

class FileCommands {
  public:
    explicit FileCommands(AppContext& context) : context_(context) {}

    void new_file();
    void open_file();
    void open_chosen_file(const QString& folder, const QString& name);
    void save_file();
    void save_file_as();
    // Returns whether the caller may go on (false only when a typed name was refused for its
    // extension).
    bool save_after_entry();

  private:
    AppContext& context_;
};

}  // namespace dalcor
