#pragma once

#include <QString>

// What the other windows do to the Results window: show the data set's fields, empty the
// result fields, refresh the "DataSet" field, bring it to the front, redraw its graph.
namespace dalcor {

class ResultsView {
  public:
    virtual ~ResultsView() = default;

    // Writes a field by its box name ("Text10", "Text17", ...), with the fields' own rules
    // (Text17 shows number_text of the withdrawal time whenever a non-empty text is written).
    virtual void set_field(const QString& box, const QString& text) = 0;
    virtual QString field(const QString& box) const = 0;

    // EXP NO:, DATE:, SPECIES:, TISSUE: from DataSet, and NTOT:, GTOT: as plain whole numbers.
    virtual void show_data_fields() = 0;
    // Only NTOT: and GTOT:.
    virtual void show_counts() = 0;
    // MRL: (empty while none is set), FACTOR: and the percentile's option, as the records hold
    // them: the settings the next "Analyse" computes with.
    virtual void show_settings() = 0;
    // The result fields SSTOT: .. SXY:, the withdrawal-time field and the four tests' fields.
    virtual void empty_result_fields() = 0;
    // The "DataSet" field from DataSet.path: the text after the last "/" or "\".
    virtual void refresh_dataset_field() = 0;
    // The result fields and "QV" look current only while the last run matches the data and
    // every setting in memory; otherwise they keep their texts, greyed, with a tooltip.
    virtual void show_staleness() = 0;

    // The state of a freshly built window ("open file"): every field empty, "95%" selected,
    // the drive, folder and file lists hidden at the program's current folder.
    virtual void rebuild() = 0;
    // Shows the drive, folder and file lists; a double-click on a file calls
    // FileCommands::open_chosen_file.
    virtual void show_file_lists() = 0;
    virtual void hide_file_lists() = 0;

    virtual void clear_graph() = 0;
    virtual void draw_graph() = 0;

    // Shows, raises and activates the window, as a window of the program coming to the front
    // (its activation redraws the graph when a data set was read or accepted).
    virtual void bring_to_front() = 0;
};

}  // namespace dalcor
