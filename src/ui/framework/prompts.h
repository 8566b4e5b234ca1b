#pragma once

#include <QPoint>
#include <QString>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/run.h"
#include "data/csv/csvimport.h"
#include "data/study/study.h"

// Every message box and input box of the program goes through this interface, so that windows
// never open a dialog themselves and tests can script every answer.
namespace dalcor {

enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };
enum class FileChoice { Open, Save };

// What the CSV import asks about values below the limit of quantification.
struct BelowLimitQuestion {
    int cells = 0;             // how many values lie below the limit
    bool needs_limit = false;  // some of them give no limit ("<LOQ", "ND")
};
struct BelowLimitAnswer {
    std::optional<double> limit;  // given when the question needed one
    BelowLimitRule rule = BelowLimitRule::Half;
};

// The MRL of each tissue a study import gave none for, in the order asked.
using TissueMrls = std::vector<std::pair<std::string, double>>;

// What "import study CSV..." asks of every tissue: its MRL, and its limits, prefilled with those
// the file gives (its LOQ and LOD columns); a limit is needed where cells lie below it without
// one of their own. And the time unit, prefilled with the file's.
struct ImportTissueQuestion {
    std::string name;
    std::optional<double> loq, lod;
    int cells_without_loq = 0, cells_without_lod = 0;
};
struct StudyImportQuestion {
    std::vector<ImportTissueQuestion> tissues;
    std::string unit;  // of the concentrations, "" when the file names none
    study::TimeUnit time_unit = study::TimeUnit::Days;
};
struct ImportTissueAnswer {
    std::string name;
    double mrl = 0;  // in the data's unit
    std::optional<double> loq, lod;
};
struct StudyImportAnswer {
    std::vector<ImportTissueAnswer> tissues;
    study::TimeUnit time_unit = study::TimeUnit::Days;
    std::vector<std::string> conversions;  // "liver: MRL 300 µg/kg converted to 0.3 mg/kg"
};

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A modal message box; returns the button chosen (Ok for an OK box). `default_button` is
    // the button of a Yes/No question that Enter presses: No where Yes would destroy something.
    virtual MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok,
                                  MessageAnswer default_button = MessageAnswer::Yes) = 0;

    // A modal input box with OK and Cancel; Cancel gives the empty text. `position_twips` places
    // the box's top-left corner on the screen; without it the box is centred.
    virtual QString ask(const QString& prompt, const QString& title, const QString& default_answer,
                        std::optional<QPoint> position_twips = std::nullopt) = 0;

    // A modal file dialog: the name of an existing file to open, or of a file to write (which
    // may exist). `proposed` is the folder or file shown first; `filter` as QFileDialog takes
    // it ("CSV files (*.csv)"). Cancel gives the empty text.
    virtual QString choose_file(FileChoice choice, const QString& title, const QString& proposed,
                                const QString& filter) = 0;

    // The limit of quantification (when the question needs one) and the rule for the values
    // below it; empty for Cancel.
    virtual std::optional<BelowLimitAnswer> ask_below_limit(const BelowLimitQuestion& question) = 0;

    // Every tissue's MRL, LOQ and LOD and the time unit of a study import, asked in one dialog
    // with a row per tissue; each MRL passed the MRL check, each needed limit is there. Empty
    // for Cancel.
    virtual std::optional<StudyImportAnswer> ask_tissue_mrls(
        const StudyImportQuestion& question) = 0;

    // The usual refusal: question-mark icon, OK button.
    void show(const UserMessage& m);
};

// The title of input boxes that name none of their own.
QString program_title();

// Whether a write to `path` may go ahead: yes when nothing or no ordinary file is there (a
// folder or device in the way makes the write itself fail with its reason); otherwise the user
// is asked "file exists: replace it?", with No as the default, so that Enter keeps the file.
bool may_replace(Prompts& prompts, const QString& path);

// The width in pixels a message or input box needs for the window manager to show `title` whole
// beside its buttons; QtPrompts makes its boxes at least this wide.
int width_for_title(const QString& title);

// The real prompts: QMessageBox and QInputDialog. Their dialogs carry the object name
// "prompt", so that windows can tell that a prompt (not a window of the program) was active.
class QtPrompts : public Prompts {
  public:
    MessageAnswer message(const QString& text, const QString& title, MessageIcon icon,
                          MessageButtons buttons,
                          MessageAnswer default_button = MessageAnswer::Yes) override;
    QString ask(const QString& prompt, const QString& title, const QString& default_answer,
                std::optional<QPoint> position_twips) override;
    QString choose_file(FileChoice choice, const QString& title, const QString& proposed,
                        const QString& filter) override;
    std::optional<BelowLimitAnswer> ask_below_limit(const BelowLimitQuestion& question) override;
    std::optional<StudyImportAnswer> ask_tissue_mrls(const StudyImportQuestion& question) override;
};

}  // namespace dalcor
