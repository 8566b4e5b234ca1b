#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "cli/jsonwriter.h"

// The number texts of JsonWriter against a reference built from std::to_chars: whole numbers up
// to 2^53 with all their digits, every other number as to_chars' shortest round-trip text,
// which takes the shorter of the fixed and exponent forms and the fixed one on a tie.
namespace {

// The shortest digits from to_chars' exponent form, laid out as Qt lays them out.
std::string reference(double value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    if (std::abs(value) <= 9007199254740992.0 && value == std::trunc(value)) {
        return std::string(
            buffer,
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr);
    }
    const std::string scientific(
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr);
    const size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::stoi(scientific.substr(e + 1));
    const int count = static_cast<int>(digits.size());
    const int point = exponent + 1;
    std::string fixed;
    if (point <= 0) {
        fixed = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point < count) {
        fixed = digits.substr(0, static_cast<size_t>(point)) + "." +
                digits.substr(static_cast<size_t>(point));
    } else {
        fixed = digits + std::string(static_cast<size_t>(point - count), '0');
    }
    const std::string& text = fixed.size() <= scientific.size() - (negative ? 1 : 0)
                                  ? fixed
                                  : scientific.substr(negative ? 1 : 0);
    return (negative ? "-" : "") + text;
}

std::vector<double> sample() {
    std::mt19937_64 random(1729);
    std::vector<double> values;
    std::uniform_int_distribution<int> digits(1, 17);
    std::uniform_int_distribution<int> decade(-25, 25);
    std::uniform_int_distribution<long long> near(-4096, 4096);
    for (int i = 0; i < 400000; ++i) {
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);  // every exponent, subnormals, NaNs and infinities among them
        // A short decimal: a few significant digits at some decade, as data files hold them.
        const auto significand = static_cast<double>(random() % 100000000000000000ULL);
        const double scaled = std::pow(10.0, decade(random));
        values.push_back(std::trunc(significand / std::pow(10.0, 17 - digits(random))) * scaled);
        // Whole numbers near 2^53, where all digits give way to the shortest ones.
        values.push_back(9007199254740992.0 + static_cast<double>(near(random)) * 2.0);
    }
    return values;
}

TEST(CliJsonShortest, NumbersAreTheShortestRoundTripTexts) {
    const std::vector<double> values = sample();
    std::string joined;
    int differing = 0;
    for (const double value : values) {
        std::string ours;
        dalcor::cli::append_json_number(ours, value);
        const std::string wanted = reference(value);
        if (ours != wanted && ++differing <= 10) {
            ADD_FAILURE() << wanted << " written as " << ours;
        }
        joined += (joined.empty() ? "" : ",") + wanted;
    }
    EXPECT_EQ(differing, 0);

    // All of them in one document twice, as arrays of numbers.
    std::string document;
    dalcor::cli::JsonWriter writer(document, dalcor::cli::JsonWriter::Layout::Compact);
    writer.begin_array();
    writer.number_array(values);
    writer.number_array(values);
    writer.end_array();
    EXPECT_TRUE(document == "[[" + joined + "],[" + joined + "]]");
}

}  // namespace
