#include "print/assessment/readingnumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dalcor::assessment {

namespace {

std::string formatted(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    std::string text = buffer;
    // A value that rounds to zero keeps no sign: "-0.00" would read as a negative figure.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

bool usable(std::optional<double> value) {
    return value && std::isfinite(*value);
}

}  // namespace

std::string statistic_text(std::optional<double> value) {
    if (!usable(value)) {
        return kUndefined;
    }
    const double v = *value;
    if (v == 0) {
        return "0";
    }
    const double size = std::fabs(v);
    if (size >= 0.001) {
        return formatted("%.4f", v);
    }
    // Four significant digits; plain decimals down to a millionth, where they still read well.
    if (size >= 1e-6) {
        const int decimals = 3 - int(std::floor(std::log10(size)));
        char format[16];
        std::snprintf(format, sizeof format, "%%.%df", decimals);
        std::string text = formatted(format, v);
        // Rounding can carry into the next decade (0.00099996 -> 0.001000): four digits still.
        if (std::fabs(std::strtod(text.c_str(), nullptr)) >= 0.001) {
            return formatted("%.4f", v);
        }
        return text;
    }
    return formatted("%.3e", v);
}

std::string time_text(std::optional<double> value) {
    if (!usable(value)) {
        return kUndefined;
    }
    return formatted("%.2f", *value);
}

std::string days_text(std::optional<int> days) {
    if (!days) {
        return kUndefined;
    }
    return std::to_string(*days) + (*days == 1 ? " day" : " days");
}

}  // namespace dalcor::assessment
