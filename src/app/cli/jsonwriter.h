#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The JSON texts of dalcor-cli, written straight into a string as they are built: no tree of
// values, so a batch of thousands of studies allocates next to nothing. The layout is the one
// the program has always written and that scripts compare: four blanks an indent level, every
// array element and object member on its own line, an empty container as "[\n<indent>]",
// whole numbers up to 2^53 with all their digits, other numbers in their shortest round-trip form
// with at least two exponent digits ("1e-05", "1e+20"), NaN and infinity as null. The compact
// layout has no blanks and no newlines at all. Callers write object members in the order they
// are to appear.
namespace dalcor::cli {

class JsonWriter {
  public:
    enum class Layout { Indented, Compact };

    JsonWriter(std::string& out, Layout layout)
        : out_(out), indented_(layout == Layout::Indented) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    void key(std::string_view name);

    void number(double value);
    // One array of numbers, as number() would write each of them.
    void number_array(std::span<const double> values);
    void integer(long long value);
    void boolean(bool value);
    void string(std::string_view utf8);
    void null();

    // Ends the document: a newline after the indented layout, nothing after the compact one.
    void finish();

  private:
    // The separator and indent that a value needs here.
    void start_value();
    void indent();
    void begin_container(char bracket);
    void end_container(char bracket);

    std::string& out_;
    bool indented_;
    bool after_key_ = false;
    // The open containers, and whether the innermost one holds a member yet: all the nesting
    // the layout needs, as a comma or a line break depends on nothing else.
    std::size_t depth_ = 0;
    bool filled_ = false;
};

// The text of one JSON number as JsonWriter writes it ("null" for NaN and infinity).
void append_json_number(std::string& out, double value);

// `utf8` as the inside of a JSON string: quote, backslash and control characters escaped,
// other characters as they are; a byte that is no part of valid UTF-8 becomes U+FFFD.
void append_json_escaped(std::string& out, std::string_view utf8);

}  // namespace dalcor::cli
