#include "ui/framework/printcommands.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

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
#include "ui/framework/prompts.h"
#include "ui/framework/windowmessages.h"

namespace dalcor {

PrintCommands::PrintCommands(AppContext& context) : context_(context) {}

PrintCommands::~PrintCommands() = default;

PrintSetup& PrintCommands::setup() {
    if (context_.printing) {
        return *context_.printing;
    }
    if (!own_setup_) {
        own_setup_ = std::make_unique<PrintSetup>();
    }
    return *own_setup_;
}

void PrintCommands::show_outcome(const PrintOutcome& outcome) {
    if (const auto message = print_outcome_message(outcome)) {
        context_.prompts.show(*message);
    }
}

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
    setup().choose(parent);
}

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
    const assessment::AssessmentDocument document =
        assessment::build_assessment(state, assessment_context());
    PrintSetup& printing = setup();
    if (printing.prints_to_pdf()) {
        const PrintOutcome outcome =
            write_assessment_pdf(printing.pdf_path(QStringLiteral("assessment")), document, state,
                                 assessment_page_size(printing.printer().pageLayout().pageSize()));
        if (outcome.has_value()) {
            printing.pdf_written();
        }
        show_outcome(outcome);
        return;
    }
    show_outcome(run_print_job(
        printing, QStringLiteral("assessment"),
        [&document, &state](QPainter& painter, QPagedPaintDevice& device, QString& error) {
            return draw_assessment(painter, device, document, state, error);
        }));
}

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
        suggested = path;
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
