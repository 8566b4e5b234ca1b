#pragma once

#include <filesystem>
#include <string>

// Whole files as bytes, for tests that check what was written or prepare what is read.
namespace dalcor::test {

// The bytes of the file; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& path);

// Writes `bytes` as the whole file, replacing it; fails the test when it cannot.
void put_file(const std::filesystem::path& path, const std::string& bytes);

}  // namespace dalcor::test
