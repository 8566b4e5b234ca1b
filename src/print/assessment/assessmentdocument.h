#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/run.h"
#include "data/records.h"
#include "data/signatory.h"

// The assessment report as content, without any page or font: the sections in their order,
// each a list of blocks (paragraphs, label-value lines, the result box, tables, plots), every
// number already written as the report shows it. The Qt renderer (print/qt/assessmentpdf.h)
// lays it out on pages; tests read it directly.
namespace dalcor {
class Canvas;  // graphics/canvas.h: a drawing made by a caller that has the graphics library
}  // namespace dalcor

namespace dalcor::assessment {

enum class PlotKind { TotalCurve, Probability, Deviation };

struct Field {
    std::string label;
    std::string value;
};

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Relative column widths, one for each header cell.
    std::vector<double> widths;
};

// An animal a plot points out (the deviation plot's outliers): its group and place in the data
// set, and its name.
struct PlotMark {
    int group = 0;
    int animal = 0;
    std::string name;
};

struct Block {
    enum class Kind { Paragraph, Fields, ResultBox, Table, Plot, PageBreak, Picture };
    Kind kind = Kind::Paragraph;
    std::string text;           // Paragraph; the ResultBox's heading; the Plot's caption
    std::vector<Field> fields;  // Fields, ResultBox
    Table table;                // Table
    PlotKind plot = PlotKind::TotalCurve;
    std::vector<PlotMark> marks;  // Plot
    // Picture: a drawing of its own, captioned by `text`; none leaves the block out.
    std::shared_ptr<const Canvas> picture;
};

struct Section {
    std::string title;
    std::vector<Block> blocks;
};

// What the program knows beside the records: its version and the time. The data file and its
// digest come from the records (DataSet.source).
struct DocumentContext {
    std::string program_version;  // "1.4.0"
    std::string printed_at;       // "2024-05-01 14:03"
    Signatory performer;          // the "performed by" line of the signature block
};

struct AssessmentDocument {
    std::string title;          // document title for the file's metadata
    std::string header_left;    // "dalcor 1.4.0"
    std::string header_centre;  // the study: "experiment 17/3, cattle, liver"
    std::vector<Section> sections;
};

inline constexpr const char* kProgramName = "dalcor";

// Why the assessment report cannot be printed now, or nothing: the report's refusals (no run,
// a run of other data or settings: "analyse the data file!!!") and a run from which no
// regulatory figures follow ("no report available!!!").
std::optional<UserMessage> assessment_refusal(const AppState& state);

// The report for a state that assessment_refusal lets through.
AssessmentDocument build_assessment(const AppState& state, const DocumentContext& context);

// The file name part of a path ("C:\data\a.qv" and "/data/a.qv" give "a.qv").
std::string file_name_of(const std::string& path);

}  // namespace dalcor::assessment
