#include "cli/console.h"

#include <cstdio>
#include <string>

namespace dalcor::cli {

bool write_out(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written;
}

void append_out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool flush_out() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

void complain(std::string_view prefix, std::string_view text) {
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(text).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace dalcor::cli
