/*
 * Builds a form with one row of MRL, LOQ and LOD boxes per tissue and a time unit below, and turns
 * it into an answer on OK. The constructor appends the boxes to three lists in the order of
 * question_.tissues, so a single index leads to a tissue and to its three boxes; accept() depends
 * on that. accept() reads the rows from the top into local values and stops at the first refusal,
 * which refuse() shows. The stored answer changes, and the dialog closes, only once every row has
 * passed.
 */
#include "ui/study/studymrldialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/commands/settingcommands.h"
#include "data/csv/csvcell.h"
#include "data/study/studycsv.h"
#include "ui/framework/numberentry.h"
#include "ui/framework/prompts.h"
#include "ui/study/studytexts.h"

namespace dalcor {

namespace {

// Both limits start out unset and both counts of cells without a limit are 0, so no box is marked
// "needed" and accept() lets blank limits pass.
StudyImportQuestion mrls_only(const std::vector<std::string>& tissues, const QString& unit) {
    StudyImportQuestion question;
    question.unit = unit.toStdString();
    for (const std::string& name : tissues) {
        question.tissues.push_back({name, {}, {}, 0, 0});
    }
    return question;
}

// An unset limit gives an empty box, which accept() in turn reads as no limit given.
QString limit_text(const std::optional<double>& limit) {
    return limit ? QString::fromStdString(csv::message_number(*limit)) : QString();
}

}  // namespace

StudyMrlDialog::StudyMrlDialog(Prompts& prompts, const std::vector<std::string>& tissues,
                               const QString& unit, QWidget* parent)
    : StudyMrlDialog(prompts, mrls_only(tissues, unit), parent) {}

StudyMrlDialog::StudyMrlDialog(Prompts& prompts, const StudyImportQuestion& question,
                               QWidget* parent)
    : QDialog(parent), prompts_(prompts), question_(question) {
    setObjectName(study_names::kStudyMrlDialog);
    setWindowTitle(QStringLiteral("enter MRL"));
    auto* layout = new QVBoxLayout(this);
    const QString unit = QString::fromStdString(question_.unit);
    const QString heading = unit.isEmpty()
                                ? QStringLiteral("enter the MRL of every tissue")
                                : QStringLiteral("enter the MRL of every tissue (%1)").arg(unit);
    layout->addWidget(new QLabel(heading, this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("MRL"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("LOQ"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("LOD"), this), 0, 3);
    // Row 0 holds the headings, so the tissue at index 2 sits in grid row 3 while its box is named
    // "mrl_2".
    for (std::size_t i = 0; i < question_.tissues.size(); ++i) {
        const ImportTissueQuestion& tissue = question_.tissues[i];
        const int row = static_cast<int>(i) + 1;
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("mrl_%1").arg(i));
        // The "&" makes the first letter of the tissue's name a shortcut to its MRL box. The label
        // has no parent yet; it gets one when the grid is added to the dialog's layout.
        auto* label = new QLabel(QStringLiteral("&%1:").arg(QString::fromStdString(tissue.name)));
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        fields_.append(field);
        // LOQ comes first, then LOD. Qt's tab order follows the order of creation, so Tab runs
        // along a row through MRL, LOQ and LOD before it reaches the next tissue.
        for (const bool lod : {false, true}) {
            auto* limit = new QLineEdit(limit_text(lod ? tissue.lod : tissue.loq), this);
            limit->setObjectName(QStringLiteral("%1_%2").arg(lod ? "lod" : "loq").arg(i));
            const int needed = lod ? tissue.cells_without_lod : tissue.cells_without_loq;
            // The placeholder shows only while the box is empty, so a limit filled in beforehand
            // hides it.
            if (needed > 0) {
                limit->setPlaceholderText(QStringLiteral("needed"));
            }
            grid->addWidget(limit, row, lod ? 3 : 2);
            (lod ? lod_fields_ : loq_fields_).append(limit);
        }
    }
    layout->addLayout(grid);
    auto* units = new QGridLayout;
    time_unit_ = new QComboBox(this);
    time_unit_->setObjectName(QStringLiteral("time_unit"));
    for (const study::TimeUnit u :
         {study::TimeUnit::Days, study::TimeUnit::Hours, study::TimeUnit::DegreeDays}) {
        time_unit_->addItem(QString::fromLatin1(study::unit_name(u)), static_cast<int>(u));
    }
    // The enum's value serves as the index here, so the list above must keep the order of the
    // enum's values counted from 0. accept() reads the item's data instead and does not depend on
    // the position.
    time_unit_->setCurrentIndex(static_cast<int>(question_.time_unit));
    auto* unit_label = new QLabel(QStringLiteral("&time unit:"), this);
    unit_label->setBuddy(time_unit_);
    units->addWidget(unit_label, 0, 0);
    units->addWidget(time_unit_, 0, 1);
    layout->addLayout(units);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &StudyMrlDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The entry is left selected, so that typing replaces it. Without a title the message keeps the
// one UserMessage starts with.
void StudyMrlDialog::refuse(QLineEdit* field, const std::string& text,
                            const std::optional<std::string>& title) {
    UserMessage message{text};
    if (title) {
        message.title = *title;
    }
    show_refusal(prompts_, message);
    field->setFocus();
    field->selectAll();
}

void StudyMrlDialog::accept() {
    // The answer is gathered in locals, so a refusal in a later row leaves answer_ and mrls_ as
    // they were, even when earlier rows passed.
    StudyImportAnswer answer;
    answer.time_unit = static_cast<study::TimeUnit>(time_unit_->currentData().toInt());
    std::vector<std::pair<std::string, double>> mrls;
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        const ImportTissueQuestion& tissue = question_.tissues[static_cast<std::size_t>(i)];
        // A number as the MRL boxes take it, or one with its unit converted to the data's.
        const QString text = fields_[i]->text().trimmed();
        // Every unit holds a "/" but ppm and ppb.
        const bool with_unit = text.contains(QLatin1Char('/')) ||
                               text.contains(QLatin1String("pp"), Qt::CaseInsensitive);
        // Text that is no number counts as 0 here and is left to the MRL check below. An entry
        // such as "300 µg/kg" holds a "/", so its figure is replaced by the converted one.
        double mrl = entry_number(text).value_or(0);
        if (with_unit) {
            const auto converted = study::mrl_in_unit(text.toStdString(), question_.unit);
            if (!converted) {
                refuse(fields_[i], tissue.name + ": " + converted.error(), std::nullopt);
                return;
            }
            mrl = converted->value;
            if (!converted->sentence.empty()) {
                answer.conversions.push_back(tissue.name + ": " + converted->sentence);
            }
        }
        // The check comes after the conversion, so it judges the value in the data's unit and not
        // the figure as typed.
        if (auto why = mrl_refusal(mrl)) {
            refuse(fields_[i], tissue.name + ": " + why->text, why->title);
            return;
        }
        ImportTissueAnswer given{tissue.name, mrl, {}, {}};
        for (const bool lod : {false, true}) {
            QLineEdit* box = (lod ? lod_fields_ : loq_fields_)[i];
            const char* name = lod ? "limit of detection" : "limit of quantification";
            const int needed = lod ? tissue.cells_without_lod : tissue.cells_without_loq;
            // A blank box is refused only if cells depend on it; otherwise the limit stays unset
            // in the answer. With 1 such cell the message says "1 value lies below", with 3 it
            // says "3 values lie below".
            if (box->text().trimmed().isEmpty()) {
                if (needed > 0) {
                    refuse(box,
                           tissue.name + ": " + std::to_string(needed) +
                               (needed == 1 ? " value lies" : " values lie") + " below the " +
                               name + " without a limit of its own: enter the " + name,
                           std::nullopt);
                    return;
                }
                continue;
            }
            const auto limit = entry_number(box->text().trimmed());
            // Written as "not above 0" so that a NaN is refused too, which a test for "0 or less"
            // would let through.
            if (!limit || !(*limit > 0)) {
                refuse(box,
                       tissue.name + ": the " + std::string(name) + " must be a number above 0",
                       std::nullopt);
                return;
            }
            (lod ? given.lod : given.loq) = *limit;
        }
        answer.tissues.push_back(given);
        mrls.emplace_back(tissue.name, mrl);
    }
    answer_ = std::move(answer);
    mrls_ = std::move(mrls);
    QDialog::accept();
}

}  // namespace dalcor
