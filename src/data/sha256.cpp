/*
 * Hashes bytes with one library call into a buffer holding 64 hexadecimal digits and the
 * terminating zero.
 */
#include "data/sha256.h"

#include <sha2.h>

#include <array>
#include <cstdint>

namespace dalcor {

std::string sha256_hex(std::string_view bytes) {
    std::array<char, SHA256_DIGEST_STRING_LENGTH> text{};
    SHA256Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text.data());
    return std::string(text.data());
}

}  // namespace dalcor
