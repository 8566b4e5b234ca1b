/*
 * Turns the argument list into at most one file, or into an error text. The loop sorts options
 * from file names and stops at the first unknown option, so that error comes before one about
 * extra or empty names. No arguments at all is valid and leaves both results empty.
 */
#include "ui/shell/startfile.h"

#include <QDir>
#include <QFileInfo>

namespace dalcor {

namespace {

QString usage_error(const QString& problem) {
    return QStringLiteral("dalcor: %1\nTry 'dalcor --help' for more information.\n").arg(problem);
}

}  // namespace

StartArguments read_start_arguments(const QStringList& arguments, const QString& working_folder) {
    StartArguments result;
    QStringList files;
    bool options_ended = false;
    for (const QString& argument : arguments) {
        // Only the first "--" ends the options; a second one is a file name, as is a lone "-"
        // because of the size test.
        if (!options_ended && argument == QLatin1String("--")) {
            options_ended = true;
        } else if (!options_ended && argument.size() > 1 && argument.startsWith('-')) {
            result.error = usage_error(QStringLiteral("unrecognized option '%1'").arg(argument));
            return result;
        } else {
            files.append(argument);
        }
    }
    if (files.size() > 1) {
        result.error = usage_error(QStringLiteral("extra operand '%1'").arg(files[1]));
        return result;
    }
    if (files.isEmpty()) {
        return result;
    }
    if (files.front().isEmpty()) {
        result.error = usage_error(QStringLiteral("the file name is empty"));
        return result;
    }
    // Resolved now, so that a later change of the current folder cannot move the file.
    const QFileInfo file(QDir(working_folder).absoluteFilePath(files.front()));
    // With the working folder /data/a, "../b/x.qv" gives the folder /data/b and the name x.qv.
    result.file = StartFile{QDir::cleanPath(file.absolutePath()), file.fileName()};
    return result;
}

}  // namespace dalcor
