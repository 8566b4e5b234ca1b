/*
 * Builds the list of installation checks: build facts first, then the manifest, the files it
 * names, the files it must name, the files found beside it, and dpkg's record. installation_items
 * drives the steps, and each appends its results to one item vector. check_files must run first,
 * because it fills the set of listed names that check_required and check_unlisted compare against.
 * Names are kept relative to the prefix with forward slashes, so that the manifest, the built-in
 * digests and the folder walk can be matched as text.
 */
#include "cli/validateinstallation.h"

#include <CLI/Version.hpp>
#include <boost/version.hpp>
#include <cstdio>

#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <system_error>

#include "cli/referencedigests.h"
#include "cli/version.h"
#include "data/filereader.h"
#include "data/sha256.h"

namespace dalcor::cli {

namespace {

// Clang defines __GNUC__ as well, so it has to be tested first or it would be reported as GCC.
std::string compiler() {
#if defined(__clang__)
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown";
#endif
}

// These macros come from the library's own headers, so they are known only after a standard header
// has been included.
std::string standard_library() {
#if defined(_GLIBCXX_RELEASE)
    return "libstdc++ " + std::to_string(_GLIBCXX_RELEASE) + " (" + std::to_string(__GLIBCXX__) +
           ")";
#elif defined(_LIBCPP_VERSION)
    return "libc++ " + std::to_string(_LIBCPP_VERSION);
#else
    return "unknown";
#endif
}

std::string boost_version() {
    std::string text = BOOST_LIB_VERSION;  // "1_74"
    for (char& c : text) {
        c = c == '_' ? '.' : c;
    }
    return text + " (Boost.Math, built in: header-only)";
}

// Joins the three numbers with points: 3, 11 and 2 give "3.11.2".
std::string dotted(int major, int minor, int patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// The largest file of an installation is a program of some tens of MB.
constexpr std::uintmax_t kMaxInstalledFileBytes = std::uintmax_t{1} << 30;

// The whole file, or nothing when it cannot be read.
std::optional<std::string> file_bytes(const std::filesystem::path& path) {
    auto bytes = read_file_bytes(path, kMaxInstalledFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(*bytes);
}

namespace fs = std::filesystem;

// Whether a manifest's name stays inside the installation: relative, without "." or ".."
// parts, and not leading out of the prefix through a link.
bool inside(const fs::path& prefix, const std::string& name) {
    const fs::path path(name);
    if (path.empty() || path.is_absolute() || path.has_root_name()) {
        return false;
    }
    // The parts are judged as written, before any link is followed: "share/../x" fails on its ".."
    // and "bin/" on the empty part that a trailing slash leaves.
    for (const fs::path& part : path) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so a
    // listed file that is missing still gets a path here and is later reported as missing, not as
    // outside.
    const fs::path top = fs::weakly_canonical(prefix, error);
    const fs::path real = fs::weakly_canonical(prefix / path, error);
    if (error) {
        return false;
    }
    // Both paths are resolved by now. Below /usr, /usr/bin/dalcor gives "bin/dalcor", while /etc/x
    // gives "../etc/x", whose first part shows that it left the prefix.
    const fs::path below = real.lexically_relative(top);
    return !below.empty() && *below.begin() != "..";
}

// The SHA-256 of every file of the validation folder as dalcor-cli was built with them, by
// their names below the prefix.
std::map<std::string, std::string> built_in_digests(const InstallationLayout& layout) {
    std::map<std::string, std::string> digests;
    // Worked out from the path text alone: with prefix /usr and data /usr/share/dalcor this is
    // "share/dalcor/validation", and a digest for "a.csv" is stored under
    // "share/dalcor/validation/a.csv".
    const fs::path validation = (layout.data / "validation").lexically_relative(layout.prefix);
    for (const ReferenceDigest& d : kReferenceDigests) {
        digests.emplace((validation / d.path).generic_string(), d.sha256);
    }
    return digests;
}

// One item a line "<digest>  <path below the prefix>" of the manifest; `listed` gets the names.
void check_files(const std::string& manifest, const InstallationLayout& layout,
                 std::vector<InstallationItem>& items, std::set<std::string>& listed) {
    const std::map<std::string, std::string> built_in = built_in_digests(layout);
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        // A SHA-256 in hexadecimal takes 64 characters, so the two spaces must start at place 64
        // and the name at 66. A line of 66 characters or fewer has no name. The digest's own
        // characters are not tested here; a wrong one fails the comparison below.
        const std::size_t gap = line.find("  ");
        InstallationItem item;
        if (gap != 64 || line.size() <= 66) {
            items.push_back({"manifest line", "\"" + line + "\" is no digest and file", false});
            continue;
        }
        const std::string digest = line.substr(0, 64);
        const std::string name = line.substr(66);
        item.name = "file " + name;
        // A refused name is neither read nor added to `listed`, so it cannot stand in for a
        // required file.
        if (!inside(layout.prefix, name)) {
            items.push_back({item.name, "outside the installation: refused, not read", false});
            continue;
        }
        // Added before the file is read: a missing or changed file still counts as named, and
        // check_required does not report it a second time.
        listed.insert(fs::path(name).lexically_normal().generic_string());
        const auto bytes = file_bytes(layout.prefix / name);
        // The built-in digest is a second test for reference files. It comes after the manifest's,
        // and so catches a file that was changed together with its manifest line.
        const auto known = built_in.find(name);
        if (!bytes) {
            item.value = "missing: " + (layout.prefix / name).string() + " cannot be read";
            item.pass = false;
        } else if (const std::string found = sha256_hex(*bytes); found != digest) {
            item.value = "changed: SHA-256 " + found + ", the manifest has " + digest;
            item.pass = false;
        } else if (known != built_in.end() && known->second != found) {
            item.value =
                "changed: SHA-256 " + found + ", dalcor-cli was built with " + known->second;
            item.pass = false;
        } else {
            item.value = found;
        }
        items.push_back(std::move(item));
    }
}

// The program files and the reference files dalcor-cli was built with, each of which the
// manifest must name.
void check_required(const InstallationLayout& layout, const std::set<std::string>& listed,
                    std::vector<InstallationItem>& items) {
    // The PDF part's path is normalised because `listed` holds normalised names; a ".." left in it
    // would never match. With bin at /usr/bin the first two names are "bin/dalcor" and
    // "bin/dalcor-cli".
    std::vector<std::string> required = {
        (layout.bin / "dalcor").lexically_relative(layout.prefix).generic_string(),
        (layout.bin / "dalcor-cli").lexically_relative(layout.prefix).generic_string(),
        (layout.bin / kPdfPartPath)
            .lexically_normal()
            .lexically_relative(layout.prefix)
            .generic_string()};
    // check_files sees just the lines that are there, so a reference file whose line was taken out
    // of the manifest is found here.
    for (const auto& [name, digest] : built_in_digests(layout)) {
        required.push_back(name);
    }
    for (const std::string& name : required) {
        if (!listed.contains(name)) {
            items.push_back({"file " + name, "not in the manifest", false});
        }
    }
}

// Every file in the folders that are the program's alone (share/dalcor and the PDF helper's
// folder) must be in the manifest.
void check_unlisted(const InstallationLayout& layout, const std::set<std::string>& listed,
                    std::vector<InstallationItem>& items) {
    // The manifest lies in the data folder too and is the one file there that may go without a
    // line of its own.
    const fs::path manifest = (layout.data / kManifestName).lexically_relative(layout.prefix);
    const fs::path helper_folder = (layout.bin / kPdfPartPath).lexically_normal().parent_path();
    for (const fs::path& folder : {layout.data, helper_folder}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_directory(error)) {
                continue;
            }
            const std::string name = it->path().lexically_relative(layout.prefix).generic_string();
            if (name != manifest.generic_string() && !listed.contains(name)) {
                items.push_back({"unlisted file " + name, "not in the manifest", false});
            }
        }
    }
}

// dpkg's own record of the package's files, when this installation is the package's.
bool installed_from_package(const InstallationLayout& layout) {
    std::error_code error;
    // Resolved first, so that a prefix reaching /usr through a link counts as /usr.
    if (fs::weakly_canonical(layout.prefix, error) != "/usr" || error) {
        return false;
    }
    // dpkg keeps its names without a leading slash, as "<md5>  usr/bin/dalcor-cli". When the list
    // cannot be read the text is empty, no line matches, and the answer is no.
    std::istringstream sums(file_bytes("/var/lib/dpkg/info/dalcor.md5sums").value_or(""));
    std::string line;
    while (std::getline(sums, line)) {
        if (line.ends_with("  usr/bin/dalcor-cli")) {
            return true;
        }
    }
    return false;
}

InstallationItem package_record(const InstallationLayout& layout) {
    if (!installed_from_package(layout)) {
        // The item keeps its default pass: a build folder or a copy elsewhere does not fail for
        // having no package record.
        return {"package record", "not installed from the package: dpkg --verify dalcor not run"};
    }
    std::string output;
    bool ran = false;
    // Error output is joined to standard output, so a complaint from dpkg or the shell also ends
    // up in `output` and fails the check.
    if (FILE* pipe = popen("/usr/bin/dpkg --verify dalcor 2>&1", "r")) {
        char buffer[512];
        // A line longer than the buffer arrives in pieces of up to 511 characters, which the
        // appending joins again.
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        ran = pclose(pipe) == 0;
    }
    // Trailing line ends go first, so that only those between lines become separators: "a\nb\n"
    // turns into "a;b" and the item stays on one line.
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    for (char& c : output) {
        c = c == '\n' ? ';' : c;
    }
    // Success needs both a zero exit status and silence. A command that could not start, or that
    // failed without a word, gets the fixed text below.
    if (ran && output.empty()) {
        return {"dpkg --verify dalcor", "no installed file differs from the package's record"};
    }
    return {"dpkg --verify dalcor", output.empty() ? "dpkg could not verify" : output, false};
}

}  // namespace

std::vector<InstallationItem> installation_items(const InstallationLayout& layout,
                                                 const std::vector<InstallationItem>& libraries,
                                                 std::string& manifest_sha256) {
    // These items state facts and compare nothing, so they keep their default pass, yet they count
    // among the installation checks in the summary.
    std::vector<InstallationItem> items = {
        {"dalcor-cli", std::string("version ") + kVersion},
        {"commit", kCommit},
        {"compiler", compiler()},
        {"C++ library", standard_library() + " (linked)"},
        {"Boost", boost_version()},
        {"libmd", "libmd.so.0 (SHA-256; linked)"},
        {"nlohmann-json", dotted(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR,
                                 NLOHMANN_JSON_VERSION_PATCH) +
                              " (built in: header-only)"},
        {"CLI11", std::string(CLI11_VERSION) + " (built in: header-only)"},
    };
    items.insert(items.end(), libraries.begin(), libraries.end());
    const std::filesystem::path manifest_path = layout.data / kManifestName;
    const auto manifest = file_bytes(manifest_path);
    // Cleared before the early return below, so that the caller is not left with an old digest
    // when the manifest cannot be read.
    manifest_sha256.clear();
    if (!manifest) {
        items.push_back({"manifest", manifest_path.string() + " cannot be read", false});
        return items;
    }
    manifest_sha256 = sha256_hex(*manifest);
    items.push_back({"manifest", manifest_path.string() + ", SHA-256 " + manifest_sha256});
    // check_files adds one item for each line that is not empty, so an unchanged count means that
    // the manifest is empty or holds empty lines alone.
    const std::size_t before = items.size();
    std::set<std::string> listed;
    check_files(*manifest, layout, items, listed);
    if (items.size() == before) {
        items.push_back({"manifest", "names no file", false});
    }
    check_required(layout, listed, items);
    check_unlisted(layout, listed, items);
    // Asked here as well as in package_record, since the wording of the last item depends on it.
    const bool package = installed_from_package(layout);
    items.push_back(package_record(layout));
    items.push_back(
        {"not detected",
         std::string("a changed dalcor-cli itself, which checks with its own code and the "
                     "digests built into it") +
             (package ? "; a file changed together with dpkg's record of it"
                      : "; a program file changed together with its manifest line")});
    return items;
}

}  // namespace dalcor::cli
