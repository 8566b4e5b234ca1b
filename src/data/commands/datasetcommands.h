#pragma once

#include <array>
#include <string>

#include "data/commands/recordchange.h"
#include "data/datafile.h"

// The commands that replace or fill the data set: "new file", "open file" and the file chosen
// after it, the new-data dialog's and the general-data dialog's OK, and the raw data grid's OK
// and Cancel. A read and a save link the data set to the bytes of its file (DataSet.source);
// every command that changes the data set ends that link.
namespace dalcor {

// The "new file" resets; the data set's file is no longer the one in memory.
CommandOutcome new_file(AppState& state);
// The "open file" resets, before a file is chosen.
CommandOutcome open_file(AppState& state);
// Reads the chosen file. A file that cannot be read is refused with its reason and leaves the
// data set as "open file" emptied it (the path names the file that was tried).
CommandOutcome read_chosen_file(AppState& state, const std::string& path);
// Takes over a data set imported from another format (a CSV file), once the raw data grid's "OK"
// accepted it, as "open file" takes over a file it read, but as a data set still being typed in
// until the offered save is done with. No file holds it yet: its path names the data file it
// is to be saved to, and it has no link to a file.
CommandOutcome take_imported_data_set(AppState& state, const DataSet& imported);

// A name typed for the data set's file. It is kept even when refused for its extension ("extension
// must be (.qv) !!!"), so that the next question offers it again; until a write succeeds the
// data set no longer counts as the contents of that file.
CommandOutcome name_data_file(AppState& state, const std::string& path);
// Writes the data set to DataSet.path; once written, the file is the data set's and holds its
// bytes.
Expected<void> save_data_file(AppState& state, NumberForm form);
// True when the last three characters are exactly ".qv" or ".QV".
bool has_data_file_extension(const std::string& name);

// The new-data dialog stores what is typed while it is typed: a text into its field, the counts
// clamped to what the records hold (0..105 animals, 0..7 groups).
void type_title(AppState& state, std::string DataSet::*field, const std::string& text);
void type_total(AppState& state, double typed_total);
void type_groups(AppState& state, double typed_groups);

// The new-data dialog's OK, with the numbers as its boxes read them (whole parts of the leading
// numbers); stores the shape only once all of it passed.
std::optional<UserMessage> group_count_refusal(double typed_groups);
CommandOutcome accept_new_shape(AppState& state, double typed_total, double typed_groups,
                                const std::array<double, kMaxGroups>& typed_sizes);

// The general-data dialog's OK: the four texts of the data set.
struct Titles {
    std::string exp_no, exp_date, species, tissue;
};
CommandOutcome accept_titles(AppState& state, const Titles& titles);

// The values the raw data grid's boxes hold when its OK is pressed.
struct GridValues {
    GroupArray<double> times{};
    CellArray<double> concs{};
};
// The checks of the grid's OK on the shape of `data` and every value, before anything is stored.
std::optional<UserMessage> grid_refusal(const DataSet& data, const GridValues& values);
// Stores values that passed grid_refusal into `data`.
void store_grid_values(DataSet& data, const GridValues& values);
// Checks every value and stores them all or none.
CommandOutcome accept_grid(AppState& state, const GridValues& values);
// After the grid's values were stored and the offered save is done with: the data set counts
// as loaded, and a new data set as accepted.
CommandOutcome finish_grid_entry(AppState& state);
// The grid's Cancel: a data set being typed in is thrown away.
CommandOutcome cancel_grid(AppState& state);

}  // namespace dalcor
