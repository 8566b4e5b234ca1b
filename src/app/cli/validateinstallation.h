#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/validaterecord.h"

// The installation check of `dalcor-cli validate`: the program's version and build, the
// libraries, and the SHA-256 of every installed file against the manifest written when the
// package (or the build) was made.
namespace dalcor::cli {

// The manifest's place in the data folder.
inline constexpr const char* kManifestName = "manifest.sha256";

// The items in order: program, commit, compiler, libraries (with `libraries` after those
// dalcor-cli knows), the manifest, then one item a file it names. `manifest_sha256` gets the
// manifest's own digest, empty when it cannot be read.
std::vector<InstallationItem> installation_items(const InstallationLayout& layout,
                                                 const std::vector<InstallationItem>& libraries,
                                                 std::string& manifest_sha256);

}  // namespace dalcor::cli
