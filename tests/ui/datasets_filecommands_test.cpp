/*
 * Checks saving, opening and starting data sets as the user meets them, and the lists a file is
 * picked from. A test scripts the answers to the coming questions, starts a command, and then
 * compares the recorded prompts, the shared state, the window's boxes or the bytes on disk.
 * Answers have to be queued before the command, which uses them up while it runs. The path in the
 * state and the flag path_holds_data together tell whether a save is silent or asks for a name.
 * The browser tests at the end need none of this: they send mouse clicks to lists in a plain
 * window.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QStyleOptionViewItem>

#include "data/numbertext.h"
#include "datasets_fixture.h"
#include "graphics/canvas.h"
#include "graphics/resultsgraph.h"
#include "support/filebytes.h"
#include "ui/datasets/filecommands.h"
#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"
#include "ui/shell/filebrowser.h"

namespace dalcor::test {
namespace {

class FileCommandsTest : public DataSetsFixture {
  protected:
    // Three groups of two animals at times 1, 2 and 4, so each test starts with ntot 6 and gtot 3.
    FileCommandsTest() { make_data_set({{10, 8}, {5, 4}, {1, 2}}, {1, 2, 4}); }

    // Called directly for open_chosen_file and save_after_entry; the other commands are started
    // through trigger(). Both ways work on the fixture's state, so a test can mix them.
    FileCommands files{context};
};

struct SaveAsCase {
    const char* name;
    // Names typed one after the other, relative to the scratch folder; an empty one is a cancel.
    QStringList answers;
    int refusals;            // "extension must be (.qv) !!!" shown
    const char* written;     // the file written, empty for none
    const char* final_path;  // DataSet.path afterwards, relative to the folder; "" = unchanged
};

class SaveAsExtension : public FileCommandsTest,
                        public ::testing::WithParamInterface<SaveAsCase> {};

// Runs one dialogue per row. The loop over the records follows the proposed name: for a.qV, b.txt,
// c.QV the three questions must propose old.qv, a.qV and b.txt in turn.
TEST_P(SaveAsExtension, AcceptsOnlyDotQvInOneCaseAndAsksAgain) {
    const SaveAsCase& c = GetParam();
    state.data.path = scratch("old.qv");
    QStringList answers;
    for (const QString& answer : c.answers) {
        // A cancel has to stay empty; with the folder put before it, it would count as a typed
        // name.
        answers << (answer.isEmpty() ? answer
                                     : QString::fromStdString(scratch(answer.toStdString())));
    }
    prompts.answers(answers);
    trigger(results, names::kSaveFileAs);

    EXPECT_TRUE(prompts.script_done());
    EXPECT_EQ(prompts.messages().count("extension must be (.qv) !!!"), c.refusals);
    // The total equals the refusals, so no other message, such as a failed save, may appear beside
    // them.
    EXPECT_EQ(prompts.messages().size(), c.refusals);
    // Every question after a refusal proposes the refused name.
    QString expected_default = QString::fromStdString(scratch("old.qv"));
    int index = 0;
    for (const PromptRecord& record : prompts.records()) {
        if (record.kind == PromptRecord::Kind::Ask) {
            EXPECT_EQ(record.title, "name");
            EXPECT_EQ(record.default_answer, expected_default);
            // The index moves only on questions, not on messages, so it stays in step with the
            // scripted answers.
            expected_default = answers[index++];
        } else {
            EXPECT_EQ(record.title, "program-message");
            EXPECT_EQ(record.icon, MessageIcon::Question);
        }
    }
    // old.qv is only a path and was never written, so the folder may hold the accepted file and
    // nothing else: a refused name must leave no file behind.
    const QStringList on_disk = QDir(folder.path()).entryList(QDir::Files);
    if (*c.written) {
        EXPECT_EQ(on_disk, QStringList{c.written});
        EXPECT_EQ(file_bytes(scratch(c.written)), data_file_text(state.data));
        EXPECT_TRUE(state.flags.path_holds_data);
    } else {
        EXPECT_TRUE(on_disk.isEmpty());
    }
    const std::string path = *c.final_path ? scratch(c.final_path) : scratch("old.qv");
    EXPECT_EQ(state.data.path, path);
}

// All capitals and all small letters pass, a mix such as .Qv does not. In short_then_cancel the
// refused "ab" stays as the path although nothing is written, while a cancel at the first question
// leaves old.qv in place. The lambda turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveAsExtension,
    ::testing::Values(SaveAsCase{"upper_case", {"DATA.QV"}, 0, "DATA.QV", "DATA.QV"},
                      SaveAsCase{"lower_case", {"data.qv"}, 0, "data.qv", "data.qv"},
                      SaveAsCase{
                          "mixed_case_then_good", {"data.Qv", "data.qv"}, 1, "data.qv", "data.qv"},
                      SaveAsCase{"short_then_cancel", {"ab", ""}, 1, "", "ab"},
                      SaveAsCase{"two_refusals", {"a.qV", "b.txt", "c.QV"}, 2, "c.QV", "c.QV"},
                      SaveAsCase{"cancel", {""}, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommandsTest, NothingToSaveWithoutADataSet) {
    // The limit is not zero: a single animal already counts as nothing to save, and both commands
    // stop before asking for a name.
    state.data.ntot = 1;
    trigger(results, names::kSaveFile);
    trigger(results, names::kSaveFileAs);
    EXPECT_EQ(prompts.messages(),
              (QStringList{"there is nothing to save!!!", "there is nothing to save!!!"}));
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST_F(FileCommandsTest, SaveFileWritesSilentlyToTheFileTheDataCameFrom) {
    state.data.path = scratch("study.qv");
    // This flag, not the path alone, is what lets a save go ahead without a question. It is set by
    // hand here, as the file does not exist before the command writes it.
    state.flags.path_holds_data = true;
    state.data.conc[1][1] = 0.25;
    trigger(results, names::kSaveFile);
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_EQ(file_bytes(scratch("study.qv")), data_file_text(state.data));
}

TEST_F(FileCommandsTest, SaveFileBeforeAnyNameAsksForOne) {
    // With no path there is nothing to propose, so the question's default is empty too.
    state.data.path.clear();
    prompts.answer(QString::fromStdString(scratch("first.qv")));
    trigger(results, names::kSaveFile);
    ASSERT_EQ(prompts.asked(), QStringList{"enter datasetname"});
    EXPECT_EQ(prompts.records().front().default_answer, "");
    EXPECT_EQ(file_bytes(scratch("first.qv")), data_file_text(state.data));

    // From now on the data belong to that file.
    prompts.clear_records();
    // The first save must have set both the path and the flag, or this one would ask again.
    trigger(results, names::kSaveFile);
    EXPECT_TRUE(prompts.records().empty());
}

// The fault this guards against: "new file" keeps the previous study's path, so a plain save
// would overwrite that study with the new data set.
TEST_F(FileCommandsTest, NewDataSetNeverOverwritesThePreviousStudyUnasked) {
    const std::string previous = scratch("previous.qv");
    ASSERT_TRUE(write_data_file(previous, state.data).has_value());
    // The old study's bytes are kept for comparison. The new data, 3 and 2 in each group, differ
    // from the fixture's 10, 8, 5, 4, 1, 2, so an overwrite would show.
    const std::string kept = file_bytes(previous);
    // Reading the file sets path_holds_data, so at this point a plain save would be silent; "new
    // file" has to end that.
    files.open_chosen_file(folder.path(), "previous.qv");
    ASSERT_TRUE(state.flags.path_holds_data);

    trigger(results, names::kNewFile);
    QWidget* input = windows.find(names::kNewDataDialog);
    // Six animals in three groups of two: the group sizes typed below add up to the total.
    type(input, names::kText14, "6");
    type(input, names::kText15, "3");
    for (int g = 0; g < 3; ++g) {
        type(input, QString::fromStdString(names::group_size_box(g + 1)), "2");
    }
    click(input, names::kCommand1);
    QWidget* grid = windows.find(names::kRawDataWindow);
    for (int g = 1; g <= 3; ++g) {
        type(grid, QString::fromStdString(names::time_box(g)), QString::number(g));
        type(grid, QString::fromStdString(names::concentration_box(g, 1)), "3");
        type(grid, QString::fromStdString(names::concentration_box(g, 2)), "2");
    }
    // No to saving after entry leaves the new data in memory only, while the path still names the
    // previous study. That is the state in which a silent save would do the damage.
    prompts.reply(MessageAnswer::No);
    click(grid, names::kCommand1);
    EXPECT_EQ(field(names::kText18), "previous.qv");

    prompts.clear_records();
    // An empty answer cancels. The previous path may be proposed as the default, but the file must
    // keep its bytes.
    prompts.answer("");
    trigger(results, names::kSaveFile);
    ASSERT_EQ(prompts.asked(), QStringList{"enter datasetname"});
    EXPECT_EQ(prompts.records().front().default_answer, QString::fromStdString(previous));
    EXPECT_EQ(file_bytes(previous), kept);

    // The proposed name is another study's file: it is replaced only once the user says so.
    prompts.clear_records();
    prompts.answer(QString::fromStdString(previous));
    prompts.reply(MessageAnswer::Yes);
    trigger(results, names::kSaveFile);
    EXPECT_EQ(prompts.messages(), QStringList{"file exists: replace it?"});
    EXPECT_EQ(prompts.last_message()->buttons, MessageButtons::YesNo);
    EXPECT_EQ(file_bytes(previous), data_file_text(state.data));
}

TEST_F(FileCommandsTest, FailedSaveKeepsTheProgramAndTheFolder) {
    // A folder that already has the chosen name makes the write fail, whatever rights the test
    // runs with.
    QDir(folder.path()).mkdir("taken.qv");
    prompts.answer(QString::fromStdString(scratch("taken.qv")));
    trigger(results, names::kSaveFileAs);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().front().startsWith("file could not be saved!!!"));
    EXPECT_EQ(prompts.last_message()->title, "program-message");
    EXPECT_TRUE(QFileInfo(folder.filePath("taken.qv")).isDir());
    // Path and flag part here: the path takes the name that was tried, while the flag says that no
    // file holds the data. The next save relies on the flag and asks again.
    EXPECT_EQ(state.data.path, scratch("taken.qv"));
    EXPECT_FALSE(state.flags.path_holds_data);

    // "save file" then asks again instead of failing silently.
    prompts.clear_records();
    prompts.answer("");
    trigger(results, names::kSaveFile);
    EXPECT_EQ(prompts.asked(), QStringList{"enter datasetname"});
}

TEST_F(FileCommandsTest, FailedSaveAfterEntryKeepsTheGridOpen) {
    prompts.reply(MessageAnswer::Yes);
    // The parent folder does not exist, so the write fails after the name itself was accepted.
    prompts.answer(QString::fromStdString(scratch("missing-folder/x.qv")));
    QWidget* grid = windows.open(names::kRawDataWindow);
    click(grid, names::kCommand1);
    // The first message is the question whether to save, the second the failure. The grid has to
    // stay open after it, so that the typed values are not lost.
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[1].startsWith("file could not be saved!!!"));
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
}

TEST_F(FileCommandsTest, SaveAfterEntryWritesUnderTheTypedName) {
    prompts.reply(MessageAnswer::Yes);
    prompts.answer(QString::fromStdString(scratch("entry.QV")));
    EXPECT_TRUE(files.save_after_entry());
    // The title is spelled differently from command to command: "Program message" here,
    // "program-message" for save as, "program message" for a failed read. The tests compare the
    // exact text, so making them alike in the program breaks them.
    EXPECT_EQ(prompts.records()[0].title, "Program message");
    EXPECT_EQ(prompts.records()[0].icon, MessageIcon::None);
    EXPECT_EQ(prompts.records()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(file_bytes(scratch("entry.QV")), data_file_text(state.data));
    EXPECT_EQ(field("Text18"), "entry.QV");
}

// Opening drops the data, the correction factor, tmax and the results, but keeps the MRL. Each
// value is first set to something other than its reset value, so that a reset which did nothing
// would be noticed.
TEST_F(FileCommandsTest, OpenFileResetsAndShowsTheListsAtTheCurrentFolder) {
    state.settings.factor = 2;
    state.settings.mrl = 0.5;
    state.settings.tmax = 80;
    state.flags.analysed = true;
    results->set_field(names::kText9, " 2");
    results->set_field(names::kText1, "9");
    state.data.path = scratch("old.qv");
    results->refresh_dataset_field();
    ASSERT_EQ(field(names::kText18), "old.qv");
    trigger(results, names::kOpenFile);
    EXPECT_EQ(state.data.ntot, 0);
    EXPECT_EQ(state.data.gtot, 0);
    EXPECT_EQ(state.settings.factor, 1);
    EXPECT_EQ(state.settings.tmax, 50);
    EXPECT_EQ(state.settings.mrl, 0.5);
    EXPECT_FALSE(state.flags.analysed);
    EXPECT_EQ(field(names::kText9), " 1");
    // Numbers are shown with a leading space and no zero before the point: 0.5 becomes " .5".
    EXPECT_EQ(field(names::kText16), " .5");
    EXPECT_EQ(field(names::kText1), "");
    EXPECT_EQ(field(names::kText18), "");
    auto* drives = results->findChild<QComboBox*>(names::kDrive1);
    auto* folders = results->findChild<QListWidget*>(names::kDir1);
    ASSERT_TRUE(drives && folders);
    // isVisibleTo asks whether the list would show if the window did, so the test need not show
    // the window.
    EXPECT_TRUE(drives->isVisibleTo(results));
    EXPECT_TRUE(folders->isVisibleTo(results));
    EXPECT_EQ(folders->toolTip(), QDir::toNativeSeparators(QDir::currentPath()));
}

TEST_F(FileCommandsTest, ChosenFileIsReadShownAndDrawn) {
    ASSERT_TRUE(write_data_file(scratch("good.qv"), state.data).has_value());
    // The command empties the data set first, so the 6 animals found below can only have come from
    // the file.
    trigger(results, names::kOpenFile);
    files.open_chosen_file(folder.path(), "good.qv");
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_EQ(state.data.path, QDir::toNativeSeparators(folder.filePath("good.qv")).toStdString());
    EXPECT_EQ(state.data.ntot, 6);
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once);
    EXPECT_FALSE(state.flags.start_state);
    EXPECT_EQ(state.flags.draw_fit, DrawFit::AfterRead);
    EXPECT_EQ(field(names::kText18), "good.qv");
    EXPECT_EQ(field(names::kText15), "3");
    EXPECT_FALSE(results->picture()->canvas().display_list().empty());
}

// After "open file" and "new file" the graph is what any redraw of it shows: the axes, without
// the points and fitted curves of the data set that is gone.
TEST_F(FileCommandsTest, OpenAndNewFileRedrawTheGraphWithoutThePreviousData) {
    // Each round analyses the example anew, as the command before it has emptied the data.
    for (const char* command : {names::kOpenFile, names::kNewFile}) {
        SCOPED_TRACE(command);
        analyse_example_by_menu();
        results->draw_graph();
        const auto circles = [this] {
            int found = 0;
            for (const DrawOp& op : results->picture()->canvas().display_list()) {
                // The comparison adds 1 for a circle and 0 for any other operation.
                found += op.kind == DrawOp::Kind::Circle;
            }
            return found;
        };
        // Without circles beforehand, finding none after the command would prove nothing.
        ASSERT_GT(circles(), 0);
        trigger(results, command);
        EXPECT_EQ(circles(), 0);
        Canvas redrawn;
        // Draws the same state on a second canvas as the yardstick. Only the number of operations
        // is compared, which is enough to notice leftovers from the old data.
        ResultsGraph(state, redrawn).draw_results_graph();
        EXPECT_EQ(results->picture()->canvas().display_list().size(),
                  redrawn.display_list().size());
        windows.close(names::kNewDataDialog);
    }
}

struct ReadFailureCase {
    const char* name;
    const char* bytes;  // null: no file at all
    const char* message;
};

class ReadFailure : public FileCommandsTest,
                    public ::testing::WithParamInterface<ReadFailureCase> {};

// A failed read must not leave half a data set: the counts are back at 0, the path is not marked
// as holding data, and the graph is empty, without even the axes that "open file" draws.
TEST_P(ReadFailure, LeavesTheDataSetEmptyAndTheGraphCleared) {
    const ReadFailureCase& c = GetParam();
    // A null text creates no file, which gives the row for a missing one; otherwise the QFile is
    // closed at the end of the block, so its bytes are on disk before the program reads them.
    if (c.bytes) {
        QFile file(folder.filePath("bad.qv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
    }
    results->draw_graph();
    trigger(results, names::kOpenFile);
    files.open_chosen_file(folder.path(), "bad.qv");
    ASSERT_EQ(prompts.messages().size(), 1);
    // Only the start is compared, so the message may go on with further detail.
    EXPECT_TRUE(prompts.messages().front().startsWith(c.message))
        << prompts.messages().front().toStdString();
    EXPECT_EQ(prompts.last_message()->title, "program message");
    EXPECT_EQ(state.data.ntot, 0);
    EXPECT_EQ(state.data.gtot, 0);
    EXPECT_EQ(state.flags.draw_fit, DrawFit::AfterRead);
    EXPECT_FALSE(state.flags.path_holds_data);
    EXPECT_TRUE(results->picture()->canvas().display_list().empty());
    EXPECT_EQ(field(names::kText14), "");
}

// Both texts begin with four title lines, followed by ntot and gtot: 6 and 3 in one, 16 and 8 in
// the other.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadFailure,
    ::testing::Values(ReadFailureCase{"missing", nullptr, "file does not exist"},
                      ReadFailureCase{"cut_short", "E\r\nD\r\nS\r\nT\r\n 6 \r\n 3 \r\n 2 \r\n",
                                      "file is not a valid data file!!!"},
                      ReadFailureCase{"eight_groups", "E\r\nD\r\nS\r\nT\r\n 16 \r\n 8 \r\n",
                                      "file is not a valid data file!!!"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the drive, folder and file lists

class FileBrowserTest : public ::testing::Test {
  protected:
    FileBrowserTest() {
        QDir dir(folder.path());
        dir.mkdir("inner");
        // The names try the filter: three spellings of .qv, another extension, and "eqv", which
        // ends in the right letters but has no dot.
        for (const char* name : {"a.qv", "B.QV", "c.Qv", "d.txt", "eqv"}) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QFile(dir.filePath("inner/deep.qv")).open(QIODevice::WriteOnly);
        window.resize(300, 400);
        // attach() is given only the window, so the lists must carry these names before a test
        // calls it.
        drives->setObjectName(names::kDrive1);
        folders->setObjectName(names::kDir1);
        files->setObjectName(names::kFile1);
        folders->setGeometry(0, 30, 300, 150);
        files->setGeometry(0, 190, 300, 200);
        // Shown because the tests click at positions, which need lists that are laid out.
        window.show();
    }

    static QStringList texts(const QListWidget* list) {
        QStringList result;
        for (int i = 0; i < list->count(); ++i) {
            result << list->item(i)->text();
        }
        return result;
    }

    // Goes to an entry as a user would, by click and double-click. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    static void activate(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // The click position is taken in viewport coordinates, so the entry has to be scrolled
        // into view before its rectangle is read.
        list->scrollToItem(found.front());
        QApplication::processEvents();
        const QPoint centre = list->visualItemRect(found.front()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }

    QTemporaryDir folder;
    QWidget window;
    // The window is declared before the lists because they need it as their parent; it also
    // deletes them, so the fixture does not.
    QComboBox* drives = new QComboBox(&window);
    QListWidget* folders = new QListWidget(&window);
    QListWidget* files = new QListWidget(&window);
};

TEST_F(FileBrowserTest, ListsDataFilesWhateverTheCaseAndWalksFolders) {
    FileBrowser* browser = FileBrowser::attach(&window);
    ASSERT_NE(browser, nullptr);
    // A second attach must return the same browser, or two would answer each click.
    EXPECT_EQ(FileBrowser::attach(&window), browser);
    browser->set_folder(folder.path());
    // Unlike "save file as", the list also takes the mixed-case c.Qv. The order ignores case, so
    // B.QV stands between a.qv and c.Qv.
    EXPECT_EQ(texts(files), (QStringList{"a.qv", "B.QV", "c.Qv"}));
    EXPECT_EQ(texts(folders).last(), "inner");

    activate(folders, "inner");
    EXPECT_EQ(browser->folder(), folder.filePath("inner"));
    EXPECT_EQ(texts(files), QStringList{"deep.qv"});
    // The parent is itself an entry of the folder list, under its plain name, so the way up is a
    // double-click like the way down.
    activate(folders, QDir(folder.path()).dirName());
    EXPECT_EQ(browser->folder(), QDir(folder.path()).absolutePath());

    QString chosen_folder, chosen_name;
    // The callback receives folder and name apart, in the order open_chosen_file takes them.
    browser->on_file_chosen = [&](const QString& f, const QString& n) {
        chosen_folder = f;
        chosen_name = n;
    };
    activate(files, "B.QV");
    EXPECT_EQ(chosen_name, "B.QV");
    EXPECT_EQ(chosen_folder, browser->folder());
}

// Where am I: the path from the root down, the current folder marked, then its folders.
TEST_F(FileBrowserTest, FolderListShowsThePathDownToTheFolderThenItsFolders) {
    // Beta and alpha check the sorting: comparing plain character codes would put the capital B
    // first, but alpha is expected before it.
    QDir(folder.path()).mkpath("inner/Beta");
    QDir(folder.path()).mkpath("inner/alpha");
    FileBrowser* browser = FileBrowser::attach(&window);
    const QString inner = QDir(folder.filePath("inner")).absolutePath();
    browser->set_folder(inner);

    QStringList ancestors;
    // Climbs from the folder to the root and puts each parent in front, so the list ends up
    // running from the root down.
    for (QDir dir(inner);; dir.cdUp()) {
        ancestors.prepend(dir.absolutePath());
        if (dir.isRoot()) {
            break;
        }
    }
    // The row of the current folder. For /tmp/x/inner the path has four entries, so depth is 3 and
    // the subfolders follow in rows 4 and 5.
    const int depth = static_cast<int>(ancestors.size()) - 1;
    const QStringList paths = ancestors + QStringList{inner + "/alpha", inner + "/Beta"};
    ASSERT_EQ(folders->count(), paths.size());
    for (int row = 0; row < folders->count(); ++row) {
        const QListWidgetItem* item = folders->item(row);
        EXPECT_EQ(item->data(Qt::UserRole).toString(), paths[row]) << row;
        // The second role holds the indent level. It grows by one per row down the path and then
        // stays: with depth 3, rows 4 and 5 both have level 4.
        EXPECT_EQ(item->data(Qt::UserRole + 1).toInt(), std::min(row, depth + 1)) << row;
        EXPECT_EQ(item->font().bold(), row == depth) << row;
        EXPECT_FALSE(item->icon().isNull()) << row;
    }
    EXPECT_EQ(texts(folders).front(), QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_EQ(folders->currentRow(), depth);
    EXPECT_EQ(folders->item(depth)->text(), "inner");
    // Each step down the path is drawn a step further in.
    const auto drawn_width = [this](int row) {
        QStyleOptionViewItem option;
        option.initFrom(folders);
        const QModelIndex index = folders->model()->index(row, 0);
        return folders->itemDelegate()->sizeHint(option, index).width() -
               QFontMetrics(folders->item(row)->font()).horizontalAdvance(index.data().toString());
    };
    EXPECT_LT(drawn_width(0), drawn_width(1));
    EXPECT_LT(drawn_width(depth - 1), drawn_width(depth));
    EXPECT_LT(drawn_width(depth), drawn_width(depth + 1));

    // A double-click goes to any folder of the path, or into a folder below.
    activate(folders, "alpha");
    EXPECT_EQ(browser->folder(), inner + "/alpha");
    EXPECT_EQ(folders->currentItem()->text(), "alpha");
    EXPECT_TRUE(texts(files).isEmpty());
    activate(folders, QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_EQ(browser->folder(), QDir::rootPath());
    EXPECT_EQ(folders->currentRow(), 0);
}

TEST_F(FileBrowserTest, DrivesAreTheRootsAndEachKeepsItsFolder) {
    FileBrowser* browser = FileBrowser::attach(&window);
    const QString inner = folder.filePath("inner");
    browser->set_folder(inner);
    const QStringList roots = FileBrowser::drive_roots();
    ASSERT_TRUE(roots.contains(QDir::rootPath()));
    EXPECT_EQ(drives->count(), roots.size());
    // The root's drive and the one holding the scratch folder may be the same entry; then choosing
    // it again must keep the folder.
    const int root = drives->findData(QDir::rootPath());
    const int home = drives->currentIndex();
    ASSERT_GE(root, 0);
    ASSERT_GE(home, 0);
    EXPECT_TRUE(inner.startsWith(drives->itemData(home).toString()));

    // Away to the root's drive and back: the drive returns to the folder last shown on it.
    emit drives->activated(root);
    emit drives->activated(home);
    EXPECT_EQ(browser->folder(), inner);

    // At a root the folder list begins with the root itself, and a gone folder falls back to
    // its parent.
    browser->set_folder(QDir::rootPath());
    EXPECT_EQ(folders->currentRow(), 0);
    EXPECT_EQ(texts(folders).front(), QDir::toNativeSeparators(QDir::rootPath()));
    // Neither "away" nor "gone" exists, so the browser has to climb two levels to reach inner.
    browser->set_folder(folder.filePath("inner/gone/away"));
    EXPECT_EQ(browser->folder(), inner);
}

// A window without the lists, or no window at all, gives a null pointer instead of an error, so
// callers must check the result before using it.
TEST_F(FileBrowserTest, WindowWithoutTheListsHasNoBrowser) {
    QWidget bare;
    EXPECT_EQ(FileBrowser::attach(&bare), nullptr);
    EXPECT_EQ(FileBrowser::attach(nullptr), nullptr);
}

}  // namespace
}  // namespace dalcor::test
