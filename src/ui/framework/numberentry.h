#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "data/commands/recordchange.h"

// "Ask a number until it is valid", for every Set command and plot scale command: the input
// box, the conversion of the answer the command uses, and the command's own check, whose
// refusal is shown before the question comes again.
namespace dalcor {

class Prompts;

struct NumberEntry {
    QString prompt;
    QString title;
    QString default_answer;
    // The answer as a number; nothing when the text is no number.
    std::function<std::optional<double>(const QString&)> convert;
    // Why a converted answer is refused; nothing when it passes.
    std::function<std::optional<UserMessage>(std::optional<double>)> refusal;
    // False for the commands that ask once: a refused answer ends the command.
    bool ask_again = true;
};

// The number entry rule of the input boxes: parse_number of the answer; nothing for a number
// beyond the range of a double ("1e999"), which has no value to keep.
std::optional<double> entry_number(const QString& text);

// The number in the user's regional format, or nothing when the text is no number: the
// conversion of the Cmax and plot scale commands.
std::optional<double> locale_number(const QString& text);

// Asks until an answer passes (its number) or the user cancels or gives an empty answer
// (nothing); with ask_again false, a refused answer also gives nothing.
std::optional<double> ask_valid_number(Prompts& prompts, const NumberEntry& entry);

// Shows a command's refusal with the question-mark icon (or `icon`), OK button.
void show_refusal(Prompts& prompts, const UserMessage& refusal);

}  // namespace dalcor
