#pragma once

#include <QList>
#include <QWidget>

#include "ui/summary/summarycontent.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QTableWidget;

// The window "summary": the regulatory answer of the last run in one place (study, settings,
// withdrawal time and period by the program's formula and by the exact tolerance limit, the four
// tests with exact p-values and verdicts, the notes), with "copy" for pasting into a report. It
// shows only a run that matches the data and settings in memory: on becoming the active window
// it closes itself when the run went stale and shows the run afresh otherwise.
namespace dalcor {

struct AppContext;

class SummaryWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SummaryWindow(AppContext& context, QWidget* parent = nullptr);

    const SummaryContent& content() const { return content_; }

    // Puts the summary on the clipboard as plain text and as HTML.
    void copy_to_clipboard() const;

  protected:
    bool event(QEvent* event) override;

  private:
    QGroupBox* field_box(const QString& title, int rows, QList<QLabel*>& labels,
                         QList<QLabel*>& values);
    QGroupBox* withdrawal_box();
    QGroupBox* tests_box();
    void show_content();

    AppContext& context_;
    SummaryContent content_;
    QLabel* heading_ = nullptr;
    QList<QLabel*> study_labels_, study_values_;
    QList<QLabel*> settings_labels_, settings_values_;
    QList<QLabel*> withdrawal_cells_;  // by row: label, program's, exact
    QTableWidget* tests_ = nullptr;
    QGroupBox* notes_box_ = nullptr;
    QLabel* notes_ = nullptr;
};

}  // namespace dalcor
