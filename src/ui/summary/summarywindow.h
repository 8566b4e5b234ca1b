#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "ui/summary/summarycontent.h"

class QGridLayout;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QTableWidget;

// The window "summary": the regulatory answer of the last run in one place (study, settings,
// withdrawal time and period by the program's formula and by the exact tolerance limit, the four
// tests with exact p-values and verdicts, the notes, and beside them what the period depends
// on: the sensitivity), with "copy" for pasting into a report. A
// run on other data closes it; a run on other settings (MRL, percentile, tmax) leaves its figures
// greyed, with the reason above them, and "copy" refuses them until the next "Analyse".
namespace dalcor {

struct AppContext;

// The object name of the line that says why the figures are grey.
inline constexpr const char* kSummaryStaleNote = "stale_note";

// The object names of the sensitivity box and of its sentences and tables.
inline constexpr const char* kSummarySensitivity = "sensitivity";
inline constexpr const char* kSummaryBelowLimitText = "below_limit_text";
inline constexpr const char* kSummaryBelowLimit = "below_limit";
inline constexpr const char* kSummaryInfluenceText = "influence_text";
inline constexpr const char* kSummaryInfluence = "influence";
inline constexpr const char* kSummaryOutliersText = "outliers_text";
inline constexpr const char* kSummaryOutliers = "outliers";
inline constexpr const char* kSummaryCensoredFit = "censored_fit";

class SummaryWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SummaryWindow(AppContext& context, QWidget* parent = nullptr);

    const SummaryContent& content() const { return content_; }

    // Puts the summary on the clipboard as plain text and as HTML; refused while stale.
    void copy_to_clipboard();

    // Shows the run afresh when it matches everything in memory, else greys its figures.
    void show_staleness();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void fit_width_to_content();
    QGroupBox* field_box(const QString& title, int rows, QList<QLabel*>& labels,
                         QList<QLabel*>& values);
    QGroupBox* withdrawal_box();
    QGroupBox* tests_box();
    QGroupBox* sensitivity_box();
    void show_sensitivity();
    void show_content();

    AppContext& context_;
    SummaryContent content_;
    // The run whose content is shown, so that showing it again repeats none of its analyses.
    std::optional<AnalysedInput> content_input_;
    QLabel* heading_ = nullptr;
    QLabel* stale_note_ = nullptr;
    QWidget* figures_ = nullptr;
    QList<QLabel*> study_labels_, study_values_;
    QList<QLabel*> settings_labels_, settings_values_;
    QList<QLabel*> withdrawal_cells_;  // by row: label, program's, exact
    QTableWidget* tests_ = nullptr;
    QGroupBox* notes_box_ = nullptr;
    QLabel* notes_ = nullptr;
    QLabel* below_limit_text_ = nullptr;
    QTableWidget* below_limit_ = nullptr;
    QLabel* influence_text_ = nullptr;
    QTableWidget* influence_ = nullptr;
    QLabel* outliers_text_ = nullptr;
    QTableWidget* outliers_ = nullptr;
    QLabel* censored_fit_ = nullptr;
    bool shown_once_ = false;
};

// Brings the open summary window, if any, up to date with the records: after a run or a change.
void show_summary_staleness(AppContext& context);

}  // namespace dalcor
