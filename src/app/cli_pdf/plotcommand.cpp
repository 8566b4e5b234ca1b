/*
 * Draws one picture from a study and exports it in the format that the output name's ending
 * selects. plot_command checks the whole command line first, then the kind decides the path. The
 * plots of a ".qv" file go through read_and_analyse and an AppState, while the two study pictures
 * go to study_picture, which reads and analyses the study file itself. Both paths draw onto a
 * Canvas and end in export_picture, and each failure becomes a message and an exit status.
 */
#include <QFile>
#include <cstddef>

#include "analysis/study/picturefigures.h"
#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "data/study/studyfile.h"
#include "graphics/decisiondrawing.h"
#include "graphics/influencedrawing.h"

#include "cli/cli.h"
#include "cli/commandinput.h"
#include "cli/console.h"
#include "cli/options.h"
#include "cli/readandanalyse.h"
#include "graphics/plotpictures.h"
#include "pdfcommands.h"
#include "print/printguards.h"
#include "print/qt/pictureexport.h"

namespace dalcor::cli {

namespace {

const std::string kOptions =
    std::string(kStudyOptionsHelp) +
    "      --kind K       total, probability or deviation of a \".qv\" file; decision or\n"
    "                     influence of a study file (\".dalcor\", no --mrl); required\n"
    "      --tissue NAME  the tissue of --kind influence (default the deciding tissue)\n"
    "      --out FILE     the picture to write: .png, .svg or .pdf; required\n"
    "      --width PX     width in pixels (default 1600)\n"
    "      --height PX    height in pixels (default 1000)\n";

const CommandHelp kHelp{
    "plot",
    "FILE.qv --mrl X [--factor F] [--tmax T] [--percentile 95|99] "
    "--kind total|probability|deviation --out PLOT.(png|svg|pdf) "
    "[--width PX --height PX]\n"
    "       dalcor-cli plot STUDY.dalcor --kind decision|influence [--tissue NAME] "
    "--out PLOT.(png|svg|pdf)",
    "Analyse a \".qv\" file and save one of its plots as a picture: PNG (150 dpi), SVG or PDF, "
    "drawn as the plot windows draw it; or a study's decision picture or what moves a tissue's "
    "period, as the study window and the study report show them.",
    kOptions};

// Asked only about words that plot_picture_named does not know. A kind added here also needs its
// own branch in study_picture, where whatever is not "decision" is drawn as the influence picture.
bool is_study_picture(const std::string& kind) {
    return kind == "decision" || kind == "influence";
}

// The decision picture or the influence picture of a study file, fitted into the size asked.
int study_picture(const StudyOptions& options, const std::string& kind,
                  const std::optional<std::string>& tissue_name, const QString& path, QSize size) {
    if (options.files.size() != 1) {
        complain(kPrefix, "--kind " + kind + " takes one study file (.dalcor)");
        return kExitUsage;
    }
    // The study file brings its own values for these settings. Giving them here too is refused
    // rather than ignored, so nobody takes the picture for one drawn with the values typed.
    if (options.mrl || options.factor || options.tmax || options.percentile) {
        complain(kPrefix, "--kind " + kind +
                              " takes the MRL, factor, tmax and percentile from the study file");
        return kExitUsage;
    }
    const Expected<study::Study> read = study::read_study_file(options.files[0]);
    if (!read) {
        complain(kPrefix, visible(options.files[0]) + ": " + read.error());
        return kExitFile;
    }
    const study::StudyAnalysis analysis = study::analyse_tissues(*read);
    Canvas canvas;
    if (kind == "decision") {
        canvas = decision_picture(study::decision_figures(*read, analysis));
    } else {
        // The tissue's place in the study; the number of tissues when there is none.
        std::size_t index = analysis.deciding_tissue.value_or(read->tissues.size());
        // A name given replaces the deciding tissue. The number of tissues stands for "not found":
        // with three tissues the valid places are 0 to 2, and an unmatched name leaves index at 3.
        // The loop does not stop at a match, so of two tissues with the same name the later one is
        // drawn.
        if (tissue_name) {
            index = read->tissues.size();
            for (std::size_t i = 0; i < read->tissues.size(); ++i) {
                if (read->tissues[i].name == *tissue_name) {
                    index = i;
                }
            }
            if (index == read->tissues.size()) {
                complain(kPrefix, "the study has no tissue \"" + visible(*tissue_name) + "\"");
                return kExitUsage;
            }
        }
        // An unmatched name has already returned above, so this catches the case where no name was
        // given and the analysis has no deciding tissue. It must come before index is used below:
        // at() would throw, and the plain subscript of read->tissues is not checked at all.
        if (index >= read->tissues.size()) {
            complain(kPrefix, "no tissue decides the period: name one with --tissue NAME");
            return kExitRunStopped;
        }
        const study::TissueAnalysis& a = analysis.tissues.at(index);
        // A refused tissue ends here with the reason its analysis gave, before the sensitivity
        // analysis is run for it.
        if (!a.computed()) {
            complain(kPrefix, read->tissues[index].name + ": " + a.refusal);
            return kExitRunStopped;
        }
        canvas = influence_picture(
            study::influence_figures(*read, index, study::analyse_sensitivity(*read, index)));
    }
    const Expected<void, QString> exported = export_picture(canvas, path, size);
    if (!exported) {
        complain(kPrefix, exported.error().toStdString());
        return kExitFile;
    }
    return kExitOk;
}

}  // namespace

int plot_command(const CommandLine& line) {
    StudyOptions options;
    std::optional<std::string> kind_name, out, tissue;
    // Plain numbers that start at the defaults, so leaving out --width or --height needs no
    // further handling. The optionals above start empty instead, because the checks below must
    // tell "not given" from a value.
    int width = kDefaultPictureSize.width();
    int height = kDefaultPictureSize.height();
    std::vector<Option> parsed = study_options(options);
    parsed.insert(parsed.end(), {{"--kind", &kind_name},
                                 {"--out", &out},
                                 {"--tissue", &tissue},
                                 {"--width", &width},
                                 {"--height", &height}});
    if (const auto status = parse_arguments(parsed, line, kHelp, kPrefix)) {
        return *status;
    }
    if (!kind_name) {
        complain(kPrefix, "--kind total|probability|deviation|decision|influence is needed");
        return kExitUsage;
    }
    // Empty for a study picture as well as for an unknown word. The check that follows turns the
    // unknown words away, so from there on an empty kind means "decision" or "influence", and the
    // branch to study_picture relies on that.
    const auto kind = plot_picture_named(QString::fromStdString(*kind_name));
    if (!kind && !is_study_picture(*kind_name)) {
        complain(kPrefix,
                 "--kind is total, probability or deviation (of a \".qv\" file), decision or "
                 "influence (of a study file), not \"" +
                     *kind_name + "\"");
        return kExitUsage;
    }
    // Refused for the other kinds, "decision" included, since only the influence picture is about
    // a single tissue.
    if (tissue && *kind_name != "influence") {
        complain(kPrefix, "--tissue goes with --kind influence only");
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
    // The last check of the command line itself. Kind, output name, format and size are all
    // settled before a study is read, so a mistyped option is reported without waiting for an
    // analysis.
    if (const auto refusal = picture_size_refusal(QSize(width, height))) {
        complain(kPrefix, refusal->toStdString());
        return kExitUsage;
    }
    if (!kind) {
        return study_picture(options, *kind_name, tissue, path, QSize(width, height));
    }
    AppState state;
    if (const int status = read_and_analyse(options, state); status != kExitOk) {
        return status;
    }
    if (const auto refusal = report_refusal(state)) {
        complain(kPrefix, refusal->text);
        return kExitRunStopped;
    }
    // Set by the callback while the picture is drawn and read only afterwards, so the user gets
    // one message however often the callback runs. It is a notice and not a failure: the picture
    // is still exported, and the exit status stays kExitOk if that succeeds.
    bool beyond_scale = false;
    // On axes fitted to the data: a ".qv" file names no concentration unit.
    const Canvas canvas = draw_plot_picture(*kind, fitted_to_data(plot_input(state), QString()),
                                            [&beyond_scale] { beyond_scale = true; });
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
