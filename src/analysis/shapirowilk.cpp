#include "analysis/shapirowilk.h"

#include "analysis/definedvalue.h"
#include "analysis/shapirowilktables.h"

namespace dalcor {

std::optional<double> shapiro_wilk_w(std::span<const double> x, bool undefined) {
    const int n = static_cast<int>(x.size());
    // Residuals that are rounding noise scaled up to unit spread would give a verdict on noise.
    if (n > kSwMaxN || undefined || n < 2) {
        return std::nullopt;
    }

    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
    }
    const double m = sum / n;

    double s = 0;
    for (int i = 0; i < n; ++i) {
        const double dev = x[i] - m;
        s += dev * dev;
    }

    // The middle value of an odd sample takes no part.
    const int pairs = n / 2;
    double b = 0;
    for (int i = 1; i <= pairs; ++i) {
        b += SW_COEFFICIENTS[n][i] * (x[n - i] - x[i - 1]);
    }

    // All residuals equal leave S at 0.
    return s > 0 ? defined_ratio(b * b, s) : std::nullopt;
}

std::string shapiro_wilk_class(std::optional<double> sw_w, int n) {
    if (n > kSwMaxN || n < 3 || !sw_w) {
        return kPerformManually;
    }

    const double w = *sw_w;
    const int column = n - 2;
    // Every rule that holds replaces the text before it, so a W equal to a tabulated point falls
    // into the more significant class.
    const char* text = "(p > 0.10)";
    if (w <= SW_PERCENT_POINTS[4][column]) {
        text = "(0.10 > p > 0.05)";
    }
    if (w <= SW_PERCENT_POINTS[3][column]) {
        text = "(0.05 > p > 0.02)";
    }
    if (w <= SW_PERCENT_POINTS[2][column]) {
        text = "(0.02 > p > 0.01)";
    }
    if (w <= SW_PERCENT_POINTS[1][column]) {
        text = "(p < 0.01)";
    }
    return text;
}

}  // namespace dalcor
