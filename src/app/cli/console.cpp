/*
 * Writes to the standard streams and reports whether standard output took everything. Text for
 * standard error passes through visible, which escapes control characters.
 */
#include "cli/console.h"

#include <cstdio>
#include <string>

#include "data/textcontrols.h"

namespace dalcor::cli {

bool write_out(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush stands first so that it runs even after a short write.
    return std::fflush(stdout) == 0 && written;
}

void append_out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool flush_out() {
    // append_out drops its result, but the stream's error flag stays set, so an earlier failure
    // still shows here.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

std::string visible(std::string_view text, std::string_view kept) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t control = text_control_at(text.substr(i));
        if (control == 0 || (control == 1 && kept.find(text[i]) != std::string_view::npos)) {
            shown += text[i++];
            continue;
        }
        for (const std::size_t end = i + control; i < end; ++i) {
            char code[5];
            // Without the cast a negative char would print as "\xffffffe2", cut short by the
            // buffer.
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(text[i]));
            shown += code;
        }
    }
    return shown;
}

void complain(std::string_view prefix, std::string_view text) {
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(visible(text, "\n")).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace dalcor::cli
