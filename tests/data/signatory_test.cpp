/*
 * Runs a table of account, session and environment names through usable_login_name, which must
 * return the first that passes its rule, or an empty text. The machine's own login_name is then
 * held to the same rule. Two known instants check the text that utc_iso_text makes of a count of
 * seconds.
 */
#include "data/signatory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dalcor {
namespace {

using Name = std::optional<std::string>;

struct NameCase {
    const char* name;
    // std::nullopt is a source without a name, "" a source with an empty one; both are passed
    // over.
    Name account, session, environment;
    const char* chosen;
};

class LoginNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(LoginNameTest, TakesTheFirstUsableNameInOrderOfTrust) {
    const NameCase& c = GetParam();
    EXPECT_EQ(usable_login_name(c.account, c.session, c.environment), c.chosen);
}

// The last argument makes each case's name part of the test's name, so these must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginNameTest,
    testing::Values(NameCase{"AccountOverEverything", "anna", "root", "mallory", "anna"},
                    NameCase{"SessionWithoutAnAccount", std::nullopt, "bert", "mallory", "bert"},
                    NameCase{"EnvironmentLast", std::nullopt, std::nullopt, "carla", "carla"},
                    NameCase{"EmptyPassedOver", "", "", "dora", "dora"},
                    NameCase{"ControlCharacterPassedOver", std::string("eve\nApproved by"),
                             std::nullopt, "eve", "eve"},
                    NameCase{"BlankPassedOver", "first last", std::nullopt, std::nullopt, ""},
                    NameCase{"OverlongPassedOver", std::string(65, 'x'), "fred", std::nullopt,
                             "fred"},
                    NameCase{"NonAsciiPassedOver", "j\xc3\xb6rg", std::nullopt, "joerg", "joerg"},
                    NameCase{"NoneKnown", std::nullopt, std::nullopt, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoginNameTest, TheSystemsNameFollowsTheRule) {
    // Whoever runs the tests: the name is one the rule accepts, or none.
    const std::string name = login_name();
    // A refused name would come back as "" and differ; an empty login_name gives "" on both sides
    // and passes.
    EXPECT_EQ(usable_login_name(name, std::nullopt, std::nullopt), name);
}

TEST(UtcIsoText, SecondsInUtc) {
    // date -u -d @1735689599 +%Y-%m-%dT%H:%M:%SZ
    EXPECT_EQ(utc_iso_text(1735689599), "2024-12-31T23:59:59Z");
    EXPECT_EQ(utc_iso_text(0), "1970-01-01T00:00:00Z");
}

}  // namespace
}  // namespace dalcor
