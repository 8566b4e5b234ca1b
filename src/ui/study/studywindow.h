#pragma once

#include <QMainWindow>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/study/picturefigures.h"
#include "analysis/study/sensitivity.h"
#include "data/commands/recordchange.h"
#include "data/filechange.h"
#include "data/records.h"
#include "data/study/study.h"
#include "graphics/plotpictures.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QTimer;

// The window "Study": every tissue of a study in one table with its figures, the product's
// withdrawal period and the tissue that decides it, the settings, and the data rules applied.
// Above the table the decision picture of every tissue, beside it the chosen tissue's total
// curve, below it the chosen tissue's sensitivity with the picture of what moves its period;
// all follow every edit (a large tissue's sensitivity comes from another thread while the
// window stays at the user's command).
// The study is edited in the window (MRL and tmax per tissue, the percentile), saved as a
// ".dalcor" file, and never left with unsaved changes unasked. A tissue that fits the Results
// window can be opened there; its changes come back only by "take back from Results window".
namespace dalcor {

struct AppContext;
class StudyPictureView;
class StudySensitivityView;
class StudyTableModel;

class StudyWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit StudyWindow(AppContext& context, QWidget* parent = nullptr);

    // "open study...": asks to save first, then for the file.
    void open_study();
    // Reads the file and shows it; a file that cannot be read is refused with its reason and
    // leaves the window as it was. Does not ask to save: callers do.
    bool load_study_file(const QString& path);
    // "import study CSV...".
    void import_study_csv();
    void import_study_csv_file(const QString& path);
    bool save_study();
    bool save_study_as();
    // Whether the study may be left: asks to take back a tissue changed in the Results window
    // and to save a changed study; false when the user cancels.
    bool may_leave();

    StudyTableModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    const QString& path() const { return path_; }
    bool is_changed() const { return changed_; }

    // The row's tissue: its plot, the Results window and back.
    void show_plot(PlotPicture kind);
    void open_in_results();
    void take_back_from_results();
    void ask_mrl();
    void ask_tmax();
    // The assessor's exclusions of the row's tissue: what to leave out, then the reason.
    void leave_animal_out();
    void leave_time_out();
    void undo_exclusion();

    StudySensitivityView* sensitivity() const { return sensitivity_; }
    // The decision picture above the table and the chosen tissue's total curve beside it.
    StudyPictureView* decision_picture() const { return decision_; }
    StudyPictureView* tissue_curve() const { return curve_; }
    // A large tissue's sensitivity is still being worked out beside the window.
    bool sensitivity_pending() const;
    // Tissues of more animals than this have their sensitivity worked out beside the window.
    static constexpr int kAnimalsAnalysedAtOnce = 400;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Coming back to the window: a tissue the Results window no longer holds loses its mark.
    void changeEvent(QEvent* event) override;

  private:
    void build_menus();
    QWidget* build_controls();
    void show_study(study::Study study, const QString& path, const QStringList& rules,
                    bool changed);
    void refresh_figures();
    void fit_table_columns();
    int table_width_needed() const;
    int table_height_needed(int most_rows) const;
    void fit_splitters();
    void keep_deciding_in_view();
    // The pictures after an edit or a choice of row: the decision picture, the chosen tissue's
    // total curve and its sensitivity.
    void refresh_pictures();
    void refresh_decision();
    void refresh_curve();
    void refresh_rules();
    void show_influence(const study::InfluenceFigures& figures);
    void collect_sensitivity();
    // The sensitivity of the chosen tissue, analysed afresh.
    void refresh_sensitivity();
    // The reason for leaving `what` out; empty when the user gave none.
    std::optional<QString> ask_reason(const QString& what);
    void print_study_report();
    void mark_changed();
    // A refusal in the program's style: question-mark icon, OK button.
    void refuse(const QString& text);
    std::optional<int> chosen_row();
    // The tissue opened in the Results window, while the records still hold it.
    bool results_hold_opened() const;
    bool results_changed_opened() const;
    // Asks to take back changes the Results window holds of the tissue it was sent; false when
    // the user cancels or they cannot be taken back.
    bool settle_results_changes();
    void ask_tissue_number(const char* prompt, double study::Tissue::*field,
                           std::optional<UserMessage> (*refusal)(double),
                           std::optional<UserMessage> (StudyTableModel::*set)(int, double));

    AppContext& context_;
    StudyTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* period_ = nullptr;
    QLabel* deciding_ = nullptr;
    QLabel* time_unit_ = nullptr;
    QComboBox* percentile_ = nullptr;
    QPlainTextEdit* rules_ = nullptr;
    StudySensitivityView* sensitivity_ = nullptr;
    QSplitter* splitter_ = nullptr;
    StudyPictureView* decision_ = nullptr;
    StudyPictureView* curve_ = nullptr;
    QLabel* curve_axis_ = nullptr;
    // The sensitivity of a large tissue, worked out on another thread.
    struct SensitivitySlot {
        std::mutex mutex;
        int generation = 0;
        bool done = false;
        std::optional<study::Sensitivity> sensitivity;
        std::optional<study::InfluenceFigures> figures;
    };
    std::shared_ptr<SensitivitySlot> pending_;
    int sensitivity_generation_ = 0;
    std::shared_ptr<std::atomic<int>> latest_ = std::make_shared<std::atomic<int>>(0);
    QTimer* poll_ = nullptr;
    QString path_;
    // What the file `stamped_path_` held when this window last read or wrote it: a save over it
    // is refused when another program has changed it since.
    QString stamped_path_;
    std::optional<FileStamp> stamp_;
    bool changed_ = false;
    bool centred_ = false;
    // The tissue last opened in the Results window and the data set it went there as.
    struct Opened {
        int row = 0;
        DataSet sent;
    };
    std::optional<Opened> opened_;
};

}  // namespace dalcor
