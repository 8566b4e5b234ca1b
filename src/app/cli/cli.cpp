#include "cli/cli.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <memory>

#include "cli/commands.h"

namespace dalcor::cli {

namespace {

void print_usage(QTextStream& out) {
    out << "usage: dalcor-cli <command> [options]\n"
           "commands:\n"
           "  show FILE.qv [--json]\n"
           "  save IN.qv OUT.qv\n"
           "  analyse FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] [--json]\n"
           "  listing FILE.qv [--factor F] (--pdf OUT.pdf | --text)\n"
           "  report FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99]"
           " (--pdf OUT.pdf | --text)\n";
}

}  // namespace

int run(int argc, char** argv) {
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // Printing needs fonts and a paint device, so those commands run a GUI application on the
    // offscreen platform; the others need no display at all.
    const bool prints = command == "listing" || command == "report";
    if (prints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> app;
    if (prints) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName("dalcor-cli");

    QStringList args = QCoreApplication::arguments();
    if (command == "show")
        return show_command(args);
    if (command == "save")
        return save_command(args);
    if (command == "analyse")
        return analyse_command(args);
    if (command == "listing")
        return listing_command(args);
    if (command == "report")
        return report_command(args);

    QTextStream err(stderr);
    if (!command.isEmpty() && command != "--help" && command != "-h") {
        err << "dalcor-cli: unknown command \"" << command << "\"\n";
    }
    print_usage(err);
    return (command == "--help" || command == "-h") ? kExitOk : kExitUsage;
}

}  // namespace dalcor::cli
