/*
 * Runs one reference case and compares its figures with the expected values. check_case makes the
 * study's JSON text in memory, through study_output for a .dalcor file and analyse_output for
 * others, then parses it back, so the comparison sees what a user of the JSON output would get.
 * Each figure is looked up by find_path and judged by figure_passes.
 */
#include "cli/validaterun.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "analysis/study/sensitivity.h"
#include "analysis/study/studyanalysis.h"
#include "cli/analyseoutput.h"
#include "cli/jsonwriter.h"
#include "cli/studyjson.h"
#include "data/records.h"
#include "data/study/studyfile.h"

namespace dalcor::cli {

namespace {

using nlohmann::json;

// The value at a dotted path ("regulatory.exact.withdrawal_time", "tissues.1.mrl"), or nothing.
// Array places count from 1, as every refusal of the program names them.
const json* find_path(const json& document, const std::string& path) {
    const json* at = &document;
    std::size_t start = 0;
    // The last part has no dot, so `dot` becomes the size and `start` ends one past it, which
    // stops the loop. "tissues.1.mrl" has 13 characters: the parts start at 0, 8 and 10, and then
    // `start` is 14.
    while (start <= path.size()) {
        const std::size_t dot = std::min(path.find('.', start), path.size());
        const std::string name = path.substr(start, dot - start);
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
        // The whole part must be a number, so "1a" finds nothing in an array. In an object "1" is
        // still looked up as a name.
        if (at->is_array() && error == std::errc() && end == name.data() + name.size()) {
            if (index < 1 || index > at->size()) {
                return nullptr;
            }
            at = &(*at)[index - 1];
        } else if (at->is_object() && at->contains(name)) {
            at = &(*at)[name];
        } else {
            return nullptr;
        }
        start = dot + 1;
    }
    return at;
}

// What `study --json` writes for a study file, the sensitivity of every tissue included; the
// settings are the file's own.
StudyOutput study_output(const std::filesystem::path& file) {
    StudyOutput output;
    const auto read = study::read_study_file(file);
    if (!read) {
        // `out` stays empty here, which is how check_case knows that the study failed.
        output.err = file.string() + ": " + read.error();
        return output;
    }
    std::vector<study::Sensitivity> sensitivities;
    for (std::size_t i = 0; i < read->tissues.size(); ++i) {
        sensitivities.push_back(study::analyse_sensitivity(*read, i));
    }
    JsonWriter writer(output.out, JsonWriter::Layout::Indented);
    write_study_json(writer, *read, study::analyse_tissues(*read), sensitivities);
    writer.finish();
    return output;
}

}  // namespace

bool figure_passes(const json& expected, const json& obtained, const Tolerance& tolerance) {
    if (expected.is_number() && obtained.is_number()) {
        const double e = expected.get<double>();
        const double o = obtained.get<double>();
        switch (tolerance.kind) {
            case Tolerance::Kind::Exact:
                return o == e;
            case Tolerance::Kind::Relative:
                return std::fabs(o - e) <= tolerance.bound * std::fabs(e);
            case Tolerance::Kind::Absolute:
                return std::fabs(o - e) <= tolerance.bound;
        }
    }
    // Reached when either value is not a number: the tolerance plays no part, and a number never
    // equals a text.
    return expected == obtained;
}

CaseCheck check_case(const ReferenceCase& reference) {
    CaseCheck check;
    check.reference = &reference;
    AnalyseRequest request;
    request.mrl = reference.settings.mrl;
    request.factor = reference.settings.factor;
    request.tmax = reference.settings.tmax;
    request.percentile = reference.settings.percentile == 99 ? Percentile::P99 : Percentile::P95;
    request.json = true;
    // A .dalcor file carries its own settings, so the request filled above is used for other files
    // only.
    const bool study_file = reference.file.extension() == ".dalcor";
    const StudyOutput output = study_file ? study_output(reference.file)
                                          : analyse_output(reference.file.string(), request);
    json document;
    if (output.out.empty()) {
        check.error = output.err.empty() ? "the study gives no output" : output.err;
        // The text record adds its own line end after the error.
        while (!check.error.empty() && check.error.back() == '\n') {
            check.error.pop_back();
        }
        return check;
    }
    try {
        document = json::parse(output.out);
    } catch (const json::exception& error) {
        check.error = std::string("the output of analyse --json is no JSON: ") + error.what();
        return check;
    }
    // A case without figures has compared nothing and therefore fails.
    check.pass = !reference.figures.empty();
    for (const ReferenceFigure& figure : reference.figures) {
        FigureCheck result;
        result.path = figure.path;
        result.expected = figure.expected;
        result.tolerance = figure.tolerance;
        result.source = figure.source;
        if (const json* obtained = find_path(document, figure.path)) {
            result.obtained = *obtained;
            if (obtained->is_number() && figure.expected.is_number()) {
                // Signed, obtained less expected: 1.5 against 2 gives -0.5. It is kept for passing
                // figures too.
                result.difference = obtained->get<double>() - figure.expected.get<double>();
            }
            result.pass =
                figure_passes(figure.expected, *obtained, parse_tolerance(figure.tolerance));
        } else {
            result.note = study_file ? "not in the output of study --json"
                                     : "not in the output of analyse --json";
        }
        // One failure settles the case, but the loop goes on so that the record shows the
        // remaining figures as well.
        check.pass = check.pass && result.pass;
        check.figures.push_back(std::move(result));
    }
    return check;
}

}  // namespace dalcor::cli
