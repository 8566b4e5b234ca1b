#pragma once

// The object names and the texts of the study window, its dialog and its entries in the Results
// window's File menu, in the program's style.
namespace dalcor::study_names {

inline constexpr const char* kStudyWindow = "Study";
inline constexpr const char* kStudyPlot = "StudyPlot";
inline constexpr const char* kStudyPlotAxis = "StudyPlotAxis";
inline constexpr const char* kStudyMrlDialog = "StudyMrl";

// Menu entries (in the Results window's File menu as well as the study window's).
inline constexpr const char* kOpenStudy = "open_study";
inline constexpr const char* kImportStudyCsv = "import_study_csv";
inline constexpr const char* kSaveStudy = "save_study";
inline constexpr const char* kSaveStudyAs = "save_study_as";
inline constexpr const char* kCloseStudy = "close_study";
inline constexpr const char* kTissueMrl = "tissue_mrl";
inline constexpr const char* kTissueTmax = "tissue_tmax";
inline constexpr const char* kTotalCurve = "tissue_total_curve";
inline constexpr const char* kProbability = "tissue_probability";
inline constexpr const char* kDeviation = "tissue_deviation";
inline constexpr const char* kOpenInResults = "open_in_results";
inline constexpr const char* kTakeBack = "take_back";

// Controls.
inline constexpr const char* kTable = "study_table";
inline constexpr const char* kPeriod = "study_period";
inline constexpr const char* kDeciding = "study_deciding";
inline constexpr const char* kTimeUnit = "study_time_unit";
inline constexpr const char* kPercentile = "study_percentile";
inline constexpr const char* kDataRules = "data_rules";

}  // namespace dalcor::study_names

namespace dalcor::study_messages {

inline constexpr const char* kOpenStudyTitle = "open study";
inline constexpr const char* kSaveStudyTitle = "save study as";
inline constexpr const char* kImportStudyTitle = "import study CSV";
inline constexpr const char* kStudyFilter = "dalcor studies (*.dalcor)";
inline constexpr const char* kCsvFilter = "CSV files (*.csv *.txt)";
inline constexpr const char* kExtension = ".dalcor";

// Followed by a line with the reason.
inline constexpr const char* kNotAValidStudyFile = "file is not a valid study file!!!";
inline constexpr const char* kSaveTheStudy = "the study has changed: save it??";
inline constexpr const char* kSelectATissue = "select a tissue!!!";
inline constexpr const char* kNoStudy = "there is no study!!!";
// %1 is the tissue.
inline constexpr const char* kNoPlots = "no plots for %1: %2!!!";
inline constexpr const char* kTakeBackQuestion =
    "replace the samples of %1 by the data set of the Results window?";
inline constexpr const char* kChangedInResults =
    "%1 was changed in the Results window: take it back into the study?";
inline constexpr const char* kNotInResults = "the Results window no longer holds %1!!!";
inline constexpr const char* kNotOpenedInResults = "%1 was not opened in the Results window!!!";
inline constexpr const char* kOpenedInResults = "opened in the Results window";

}  // namespace dalcor::study_messages
