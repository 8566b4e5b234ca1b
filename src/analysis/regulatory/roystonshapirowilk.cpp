#include "analysis/regulatory/roystonshapirowilk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>
#include <vector>

#include "analysis/definedvalue.h"
#include "analysis/regulatory/distributions.h"

namespace dalcor::regulatory {

namespace {

double poly(std::initializer_list<double> c, double u) {
    // Horner's scheme from the highest power down.
    double value = 0;
    for (auto it = c.end(); it != c.begin();) {
        --it;
        value = value * u + *it;
    }
    return value;
}

// The coefficients a(1) > a(2) > ... of the upper half of the sample, a(i) pairing with the
// i-th largest value; a(n + 1 - i) = -a(i).
std::vector<double> coefficients(int n) {
    const int half = n / 2;
    if (n == 3) {
        return {std::sqrt(0.5)};
    }
    std::vector<double> m(half);
    double sum_m2 = 0;
    for (int i = 0; i < half; ++i) {
        m[i] = quantile(Normal(), (i + 1 - 0.375) / (n + 0.25));
        sum_m2 += m[i] * m[i];
    }
    const double big_m = 2 * sum_m2;
    const double root_m = std::sqrt(big_m);
    const double u = 1 / std::sqrt(static_cast<double>(n));

    std::vector<double> a(half);
    a[0] = poly({0, 0.221157, -0.147981, -2.071190, 4.434685, -2.706056}, u) - m[0] / root_m;
    int first_scaled = 1;
    double phi = 0;
    if (n >= 6) {
        a[1] = poly({0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633}, u) - m[1] / root_m;
        phi = (big_m - 2 * m[0] * m[0] - 2 * m[1] * m[1]) / (1 - 2 * a[0] * a[0] - 2 * a[1] * a[1]);
        first_scaled = 2;
    } else {
        phi = (big_m - 2 * m[0] * m[0]) / (1 - 2 * a[0] * a[0]);
    }
    const double root_phi = std::sqrt(phi);
    for (int i = first_scaled; i < half; ++i) {
        a[i] = -m[i] / root_phi;
    }
    return a;
}

// The upper-tail p-value of W, from 1 - W (kept apart because W lies close to 1).
double p_value(int n, double w, double one_minus_w) {
    if (n == 3) {
        const double p =
            6 / std::numbers::pi * (std::asin(std::sqrt(w)) - std::asin(std::sqrt(0.75)));
        return std::max(p, 0.0);
    }
    if (one_minus_w <= 0) {
        return 1;
    }
    double z = std::log(one_minus_w);
    double mu = 0;
    double sigma = 0;
    if (n <= 11) {
        const double gamma = poly({-2.273, 0.459}, n);
        if (z >= gamma) {
            return 0;
        }
        z = -std::log(gamma - z);
        mu = poly({0.5440, -0.39978, 0.025054, -0.0006714}, n);
        sigma = std::exp(poly({1.3822, -0.77857, 0.062767, -0.0020322}, n));
    } else {
        const double v = std::log(static_cast<double>(n));
        mu = poly({-1.5861, -0.31082, -0.083751, 0.0038915}, v);
        sigma = std::exp(poly({-0.4803, -0.082676, 0.0030302}, v));
    }
    return cdf(complement(Normal(), (z - mu) / sigma));
}

}  // namespace

ShapiroWilkAnyN royston_shapiro_wilk(std::span<const double> sample) {
    const int n = static_cast<int>(sample.size());
    if (n < kRoystonMinN || n > kRoystonMaxN ||
        !std::all_of(sample.begin(), sample.end(), [](double v) { return std::isfinite(v); })) {
        return {};
    }
    // The run hands over its residuals ranked already; only another sample needs sorting.
    std::vector<double> sorted;
    std::span<const double> x = sample;
    if (!std::is_sorted(sample.begin(), sample.end())) {
        sorted.assign(sample.begin(), sample.end());
        std::sort(sorted.begin(), sorted.end());
        x = sorted;
    }
    if (!(x.back() > x.front())) {
        return {};
    }

    double sum = 0;
    for (double v : x) {
        sum += v;
    }
    const double mean = sum / n;
    double sx = 0;
    for (double v : x) {
        sx += (v - mean) * (v - mean);
    }
    const std::vector<double> a = coefficients(n);
    double sa = 0;
    double sax = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sa += 2 * a[i] * a[i];
        sax += a[i] * (x[n - 1 - i] - x[i]);
    }
    // W is the squared correlation of the sample with the coefficients; 1 - W from the
    // difference of the two roots keeps the digits that W itself loses near 1.
    const double root = std::sqrt(sa * sx);
    const double one_minus_w = std::max((root - sax) * (root + sax) / (sa * sx), 0.0);
    const double w = 1 - one_minus_w;

    ShapiroWilkAnyN result;
    result.w = defined_value(w);
    result.p = defined_value(p_value(n, w, one_minus_w));
    if (!result.w || !result.p) {
        return {};
    }
    return result;
}

}  // namespace dalcor::regulatory
