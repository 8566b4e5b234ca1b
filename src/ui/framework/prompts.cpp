#include "ui/framework/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

#include "data/messages.h"
#include "ui/framework/belowlimitdialog.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/framework/windowmessages.h"
#include "ui/study/studymrldialog.h"

namespace dalcor {

// Goes through the virtual message(), so a scripted set of prompts sees refusals as well. The
// answer is dropped, as OK is the only button.
void Prompts::show(const UserMessage& m) {
    message(QString::fromStdString(m.text), QString::fromStdString(m.title), m.icon,
            MessageButtons::Ok);
}

// The order of the two tests matters: without an ordinary file at the path the question is never
// put. Any answer but Yes counts as a refusal. For a symbolic link, the file it points to decides.
bool may_replace(Prompts& prompts, const QString& path) {
    return !QFileInfo(path).isFile() ||
           prompts.message(QString(messages::kFileExistsReplace),
                           QString(messages::kProgramMessageTitle), MessageIcon::Question,
                           MessageButtons::YesNo, MessageAnswer::No) == MessageAnswer::Yes;
}

QString program_title() {
    return QString(messages::kProgramTitle);
}

int width_for_title(const QString& title) {
    // The window manager draws the title, often in bold, beside a window icon and the minimise,
    // maximise and close buttons: four squares about as wide as the title bar is high.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    // At least 24 pixels, in case the style reports a lower title bar. A reported 20 becomes 24
    // and adds 4 * 24 + 24 = 120 pixels to the text's width; a reported 30 adds 144.
    const int bar_height =
        std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 24);
    constexpr int kDecorationSquares = 4;
    constexpr int kTitlePadding = 24;
    return QFontMetrics(font).horizontalAdvance(title) + kDecorationSquares * bar_height +
           kTitlePadding;
}

namespace {

// Both dialogs size themselves from their layouts and override a minimum width set on them, and
// QMessageBox rebuilds its layout with every icon or button change: an empty item as wide as
// the title, added last, is what widens them.
void widen_for_title(QDialog& dialog, const QString& title) {
    auto* spacer =
        new QSpacerItem(width_for_title(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The spacer goes into a new row below the existing ones and spans all columns: in a grid of 3
    // rows and 2 columns it lands in row 3, counted from 0, and covers both columns, so no single
    // column is stretched alone.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    } else if (QLayout* layout = dialog.layout()) {
        layout->addItem(spacer);
    } else {
        // A layout takes ownership of the spacer; without one it must be freed here.
        delete spacer;
    }
}

}  // namespace

MessageAnswer QtPrompts::message(const QString& text, const QString& title, MessageIcon icon,
                                 MessageButtons buttons, MessageAnswer default_button) {
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(names::kPrompt);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    // With three buttons `default_button` is not consulted: Enter presses Yes. Escape or closing
    // the box means Cancel, which callers can tell apart from No.
    if (buttons == MessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        widen_for_title(box, title);
        const int chosen = box.exec();
        return chosen == QMessageBox::Yes  ? MessageAnswer::Yes
               : chosen == QMessageBox::No ? MessageAnswer::No
                                           : MessageAnswer::Cancel;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(default_button == MessageAnswer::No ? QMessageBox::No
                                                                 : QMessageBox::Yes);
        widen_for_title(box, title);
        // Closing the box without choosing counts as No, since only Yes is tested for.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    widen_for_title(box, title);
    box.exec();
    return MessageAnswer::Ok;
}

QString QtPrompts::ask(const QString& prompt, const QString& title, const QString& default_answer,
                       std::optional<QPoint> position_twips) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(names::kPrompt);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(default_answer);
    dialog.setInputMode(QInputDialog::TextInput);
    // QInputDialog builds its layout when first shown or asked for a button text.
    static_cast<void>(dialog.okButtonText());
    widen_for_title(dialog, title);
    if (position_twips) {
        dialog.move(twips_to_pixels(position_twips->x()), twips_to_pixels(position_twips->y()));
    }
    // Accepting an empty box returns the same empty text as Cancel, so callers cannot tell the two
    // apart.
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue();
}

QString QtPrompts::choose_file(FileChoice choice, const QString& title, const QString& proposed,
                               const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setObjectName(QString(names::kPrompt));
    if (choice == FileChoice::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(proposed);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The program asks "file exists: replace it?" itself, as every save and printout does.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // A folder proposed is where the dialog opens, with no name typed yet: selected as a
        // file, its name would stand in the name box and turn "Save" into "Open".
        if (QFileInfo(proposed).isDir()) {
            dialog.setDirectory(proposed);
        } else {
            dialog.selectFile(proposed);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<BelowLimitAnswer> QtPrompts::ask_below_limit(const BelowLimitQuestion& question) {
    BelowLimitDialog dialog(question, QApplication::activeWindow());
    // Replaces any name the dialog gave itself, so that it is recognised as a prompt like the
    // others.
    dialog.setObjectName(QString(names::kPrompt));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // The dialog is closed but still exists here, so its fields can be read.
    return BelowLimitAnswer{dialog.limit(), dialog.rule()};
}

std::optional<StudyImportAnswer> QtPrompts::ask_tissue_mrls(const StudyImportQuestion& question) {
    StudyMrlDialog dialog(*this, question, QApplication::activeWindow());
    dialog.setObjectName(QString(names::kPrompt));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.answer();
}

}  // namespace dalcor
