#include "print/qt/printoutcome.h"

namespace dalcor {

std::optional<UserMessage> print_outcome_message(const PrintOutcome& outcome) {
    if (!outcome.ok) {
        return UserMessage{"printing failed: " + outcome.error.toStdString() + " !!!"};
    }
    if (!outcome.pdf_path.isEmpty()) {
        return UserMessage{"the printout was saved as " + outcome.pdf_path.toStdString() + " !!!"};
    }
    return std::nullopt;
}

}  // namespace dalcor
