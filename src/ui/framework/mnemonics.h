#pragma once

#include <QString>

class QMenuBar;
class QWidget;

// Alt + letter opens each menu of a menu bar: every entry of the bar is given an underlined
// letter, its caption otherwise unchanged. An entry's first letter is taken when no entry before
// it has that letter; the others get the first letter of their caption still free.
namespace dalcor {

void give_mnemonics(QMenuBar* bar);

// The menu bar of `window`, if it is a main window that has one, given its mnemonics.
void give_window_mnemonics(QWidget* window);

// A caption as the menu bar shows it: without the marker of its underlined letter.
QString shown_caption(const QString& caption);

}  // namespace dalcor
