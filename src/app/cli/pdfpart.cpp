/*
 * Finds the PDF helper from the location of the running executable and replaces the process by it.
 * When execv succeeds nothing after it runs, so the code below that call is the failure path
 * alone.
 */
#include "cli/pdfpart.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/cli.h"
#include "cli/console.h"
#include "cli/version.h"

namespace dalcor::cli {

std::string pdf_part_path() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) {
        return {};
    }
    // Joined and tidied as text only; a helper that is not there shows up later, when execv fails.
    return (self.parent_path() / kPdfPartPath).lexically_normal().string();
}

int run_in_pdf_part(const std::string& command, const std::vector<std::string>& args) {
    const std::string helper = pdf_part_path();
    if (helper.empty()) {
        complain(kPrefix, "the PDF part cannot be found: /proc/self/exe cannot be read");
        return kExitFile;
    }
    std::vector<std::string> words = {helper, command};
    words.insert(words.end(), args.begin(), args.end());
    // execv wants an array of char pointers closed by a null pointer. They point into words, which
    // must not change from here on.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The exec throws away this process's stdio buffers, and with them any output not yet flushed.
    std::fflush(stdout);
    ::execv(helper.c_str(), argv.data());
    // Saved at once, since building and printing the message may change errno.
    const int reason = errno;
    complain(kPrefix, "the PDF part " + helper + " cannot be started: " + std::strerror(reason));
    return kExitFile;
}

}  // namespace dalcor::cli
