#pragma once

#include <string>
#include <string_view>

// The SHA-256 digest of bytes, as 64 lower-case hexadecimal digits: what reports and the
// validation record name a file's contents by.
namespace dalcor {

std::string sha256_hex(std::string_view bytes);

}  // namespace dalcor
