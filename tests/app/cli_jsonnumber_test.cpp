/*
 * Feeds the same values to append_json_number or JsonWriter and to QJsonDocument and compares the
 * texts. The first test goes number by number, over chosen edge values and then random ones, and
 * counts the differences. The second builds one object both ways and compares the whole text in
 * each of the two layouts, so escapes, commas, indentation and empty containers count as well.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstring>
#include <random>

#include "cli/jsonwriter.h"

// dalcor-cli writes its JSON itself; scripts compare it with what Qt's JSON writer gave before.
// These tests hold the two writers side by side.
namespace {

// A QJsonDocument holds an array or an object, not a bare value, so the value is wrapped in an
// array and the brackets are cut off again: [0.1] becomes 0.1.
std::string qt_compact(const QJsonValue& value) {
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2).toStdString();
}

std::string ours(double value) {
    std::string out;
    dalcor::cli::append_json_number(out, value);
    return out;
}

TEST(CliJsonNumbers, EveryNumberIsWrittenAsQtWroteIt) {
    // Zeros of both signs, the smallest and largest doubles, and values around 2^53, above which a
    // double no longer holds every whole number. JSON has no text for NaN or the infinities, so
    // Qt's null is expected there.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  1e-4,
                                  1e-5,
                                  0.001,
                                  1.2e-4,
                                  0.1,
                                  1e15,
                                  1e17,
                                  1e20,
                                  1e100,
                                  1e-100,
                                  5e-324,
                                  1e308,
                                  99999.5,
                                  6.269999999999911,
                                  -1.0,
                                  -1e-7,
                                  9007199254740992.0,
                                  9007199254740994.0,
                                  -9007199254740992.0,
                                  9223372036854775808.0,
                                  1.7976931348623157e308,
                                  std::nan(""),
                                  INFINITY,
                                  -INFINITY};
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> decade(-30, 30);
    for (int i = 0; i < 100000; ++i) {
        const uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(any);  // every exponent, NaNs among them
        const double scaled = std::pow(10.0, decade(random));
        values.push_back(scaled);
        // Rounded to three decimals: 12.34567 becomes 12.346, and anything below 0.0005 becomes 0.
        values.push_back(std::round(scaled * 1000) / 1000);  // short decimals and whole numbers
    }
    int differing = 0;
    for (const double value : values) {
        const std::string expected = qt_compact(QJsonValue(value));
        // The count rises only on a mismatch, and just the first ten are printed, so a broad
        // failure does not flood the log; the check after the loop still sees the full count.
        if (ours(value) != expected && ++differing <= 10) {
            ADD_FAILURE() << expected << " written as " << ours(value);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(CliJsonNumbers, StringsAndLayoutAreAsQtWroteThem) {
    std::string text;
    for (int c = 1; c < 256; ++c) {
        text += static_cast<char>(c);  // control characters, DEL and stray bytes over 0x7f
    }
    text +=
        "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 \xed\xa0\x80 \xc0\xaf";  // valid, surrogate, overlong
    QJsonObject object;
    // Qt decodes the bytes here and replaces invalid UTF-8, while the writer below gets the raw
    // bytes and has to arrive at the same replacements itself.
    object["a"] = QString::fromStdString(text);
    object["b"] = QJsonArray{};
    object["c"] = QJsonObject{};
    object["d"] = QJsonArray{QJsonArray{1, 2.5}, QJsonValue::Null, 3};
    for (const auto layout : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        std::string out;
        dalcor::cli::JsonWriter writer(out, layout == QJsonDocument::Indented
                                                ? dalcor::cli::JsonWriter::Layout::Indented
                                                : dalcor::cli::JsonWriter::Layout::Compact);
        // QJsonObject keeps its keys sorted, so the writer is given them in alphabetical order
        // too.
        writer.begin_object();
        writer.key("a");
        writer.string(text);
        writer.key("b");
        writer.begin_array();
        writer.end_array();
        writer.key("c");
        writer.begin_object();
        writer.end_object();
        writer.key("d");
        writer.begin_array();
        writer.begin_array();
        writer.integer(1);
        writer.number(2.5);
        writer.end_array();
        writer.null();
        // A double without a fraction must come out as 3, just like the integer in the Qt array.
        writer.number(3);
        writer.end_array();
        writer.end_object();
        writer.finish();
        EXPECT_EQ(out, QJsonDocument(object).toJson(layout).toStdString());
    }
}

}  // namespace
