/*
 * Carries out the print and save-picture commands of a window, from the first refusal to the final
 * message. A print command first checks that its document can be made and that a chosen PDF file
 * may be written, then hands the drawing work to the print layer and shows the outcome it gets
 * back. The print setup comes from the shared context, or from the command object itself when the
 * context has none, and calls back here while the print service is slow to answer. That wait runs
 * a nested event loop on the window's thread. Saving a picture needs no printer and goes through
 * its own file-name loop.
 */
#include "ui/framework/printcommands.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <limits>

#include "data/messages.h"
#include "print/assessment/assessmentdocument.h"
#include "print/printdocuments.h"
#include "print/printguards.h"
#include "print/qt/assessmentpdf.h"
#include "print/qt/pictureexport.h"
#include "print/qt/pictureprinting.h"
#include "print/qt/printjob.h"
#include "print/qt/printoutcome.h"
#include "print/qt/printsetup.h"
#include "print/qt/textprinting.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowmessages.h"

namespace dalcor {

void show_in_status_bar(QWidget* window, const QString& text) {
    auto* main = qobject_cast<QMainWindow*>(window);
    if (!main) {
        return;
    }
    // Both values must be taken before statusBar() is called below: QMainWindow creates the bar on
    // that call, after which a first use could no longer be told from a later one.
    const bool first = !main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    const QSize before = main->size();
    // A label of its own: a message of the bar itself would give way to the (empty) status tip
    // of the first menu entry the mouse passes.
    auto* label = main->statusBar()->findChild<QLabel*>(QString(names::kPrintStatus));
    if (!label) {
        label = new QLabel(main->statusBar());
        label->setObjectName(QString(names::kPrintStatus));
        main->statusBar()->addWidget(label, 1);
    }
    label->setText(text);
    if (first) {
        // The bar grows the window by its own height, with its label in it, so that the drawing
        // above keeps its size.
        const bool fixed = main->minimumSize() == main->maximumSize();
        QStatusBar* bar = main->statusBar();
        bar->setSizeGripEnabled(!fixed);
        const QSize grown = before + QSize(0, bar->sizeHint().height());
        // A window whose minimum and maximum sizes are equal would not follow resize(), so both
        // limits are moved instead. With a bar 22 pixels high, a window of 800 x 600 becomes 800 x
        // 622.
        if (fixed) {
            main->setFixedSize(grown);
        } else {
            main->resize(grown);
        }
    }
}

// With no window given and none active, window_ stays null: the status bar functions then do
// nothing, and the wait dialog has no parent.
PrintCommands::PrintCommands(AppContext& context, QWidget* window)
    : context_(context), window_(window ? window : QApplication::activeWindow()) {}

PrintCommands::~PrintCommands() {
    // The shared setup outlives this command: it must not keep a waiter that calls back here.
    if (context_.printing) {
        context_.printing->set_waiter(wait_by_sleeping);
    }
}

PrintSetup& PrintCommands::setup() {
    PrintSetup* printing = context_.printing;
    if (!printing) {
        if (!own_setup_) {
            own_setup_ = std::make_unique<PrintSetup>();
        }
        printing = own_setup_.get();
    }
    // Set on every call, not just the first, because other commands may share the same setup: the
    // one that prints now must be the one called back. The lambda holds `this`, which is why the
    // destructor replaces it.
    printing->set_waiter(
        [this](const std::function<bool()>& answered, const QString& what, int give_up_ms) {
            return wait_for_service(answered, what, give_up_ms);
        });
    return *printing;
}

WaitEnd PrintCommands::wait_for_service(const std::function<bool()>& answered, const QString& what,
                                        int give_up_ms) {
    // An answer that is already there costs no dialog, timers or event loop.
    if (answered()) {
        return WaitEnd::Answered;
    }
    QEventLoop loop;
    std::optional<WaitEnd> end;
    // Only the first ending counts; a later one still quits the loop but does not change the
    // result.
    const auto finish = [&](WaitEnd how) {
        if (!end) {
            end = how;
        }
        loop.quit();
    };
    // The range 0 to 0 makes the bar a busy indicator, as the length of the wait is unknown.
    QProgressDialog dialog(QString(messages::kWaitingForPrintService).arg(what),
                           QStringLiteral("Cancel"), 0, 0, window_);
    dialog.setObjectName(QString(names::kPrintWait));
    dialog.setWindowTitle(program_title());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    // Shown by the program below, not by the dialog's own timer.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    dialog.hide();
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop,
                     [&] { finish(WaitEnd::Cancelled); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (answered()) {
            finish(WaitEnd::Answered);
        }
    });
    poll.start(10);
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, &loop, [&] { finish(WaitEnd::GaveUp); });
    // A negative time counts as zero, so the wait gives up at the first turn of the event loop
    // unless an answer comes first.
    give_up.start(std::max(0, give_up_ms));

    // A moment without the dialog, in which the windows repaint but take no input (it comes
    // after the wait), so that a quick answer shows nothing; then the dialog, modal.
    QTimer show_dialog;
    show_dialog.setSingleShot(true);
    QObject::connect(&show_dialog, &QTimer::timeout, &loop, [&loop] { loop.quit(); });
    show_dialog.start(kWaitDialogAfterMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // No ending yet means that the show_dialog timer stopped the first loop. With a give-up time
    // of 5000 ms the dialog appears after 400 ms and the second loop runs on; with 300 ms the wait
    // ends in the first loop and the dialog never appears.
    if (!end) {
        dialog.show();
        loop.exec();
    }
    // Asked once more, so that an answer arriving together with Cancel or the time limit still
    // wins.
    if (answered()) {
        return WaitEnd::Answered;
    }
    // A loop can also be ended from outside, as when the application quits; with no ending
    // recorded, that counts as giving up.
    return end.value_or(WaitEnd::GaveUp);
}

void PrintCommands::show_outcome(const PrintOutcome& outcome) {
    // The line of an earlier job goes when this one went elsewhere.
    const QString status = print_status_text(outcome);
    if (!status.isEmpty()) {
        show_in_status_bar(window_, status);
    } else if (window_) {
        if (auto* earlier = window_->findChild<QLabel*>(QString(names::kPrintStatus))) {
            earlier->clear();
        }
    }
    if (const auto message = print_outcome_message(outcome)) {
        context_.prompts.show(*message);
    }
}

// Passes at once unless the next PDF goes to a file the user chose. A newly typed name goes round
// the loop again, so it gets the same replace question as the first; an empty answer gives up the
// printout.
bool PrintCommands::may_print_to_file() {
    PrintSetup& printing = setup();
    while (printing.next_pdf_is_chosen_file()) {
        const QString path = printing.pdf_path(QString());
        if (may_replace(context_.prompts, path)) {
            return true;
        }
        const QString other =
            context_.prompts.ask(QString(messages::kEnterFileName), program_title(), path);
        if (other.isEmpty()) {
            return false;
        }
        printing.choose_output_file(other);
    }
    return true;
}

void PrintCommands::print_setup(QWidget* parent) {
    setup().choose(parent, QString(messages::kPrintSetupAccept));
}

// The refusal comes first, so that nobody is asked about replacing a file for a document that
// cannot be made.
bool PrintCommands::may_print(const std::optional<UserMessage>& refusal) {
    if (refusal) {
        context_.prompts.show(*refusal);
        return false;
    }
    return may_print_to_file();
}

void PrintCommands::print_text(void (*write)(const AppState&, PrintLayout&),
                               const QString& document_name) {
    const AppState& state = context_.state;
    show_outcome(print_text_document(
        setup(), [&state, write](PrintLayout& out) { write(state, out); }, document_name));
}

void PrintCommands::print_file() {
    if (may_print(listing_refusal(context_.state))) {
        print_text(dalcor::print_listing, QStringLiteral("listing"));
    }
}

void PrintCommands::print_report() {
    if (may_print(report_refusal(context_.state))) {
        // The qualification is needed: inside the class, plain print_report would find this
        // member, not the function that lays out the report.
        print_text(dalcor::print_report, QStringLiteral("report"));
    }
}

void PrintCommands::print_plot(const Canvas& drawing, const QString& document_name) {
    if (may_print_to_file()) {
        show_outcome(print_picture(setup(), drawing, document_name));
    }
}

void PrintCommands::print_assessment() {
    const AppState& state = context_.state;
    if (!may_print(assessment::assessment_refusal(state))) {
        return;
    }
    // Built once and used by both routes below: the painter callback draws it on a device, the
    // path callback writes it as a PDF file with the page size taken from the printer's layout.
    const assessment::AssessmentDocument document =
        assessment::build_assessment(state, assessment_context());
    PrintSetup& printing = setup();
    const QPageSize page = assessment_page_size(printing.printer().pageLayout().pageSize());
    // The report keeps its own margins; on paper only where the printer's are wider.
    PageRequest request;
    request.orientation = QPageLayout::Portrait;
    request.margin_mm = 0;
    request.drawn_margin_mm = kAssessmentMarginMm;
    show_outcome(run_print_job(
        printing, QStringLiteral("assessment"),
        [&document, &state](QPainter& painter, QPagedPaintDevice& device, QString& error) {
            return draw_assessment(painter, device, document, state, error);
        },
        request,
        [&](const QString& path) { return write_assessment_pdf(path, document, state, page); }));
}

// The picture is drawn anew from the current state, so it is refused unless the results still
// belong to the data.
void PrintCommands::save_picture(PlotPicture kind) {
    const AppState& state = context_.state;
    if (!results_match(state, ResultBasis::Data)) {
        context_.prompts.show(UserMessage{messages::kAnalyseTheDataFile});
        return;
    }
    save_drawing(draw_plot_picture(kind, state), plot_picture_name(kind),
                 QString::fromStdString(state.data.path));
}

void PrintCommands::save_drawing(const Canvas& drawing, const QString& kind_name,
                                 const QString& data_path) {
    QString suggested = proposed_picture_path(data_path, kind_name);
    QString path;
    for (;;) {
        path = context_.prompts.choose_file(
            FileChoice::Save, QString(messages::kSavePictureTitle), suggested,
            QStringLiteral("PNG picture (*.png);;SVG picture (*.svg);;PDF file (*.pdf)"));
        if (path.isEmpty()) {
            return;
        }
        // The dialog opens again with the name just given, so a refused name can be corrected
        // instead of typed afresh.
        suggested = path;
        // The ending is checked before the replace question: "plot.txt" brings the message about
        // endings and a new dialog, whether or not such a file exists.
        if (!picture_format_for(path)) {
            context_.prompts.show(UserMessage{messages::kPictureNameEnding});
            continue;
        }
        if (may_replace(context_.prompts, path)) {
            break;
        }
    }
    const Expected<void, QString> exported = export_picture(drawing, path);
    if (!exported) {
        context_.prompts.show(UserMessage{messages::kPictureNotSaved +
                                          exported.error().toStdString() +
                                          messages::kSpacedMessageEnd});
        return;
    }
    context_.prompts.show(UserMessage{messages::kPictureSavedAs +
                                      QFileInfo(path).absoluteFilePath().toStdString() +
                                      messages::kSpacedMessageEnd});
}

}  // namespace dalcor
