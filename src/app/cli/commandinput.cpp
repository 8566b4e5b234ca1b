#include "cli/commandinput.h"

#include <filesystem>
#include <system_error>

#include "cli/console.h"
#include "data/datafile.h"

namespace dalcor::cli {

std::string load_as_opened(const std::string& file, AppState& state) {
    apply_start_values(state);
    state.settings.z_value = kZ95;
    reset_for_open_file(state);
    const ReadResult read = read_data_file(std::filesystem::path(file), state.data);
    if (!read.ok) {
        return read.error.empty() ? std::string("the file cannot be read") : read.error;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    state.data.path = (error ? std::filesystem::path(file) : absolute).lexically_normal().string();
    state.flags.file_loaded = FileLoaded::Once;
    state.flags.start_state = 0;
    state.flags.draw_fit = DrawFit::AfterRead;
    return {};
}

bool load_or_complain(const std::string& file, AppState& state) {
    const std::string error = load_as_opened(file, state);
    if (!error.empty()) {
        complain(kPrefix, file + ": " + error);
        return false;
    }
    return true;
}

}  // namespace dalcor::cli
