/*
 * Checks the program's start without a file: the values the start window sets, the disclaimer it
 * shows and hides, the move to the Results window and the end of the program. Each test opens its
 * windows through the fixture's window manager, triggers menu entries by object name and then
 * reads the shared state and the list of open windows. The tests on start values first store other
 * values, so that a value left untouched shows up as a failure. The last test reads the
 * disclaimer's text from the drawing surface's display list, not from pixels.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include "ui/framework/mnemonics.h"
#include "ui/framework/objectnames.h"
#include "ui/framework/twips.h"
#include "ui/plots/drawingsurface.h"
#include "ui/shell/disclaimerwindow.h"
#include "uifixture.h"

namespace dalcor::test {
namespace {

class StartupTest : public UiFixture {};

TEST_F(StartupTest, StartWindowSetsTheStartValuesAndLooksAsDescribed) {
    // The four flags are given the opposite of what is expected below, so opening the window has
    // to change each of them.
    state.flags = StateFlags{};
    state.flags.disclaimer_shown = DisclaimerShown::Yes;
    state.flags.file_loaded = FileLoaded::Once;
    state.flags.start_state = false;
    state.flags.new_data = true;
    state.settings = AnalysisSettings{};

    QWidget* form1 = windows.open(names::kStartWindow);
    ASSERT_NE(form1, nullptr);
    EXPECT_EQ(state.flags.disclaimer_shown, DisclaimerShown::No);
    EXPECT_TRUE(state.flags.start_state);
    EXPECT_EQ(state.flags.file_loaded, FileLoaded::Never);
    EXPECT_FALSE(state.flags.new_data);
    EXPECT_EQ(state.settings.tmax, 50);
    EXPECT_EQ(state.settings.factor, 1.0);
    EXPECT_EQ(state.settings.log_cmax, 0);
    EXPECT_EQ(state.settings.dev_xmax, 0);

    EXPECT_EQ(form1->windowTitle(), "start window");
    EXPECT_EQ(form1->windowType(), Qt::Tool);
    EXPECT_FALSE(form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form1->windowFlags() & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(form1->minimumSize(), form1->maximumSize());

    auto* label = form1->findChild<QLabel*>(names::kLabel1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), " WITHDRAWAL-TIME  CALCULATION-PROGRAM  ");
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->font().italic());
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 12);
    EXPECT_EQ(label->pos(), QPoint(twips_to_pixels(3000), twips_to_pixels(360)));

    const auto entries = static_cast<QMainWindow*>(form1)->menuBar()->actions();
    // The entries are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->objectName(), "discl");
    EXPECT_EQ(shown_caption(entries[0]->text()), "Disclaimer");
    // Without a submenu the entry acts directly when it is clicked in the menu bar.
    EXPECT_EQ(entries[0]->menu(), nullptr);
    EXPECT_EQ(entries[1]->objectName(), "cont");
    EXPECT_EQ(shown_caption(entries[1]->text()), "Continue");
}

TEST_F(StartupTest, DisclaimerTogglesShownHiddenShown) {
    QWidget* form1 = windows.open(names::kStartWindow);
    // Each pair is the state after one more click: the first opens the disclaimer and stores 1,
    // the second takes it away and stores -1, the third opens it again. Comparing the integers
    // means that renumbering the enum fails the test.
    const std::pair<int, bool> expected[] = {{1, true}, {-1, false}, {1, true}};  // stored values
    for (const auto& [shown, open] : expected) {
        trigger(form1, names::kDisclaimer);
        EXPECT_EQ(static_cast<int>(state.flags.disclaimer_shown), shown);
        // Pending deletions are flushed only after the loop, so the window manager must give the
        // right answer straight after the click.
        EXPECT_EQ(windows.is_open(names::kDisclaimerWindow), open);
    }
    flush_deletes();
}

TEST_F(StartupTest, ContinueOpensResultsAndLeavesTheDisclaimerShowing) {
    // P99 differs from the P95 expected after "Continue", which shows that an earlier choice does
    // not survive the start.
    state.settings.percentile = Percentile::P99;
    QWidget* form1 = windows.open(names::kStartWindow);
    trigger(form1, names::kDisclaimer);
    trigger(form1, names::kContinue);
    flush_deletes();

    EXPECT_EQ(state.settings.percentile, Percentile::P95);
    EXPECT_FALSE(windows.is_open(names::kStartWindow));
    EXPECT_TRUE(windows.is_open(names::kResultsWindow));
    EXPECT_TRUE(windows.is_open(names::kDisclaimerWindow));
    EXPECT_EQ(state.flags.disclaimer_shown, DisclaimerShown::Yes);
    // log Cmax and the deviation plot's x-maximum get their values only from a file command.
    EXPECT_EQ(state.settings.log_cmax, 0);
    EXPECT_EQ(state.settings.dev_xmax, 0);
    EXPECT_TRUE(prompts.records().empty());
}

TEST_F(StartupTest, ClosingTheStartWindowEndsTheProgramThoughTheDisclaimerShows) {
    QWidget* form1 = windows.open(names::kStartWindow);
    trigger(form1, names::kDisclaimer);
    // The test proves something only if the disclaimer is really open when the start window
    // closes.
    ASSERT_TRUE(windows.is_open(names::kDisclaimerWindow));
    // The program's own event loop: it must end by itself once the start window is closed.
    // The guard timer belongs to this test: when the loop ends in time it must not fire later,
    // into another test's event loop.
    bool ended_by_itself = true;
    // A zero delay runs the close once the event loop is running, so the loop is there to be ended
    // by it.
    QTimer::singleShot(0, form1, [form1] { form1->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&ended_by_itself] {
        ended_by_itself = false;
        // Ends a loop that would otherwise run on, so that a failure is reported after three
        // seconds and does not hang the test run. The flag tells this end from the program's own.
        QApplication::exit(1);
    });
    guard.start(3000);
    QApplication::exec();
    EXPECT_TRUE(ended_by_itself);
    flush_deletes();
}

TEST_F(StartupTest, DisclaimerDrawsItsLinesWithTheirBlanks) {
    QWidget* form3 = windows.open(names::kDisclaimerWindow);
    ASSERT_NE(form3, nullptr);
    EXPECT_EQ(form3->windowTitle(), "QV Disclaimer");
    EXPECT_TRUE(form3->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form3->size(), twips_size(5985, 5280));

    auto* picture = form3->findChild<DrawingSurface*>(names::kPicture1);
    ASSERT_NE(picture, nullptr);
    // A disabled surface takes no mouse or keyboard input.
    EXPECT_FALSE(picture->isEnabled());
    // The background grey is sampled three pixels in from the bottom-right corner.
    EXPECT_EQ(picture->render_image().pixelColor(picture->width() - 3, picture->height() - 3),
              QColor(192, 192, 192));

    const auto& ops = picture->canvas().display_list();
    // One entry per line of text, blank lines included, so line n is ops[n - 1]. The fixed indexes
    // below reach 24 and rely on this count.
    ASSERT_EQ(ops.size(), 25u);
    EXPECT_EQ(ops[0].text, "");
    EXPECT_EQ(ops[1].text, QString(27, ' ') + "************ DISCLAIMER ************");
    EXPECT_EQ(ops[3].text, " This program is the 1.4 version of the program using the Linear ");
    EXPECT_EQ(ops[7].text, QString(43, ' ') + "WARRANTY ");
    EXPECT_EQ(ops[13].text, " software will be uninterrupted or error free.");
    EXPECT_EQ(ops[15].text, QString(43, ' ') + "LIABILITY ");
    EXPECT_EQ(ops[21].text,
              " consequential loss of use, data or profits arising out of or in con-");
    EXPECT_EQ(ops[22].text, " nection with the use or performance of this software.  ");
    EXPECT_EQ(ops[24].text, " from the use of this computer program.");
    // Lines 4, 6, 9 to 13 and 19 end in one blank; the others (apart from the headings and
    // line 23) end without one.
    for (int line : {4, 6, 9, 10, 11, 12, 13, 19}) {
        const QString& text = ops[static_cast<std::size_t>(line - 1)].text;
        EXPECT_TRUE(text.endsWith(' ') && !text.endsWith("  ")) << line;
    }
    for (int line : {5, 14, 17, 18, 20, 21, 22, 24, 25}) {
        EXPECT_FALSE(ops[static_cast<std::size_t>(line - 1)].text.endsWith(' ')) << line;
    }
    // One line below the other from the top-left corner.
    EXPECT_EQ(ops[0].from, QPointF(0, 0));
    // The step is measured from the first two lines, so the test does not depend on the height of
    // the font.
    const double step = ops[1].from.y() - ops[0].from.y();
    EXPECT_GT(step, 0);
    // The last line is 24 steps below the first: with a step of 15 it would start at 360. An
    // uneven gap anywhere between would shift it, unless another gap made up for it.
    EXPECT_DOUBLE_EQ(ops[24].from.y(), 24 * step);
}

}  // namespace
}  // namespace dalcor::test
