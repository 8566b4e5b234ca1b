#include "ui/framework/printcommands.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "data/messages.h"
#include "print/printdocuments.h"
#include "print/printguards.h"
#include "print/qt/pictureprinting.h"
#include "print/qt/printoutcome.h"
#include "print/qt/printsetup.h"
#include "print/qt/textprinting.h"
#include "ui/framework/prompts.h"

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
        if (!QFileInfo(path).isFile()) {
            return true;
        }
        if (context_.prompts.message(QString(messages::kFileExistsReplace),
                                     QString(messages::kProgramMessageTitle), MessageIcon::Question,
                                     MessageButtons::YesNo) == MessageAnswer::Yes) {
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

void PrintCommands::print_file() {
    if (const auto refusal = listing_refusal(context_.state)) {
        context_.prompts.show(*refusal);
        return;
    }
    if (!may_print_to_file()) {
        return;
    }
    const AppState& state = context_.state;
    show_outcome(print_text_document(
        setup(), [&state](PrintLayout& out) { dalcor::print_listing(state, out); },
        QStringLiteral("listing")));
}

void PrintCommands::print_report() {
    if (const auto refusal = report_refusal(context_.state)) {
        context_.prompts.show(*refusal);
        return;
    }
    if (!may_print_to_file()) {
        return;
    }
    const AppState& state = context_.state;
    show_outcome(print_text_document(
        setup(), [&state](PrintLayout& out) { dalcor::print_report(state, out); },
        QStringLiteral("report")));
}

void PrintCommands::print_plot(QWidget* drawing_area, QLabel* hidden_picture,
                               const QString& document_name) {
    if (!drawing_area || !may_print_to_file()) {
        return;
    }
    const QPixmap captured = drawing_area->grab();
    if (hidden_picture) {
        hidden_picture->setPixmap(captured);
    }
    show_outcome(print_picture(setup(), captured.toImage(), document_name));
}

}  // namespace dalcor
