/*
 * Shows a fixed legal text in a small frameless window. The constructor sets up a disabled drawing
 * surface as the picture box and draws the text into it from lines(), so the content is complete
 * before the window is first shown. The first show event then centres the window.
 */
#include "ui/shell/disclaimerwindow.h"

#include <QShowEvent>

#include "graphics/colours.h"
#include "ui/framework/fonts.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/plots/drawingsurface.h"

namespace dalcor {

// The list is built at the first call and kept for the whole run, so the returned reference stays
// valid. Leading spaces are part of the layout: the headings are placed by them alone, and empty
// entries keep the paragraphs apart.
const QStringList& DisclaimerWindow::lines() {
    static const QStringList text = {
        "",
        QString(27, ' ') + "************ DISCLAIMER ************",
        "",
        " This program is the 1.4 version of the program using the Linear ",
        " Regression method as it is proposed by CVMP for the calculation",
        " of the withdrawaltime for slaughter. This program has no legal status ",
        "",
        QString(43, ' ') + "WARRANTY ",
        " The author makes no representations about the suitability of this ",
        " software for any purpose. It is provided 'as is' without express or ",
        " implied warranty. The author disclaims all warranties including all ",
        " implied warranties of fitness. The author does not warrant that this ",
        " software will meet your requirements or that the operation of the ",
        " software will be uninterrupted or error free.",
        "",
        QString(43, ' ') + "LIABILITY ",
        " The author is not responsible nor liable in anyway for any problems",
        " or damage caused by the software that may result from using it.",
        " This includes, but is not limited to, computer hardware, computer ",
        " software, operating systems, any computer or computing accessories.",
        " In no event shall the author be liable for any special, indirect or",
        " consequential loss of use, data or profits arising out of or in con-",
        " nection with the use or performance of this software.  ",
        " The user agrees to hold the author harmless for any problems arising",
        " from the use of this computer program.",
    };
    return text;
}

DisclaimerWindow::DisclaimerWindow(AppContext&, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(names::kDisclaimerWindow);
    setWindowTitle("QV Disclaimer");
    // The disclaimer cannot be closed by the user, so it must not keep the program running once
    // every other window is gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(twips_size(5985, 5280));

    picture_ = new DrawingSurface(this);
    picture_->setObjectName(names::kPicture1);
    // The picture is 30 twips wider and 15 higher than the window, so it covers the window to its
    // right and bottom edges.
    picture_->setGeometry(twips_rect(0, 0, 6015, 5295));
    Canvas& canvas = picture_->canvas();
    canvas.set_background(kLightGrey);
    // Font and colours are set before draw_text() runs, so that the text is printed with them.
    canvas.set_text_font(sans_serif_font(8.25, true));
    canvas.set_foreground(palette().color(QPalette::WindowText));
    // A disabled widget takes no mouse or keyboard input, so the box serves purely as display.
    picture_->setEnabled(false);
    draw_text();
}

// No coordinates are passed, so the lines rely on the canvas moving on after each print, and their
// order in lines() is their order on screen. Clearing first keeps a repeated call from printing
// over older text.
void DisclaimerWindow::draw_text() {
    Canvas& canvas = picture_->canvas();
    canvas.clear();
    for (const QString& line : lines()) {
        canvas.print_text(line);
    }
}

void DisclaimerWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events can come again, for instance after hiding; the flag leaves the window where it
    // is from the second one on.
    if (!centred_) {
        centred_ = true;
        centre_on_screen(this);
    }
}

}  // namespace dalcor
