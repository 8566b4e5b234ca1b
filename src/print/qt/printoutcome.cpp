/*
 * Turns the outcome of a print command into the text for the user, if there is anything to tell.
 */
#include "print/qt/printoutcome.h"
#include "data/messages.h"

namespace dalcor {

std::optional<UserMessage> print_outcome_message(const PrintOutcome& outcome) {
    // Tested first, because the path below exists only in a successful outcome.
    if (!outcome.has_value()) {
        return UserMessage{messages::kPrintingFailed + outcome.error().toStdString() +
                           messages::kSpacedMessageEnd};
    }
    if (!outcome->pdf_path.isEmpty()) {
        return UserMessage{messages::kPrintoutSavedAs + outcome->pdf_path.toStdString() +
                           messages::kSpacedMessageEnd};
    }
    return std::nullopt;
}

}  // namespace dalcor
