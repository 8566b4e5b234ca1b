#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/validatecases.h"
#include "cli/validaterun.h"

// The validation record of one installation: what is installed (versions and the digests of the
// program files against the manifest) and every reference case run on this machine.
namespace dalcor::cli {

struct InstallationItem {
    std::string name;   // "dalcor-cli", "commit", "file bin/dalcor-cli"
    std::string value;  // what was found
    bool pass = true;
};

struct ValidationRecord {
    std::filesystem::path prefix;  // the installation's top folder
    std::filesystem::path cases_folder;
    std::string manifest_sha256;  // empty when there is no manifest
    std::vector<InstallationItem> installation;
    ReferenceCases reference;  // the cases that `cases` points into
    std::vector<CaseCheck> cases;
    bool pass = false;
};

// Where the installation's folders are, relative to the folder of dalcor-cli.
struct InstallationLayout {
    std::filesystem::path bin;     // the folder of dalcor-cli
    std::filesystem::path prefix;  // the top folder (/usr, or the build folder)
    std::filesystem::path data;    // share/dalcor: the manifest and validation/
};

// The layout of the running program, dalcor-cli or its PDF part; empty paths when
// /proc/self/exe cannot be read.
InstallationLayout running_layout();
InstallationLayout layout_of(const std::filesystem::path& bin);

// Checks the installation and runs every case. `libraries` are items the caller knows beside
// the ones dalcor-cli knows itself (the PDF part adds the Qt it loaded).
ValidationRecord make_validation_record(const InstallationLayout& layout,
                                        const std::vector<InstallationItem>& libraries = {});

// The record as the one JSON object of `validate --json`.
std::string validation_json(const ValidationRecord& record);

// The record as text: the installation, each case with its figures, and the summary line.
std::string validation_text(const ValidationRecord& record);

// "validation passed: 29 of 29 cases, 21 installation checks" or "validation FAILED: ...".
std::string validation_summary(const ValidationRecord& record);

// A figure's JSON value as the record writes it in text ("null", "0.5", "\"(p>0.05)\"").
std::string figure_text(const nlohmann::json& value);

}  // namespace dalcor::cli
