/*
 * Runs "dalcor-cli analyse" as a user would and checks its exit status, its JSON or text output
 * and, for refusals, that something is said on standard error. The input is the worked example or
 * a small data file that write_data puts into a temporary folder. The statuses seen here are 0 for
 * a finished analysis, 1 for a run the program stops with a message, 2 for a file that cannot be
 * read and 64 for bad arguments. No test depends on what another one leaves behind.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/toolrun.h"
#include "support/workedexample.h"

namespace {

using dalcor::test::ToolRun;

ToolRun analyse(const QStringList& arguments) {
    return dalcor::test::run_cli(QStringList{"analyse"} + arguments);
}

QString example(const char* name) {
    return QString(DALCOR_EXAMPLES) + "/" + name;
}

// A ".qv" file of three groups of two animals at times 1, 2 and 3.
QString write_data(const QTemporaryDir& dir, const char* name, const QList<double>& conc) {
    // The counts in this header are fixed (6 values, 3 groups, 2 animals in each, then the times),
    // so `conc` must hold exactly six values, group after group: {1, 2, 3, 4, 5, 6} puts 1 and 2
    // at time 1, 3 and 4 at time 2, 5 and 6 at time 3.
    QByteArray bytes = "T\r\n\r\n\r\n\r\n 6 \r\n 3 \r\n 2 \r\n 2 \r\n 2 \r\n 1\r\n 2\r\n 3\r\n";
    for (double c : conc) {
        // QByteArray::number keeps six significant digits by default, so a value with more digits
        // would reach the file rounded.
        bytes += " " + QByteArray::number(c) + "\r\n";
    }
    const QString path = dir.filePath(name);
    QFile file(path);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a path cannot do.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes may still be in the buffer here. QFile flushes and closes when it goes out of
    // scope at the return, which is before the caller starts the command on the path.
    file.write(bytes);
    return path;
}

TEST(CliAnalyse, WorkedExampleAsJson) {
    const ToolRun run = analyse({example("worked-example.qv"), "--mrl", "0.5", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The withdrawal time is written with every digit it has.
    EXPECT_TRUE(run.out.contains("\"withdrawal_time\": 6.269999999999911"))
        << run.out.toStdString();

    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_TRUE(json["message"].isNull());
    EXPECT_EQ(json["dataset"]["ntot"].toInt(), 9);
    // Only the MRL was given on the command line. The factor 1, the tmax 50 and the z value 1.6449
    // are what a run uses without the options for them.
    EXPECT_EQ(json["settings"]["mrl"].toDouble(), 0.5);
    EXPECT_EQ(json["settings"]["factor"].toDouble(), 1);
    EXPECT_EQ(json["settings"]["tmax"].toDouble(), 50);
    EXPECT_EQ(json["settings"]["z_value"].toDouble(), 1.6449);

    const QJsonObject results = json["results"].toObject();
    EXPECT_EQ(results["withdrawal_time"].toDouble(), 6.269999999999911);
    EXPECT_EQ(results["group_var"].toArray().size(), 3);
    EXPECT_EQ(results["fitted"].toArray().size(), 3);
    EXPECT_EQ(results["fitted"][2].toArray().size(), 3);
    EXPECT_EQ(results["sorted_resid"].toArray().size(), 9);
    EXPECT_EQ(results["plot_pos"].toArray().size(), 9);
    EXPECT_EQ(results["obs"][1][8].toDouble(), 1.0);
    EXPECT_EQ(results["cochran_n"].toInt(), 3);
    EXPECT_EQ(results["bartlett_text"].toString(), "perform manually");

    const QJsonObject fields = json["fields"].toObject();
    // The loop below looks up just the boxes it expects, so the count is what notices a box too
    // many.
    EXPECT_EQ(fields.size(), 17);
    for (const auto& [box, text] : dalcor::test::worked_example_boxes()) {
        EXPECT_EQ(fields[QString::fromStdString(box)].toString().toStdString(), text) << box;
    }
    EXPECT_EQ(fields["Text17"].toString(), dalcor::test::kWorkedExampleWithdrawalText);
}

TEST(CliAnalyse, SettingsReachTheRun) {
    // The 99 percent z value moves the time from 6.27 to 6.52, still inside a tmax of 10. The z
    // value is read back as well, to show that the percentile was turned into it.
    const ToolRun run = analyse({example("worked-example.qv"), "--mrl", "0.5", "--percentile", "99",
                                 "--factor", "1", "--tmax", "10", "--json"});
    ASSERT_EQ(run.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["results"]["withdrawal_time"].toDouble(), 6.519999999999905);
    EXPECT_EQ(json["settings"]["z_value"].toDouble(), 2.32635);

    // The time 6.27 lies beyond a tmax of 5, so the search ends without finding one. That is a
    // result and not a failure: the status stays 0, and both the number and the text box give -1.
    const ToolRun short_search =
        analyse({example("worked-example.qv"), "--mrl", "0.5", "--tmax", "5", "--json"});
    ASSERT_EQ(short_search.status, 0);
    const QJsonObject none = QJsonDocument::fromJson(short_search.out).object();
    EXPECT_EQ(none["results"]["withdrawal_time"].toDouble(), -1);
    EXPECT_EQ(none["fields"]["Text17"].toString(), "-1");
}

TEST(CliAnalyse, TextSummary) {
    const ToolRun run = analyse({example("worked-example.qv"), "--mrl", "0.5"});
    ASSERT_EQ(run.status, 0);
    const QString out = QString::fromUtf8(run.out);
    // Matched with their inner spaces, so a changed column width fails here too. The text shows
    // the time with 15 significant digits, one fewer than the JSON.
    for (const char* line : {"SSTOT:          6.3018", "F-TEST          0.0658  ( 1/6 )",
                             "(p > 0.10)", "QV               6.26999999999991"}) {
        EXPECT_TRUE(out.contains(line)) << line << "\n" << out.toStdString();
    }
}

TEST(CliAnalyse, StoppedRunsAndUndefinedStatistics) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // The group means are 1.5, 3.5 and 5.5: the concentration rises with time. Such a run ends
    // with status 1 but still prints a JSON object that carries the reason in "message".
    const ToolRun rising =
        analyse({write_data(dir, "rising.qv", {1, 2, 3, 4, 5, 6}), "--mrl", "1", "--json"});
    EXPECT_EQ(rising.status, 1);
    const QJsonObject stopped = QJsonDocument::fromJson(rising.out).object();
    EXPECT_EQ(stopped["message"].toString(), "positive slope detected.....run aborted!!!");
    EXPECT_EQ(stopped["fields"]["Text1"].toString(), "");

    // The zero is the second animal at time 2. One such value is enough to stop the whole run.
    const ToolRun zero_concentration =
        analyse({write_data(dir, "zero.qv", {4, 3, 2, 0, 1, 0.5}), "--mrl", "1", "--json"});
    EXPECT_EQ(zero_concentration.status, 1);
    EXPECT_EQ(QJsonDocument::fromJson(zero_concentration.out).object()["message"].toString(),
              "concentration zero or negative detected!!!");

    // No variation within any group: the tests of the variances are undefined.
    const ToolRun flat =
        analyse({write_data(dir, "flat.qv", {10, 10, 5, 5, 1, 1}), "--mrl", "1", "--json"});
    ASSERT_EQ(flat.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(flat.out).object();
    // JSON has no spelling for NaN or infinity, so an undefined statistic is written as null,
    // while the text boxes say it in words. The analysis itself still counts as finished.
    EXPECT_TRUE(json["results"]["f_lof"].isNull());
    EXPECT_TRUE(json["results"]["cochran_c"].isNull());
    EXPECT_TRUE(json["results"]["bartlett"].isNull());
    EXPECT_EQ(json["fields"]["Text22"].toString(), "undefined");
    EXPECT_EQ(json["fields"]["Text21"].toString(), "perform manually");
    // As values: the member "influence" holds the letters too.
    const QRegularExpression non_finite("[:\\[,]\\s*-?(nan|inf)",
                                        QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(QString::fromUtf8(flat.out).contains(non_finite));
}

TEST(CliAnalyse, ExitStatuses) {
    // A value that is refused gives 64, whether it is no number or a number out of range, such as
    // a tmax of 1e9. The last case has sound arguments and a file that is not there, hence 2.
    const struct {
        QStringList arguments;
        int exit_code;
    } cases[] = {
        {{example("worked-example.qv")}, 64},  // no MRL
        {{"--mrl", "0.5"}, 64},                // no file
        {{example("worked-example.qv"), "--mrl", "0"}, 64},
        {{example("worked-example.qv"), "--mrl", "x"}, 64},
        {{example("worked-example.qv"), "--mrl", "1,500"}, 64},  // neither 1500 nor 1.5
        {{example("worked-example.qv"), "--mrl", "1", "--factor", "-2"}, 64},
        {{example("worked-example.qv"), "--mrl", "1", "--tmax", "1e9"}, 64},
        {{example("worked-example.qv"), "--mrl", "1", "--percentile", "90"}, 64},
        {{example("no-such-file.qv"), "--mrl", "1"}, 2},
    };
    for (const auto& c : cases) {
        const ToolRun run = analyse(c.arguments);
        EXPECT_EQ(run.status, c.exit_code) << c.arguments.join(" ").toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << c.arguments.join(" ").toStdString();
    }
}

}  // namespace
