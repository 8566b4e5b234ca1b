#pragma once

// The texts of the program's own refusals and messages that the record commands, the readers,
// the engine, the printouts and the command line give, and their titles, in one place; the texts
// only the windows show are in ui/framework/windowmessages.h. They are the program's own
// wording, kept exactly as users and assessors know them (odd spellings, doubled or missing
// blanks included), so do not correct them here. Standard C++ only.
namespace dalcor::messages {

// Titles.
inline constexpr const char* kProgramMessageTitle = "program-message";       // every message box
inline constexpr const char* kProgramMessageBlankTitle = "program message";  // open file refusals

// Ending of a message that adds a number or a path to a fixed beginning.
inline constexpr const char* kMessageEnd = "!!!";
inline constexpr const char* kSpacedMessageEnd = " !!!";

// The data set in memory.
inline constexpr const char* kSelectADataFile = "select a data file!!!";
inline constexpr const char* kAnalyseTheDataFile = "analyse the data file!!!";
inline constexpr const char* kSetAMrl = "set a MRL!!!";
inline constexpr const char* kNoReportAvailable = "no report available!!!";

// The shape of a data set.
inline constexpr const char* kMinimalThreeGroups = "minimal 3 groups permitted!!!";
inline constexpr const char* kMaximalSevenGroups = "maximal 7 groups permitted!!!";
inline constexpr const char* kGroupTooSmall = "number animals in a group is too small!!!";
inline constexpr const char* kMaximumAnimals = "maximum number of animals is 15!!!";
inline constexpr const char* kWrongNumberOfAnimals = "wrong number of animals!!!";
inline constexpr const char* kTimeBelowZero = "time smaller than zero detected!!!";
inline constexpr const char* kIdenticalTimes = " two groups with identical T detected!!";
inline constexpr const char* kConcentrationNotPositive =
    "concentration zero or negative detected!!!";

// Adding and deleting animals and groups in the raw data window.
inline constexpr const char* kGroupDoesntExist = "group does'nt exist!!!";  // adding an animal
inline constexpr const char* kGroupDoesNotExist = "group does not exist!!!";
inline constexpr const char* kMaximumGroupsReached = "maximum number of groups reached!!!";
inline constexpr const char* kMinimalTwoAnimals = "minimal 2 animals required!!!";
inline constexpr const char* kGroupHasTooFewAnimals = "number of animals in group is too small!!!";
inline constexpr const char* kAnimalDoesNotExist = "animal does not exist!!!";
inline constexpr const char* kTooFewGroups = "number of groups too small!!!";

// The analysis run.
inline constexpr const char* kDataCannotBeAnalysed = "data cannot be analysed!!!";
inline constexpr const char* kPositiveSlope = "positive slope detected.....run aborted!!!";

// The settings.
inline constexpr const char* kFactorNotPositive = "Factor must be >0!!!";
inline constexpr const char* kMrlNotPositive = "MRL must be >0!!!";
inline constexpr const char* kTmaxNotPositive = "Tmax must be >0!!!";
inline constexpr const char* kLogCmaxNotPositive = "log Cmax must be >0!!!";
// Followed by the largest value and kMessageEnd.
inline constexpr const char* kTmaxAtMost = "Tmax must be >0 and at most ";
inline constexpr const char* kTmaxScanAtMost = "Tmax must be <=";
inline constexpr const char* kLogCmaxAtMost = "log Cmax must be >0 and at most ";

// Files.
inline constexpr const char* kFileDoesNotExist = "file does not exist";
inline constexpr const char* kNotAValidDataFile = "file is not a valid data file!!!";
inline constexpr const char* kExtensionMustBeQv = "extension must be (.qv) !!!";

// Printing: each beginning is followed by the reason or the path, and kSpacedMessageEnd.
inline constexpr const char* kPrintingFailed = "printing failed: ";
inline constexpr const char* kPrintoutSavedAs = "the printout was saved as ";
// Why printing failed; %1 is the folder, file or printer.
inline constexpr const char* kFolderDoesNotExist = "the folder %1 does not exist";
inline constexpr const char* kFileCannotBeWritten = "the file %1 cannot be written";
inline constexpr const char* kPrinterCannotStart = "the printer %1 cannot be started";
inline constexpr const char* kPrinterRefused = "the printer %1 did not accept the document";
inline constexpr const char* kNoPictureToPrint = "there is no picture to print";
inline constexpr const char* kNewPageFailed = "a new page could not be started";

// Printing to a print queue: why a printout went to a PDF file instead (each followed by
// kPrintoutSavedAs), and the status line of a job sent (%1 the queue, %2 its pages).
inline constexpr const char* kNoPrinterFound = "no printer was found: ";
inline constexpr const char* kPrintServiceNotReached = "the print service did not answer: ";
// %1 is the queue, %2 its reason.
inline constexpr const char* kQueueRefusedJob = "the printer %1 refused the job (%2): ";
inline constexpr const char* kSentToQueue = "sent to %1: %2 pages";
inline constexpr const char* kSentToQueueOnePage = "sent to %1: %2 page";

// Reading a data file (".qv" or CSV): why it cannot be read, below the refusal or after the path.
// %1 is a number of bytes.
inline constexpr const char* kNoFileNameGiven = "no file name was given";
inline constexpr const char* kTheFileDoesNotExist = "the file does not exist";
inline constexpr const char* kFileIsAFolder = "this is a folder, not a file";
inline constexpr const char* kFileIsNoOrdinaryFile = "this is no ordinary file";
inline constexpr const char* kFileLinkLoop =
    "the file is a symbolic link that leads round in a loop and never to a file";
inline constexpr const char* kFilePermissionDenied =
    "permission denied: the file may not be read with the rights of this user";
inline constexpr const char* kFileCannotBeOpened = "the file cannot be opened";
inline constexpr const char* kFileCannotBeRead = "the file cannot be read";
inline constexpr const char* kFileTooLong = "the file is %1 bytes long, too long for a data file";
inline constexpr const char* kFileLongerThan =
    "the file is longer than %1 bytes, too long for a data file";
// Writing a file: why it was not written. %1 is the path or folder as given; a system's reason
// follows kCannotCreateInFolder, and fills kCannotWriteFile's %1 as ": reason" or nothing.
inline constexpr const char* kCannotCreateInFolder = "cannot create a file in the folder \"%1\"";
inline constexpr const char* kCannotWriteFile =
    "cannot write the file%1; the previous file is unchanged";
inline constexpr const char* kCannotReplaceFile =
    "cannot replace the file: %1; the previous file is unchanged";
inline constexpr const char* kPathNamesAFolder = "\"%1\" names a folder, not a file";
inline constexpr const char* kPathIsAFolder = "\"%1\" is a folder, not a file";
inline constexpr const char* kPathIsNoOrdinaryFile = "\"%1\" is no ordinary file";
inline constexpr const char* kFileIsWriteProtected = "the file \"%1\" is write-protected";
inline constexpr const char* kFolderOfFileDoesNotExist = "the folder \"%1\" does not exist";
inline constexpr const char* kFileCannotBeWrittenFor = "the file cannot be written: %1";
inline constexpr const char* kDataSetCannotBeSaved = "the data set cannot be saved: %1";
// Why a clipboard text cannot be split into cells; %1 is its length or the cause.
inline constexpr const char* kClipboardTooLong =
    "the clipboard holds %1 characters, far more than the grid's cells";
inline constexpr const char* kClipboardCannotBeRead = "the clipboard cannot be read: %1";
// A file written in a wide encoding; %1 is "UTF-16" or "UTF-32".
inline constexpr const char* kFileInWideEncoding =
    "the file is written in %1; save it from the spreadsheet as CSV (UTF-8)";
// After the name of an item and its quoted text: a time or concentration of a ".qv" file that
// is no number ("abc", "1x", "9,5", a blank field).
inline constexpr const char* kIsNoNumber = ", which is no number";
inline constexpr const char* kIsNoWholeNumber = ", which is no whole number";
// After the quoted text of a value that follows the last concentration a file announces.
inline constexpr const char* kLeftOverAfterLastConcentration =
    " follows the last concentration; the counts of the file announce no more values";
// A CSV cell beyond the named columns; %1 is the quoted cell, %2 the header's row.
inline constexpr const char* kCellBeyondHeader =
    "%1 stands in a column that the header in row %2 does not name";
// Excel's first line that names no separator; %1 is the quoted line.
inline constexpr const char* kSeparatorLineNamesNone =
    "%1 names no separator; the first line \"sep=;\" names one character, as ; or , or a tab";

// Why the censored maximum-likelihood line has no figures.
inline constexpr const char* kCensoredOneTimePoint =
    "no maximum: the measured values lie at one time point";
inline constexpr const char* kCensoredTooFewMeasured =
    "no maximum: fewer than three measured values for intercept, slope and sigma";
inline constexpr const char* kCensoredSingular =
    "no maximum: the likelihood is flat along a line of intercepts and slopes";
inline constexpr const char* kCensoredNotConverged =
    "the maximum-likelihood fit did not converge for these data";
// Reading a study file (".dalcor"). %1 is the place: "line L, column C" where the JSON breaks,
// else the member's path ("tissues[2].samples[5].time"), counted from 1; but in
// kStudyUnknownMember, which follows the object's place, %1 names the object ("a tissue") and %2
// is the quoted member.
inline constexpr const char* kStudyNoValidJson = "%1: the file holds no valid JSON (%2)";
inline constexpr const char* kStudyZeroByte =
    "%1: the file holds a zero byte, which no study file holds";
inline constexpr const char* kStudyNumberTooLarge = "the number is too large";
inline constexpr const char* kStudyUnknownMember = "%1 has no member %2";
inline constexpr const char* kStudyMemberTwice = "%1: is given twice";
inline constexpr const char* kStudyTimeNegative = "%1: the time is %2; a time cannot be negative";
inline constexpr const char* kStudyConcentrationNotPositive =
    "%1: the concentration is %2; a concentration must be greater than 0";
inline constexpr const char* kStudyHalfLimitTooSmall =
    "%1: half the limit %2 is too small to be a concentration";
inline constexpr const char* kStudyMeanTooLarge = "%1: the mean of the assays is too large";
inline constexpr const char* kStudyTimePoints = "%1: %2; a tissue holds %3 to %4 time points";
inline constexpr const char* kStudyAnimalsAtTime =
    "%1: %2 at time %3; a time point holds %4 to %5 animals";
inline constexpr const char* kStudyNoDate = "%1: %2 is no date as YYYY-MM-DD";
inline constexpr const char* kStudyNameHoldsControl =
    "holds a line end, a control character or a text-direction mark, which no name may hold";
inline constexpr const char* kStudyWouldNotReadBack =
    "the study is not written: it would not read back: %1";
// The readers' one rule for times and numbers, ".qv" and CSV alike: after the item and its
// value (or quoted text).
inline constexpr const char* kTimeCannotBeNegative = "; a time cannot be negative";
inline constexpr const char* kEachGroupItsOwnTime = "; each group needs its own time";
inline constexpr const char* kConcentrationMustBePositive =
    "; a concentration must be greater than 0";
inline constexpr const char* kIsBeyondTheRange =
    ", which lies beyond the range of the computer's numbers";
// Why a withdrawal time is undefined, beside the "undefined" or -1 of the outputs; %1 is tmax.
inline constexpr const char* kNoTimeUpToTmaxRaise = "no time up to tmax %1: raise tmax";
inline constexpr const char* kNoTimeUpToTmaxByFormula =
    "no time up to tmax %1 by the program's formula: raise tmax";
inline constexpr const char* kNoTimeUpToTmaxByExactLimit =
    "no time up to tmax %1 by the exact tolerance limit: raise tmax";
// A ".qv" file in a wide encoding; %1 is "UTF-16", "UTF-32" or "UTF-16 without a byte-order
// mark".
inline constexpr const char* kDataFileInWideEncoding =
    "the file is written in %1; a data file is text in UTF-8 or Windows-1252";
// Changing a file in place (a study file's exclusions, the study window's save) under a lock, and
// too little memory for a task; %1 is the system's reason.
inline constexpr const char* kNotEnoughMemory = "there is not enough memory";
inline constexpr const char* kFileIsBeingChanged =
    "another program is changing the file; nothing was changed, try again when it is done";
inline constexpr const char* kFileCannotBeLocked = "the file cannot be locked for the change: %1";
inline constexpr const char* kFileChangedSinceRead =
    "the file was changed by another program since it was read; nothing was written: read it "
    "again and repeat the change";

// The study's record: its sources and its audit trail. %1 and %2 of kTrailBroken are the
// entries' numbers; of kTrailContentChanged the last entry's number and time.
inline constexpr const char* kTrailMissing =
    "the study records its sources but no audit trail: its trail has been removed";
inline constexpr const char* kTrailStartCut =
    "the audit trail does not begin with its first entry: entries before it have been removed";
inline constexpr const char* kTrailBroken =
    "the audit trail is broken between entries %1 and %2: an entry has been removed or changed";
inline constexpr const char* kTrailEntryChanged =
    "entry %1 of the audit trail was changed after it was written";
inline constexpr const char* kTrailContentChanged =
    "the study's content is not the one entry %1 of its audit trail (%2) recorded: the file was "
    "changed outside dalcor after it, or later entries have been removed";
inline constexpr const char* kInclusionNeedsReason = "taking an exclusion back needs a reason";
inline constexpr const char* kSourceMatches = "%1 is the file recorded as source %2 (%3, %4)";
inline constexpr const char* kSourceDiffers =
    "%1 is not a file the study records: its SHA-256 %2 (%3 bytes) is none of its sources'";
inline constexpr const char* kStudyHasNoSources = "the study records no source files";
// ---- importing a study CSV: rows left out, units, limits, one column per time point ----
// After "row N, column C: " where a place is given. %1, %2 ... as each text names them.
inline constexpr const char* kStudyRowLeftOut = "row %1: %2: left out";
inline constexpr const char* kStudySummaryRow = "%1 is a summary, not an animal";
inline constexpr const char* kStudyControlAnimal = "animal %1 is a control animal (%2)";
inline constexpr const char* kStudyControlRow = "%1 names a control animal";
inline constexpr const char* kStudyUnitsDiffer =
    "the unit %1 differs from %2 in %3; a file gives its concentrations in one unit";
inline constexpr const char* kStudyUnitsRowAgainstHeader =
    "the units row gives the time in %1, but the header in %2";
inline constexpr const char* kStudyTimeUnitAgainstFile =
    "the file gives the time in %1, but --time-unit %2";
inline constexpr const char* kStudyUnitAgainstFile =
    "the file gives the concentrations in %1, but --unit %2";
// %1 "the LOQ" or "the LOD", %2 the quoted cell.
inline constexpr const char* kStudyLimitNotAbove0 = "%1 %2 must be greater than 0";
// %1 "LOQ" or "LOD", %2 its value, %3 the quoted tissue, %4 the value before, %5 "row N".
inline constexpr const char* kStudyTwoLimits =
    "the %1 %2 of tissue %3 differs from %4 in %5; a tissue has one limit of each kind";
// %1 the quoted tissue, %2 "LOQ" or "LOD", %3 the column's value, %4 "row N", %5 "loq" or
// "lod", %6 the option's value.
inline constexpr const char* kStudyLimitAgainstOption =
    "tissue %1: the file's %2 column gives %3 (%4), but --%5 gives %6";
inline constexpr const char* kStudyTissueWithoutAssay =
    "tissue %1 has no assay: every one was not sampled or not analysed";
inline constexpr const char* kStudyNoTissueForTimePoints =
    "a table with one column per time point holds one tissue: give its name with --tissue NAME";
inline constexpr const char* kStudyTimePointsWithoutUnit =
    "the header's times give no unit (\"24 h\", \"Day 3\"): give it with --time-unit";
inline constexpr const char* kStudyTimePointUnits =
    "the time %1 is in %2, the time before it in %3";
inline constexpr const char* kStudyTimePointTwice =
    "the time %1 stands in column %2 too; a time point has one column";
inline constexpr const char* kStudyTissueRowUnused =
    "the tissue row names %1, but the table names its tissues in a tissue column or one "
    "column per tissue";
inline constexpr const char* kStudyTissueAgainstOption =
    "the file names the tissue %1, but --tissue %2";
// An MRL given with its unit: %1 the MRL as given (quoted), %2 ... as each names them.
inline constexpr const char* kMrlConverted = "MRL %1 %2 converted to %3 %4";
inline constexpr const char* kMrlNotANumber =
    "the MRL needs a number above 0 and an optional unit (\"300 \xC2\xB5g/kg\"), not %1";
inline constexpr const char* kMrlUnitWithoutDataUnit =
    "the MRL %1 gives a unit, but the data's unit %2";
inline constexpr const char* kMrlOtherKindOfUnit =
    "the MRL %1 is a mass per %2, the data's unit %3 a mass per %4: one does not convert into "
    "the other";
inline constexpr const char* kMrlBeyondRange = "the MRL %1 lies beyond the range of numbers in %2";

}  // namespace dalcor::messages
