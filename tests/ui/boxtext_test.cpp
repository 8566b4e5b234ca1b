// Boxes the program fills show the start of a text too wide for them, as the user reads a value
// from its leading digits, and the whole text as a tooltip.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include "datasets_fixture.h"
#include "ui/framework/boxtext.h"
#include "ui/framework/objectnames.h"

namespace dalcor::test {
namespace {

// A 17-character number, as number_text writes 12.3456789012345.
const QString kLongNumber = QStringLiteral(" 12.3456789012345");

class BoxText : public DataSetsFixture {
  protected:
    // The box shows `text` from its first character: its pixels left of the middle are those of
    // the same box holding only as much of the text as fits unscrolled.
    static void expect_start_shown(QLineEdit* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        const std::string name = box->objectName().toStdString();
        // The windows' own font, as a desktop shows them; the text is really too wide for it.
        const QString family = QFontInfo(box->font()).family();
        EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans")
            << name << " " << family.toStdString();
        ASSERT_GT(QFontMetrics(box->font()).horizontalAdvance(text), box->width()) << name;

        EXPECT_EQ(box->text().toStdString(), text.toStdString()) << name;
        EXPECT_EQ(box->cursorPosition(), 0) << name;
        EXPECT_EQ(box->toolTip().toStdString(), text.toStdString()) << name;

        const QImage shown = box->grab().toImage();
        const Qt::Alignment alignment = box->alignment();
        QString head = text;
        while (!head.isEmpty() && !box_text_fits(box, head)) {
            head.chop(1);
        }
        box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        box->setText(head);
        const QImage reference = box->grab().toImage();
        box->setAlignment(alignment);
        show_box_text(box, text);
        ASSERT_EQ(shown.size(), reference.size()) << name;
        const QRect left_half(0, 0, shown.width() / 2, shown.height());
        EXPECT_TRUE(shown.copy(left_half) == reference.copy(left_half))
            << name << " shows no start";
    }
};

TEST_F(BoxText, EveryResultsFieldShowsTheStartAndTheWholeTextAsTooltip) {
    results->show();
    // The widest MRL the program takes, in the window's own font.
    results->set_field(names::kText16, " 1.79769313486232E+308");
    expect_start_shown(box(results, names::kText16), " 1.79769313486232E+308");

    // The program's fallback font where Liberation Sans is missing, the widest it uses: there a
    // 17-character number is too wide for every field.
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPointSizeF(8.25);
    wide.setBold(true);
    results->setFont(wide);
    for (int i = 1; i <= 26; ++i) {
        const QString name = QStringLiteral("Text%1").arg(i);
        if (name == names::kText17 || name == names::kText18) {
            continue;
        }
        results->set_field(name, kLongNumber);
        expect_start_shown(box(results, name), kLongNumber);
    }
    // The withdrawal-time box writes the time itself, and the data-set box the file name.
    state.results.withdrawal_time = 12.3456789012345;
    results->set_field(names::kText17, "x");
    expect_start_shown(box(results, names::kText17), kLongNumber);
    state.data.path = scratch("worked-example.qv");
    results->refresh_dataset_field();
    expect_start_shown(box(results, names::kText18), "worked-example.qv");

    // The fields are disabled, and still show their tooltip to the pointer.
    QLineEdit* time_box = box(results, names::kText17);
    ASSERT_FALSE(time_box->isEnabled());
    QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), time_box->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(time_box, &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), kLongNumber.toStdString());
    QToolTip::hideText();

    // A text that fits carries no tooltip, also after a long one.
    results->set_field(names::kText1, " 1.5");
    EXPECT_EQ(box(results, names::kText1)->toolTip(), "");
}

TEST_F(BoxText, TheGridsAndTheTitlesShowTheStartOfTheirValues) {
    make_data_set({{12.3456789012345, 1}, {0.5, 0.5}, {0.25, 0.25}}, {1234.56789012345, 2, 3});
    QWidget* raw = windows.open(names::kRawDataWindow);
    raw->show();
    expect_start_shown(box(raw, "Text1_0"), kLongNumber);
    expect_start_shown(box(raw, "Text8_0"), " 1234.56789012345");

    // Typing into the grid keeps the tooltip to what the box holds.
    type(raw, "Text1_0", "2");
    EXPECT_EQ(box(raw, "Text1_0")->toolTip(), "");
    windows.close(names::kRawDataWindow);

    state.data.conc[2][1] = 5;
    state.settings.factor = 1.0 / 3;
    QWidget* corrected = windows.open(names::kCorrectedDataWindow);
    corrected->show();
    expect_start_shown(box(corrected, "Text1_1"), " 1.66666666666667");
    windows.close(names::kCorrectedDataWindow);

    state.data.exp_no = "EXPERIMENT 2003-11-28 PIG LIVER";
    QWidget* titles = windows.open(names::kGeneralDataDialog);
    titles->show();
    expect_start_shown(box(titles, names::kText10), "EXPERIMENT 2003-11-28 PIG LIVER");
}

// Tab selects a box's whole text and moves on: neither the box the focus is in nor the ones it
// went through may show the tail of a long value, which reads as another number.
TEST_F(BoxText, TabbingThroughTheGridsLeavesTheStartShown) {
    make_data_set({{12.3456789012345, 1}, {0.5, 12.3456789012345}}, {1234.56789012345, 2});
    for (const char* window : {names::kRawDataWindow, names::kCorrectedDataWindow}) {
        SCOPED_TRACE(window);
        QWidget* shown = windows.open(window);
        shown->show();
        QApplication::setActiveWindow(shown);
        shown->findChild<QPushButton*>(names::kCommand1)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Twice round every box and button.
        for (int i = 0; i < 16; ++i) {
            QLineEdit* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (focused && !focused->text().isEmpty()) {
                EXPECT_EQ(focused->selectedText(), focused->text()) << i;
                EXPECT_EQ(focused->cursorPosition(), 0) << i;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        box(shown, "Text8_1")->setFocus(Qt::TabFocusReason);
        expect_start_shown(box(shown, "Text8_0"), " 1234.56789012345");
        expect_start_shown(box(shown, "Text1_0"), kLongNumber);
        expect_start_shown(box(shown, "Text2_1"), kLongNumber);
        // A message box or another window takes the focus only for a while: the cursor stays
        // where the user was typing.
        QLineEdit* typing = box(shown, "Text1_1");
        typing->setCursorPosition(2);
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(typing, &away);
        EXPECT_EQ(typing->cursorPosition(), 2);
        windows.close(window);
    }
}

}  // namespace
}  // namespace dalcor::test
