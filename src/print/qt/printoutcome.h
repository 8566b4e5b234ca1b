#pragma once

#include <QString>
#include <optional>

#include "analysis/run.h"
#include "data/expected.h"

namespace dalcor {

// Where a printed document went and why.
enum class PrintRoute {
    Queue,       // sent to a print queue
    File,        // a PDF file, as "Print to File" or the program chose
    NoPrinter,   // a PDF file: the system has no printer
    NotReached,  // a PDF file: the print service did not answer, or the user stopped waiting
    Refused,     // a PDF file: the queue refused the job or sending it failed
};

struct Printed {
    QString pdf_path;  // the PDF file written, empty for a job sent to a queue
    PrintRoute route = PrintRoute::File;
    QString printer;  // the queue (sent to, or refusing)
    int pages = 0;    // pages sent to the queue
    QString reason;   // the queue's reason for refusing the job
};

// A document written to the PDF file at `path`.
inline Printed printed_to_file(QString path) {
    Printed printed;
    printed.pdf_path = std::move(path);
    return printed;
}

// What became of one print command: where the document went, or why printing failed.
using PrintOutcome = Expected<Printed, QString>;

inline Unexpected<QString> print_failure(QString reason) {
    return unexpected_value(std::move(reason));
}

// The message a window shows after printing: where a PDF went and why, or why printing failed;
// nothing for a document that reached a print queue (print_status_text says so).
std::optional<UserMessage> print_outcome_message(const PrintOutcome& outcome);

// The line a window's status bar shows for a job sent to a queue ("sent to pdfq: 4 pages"); empty
// for any other outcome.
QString print_status_text(const PrintOutcome& outcome);

}  // namespace dalcor
