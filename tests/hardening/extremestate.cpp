/*
 * Runs the checks and drawings that the no-hang tests share. One part judges a finished run: its
 * message, its result boxes and its printed text must be filled in where the outcome calls for
 * them and free of "nan" and "inf". The other part draws four graphs from one AppState and gathers
 * the strings they put on their canvases. It only limits the size of each drawing, so testing the
 * returned strings with shows_non_finite is left to the caller.
 */
#include "extremestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "data/datafile.h"
#include "graphics/canvas.h"
#include "graphics/deviationdrawing.h"
#include "graphics/resultsgraph.h"
#include "graphics/totalcurvedrawing.h"
#include "support/scriptedprompts.h"
#include "ui/plots/probabilityprompts.h"

namespace dalcor::test {

namespace {

// Far above any of the graphs (a few hundred primitives each), far below a runaway loop.
constexpr std::size_t kMaxPrimitives = 100000;

// Appends to texts, so one vector can gather several drawings. The size check does not stop the
// function: an oversized drawing is reported under the graph's name and its strings are still
// collected.
void collect_texts(const Canvas& surface, const char* graph, std::vector<QString>& texts) {
    const auto& ops = surface.display_list();
    EXPECT_LT(ops.size(), kMaxPrimitives) << graph;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Kind::Text) {
            texts.push_back(op.text);
        }
    }
}

}  // namespace

// A plain substring search after lower-casing, so "-INF" and "NaN" are found, but so is a word
// such as "information".
bool shows_non_finite(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes of UTF-8 text above 0x7F can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

bool shows_non_finite(const QString& text) {
    return shows_non_finite(text.toStdString());
}

void expect_outcome_shows_numbers(const RunOutcome& outcome) {
    using Kind = RunOutcome::Kind;
    if (outcome.kind == Kind::Refused || outcome.kind == Kind::Aborted) {
        // A failed ASSERT leaves this function at once, which keeps the next line from reading a
        // message that is absent.
        ASSERT_TRUE(outcome.message.has_value());
        EXPECT_FALSE(outcome.message->text.empty());
    }
    if (outcome.message) {
        EXPECT_FALSE(shows_non_finite(outcome.message->text)) << outcome.message->text;
    }
    if (outcome.kind == Kind::Computed) {
        // boxes and kResultBoxes run in parallel: the same index gives the value and its name.
        for (std::size_t i = 0; i < outcome.boxes.size(); ++i) {
            EXPECT_FALSE(outcome.boxes[i].empty()) << result_box_name(kResultBoxes[i]);
            EXPECT_FALSE(shows_non_finite(outcome.boxes[i]))
                << result_box_name(kResultBoxes[i]) << ": " << outcome.boxes[i];
        }
    }
    if (outcome.redraws()) {
        EXPECT_FALSE(outcome.text17.empty());
        EXPECT_FALSE(shows_non_finite(outcome.text17)) << outcome.text17;
    }
}

std::vector<QString> draw_every_graph(AppState& state) {
    std::vector<QString> texts;
    {
        // Each graph gets a fresh Canvas, so the limit counts one drawing and no string is
        // collected twice.
        Canvas surface;
        ResultsGraph(state, surface).draw_results_graph();
        collect_texts(surface, "preview graph", texts);
    }
    {
        Canvas surface;
        draw_total_curve(surface, state);
        collect_texts(surface, "total curve", texts);
    }
    {
        Canvas surface;
        ScriptedPrompts prompts;
        // The scale's own "error" box may come for residuals beyond its top; no other.
        draw_probability_plot(surface, state, prompts);
        for (const QString& message : prompts.messages()) {
            EXPECT_EQ(message, "error");
        }
        collect_texts(surface, "probability plot", texts);
    }
    {
        Canvas surface;
        draw_deviation_plot(surface, state);
        collect_texts(surface, "deviation plot", texts);
    }
    return texts;
}

}  // namespace dalcor::test
