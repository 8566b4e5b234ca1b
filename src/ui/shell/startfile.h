#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The data file named on the command line (`dalcor FILE.qv`, or the desktop entry's %f), which
// "Continue" loads into the Results window as "open file" and a double-click on it would.
namespace dalcor {

struct StartFile {
    QString folder;  // absolute, as the file list of "open file" gives it
    QString name;
};

struct StartArguments {
    std::optional<StartFile> file;
    // A usage error in the style of the GNU tools; the program then ends without a window.
    QString error;
};

// `arguments` are those after the program name, with Qt's own options already taken out. A
// relative path is taken relative to `working_folder`, the folder the program started in.
StartArguments read_start_arguments(const QStringList& arguments, const QString& working_folder);

}  // namespace dalcor
