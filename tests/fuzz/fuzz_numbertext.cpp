// Any text through leading_number / parse_number, and any double through the number texts.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/numbertext.h"
#include "fuzzcheck.h"

namespace {

using dalcor::fuzz::require;
using dalcor::fuzz::shows_non_finite;

// The texts a double is shown in must read back as (nearly) the same value: data files and
// boxes rely on that.
void check_texts_of(double value) {
    const std::string plain = dalcor::number_text(value);
    require(!plain.empty() && (plain[0] == ' ' || plain[0] == '-'), "number_text sign column");
    require(!shows_non_finite(plain), "number_text shows a non-finite value");
    require(dalcor::print_number_text(value) == plain + " ", "print_number_text adds one blank");
    // 15 significant digits; the largest doubles may round up past the range and clamp.
    const double back = dalcor::leading_number(plain);
    require(std::fabs(back - value) <= 1e-14 * std::fabs(value),
            "number_text does not read back to its value");

    for (int decimals : {3, 4}) {
        const std::string fixed = dalcor::fixed_text(value, decimals);
        require(!shows_non_finite(fixed), "fixed_text shows a non-finite value");
        const auto point = fixed.find('.');
        require(point != std::string::npos && point > 0 &&
                    std::isdigit(static_cast<unsigned char>(fixed[point - 1])) &&
                    fixed.size() - point - 1 == static_cast<std::size_t>(decimals),
                "fixed_text has one digit before and exactly its decimals after the point");
        const double fixed_back = dalcor::leading_number(fixed);
        require(std::fabs(fixed_back - value) <=
                    0.51 * std::pow(10.0, -decimals) + 1e-15 * std::fabs(value),
                "fixed_text does not read back to its rounded value");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const double leading = dalcor::leading_number(text);
    const double parsed = dalcor::parse_number(text);
    require(std::isfinite(leading), "leading_number returned a non-finite value");
    require(std::isfinite(parsed), "parse_number returned a non-finite value");
    check_texts_of(leading);
    check_texts_of(parsed);

    // The first eight bytes as a double reach values no text gives: denormals, every exponent.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, bytes, sizeof raw);
        if (std::isfinite(raw)) {
            check_texts_of(raw);
        }
    }
    return 0;
}
