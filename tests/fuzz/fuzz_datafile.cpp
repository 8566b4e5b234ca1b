// Any bytes as a ".qv" file: parsed from memory and read from disk, then saved and read again.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/datafile.h"
#include "fuzzcheck.h"

namespace {

using dalcor::DataSet;
using dalcor::kMaxAnimals;
using dalcor::kMaxGroups;
using dalcor::fuzz::require;

std::filesystem::path scratch_file() {
    static const std::filesystem::path path = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("dalcor-fuzz-datafile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir / "input.qv";
    }();
    return path;
}

// What a read that succeeded may leave: counts within the storage, finite values, and the
// cells beyond the file's counts as they were.
void check_accepted(const DataSet& read, const DataSet& before) {
    require(read.gtot <= kMaxGroups, "more than 7 groups accepted");
    for (int g = 1; g <= kMaxGroups; ++g) {
        const bool in_file = g <= read.gtot;
        if (in_file) {
            require(read.group_size[g] <= kMaxAnimals, "more than 15 animals accepted");
            require(std::isfinite(read.group_time[g]), "a time read as a non-finite value");
        } else {
            require(read.group_time[g] == before.group_time[g], "a time beyond gtot changed");
        }
        const int size = in_file ? read.group_size[g] : 0;
        for (int a = 1; a <= kMaxAnimals; ++a) {
            if (a <= size) {
                require(std::isfinite(read.conc[a][g]), "a concentration read as non-finite");
            } else {
                require(read.conc[a][g] == before.conc[a][g],
                        "a concentration beyond the counts changed");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const DataSet before = dalcor::fuzz::sentinel_data_set();

    DataSet parsed = before;
    const auto result = dalcor::parse_data_file_text(text, parsed);
    if (!result) {
        require(!result.error().empty(), "a refused file without a reason");
        require(dalcor::fuzz::same_data_set(parsed, before), "a refused file changed the data");
    } else {
        check_accepted(parsed, before);
    }

    // The reader from disk agrees with the reader from memory. Only for files that read, as
    // each read from disk costs a megabyte of buffer.
    if (result) {
        std::ofstream(scratch_file(), std::ios::binary | std::ios::trunc) << text;
        DataSet from_disk = before;
        const auto disk_result = dalcor::read_data_file(scratch_file(), from_disk);
        require(disk_result.has_value(),
                "read_data_file refuses a file parse_data_file_text reads");
        from_disk.path = parsed.path;
        require(dalcor::fuzz::same_data_set(from_disk, parsed),
                "read_data_file and parse_data_file_text read different data");
    }

    // Saving what was read and reading it back loses nothing: after one save the text is stable.
    if (result) {
        const std::string saved = dalcor::data_file_text(parsed);
        DataSet again = before;
        const auto reread = dalcor::parse_data_file_text(saved, again);
        require(reread.has_value(), "a saved data set cannot be read back");
        require(dalcor::data_file_text(again) == saved, "a saved data set reads back changed");

        // The general-data dialog's form (a blank after every number) reads back the same.
        const std::string blanks =
            dalcor::data_file_text(parsed, dalcor::NumberForm::TrailingBlank);
        DataSet from_blanks = before;
        require(dalcor::parse_data_file_text(blanks, from_blanks).has_value(),
                "a data set saved with trailing blanks cannot be read back");
        require(dalcor::data_file_text(from_blanks) == saved,
                "a data set saved with trailing blanks reads back changed");
    }
    return 0;
}
