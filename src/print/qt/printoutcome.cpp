/*
 * Turns the outcome of one print command into words for the user: a message for a window, or a
 * line for its status bar. The two functions split the outcomes between them: a job that reached a
 * queue gives only the status line, while a failure or a PDF file gives only the message.
 */
#include "print/qt/printoutcome.h"

#include "data/messages.h"

namespace dalcor {

std::optional<UserMessage> print_outcome_message(const PrintOutcome& outcome) {
    if (!outcome.has_value()) {
        return UserMessage{messages::kPrintingFailed + outcome.error().toStdString() +
                           messages::kSpacedMessageEnd};
    }
    if (outcome->route == PrintRoute::Queue) {
        return std::nullopt;
    }
    std::string why;
    switch (outcome->route) {
        case PrintRoute::NoPrinter:
            why = messages::kNoPrinterFound;
            break;
        case PrintRoute::NotReached:
            why = messages::kPrintServiceNotReached;
            break;
        case PrintRoute::Refused:
            // One arg call fills both places in a single pass, so a percent sign with a digit
            // inside the printer's name or the reason stays as it is.
            why = QString(messages::kQueueRefusedJob)
                      .arg(outcome->printer, outcome->reason)
                      .toStdString();
            break;
        // A chosen file needs no reason, so `why` stays empty and the message begins with where
        // the printout was saved.
        case PrintRoute::File:
        case PrintRoute::Queue:
            break;
    }
    return UserMessage{why + messages::kPrintoutSavedAs + outcome->pdf_path.toStdString() +
                           messages::kSpacedMessageEnd,
                       messages::kProgramMessageTitle, MessageIcon::Information};
}

QString print_status_text(const PrintOutcome& outcome) {
    if (!outcome.has_value() || outcome->route != PrintRoute::Queue) {
        return {};
    }
    return QString(outcome->pages == 1 ? messages::kSentToQueueOnePage : messages::kSentToQueue)
        .arg(outcome->printer)
        .arg(outcome->pages);
}

}  // namespace dalcor
