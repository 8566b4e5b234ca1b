#include <QFile>

#include "data/study/studyfile.h"
#include "study_fixture.h"
#include "ui/shell/startfile.h"
#include "ui/shell/startwindow.h"
#include "ui/study/studyentry.h"

namespace dalcor::test {
namespace {

class StudyFilesTest : public StudyFixture {
  public:
    void write_bytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray bytes_of(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
    // The examples' study, changed by an MRL edit and not yet saved.
    StudyWindow* changed_window() {
        StudyWindow* window = window_with_examples();
        EXPECT_FALSE(window->model()->set_mrl(0, 0.25));
        EXPECT_TRUE(window->is_changed());
        return window;
    }
};

// "save study as..." adds the extension, asks before replacing another file (No keeps it byte
// for byte), and the saved file reads back as the study shown.
TEST_F(StudyFilesTest, SaveAsAddsTheExtensionAndAsksBeforeReplacing) {
    StudyWindow* window = changed_window();
    const QString other = folder.filePath("other.dalcor");
    write_bytes(other, "not a study");

    prompts.choose(folder.filePath("other"));
    prompts.reply(MessageAnswer::No);
    EXPECT_FALSE(window->save_study_as());
    EXPECT_EQ(prompts.messages(), QStringList{"file exists: replace it?"});
    EXPECT_EQ(prompts.last_message()->buttons, MessageButtons::YesNo);
    EXPECT_EQ(bytes_of(other), "not a study");
    EXPECT_TRUE(window->is_changed());

    prompts.choose(folder.filePath("other"));
    prompts.reply(MessageAnswer::Yes);
    EXPECT_TRUE(window->save_study_as());
    EXPECT_FALSE(window->is_changed());
    EXPECT_EQ(window->path(), other);
    const auto read = study::read_study_file(other.toStdString());
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, window->model()->study());
    EXPECT_EQ(read->tissues[0].mrl, 0.25);

    // Saving again over its own file asks nothing.
    window->model()->set_mrl(0, 0.3);
    prompts.clear_records();
    EXPECT_TRUE(window->save_study());
    EXPECT_TRUE(prompts.records().empty());
}

// A save that fails says why and keeps the study changed, under its old name.
TEST_F(StudyFilesTest, FailedSaveKeepsTheStudyChanged) {
    StudyWindow* window = changed_window();
    const QString before = window->path();
    prompts.choose(folder.filePath("missing/folder/study.dalcor"));
    EXPECT_FALSE(window->save_study_as());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("file could not be saved!!!\n"))
        << prompts.messages()[0].toStdString();
    EXPECT_EQ(window->path(), before);
    EXPECT_TRUE(window->is_changed());
    prompts.reply(MessageAnswer::No);  // closing the changed study asks to save it
}

// Closing a changed study asks Yes/No/Cancel: Cancel keeps the window, No drops the changes,
// Yes saves first.
TEST_F(StudyFilesTest, ClosingAChangedStudyAsksToSaveIt) {
    const struct {
        MessageAnswer answer;
        bool closes;
        bool saved;
    } cases[] = {{MessageAnswer::Cancel, false, false},
                 {MessageAnswer::No, true, false},
                 {MessageAnswer::Yes, true, true}};
    for (const auto& c : cases) {
        StudyWindow* window = changed_window();
        const QByteArray before = bytes_of(window->path());
        prompts.clear_records();
        prompts.reply(c.answer);
        window->close();
        flush_deletes();
        EXPECT_EQ(prompts.messages(), QStringList{"the study has changed: save it??"});
        EXPECT_EQ(prompts.last_message()->buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(windows.is_open(study_names::kStudyWindow), !c.closes);
        const auto read = study::read_study_file(folder.filePath("examples.dalcor").toStdString());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->tissues[0].mrl, c.saved ? 0.25 : 0.5);
        if (!c.closes) {
            EXPECT_EQ(bytes_of(window->path()), before);
            prompts.reply(MessageAnswer::No);
            window->close();
            flush_deletes();
        }
    }
}

// "open study..." over a changed study asks first; Cancel keeps the study and asks no file. A
// file that is no study is refused with its reason and the study stays.
TEST_F(StudyFilesTest, OpeningAnotherStudyAsksAndRefusesBadFiles) {
    StudyWindow* window = changed_window();
    prompts.reply(MessageAnswer::Cancel);
    trigger(window, study_names::kOpenStudy);
    EXPECT_EQ(window->model()->study().tissues[0].mrl, 0.25);

    const QString bad = folder.filePath("bad.dalcor");
    write_bytes(bad, R"({"format": "dalcor-study", "version": 99})");
    prompts.clear_records();
    prompts.reply(MessageAnswer::No);
    prompts.choose(bad);
    trigger(window, study_names::kOpenStudy);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[1].startsWith("file is not a valid study file!!!\n"))
        << prompts.messages()[1].toStdString();
    EXPECT_EQ(window->model()->rowCount(), 3);
    EXPECT_EQ(window->model()->study().tissues[0].mrl, 0.25);
    prompts.reply(MessageAnswer::No);  // still changed when the test closes it
}

// From the Results window's File menu and from the command line (`dalcor FILE.dalcor`); a file that
// cannot be read leaves no empty study window behind.
TEST_F(StudyFilesTest, ResultsWindowOpensAStudy) {
    const QString path = folder.filePath("examples.dalcor");
    ASSERT_TRUE(study::write_study_file(path.toStdString(), examples_study()));
    windows.open(names::kResultsWindow);
    prompts.choose(path);
    trigger(names::kResultsWindow, study_names::kOpenStudy);
    auto* window = windows.find_as<StudyWindow>(study_names::kStudyWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->model()->rowCount(), 3);
    EXPECT_EQ(window->windowTitle(), "study - examples.dalcor[*]");
    window->close();
    flush_deletes();

    // `dalcor examples.dalcor`: "Continue" opens the Results window and the study beside it.
    windows.close_all();
    flush_deletes();
    auto* start = open_as<StartWindow>(names::kStartWindow);
    ASSERT_NE(start, nullptr);
    start->set_start_file(read_start_arguments({path}, QDir::currentPath()).file);
    trigger(start, names::kContinue);
    flush_deletes();
    EXPECT_TRUE(windows.is_open(names::kResultsWindow));
    window = windows.find_as<StudyWindow>(study_names::kStudyWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->path(), path);
    EXPECT_EQ(state.data.ntot, 0);  // the Results window holds no data set of it
    window->close();
    flush_deletes();

    open_study_file(context, folder.filePath("missing.dalcor"));
    flush_deletes();
    EXPECT_FALSE(windows.is_open(study_names::kStudyWindow));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith("file is not a valid study file!!!"));
    EXPECT_TRUE(is_study_file_name("A.DALCOR"));
    EXPECT_FALSE(is_study_file_name("a.qv"));
}

}  // namespace
}  // namespace dalcor::test
