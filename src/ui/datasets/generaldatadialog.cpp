/*
 * Shows the experiment texts of the data set in four boxes and, on OK, passes them to the records,
 * to the Results window and to the file. The constructor copies the texts into the boxes, and from
 * then on the boxes hold the only edited copy until ok reads them. Both buttons finish through
 * close_dialog, which returns the user to the Results window if it is open.
 */
#include "ui/datasets/generaldatadialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/commands/datasetcommands.h"
#include "graphics/colours.h"
#include "ui/datasets/filecommands.h"
#include "ui/framework/boxtext.h"
#include "ui/framework/fonts.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/recordchanges.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowregistry.h"
#include "ui/shell/resultsview.h"

namespace dalcor {

GeneralDataDialog::GeneralDataDialog(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setObjectName(QString(names::kGeneralDataDialog));
    setWindowTitle(QStringLiteral("Genral Data Input"));
    setFont(sans_serif_font(8.25, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(twips_size(4200, 3915));

    // Captions, object names and the member assignments after the loop are matched by position
    // alone, so a change of order has to be made in all three.
    const char* captions[] = {"EXP No:", "DATE:", "SPECIES:", "TISSUE:"};
    const char* box_names[] = {names::kText10, names::kText11, names::kText12, names::kText13};
    QLineEdit* boxes[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The tops are 360, 960, 1560 and 2160 twips; the last box ends at 2445, above the buttons
        // at 2880.
        const double top = 360 + i * 600;
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setGeometry(twips_rect(120, top, 1215, 285));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        boxes[i] = new QLineEdit(this);
        boxes[i]->setObjectName(box_names[i]);
        boxes[i]->setGeometry(twips_rect(1440, top, 2535, 285));
        ignore_alt_typing(boxes[i]);
    }
    exp_no_ = boxes[0];
    exp_date_ = boxes[1];
    species_ = boxes[2];
    tissue_ = boxes[3];

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString(names::kCommand1));
    ok->setGeometry(twips_rect(600, 2880, 1215, 375));
    auto* cancel = new QPushButton(QStringLiteral("cancel"), this);
    cancel->setObjectName(QString(names::kCommand2));
    cancel->setGeometry(twips_rect(2280, 2880, 1215, 375));
    // Enter presses the button that has the focus, as in a dialog.
    ok->setAutoDefault(true);
    cancel->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &GeneralDataDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &GeneralDataDialog::cancel);

    const DataSet& data = context_.state.data;
    show_box_text(exp_no_, QString::fromStdString(data.exp_no));
    show_box_text(exp_date_, QString::fromStdString(data.exp_date));
    show_box_text(species_, QString::fromStdString(data.species));
    show_box_text(tissue_, QString::fromStdString(data.tissue));
    centre_on_screen(this);
}

void GeneralDataDialog::ok() {
    // The four texts go in as number, date, species, tissue. All are plain strings, so a swapped
    // pair would compile unnoticed.
    const CommandOutcome accepted = accept_titles(
        context_.state, {exp_no_->text().toStdString(), exp_date_->text().toStdString(),
                         species_->text().toStdString(), tissue_->text().toStdString()});
    if (ResultsView* results = context_.windows.results()) {
        results->set_field(QString(names::kText10), exp_no_->text());
        results->set_field(QString(names::kText11), exp_date_->text());
        results->set_field(QString(names::kText12), species_->text());
        results->set_field(QString(names::kText13), tissue_->text());
    }
    // Comes after accept_titles so that the new texts are in the records when the file is written.
    // It may ask for a name when the data do not belong to a file yet, and it reports no result,
    // so the dialog closes even if the user cancels that question.
    FileCommands(context_).save_data_set(NumberForm::TrailingBlank);
    show_record_change(context_, change_of(accepted), false);
    close_dialog();
}

// Needs no undo, because typing changes only the boxes and the records are not touched before ok.
void GeneralDataDialog::cancel() {
    close_dialog();
}

void GeneralDataDialog::close_dialog() {
    context_.windows.close(this);
    if (ResultsView* results = context_.windows.results()) {
        results->bring_to_front();
    }
}

}  // namespace dalcor
