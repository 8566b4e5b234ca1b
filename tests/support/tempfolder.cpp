#include "support/tempfolder.h"

#include <random>
#include <string>
#include <system_error>

namespace dalcor::test {

TempFolder::TempFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) {
        return;
    }
    // create_directory reports whether it made the folder, so a name another process took
    // already is never shared: draw again.
    std::random_device seed;
    std::mt19937_64 draw(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("dalcor-test-" + std::to_string(draw()));
        if (std::filesystem::create_directory(candidate, error) && !error) {
            path_ = candidate;
            return;
        }
    }
}

TempFolder::~TempFolder() {
    if (isValid()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace dalcor::test
