#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/framework/prompts.h"

// A scripted prompts layer for tests: it records every message and input box and answers input
// boxes and Yes/No questions from queues. A prompt the script did not expect fails the test,
// unless a responder is set (the monkey test draws its answers from one). So does a script left
// with answers or replies nobody asked for when the prompts are destroyed at the end of a test:
// the command under test asked fewer questions than the test expected.
namespace dalcor::test {

struct PromptRecord {
    enum class Kind { Message, Ask, ChooseFile, BelowLimit, TissueMrls };
    Kind kind = Kind::Message;
    QString text;  // message text or input prompt
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer default_button = MessageAnswer::Yes;  // of a Yes/No question
    QString default_answer;  // for a file dialog: the folder or file proposed
    std::optional<QPoint> position_twips;
    FileChoice file_choice = FileChoice::Open;
    QString filter;
    BelowLimitQuestion below_limit;
    std::vector<std::string> tissues;  // whose MRLs were asked
    StudyImportQuestion import_question;
};

class ScriptedPrompts : public Prompts {
  public:
    ScriptedPrompts() = default;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;
    ~ScriptedPrompts() override;

    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons,
                          MessageAnswer default_button = MessageAnswer::Yes) override;
    QString ask(const QString& prompt, const QString& title, const QString& default_answer,
                std::optional<QPoint> position_twips) override;
    QString choose_file(FileChoice choice, const QString& title, const QString& proposed,
                        const QString& filter) override;
    std::optional<BelowLimitAnswer> ask_below_limit(const BelowLimitQuestion& question) override;
    std::optional<StudyImportAnswer> ask_tissue_mrls(const StudyImportQuestion& question) override;

    // Answers for the next input boxes, in order ("" answers as Cancel does).
    void answer(const QString& text) { answers_.push_back(text); }
    void answers(const QStringList& texts);
    // Replies for the next Yes/No questions.
    void reply(MessageAnswer answer) { replies_.push_back(answer); }
    // The files chosen in the next file dialogs ("" cancels).
    void choose(const QString& path) { files_.push_back(path); }
    // The answers of the next questions about values below the limit (nullopt cancels).
    void answer_below_limit(std::optional<BelowLimitAnswer> answer) {
        below_limit_answers_.push_back(answer);
    }
    // The answer of the next question for the MRLs of a study's tissues (nullopt cancels).
    // The limits and the time unit are then those the dialog shows first.
    void answer_tissue_mrls(std::optional<TissueMrls> answer) {
        tissue_mrl_answers_.push_back(std::move(answer));
    }
    // The whole answer of the next study import question.
    void answer_study_import(StudyImportAnswer answer) {
        study_import_answers_.push_back(std::move(answer));
    }

    // Used when a queue is empty, instead of failing.
    std::function<QString(const PromptRecord&)> ask_responder;
    std::function<MessageAnswer(const PromptRecord&)> reply_responder;
    std::function<QString(const PromptRecord&)> file_responder;
    std::function<std::optional<BelowLimitAnswer>(const PromptRecord&)> below_limit_responder;

    const std::vector<PromptRecord>& records() const { return records_; }
    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    // The prompts of the input boxes asked, in order.
    QStringList asked() const;
    const PromptRecord* last_message() const;
    void clear_records() { records_.clear(); }
    bool script_done() const {
        return answers_.empty() && replies_.empty() && files_.empty() &&
               below_limit_answers_.empty() && tissue_mrl_answers_.empty() &&
               study_import_answers_.empty();
    }

  private:
    std::vector<PromptRecord> records_;
    std::deque<QString> answers_;
    std::deque<MessageAnswer> replies_;
    std::deque<QString> files_;
    std::deque<std::optional<BelowLimitAnswer>> below_limit_answers_;
    std::deque<std::optional<TissueMrls>> tissue_mrl_answers_;
    std::deque<StudyImportAnswer> study_import_answers_;
};

}  // namespace dalcor::test
