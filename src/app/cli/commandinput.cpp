/*
 * Turns the file arguments of a sub-command into loaded data, or into a message on standard error.
 * A file is read either through open_for_command_line into an AppState or through read_data_file
 * into a bare DataSet. The functions returning bool print their reason themselves, so the caller
 * only picks an exit status, while load_as_opened prints nothing and hands the reason back.
 */
#include "cli/commandinput.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/console.h"
#include "data/commands/commandlinecommands.h"
#include "data/datafile.h"
#include "data/filechange.h"

namespace dalcor::cli {

namespace {

// std::filesystem::absolute asks the system for the working directory on every call; a batch
// names thousands of files and the command never changes directory, so it is asked once.
std::filesystem::path absolute_or_as_given(const std::string& file) {
    // The lambda runs on the first call only, and its result is kept for the rest of the process,
    // a failure (nullopt) included.
    static const std::optional<std::filesystem::path> working_directory =
        []() -> std::optional<std::filesystem::path> {
        std::error_code error;
        std::filesystem::path directory = std::filesystem::current_path(error);
        if (error) {
            return std::nullopt;
        }
        return directory;
    }();
    const std::filesystem::path path(file);
    if (path.is_absolute()) {
        return path;
    }
    // Joining an empty name would give the working directory itself, so it stays empty.
    if (path.empty() || !working_directory) {
        return path;  // what absolute leaves after its error
    }
    return *working_directory / path;
}

}  // namespace

Expected<void> load_as_opened(const std::string& file, AppState& state) {
    // The path is normalised by its text alone, without looking at links: from /work,
    // "../a/./b.qv" becomes "/a/b.qv".
    const CommandOutcome opened =
        open_for_command_line(state, file, absolute_or_as_given(file).lexically_normal().string());
    if (!opened) {
        return unexpected(opened.error().text);
    }
    return {};
}

bool load_or_complain(const std::string& file, AppState& state) {
    const Expected<void> loaded = load_as_opened(file, state);
    if (!loaded) {
        complain(kPrefix, visible(file) + ": " + loaded.error());
        return false;
    }
    return true;
}

bool file_count_or_complain(const std::vector<std::string>& files, std::size_t count,
                            const CommandHelp& help, std::string_view prefix) {
    if (files.size() == count) {
        return true;
    }
    complain(prefix, "expected " + std::to_string(count) + (count == 1 ? " file\n" : " files\n") +
                         usage_line(help));
    return false;
}

// True is the refusing answer here, unlike in the other bool functions of this file.
bool output_is_an_input(const std::string& output, std::span<const std::string> inputs,
                        std::string_view prefix) {
    for (const std::string& input : inputs) {
        if (same_file(output, input)) {
            // The input is named only when spelled differently, as when the output is a link to
            // it.
            const std::string also = output == input ? "" : " " + visible(input);
            complain(prefix, visible(output) + ": this is the input file" + also +
                                 "; name another file to write");
            return true;
        }
    }
    return false;
}

bool read_or_complain(const std::string& file, DataSet& data, std::string_view prefix) {
    const auto read = read_data_file(std::filesystem::path(file), data);
    if (!read) {
        complain(prefix, visible(file) + ": " + read.error().reason);
        return false;
    }
    return true;
}

}  // namespace dalcor::cli
