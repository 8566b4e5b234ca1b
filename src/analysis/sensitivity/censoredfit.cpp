#include "analysis/sensitivity/censoredfit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "analysis/sensitivity/leastsquares.h"
#include "data/messages.h"

namespace dalcor {

namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

struct Evaluation {
    double log_likelihood = 0;
    Vector gradient{};
    Matrix hessian{};
    bool finite = true;
};

// log Phi(z) and phi(z) / Phi(z) for a censored point; far in the lower tail through the
// continued fraction of Mills' ratio, where Phi itself underflows.
void lower_tail(double z, double& log_cdf, double& mills) {
    const double cdf = 0.5 * std::erfc(-z / std::numbers::sqrt2);
    if (z > -30 && cdf > 0) {
        log_cdf = std::log(cdf);
        mills = std::exp(-0.5 * z * z - 0.5 * std::log(2 * std::numbers::pi) - log_cdf);
        return;
    }
    // Phi(z) = phi(z) / (-z) * (1 - 1/z^2 + 3/z^4 - ...); for z below -30 three terms are exact
    // to double precision.
    const double w = 1 / (z * z);
    const double series = 1 - w + 3 * w * w - 15 * w * w * w;
    log_cdf = -0.5 * z * z - 0.5 * std::log(2 * std::numbers::pi) - std::log(-z) + std::log(series);
    mills = -z / series;
}

Evaluation evaluate(const std::vector<CensoredPoint>& points, const Vector& theta) {
    const double a = theta[0], b = theta[1], tau = theta[2];
    const double sigma = std::exp(tau);
    Evaluation e;
    for (const CensoredPoint& p : points) {
        const double z = (p.y - a - b * p.time) / sigma;
        const Vector dz = {-1 / sigma, -p.time / sigma, -z};  // dz/d(a, b, tau)
        double d1 = 0, d2 = 0;                                // dll/dz and d2ll/dz2
        if (p.censored) {
            double log_cdf = 0, mills = 0;
            lower_tail(z, log_cdf, mills);
            e.log_likelihood += log_cdf;
            d1 = mills;
            d2 = -mills * (z + mills);
        } else {
            e.log_likelihood += -0.5 * std::log(2 * std::numbers::pi) - tau - 0.5 * z * z;
            d1 = -z;
            d2 = -1;
            e.gradient[2] -= 1;  // the -tau of the density
        }
        // d2z/d(a, b, tau) d(tau): the only second derivatives of z that are not zero.
        const Vector dz_tau = {1 / sigma, p.time / sigma, z};
        for (int i = 0; i < 3; ++i) {
            e.gradient[i] += d1 * dz[i];
            for (int j = 0; j < 3; ++j) {
                e.hessian[i][j] += d2 * dz[i] * dz[j];
            }
            e.hessian[i][2] += d1 * dz_tau[i];
            if (i != 2) {
                e.hessian[2][i] += d1 * dz_tau[i];
            }
        }
    }
    e.finite = std::isfinite(e.log_likelihood);
    return e;
}

// Solves m x = v for a symmetric positive definite m by Cholesky; false when m is not.
bool solve_positive(const Matrix& m, const Vector& v, Vector& x, Matrix* inverse = nullptr) {
    Matrix l{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = m[i][j];
            for (int k = 0; k < j; ++k) {
                sum -= l[i][k] * l[j][k];
            }
            if (i == j) {
                if (!(sum > 0)) {
                    return false;
                }
                l[i][i] = std::sqrt(sum);
            } else {
                l[i][j] = sum / l[j][j];
            }
        }
    }
    const auto solve = [&l](const Vector& rhs) {
        Vector y{}, out{};
        for (int i = 0; i < 3; ++i) {
            double sum = rhs[i];
            for (int k = 0; k < i; ++k) {
                sum -= l[i][k] * y[k];
            }
            y[i] = sum / l[i][i];
        }
        for (int i = 2; i >= 0; --i) {
            double sum = y[i];
            for (int k = i + 1; k < 3; ++k) {
                sum -= l[k][i] * out[k];
            }
            out[i] = sum / l[i][i];
        }
        return out;
    };
    x = solve(v);
    if (inverse) {
        for (int j = 0; j < 3; ++j) {
            Vector unit{};
            unit[j] = 1;
            const Vector column = solve(unit);
            for (int i = 0; i < 3; ++i) {
                (*inverse)[i][j] = column[i];
            }
        }
    }
    return true;
}

Matrix negated(const Matrix& m) {
    Matrix out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            out[i][j] = -m[i][j];
        }
    }
    return out;
}

// Newton's step; where the likelihood is not concave (away from its maximum it need not be),
// the observed information is shifted by a multiple of the identity until it is positive
// definite, as Levenberg and Marquardt do.
Vector ascent_step(const Evaluation& e) {
    Matrix information = negated(e.hessian);
    double largest = 0;
    for (int i = 0; i < 3; ++i) {
        largest = std::max(largest, std::abs(information[i][i]));
    }
    Vector step{};
    for (double shift = 0, next = 1e-6 * (1 + largest); shift < 1e12 * (1 + largest);
         shift = next, next *= 10) {
        Matrix shifted = information;
        for (int i = 0; i < 3; ++i) {
            shifted[i][i] += shift;
        }
        if (solve_positive(shifted, e.gradient, step)) {
            return step;
        }
    }
    return e.gradient;
}

// The least-squares line through every point as given, and the root mean square of its
// residuals: where Newton's method starts.
std::optional<Vector> start(const std::vector<CensoredPoint>& points) {
    const auto line = least_squares_line(
        points, [](const CensoredPoint& p) { return p.time; },
        [](const CensoredPoint& p) { return p.y; });
    if (!line) {
        return std::nullopt;
    }
    const double sigma = std::sqrt(line->sse / static_cast<double>(line->n));
    return Vector{line->intercept, line->slope, std::log(sigma > 0 ? sigma : 1)};
}

constexpr int kMaxIterations = 100;

// Whether the information is singular or nearly so: scaled to a unit diagonal, the smallest
// pivot of its Cholesky factor squared (one less the squared multiple correlation of a
// parameter's estimate with those before it) is below 1E-10. Real designs stay far above it:
// times 10 000 to 10 010 give 1E-7 for intercept and slope.
bool near_singular(const Matrix& information) {
    Matrix scaled{};
    for (int i = 0; i < 3; ++i) {
        if (!(information[i][i] > 0)) {
            return true;
        }
        for (int j = 0; j < 3; ++j) {
            scaled[i][j] = information[i][j] / std::sqrt(information[i][i] * information[j][j]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j <= i; ++j) {
            double sum = scaled[i][j];
            for (int k = 0; k < j; ++k) {
                sum -= scaled[i][k] * scaled[j][k];
            }
            if (i == j) {
                if (!(sum > 1e-10)) {
                    return true;
                }
                scaled[i][i] = std::sqrt(sum);
            } else {
                scaled[i][j] = sum / scaled[j][j];
            }
        }
    }
    return false;
}

}  // namespace

std::optional<CensoredFitOutcome> fit_censored_line(const std::vector<CensoredPoint>& points) {
    int censored = 0;
    for (const CensoredPoint& p : points) {
        censored += p.censored ? 1 : 0;
    }
    if (censored == 0) {
        return std::nullopt;
    }
    CensoredFitOutcome outcome;
    outcome.reason = messages::kCensoredNotConverged;
    // Three parameters need three measured values; with fewer the likelihood has no maximum.
    if (static_cast<int>(points.size()) - censored < 3) {
        outcome.reason = messages::kCensoredTooFewMeasured;
        return outcome;
    }
    const auto measured = std::find_if(points.begin(), points.end(),
                                       [](const CensoredPoint& p) { return !p.censored; });
    if (std::all_of(points.begin(), points.end(), [&measured](const CensoredPoint& p) {
            return p.censored || p.time == measured->time;
        })) {
        outcome.reason = messages::kCensoredOneTimePoint;
        return outcome;
    }
    auto theta = start(points);
    if (!theta) {
        return outcome;
    }
    Evaluation current = evaluate(points, *theta);
    for (int iteration = 1; iteration <= kMaxIterations && current.finite; ++iteration) {
        const Vector step = ascent_step(current);
        double scale = 1;
        Vector next{};
        Evaluation trial;
        for (int halving = 0; halving < 60; ++halving, scale /= 2) {
            for (int i = 0; i < 3; ++i) {
                next[i] = (*theta)[i] + scale * step[i];
            }
            trial = evaluate(points, next);
            if (trial.finite && trial.log_likelihood >= current.log_likelihood) {
                break;
            }
        }
        if (!trial.finite || trial.log_likelihood < current.log_likelihood) {
            return outcome;
        }
        double largest = 0;
        for (int i = 0; i < 3; ++i) {
            largest = std::max(largest, std::abs(next[i] - (*theta)[i]));
        }
        const double change = trial.log_likelihood - current.log_likelihood;
        *theta = next;
        current = trial;
        if (change <= 1e-12 * std::abs(current.log_likelihood) && largest <= 1e-10) {
            const Matrix information = negated(current.hessian);
            Matrix covariance{};
            Vector unused{};
            if (near_singular(information) ||
                !solve_positive(information, current.gradient, unused, &covariance)) {
                outcome.reason = messages::kCensoredSingular;
                return outcome;
            }
            CensoredFit fit;
            fit.intercept = (*theta)[0];
            fit.slope = (*theta)[1];
            fit.sigma = std::exp((*theta)[2]);
            fit.se_intercept = std::sqrt(covariance[0][0]);
            fit.se_slope = std::sqrt(covariance[1][1]);
            fit.log_likelihood = current.log_likelihood;
            fit.iterations = iteration;
            outcome.fit = fit;
            outcome.reason.clear();
            return outcome;
        }
    }
    return outcome;
}

std::optional<double> percentile_line_time(double intercept, double slope, double sigma, double z,
                                           double mrl) {
    if (!(slope < 0) || !(mrl > 0)) {
        return std::nullopt;
    }
    const double t = (std::log(mrl) - intercept - z * sigma) / slope;
    return std::isfinite(t) ? std::optional<double>(t) : std::nullopt;
}

}  // namespace dalcor
