#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"
#include "uifixture.h"

// Thousands of random user steps across every window, with answers drawn from a list of hostile
// texts. After every step the records must still describe a data set the program can hold, no
// box may show "nan" or "inf", every drawing must be finite, and no real dialog may have opened.
namespace dalcor::test {
namespace {

namespace fs = std::filesystem;

const QStringList kWindowNames = {names::kStartWindow,         names::kDisclaimerWindow,
                                  names::kResultsWindow,       names::kNewDataDialog,
                                  names::kGeneralDataDialog,   names::kRawDataWindow,
                                  names::kCorrectedDataWindow, names::kTotalCurvePlot,
                                  names::kProbabilityPlot,     names::kDeviationPlot};

// The printer dialog is a real modal dialog of the system; the monkey never chooses it.
const QStringList kSkippedActions = {names::kPrintSetup};

// The boxes that hold free texts and the file name, which show whatever was typed.
const QStringList kFreeTextBoxes = {names::kText10, names::kText11, names::kText12, names::kText13,
                                    names::kText18};

int steps_from_environment() {
    const char* text = std::getenv("DALCOR_MONKEY_STEPS");
    const int steps = text ? std::atoi(text) : 0;
    return steps > 0 ? steps : 2000;
}

const QStringList& hostile_answers() {
    static const QStringList answers = {
        "",
        "abc",
        "1e308",
        "-1e308",
        "0",
        "-0",
        "nan",
        "inf",
        "-inf",
        "1,2,3",
        "&HFFFFFFFF",
        QString(10000, '9'),
        QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x90\x96 \xe4\xb8\xad"),
        "1e-308",
        "4.9e-324",
        "179769313486231570000000000000000000000000000000000",
        "0.000000000000000000000000000001",
        "99999999999999999999",
        "-1",
        " ",
        "1e",
        "&H",
        "2.5e+400"};
    return answers;
}

const QStringList& sensible_answers() {
    static const QStringList answers = {"0.5", "1",   "2",    "3",   "4", "5",  "10",
                                        "50",  "100", "0,25", "1.5", "7", "15", "0.01"};
    return answers;
}

// A fixed seed, so that a failure repeats; another may be given to explore further.
unsigned seed_from_environment() {
    const char* text = std::getenv("DALCOR_MONKEY_SEED");
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : 20240607u;
}

class MonkeyTest : public UiFixture {
  protected:
    MonkeyTest() : random_(seed_from_environment()) {
        previous_folder_ = QDir::currentPath();
        play_ = fs::path(play_folder_.path().toStdString());
        for (const fs::path& source :
             {fs::path(DALCOR_EXAMPLES), fs::path(DALCOR_FIXTURES) / "hostile",
              fs::path(DALCOR_FIXTURES) / "csv"}) {
            for (const auto& entry : fs::directory_iterator(source)) {
                if (entry.is_regular_file()) {
                    fs::copy_file(entry.path(), play_ / entry.path().filename(),
                                  fs::copy_options::overwrite_existing);
                    fs::permissions(play_ / entry.path().filename(),
                                    fs::perms::owner_read | fs::perms::owner_write);
                }
            }
        }
        // "open file" shows the current folder, and names typed without a folder land there.
        QDir::setCurrent(play_folder_.path());
        for (const char* name : {"m1.qv", "M2.QV", "study.qv", "other.qv"}) {
            names_ << name << QString::fromStdString((play_ / name).string());
        }
        prompts.ask_responder = [this](const PromptRecord& record) { return answer(record); };
        prompts.reply_responder = [this](const PromptRecord&) {
            return pick(2) == 0 ? MessageAnswer::Yes : MessageAnswer::No;
        };
        // The file dialogs of the CSV commands: a file of the play folder, a new one, or Cancel.
        prompts.file_responder = [this](const PromptRecord&) {
            const QStringList files = QDir(play_folder_.path()).entryList(QDir::Files);
            if (files.isEmpty() || pick(4) == 0) {
                return pick(2) == 0 ? QString() : play_folder_.filePath("export.csv");
            }
            return play_folder_.filePath(pick_from(files));
        };
        prompts.below_limit_responder = [this](const PromptRecord&) {
            const BelowLimitRule rules[] = {BelowLimitRule::Half, BelowLimitRule::Limit,
                                            BelowLimitRule::Drop};
            return pick(4) == 0 ? std::optional<BelowLimitAnswer>()
                                : BelowLimitAnswer{0.05, rules[pick(3)]};
        };
        // Should a step ever open a real modal dialog, it is reported and closed, so that the
        // run fails instead of waiting for a user.
        connect_watchdog();
    }

    ~MonkeyTest() override { QDir::setCurrent(previous_folder_); }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <typename T>
    const T& pick_from(const QList<T>& list) {
        return list[pick(static_cast<int>(list.size()))];
    }

    QString answer(const PromptRecord& record) {
        if (record.text == "enter datasetname") {
            // Only names inside the play folder, or texts without the data file extension.
            if (pick(3) != 0) {
                return pick_from(names_);
            }
            QString text = pick_from(hostile_answers());
            return text.endsWith(".qv", Qt::CaseInsensitive) ? QString() : text;
        }
        return pick(2) == 0 ? pick_from(hostile_answers()) : pick_from(sensible_answers());
    }

    void connect_watchdog() {
        watchdog_.setInterval(200);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a real modal dialog opened: " << modal->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    dialog->reject();
                } else {
                    modal->close();
                }
            }
        });
        watchdog_.start();
    }

    std::vector<QWidget*> open_windows() const {
        std::vector<QWidget*> open;
        for (const QString& name : kWindowNames) {
            if (QWidget* window = windows.find(name); window && window->isVisible()) {
                open.push_back(window);
            }
        }
        return open;
    }

    // ---- the steps

    std::string step(std::vector<QWidget*> open) {
        if (open.empty()) {
            // "Exit" or the last window closed ends the program; the next run starts afresh.
            state = AppState{};
            windows.open(names::kStartWindow);
            return "start the program";
        }
        QWidget* window = open[pick(static_cast<int>(open.size()))];
        const std::string where = window->objectName().toStdString();
        // Each kind of step by its weight, among those the window offers.
        enum Kind { Menu, Button, Typing, File, Close };
        std::vector<Kind> kinds;
        const auto offer = [&kinds](Kind kind, int weight) {
            kinds.insert(kinds.end(), weight, kind);
        };
        if (!actions_of(window).isEmpty()) {
            offer(Menu, 8);
        }
        if (!buttons_of(window).isEmpty()) {
            offer(Button, 4);
        }
        if (!boxes_of(window).isEmpty()) {
            offer(Typing, 6);
        }
        if (file_list(window)) {
            offer(File, 6);
        }
        if (window->objectName() != names::kResultsWindow) {
            offer(Close, 1);
        }
        if (kinds.empty()) {
            return where + ": nothing to do";
        }
        switch (kinds[pick(static_cast<int>(kinds.size()))]) {
            case Menu:
                return where + ": " + trigger_action(window);
            case Button:
                return where + ": " + click_button(window);
            case Typing:
                return where + ": " + type_text(window);
            case File:
                return where + ": " + choose_file(file_list(window));
            case Close:
                window->close();
                return where + ": close";
        }
        return where;
    }

    static QList<QAction*> actions_of(QWidget* window) {
        QList<QAction*> actions;
        for (QAction* action : window->findChildren<QAction*>()) {
            if (!action->objectName().isEmpty() && action->isEnabled() &&
                !kSkippedActions.contains(action->objectName())) {
                actions << action;
            }
        }
        return actions;
    }

    static QList<QAbstractButton*> buttons_of(QWidget* window) {
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isEnabled() && button->isVisibleTo(window) &&
                !button->objectName().isEmpty()) {
                buttons << button;
            }
        }
        return buttons;
    }

    // The boxes a user types into: those of the grid and of the two dialogs.
    static QList<QLineEdit*> boxes_of(QWidget* window) {
        QList<QLineEdit*> boxes;
        const QString name = window->objectName();
        if (name != names::kRawDataWindow && name != names::kNewDataDialog &&
            name != names::kGeneralDataDialog) {
            return boxes;
        }
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (box->isEnabled() && box->isVisibleTo(window) && !box->isReadOnly()) {
                boxes << box;
            }
        }
        return boxes;
    }

    static QListWidget* file_list(QWidget* window) {
        auto* list = window->findChild<QListWidget*>(names::kFile1);
        return list && list->isVisible() && list->count() > 0 ? list : nullptr;
    }

    std::string trigger_action(QWidget* window) {
        const QList<QAction*> actions = actions_of(window);
        // "Exit" ends the program and "new file" and "open file" throw the data set away:
        // chosen as often as the others, the walk would rarely get far from the start.
        static const QHash<QString, int> rare = {
            {names::kExit, 10}, {names::kNewFile, 4}, {names::kOpenFile, 3}};
        QAction* chosen = pick_from(actions);
        for (int tries = 0; tries < 10 && pick(rare.value(chosen->objectName(), 1)) != 0; ++tries) {
            chosen = pick_from(actions);
        }
        const std::string name = chosen->objectName().toStdString();
        chosen->trigger();
        return "menu " + name;
    }

    std::string click_button(QWidget* window) {
        QAbstractButton* chosen = pick_from(buttons_of(window));
        const std::string name = chosen->objectName().toStdString();
        const bool grid_ok =
            window->objectName() == names::kRawDataWindow && name == names::kCommand1;
        chosen->click();
        if (grid_ok && !windows.is_open(names::kRawDataWindow)) {
            accepted_ = true;
        }
        return "click " + name;
    }

    std::string type_text(QWidget* window) {
        const QString name = window->objectName();
        QPointer<QLineEdit> box = pick_from(boxes_of(window));
        const QString text =
            pick(2) == 0 ? pick_from(hostile_answers()) : pick_from(sensible_answers());
        const std::string box_name = box->objectName().toStdString();
        typed_[box.data()] = text;
        if (text.size() > 40) {
            box->setText(text);  // pasted
        } else {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            // A keystroke may close the window (a message's answer); stop typing then.
            for (const QChar c : text) {
                if (!box) {
                    break;
                }
                // Characters beyond ASCII have no key code; they come as text, as from an input
                // method.
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
        if (box) {
            typed_[box.data()] = box->text();
        }
        if (name == names::kNewDataDialog) {
            accepted_ = false;
        }
        return "type \"" + text.left(20).toStdString() + "\" into " + box_name;
    }

    std::string choose_file(QListWidget* list) {
        QListWidgetItem* item = list->item(pick(list->count()));
        const std::string name = item->text().toStdString();
        list->scrollToItem(item);
        QApplication::processEvents();
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        // A file's counts are taken as written; only the grid's OK vouches for the shape.
        accepted_ = false;
        return "double-click " + name;
    }

    // ---- the invariants

    void check(const std::string& what) {
        const DataSet& data = state.data;
        ASSERT_GE(data.gtot, 0) << what;
        ASSERT_LE(data.gtot, kMaxGroups) << what;
        // While a new data set is typed in, the dialog writes its counts as they come; once
        // the grid's OK has accepted a data set, the shape must hold until a new one is typed
        // or a file is read.
        if (state.flags.new_data) {
            accepted_ = false;
        }
        if (accepted_) {
            ASSERT_TRUE(shape_is_consistent(data))
                << what << ": ntot " << data.ntot << ", gtot " << data.gtot;
        }
        if (state.flags.path_holds_data) {
            const fs::path path = fs::path(data.path).lexically_normal();
            const fs::path absolute = path.is_absolute() ? path : play_ / path;
            ASSERT_EQ(absolute.parent_path(), play_) << what << ": " << data.path;
        }
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << what;
        for (QWidget* window : open_windows()) {
            check_boxes(window, what);
            for (const DrawingSurface* surface : window->findChildren<DrawingSurface*>()) {
                for (const DrawOp& op : surface->canvas().display_list()) {
                    ASSERT_TRUE(std::isfinite(op.from.x()) && std::isfinite(op.from.y()) &&
                                std::isfinite(op.to.x()) && std::isfinite(op.to.y()) &&
                                std::isfinite(op.radius))
                        << what << ": " << window->objectName().toStdString();
                }
            }
        }
    }

    void check_boxes(QWidget* window, const std::string& what) {
        const QString window_name = window->objectName();
        for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (window_name == names::kGeneralDataDialog ||
                kFreeTextBoxes.contains(box->objectName())) {
                continue;
            }
            const auto typed = typed_.constFind(box);
            if (typed != typed_.constEnd() && *typed == box->text()) {
                continue;  // shows what the user typed
            }
            const QString text = box->text();
            ASSERT_FALSE(text.contains("nan", Qt::CaseInsensitive) ||
                         text.contains("inf", Qt::CaseInsensitive))
                << what << ": " << window_name.toStdString() << "."
                << box->objectName().toStdString() << " shows " << text.toStdString();
        }
    }

    std::mt19937 random_;
    QTemporaryDir play_folder_;
    fs::path play_;
    QString previous_folder_;
    QStringList names_;
    QHash<const QLineEdit*, QString> typed_;
    QTimer watchdog_;
    bool accepted_ = false;
};

TEST_F(MonkeyTest, RandomStepsKeepTheRecordsSound) {
    windows.open(names::kStartWindow);
    const int steps = steps_from_environment();
    std::vector<std::string> recent;
    for (int i = 0; i < steps; ++i) {
        std::string what = step(open_windows());
        QApplication::processEvents();
        flush_deletes();
        if (std::getenv("DALCOR_MONKEY_TRACE")) {
            std::printf("%d %s [ntot %d gtot %d analysed %d new %d wt %g]\n", i, what.c_str(),
                        state.data.ntot, state.data.gtot, int{state.flags.analysed},
                        int{state.flags.new_data}, state.results.withdrawal_time.value_or(-1));
            std::fflush(stdout);
        }
        recent.push_back(std::to_string(i) + " " + what);
        if (recent.size() > 12) {
            recent.erase(recent.begin());
        }
        std::string history;
        for (const std::string& line : recent) {
            history += "\n  " + line;
        }
        check(history);
        if (HasFatalFailure()) {
            return;
        }
        // The records of the prompts grow with every step; only the recent ones matter.
        prompts.clear_records();
    }
}

// Found by the walk: the grid's OK accepted a data set whose counts do not add up, from a file
// whose counts are taken as written or from a new data set whose group sizes were never given.
struct BrokenShape {
    const char* name;
    void (*make)(UiFixture& program, const fs::path& folder);
};

const BrokenShape kBrokenShapes[] = {
    {"file_with_animals_but_no_groups",
     [](UiFixture& program, const fs::path& folder) {
         std::ofstream(folder / "counts.qv", std::ios::binary)
             << "E\r\nD\r\nS\r\nT\r\n 7 \r\n 0 \r\n";
         program.load_file(folder / "counts.qv");
     }},
    {"new_data_set_without_group_sizes",
     [](UiFixture& program, const fs::path&) {
         program.windows.find(names::kResultsWindow)
             ->findChild<QAction*>(names::kNewFile)
             ->trigger();
         QWidget* input = program.windows.find(names::kNewDataDialog);
         input->findChild<QLineEdit*>(names::kText14)->setText("10");
         input->findChild<QLineEdit*>(names::kText15)->setText("3");
         input->close();
     }},
};

class GridRefusesBrokenShape : public UiFixture,
                               public ::testing::WithParamInterface<BrokenShape> {};

TEST_P(GridRefusesBrokenShape, AndKeepsTheWindowOpen) {
    QTemporaryDir folder;
    windows.open(names::kResultsWindow);
    GetParam().make(*this, folder.path().toStdString());
    const StateFlags flags = state.flags;
    windows.find(names::kResultsWindow)->findChild<QAction*>(names::kShowRawData)->trigger();
    QWidget* grid = windows.find(names::kRawDataWindow);
    ASSERT_NE(grid, nullptr);
    for (int g = 1; g <= 3; ++g) {
        grid->findChild<QLineEdit*>(QString("Text8_%1").arg(g - 1))->setText(QString::number(g));
    }
    grid->findChild<QPushButton*>(names::kCommand1)->click();

    ASSERT_EQ(prompts.messages(), QStringList{"wrong number of animals!!!"});
    EXPECT_EQ(prompts.last_message()->title, "program-message");
    EXPECT_EQ(prompts.last_message()->icon, MessageIcon::Question);
    EXPECT_TRUE(windows.is_open(names::kRawDataWindow));
    EXPECT_EQ(state.flags.new_data, flags.new_data);
    EXPECT_EQ(state.flags.file_loaded, flags.file_loaded);
}

INSTANTIATE_TEST_SUITE_P(Rows, GridRefusesBrokenShape, ::testing::ValuesIn(kBrokenShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dalcor::test
