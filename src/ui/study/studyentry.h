#pragma once

#include <QString>

// How the other windows and main reach the study window without its header: "open study..."
// and "import study CSV..." of the Results window's File menu, and `dalcor FILE.dalcor`. The
// study window opens only once there is a study to show in it.
namespace dalcor {

struct AppContext;

void open_study(AppContext& context);
void import_study_csv(AppContext& context);
// Opens the study window with the file; a file that cannot be read is refused with its reason.
void open_study_file(AppContext& context, const QString& path);

// True for a name ending in ".dalcor" (in any case).
bool is_study_file_name(const QString& name);

}  // namespace dalcor
