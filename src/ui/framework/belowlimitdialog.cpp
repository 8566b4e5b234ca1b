/*
 * Puts the question together from a BelowLimitQuestion and creates the limit box only when the
 * question needs a limit. Each edit of that box runs update_ok(), which reads it through limit()
 * to decide whether OK is enabled. limit() and rule() read the widgets at each call, so the dialog
 * must still exist when the answer is fetched.
 */
#include "ui/framework/belowlimitdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/csv/csvcell.h"
#include "graphics/colours.h"
#include "ui/framework/fonts.h"
#include "ui/framework/objectnames.h"

namespace dalcor {

namespace {

QString values_text(int cells) {
    return cells == 1 ? QStringLiteral("1 value") : QStringLiteral("%1 values").arg(cells);
}

}  // namespace

BelowLimitDialog::BelowLimitDialog(const BelowLimitQuestion& question, QWidget* parent)
    : QDialog(parent), needs_limit_(question.needs_limit) {
    setObjectName(QString(names::kBelowLimitDialog));
    setWindowTitle(QStringLiteral("limit of quantification"));
    setFont(sans_serif_font(8.25, true));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowGrey);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    // One cell with a limit needed reads "1 value below the limit of quantification gives no
    // limit."; three cells without that need read "3 values below the limit of quantification."
    const QString what =
        values_text(question.cells) + QStringLiteral(" below the limit of quantification") +
        (question.needs_limit ? (question.cells == 1 ? QStringLiteral(" gives no limit.")
                                                     : QStringLiteral(" give no limit."))
                              : QStringLiteral("."));
    auto* heading = new QLabel(what, this);
    heading->setObjectName(QString(names::kBelowLimitText));
    layout->addWidget(heading);

    // Otherwise limit_box_ stays null, which limit() and the connection below test for.
    if (needs_limit_) {
        auto* form = new QFormLayout();
        limit_box_ = new QLineEdit(this);
        limit_box_->setObjectName(QString(names::kLimitOfQuantification));
        form->addRow(QStringLiteral("limit of quantification:"), limit_box_);
        layout->addLayout(form);
    }

    layout->addWidget(new QLabel(QStringLiteral("set each such value to:"), this));
    half_ = new QRadioButton(QStringLiteral("half the limit"), this);
    half_->setObjectName(QString(names::kHalfLimitRule));
    half_->setChecked(true);
    limit_rule_ = new QRadioButton(QStringLiteral("the limit itself"), this);
    limit_rule_->setObjectName(QString(names::kLimitRule));
    drop_ = new QRadioButton(QStringLiteral("no value: leave the animal out"), this);
    drop_->setObjectName(QString(names::kDropRule));
    // Radio buttons with the same parent exclude each other, so with half_ checked at the start
    // there is one choice at any time.
    for (QRadioButton* button : {half_, limit_rule_, drop_}) {
        layout->addWidget(button);
    }

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("cancel"));
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (limit_box_) {
        connect(limit_box_, &QLineEdit::textChanged, this, &BelowLimitDialog::update_ok);
        limit_box_->setFocus();
    }
    // An empty new box has sent no textChanged yet, so the first state of OK is set here; buttons_
    // must exist by then.
    update_ok();
}

std::optional<double> BelowLimitDialog::limit() const {
    if (!limit_box_) {
        return std::nullopt;
    }
    const auto scan = csv::scan_cell_number(limit_box_->text().toStdString(), true);
    // Written as a negated comparison so that a NaN is refused along with 0 and negative numbers.
    if (!scan.number || !(scan.number->value > 0)) {
        return std::nullopt;
    }
    return scan.number->value;
}

BelowLimitRule BelowLimitDialog::rule() const {
    if (limit_rule_->isChecked()) {
        return BelowLimitRule::Limit;
    }
    if (drop_->isChecked()) {
        return BelowLimitRule::Drop;
    }
    // Half is what remains when neither other button is checked, in line with the preset choice.
    return BelowLimitRule::Half;
}

void BelowLimitDialog::update_ok() {
    // limit() is empty when no limit was asked for, so needs_limit_ is tested first; otherwise OK
    // could not be pressed in that case.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!needs_limit_ || limit().has_value());
}

}  // namespace dalcor
