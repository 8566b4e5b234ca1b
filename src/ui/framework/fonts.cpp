/*
 * Sets the bar's current font on its child menus, nested ones included.
 */
#include "ui/framework/fonts.h"

#include <QMenu>
#include <QMenuBar>

namespace dalcor {

void use_bar_font_in_menus(QMenuBar* bar) {
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        menu->setFont(bar->font());
    }
}

}  // namespace dalcor
