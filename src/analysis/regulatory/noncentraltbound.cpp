#include "analysis/regulatory/noncentraltbound.h"

#include <array>
#include <cmath>
#include <mutex>
#include <numbers>

#include "analysis/regulatory/distributions.h"

namespace dalcor::regulatory {

namespace {

// Why the bound holds. T = (Z + delta) / W with W = sqrt(X / nu), X chi-square on nu, so for
// q > 0, P(T <= q) = E[F(W)] with F(w) = Phi(q w - delta), increasing in w. Let w_1 < ... <
// w_(K-1) be the i/K-quantiles of W, w_0 = 0, w_K = infinity, and c_i = P(W <= w_i). Then
//     E[F(W)] <= sum_i F(w_i) (c_i - c_(i-1)) = 1 - sum_(i<K) c_i (F(w_(i+1)) - F(w_i)),
// each difference at least 0, so c_i >= i/K - eps gives
//     E[F(W)] <= (1/K) sum_(i=1..K) F(w_i) + eps,   F(w_K) = 1.
// eps covers the error of the computed quantiles (far below 1e-12 in probability) and
// kTermSlack each term's rounding (erfc and q w - delta are correct to a few units in the last
// place, and Phi' <= 0.4).
constexpr int kParts = 32;
constexpr int kMaxNu = 200;
constexpr double kQuantileSlack = 1e-9;
constexpr double kTermSlack = 1e-14;
// erfc is correct to a few units in the last place, so computed terms may fall short of
// increasing with the argument by that much; this covers it many times over.
constexpr double kMonotoneSlack = 1e-12;
// Beyond these arguments Phi is 1 or below 1e-16 (Phi(-8.5) = 9.5e-18): no erfc is needed.
constexpr double kSaturated = 8.5;
constexpr double kBelowSaturated = 1e-16;

struct Quantiles {
    bool usable = false;
    std::array<double, kParts> w{};  // w[1..kParts-1]
};

const Quantiles& quantiles_of_w(int nu) {
    static std::array<std::once_flag, kMaxNu + 1> computed;
    static std::array<Quantiles, kMaxNu + 1> table;
    std::call_once(computed[nu], [nu] {
        Quantiles& q = table[nu];
        const ChiSquared chi_square(nu);
        q.usable = true;
        for (int i = 1; i < kParts; ++i) {
            q.w[i] = std::sqrt(quantile(chi_square, static_cast<double>(i) / kParts) / nu);
            q.usable = q.usable && std::isfinite(q.w[i]) && (i == 1 || q.w[i] >= q.w[i - 1]);
        }
    });
    return table[nu];
}

}  // namespace

bool noncentral_t_cdf_proven_below(int nu, double delta, double q, double level) {
    if (nu < 1 || nu > kMaxNu || !(q > 0) || !std::isfinite(q) || !std::isfinite(delta)) {
        return false;
    }
    const Quantiles& quantiles = quantiles_of_w(nu);
    if (!quantiles.usable) {
        return false;
    }
    // Terms from the largest w down, so that a bound that cannot succeed stops early.
    const double limit = (level - kQuantileSlack) * kParts;
    double sum = 1;  // F(w_K)
    for (int i = kParts - 1; i >= 1; --i) {
        const double argument = q * quantiles.w[i] - delta;
        double term = 1;
        if (argument < -kSaturated) {
            term = kBelowSaturated;
        } else if (argument <= kSaturated) {
            term = 0.5 * std::erfc(-argument / std::numbers::sqrt2) + kTermSlack;
        }
        sum += term;
        if (!(sum < limit)) {
            return false;
        }
        // The terms still to come belong to smaller w, hence to smaller arguments, and Phi
        // increases: none exceeds this term beyond the rounding of erfc and the step at the
        // saturation, so their sum is at most i - 1 copies of it.
        const double each_later = term * (1 + kMonotoneSlack) + kTermSlack;
        if (sum + (i - 1) * each_later < limit) {
            return true;
        }
    }
    return true;
}

}  // namespace dalcor::regulatory
