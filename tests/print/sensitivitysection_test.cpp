#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "analysis/run.h"
#include "data/datafile.h"
#include "print/assessment/assessmentdocument.h"
#include "print/assessment/sensitivitysection.h"
#include "print/assessmentfixtures.h"
#include "print/printfixtures.h"
#include "print/qt/assessmentpdf.h"

// The assessment report's sensitivity section and the outliers circled in its deviation plot.
// one-outlier.qv is five-groups.qv with the second animal at day 5 read ten times too high
// (2218.2 for 221.82): its studentised residual is about 9.9, the Bonferroni p about 5e-8.
namespace dalcor::assessment {
namespace {

AppState analysed_fixture() {
    AppState state;
    apply_start_values(state);
    state.settings.percentile = Percentile::P95;
    reset_for_open_file(state);
    const std::string path = std::string(DALCOR_FIXTURES) + "/print/one-outlier.qv";
    EXPECT_TRUE(read_data_file(path, state.data).has_value());
    state.data.path = path;
    state.settings.mrl = 0.5;
    EXPECT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    return state;
}

const Section& section_of(const AssessmentDocument& doc, const std::string& title) {
    for (const Section& s : doc.sections) {
        if (s.title == title) {
            return s;
        }
    }
    static const Section none;
    ADD_FAILURE() << "no section " << title;
    return none;
}

std::vector<const Table*> tables_of(const Section& section) {
    std::vector<const Table*> tables;
    for (const Block& b : section.blocks) {
        if (b.kind == Block::Kind::Table) {
            tables.push_back(&b.table);
        }
    }
    return tables;
}

const Block& deviation_plot(const AssessmentDocument& doc) {
    for (const Block& b : section_of(doc, "Plots").blocks) {
        if (b.kind == Block::Kind::Plot && b.plot == PlotKind::Deviation) {
            return b;
        }
    }
    static const Block none;
    ADD_FAILURE() << "no deviation plot";
    return none;
}

TEST(SensitivitySectionTest, TheRulesTheDecidingAnimalAndTheOutlierAsTables) {
    const AppState state = analysed_fixture();
    const AssessmentDocument doc = build_assessment(state, {"1.4.0", "2026-12-21 20:00", {}});
    const Section& s = section_of(doc, kSensitivityTitle);
    const auto tables = tables_of(s);
    ASSERT_EQ(tables.size(), 3u);

    const Table& rules = *tables[0];
    ASSERT_EQ(rules.rows.size(), 4u);
    EXPECT_EQ(rules.rows[0][0], "half the limit (own rule)");
    // Nothing is below a limit: every rule gives the period of the data as they are.
    const std::string own = rules.rows[0][1];
    for (const auto& row : rules.rows) {
        EXPECT_EQ(row[1], own) << row[0];
        EXPECT_EQ(row.size(), rules.header.size());
    }
    EXPECT_NE(s.blocks[0].text.find(kNoValuesBelowALimit), std::string::npos);

    // The outlier moves the period most; the first row is its.
    const Table& influence = *tables[1];
    ASSERT_FALSE(influence.rows.empty());
    EXPECT_EQ(influence.rows[0][0], "animal g3a2");
    EXPECT_NE(influence.rows[0][1], own);

    const Table& outliers = *tables[2];
    ASSERT_EQ(outliers.rows.size(), 24u);
    for (const auto& row : outliers.rows) {
        EXPECT_EQ(row[5], row[0] == "g3a2" ? kFlagged : "") << row[0];
    }
    EXPECT_EQ(s.blocks.back().text, "Censored fit: no censored values.");

    const auto& marks = deviation_plot(doc).marks;
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].group, 3);
    EXPECT_EQ(marks[0].animal, 2);
    EXPECT_EQ(marks[0].name, "g3a2");
}

TEST(SensitivitySectionTest, WithoutAFlagNoMarkAndWithoutAMoveItsSentence) {
    AppState state = testing::example_state("five-groups.qv");
    state.settings.mrl = 0.58;
    ASSERT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    const AssessmentDocument doc = build_assessment(state, {"1.4.0", "2026-12-21 20:00", {}});
    EXPECT_TRUE(deviation_plot(doc).marks.empty());
    // At MRL 0.58 no single animal or day of five-groups.qv moves its 19 days.
    const Section& s = section_of(doc, kSensitivityTitle);
    EXPECT_EQ(tables_of(s).size(), 2u) << "no influence table";
    bool said = false;
    for (const Block& b : s.blocks) {
        said |= b.text.find(kNothingMovesThePeriod) != std::string::npos;
    }
    EXPECT_TRUE(said);
}

// A data set the study form cannot hold (two groups at one time) is analysed as always; the
// section says why it has no sensitivity, and the plot marks nobody.
TEST(SensitivitySectionTest, TwoGroupsAtOneTimeSayWhyThereIsNone) {
    AppState state = testing::example_state("five-groups.qv");
    state.data.group_time[2] = state.data.group_time[1];
    state.settings.mrl = 0.5;
    ASSERT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    const AssessmentDocument doc = build_assessment(state, {"1.4.0", "2026-12-21 20:00", {}});
    const Section& s = section_of(doc, kSensitivityTitle);
    ASSERT_EQ(s.blocks.size(), 1u);
    EXPECT_EQ(s.blocks[0].text,
              "No sensitivity for this data set: groups 1 and 2 share one time; a study tissue "
              "holds one group per time.");
    EXPECT_TRUE(deviation_plot(doc).marks.empty());
}

// Pixels of the pure red of the circles around marked animals.
int marked_pixels(const QImage& page) {
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    return count;
}

TEST(SensitivitySectionTest, OnThePdfPagesAndTheOutlierCircledInThePlot) {
    const AppState state = analysed_fixture();
    QTemporaryDir folder;
    const QString path = folder.filePath("one-outlier.pdf");
    const auto doc = build_assessment(state, assessment_context());
    ASSERT_TRUE(write_assessment_pdf(path, doc, state, QPageSize(QPageSize::A4)).has_value());

    const QString text = testing::poppler("pdftotext", {"-layout", path, "-"});
    for (const char* expected :
         {"Sensitivity", kNoValuesBelowALimit, "half the limit (own rule)",
          "time points mostly below the limit left out", "animal g3a2", "studentised residual",
          "Bonferroni p", kFlagged, "Censored fit: no censored values."}) {
        EXPECT_TRUE(text.contains(expected)) << expected;
    }
    EXPECT_LT(text.indexOf("Tests of the assumptions"), text.indexOf("Sensitivity"));
    EXPECT_LT(text.indexOf("Sensitivity"), text.lastIndexOf("Plots"));
    EXPECT_TRUE(testing::poppler("pdfinfo", {path}).contains("PDF/A-1b"));

    // The circle is on the page of the deviation plot, the last of the plots.
    const QStringList texts = text.split('\f', Qt::SkipEmptyParts);
    int page = 0;
    for (int i = 0; i < int(texts.size()); ++i) {
        page = texts[i].contains("Standardised residuals against time") ? i + 1 : page;
    }
    ASSERT_GT(page, 0);
    const QString prefix = folder.filePath("page");
    testing::poppler("pdftoppm", {"-r", "60", "-png", "-f", QString::number(page), "-l",
                                  QString::number(page), path, prefix});
    const QStringList rendered = QDir(folder.path()).entryList({"page*.png"});
    ASSERT_EQ(rendered.size(), 1);
    EXPECT_GT(marked_pixels(QImage(folder.filePath(rendered[0]))), 20);
}

}  // namespace
}  // namespace dalcor::assessment
