/*
 * Runs the dalcor-cli program as a child process and holds its printed figures against those the
 * engine, linked into the test, computes from the same file and settings. run_cli supplies the
 * program's output and engine_figures the reference, so a figure that is lost, rounded or renamed
 * on its way through the JSON shows up as a difference. Further tests pin exact lines of the text
 * output and the reason printed when no withdrawal time is found. The last test starts no process:
 * it passes figures that were never computed straight to the JSON and text writers.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <string>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "cli/commandinput.h"
#include "cli/jsonwriter.h"
#include "cli/regulatoryjson.h"

// The "regulatory" object of `dalcor-cli analyse` and its text lines carry the engine's figures
// unchanged, and every figure the engine leaves undefined as null.
namespace dalcor::cli {
namespace {

// Every caller needs exit status 0, so an analysis that finds no withdrawal time must still end
// with 0 to pass here. The checks are EXPECT, not ASSERT, because a function that returns a value
// cannot hold a fatal assertion.
QByteArray run_cli(const QStringList& arguments) {
    QProcess process;
    process.start(DALCOR_CLI, QStringList{"analyse"} + arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Goes through load, settings, analysis and figures in that order, each step working on the state
// the one before it left.
regulatory::RegulatoryFigures engine_figures(const std::string& file, double mrl,
                                             Percentile percentile) {
    AppState state;
    const Expected<void> loaded = load_as_opened(file, state);
    EXPECT_TRUE(loaded) << loaded.error();
    // Set after loading and as a whole, so no setting that loading may have made remains. The
    // command line compared with this passes no --tmax, so the program's default has to lead to
    // the same figures as the 50 here.
    state.settings = {.factor = 1, .mrl = mrl, .tmax = 50, .percentile = percentile};
    EXPECT_EQ(run_analysis(state).kind, RunOutcome::Kind::Computed);
    return regulatory::compute_regulatory_figures(state);
}

TEST(CliRegulatory, JsonHoldsTheEngineFiguresOfTheWorkedExample) {
    const std::string file = DALCOR_EXAMPLES "/worked-example.qv";
    // Each pair is one percentile in two forms, the command line's text and the engine's
    // enumerator; a wrong pairing would compare different analyses.
    for (const auto& [percentile, chosen] :
         {std::pair{"95", Percentile::P95}, std::pair{"99", Percentile::P99}}) {
        SCOPED_TRACE(percentile);
        const QJsonObject whole =
            QJsonDocument::fromJson(run_cli({QString::fromStdString(file), "--mrl", "0.5",
                                             "--percentile", percentile, "--json"}))
                .object();
        // The settings name the percentile, not only its z value.
        EXPECT_EQ(whole["settings"]["percentile"].toInt(), QString(percentile).toInt());
        // A missing key reads as undefined, not null, so this also requires the note to be
        // written.
        EXPECT_TRUE(whole["regulatory"]["note"].isNull());
        const QJsonObject json = whole["regulatory"].toObject();
        const auto f = engine_figures(file, 0.5, chosen);
        // Both percentiles have to come to 7 whole days; at 95 % the exact 6.24 and the program's
        // 6.27 both round up to 7.
        EXPECT_EQ(json["withdrawal_period_days"].toInt(), 7);
        EXPECT_EQ(json["exact"]["withdrawal_period_days"].toInt(), 7);
        // Compared without tolerance: the JSON must carry enough digits to be read back as the
        // very same double. The dereferences need an example for which the engine defines all
        // these figures.
        EXPECT_EQ(json["exact"]["withdrawal_time"].toDouble(), *f.exact_withdrawal_time);
        EXPECT_EQ(json["p_values"]["lack_of_fit"].toDouble(), *f.lack_of_fit.p);
        EXPECT_EQ(json["p_values"]["cochran"].toDouble(), *f.cochran.p);
        EXPECT_EQ(json["p_values"]["bartlett"].toDouble(), *f.bartlett.p);
        // The default of true makes a missing or non-boolean entry fail instead of passing as
        // false.
        EXPECT_FALSE(json["p_values"]["cochran_approximate"].toBool(true));
        EXPECT_EQ(json["shapiro_wilk_any_n"]["w"].toDouble(), *f.shapiro_wilk_w);
        EXPECT_EQ(json["shapiro_wilk_any_n"]["p"].toDouble(), *f.shapiro_wilk_p);
    }
}

TEST(CliRegulatory, TextOfSevenGroupsOfFifteenHasTheShapiroWilkPValue) {
    const std::string out =
        run_cli({DALCOR_EXAMPLES "/seven-groups-of-fifteen.qv", "--mrl", "0.5"}).toStdString();
    // 7 groups of 15 make the 105 in the first line, which gives no statistic for that many
    // values, while the last line still gives a p value.
    for (const char* line : {"SHAP/WILK-TEST  -1.0000  ( 105 )      perform manually\n",
                             "withdrawal period           33 days\n",
                             "shapiro-wilk any n p        0.8676889303021467\n"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    }
}

// A withdrawal time given as -1 or "undefined" comes with the reason. The worked example's exact
// time is 6.24 and the program's 6.27 (MRL 0.5, 95 %).
TEST(CliRegulatory, AnUndefinedWithdrawalTimeSaysWhy) {
    const QString file = DALCOR_EXAMPLES "/worked-example.qv";
    struct Case {
        const char* tmax;
        const char* note;
    };
    // A tmax of 5 lies below both times, so neither is reached. 6.25 lies between 6.24 and 6.27:
    // the exact time is found and only the program's formula has none, which is why the second
    // note names the formula.
    const Case cases[] = {
        {"5", "no time up to tmax 5: raise tmax"},
        {"6.25", "no time up to tmax 6.25 by the program's formula: raise tmax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmax);
        const QStringList args{file, "--mrl", "0.5", "--tmax", c.tmax};
        const QJsonObject json = QJsonDocument::fromJson(run_cli(args + QStringList{"--json"}))
                                     .object()["regulatory"]
                                     .toObject();
        EXPECT_EQ(json["note"].toString(), c.note);
        const std::string text = run_cli(args).toStdString();
        EXPECT_NE(text.find("QV              -1\n"), std::string::npos) << text;
        // The leading line break ties the note to the start of a line.
        EXPECT_NE(text.find(std::string("\nnote                        ") + c.note + "\n"),
                  std::string::npos)
            << text;
    }
    // Started directly because run_cli puts "analyse" before its arguments.
    QProcess report;
    report.start(DALCOR_CLI, {"report", file, "--mrl", "0.5", "--tmax", "5", "--text"});
    ASSERT_TRUE(report.waitForFinished(60000));
    EXPECT_TRUE(report.readAllStandardOutput().endsWith(
        "QV=           -1 \n              no time up to tmax 5: raise tmax\n"));
}

TEST(CliRegulatory, UndefinedFiguresAreNull) {
    const regulatory::RegulatoryFigures none;
    std::string json;
    JsonWriter writer(json, JsonWriter::Layout::Compact);
    write_regulatory_json(writer, none);
    EXPECT_EQ(
        json,
        R"({"exact":{"withdrawal_period_days":null,"withdrawal_time":null},)"
        R"("note":null,"p_values":{"bartlett":null,"cochran":null,"cochran_approximate":false,)"
        R"("lack_of_fit":null},"shapiro_wilk_any_n":{"p":null,"w":null},)"
        R"("withdrawal_period_days":null})");
    std::string text;
    append_regulatory_text(text, none);
    // No digit 0 may occur anywhere, labels included, so an undefined figure cannot slip through
    // printed as 0.
    EXPECT_EQ(text.find("0"), std::string::npos) << text;
    EXPECT_NE(text.find("exact withdrawal time       undefined\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace dalcor::cli
