#pragma once

#include "cli/commandline.h"

namespace dalcor::cli {

// Writes documents as PDF files on A4 with the program's default page; needs a QGuiApplication.
PdfWriter qt_pdf_writer();

}  // namespace dalcor::cli
