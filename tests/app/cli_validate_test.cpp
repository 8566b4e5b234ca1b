/*
 * Runs the built command line tool as a child process and checks the exit status and the JSON
 * record that its validation prints. Tests of the pristine state call the build's own tool, while
 * tests that damage something work on a temporary copy with the same folder layout. The fixture's
 * copy is shared by its tests and not restored between them, so the test that first needs it to
 * pass stands before the one that edits the case table. The manifest tests make a fresh copy for
 * each row instead. The last test calls the figure comparison directly, without a process.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/validaterun.h"
#include "data/sha256.h"
#include "data/signatory.h"

// dalcor-cli validate on a copy of the build's installation: a copy as it was made passes, and
// a changed or missing file or a wrong expected figure fails and says where.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one run left behind. The record is a discarded JSON value when standard output was not
// valid JSON, and err is kept for failure messages.
struct Validation {
    int status = -1;
    json record;
    std::string err;
};

// Runs the given tool to its end, so both output streams are complete when they are read. The
// extra arguments follow --json. A timeout is reported with EXPECT because ASSERT cannot be used
// in a function that returns a value.
Validation validate(const fs::path& cli, const QStringList& extra = {}) {
    QProcess process;
    process.start(QString::fromStdString(cli.string()), QStringList{"validate", "--json"} + extra);
    EXPECT_TRUE(process.waitForFinished(60000));
    Validation result{process.exitCode(), json(), process.readAllStandardError().toStdString()};
    // The last argument turns parse exceptions off: output that is not JSON gives a discarded
    // value, and the caller's checks fail instead of the test throwing.
    result.record = json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    return result;
}

// Finds the first installation entry with this exact name, or null. The pointer leads into the
// record, which must outlive it, so callers keep the Validation in a variable. The record must
// hold "installation", as a const lookup cannot add a missing key.
const json* item(const json& record, const std::string& name) {
    for (const json& entry : record["installation"]) {
        if (entry["name"] == name) {
            return &entry;
        }
    }
    return nullptr;
}

class CliValidateTest : public testing::Test {
  protected:
    // One copy of the build's program files, cases and manifest for all the tests: the build
    // keeps the installed layout (bin, libexec/dalcor, share/dalcor).
    static void SetUpTestSuite() {
        // Held by pointer so that TearDownTestSuite decides when it goes: deleting the
        // QTemporaryDir also removes the copied files.
        folder_ = new QTemporaryDir;
        root_ = fs::path(folder_->path().toStdString());
        // The tool lies in bin, so going up twice, from bin/dalcor-cli to bin and then to its
        // parent, gives the root of the layout.
        const fs::path build = fs::path(DALCOR_CLI).parent_path().parent_path();
        for (const char* part : {"bin/dalcor", "bin/dalcor-cli", "libexec/dalcor/dalcor-cli-pdf"}) {
            // copy_file does not create folders, so the target's folder must exist first.
            fs::create_directories((root_ / part).parent_path());
            fs::copy_file(build / part, root_ / part);
        }
        fs::copy(build / "share", root_ / "share", fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { delete folder_; }

    static fs::path cli() { return root_ / "bin/dalcor-cli"; }

    static inline QTemporaryDir* folder_ = nullptr;
    static inline fs::path root_;
};

TEST_F(CliValidateTest, TheBuildPassesWithEveryFigureInItsRecord) {
    // Runs the build's own tool, not the shared copy, so changes made by other tests cannot reach
    // this result.
    const Validation run = validate(DALCOR_CLI);
    ASSERT_EQ(run.status, 0) << run.err << run.record.dump(2);
    const json& record = run.record;
    EXPECT_EQ(record["pass"], true);
    // A lower bound, so new cases can be added without touching this test, while an empty or cut
    // table cannot pass the loop below by having nothing to check.
    ASSERT_GE(record["cases"].size(), 25u);
    for (const json& c : record["cases"]) {
        EXPECT_TRUE(fs::path(c["file"].get<std::string>()).is_absolute());
        EXPECT_TRUE(c["settings"].contains("percentile"));
        EXPECT_FALSE(c["source"].get<std::string>().empty());
        for (const json& figure : c["figures"]) {
            EXPECT_EQ(figure["pass"], true) << c["name"] << " " << figure["name"];
            EXPECT_TRUE(figure.contains("expected") && figure.contains("obtained") &&
                        figure.contains("tolerance"));
        }
    }
    const json* commit = item(record, "commit");
    ASSERT_NE(commit, nullptr);
    EXPECT_FALSE((*commit)["value"].get<std::string>().empty());
}

TEST_F(CliValidateTest, AChangedAndAMissingFileFailByName) {
    // Without this baseline the failures below could come from a bad copy rather than from the two
    // changes.
    ASSERT_EQ(validate(cli()).status, 0) << "the copy as made passes";
    // One appended zero byte is enough to change the file's SHA-256. The temporary stream closes
    // at the end of the statement, so the byte is on disk before the tool runs.
    std::ofstream(root_ / "bin/dalcor", std::ios::binary | std::ios::app) << '\0';
    fs::remove(root_ / "share/dalcor/validation/r/make-cases.R");
    const Validation run = validate(cli());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.record["pass"], false);
    // Items of listed files are named "file " and the path relative to the installation's root,
    // with forward slashes.
    const json* changed = item(run.record, "file bin/dalcor");
    const json* missing = item(run.record, "file share/dalcor/validation/r/make-cases.R");
    ASSERT_TRUE(changed && missing) << run.record["installation"].dump(2);
    EXPECT_EQ((*changed)["pass"], false);
    EXPECT_TRUE((*changed)["value"].get<std::string>().starts_with("changed: "));
    EXPECT_EQ((*missing)["pass"], false);
    EXPECT_TRUE((*missing)["value"].get<std::string>().starts_with("missing: "));
    const json* cli_file = item(run.record, "file bin/dalcor-cli");
    ASSERT_NE(cli_file, nullptr);
    EXPECT_EQ((*cli_file)["pass"], true) << "an untouched file still passes";
}

TEST_F(CliValidateTest, AWrongExpectedFigureFailsAndSaysWhere) {
    const fs::path cases = root_ / "share/dalcor/validation/cases.json";
    json table = json::parse(std::ifstream(cases));
    // A reference into the table, so the edit below is part of what is dumped back to the file.
    json& figures = table["cases"][0]["figures"];
    for (json& figure : figures) {
        if (figure["path"] == "results.withdrawal_time") {
            // Close to the 6.269999999999911 that the tool obtains, yet wrong by about 0.01, so
            // the test shows that a small error is caught.
            figure["expected"] = 6.28;
        }
    }
    std::ofstream(cases, std::ios::trunc) << table.dump(4);

    const Validation run = validate(cli());
    // The status alone does not prove the point, since an altered cases.json or another damaged
    // file also gives 1. The figure checks below tie the failure to the edited value.
    EXPECT_EQ(run.status, 1);
    const json& first = run.record["cases"][0];
    EXPECT_EQ(first["pass"], false);
    int failed = 0;
    for (const json& figure : first["figures"]) {
        if (figure["pass"] == false) {
            ++failed;
            EXPECT_EQ(figure["name"], "results.withdrawal_time");
            EXPECT_EQ(figure["expected"], 6.28);
            EXPECT_EQ(figure["obtained"], 6.269999999999911);
        }
    }
    // Exactly one: the wrong figure is found and its neighbours in the same case are not dragged
    // along.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(run.record["cases"][1]["pass"], true) << "the other cases still pass";
}

// A fresh copy of the build's installation, for a test that changes it.
fs::path fresh_copy(const fs::path& root) {
    const fs::path build = fs::path(DALCOR_CLI).parent_path().parent_path();
    for (const char* part : {"bin/dalcor", "bin/dalcor-cli", "libexec/dalcor/dalcor-cli-pdf"}) {
        // Also creates root itself, which need not exist yet. Each target must be new, because
        // copy_file by default refuses to overwrite.
        fs::create_directories((root / part).parent_path());
        fs::copy_file(build / part, root / part);
    }
    fs::copy(build / "share", root / "share", fs::copy_options::recursive);
    return root;
}

std::string read_text(const fs::path& path) {
    // Binary mode keeps the bytes as they are, which the digests depend on. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The manifest with the line of `name` replaced by `line` (none when empty), as one who
// changed a file would rewrite it.
void rewrite_manifest_line(const fs::path& root, const std::string& name, const std::string& line) {
    const fs::path manifest = root / "share/dalcor/manifest.sha256";
    std::istringstream lines(read_text(manifest));
    std::string text, each;
    while (std::getline(lines, each)) {
        // A manifest line is 64 hex digits, two spaces and the path, so the path starts at index
        // 66. The length test comes first because substr throws when its start is past the end. A
        // name that is not listed leaves the lines as they were.
        if (each.size() > 66 && each.substr(66) == name) {
            if (!line.empty()) {
                text += line + "\n";
            }
        } else {
            text += each + "\n";
        }
    }
    // The old text was read completely before this point, so truncating the file loses nothing.
    std::ofstream(manifest, std::ios::binary | std::ios::trunc) << text;
}

std::string manifest_line(const fs::path& root, const std::string& name) {
    // Hashes the file as it stands now, so it must be called after the change that the new line is
    // to cover.
    return dalcor::sha256_hex(read_text(root / name)) + "  " + name;
}

// What an installation changed together with its manifest cannot hide: the reference files
// and the case count are built into dalcor-cli, every file of the program's folders must be
// listed, and the manifest names nothing outside the installation.
TEST(CliValidateAnchorsTest, ChangesMadeWithTheManifestStillFail) {
    const std::string cases = "share/dalcor/validation/cases.json";
    const std::string study = "share/dalcor/validation/studies/worked-example.qv";
    // The changes capture the two paths above by reference, which holds because the rows are used
    // only within this test.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::string item;   // the installation item that fails
        std::string value;  // how its value begins
    } rows[] = {
        {"a case's figure and its manifest line changed together",
         [&](const fs::path& root) {
             json table = json::parse(std::ifstream(root / cases));
             table["cases"][0]["figures"][0]["expected"] = 1;
             std::ofstream(root / cases, std::ios::trunc) << table.dump(4);
             // The manifest now agrees with the edited table, so only the digest built into the
             // tool can still tell them apart.
             rewrite_manifest_line(root, cases, manifest_line(root, cases));
         },
         "file " + cases, "changed: SHA-256 "},
        {"the table cut to one case with its manifest line",
         [&](const fs::path& root) {
             json table = json::parse(std::ifstream(root / cases));
             // json::array keeps the one case inside an array. The expected value still begins
             // with 32 cases, the built-in count, although the table now holds 1.
             table["cases"] = json::array({table["cases"][0]});
             std::ofstream(root / cases, std::ios::trunc) << table.dump(4);
             rewrite_manifest_line(root, cases, manifest_line(root, cases));
         },
         "reference cases built in", "32 cases, cases.json SHA-256 "},
        {"a study changed and its manifest line deleted",
         [&](const fs::path& root) {
             std::ofstream(root / study, std::ios::app) << "\n";
             rewrite_manifest_line(root, study, "");
         },
         "file " + study, "not in the manifest"},
        {"an extra file",
         [&](const fs::path& root) {
             std::ofstream(root / "share/dalcor/validation/studies/extra.qv") << "extra\n";
         },
         "unlisted file share/dalcor/validation/studies/extra.qv", "not in the manifest"},
        {"a file outside the installation",
         [&](const fs::path& root) {
             // The root is the folder "install" inside the row's temporary folder, so this file
             // lands beside it and is removed with it.
             std::ofstream(root.parent_path() / "outside.txt") << "outside\n";
             // The digest is correct for the file's content, so the entry can fail only for where
             // its path leads.
             std::ofstream(root / "share/dalcor/manifest.sha256", std::ios::app)
                 << dalcor::sha256_hex("outside\n") << "  ../outside.txt\n";
         },
         "file ../outside.txt", "outside the installation: refused"},
    };
    for (const auto& row : rows) {
        QTemporaryDir dir;
        const fs::path root = fresh_copy(fs::path(dir.path().toStdString()) / "install");
        row.change(root);
        // Runs the copy's own tool, so that the changed installation is the one examined.
        const Validation run = validate(root / "bin/dalcor-cli");
        EXPECT_EQ(run.status, 1) << row.name;
        const json* failed = item(run.record, row.item);
        ASSERT_NE(failed, nullptr) << row.name << run.record["installation"].dump(2);
        EXPECT_EQ((*failed)["pass"], false) << row.name;
        EXPECT_TRUE((*failed)["value"].get<std::string>().starts_with(row.value))
            << row.name << ": " << (*failed)["value"];
    }
}

// The record says what it checked beyond the manifest and what it cannot see; figure paths
// count array places from 1 ("tissues.1.sensitivity.censored_fit.slope" is the first tissue's).
TEST_F(CliValidateTest, TheRecordNamesItsAnchorsAndLimits) {
    const Validation run = validate(DALCOR_CLI);
    ASSERT_EQ(run.status, 0) << run.err;
    const json* built_in = item(run.record, "reference cases built in");
    const json* package = item(run.record, "package record");
    const json* limits = item(run.record, "not detected");
    ASSERT_TRUE(built_in && package && limits) << run.record["installation"].dump(2);
    // Ties the count built into the tool to the number of cases that were really run, without
    // writing the number here.
    EXPECT_TRUE((*built_in)["value"].get<std::string>().starts_with(
        std::to_string(run.record["cases"].size()) + " cases, cases.json SHA-256 "));
    EXPECT_TRUE((*limits)["value"].get<std::string>().starts_with("a changed dalcor-cli itself"));
    int censored_figures = 0;
    for (const json& c : run.record["cases"]) {
        for (const json& figure : c["figures"]) {
            if (figure["name"].get<std::string>().starts_with("tissues.1.sensitivity.")) {
                ++censored_figures;
                EXPECT_EQ(figure["pass"], true) << figure["name"];
            }
        }
    }
    // Guards the loop above, which would pass without a single check if no figure had this prefix.
    EXPECT_GT(censored_figures, 0);
}

TEST_F(CliValidateTest, WritesTheRecordAsAPdf) {
    const fs::path pdf = root_ / "record.pdf";
    // The user is the login name of the account, not what the environment claims.
    const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
    // The child process inherits this environment, so a tool that trusted these variables would
    // print the false name.
    qputenv("USER", "claimed-by-the-environment");
    qputenv("LOGNAME", "claimed-by-the-environment");
    const Validation run = validate(DALCOR_CLI, {"--pdf", QString::fromStdString(pdf.string())});
    // Put back before the first ASSERT, which would leave the test early and let the false name
    // reach later tests.
    qputenv("USER", user);
    qputenv("LOGNAME", logname);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.record["pass"], true) << "--json still writes the record";
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf.string())});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("PDF/A-1b"));
    QProcess text;
    // The dash sends the text to standard output instead of a file.
    text.start("pdftotext", {QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* part :
         {"Manifest SHA-256", "Cases built in", "Not detected", "Operating system", "Installation",
          "results.slope", "Performed by", "Reviewed by", "validation passed: "}) {
        EXPECT_TRUE(out.contains(part)) << part;
    }
    QProcess layout;
    // Read a second time with -layout, which keeps a label and its value on one line, as the
    // pattern for the user's line needs.
    layout.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(layout.waitForFinished(30000));
    const QString name = QString::fromStdString(dalcor::login_name());
    const QRegularExpression user_line(QStringLiteral("\\nUser +(\\S+)\\n"));
    const auto match = user_line.match(QString::fromUtf8(layout.readAllStandardOutput()));
    ASSERT_TRUE(match.hasMatch());
    // An account without a login name is printed as "unknown", so the test also holds where none
    // can be found.
    EXPECT_EQ(match.captured(1), name.isEmpty() ? QStringLiteral("unknown") : name);
    EXPECT_NE(match.captured(1), "claimed-by-the-environment");
}

// The comparison: whole numbers in the output equal the same value written with a fraction,
// relative bounds are inclusive, and null, texts and true/false match only exactly.
TEST(ValidateFigureTest, ComparesByKindAndTolerance) {
    using dalcor::cli::figure_passes;
    using dalcor::cli::parse_tolerance;
    // For 100 and "relative 1e-9" the bound is 1e-7: a difference of 1e-7 passes and 1.1e-7 does
    // not. For "absolute 5e-5", 0.50004 is off by 4e-5 and passes. A trailing space makes a text
    // differ, and false is not 0.
    const struct {
        json expected, obtained;
        const char* tolerance;
        bool pass;
    } rows[] = {
        {7, 7.0, "exact", true},
        {6.269999999999911, 6.27, "exact", false},
        {100.0, 100.0000001, "relative 1e-9", true},
        {100.0, 100.00000011, "relative 1e-9", false},
        {0.5, 0.50004, "absolute 5e-5", true},
        {nullptr, 0, "exact", false},
        {nullptr, nullptr, "relative 1e-9", true},
        {"(p>0.05)", "(p>0.05) ", "exact", false},
        {false, 0, "exact", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(figure_passes(row.expected, row.obtained, parse_tolerance(row.tolerance)),
                  row.pass)
            << row.expected << " " << row.obtained << " " << row.tolerance;
    }
    // An unknown word and a negative bound are both reported through the error text, not by an
    // exception.
    EXPECT_FALSE(parse_tolerance("about 1e-9").error.empty());
    EXPECT_FALSE(parse_tolerance("relative -1").error.empty());
}

}  // namespace
