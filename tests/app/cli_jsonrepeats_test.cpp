#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/jsonwriter.h"

// JsonWriter remembers the texts of the numbers a document has written, as a study repeats many
// of them; a remembered text must be the one the number itself gives, in every document.
namespace {

std::string array_text(const std::vector<double>& values) {
    std::string out;
    dalcor::cli::JsonWriter writer(out, dalcor::cli::JsonWriter::Layout::Compact);
    writer.begin_array();
    for (const double value : values) {
        writer.number(value);
    }
    writer.end_array();
    return out;
}

std::string expected_text(const std::vector<double>& values) {
    std::string out = "[";
    for (const double value : values) {
        if (out.size() > 1) {
            out += ',';
        }
        dalcor::cli::append_json_number(out, value);
    }
    return out + "]";
}

TEST(CliJsonRepeats, RepeatedNumbersAreWrittenAsThemselves) {
    // Far more distinct numbers than the writer keeps, each several times in random order, so
    // that remembered texts are found, replaced and found stale.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    std::vector<double> distinct;
    for (int i = 0; i < 5000; ++i) {
        distinct.push_back(any(random));
    }
    distinct.insert(distinct.end(), {1e-300, -5e-324, 1e21, 0.5, -0.0, 3.0});
    for (int document = 0; document < 3; ++document) {
        std::vector<double> values;
        std::uniform_int_distribution<size_t> pick(0, distinct.size() - 1);
        for (int i = 0; i < 20000; ++i) {
            values.push_back(distinct[pick(random)]);
        }
        EXPECT_EQ(array_text(values), expected_text(values)) << "document " << document;
    }
}

}  // namespace
