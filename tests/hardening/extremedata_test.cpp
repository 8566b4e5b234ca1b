// Times and concentrations near the limits of double precision: the run ends computing finite
// results or refusing with a message and without touching the data, and the graphs end too.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "analysis/run.h"
#include "data/datafile.h"
#include "data/numbertext.h"
#include "extremestate.h"

namespace dalcor::test {
namespace {

constexpr double kHuge = std::numeric_limits<double>::max();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
// min() is the smallest positive normal double, about 2.2e-308, not the most negative one. Below
// it, down to kDenormal at about 4.9e-324, doubles lose digits.
constexpr double kSmallestNormal = std::numeric_limits<double>::min();

using Kind = RunOutcome::Kind;

// Three groups of two animals.
struct DataCase {
    const char* name;
    std::array<double, 3> times;
    std::array<double, 6> conc;  // group by group
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// raw bytes.
void PrintTo(const DataCase& c, std::ostream* os) {
    *os << c.name;
}

AppState state_of(const DataCase& c) {
    AppState state;
    apply_start_values(state);
    reset_for_open_file(state);
    state.data.ntot = 6;
    state.data.gtot = 3;
    for (int g = 1; g <= 3; ++g) {
        state.data.group_size[g] = 2;
        state.data.group_time[g] = c.times[g - 1];
        for (int a = 1; a <= 2; ++a) {
            state.data.conc[a][g] = c.conc[2 * (g - 1) + (a - 1)];
        }
    }
    state.settings.mrl = 0.5;
    state.settings.percentile = Percentile::P95;
    return state;
}

class ExtremeData : public ::testing::TestWithParam<DataCase> {};

TEST_P(ExtremeData, RunAndGraphsEndShowingOnlyNumbers) {
    AppState state = state_of(GetParam());
    // Taken before the run, so that a change to the data set is caught whichever way the run ends.
    const std::string data_before = data_file_text(state.data);

    const RunOutcome outcome = run_analysis(state);
    expect_outcome_shows_numbers(outcome);
    EXPECT_EQ(data_file_text(state.data), data_before);
    // A refused run must not leave results behind that the graphs would take for a computed one.
    if (outcome.kind == Kind::Refused) {
        EXPECT_FALSE(state.results.input.present);
    }
    if (outcome.kind == Kind::Computed) {
        EXPECT_TRUE(std::isfinite(shown_withdrawal_time(state.results)));
        EXPECT_TRUE(std::isfinite(state.results.slope));
        EXPECT_TRUE(std::isfinite(state.results.sxy));
    }
    // The graphs are drawn after a refusal as well, when there is no run for them to show.
    for (const QString& text : draw_every_graph(state)) {
        EXPECT_FALSE(shows_non_finite(text)) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Concentrations, ExtremeData,
    ::testing::Values(
        DataCase{"Tiny", {0, 1, 2}, {1e-300, 2e-300, 1e-301, 2e-301, 1e-302, 2e-302}},
        DataCase{"Huge", {0, 1, 2}, {1e300, 2e300, 1e299, 2e299, 1e298, 2e298}},
        DataCase{"LargestDoubles", {0, 1, 2}, {kHuge, kHuge, kHuge / 8, kHuge / 9, 1, 2}},
        DataCase{
            "Denormals", {0, 1, 2}, {1e-310, 2e-310, 1e-315, 2e-315, kDenormal, 3 * kDenormal}},
        DataCase{"WholeRange", {0, 1, 2}, {kHuge, 1e300, 1, kSmallestNormal, 1e-320, kDenormal}},
        DataCase{"EqualWithinGroups", {0, 1, 2}, {kHuge, kHuge, 1, 1, kDenormal, kDenormal}}),
    [](const auto& info) { return std::string(info.param.name); });

// Squares overflow from the second time on: 1e154 squared is 1e308, but 2e154 squared is 4e308,
// beyond the largest double of about 1.8e308. With -kHuge and kHuge even the difference of two
// times overflows. The times one step apart differ by about 2.2e-16, so rounding in their mean is
// as large as the deviations from it. GoogleTest accepts only letters, digits and underscores in
// these names.
INSTANTIATE_TEST_SUITE_P(
    Times, ExtremeData,
    ::testing::Values(DataCase{"Huge", {1e300, 2e300, 3e300}, {9, 8, 5, 4, 2, 1}},
                      DataCase{"LargestDoubles", {-kHuge, 0, kHuge}, {9, 8, 5, 4, 2, 1}},
                      DataCase{"WhereSquaresOverflow", {1e154, 2e154, 3e154}, {9, 8, 5, 4, 2, 1}},
                      DataCase{"Tiny", {1e-300, 2e-300, 3e-300}, {9, 8, 5, 4, 2, 1}},
                      DataCase{"Denormals", {0, kDenormal, 2 * kDenormal}, {9, 8, 5, 4, 2, 1}},
                      DataCase{"OneStepApart",
                               {1, std::nextafter(1.0, 2.0),
                                std::nextafter(std::nextafter(1.0, 2.0), 2.0)},
                               {9, 8, 5, 4, 2, 1}},
                      DataCase{"FarBeyondTmax", {1e6, 2e6, 3e6}, {9, 8, 5, 4, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts of any length end: a megabyte of digits read as a number, a long line in a data file.
TEST(LongTexts, NumberAndFileReadersEnd) {
    const std::string digits(1 << 20, '9');
    EXPECT_EQ(parse_number(digits), kHuge);
    EXPECT_EQ(leading_number("." + digits), 1.0);

    // A line of 60 000 digits (a data file line may be longer) as the first time: as a number
    // beyond the range of a double it is refused, as a fraction it reads.
    const auto file = [](const std::string& first_time) {
        return "a\r\nb\r\nc\r\nd\r\n 6 \r\n 3 \r\n 2 \r\n 2 \r\n 2 \r\n" + first_time +
               "\r\n 2\r\n 3\r\n" + " 9\r\n 8\r\n 5\r\n 4\r\n 2\r\n 1\r\n";
    };
    AppState state;
    const auto huge = parse_data_file_text(file(digits.substr(0, 60000)), state.data);
    ASSERT_FALSE(huge.has_value());
    EXPECT_NE(huge.error().find("line 10: the time of group 1 is \"9999"), std::string::npos);
    EXPECT_NE(huge.error().find("lies beyond the range of the computer's numbers"),
              std::string::npos)
        << huge.error();
    const auto read = parse_data_file_text(file("." + digits.substr(0, 59999)), state.data);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(state.data.group_time[1], 1.0);
}

}  // namespace
}  // namespace dalcor::test
