#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/prompts.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// "import study CSV...": every tissue's MRL, LOQ and LOD, asked at once, one row per tissue, the
// limits prefilled from the file's LOQ and LOD columns, and the time unit, prefilled from the
// file (the prompts layer shows it: Prompts::ask_tissue_mrls). An MRL may carry its unit
// ("300 µg/kg"), converted to the data's. OK takes the answer only when every MRL passes the MRL
// check and every limit that cells need is given; otherwise the first box that fails is named
// and keeps the focus.
namespace dalcor {

class StudyMrlDialog : public QDialog {
    Q_OBJECT
  public:
    StudyMrlDialog(Prompts& prompts, const StudyImportQuestion& question,
                   QWidget* parent = nullptr);
    // MRLs only, as before: no limit needed, the time unit days.
    StudyMrlDialog(Prompts& prompts, const std::vector<std::string>& tissues, const QString& unit,
                   QWidget* parent = nullptr);

    // After OK.
    const StudyImportAnswer& answer() const { return answer_; }
    // After OK: the tissues with their MRLs, in the order given.
    const std::vector<std::pair<std::string, double>>& mrls() const { return mrls_; }
    // The boxes of the n-th tissue (object names "mrl_<n>", "loq_<n>", "lod_<n>").
    QLineEdit* field(int n) const { return fields_.value(n); }
    QLineEdit* loq_field(int n) const { return loq_fields_.value(n); }
    QLineEdit* lod_field(int n) const { return lod_fields_.value(n); }
    QComboBox* time_unit_box() const { return time_unit_; }

    void accept() override;

  private:
    void refuse(QLineEdit* field, const std::string& text, const std::optional<std::string>& title);

    Prompts& prompts_;
    StudyImportQuestion question_;
    QList<QLineEdit*> fields_, loq_fields_, lod_fields_;
    QComboBox* time_unit_ = nullptr;
    StudyImportAnswer answer_;
    std::vector<std::pair<std::string, double>> mrls_;
};

}  // namespace dalcor
