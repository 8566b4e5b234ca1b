#pragma once

#include <QString>
#include <QWidget>

#include "analysis/study/sensitivity.h"

class QLabel;
class QSplitter;
class QTabWidget;
class QTableWidget;

// The study window's "sensitivity" section for the chosen tissue: the period under each rule for
// values below the limit, the animals and time points whose removal moves it, every animal's
// outlier figures, the censored maximum-likelihood line beside the substituted one, and the
// assessor's exclusions with the period with and without them. It shows what it is given; the
// window gives it a fresh analysis after every edit.
namespace dalcor {

class StudyPictureView;

class StudySensitivityView : public QWidget {
    Q_OBJECT
  public:
    explicit StudySensitivityView(QWidget* parent = nullptr);

    void show_sensitivity(const study::Sensitivity& sensitivity, const QString& tissue,
                          study::TimeUnit unit);
    // No tissue to show: every table empty, `why` in the section's title.
    void show_nothing(const QString& why);

    QTabWidget* tabs() const { return tabs_; }
    // What moves the period, drawn above the tables (the window gives it the figures).
    StudyPictureView* influence_picture() const { return picture_; }
    QTableWidget* below_limit() const { return below_limit_; }
    QTableWidget* influence() const { return influence_; }
    QTableWidget* outliers() const { return outliers_; }
    QTableWidget* censored_fit() const { return censored_fit_; }
    QTableWidget* exclusions() const { return exclusions_; }
    // The sentence above each table: what it shows, or why it is empty.
    QLabel* influence_note() const { return influence_note_; }
    QLabel* outliers_note() const { return outliers_note_; }
    QLabel* censored_note() const { return censored_note_; }
    QLabel* exclusions_note() const { return exclusions_note_; }
    // The animal of the outlier table's current row, empty when none is chosen.
    QString chosen_animal() const;

  private:
    QTableWidget* add_tab(const QString& title, const char* name, QLabel** note,
                          const QStringList& headers);
    void fill_below_limit(const study::Sensitivity& s);
    void fill_influence(const study::Sensitivity& s, study::TimeUnit unit);
    void fill_outliers(const study::Sensitivity& s);
    void fill_censored_fit(const study::Sensitivity& s);
    void fill_exclusions(const study::Sensitivity& s, study::TimeUnit unit);

    QLabel* title_ = nullptr;
    StudyPictureView* picture_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* below_limit_ = nullptr;
    QTableWidget* influence_ = nullptr;
    QTableWidget* outliers_ = nullptr;
    QTableWidget* censored_fit_ = nullptr;
    QTableWidget* exclusions_ = nullptr;
    QLabel* below_limit_note_ = nullptr;
    QLabel* influence_note_ = nullptr;
    QLabel* outliers_note_ = nullptr;
    QLabel* censored_note_ = nullptr;
    QLabel* exclusions_note_ = nullptr;
};

}  // namespace dalcor
