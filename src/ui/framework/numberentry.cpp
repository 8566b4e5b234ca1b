/*
 * Converts typed answers to numbers and repeats a question until its answer passes.
 * ask_valid_number() takes the conversion and the check from the NumberEntry, so each command
 * combines its own; entry_number() and locale_number() have the form such a conversion needs.
 */
#include "ui/framework/numberentry.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "data/numberscan.h"
#include "data/numbertext.h"
#include "ui/framework/prompts.h"

namespace dalcor {

namespace {

// The reading keeps every number finite by clamping one beyond the double range to the largest
// double; true when `value` is such a clamp and not a number that rounds to the largest double.
bool clamped_beyond_range(const std::string& text, double value) {
    // Any other value cannot be a clamp, so the second reading is seldom needed.
    if (std::fabs(value) != std::numeric_limits<double>::max()) {
        return false;
    }
    std::string number;
    const std::size_t end = scan_number(text).end;
    for (std::size_t i = 0; i < end && i < text.size(); ++i) {
        const char c = text[i];
        // std::from_chars accepts no blanks, leading plus or D exponent, so "+1D5" is passed to it
        // as "1e5". The plus in "1e+5" is kept.
        if (c == ' ' || c == '\t' || c == '\n' || (c == '+' && number.empty())) {
            continue;
        }
        number.push_back(c == 'D' || c == 'd' ? 'e' : c);
    }
    double exact = 0;
    const auto read = std::from_chars(number.data(), number.data() + number.size(), exact);
    // For "1e999" from_chars reports an error, which marks a clamp; a text that does stand for the
    // largest double reads back equal.
    return read.ec != std::errc() || std::fabs(exact) != std::fabs(value);
}

}  // namespace

std::optional<double> entry_number(const QString& text) {
    std::string changed = text.toStdString();
    // Just the first comma becomes a point: "1,5" is read as 1.5.
    if (const std::size_t comma = changed.find(','); comma != std::string::npos) {
        changed[comma] = '.';
    }
    const double value = leading_number(changed);
    if (clamped_beyond_range(changed, value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> locale_number(const QString& text) {
    bool ok = false;
    const double value = QLocale::system().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ask_valid_number(Prompts& prompts, const NumberEntry& entry) {
    for (;;) {
        const QString answer = prompts.ask(entry.prompt, entry.title, entry.default_answer);
        if (answer.isEmpty()) {
            return std::nullopt;
        }
        const std::optional<double> value = entry.convert(answer);
        // The check also sees an answer that was no number, as an empty value, and decides itself
        // whether that is refused.
        const std::optional<UserMessage> why = entry.refusal(value);
        if (!why) {
            return value;
        }
        show_refusal(prompts, *why);
        if (!entry.ask_again) {
            return std::nullopt;
        }
    }
}

void show_refusal(Prompts& prompts, const UserMessage& refusal) {
    prompts.message(QString::fromStdString(refusal.text), QString::fromStdString(refusal.title),
                    refusal.icon, MessageButtons::Ok);
}

}  // namespace dalcor
