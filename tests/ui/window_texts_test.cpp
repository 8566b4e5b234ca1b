// Texts that the window decoration or a menu would otherwise show cut off or in a font of its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <functional>

#include "ui/framework/objectnames.h"
#include "ui/framework/prompts.h"
#include "ui/shell/resultswindow.h"
#include "uifixture.h"

namespace dalcor::test {
namespace {

class WindowTexts : public UiFixture {};

TEST_F(WindowTexts, ResultsMenusUseTheFontOfTheMenuBar) {
    auto* results = open_as<ResultsWindow>(names::kResultsWindow);
    ASSERT_NE(results, nullptr);
    const QFont bar = results->menuBar()->font();
    QList<const QMenu*> menus;
    for (const QAction* entry : results->menuBar()->actions()) {
        if (entry->menu()) {
            menus << entry->menu();
        }
    }
    ASSERT_EQ(menus.size(), 5);  // File, Print, Set, Show, Help
    for (const QMenu* menu : menus) {
        EXPECT_EQ(menu->font().family().toStdString(), bar.family().toStdString())
            << menu->objectName().toStdString() << " " << menu->title().toStdString();
        EXPECT_EQ(menu->font().pointSizeF(), bar.pointSizeF()) << menu->objectName().toStdString();
        EXPECT_EQ(menu->font().bold(), bar.bold()) << menu->objectName().toStdString();
    }
}

// Opens a real prompt, measures the dialog as it is shown and closes it.
int shown_width(const std::function<void()>& open_prompt) {
    int width = -1;
    QTimer::singleShot(0, [&width] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            width = box->width();
            box->close();
        }
    });
    open_prompt();
    return width;
}

TEST_F(WindowTexts, PromptsAreWideEnoughForTheirTitles) {
    QtPrompts real;
    for (const QString& title : {QStringLiteral("program-message"), QStringLiteral("dalcor")}) {
        const int needed = width_for_title(title);
        EXPECT_GE(shown_width([&] {
                      real.message("OK", title, MessageIcon::Question, MessageButtons::Ok);
                  }),
                  needed)
            << title.toStdString();
        EXPECT_GE(shown_width([&] { real.ask("enter MRL", title, "", std::nullopt); }), needed)
            << title.toStdString();
    }
    // The measure grows with the title, so a long title is not cut either.
    EXPECT_GT(width_for_title("a title of some length for a message"),
              width_for_title("program-message"));
}

}  // namespace
}  // namespace dalcor::test
