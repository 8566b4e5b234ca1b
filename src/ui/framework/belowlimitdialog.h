#pragma once

#include <QDialog>
#include <optional>

#include "ui/framework/prompts.h"

class QDialogButtonBox;
class QLineEdit;
class QRadioButton;

// The question of the CSV import about values below the limit of quantification: the limit
// (when cells such as "<LOQ" give none) and what the values become. OK stays disabled until
// the limit is a number above 0, so the answer never needs a second look.
namespace dalcor {

class BelowLimitDialog : public QDialog {
    Q_OBJECT

  public:
    explicit BelowLimitDialog(const BelowLimitQuestion& question, QWidget* parent = nullptr);

    // The limit typed (a decimal comma accepted); empty when the question needed none or the
    // box holds no number above 0.
    std::optional<double> limit() const;
    BelowLimitRule rule() const;

  private:
    void update_ok();

    bool needs_limit_ = false;
    QLineEdit* limit_box_ = nullptr;  // loq
    QRadioButton* half_ = nullptr;    // half
    QRadioButton* limit_rule_ = nullptr;
    QRadioButton* drop_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace dalcor
