/*
 * Collects the findings about the installed program: facts fixed at build time, then the caller's
 * libraries, then the manifest and the files it names. The build facts come from macros, so they
 * describe the build and not the machine, and they pass by default. The manifest steps read bytes
 * from disk, hash them and compare the digests as text. An unreadable manifest ends the list early
 * with a failed item, while a bad line or file fails alone and the lines after it are still
 * checked.
 */
#include "cli/validateinstallation.h"

#include <CLI/Version.hpp>
#include <boost/version.hpp>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/version.h"
#include "data/sha256.h"

namespace dalcor::cli {

namespace {

// Clang defines `__GNUC__` too, so it has to be asked for first; in the other order a Clang build
// would report itself as GCC.
std::string compiler() {
#if defined(__clang__)
    return "Clang " __clang_version__;
#elif defined(__GNUC__)
    return "GCC " __VERSION__;
#else
    return "unknown";
#endif
}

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

std::string dotted(int major, int minor, int patch) {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// The whole file, or nothing when it cannot be read.
std::optional<std::string> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // The extra parentheses round the first iterator keep this a variable; without them the line
    // would declare a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// One item a line "<digest>  <path below the prefix>" of the manifest.
void check_files(const std::string& manifest, const std::filesystem::path& prefix,
                 std::vector<InstallationItem>& items) {
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const std::size_t gap = line.find("  ");
        InstallationItem item;
        // A digest has 64 characters and two spaces follow, so the name starts at index 66. A line
        // of 66 characters has no name and is refused, one of 67 has a name of one character. A
        // line without a double space gives npos, which is not 64 either.
        if (gap != 64 || line.size() <= 66) {
            items.push_back({"manifest line", "\"" + line + "\" is no digest and file", false});
            continue;
        }
        const std::string digest = line.substr(0, 64);
        const std::string name = line.substr(66);
        item.name = "file " + name;
        const auto bytes = file_bytes(prefix / name);
        if (!bytes) {
            item.value = "missing: " + (prefix / name).string() + " cannot be read";
            // The comparison is of text, so the manifest must write its digests in the same letter
            // case as sha256_hex.
            item.pass = false;
        } else if (const std::string found = sha256_hex(*bytes); found != digest) {
            item.value = "changed: SHA-256 " + found + ", the manifest has " + digest;
            item.pass = false;
        } else {
            item.value = found;
        }
        items.push_back(std::move(item));
    }
}

}  // namespace

std::vector<InstallationItem> installation_items(const InstallationLayout& layout,
                                                 const std::vector<InstallationItem>& libraries,
                                                 std::string& manifest_sha256) {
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
    // Cleared before the early return, so that a digest left in the caller's string cannot pass
    // for this manifest's.
    manifest_sha256.clear();
    if (!manifest) {
        items.push_back({"manifest", manifest_path.string() + " cannot be read", false});
        return items;
    }
    manifest_sha256 = sha256_hex(*manifest);
    items.push_back({"manifest", manifest_path.string() + ", SHA-256 " + manifest_sha256});
    // The count tells whether check_files added anything. A manifest that is empty or has only
    // blank lines adds nothing and would otherwise pass without one file checked.
    const std::size_t before = items.size();
    check_files(*manifest, layout.prefix, items);
    if (items.size() == before) {
        items.push_back({"manifest", "names no file", false});
    }
    return items;
}

}  // namespace dalcor::cli
