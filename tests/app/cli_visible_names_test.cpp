#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

// A file name with control bytes (here an escape sequence that would turn the terminal red, and
// a bell) is shown with them written out wherever the text output or a message names the file;
// JSON escapes them by its own rules.
namespace {

const QByteArray kName = "a\x1b[31mred\x07.qv";
const QByteArray kShown = "a\\x1b[31mred\\x07.qv";

struct Output {
    QByteArray out;
    QByteArray err;
};

Output cli_in(const QString& folder, const QList<QByteArray>& args) {
    QStringList words;
    for (const QByteArray& arg : args) {
        words << QFile::decodeName(arg);
    }
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(DALCOR_CLI, words);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.readAllStandardOutput(), process.readAllStandardError()};
}

bool has_control_bytes(const QByteArray& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\f') || c == 0x7f;
    });
}

TEST(CliVisibleNames, ControlBytesOfAFileNameAreWrittenOut) {
    QTemporaryDir dir;
    ASSERT_TRUE(
        QFile::copy(DALCOR_EXAMPLES "/worked-example.qv", dir.filePath(QFile::decodeName(kName))));
    const QByteArray missing = "no\x1b]0;title\x07.qv";
    struct Case {
        const char* what;
        QList<QByteArray> args;
        QByteArray expected;  // in standard output or standard error
    };
    const Case cases[] = {
        {"a message", {"show", missing}, "dalcor-cli: no\\x1b]0;title\\x07.qv: "},
        {"a batch message", {"analyse", missing, kName, "--mrl", "0.5"}, "no\\x1b]0;title\\x07"},
        {"a batch header", {"analyse", kName, kName, "--mrl", "0.5"}, "==> " + kShown + " <=="},
        {"a report header", {"report", kName, "--mrl", "0.5", "--text"}, "report of : "},
        {"a PDF name", {"listing", kName, "--pdf", "/no/\x1b/x.pdf"}, "/no/\\x1b/x.pdf: "},
    };
    for (const Case& c : cases) {
        const Output run = cli_in(dir.path(), c.args);
        EXPECT_TRUE(run.out.contains(c.expected) || run.err.contains(c.expected))
            << c.what << ": " << run.out.left(300).toStdString() << run.err.toStdString();
        EXPECT_FALSE(has_control_bytes(run.out)) << c.what;
        EXPECT_FALSE(has_control_bytes(run.err)) << c.what;
    }
    const Output json = cli_in(dir.path(), {"analyse", kName, kName, "--mrl", "0.5", "--json"});
    EXPECT_TRUE(json.out.startsWith(R"({"file":"a\u001b[31mred\u0007.qv",)"))
        << json.out.left(80).toStdString();
}

TEST(CliVisibleNames, ATissueNameCannotForgeARowOrTurnTheLineAround) {
    // A line end that would start a row of its own and a right-to-left override (U+202E) that
    // would show the rest of the row backwards. Whether the study is read or refused, neither
    // reaches the terminal as it is.
    QTemporaryDir dir;
    QFile example(DALCOR_EXAMPLES "/three-tissues.dalcor");
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray study = example.readAll();
    study.replace(R"("tissue": "liver")", R"("tissue": "liver\nmuscle  0.1  forged\u202eliver")");
    QFile crafted(dir.filePath("s.dalcor"));
    ASSERT_TRUE(crafted.open(QIODevice::WriteOnly) && crafted.write(study) == study.size());
    crafted.close();
    const QList<QByteArray> commands[] = {
        {"study", "s.dalcor"},
        {"study", "s.dalcor", "--json"},
        {"study-split", "s.dalcor", "out"},
        {"exclude", "s.dalcor", "--tissue", "liver\nmuscle  0.1  forged\u202eliver", "--animal",
         "x", "--reason", "r"},
    };
    const QByteArray override_mark = "\xe2\x80\xae";
    for (const auto& args : commands) {
        const Output run = cli_in(dir.path(), args);
        const std::string what = args.join(' ').toStdString();
        for (const QByteArray& text : {run.out, run.err}) {
            EXPECT_FALSE(text.contains(override_mark)) << what << ": " << text.toStdString();
            EXPECT_FALSE(text.contains("\nmuscle  0.1  forged"))
                << what << ": " << text.toStdString();
        }
    }
}

}  // namespace
