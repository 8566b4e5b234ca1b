/*
 * Carries out the file commands in a common pattern: change the records through the data-layer
 * commands, then bring the Results window, which may be closed, into line with them. Opening takes
 * two stages, since open_file only resets the data and shows the file lists, and the browser's
 * callback later runs open_chosen_file. The save commands meet in write_to_path, which writes to
 * the path held in the data set; where a name is typed, it passes may_write_over and then
 * name_data_file first.
 */
#include "ui/datasets/filecommands.h"

#include <QDir>
#include <filesystem>

#include "data/commands/datasetcommands.h"
#include "data/messages.h"
#include "data/numbertext.h"
#include "ui/datasets/datasetreplacement.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/reasontext.h"
#include "ui/framework/recordchanges.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"
#include "ui/plots/plotwindow.h"
#include "ui/shell/filebrowser.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

namespace {

const QString kDataFields[] = {names::kText10, names::kText11, names::kText12,
                               names::kText13, names::kText14, names::kText15};

std::filesystem::path file_path(const std::string& path) {
    return std::filesystem::path(path);
}

}  // namespace

bool FileCommands::has_data_file_extension(const QString& name) {
    // The qualification picks the free function of the namespace; the plain name would find this
    // member instead.
    return dalcor::has_data_file_extension(name.toStdString());
}

void FileCommands::new_file() {
    AppState& state = context_.state;
    // The records are reset before any window is touched, because the refreshed fields below read
    // their values from the state.
    const CommandOutcome outcome = dalcor::new_file(state);
    if (ResultsView* results = context_.windows.results()) {
        results->empty_result_fields();
        for (const QString& box : kDataFields) {
            results->set_field(box, QString());
        }
        results->refresh_dataset_field();
        results->set_field(QString(names::kText9),
                           QString::fromStdString(number_text(state.settings.factor)));
    }
    context_.windows.reopen(QString(names::kNewDataDialog));
    show_record_change(context_, change_of(outcome));
}

void FileCommands::open_file() {
    AppState& state = context_.state;
    // Must come before the reset: it closes the windows that show or write into the data set about
    // to go.
    ResultsView* results = prepare_to_replace_data_set(context_);
    show_record_change(context_, change_of(dalcor::open_file(state)));
    // Without a Results window there is nowhere to show the file lists, so the command ends with
    // the data set already reset.
    if (!results) {
        return;
    }
    results->empty_result_fields();
    for (const QString& box : kDataFields) {
        results->set_field(box, QString());
    }
    // The "DataSet" field stays as rebuilding emptied it: writing into it would name the
    // previous file again.
    results->set_field(QString(names::kText9),
                       QString::fromStdString(number_text(state.settings.factor)));
    if (FileBrowser* browser = FileBrowser::attach(context_.windows.find(names::kResultsWindow))) {
        // The callback runs long after this FileCommands may be gone, so it captures the context's
        // address instead of this and builds a new instance for each chosen file.
        AppContext* context = &context_;
        browser->on_file_chosen = [context](const QString& folder, const QString& name) {
            FileCommands(*context).open_chosen_file(folder, name);
        };
        browser->set_folder(QDir::currentPath());
    }
    results->show_file_lists();
}

// The graph is cleared and the lists are hidden before the file is read, so a refused file leaves
// the Results window without either; the fields are refreshed and the graph drawn only after a
// successful read.
void FileCommands::open_chosen_file(const QString& folder, const QString& name) {
    AppState& state = context_.state;
    ResultsView* results = context_.windows.results();
    if (results) {
        results->clear_graph();
    }
    if (results) {
        results->hide_file_lists();
    }
    const CommandOutcome outcome = read_chosen_file(
        state, QDir::toNativeSeparators(QDir(folder).filePath(name)).toStdString());
    if (!outcome.has_value()) {
        show_refusal(context_.prompts, outcome.error());
        return;
    }
    if (results) {
        results->show_data_fields();
        results->refresh_dataset_field();
    }
    // The graph was cleared before the file was read.
    show_record_change(context_, change_of(outcome), false);
    if (results) {
        results->draw_graph();
    }
}

void FileCommands::save_file() {
    // A data set with a total of 0 or 1 counts as nothing to save; 2 is the smallest that is
    // written.
    if (context_.state.data.ntot < 2) {
        context_.prompts.message(QString(messages::kNothingToSave),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return;
    }
    save_data_set(NumberForm::Plain);
}

void FileCommands::save_file_as() {
    if (context_.state.data.ntot < 2) {
        context_.prompts.message(QString(messages::kNothingToSave),
                                 QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return;
    }
    ask_name_and_write(NumberForm::Plain);
}

void FileCommands::save_data_set(NumberForm form) {
    const AppState& state = context_.state;
    // A path alone is not enough: unless the flag says that the data in memory belong to that
    // file, writing there could replace another data set without a question.
    if (state.flags.path_holds_data && !state.data.path.empty()) {
        write_to_path(form);
    } else {
        ask_name_and_write(form);
    }
}

void FileCommands::ask_name_and_write(NumberForm form) {
    const DataSet& data = context_.state.data;
    // Asks again after a declined replacement or a refused name. An empty answer ends the loop,
    // and so does the first attempt to write, even a failed one, whose reason write_to_path has
    // shown by then.
    for (;;) {
        const QString answer =
            context_.prompts.ask(QString(messages::kEnterDatasetName),
                                 QString(messages::kNameTitle), QString::fromStdString(data.path));
        if (answer.isEmpty()) {
            return;
        }
        // Has to precede name_data_file, because the check compares the answer with the path the
        // data set has had so far; a declined name also leaves that path as it was.
        if (!may_write_over(answer)) {
            continue;
        }
        const CommandOutcome named = name_data_file(context_.state, answer.toStdString());
        if (named.has_value()) {
            write_to_path(form);
            return;
        }
        show_refusal(context_.prompts, named.error());
    }
}

bool FileCommands::may_write_over(const QString& answer) {
    // A name the extension check refuses is never written.
    if (!has_data_file_extension(answer)) {
        // Letting the name through here leaves the refusal to name_data_file, so the user sees the
        // reason instead of a question about replacing a file.
        return true;
    }
    const AppState& state = context_.state;
    std::error_code error;
    // Compares the files themselves, not the spelling, so "a.qv" and "./a.qv" count as the same
    // file. With the error code, a file that does not exist gives false instead of an exception,
    // and the decision passes to may_replace.
    if (state.flags.path_holds_data && !state.data.path.empty() &&
        std::filesystem::equivalent(file_path(answer.toStdString()), file_path(state.data.path),
                                    error)) {
        return true;
    }
    return may_replace(context_.prompts, answer);
}

bool FileCommands::write_to_path(NumberForm form) {
    const Expected<void> written = save_data_file(context_.state, form);
    if (!written) {
        context_.prompts.message(
            with_reason(QString(messages::kFileCouldNotBeSaved), written.error()),
            QString(messages::kProgramMessageTitle), MessageIcon::Question);
        return false;
    }
    return true;
}

// Declining to save or leaving the name empty still returns true, since the entered data stay in
// memory and the caller can go on.
bool FileCommands::save_after_entry() {
    const DataSet& data = context_.state.data;
    ResultsView* results = context_.windows.results();
    const MessageAnswer save = context_.prompts.message(QString(messages::kSaveThisFile),
                                                        QString(messages::kSaveQuestionTitle),
                                                        MessageIcon::None, MessageButtons::YesNo);
    if (save != MessageAnswer::Yes) {
        if (results) {
            results->refresh_dataset_field();
        }
        return true;
    }
    // Repeats only when the user declines to replace an existing file. Unlike ask_name_and_write,
    // a refused name ends the loop with false and leaves the next try to the raw data window.
    for (;;) {
        const QString current = QString::fromStdString(data.path);
        const QString answer =
            context_.prompts.ask(QString(messages::kEnterDatasetName),
                                 QString(messages::kCurrentNameTitle) + current, current);
        if (answer.isEmpty()) {
            return true;
        }
        if (may_write_over(answer)) {
            const CommandOutcome named = name_data_file(context_.state, answer.toStdString());
            if (!named.has_value()) {
                show_refusal(context_.prompts, named.error());
                return false;
            }
            if (!write_to_path(NumberForm::Plain)) {
                return false;
            }
            if (results) {
                results->refresh_dataset_field();
            }
            return true;
        }
    }
}

}  // namespace dalcor
