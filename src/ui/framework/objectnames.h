#pragma once

#include <string>

#include "analysis/resultbox.h"

// The object names of the program's windows, boxes, buttons and menu entries. The windows are
// found by these names and the tests find their controls by them, so each is spelled once, here;
// the result boxes take theirs from the analysis layer, whose command-line JSON uses them too.
// They keep the names users and assessors know from the screens (Text17 is the withdrawal time),
// odd ones included.
namespace dalcor::names {

// Windows, as the window registry knows them.
inline constexpr const char* kStartWindow = "Form1";             // the start window
inline constexpr const char* kDisclaimerWindow = "Form3";        // the disclaimer
inline constexpr const char* kResultsWindow = "Results";         // the main window
inline constexpr const char* kNewDataDialog = "Invoer0";         // counts and group sizes
inline constexpr const char* kGeneralDataDialog = "Invoer2";     // experiment, date, ...
inline constexpr const char* kRawDataWindow = "invoer1";         // the raw data grid
inline constexpr const char* kCorrectedDataWindow = "invoer1a";  // the data divided by factor
inline constexpr const char* kTotalCurvePlot = "Plot1";          // the total curve
inline constexpr const char* kProbabilityPlot = "Plot2";         // the probability plot
inline constexpr const char* kDeviationPlot = "Form2";           // the deviation plot
inline constexpr const char* kPrompt = "prompt";                 // a message or input box
inline constexpr const char* kSummaryWindow = "Summary";         // the regulatory summary

// The Results window's result boxes, filled by the analysis run.
inline constexpr const char* kText1 =
    result_box_name(ResultBox::Text1);  // SSTOT: the total sum of squares
inline constexpr const char* kText2 =
    result_box_name(ResultBox::Text2);  // SSPE: the pure-error sum of squares
inline constexpr const char* kText3 =
    result_box_name(ResultBox::Text3);  // SSREG: the regression sum of squares
inline constexpr const char* kText4 =
    result_box_name(ResultBox::Text4);  // SSLOF: the lack-of-fit sum of squares
inline constexpr const char* kText5 = result_box_name(ResultBox::Text5);  // ICPT: exp(intercept)
inline constexpr const char* kText6 =
    result_box_name(ResultBox::Text6);  // CORR: the correlation coefficient
inline constexpr const char* kText7 = result_box_name(ResultBox::Text7);  // SLOPE: the slope
inline constexpr const char* kText8 =
    result_box_name(ResultBox::Text8);                      // SXY: the residual standard deviation
inline constexpr const char* kText17 = kWithdrawalTimeBox;  // QV: the withdrawal time
inline constexpr const char* kText19 =
    result_box_name(ResultBox::Text19);  // F-TEST: F with its degrees of freedom
inline constexpr const char* kText20 = result_box_name(ResultBox::Text20);  // F-TEST: its p-level
inline constexpr const char* kText21 =
    result_box_name(ResultBox::Text21);  // COCHRAN-TEST: its p-level
inline constexpr const char* kText22 =
    result_box_name(ResultBox::Text22);  // COCHRAN-TEST: C with its parameters
inline constexpr const char* kText23 =
    result_box_name(ResultBox::Text23);  // BARTLETT-TEST: the statistic and its df
inline constexpr const char* kText24 =
    result_box_name(ResultBox::Text24);  // BARTLETT-TEST: its p-level
inline constexpr const char* kText25 =
    result_box_name(ResultBox::Text25);  // SHAP/WILK-TEST: W with n
inline constexpr const char* kText26 =
    result_box_name(ResultBox::Text26);  // SHAP/WILK-TEST: its p-level

// The data set's boxes: in the Results window, and under the same names in the dialogs that
// enter them (Text10 to Text13 in both data-set dialogs, Text14 and Text15 in the first).
inline constexpr const char* kText9 = "Text9";    // FACTOR: the factor setting
inline constexpr const char* kText10 = "Text10";  // EXP NO: the experiment number
inline constexpr const char* kText11 = "Text11";  // DATE: the experiment date
inline constexpr const char* kText12 = "Text12";  // SPECIES: the species
inline constexpr const char* kText13 = "Text13";  // TISSUE: the tissue
inline constexpr const char* kText14 = "Text14";  // NTOT: the number of animals
inline constexpr const char* kText15 = "Text15";  // GTOT: the number of groups
inline constexpr const char* kText16 = "Text16";  // MRL: the MRL setting
inline constexpr const char* kText18 = "Text18";  // DataSet: the data set's file name

// The Results window's other controls.
inline constexpr const char* kPicture1 = "Picture1";         // the graph (in every window drawn on)
inline constexpr const char* kDrive1 = "Drive1";             // the drive list of "open file"
inline constexpr const char* kDir1 = "Dir1";                 // the folder list of "open file"
inline constexpr const char* kFile1 = "File1";               // the ".qv" file list of "open file"
inline constexpr const char* kOption1 = "Option1";           // "95%"
inline constexpr const char* kOption2 = "Option2";           // "99%"
inline constexpr const char* kCMDialog1 = "CMDialog1";       // the printer set-up dialog
inline constexpr const char* kFileBrowser = "file_browser";  // what joins the three lists

// The Results window's menus and entries.
inline constexpr const char* kFileMenu = "results_file";
inline constexpr const char* kNewFile = "new_file";
inline constexpr const char* kOpenFile = "open_file";
inline constexpr const char* kShowRawData = "file_list";  // "show/change raw data"
inline constexpr const char* kShowCorrectedData = "corr_proc";
inline constexpr const char* kSaveFile = "save_file";
inline constexpr const char* kSaveFileAs = "safe_as";
inline constexpr const char* kImportCsv = "import_csv";  // "import CSV..."
inline constexpr const char* kExportCsv = "export_csv";  // "export CSV..."
inline constexpr const char* kExit = "Exit_prog";
inline constexpr const char* kPrintMenu = "print";
inline constexpr const char* kPrintSetup = "print_setup";  // also in the total curve's menu
inline constexpr const char* kPrintFile = "print_file";    // the data listing
inline constexpr const char* kPrintReport = "report_print";
inline constexpr const char* kPrintAssessment = "assessment_print";  // the PDF/A report
inline constexpr const char* kPrintWait = "print_wait";      // the wait for the print service
inline constexpr const char* kPrintStatus = "print_status";  // "sent to ...", in the status bar
inline constexpr const char* kSetMenu = "sett";
inline constexpr const char* kSetCmax = "Cmaks";
inline constexpr const char* kSetTmax = "tmax_proc";
inline constexpr const char* kSetMrl = "mrel";
inline constexpr const char* kSetFactor = "Factor_proc";
inline constexpr const char* kAnalyse = "ana";
inline constexpr const char* kShowMenu = "sho";
inline constexpr const char* kShowProbabilityPlot = "proba";
inline constexpr const char* kShowDeviationPlot = "devi";
inline constexpr const char* kShowTotalPlot = "tot";
inline constexpr const char* kShowSummary = "summ";  // the regulatory summary
inline constexpr const char* kHelpMenu = "help";
inline constexpr const char* kAbout = "about";
inline constexpr const char* kUserGuide = "user_guide";
// The program's own viewer of the guide, where no browser shows it.
inline constexpr const char* kGuideViewer = "guide_viewer";
inline constexpr const char* kGuideText = "guide_text";

// The start window.
inline constexpr const char* kDisclaimer = "discl";  // the "Disclaimer" entry
inline constexpr const char* kContinue = "cont";     // the "Continue" entry
inline constexpr const char* kLabel1 = "Label1";     // the program's name on the picture

// The data-set windows.
inline constexpr const char* kCommand1 = "Command1";  // OK
inline constexpr const char* kCommand2 = "Command2";  // cancel
inline constexpr const char* kDeleteData = "delete_data";
inline constexpr const char* kDeleteAnimal = "del_anim";
inline constexpr const char* kDeleteGroup = "del_grp";
inline constexpr const char* kAddData = "add_data";
inline constexpr const char* kAddAnimal = "add_anim";
inline constexpr const char* kAddGroup = "add_grp";
inline constexpr const char* kChangeTitles = "change_titles";

// The plot windows.
inline constexpr const char* kPlotClient = "client";         // the drawing surface
inline constexpr const char* kPrintPlot = "print_plot";      // total curve and deviation plot
inline constexpr const char* kSavePicture = "save_picture";  // PNG, SVG or PDF of a plot
inline constexpr const char* kBackForm2 = "back_form2";      // "Back": total curve, deviation plot
inline constexpr const char* kDeviationPrintMenu = "print_dev";
inline constexpr const char* kDeviationScaleMenu = "scale_dev";
inline constexpr const char* kDeviationXAxis = "x_axis";
inline constexpr const char* kProbabilityPrintMenu = "PRINT_PROB";
inline constexpr const char* kProbabilityPrintPlot = "print_pl";
inline constexpr const char* kProbabilityBack = "BACK_PROB";
inline constexpr const char* kTotalTextMenu = "plot_text";
inline constexpr const char* kTotalTextX = "text_x";
inline constexpr const char* kTotalTextY = "text_y";
inline constexpr const char* kTotalTextCentre = "text_c";
inline constexpr const char* kTotalPrintMenu = "plot_print";
inline constexpr const char* kTotalScaleMenu = "plot_scales";
inline constexpr const char* kTotalXMax = "plot_xmax";
inline constexpr const char* kTotalYMax = "plot_ymax";

// The regulatory summary window.
inline constexpr const char* kSummaryHeading = "heading";  // "Summary of the analysis of ..."
inline constexpr const char* kSummaryProgramTime = "program_time";  // by the program's formula
inline constexpr const char* kSummaryExactTime = "exact_time";      // by the exact tolerance limit
inline constexpr const char* kSummaryProgramPeriod = "program_period";
inline constexpr const char* kSummaryExactPeriod = "exact_period";
inline constexpr const char* kSummaryTests = "tests";  // the table of the tests
inline constexpr const char* kSummaryNotes = "notes";
inline constexpr const char* kSummaryCopy = "copy";  // puts the summary on the clipboard
inline constexpr const char* kSummaryClose = "close";

// The question of the CSV import about values below the limit of quantification.
inline constexpr const char* kBelowLimitDialog = "below_limit";  // "prompt" once QtPrompts shows it
inline constexpr const char* kBelowLimitText = "below_limit_text";  // how many values, and why
inline constexpr const char* kLimitOfQuantification = "loq";        // when the file gives none
inline constexpr const char* kHalfLimitRule = "half";               // half the limit
inline constexpr const char* kLimitRule = "limit";                  // the limit itself
inline constexpr const char* kDropRule = "drop";                    // leave the animal out

// The numbered boxes of the data-set windows; groups and animals count from 1.
// The new-data dialog's size of a group.
inline std::string group_size_box(int group) {
    return "Text1_" + std::to_string(group - 1);
}
// The raw and corrected data grids' time of a group.
inline std::string time_box(int group) {
    return "Text8_" + std::to_string(group - 1);
}
// The raw and corrected data grids' concentration of an animal in a group.
inline std::string concentration_box(int group, int animal) {
    return "Text" + std::to_string(group) + "_" + std::to_string(animal - 1);
}

}  // namespace dalcor::names
