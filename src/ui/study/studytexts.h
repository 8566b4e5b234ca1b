/*
 * Supplies the fixed strings of the study feature as compile-time constants, which a source file
 * uses by including the header; inline gives the whole program one definition of each. Identifiers
 * for widgets and actions are kept in study_names, and wording for the reader in study_messages.
 * Some messages are templates whose %1 and %2 must be filled, in the manner of QString::arg,
 * before they are shown. StudyTableModel, for example, takes the text of its Results window column
 * from here.
 */
#pragma once

// The object names and the texts of the study window, its dialog and its entries in the Results
// window's File menu, in the program's style.
namespace dalcor::study_names {

// Qt matches an object name exactly and with regard to case, so changing a value breaks a lookup
// or style rule that spells the old one out. The value counts, not the constant's name, and the
// two can differ, as in kTable and "study_table".
inline constexpr const char* kStudyWindow = "Study";
inline constexpr const char* kStudyPlot = "StudyPlot";
inline constexpr const char* kStudyPlotAxis = "StudyPlotAxis";
inline constexpr const char* kStudyPlotBack = "study_plot_back";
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
inline constexpr const char* kPrintStudyReport = "print_study_report";

// Controls.
inline constexpr const char* kTable = "study_table";
inline constexpr const char* kPeriod = "study_period";
inline constexpr const char* kDeciding = "study_deciding";
inline constexpr const char* kTimeUnit = "study_time_unit";
inline constexpr const char* kPercentile = "study_percentile";
inline constexpr const char* kDataRules = "data_rules";
inline constexpr const char* kSensitivity = "study_sensitivity";
// After the shared prefix, the five table names use the same words as the table members of
// StudySensitivityView.
inline constexpr const char* kBelowLimitTable = "sensitivity_below_limit";
inline constexpr const char* kInfluenceTable = "sensitivity_influence";
inline constexpr const char* kOutlierTable = "sensitivity_outliers";
inline constexpr const char* kCensoredFitTable = "sensitivity_censored_fit";
inline constexpr const char* kExclusionTable = "sensitivity_exclusions";
// The pictures.
inline constexpr const char* kDecisionPicture = "study_decision_picture";
inline constexpr const char* kTissueCurve = "study_tissue_curve";
// The suffix keeps the picture apart from the table named "sensitivity_influence".
inline constexpr const char* kInfluencePicture = "sensitivity_influence_picture";

// The exclusions of the chosen tissue.
inline constexpr const char* kLeaveAnimalOut = "leave_animal_out";
inline constexpr const char* kLeaveTimeOut = "leave_time_out";
inline constexpr const char* kUndoExclusion = "undo_exclusion";

}  // namespace dalcor::study_names

namespace dalcor::study_messages {

inline constexpr const char* kOpenStudyTitle = "open study";
inline constexpr const char* kSaveStudyTitle = "save study as";
inline constexpr const char* kImportStudyTitle = "import study CSV";
// Qt's file dialogs show the whole entry and take the patterns from the parentheses.
inline constexpr const char* kStudyFilter = "dalcor studies (*.dalcor)";
// Several patterns in one filter are separated by spaces, so text files are listed together with
// CSV files.
inline constexpr const char* kCsvFilter = "CSV files (*.csv *.txt)";
// Must agree with the pattern in kStudyFilter, or a study saved with this extension would not be
// listed under that filter.
inline constexpr const char* kExtension = ".dalcor";

// Followed by a line with the reason.
inline constexpr const char* kNotAValidStudyFile = "file is not a valid study file!!!";
inline constexpr const char* kSaveTheStudy = "the study has changed: save it??";
inline constexpr const char* kSelectATissue = "select a tissue!!!";
inline constexpr const char* kNoStudy = "there is no study!!!";
// %1 is the tissue.
inline constexpr const char* kNoPlots = "no plots for %1: %2!!!";
// %1 is the tissue here and in the next three templates.
inline constexpr const char* kTakeBackQuestion =
    "replace the samples of %1 by the data set of the Results window?";
inline constexpr const char* kChangedInResults =
    "%1 was changed in the Results window: take it back into the study?";
inline constexpr const char* kNotInResults = "the Results window no longer holds %1!!!";
inline constexpr const char* kNotOpenedInResults = "%1 was not opened in the Results window!!!";
// Has no marker: StudyTableModel shows it as it stands in the opened tissue's row and leaves the
// cell empty in the others.
inline constexpr const char* kOpenedInResults = "opened in the Results window";

// The sensitivity section.
inline constexpr const char* kBelowLimitNote =
    "the period (in whole time units) under each rule for values below the limit";
inline constexpr const char* kNothingMovesThePeriod =
    "no single animal or time point moves the period";
// %1 of %2 left out in turn.
inline constexpr const char* kInfluenceNote =
    "%1 of %2 animals and time points, each left out in turn, move the period by a time unit "
    "or more (largest first)";
inline constexpr const char* kNoOutlierFigures =
    "no outlier figures: too few animals or time points, or a line through every animal";
// %1 animals, %2 flagged.
inline constexpr const char* kOutliersNote =
    "%1 animals, %2 flagged (Bonferroni p < 0.05); a flag removes nothing";
inline constexpr const char* kFlagged = "outlier";
inline constexpr const char* kNoCensoredValues = "no censored values";
// Left-censored means that a value is known only to lie below the limit; substitution puts a
// number in its place instead. The last words keep the reader from using the result as a period.
inline constexpr const char* kCensoredNote =
    "values below the limit as left-censored beside the substitution: a check, not a "
    "withdrawal period";
inline constexpr const char* kNoExclusions = "no exclusions";
// %1 is the tissue.
inline constexpr const char* kWorkingOut =
    "working out what the period of %1 rests on: every animal and time point left out in turn...";
// %1 with, %2 without.
inline constexpr const char* kWithAndWithout = "period with the exclusions: %1; without them: %2";

// The exclusion entries; %1 is the tissue.
inline constexpr const char* kAnimalToLeaveOut = "animal to leave out of %1:";
// Fill both markers in one arg call: with chained calls, a "%2" within the tissue's name would be
// replaced by the second text.
inline constexpr const char* kTimeToLeaveOut = "time point to leave out of %1 (%2):";
// %1 is what is left out ("animal A12").
inline constexpr const char* kReasonFor = "reason for leaving %1 out:";
inline constexpr const char* kNoExclusionsToUndo = "%1 has no exclusions!!!";
// %1 the tissue, %2 the numbered list.
inline constexpr const char* kExclusionToUndo = "exclusion of %1 to undo (its number):\n%2";

// The study's record: a reason for taking an exclusion back, the trail's findings.
inline constexpr const char* kReasonForTakingBack = "reason for taking %1 back:";
// Fill %1 as in kReasonForTakingBack, so that the question and this message name the same thing.
inline constexpr const char* kNoReasonForTakingBack = "give a reason for taking %1 back!!!";
// The findings start on a line of their own, so a list of several lines can be inserted.
inline constexpr const char* kRecordFindings = "the study's record is not whole:\n%1";
// A SHA-256 is worked out from a file's bytes, so it cannot stand for edits that exist only in
// memory; hence the study has to be saved before the report.
inline constexpr const char* kSaveBeforeReport =
    "save the study first: the report is made from the study file and names it by its SHA-256!!!";
// %2 is the highest number that can be entered, counting from 1: for animal A12 with three assays
// the prompt reads "assay of animal A12 to leave out (1 to 3; ...". StudyTableModel has separate
// methods for the two choices, exclude_assay and exclude_animal.
inline constexpr const char* kAssayToLeaveOut =
    "assay of animal %1 to leave out (1 to %2; none for the whole animal):";

}  // namespace dalcor::study_messages
