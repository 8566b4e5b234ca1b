#include "ui/framework/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/framework/belowlimitdialog.h"
#include "ui/framework/twips.h"

namespace dalcor {

void Prompts::show(const UserMessage& m) {
    message(QString::fromStdString(m.text), QString::fromStdString(m.title), m.icon,
            MessageButtons::Ok);
}

QString program_title() {
    return QStringLiteral("dalcor");
}

MessageAnswer QtPrompts::message(const QString& text, const QString& title, MessageIcon icon,
                                 MessageButtons buttons) {
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName("prompt");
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
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

QString QtPrompts::ask(const QString& prompt, const QString& title, const QString& default_answer,
                       std::optional<QPoint> position_twips) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName("prompt");
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(default_answer);
    dialog.setInputMode(QInputDialog::TextInput);
    if (position_twips) {
        dialog.move(twips_to_pixels(position_twips->x()), twips_to_pixels(position_twips->y()));
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.textValue();
}

QString QtPrompts::choose_file(FileChoice choice, const QString& title, const QString& proposed,
                               const QString& filter) {
    QFileDialog dialog(QApplication::activeWindow(), title, QString(), filter);
    dialog.setObjectName("prompt");
    if (choice == FileChoice::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(proposed);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<BelowLimitAnswer> QtPrompts::ask_below_limit(const BelowLimitQuestion& question) {
    BelowLimitDialog dialog(question, QApplication::activeWindow());
    dialog.setObjectName("prompt");
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return BelowLimitAnswer{dialog.limit(), dialog.rule()};
}

}  // namespace dalcor
