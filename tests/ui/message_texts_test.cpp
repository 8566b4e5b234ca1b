/*
 * Compares complete texts in two places: the heading of the below-limit dialog, which is built
 * directly from a question, and the refusal of a pasted cell that is no number. The second goes
 * the user's way, through the clipboard and Ctrl+V in a grid box, and is read back from the
 * recorded prompts.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "datasets_fixture.h"
#include "ui/framework/belowlimitdialog.h"

// Short texts of dialogs and refusals, word for word: number agreement and quoting.
namespace dalcor::test {
namespace {

TEST(BelowLimitTexts, TheVerbAgreesWithTheNumberOfValues) {
    const struct {
        BelowLimitQuestion question;
        const char* text;
    } cases[] = {
        {{1, true}, "1 value below the limit of quantification gives no limit."},
        {{3, true}, "3 values below the limit of quantification give no limit."},
        {{1, false}, "1 value below the limit of quantification."},
        {{2, false}, "2 values below the limit of quantification."},
    };
    for (const auto& c : cases) {
        BelowLimitDialog dialog(c.question);
        const auto* heading = dialog.findChild<QLabel*>(names::kBelowLimitText);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text().toStdString(), c.text);
    }
}

class PasteRefusalText : public DataSetsFixture {};

// The cell is quoted once, and a long one is cut inside the quotes.
TEST_F(PasteRefusalText, QuotesTheCellOnce) {
    // The grid needs a data set to show before a cell can be pasted into it.
    make_data_set({{1, 2}, {3, 4}, {5, 6}}, {1, 2, 3});
    QWidget* grid = windows.open(names::kRawDataWindow);
    const struct {
        QString block;
        std::string quoted;
    } cases[] = {
        {"abc\r\n", "\"abc\""},
        {"Summary of the analysis of x\r\n", "\"Summary of the analysis ...\""},
    };
    // The line end is not quoted. The second cell has 28 characters and is shown as its first 24
    // followed by three dots.
    for (const auto& c : cases) {
        // Drops the refusal of the case before, so that the count of one below belongs to this
        // paste.
        prompts.clear_records();
        QGuiApplication::clipboard()->setText(c.block);
        QLineEdit* edit = box(grid, "Text1_0");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(prompts.messages().size(), 1);
        const QString message = prompts.messages()[0];
        EXPECT_EQ(message.toStdString(),
                  "pasted cell is no number!!!\nrow 1, column 1 of the pasted cells: " + c.quoted);
    }
}

}  // namespace
}  // namespace dalcor::test
