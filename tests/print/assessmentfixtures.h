#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "data/records.h"

// Shared by the assessment and picture tests: an example study analysed with MRL 0.5, and the
// poppler tools that read PDF files back.
namespace dalcor::testing {

inline const char* const kExampleStudies[] = {"worked-example.qv", "five-groups.qv",
                                              "seven-groups-of-fifteen.qv"};

// The example file read as "open file" reads it and analysed with MRL 0.5 at 95 %.
AppState analysed_example(const std::string& file_name);

// Standard output of a poppler tool (pdftotext, pdfinfo, pdffonts, ...); empty if it failed.
QString poppler(const QString& tool, const QStringList& args);

}  // namespace dalcor::testing
