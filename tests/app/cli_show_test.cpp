/*
 * Runs the show and save commands on example files, on broken fixtures and on small files written
 * to a temporary folder. For show, the text and the JSON are checked against known values, and
 * refused input must give status 2, an empty standard output and a message that names the file.
 * For save, the copy must equal its source byte for byte, and a refused input must leave an
 * existing target as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "support/filebytes.h"
#include "support/toolrun.h"

namespace {

using dalcor::test::run_cli;
using dalcor::test::ToolRun;

QString example(const char* name) {
    return QString(DALCOR_EXAMPLES) + "/" + name;
}
QString fixture(const QString& name) {
    return QString(DALCOR_FIXTURES) + "/" + name;
}

std::string file_bytes(const QString& path) {
    return dalcor::test::file_bytes(path.toStdString());
}

// The bytes go over with their length, so line ends such as \r\n reach the file exactly as the
// test spells them.
void put_file(const QString& path, const QByteArray& bytes) {
    dalcor::test::put_file(path.toStdString(), bytes.toStdString());
}

TEST(CliShow, PrintsTheDataSet) {
    const ToolRun run = run_cli({"show", example("worked-example.qv")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(),
              "exp_no: EXAMPLE 1\n"
              "exp_date: 01-2003\n"
              "species: pig\n"
              "tissue: liver\n"
              "ntot: 9\n"
              "gtot: 3\n"
              "group 1: time 1, 3 animals: 10 8 9\n"
              "group 2: time 2, 3 animals: 5 4 4.5\n"
              "group 3: time 4, 3 animals: 1.2 1.5 1\n");
}

TEST(CliShow, JsonHoldsTheFieldsOfTheDataSet) {
    const ToolRun run = run_cli({"show", example("worked-example.qv"), "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(run.out, &error).object();
    // Text that does not parse gives an empty object, so the test stops here rather than report
    // every field as missing.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // QJsonObject returns its keys sorted, so this fixes the set of names and not their order in
    // the text; an added field fails as well.
    EXPECT_EQ(object.keys(), QStringList({"conc", "exp_date", "exp_no", "group_size", "group_time",
                                          "gtot", "ntot", "species", "tissue"}));
    EXPECT_EQ(object["exp_no"].toString(), "EXAMPLE 1");
    EXPECT_EQ(object["ntot"].toInt(), 9);
    EXPECT_EQ(object["gtot"].toInt(), 3);
    EXPECT_EQ(object["group_size"].toArray(), QJsonArray({3, 3, 3}));
    EXPECT_EQ(object["group_time"].toArray(), QJsonArray({1, 2, 4}));
    // The arrays count from 0, so index 1 is group 2 of the text output.
    EXPECT_EQ(object["conc"].toArray().at(1).toArray(), QJsonArray({5, 4, 4.5}));
    EXPECT_EQ(object["conc"].toArray().at(2).toArray(), QJsonArray({1.2, 1.5, 1}));
}

TEST(CliShow, JsonNumbersAreShortestRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("digits.qv");
    // One group of two animals at time .1, with numbers spelled in ways JSON does not allow or
    // would write differently: .1 has no leading zero and 1E-05 has a capital E.
    put_file(path,
             "E\r\nD\r\nS\r\nT\r\n 2 \r\n 1 \r\n 2 \r\n .1\r\n 6.26999999999991\r\n 1E-05\r\n");
    const ToolRun run = run_cli({"show", path, "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Reading and rewriting the JSON removes its layout, so the arrays can be searched as one
    // piece of text.
    const QByteArray compact = QJsonDocument::fromJson(run.out).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(compact.contains("\"conc\":[[6.26999999999991,1e-05]]")) << compact.toStdString();
    EXPECT_TRUE(compact.contains("\"group_time\":[0.1]")) << compact.toStdString();
    // The raw output is searched too, because the compact text above has Qt's digits. The comma or
    // line break right after the number rules out extra digits.
    EXPECT_TRUE(run.out.contains("6.26999999999991,") || run.out.contains("6.26999999999991\n"));
}

TEST(CliShow, EveryHostileFileIsRefusedWithAReason) {
    QTemporaryDir dir;
    const QString long_line = dir.filePath("long-line.qv");
    put_file(long_line, QByteArray(100000, 'x') + "\r\nD\r\nS\r\nT\r\n 0 \r\n 0 \r\n");
    // Besides the broken data sets, a file that does not exist and a folder given as a file must
    // be refused in the same way.
    QStringList files = {long_line, fixture("no-such-file.qv"), QString(DALCOR_FIXTURES)};
    for (const QString& name : QDir(fixture("hostile")).entryList({"*.qv"}, QDir::Files)) {
        files << fixture("hostile/" + name);
    }
    // Three entries come from the list above, so at least nine must come from the folder; without
    // this an empty folder would pass unnoticed.
    ASSERT_GE(files.size(), 12);
    for (const QString& file : files) {
        for (const QStringList& args :
             {QStringList{"show", file}, QStringList{"show", file, "--json"}}) {
            const ToolRun run = run_cli(args);
            EXPECT_EQ(run.status, 2) << file.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << file.toStdString();
            EXPECT_TRUE(run.err.startsWith(("dalcor-cli: " + file + ": ").toUtf8()))
                << run.err.toStdString();
            // The prefix checked above takes 14 characters besides the path, so at least three
            // more must follow: a bare prefix with a line break is not a reason.
            EXPECT_GT(run.err.size(), file.size() + 16) << file.toStdString();
        }
    }
}

TEST(CliShow, UsageErrors) {
    // In turn: no file, one file too many, an unknown option, and save without a target.
    const QStringList cases[] = {{"show"},
                                 {"show", example("worked-example.qv"), "extra.qv"},
                                 {"show", example("worked-example.qv"), "--yaml"},
                                 {"save", example("worked-example.qv")}};
    for (const QStringList& args : cases) {
        const ToolRun run = run_cli(args);
        EXPECT_EQ(run.status, 64) << args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_EQ(run_cli({"show", "--help"}).status, 0);
}

TEST(CliSave, WritesTheFileItRead) {
    QTemporaryDir dir;
    const QString out = dir.filePath("copy.qv");
    const ToolRun run = run_cli({"save", example("five-groups.qv"), out});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Equal bytes mean that line ends, blanks and the spelling of numbers all survive reading and
    // writing.
    EXPECT_EQ(file_bytes(out), file_bytes(example("five-groups.qv")));
}

TEST(CliSave, RefusedInputOrUnwritableOutputChangesNothing) {
    QTemporaryDir dir;
    const QString out = dir.filePath("study.qv");
    // The old content is no data set, so any write to the target would show in the comparison.
    put_file(out, "previous");
    ToolRun run = run_cli({"save", fixture("hostile/eight-groups.qv"), out});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(file_bytes(out), "previous");

    // The target's folder is missing; the command must say so and not create it.
    run = run_cli({"save", example("worked-example.qv"), dir.filePath("missing/study.qv")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("does not exist")) << run.err.toStdString();

    run = run_cli({"save", example("worked-example.qv"), dir.path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("is a folder")) << run.err.toStdString();
    EXPECT_EQ(file_bytes(out), "previous");
}

}  // namespace
