// dalcor-cli-pdf: the part of dalcor-cli that writes PDF files (see cli/pdfpart.h). dalcor-cli
// starts it with the sub-command and its arguments; it is not meant to be run by hand.
#include <QGuiApplication>
#include <QtGlobal>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/memoryfailure.h"
#include "data/atomicfile.h"
#include "pdfcommandtable.h"
#include "pdfwriter.h"

namespace {

QtMessageHandler qt_handler = nullptr;

// Qt's note that it makes its own runtime folder when the session names none (a command run
// by cron, over ssh or as root) says nothing about the command: it alone is left out.
void without_runtime_folder_note(QtMsgType type, const QMessageLogContext& context,
                                 const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) {
        return;
    }
    if (qt_handler != nullptr) {
        qt_handler(type, context, text);
    }
}

int run_pdf_command(int argc, char** argv) {
    using namespace dalcor::cli;
    // Qt takes its own options ("-platform", "-style") out of argv; the command sees them all.
    const std::vector<std::string> words(argv, argv + argc);
    // Printing needs fonts and a paint device but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("dalcor-cli");

    const std::string name = words.size() > 1 ? words[1] : "";
    for (const PdfCommand& command : pdf_commands()) {
        if (command.name == name) {
            CommandLine line{std::vector<std::string>(words.begin() + 2, words.end()),
                             qt_pdf_writer()};
            return command.run(line);
        }
    }
    complain(kPrefix, "the PDF part has no command \"" + name + "\"");
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dalcor::cli;
    dalcor::prepare_file_writing();
    end_cleanly_on_memory_failure(kPrefix);
    qt_handler = qInstallMessageHandler(without_runtime_folder_note);
    return run_guarded(kPrefix, [&] { return run_pdf_command(argc, argv); });
}
