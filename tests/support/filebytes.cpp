/*
 * Reads and writes whole files in binary mode, so that no line-end translation changes the bytes a
 * test compares.
 */
#include "support/filebytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace dalcor::test {

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing flushes the buffer, so a write that fails only then still shows in the stream's
    // state below.
    out.close();
    EXPECT_TRUE(out) << "cannot write the test file " << path;
}

}  // namespace dalcor::test
