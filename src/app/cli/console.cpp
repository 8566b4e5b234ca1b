/*
 * Writes text to the standard streams and makes control characters harmless to look at. Output
 * goes through stdio's buffer, so a failed write may show only at a flush, which is why success is
 * reported after one.
 */
#include "cli/console.h"

#include <cstdio>
#include <string>

namespace dalcor::cli {

bool write_out(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // The flush comes first in the expression so that it runs even after a short write.
    return std::fflush(stdout) == 0 && written;
}

void append_out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

bool flush_out() {
    // append_out drops its result; the stream's error flag still remembers a failure there.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

std::string visible(std::string_view text, std::string_view kept) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool control = byte(i) < 0x20 || byte(i) == 0x7f;
        // U+0080 to U+009F are 0xc2 followed by 0x80 to 0x9f; U+009B becomes "\xc2\x9b".
        const bool c1 =
            byte(i) == 0xc2 && i + 1 < text.size() && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9f;
        if ((!control && !c1) || kept.find(text[i]) != std::string_view::npos) {
            shown += text[i];
            continue;
        }
        const size_t end = c1 ? i + 2 : i + 1;
        for (; i < end; ++i) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte(i));
            shown += code;
        }
        // The inner loop stops one past the sequence, and the outer ++i would otherwise skip a
        // byte.
        --i;
    }
    return shown;
}

void complain(std::string_view prefix, std::string_view text) {
    std::string line;
    line.reserve(prefix.size() + text.size() + 1);
    line.append(prefix).append(visible(text)).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace dalcor::cli
