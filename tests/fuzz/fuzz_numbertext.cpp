// Any text through leading_number / parse_number, and any double through the number texts.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "data/fieldreader.h"
#include "data/numberscan.h"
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

    // The direct reading of plain decimals and the stepwise scan agree bit for bit.
    const dalcor::NumberScan fast = dalcor::scan_number(text);
    const dalcor::NumberScan stepwise = dalcor::scan_number_stepwise(text);
    require(std::memcmp(&fast.value, &stepwise.value, sizeof fast.value) == 0 &&
                fast.found == stepwise.found && fast.end == stepwise.end,
            "scan_number and the stepwise scan disagree");

    // Number fields of the common form read in one pass as the general path reads them.
    dalcor::FieldReader general(text);
    dalcor::FieldReader plain(text);
    for (;;) {
        const auto field = general.scanned_number_field();
        double value = 0;
        std::string_view plain_text;
        if (!plain.plain_number_field(value, &plain_text)) {
            const auto other = plain.scanned_number_field();
            require(field.has_value() == other.has_value(), "the field readers disagree");
            if (!field)
                break;
            value = other->scan.value;
            plain_text = other->text;
        } else {
            require(field && field->scan.found && field->scan.end == field->text.size(),
                    "plain_number_field read what is no plain number field");
        }
        require(std::memcmp(&value, &field->scan.value, sizeof value) == 0 &&
                    plain_text == field->text && plain.line() == general.line(),
                "plain_number_field and scanned_number_field disagree");
    }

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
