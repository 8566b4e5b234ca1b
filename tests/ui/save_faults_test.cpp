#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/filebytes.h"
#include "ui/framework/objectnames.h"
#include "ui/shell/resultsview.h"
#include "uifixture.h"

// Every way the program saves a data set, aimed at places where the write cannot succeed: each
// failure must be told in a message, leave the previous file and the folder as they were, and
// leave the program able to save elsewhere at once.
namespace dalcor::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

// The process may then write at most a few bytes into any file, as on a device that is full.
// Writing past the limit raises SIGXFSZ, which would end the program; it is ignored meanwhile.
struct FileSizeLimit {
    rlimit previous{};
    void (*previous_handler)(int) = SIG_DFL;
    bool active = false;

    void engage() {
        getrlimit(RLIMIT_FSIZE, &previous);
        previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = previous;
        tight.rlim_cur = 16;
        active = setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    void release() {
        if (active) {
            setrlimit(RLIMIT_FSIZE, &previous);
            std::signal(SIGXFSZ, previous_handler);
            active = false;
        }
    }
};

FileSizeLimit g_size_limit;

// A place where a save must fail. `aim` prepares it in the scratch folder and returns the path
// the save is aimed at; `strike` runs after the name is given and before the file is written;
// `heal` undoes what `strike` did to the process. `unavailable` tells why the fault cannot be
// made on this machine (empty when it can).
struct Fault {
    const char* name;
    std::string (*aim)(const fs::path& folder);
    void (*strike)(const fs::path& folder);
    void (*heal)();
    std::string reason;  // part of the reason the message gives
    std::string (*unavailable)();
    bool removes_files = false;  // `strike` itself takes files away
};

void nothing(const fs::path&) {}
void nothing_to_heal() {}
std::string always_available() {
    return {};
}

const fs::path kReadOnlyFolder = "/sys/kernel";

const Fault kFaults[] = {
    {"read_only_folder",
     [](const fs::path&) { return (kReadOnlyFolder / "dalcor-study.qv").string(); }, nothing,
     nothing_to_heal, "cannot create a file in the folder",
     [] {
         // Root may write almost anywhere; sysfs refuses new files even to root.
         const fs::path probe = kReadOnlyFolder / "dalcor-probe";
         if (std::FILE* file = std::fopen(probe.c_str(), "wx")) {
             std::fclose(file);
             fs::remove(probe);
             return std::string("this system lets the process create files in /sys/kernel");
         }
         return std::string();
     }},
    {"file_used_as_folder",
     [](const fs::path& folder) {
         std::ofstream(folder / "notes.txt") << "notes";
         return (folder / "notes.txt" / "study.qv").string();
     },
     nothing, nothing_to_heal, "does not exist", always_available},
    {"full_device", [](const fs::path& folder) { return (folder / "previous.qv").string(); },
     [](const fs::path&) { g_size_limit.engage(); }, [] { g_size_limit.release(); },
     "cannot write the file",
     [] {
         FileSizeLimit probe;
         probe.engage();
         const bool ok = probe.active;
         probe.release();
         return ok ? std::string() : std::string("the file size limit cannot be set");
     }},
    // A link named like a data file that leads to the device on which every write fails.
    {"device_node",
     [](const fs::path& folder) {
         fs::create_symlink("/dev/full", folder / "full.qv");
         return (folder / "full.qv").string();
     },
     nothing, nothing_to_heal, "no ordinary file", always_available},
    {"folder_in_the_way",
     [](const fs::path& folder) {
         fs::create_directory(folder / "taken.qv");
         std::ofstream(folder / "taken.qv" / "inside.txt") << "kept";
         return (folder / "taken.qv").string();
     },
     nothing, nothing_to_heal, "is a folder", always_available},
    {"path_of_5000_characters",
     [](const fs::path& folder) {
         std::string path = (folder / "").string();
         path += std::string(5000 - path.size() - 3, 'n');
         return path + ".qv";
     },
     // The system's own words, in the language it runs in.
     nothing, nothing_to_heal, std::strerror(ENAMETOOLONG), always_available},
    {"vanished_folder",
     [](const fs::path& folder) {
         fs::create_directory(folder / "gone");
         return (folder / "gone" / "study.qv").string();
     },
     [](const fs::path& folder) { fs::remove_all(folder / "gone"); }, nothing_to_heal,
     "does not exist", always_available, true},
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

// The four commands that save. "save file" and the general-data dialog write to the path the
// data came from; "save file as..." and the raw data window's save ask for a name.
enum class SaveRoute { SaveFile, SaveFileAs, SaveAfterEntry, GeneralData };

struct RouteInfo {
    SaveRoute route;
    const char* name;
    bool asks_name;
};

const RouteInfo kRoutes[] = {{SaveRoute::SaveFile, names::kSaveFile, false},
                             {SaveRoute::SaveFileAs, "save_file_as", true},
                             {SaveRoute::SaveAfterEntry, "save_after_entry", true},
                             {SaveRoute::GeneralData, "general_data_ok", false}};

void PrintTo(const RouteInfo& route, std::ostream* out) {
    *out << route.name;
}

class SaveFaults : public UiFixture,
                   public ::testing::WithParamInterface<std::tuple<RouteInfo, Fault>> {
  protected:
    SaveFaults() {
        results = open_as<>(names::kResultsWindow);
        previous = fs::path(scratch.path().toStdString()) / "previous.qv";
        fs::copy_file(fs::path(DALCOR_EXAMPLES) / "worked-example.qv", previous);
        fs::permissions(previous, fs::perms::owner_read | fs::perms::owner_write);
        load_file(previous);
        state.flags.path_holds_data = true;
        context.windows.results()->show_data_fields();
    }
    ~SaveFaults() override { g_size_limit.release(); }

    fs::path folder() const { return scratch.path().toStdString(); }

    static void click(QWidget* window, const char* name) {
        auto* button = window ? window->findChild<QPushButton*>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    QTemporaryDir scratch;
    fs::path previous;
    QWidget* results = nullptr;
};

TEST_P(SaveFaults, ToldKeepsThePreviousFileAndSavesElsewhereAfter) {
    const auto& [route, fault] = GetParam();
    if (const std::string why = fault.unavailable(); !why.empty()) {
        GTEST_SKIP() << why;
    }
    const std::string kept = file_bytes(previous);
    const std::string target = fault.aim(folder());
    const std::set<std::string> before = listing(folder());
    const std::string data_before = data_file_text(state.data);

    const fs::path here = folder();
    if (route.asks_name) {
        state.flags.path_holds_data = false;
        prompts.ask_responder = [&, named = false](const PromptRecord& record) mutable {
            EXPECT_EQ(record.text, "enter datasetname");
            if (named) {
                ADD_FAILURE() << "the name was asked twice";
                return QString();
            }
            named = true;
            fault.strike(here);
            return QString::fromStdString(target);
        };
    } else {
        state.data.path = target;
    }
    // Where the command writes to the path it holds, the fault strikes just before it runs.
    const auto strike_held = [&] {
        if (!route.asks_name) {
            fault.strike(folder());
        }
    };

    // A typed name that names another existing file is written only once the user agreed.
    std::error_code unreadable;
    const bool replaces = route.asks_name && fs::is_regular_file(target, unreadable);
    if (replaces) {
        prompts.reply(MessageAnswer::Yes);
    }

    switch (route.route) {
        case SaveRoute::SaveFile:
            strike_held();
            trigger(results, names::kSaveFile);
            break;
        case SaveRoute::SaveFileAs:
            trigger(results, names::kSaveFileAs);
            break;
        case SaveRoute::SaveAfterEntry: {
            QWidget* grid = windows.open(names::kRawDataWindow);
            prompts.reply(MessageAnswer::Yes);
            click(grid, names::kCommand1);
            break;
        }
        case SaveRoute::GeneralData: {
            trigger(windows.open(names::kRawDataWindow), names::kChangeTitles);
            QWidget* titles = windows.find(names::kGeneralDataDialog);
            ASSERT_NE(titles, nullptr);
            strike_held();
            click(titles, names::kCommand1);
            break;
        }
    }
    fault.heal();
    prompts.ask_responder = nullptr;

    // One clear message, after the raw data window's question where there is one.
    const PromptRecord* shown = prompts.last_message();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(prompts.messages().size(),
              (route.route == SaveRoute::SaveAfterEntry ? 2u : 1u) + (replaces ? 1u : 0u));
    EXPECT_TRUE(shown->text.startsWith("file could not be saved!!!\n"))
        << shown->text.toStdString();
    EXPECT_TRUE(shown->text.contains(QString::fromStdString(fault.reason)))
        << shown->text.toStdString();
    EXPECT_LT(shown->text.size(), 400) << "a message must stay readable";
    EXPECT_EQ(shown->title, "program-message");
    EXPECT_EQ(shown->icon, MessageIcon::Question);
    EXPECT_EQ(shown->buttons, MessageButtons::Ok);

    // Nothing on disk changed, no scrap left behind, and the data set is the same.
    EXPECT_EQ(file_bytes(previous), kept);
    const std::set<std::string> after = listing(folder());
    if (fault.removes_files) {
        EXPECT_TRUE(std::includes(before.begin(), before.end(), after.begin(), after.end()));
    } else {
        EXPECT_EQ(after, before);
    }
    std::error_code ec;
    if (target != previous.string()) {
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(target, ec)));
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full", ec));
    EXPECT_EQ(data_file_text(state.data), data_before);
    EXPECT_FALSE(state.flags.path_holds_data);

    // The program goes on: the raw data window waits for another name; elsewhere "save file
    // as..." writes to a good place.
    const fs::path good = folder() / "after.qv";
    prompts.clear_records();
    if (route.route == SaveRoute::SaveAfterEntry) {
        ASSERT_TRUE(windows.is_open(names::kRawDataWindow));
        prompts.reply(MessageAnswer::Yes);
        prompts.answer(QString::fromStdString(good.string()));
        click(windows.find(names::kRawDataWindow), names::kCommand1);
        EXPECT_FALSE(windows.is_open(names::kRawDataWindow));
    } else {
        prompts.answer(QString::fromStdString(good.string()));
        trigger(results, names::kSaveFileAs);
    }
    // Only the raw data window's "save this file??" is shown.
    EXPECT_EQ(prompts.messages().size(), route.route == SaveRoute::SaveAfterEntry ? 1 : 0);
    EXPECT_EQ(file_bytes(good), data_file_text(state.data));
    EXPECT_TRUE(state.flags.path_holds_data);
    EXPECT_EQ(state.data.path, good.string());
    EXPECT_TRUE(prompts.script_done());
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveFaults,
                         ::testing::Combine(::testing::ValuesIn(kRoutes),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace dalcor::test
