#include "data/filereader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "data/csv/csvimport.h"
#include "data/datafile.h"
#include "data/study/studyfile.h"
#include "support/tempfolder.h"

// The one reader of ".qv" and CSV files: what it says when there is no file to read, in the
// same words for both formats.
namespace dalcor {
namespace {

namespace fs = std::filesystem;

class FileReaderTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path();
    }
    // The reason both readers give for `path`; they must agree.
    std::string reason(const fs::path& path) {
        DataSet d;
        const auto qv = read_data_file(path, d);
        const auto csv = read_csv_file(path);
        EXPECT_FALSE(qv.has_value());
        EXPECT_EQ(qv.error().reason, csv.error()) << path;
        return qv.error().reason;
    }
    test::TempFolder dir_;
    fs::path folder_;
};

TEST_F(FileReaderTest, SaysWhyThereIsNoFileToRead) {
    const fs::path loop = folder_ / "loop.qv";
    fs::create_symlink("loop.qv", loop);
    EXPECT_EQ(reason(loop),
              "the file is a symbolic link that leads round in a loop and never to a file");
    EXPECT_EQ(reason(folder_ / "missing.qv"), "the file does not exist");
    EXPECT_EQ(reason(folder_ / "missing" / "study.qv"), "the file does not exist");
    EXPECT_EQ(reason(folder_), "this is a folder, not a file");
    EXPECT_EQ(reason(""), "no file name was given");

    DataSet d;
    EXPECT_FALSE(read_data_file(loop, d).error().missing) << "a loop is not told as a missing file";
    EXPECT_TRUE(read_data_file(folder_ / "missing.qv", d).error().missing);
}

// A FIFO without a writer would block an open for ever: it is refused by its type.
TEST_F(FileReaderTest, RefusesAFifoWithoutWaitingForIt) {
    const fs::path fifo = folder_ / "fifo.qv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(reason(fifo), "this is no ordinary file");
}

// A file longer than the limit is told apart from a missing one, so that the study file can say
// it in its own words; the size is looked at before anything is read.
TEST_F(FileReaderTest, TellsAFileLongerThanTheLimitApart) {
    const fs::path big = folder_ / "big.dalcor";
    { std::ofstream(big) << "0123456789"; }
    const auto read = read_file_bytes(big, 4);
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().too_long);
    EXPECT_FALSE(read.error().missing);
    EXPECT_TRUE(read_file_bytes(big, 10));
    EXPECT_FALSE(read_file_bytes(folder_ / "missing.qv", 4).error().too_long);

    fs::resize_file(big, study::kMaxStudyFileBytes + 1);
    EXPECT_EQ(study::read_study_file(big).error(), "the file is too large for a study file");
}

// Running as root reads every file, so the causes the system gives are checked as it gives them.
TEST(FileReader, TellsTheCauseTheSystemGives) {
    const auto reason = [](std::errc code) {
        return unreadable_reason(std::make_error_code(code));
    };
    EXPECT_EQ(reason(std::errc::permission_denied),
              "permission denied: the file may not be read with the rights of this user");
    EXPECT_EQ(reason(std::errc::too_many_symbolic_link_levels),
              "the file is a symbolic link that leads round in a loop and never to a file");
    EXPECT_EQ(reason(std::errc::io_error), "the file cannot be opened: Input/output error");
}

}  // namespace
}  // namespace dalcor
