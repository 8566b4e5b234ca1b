#pragma once

#include <QString>
#include <optional>

#include "analysis/run.h"

namespace dalcor {

// What became of one print command. A document that went to a PDF file names the file, so that
// the caller can tell the user where it is; a failure gives the reason.
struct PrintOutcome {
    bool ok = false;
    QString pdf_path;  // empty when the document went to a printer
    QString error;     // empty on success

    static PrintOutcome printed() { return {true, {}, {}}; }
    static PrintOutcome to_pdf(const QString& path) { return {true, path, {}}; }
    static PrintOutcome failure(const QString& reason) { return {false, {}, reason}; }
};

// The message a window shows after printing: where a PDF went, or why printing failed; nothing
// for a document that reached the printer.
std::optional<UserMessage> print_outcome_message(const PrintOutcome& outcome);

}  // namespace dalcor
