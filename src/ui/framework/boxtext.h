#pragma once

#include <QString>

class QLineEdit;

// How the program fills a one-line box. QLineEdit::setText leaves the cursor at the end, and a
// text wider than the box is then scrolled to show its tail: "6789012345" for 12.3456789012345.
// A box filled by the program shows the start of its text instead, as a box does that the user
// has just tabbed into, and carries the whole text as its tooltip when it does not fit.
namespace dalcor {

void show_box_text(QLineEdit* box, const QString& text);

// Keeps the start of the box's text in view whatever the focus does: a box tabbed into has its
// whole text selected from the start, and a box the focus leaves has its cursor at the start.
// show_box_text does this for every box it fills; a box the user types into from empty calls it.
void keep_start_in_view(QLineEdit* box);

// Alt + a letter that opens no menu types nothing into the box (a number box of a grid would
// otherwise take the "s" of Alt+S).
void ignore_alt_typing(QLineEdit* box);

// Whether `text` fits the box's text area whole, in the box's font, margins and frame.
bool box_text_fits(const QLineEdit* box, const QString& text);

// Sets the tooltip to the box's text when it does not fit, and clears it when it does. The grid
// calls it as the user types, so that the tooltip never shows a value the box no longer holds.
void refresh_box_tooltip(QLineEdit* box);

}  // namespace dalcor
