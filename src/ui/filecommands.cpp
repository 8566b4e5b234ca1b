#include "ui/filecommands.h"

namespace dalcor {

// Placeholders until the data-set windows land.
void FileCommands::new_file() {}
void FileCommands::open_file() {}
void FileCommands::open_chosen_file(const QString&, const QString&) {}
void FileCommands::save_file() {}
void FileCommands::save_file_as() {}
bool FileCommands::save_after_entry() {
    return true;
}

}  // namespace dalcor
