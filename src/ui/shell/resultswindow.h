/*
 * Declares the main window, which other windows drive through the ResultsView interface while its
 * menus act on the shared AppContext. Writes to the text boxes go by box name through one table,
 * and the private setters pass new values to commands on the shared state. The pointers are filled
 * while the constructor runs, so the public methods can rely on them afterwards.
 */
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <optional>

#include "data/commands/showcommands.h"
#include "ui/framework/appcontext.h"
#include "ui/shell/resultsview.h"

class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;

// The main window "Results": the data set's fields, the settings factor and MRL, the results of
// the last run, the preview graph, and the menus from which every other command is reached.
namespace dalcor {

class ActivationWatcher;
class DrawingSurface;

// QMainWindow has to stay the first base: Qt's moc expects the QObject side before any plain
// interface.
class ResultsWindow : public QMainWindow, public ResultsView {
    Q_OBJECT
  public:
    explicit ResultsWindow(AppContext& context, QWidget* parent = nullptr);

    void set_field(const QString& box, const QString& text) override;
    QString field(const QString& box) const override;
    void show_data_fields() override;
    void show_counts() override;
    void show_settings() override;
    void empty_result_fields() override;
    void refresh_dataset_field() override;
    void show_staleness() override;
    void rebuild() override;
    void show_file_lists() override;
    void hide_file_lists() override;
    void clear_graph() override;
    void draw_graph() override;
    void bring_to_front() override;

    // Belongs to the widget tree and goes with the window, so callers must not delete it or keep
    // it longer.
    DrawingSurface* picture() const { return picture_; }
    ActivationWatcher* activation_watcher() const { return watcher_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    void build_controls(QWidget* client);
    void build_menus();
    QLineEdit* add_field(QWidget* client, const QString& name, double left, double top,
                         double width);
    void add_label(QWidget* client, const QString& text, double right, double top,
                   double width = 1200);
    QAction* add_entry(QMenu* menu, const QString& name, const QString& caption);

    // The Set menu.
    void set_log_cmax();
    void set_tmax();
    void set_mrl();
    void set_factor();
    void set_percentile(Percentile percentile);

    void analyse();
    void open_data_window(const QString& name);
    void show_plot(const QString& name, ShownWindow window);
    void open_unless_refused(const QString& name, const std::optional<UserMessage>& refusal);
    void redraw_if_loaded();

    // Held by reference, so the context must outlive the window.
    AppContext& context_;
    DrawingSurface* picture_ = nullptr;
    // Box name to box. The pointers are borrowed, since the client widget owns the boxes, and
    // add_field is the one place that adds entries.
    QHash<QString, QLineEdit*> fields_;
    QRadioButton* option95_ = nullptr;
    QRadioButton* option99_ = nullptr;
    QComboBox* drive_list_ = nullptr;
    QListWidget* folder_list_ = nullptr;
    QListWidget* file_list_ = nullptr;
    // Told by bring_to_front that the window is already active, so that one switch does not redraw
    // the graph twice.
    ActivationWatcher* watcher_ = nullptr;
    // Set at the first show event and not reset.
    bool centred_ = false;
};

}  // namespace dalcor
