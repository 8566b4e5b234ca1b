#include "ui/framework/numberentry.h"

#include <QLocale>
#include <cmath>

#include "data/numbertext.h"
#include "ui/framework/prompts.h"

namespace dalcor {

std::optional<double> entry_number(const QString& text) {
    return parse_number(text.toStdString());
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
        const std::optional<Refusal> why = entry.refusal(value);
        if (!why) {
            return value;
        }
        show_refusal(prompts, *why);
        if (!entry.ask_again) {
            return std::nullopt;
        }
    }
}

void show_refusal(Prompts& prompts, const Refusal& refusal) {
    prompts.message(QString::fromStdString(refusal.text), QString::fromStdString(refusal.title),
                    MessageIcon::Question, MessageButtons::Ok);
}

}  // namespace dalcor
