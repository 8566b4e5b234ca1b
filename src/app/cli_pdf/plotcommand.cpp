#include <QFile>

#include "cli/analysedstudy.h"
#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/console.h"
#include "cli/options.h"
#include "graphics/plotpictures.h"
#include "pdfcommands.h"
#include "print/printguards.h"
#include "print/qt/pictureexport.h"

namespace dalcor::cli {

namespace {

const std::string kOptions =
    std::string(kStudyOptionsHelp) +
    "      --kind K       total, probability or deviation; required\n"
    "      --out FILE     the picture to write: .png, .svg or .pdf; required\n"
    "      --width PX     width in pixels (default 1600)\n"
    "      --height PX    height in pixels (default 1000)\n";

const CommandHelp kHelp{
    "plot",
    "FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] "
    "--kind total|probability|deviation --out PLOT.(png|svg|pdf) "
    "[--width PX --height PX]",
    "Analyse a \".qv\" file and save one of its plots as a picture: PNG (150 dpi), SVG or PDF, "
    "drawn as the plot windows draw it.",
    kOptions};

}  // namespace

int plot_command(const CommandLine& line) {
    StudyOptions options;
    std::optional<std::string> kind_name, out;
    int width = kDefaultPictureSize.width();
    int height = kDefaultPictureSize.height();
    std::vector<Option> parsed = study_options(options);
    parsed.insert(
        parsed.end(),
        {{"--kind", &kind_name}, {"--out", &out}, {"--width", &width}, {"--height", &height}});
    if (const auto status = parse_arguments(parsed, line, kHelp, kPrefix)) {
        return *status;
    }
    if (!kind_name) {
        complain(kPrefix, "--kind total|probability|deviation is needed");
        return kExitUsage;
    }
    const auto kind = plot_picture_named(QString::fromStdString(*kind_name));
    if (!kind) {
        complain(kPrefix, "--kind is total, probability or deviation, not \"" + *kind_name + "\"");
        return kExitUsage;
    }
    if (!out || out->empty()) {
        complain(kPrefix, "--out PLOT.png, PLOT.svg or PLOT.pdf is needed");
        return kExitUsage;
    }
    if (output_is_an_input(*out, options.files, kPrefix)) {
        return kExitUsage;
    }
    const QString path = QFile::decodeName(out->c_str());
    if (!picture_format_for(path)) {
        complain(kPrefix, "--out must end in .png, .svg or .pdf, not \"" + *out + "\"");
        return kExitUsage;
    }
    if (const auto refusal = picture_size_refusal(QSize(width, height))) {
        complain(kPrefix, refusal->toStdString());
        return kExitUsage;
    }
    AppState state;
    if (const int status = analyse_study(options, state); status != kExitOk) {
        return status;
    }
    if (const auto refusal = report_refusal(state)) {
        complain(kPrefix, refusal->text);
        return kExitRunStopped;
    }
    bool beyond_scale = false;
    const Canvas canvas = draw_plot_picture(*kind, state, [&beyond_scale] { beyond_scale = true; });
    if (beyond_scale) {
        complain(kPrefix, "a plotting position lies above the probability scale; drawn at its top");
    }
    const Expected<void, QString> exported = export_picture(canvas, path, QSize(width, height));
    if (!exported) {
        complain(kPrefix, visible(*out) + ": " + exported.error().toStdString());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace dalcor::cli
