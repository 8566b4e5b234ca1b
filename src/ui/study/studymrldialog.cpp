/*
 * Builds one labelled box per tissue and, on OK, checks them from top to bottom. The lists of
 * tissues and boxes share one index, which ties each MRL to its tissue, so both must keep the same
 * order and length. The result is stored only after the whole pass succeeds.
 */
#include "ui/study/studymrldialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/commands/settingcommands.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/prompts.h"
#include "ui/study/studytexts.h"

namespace dalcor {

StudyMrlDialog::StudyMrlDialog(Prompts& prompts, const std::vector<std::string>& tissues,
                               const QString& unit, QWidget* parent)
    : QDialog(parent), prompts_(prompts), tissues_(tissues) {
    setObjectName(study_names::kStudyMrlDialog);
    setWindowTitle(QStringLiteral("enter MRL"));
    auto* layout = new QVBoxLayout(this);
    const QString heading = unit.isEmpty()
                                ? QStringLiteral("enter the MRL of every tissue")
                                : QStringLiteral("enter the MRL of every tissue (%1)").arg(unit);
    layout->addWidget(new QLabel(heading, this));
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < tissues_.size(); ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("mrl_%1").arg(i));
        // The ampersand makes the name's first letter an Alt shortcut, and the buddy set next is
        // the box it moves to. The label has no parent here; the form layout gives it one.
        auto* label = new QLabel(QStringLiteral("&%1:").arg(QString::fromStdString(tissues_[i])));
        label->setBuddy(field);
        form->addRow(label, field);
        fields_.append(field);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &StudyMrlDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void StudyMrlDialog::accept() {
    std::vector<std::pair<std::string, double>> mrls;
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        // Text that yields no number counts as 0 and goes through the same check as a typed 0.
        const double mrl = entry_number(fields_[i]->text()).value_or(0);
        if (auto why = mrl_refusal(mrl)) {
            show_refusal(prompts_, {tissues_[i] + ": " + why->text, why->title});
            fields_[i]->setFocus();
            fields_[i]->selectAll();
            return;
        }
        mrls.emplace_back(tissues_[i], mrl);
    }
    // Values are gathered in a local list first, so a refused OK leaves mrls_ as it was. The base
    // accept, which closes the dialog, is reached only from here.
    mrls_ = std::move(mrls);
    QDialog::accept();
}

}  // namespace dalcor
