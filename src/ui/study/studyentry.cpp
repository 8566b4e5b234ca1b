/*
 * Opens the study window from a menu command or a file path, and sees to it that the window does
 * not stay open without a study. The two menu commands first look for a window already open and
 * leave the work to it; otherwise they ask for a file, open the window and load into it. Whichever
 * way a file was loaded here, close_if_empty runs last and looks at the model to decide whether
 * the window stays.
 */
#include "ui/study/studyentry.h"

#include <QDir>

#include "ui/framework/appcontext.h"
#include "ui/framework/prompts.h"
#include "ui/framework/windowmessages.h"
#include "ui/framework/windowregistry.h"
#include "ui/study/studytablemodel.h"
#include "ui/study/studytexts.h"
#include "ui/study/studywindow.h"

namespace dalcor {

namespace {

// The cast gives null when the registry returns no window or one of another type, so the callers
// test the result.
StudyWindow* open_study_window(AppContext& context) {
    return qobject_cast<StudyWindow*>(context.windows.open(study_names::kStudyWindow));
}

// A window opened for a study that could not be read shows nothing: it goes again.
void close_if_empty(AppContext& context, StudyWindow* window) {
    if (window && !window->model()->has_study()) {
        context.windows.close(window);
    }
}

}  // namespace

void open_study(AppContext& context) {
    if (auto* window = context.windows.find_as<StudyWindow>(study_names::kStudyWindow)) {
        window->open_study();
        window->raise();
        window->activateWindow();
        return;
    }
    // The file is chosen before any window opens, so cancelling, which gives an empty path, leaves
    // nothing to close.
    const QString path =
        context.prompts.choose_file(FileChoice::Open, QString(study_messages::kOpenStudyTitle),
                                    QDir::currentPath(), QString(study_messages::kStudyFilter));
    if (!path.isEmpty()) {
        open_study_file(context, path);
    }
}

void open_study_file(AppContext& context, const QString& path) {
    StudyWindow* window = open_study_window(context);
    // The window may already hold a study, so it is asked before the load replaces it. After a no,
    // that study stays and close_if_empty leaves the window open.
    if (window && window->may_leave()) {
        window->load_study_file(path);
    }
    close_if_empty(context, window);
}

void import_study_csv(AppContext& context) {
    if (auto* window = context.windows.find_as<StudyWindow>(study_names::kStudyWindow)) {
        window->import_study_csv();
        window->raise();
        window->activateWindow();
        return;
    }
    const QString path =
        context.prompts.choose_file(FileChoice::Open, QString(study_messages::kImportStudyTitle),
                                    QDir::currentPath(), QString(study_messages::kCsvFilter));
    if (path.isEmpty()) {
        return;
    }
    StudyWindow* window = open_study_window(context);
    if (window) {
        window->import_study_csv_file(path);
    }
    close_if_empty(context, window);
}

bool is_study_file_name(const QString& name) {
    return name.endsWith(QString(study_messages::kExtension), Qt::CaseInsensitive);
}

}  // namespace dalcor
