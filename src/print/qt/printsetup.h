#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

#include "print/qt/printservice.h"

class QPrinter;
class QWidget;

namespace dalcor {

// The program's printer, shared by every window that prints: what "print setup" chooses stays
// chosen for the later prints of the session. The printer object is replaced when the dialog is
// accepted, so callers ask printer() each time instead of keeping the reference.
class PrintSetup {
  public:
    PrintSetup();
    ~PrintSetup();
    PrintSetup(const PrintSetup&) = delete;
    PrintSetup& operator=(const PrintSetup&) = delete;

    QPrinter& printer() { return *printer_; }

    // The system's printer dialog, its accept button reading `accept_text` (the dialog's own
    // reads "Print" though it only chooses). Cancelling changes nothing; true when accepted.
    bool choose(QWidget* parent, const QString& accept_text = {});

    // True when the output goes to a PDF file: the last look-up found no printer or no answer
    // (or none ran yet), the user chose "Print to File", PDF output is forced, or the printer
    // writes PDF files (as one made while the system had no printer does).
    bool prints_to_pdf() const;
    // Sends every document to a PDF file even when the system has printers, so that a test run
    // never reaches a real printer.
    void force_pdf_output(bool forced) { pdf_forced_ = forced; }
    // True when the PDF file is what the user or the program chose, not a way out for a system
    // without printers: "Print to File", or PDF output forced.
    bool pdf_chosen() const;

    // The file the next PDF goes to. With a file chosen with "Print to File": that file for the
    // first printout, then the same name numbered ("report-2.pdf", "report-3.pdf", ...) past the
    // files that exist, so that no printout replaces another. Otherwise a new file named after
    // the document and the time in pdf_folder(), never one that exists already.
    QString pdf_path(const QString& document_name) const;
    // True when the next PDF goes to the file chosen with "Print to File" itself, which may
    // exist: the caller asks before replacing it.
    bool next_pdf_is_chosen_file() const;
    // Makes `path` the chosen output file, as if "Print to File" had named it.
    void choose_output_file(const QString& path);
    // A PDF was written to pdf_path(): the next one to the chosen file gets the next number.
    void pdf_written();

    // Where PDF files without a chosen name go: the user's Documents folder, else the home folder.
    QString pdf_folder() const;
    void set_pdf_folder(const QString& folder) { pdf_folder_ = folder; }

    // Asks the print service which printers there are, on a thread of its own (see
    // printservice.h), and waits for the answer with the waiter; a look-up that is still running
    // from an earlier print is waited for instead of starting another. With no answer (given up
    // or cancelled) printing goes to a PDF file as on a system without printers. Returns how the
    // wait ended.
    WaitEnd look_up_printers();
    // Whether a printer is known since the last look-up (or set by a test).
    bool printers_found() const { return printers_found_; }
    void set_printers_found(bool found) { printers_found_ = found; }

    // How the print service is asked and waited for. The window sets a waiter that keeps its
    // event loop running; tests set a look-up that blocks or answers at once.
    void set_printer_lookup(PrinterLookup lookup) { lookup_ = std::move(lookup); }
    void set_waiter(Waiter waiter) { waiter_ = std::move(waiter); }
    const Waiter& waiter() const { return waiter_; }
    // How long a wait for the print service lasts before printing goes to a PDF file.
    int give_up_ms() const { return give_up_ms_; }
    void set_give_up_ms(int ms) { give_up_ms_ = ms; }

    // The time that names new PDF files: the local time, unless a test fixes it.
    using Clock = std::function<QDateTime()>;
    void set_clock(Clock clock) { clock_ = std::move(clock); }

  private:
    std::unique_ptr<QPrinter> printer_;
    QString pdf_folder_;
    int printed_to_chosen_ = 0;  // printouts written since the output file was chosen
    bool pdf_forced_ = false;
    bool printers_found_ = false;
    PrinterLookup lookup_ = system_printer_names;
    Waiter waiter_ = wait_by_sleeping;
    int give_up_ms_ = 20000;
    std::shared_ptr<PendingAnswer<QStringList>> lookup_running_;
    Clock clock_ = [] { return QDateTime::currentDateTime(); };
};

}  // namespace dalcor
