#include "cli/commandinput.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <cmath>

#include "data/datafile.h"

namespace dalcor::cli {

bool load_as_opened(const QString& file, AppState& state) {
    apply_start_values(state);
    state.settings.z_value = kZ95;
    reset_for_open_file(state);
    const ReadResult read = read_data_file(QFile::encodeName(file).toStdString(), state.data);
    if (!read.ok) {
        QTextStream(stderr) << "dalcor-cli: " << file << ": " << QString::fromStdString(read.error)
                            << "\n";
        return false;
    }
    state.data.path = QFileInfo(file).absoluteFilePath().toStdString();
    state.flags.file_loaded = FileLoaded::Once;
    state.flags.start_state = 0;
    state.flags.draw_fit = DrawFit::AfterRead;
    return true;
}

std::optional<double> option_number(const QString& text) {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace dalcor::cli
