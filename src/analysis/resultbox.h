#pragma once

#include <array>
#include <cstddef>

// The result boxes of the Results window, which the analysis run fills and the command line's JSON
// names. They keep the names users and assessors know from the screens, odd ones included.
namespace dalcor {

// The 16 boxes a computing run fills, in the order it fills them. The slope goes into Text7
// (beside "SLOPE:") before the correlation goes into Text6 (beside "CORR:").
enum class ResultBox {
    Text1,   // SSTOT: the total sum of squares
    Text2,   // SSPE: the pure-error sum of squares
    Text3,   // SSREG: the regression sum of squares
    Text4,   // SSLOF: the lack-of-fit sum of squares
    Text5,   // ICPT: exp(intercept)
    Text7,   // SLOPE: the slope
    Text6,   // CORR: the correlation coefficient
    Text8,   // SXY: the residual standard deviation
    Text19,  // F-TEST: F with its degrees of freedom
    Text20,  // F-TEST: its p-level
    Text22,  // COCHRAN-TEST: C with its parameters
    Text21,  // COCHRAN-TEST: its p-level
    Text23,  // BARTLETT-TEST: the statistic and its df
    Text24,  // BARTLETT-TEST: its p-level
    Text25,  // SHAP/WILK-TEST: W with n
    Text26,  // SHAP/WILK-TEST: its p-level
};

inline constexpr std::size_t kResultBoxCount = 16;

constexpr std::size_t index_of(ResultBox box) {
    return static_cast<std::size_t>(box);
}

// Every result box, in the order the run fills them.
inline constexpr std::array<ResultBox, kResultBoxCount> kResultBoxes = {
    ResultBox::Text1,  ResultBox::Text2,  ResultBox::Text3,  ResultBox::Text4,
    ResultBox::Text5,  ResultBox::Text7,  ResultBox::Text6,  ResultBox::Text8,
    ResultBox::Text19, ResultBox::Text20, ResultBox::Text22, ResultBox::Text21,
    ResultBox::Text23, ResultBox::Text24, ResultBox::Text25, ResultBox::Text26};

// The box's name: the object name of its field and its key in the command line's JSON.
constexpr const char* result_box_name(ResultBox box) {
    constexpr std::array<const char*, kResultBoxCount> names = {
        "Text1",  "Text2",  "Text3",  "Text4",  "Text5",  "Text7",  "Text6",  "Text8",
        "Text19", "Text20", "Text22", "Text21", "Text23", "Text24", "Text25", "Text26"};
    return names[index_of(box)];
}

// The box of the withdrawal time ("QV:"), which every run fills, kept apart from the 16.
inline constexpr const char* kWithdrawalTimeBox = "Text17";

}  // namespace dalcor
