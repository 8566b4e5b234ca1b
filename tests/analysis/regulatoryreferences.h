#pragma once

// Reference figures for the regulatory step, each table with where it came from.
namespace dalcor::testing {

// One-sided tolerance factors K = t'(0.95; n - 1, z_P sqrt(n)) / sqrt(n) for confidence 0.95,
// as published to three decimals in M. G. Natrella, Experimental Statistics, NBS Handbook 91
// (1963), Table A-7 (the same values as ISO 16269-6, Table D.1).
struct ToleranceFactor {
    int n;
    double coverage;
    double k;
};
inline constexpr ToleranceFactor kToleranceFactors[] = {
    {5, 0.95, 4.203},  {5, 0.99, 5.741},  {10, 0.95, 2.911}, {10, 0.99, 3.981}, {15, 0.95, 2.566},
    {15, 0.99, 3.520}, {20, 0.95, 2.396}, {20, 0.99, 3.295}, {30, 0.95, 2.220}, {30, 0.99, 3.064},
};

// The 0.95 quantile t'(0.95; nu, delta) of the noncentral t distribution, computed with two
// independent statistics packages (shared tables of the team, royston-shapiro-wilk.md).
struct NoncentralQuantile {
    double nu;
    double delta;
    double quantile;
};
inline constexpr NoncentralQuantile kNoncentralQuantiles[] = {
    {7, 2, 4.71644998529}, {7, 5, 9.60317085219},    {22, 8.5, 11.9475100534},
    {4, 3, 7.90813213809}, {103, 20, 23.1518551230},
};

// Shapiro-Wilk W and Royston's p-value, computed with two independent statistics packages
// agreeing to 1e-10 (same source). The samples are built in the test from their descriptions.
struct RoystonReference {
    const char* sample;
    int n;
    double w;
    double p;
};
inline constexpr RoystonReference kRoystonReferences[] = {
    {"1, 2, 4", 3, 0.964285714285714, 0.636886845028963},
    {"ten values", 10, 0.964802305439994, 0.838922420748507},
    {"twenty-five values", 25, 0.932097513105758, 0.0971698434515351},
    {"exp(i/15), i = 1..60", 60, 0.814808841691094, 3.22172042354574e-07},
    {"normal scores + 0.3 sin(i), i = 1..105", 105, 0.994032841100829, 0.931077786514478},
};

}  // namespace dalcor::testing
