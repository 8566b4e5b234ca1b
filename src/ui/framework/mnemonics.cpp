/*
 * Gives the entries of a menu bar their underlined letters by putting '&' into the captions.
 * Letters already marked are collected first, then entries get their first letter where it is
 * free, and the rest search their caption for another. The passes share one set of lower-case
 * keys, so no key is handed out twice.
 */
#include "ui/framework/mnemonics.h"

#include <QAction>
#include <QList>
#include <QMainWindow>
#include <QMenuBar>
#include <QSet>

namespace dalcor {

namespace {

bool has_mnemonic(const QString& caption) {
    return !QKeySequence::mnemonic(caption).isEmpty();
}

QChar key_of(QChar c) {
    return c.toLower();
}

}  // namespace

void give_mnemonics(QMenuBar* bar) {
    if (!bar) {
        return;
    }
    QList<QAction*> entries;
    QSet<QChar> taken;
    for (QAction* entry : bar->actions()) {
        if (entry->isSeparator() || entry->text().isEmpty()) {
            continue;
        }
        const QString text = entry->text();
        if (has_mnemonic(text)) {
            const qsizetype marker = text.indexOf('&');
            taken.insert(key_of(text.at(marker + 1)));
        } else {
            entries << entry;
        }
    }
    // The first letters first, so that a later entry does not take an earlier one's letter.
    QList<QAction*> later;
    for (QAction* entry : std::as_const(entries)) {
        const QString text = entry->text();
        const QChar first = key_of(text.front());
        // With "File" and "Format" the first becomes "&File", and "Format" waits for the next
        // loop, where it becomes "F&ormat" if o is free.
        if (text.front().isLetter() && !taken.contains(first)) {
            taken.insert(first);
            entry->setText('&' + text);
        } else {
            later << entry;
        }
    }
    for (QAction* entry : std::as_const(later)) {
        const QString text = entry->text();
        // Digits count here as well; an entry without a free character keeps its caption unmarked.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isLetterOrNumber() && !taken.contains(key_of(text.at(i)))) {
                taken.insert(key_of(text.at(i)));
                entry->setText(text.left(i) + '&' + text.mid(i));
                break;
            }
        }
    }
}

void give_window_mnemonics(QWidget* window) {
    // menuBar() would give a main window without a menu bar an empty one.
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        // The cast gives null when there is no menu bar, and give_mnemonics() returns at once on
        // null.
        give_mnemonics(qobject_cast<QMenuBar*>(main->menuWidget()));
    }
}

QString shown_caption(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A lone '&' at the end has nothing to mark and is kept as text.
        if (caption.at(i) == '&' && i + 1 < caption.size()) {
            ++i;  // "&&" shows one ampersand, "&x" an underlined x
        }
        shown += caption.at(i);
    }
    return shown;
}

}  // namespace dalcor
