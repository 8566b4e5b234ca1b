/*
 * Stands in for the user at the program's dialogs: each prompt call appends a PromptRecord to
 * records_ and then looks for an answer. The front of the queue for that kind of prompt comes
 * first, then the responder where the kind has one; with neither, the test fails and the caller
 * gets a neutral answer. A test must therefore fill the queues before it runs the command, and
 * reads the records afterwards. Each kind has its own queue, so the script fixes the order within
 * a kind but not between kinds.
 */
#include "support/scriptedprompts.h"

#include <gtest/gtest.h>

#include <string>

namespace dalcor::test {

// Runs while the owning test is still active, so that the failure is charged to that test.
// ADD_FAILURE only records a failure and does not throw by default, which suits a destructor.
ScriptedPrompts::~ScriptedPrompts() {
    if (script_done()) {
        return;
    }
    std::string unused;
    for (const QString& answer : answers_) {
        // The quotes keep an empty answer visible: "5" and "" left over with two replies give: "5"
        // "" and 2 Yes/No replies.
        unused += " \"" + answer.toStdString() + "\"";
    }
    if (!replies_.empty()) {
        unused += " and " + std::to_string(replies_.size()) + " Yes/No replies";
    }
    ADD_FAILURE() << "the test ends with scripted answers nobody asked for:" << unused;
}

MessageAnswer ScriptedPrompts::message(const QString& text, const QString& title, MessageIcon icon,
                                       MessageButtons buttons, MessageAnswer default_button) {
    PromptRecord record;
    record.kind = PromptRecord::Kind::Message;
    record.text = text;
    record.title = title;
    record.icon = icon;
    record.buttons = buttons;
    record.default_button = default_button;
    records_.push_back(record);
    // A box with only OK has nothing to decide, so it returns before the queue and leaves a queued
    // reply for the next real question.
    if (buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    if (!replies_.empty()) {
        // Copied before pop_front, which destroys the element that front refers to.
        MessageAnswer answer = replies_.front();
        replies_.pop_front();
        return answer;
    }
    if (reply_responder) {
        // The responder gets the local record, not the element in records_, so a further prompt
        // that makes the vector grow cannot invalidate it.
        return reply_responder(record);
    }
    ADD_FAILURE() << "unexpected question: " << text.toStdString();
    return MessageAnswer::No;
}

QString ScriptedPrompts::ask(const QString& prompt, const QString& title,
                             const QString& default_answer, std::optional<QPoint> position_twips) {
    PromptRecord record;
    record.kind = PromptRecord::Kind::Ask;
    record.text = prompt;
    record.title = title;
    record.default_answer = default_answer;
    record.position_twips = position_twips;
    records_.push_back(record);
    if (!answers_.empty()) {
        QString answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // Reached only once the queue is empty, so a test can script the first answers and leave the
    // rest to the responder.
    if (ask_responder) {
        return ask_responder(record);
    }
    ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
    return {};
}

QString ScriptedPrompts::choose_file(FileChoice choice, const QString& title,
                                     const QString& proposed, const QString& filter) {
    PromptRecord record;
    record.kind = PromptRecord::Kind::ChooseFile;
    record.title = title;
    record.default_answer = proposed;
    record.file_choice = choice;
    record.filter = filter;
    records_.push_back(record);
    if (!files_.empty()) {
        QString path = files_.front();
        files_.pop_front();
        return path;
    }
    if (file_responder) {
        return file_responder(record);
    }
    ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
    // An empty path is what a cancelled dialog gives, so the command under test goes on as if
    // cancelled.
    return {};
}

std::optional<BelowLimitAnswer> ScriptedPrompts::ask_below_limit(
    const BelowLimitQuestion& question) {
    PromptRecord record;
    record.kind = PromptRecord::Kind::BelowLimit;
    record.below_limit = question;
    records_.push_back(record);
    if (!below_limit_answers_.empty()) {
        auto answer = below_limit_answers_.front();
        below_limit_answers_.pop_front();
        return answer;
    }
    if (below_limit_responder) {
        return below_limit_responder(record);
    }
    ADD_FAILURE() << "unexpected question about values below the limit";
    return std::nullopt;
}

std::optional<StudyImportAnswer> ScriptedPrompts::ask_tissue_mrls(
    const StudyImportQuestion& question) {
    PromptRecord record;
    record.kind = PromptRecord::Kind::TissueMrls;
    for (const ImportTissueQuestion& tissue : question.tissues) {
        record.tissues.push_back(tissue.name);
    }
    record.import_question = question;
    records_.push_back(record);
    // A whole answer takes precedence over queued MRLs, which then wait for a later question.
    if (!study_import_answers_.empty()) {
        auto answer = study_import_answers_.front();
        study_import_answers_.pop_front();
        return answer;
    }
    if (!tissue_mrl_answers_.empty()) {
        auto mrls = tissue_mrl_answers_.front();
        tissue_mrl_answers_.pop_front();
        // The outer optional is the queue entry itself: nullopt there means the dialog was
        // cancelled, not that no MRL was given.
        if (!mrls) {
            return std::nullopt;
        }
        StudyImportAnswer answer;
        answer.time_unit = question.time_unit;
        for (const auto& [name, mrl] : *mrls) {
            // The limits start empty and are filled from the question by exact name. With loq 0.1
            // asked for a tissue and 0.5 scripted as its MRL, the answer holds 0.5 and 0.1; a name
            // the question lacks is still passed on, without limits.
            ImportTissueAnswer tissue{name, mrl, {}, {}};
            for (const ImportTissueQuestion& asked : question.tissues) {
                if (asked.name == name) {
                    tissue.loq = asked.loq;
                    tissue.lod = asked.lod;
                }
            }
            answer.tissues.push_back(tissue);
        }
        return answer;
    }
    ADD_FAILURE() << "unexpected question for the MRLs of a study's tissues";
    return std::nullopt;
}

void ScriptedPrompts::answers(const QStringList& texts) {
    for (const QString& text : texts) {
        answers_.push_back(text);
    }
}

QStringList ScriptedPrompts::messages() const {
    QStringList texts;
    for (const PromptRecord& record : records_) {
        if (record.kind == PromptRecord::Kind::Message) {
            texts << record.text;
        }
    }
    return texts;
}

QStringList ScriptedPrompts::asked() const {
    QStringList prompts;
    for (const PromptRecord& record : records_) {
        if (record.kind == PromptRecord::Kind::Ask) {
            prompts << record.text;
        }
    }
    return prompts;
}

// The pointer refers into records_, so the next prompt or clear_records() may invalidate it; null
// when no message was recorded.
const PromptRecord* ScriptedPrompts::last_message() const {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (it->kind == PromptRecord::Kind::Message) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace dalcor::test
