#pragma once

#include <QString>
#include <optional>

#include "analysis/run.h"
#include "data/expected.h"

namespace dalcor {

// Where a printed document went: the PDF file it was written to, so that the caller can tell the
// user where it is; empty when the document went to a printer.
struct Printed {
    QString pdf_path;
};

// What became of one print command: where the document went, or why printing failed.
using PrintOutcome = Expected<Printed, QString>;

inline Unexpected<QString> print_failure(QString reason) {
    return unexpected_value(std::move(reason));
}

// The message a window shows after printing: where a PDF went, or why printing failed; nothing
// for a document that reached the printer.
std::optional<UserMessage> print_outcome_message(const PrintOutcome& outcome);

}  // namespace dalcor
