#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QDialogButtonBox;
class QLineEdit;

// "import study CSV...": the MRL of every tissue the file gave none for, asked at once, one row
// per tissue (the prompts layer shows it: Prompts::ask_tissue_mrls). OK takes the MRLs only when
// every one passes the MRL check; otherwise the first that fails is named and keeps the focus.
namespace dalcor {

class Prompts;

class StudyMrlDialog : public QDialog {
    Q_OBJECT
  public:
    StudyMrlDialog(Prompts& prompts, const std::vector<std::string>& tissues, const QString& unit,
                   QWidget* parent = nullptr);

    // After OK: the tissues with their MRLs, in the order given.
    const std::vector<std::pair<std::string, double>>& mrls() const { return mrls_; }
    // The box of the n-th tissue (object name "mrl_<n>").
    QLineEdit* field(int n) const { return fields_.value(n); }

    void accept() override;

  private:
    Prompts& prompts_;
    std::vector<std::string> tissues_;
    QList<QLineEdit*> fields_;
    std::vector<std::pair<std::string, double>> mrls_;
};

}  // namespace dalcor
