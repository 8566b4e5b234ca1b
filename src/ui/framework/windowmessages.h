#pragma once

// The texts only the windows show in their message boxes and input boxes, and the titles of
// those boxes; the texts the records, the engine and the printouts give are in data/messages.h.
// They are the program's own wording, kept exactly as users and assessors know them (odd
// spellings, doubled or missing blanks included), so do not correct them here.
namespace dalcor::messages {

// Titles.
inline constexpr const char* kSaveQuestionTitle = "Program message";  // "save this file??"
inline constexpr const char* kProgramTitle = "dalcor";                // input boxes, plot errors
inline constexpr const char* kNameTitle = "name";                     // "save file as..."
inline constexpr const char* kCurrentNameTitle = "current-name=";     // followed by the name
inline constexpr const char* kGroupTitle = "group";
inline constexpr const char* kAnimalTitle = "animal";
inline constexpr const char* kAboutTitle = "about dalcor";
inline constexpr const char* kInputTitle = "Input";  // the texts a CSV file did not give

// Files.
inline constexpr const char* kNothingToSave = "there is nothing to save!!!";
inline constexpr const char* kFileCouldNotBeSaved = "file could not be saved!!!";
inline constexpr const char* kFileExistsReplace = "file exists: replace it?";
inline constexpr const char* kSaveThisFile = "save this file??";
// Followed by a line with the reason, when there is one.
inline constexpr const char* kFileCannotBeImported = "file cannot be imported!!!";

// Titles of the file dialogs.
inline constexpr const char* kImportCsvTitle = "import CSV";
inline constexpr const char* kExportCsvTitle = "export CSV";
inline constexpr const char* kSavePictureTitle = "save picture";

// Pasting into the data grids: each is followed by a line that says which cell or why.
inline constexpr const char* kClipboardCannotBePasted = "the clipboard cannot be pasted!!!";
inline constexpr const char* kPastedCellsDoNotFit = "the pasted cells do not fit into the grid!!!";
inline constexpr const char* kPastedCellNoNumber = "pasted cell is no number!!!";

// Saving a plot as a picture.
inline constexpr const char* kPictureNameEnding = "the file name must end in .png, .svg or .pdf!!!";
// Followed by the reason or the path, and kSpacedMessageEnd.
inline constexpr const char* kPictureNotSaved = "the picture was not saved: ";
inline constexpr const char* kPictureSavedAs = "the picture was saved as ";

// The tip of a result box whose run no longer matches the records.
inline constexpr const char* kStaleResultsTip =
    "from the previous analysis; the data or settings have changed: press Analyse";

// A plot scale the probability paper cannot show.
inline constexpr const char* kPlotError = "error";

// The user guide; %1 is replaced by the places that were tried, one a line.
inline constexpr const char* kGuideNotInstalled = "the user guide is not installed!!!\n%1";

// Questions of the input boxes.
inline constexpr const char* kEnterLogCmax = "enter log Cmax";
inline constexpr const char* kEnterTmax = "enter Tmax";
inline constexpr const char* kEnterMrl = "enter MRL";
inline constexpr const char* kEnterFactor = "enter Factor";
inline constexpr const char* kEnterDatasetName = "enter datasetname";
inline constexpr const char* kEnterFileName = "enter file name";
inline constexpr const char* kEnterGroupNumber = "enter group-number";
inline constexpr const char* kEnterAnimalNumber = "enter animal-number";
inline constexpr const char* kEnterGroupSize = "enter number animals (min 2 - max 15)";
inline constexpr const char* kEnterTextXAxis = "enter text x-axis";
inline constexpr const char* kEnterTextYAxis = "enter text y-axis";
inline constexpr const char* kEnterTextCentre = "enter text centre";

// Printing: the wait for the print service (%1 is what is asked for) and the print setup
// dialog's accept button.
inline constexpr const char* kWaitingForPrintService =
    "waiting for the print service to answer about %1...\n"
    "Cancel saves the printout as a PDF file instead.";
inline constexpr const char* kPrintSetupAccept = "OK";

}  // namespace dalcor::messages
