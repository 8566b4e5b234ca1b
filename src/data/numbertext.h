#pragma once

#include <span>
#include <string>
#include <string_view>

// Number texts shared by every window, file and printout. None of them depends on the locale.
namespace dalcor {

// The general text form of a number: a blank (zero and positive) or "-", then the shortest
// decimal text with at most 15 significant digits, "." as separator, whole values without a
// point, no zero before the point below 1 (" .05"). Magnitudes from 1E-04 up to below 1E+15 are
// written plainly; outside that range in exponent form ("1E-05", "1.5E+20").
std::string number_text(double value);

// number_text followed by one blank: the form of counts in data files and of printed numbers.
std::string print_number_text(double value);

// The value of the decimal number at the start of `text`. Blanks, tabs and line feeds anywhere
// are ignored; optional sign, digits, optional point and digits, optional exponent (E or D);
// "&H" / "&O" read hexadecimal / octal whole numbers, unsigned ("&HFFFFFFFF" is 4294967295, not
// -1). No leading number gives 0. Never returns NaN or infinity: a value beyond the double range
// is clamped to the largest finite double.
double leading_number(std::string_view text);

// The number entry rule: the first comma replaced by a point, then leading_number.
double parse_number(std::string_view text);

// The fixed patterns "0.0000" (decimals 4) and "0.000" (decimals 3): at least one digit before
// the point, exactly `decimals` after it, rounded half away from zero, "." as separator.
std::string fixed_text(double value, int decimals);

// The shortest decimal text that reads back to `value`, without an exponent ("98.2", "0.00001"):
// the digits a laboratory typed for a value it gave.
std::string shortest_text(double value);

// The mean of `values` as the laboratory's digits allow: with one decimal more than the most
// that any of the values has in its shortest text, rounded half away from zero (the mean of 98.1
// and 98.3 reads "98.20", never "98.19999999999999"); the mean of one value is that value's
// shortest text.
std::string mean_text(std::span<const double> values);

// A whole number written plainly, without blanks ("12").
std::string whole_text(long long value);

}  // namespace dalcor
