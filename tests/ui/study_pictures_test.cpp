#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "graphics/chartparts.h"
#include "study_fixture.h"
#include "ui/framework/objectnames.h"
#include "ui/plots/drawingsurface.h"
#include "ui/study/studypictureview.h"
#include "ui/study/studyplotwindow.h"
#include "ui/study/studysensitivityview.h"

// The study window's pictures and fit: the decision picture above the table, the chosen
// tissue's total curve beside it and what moves its period above the sensitivity tables, each
// following every edit; the data rules following the exclusions; the tissue plot windows with
// their print menu and time axes named once.
namespace dalcor::test {
namespace {

namespace sn = study_names;

QStringList texts_of(const Canvas& canvas) {
    QStringList texts;
    for (const DrawOp& op : canvas.display_list()) {
        if (op.kind == DrawOp::Kind::Text) {
            texts << op.text;
        }
    }
    return texts;
}

// 20 time points of 100 animals, every 3 days.
study::Tissue large_tissue() {
    study::Tissue tissue;
    tissue.name = "fillet";
    tissue.mrl = 1;
    tissue.tmax = 200;
    for (int i = 1; i <= 20; ++i) {
        for (int a = 0; a < 100; ++a) {
            const double spread = 0.3 * (2.0 * ((a * 37 + 11 * i) % 100) / 99 - 1);
            tissue.samples.push_back(
                {"f" + std::to_string(i) + "-" + std::to_string(a + 1),
                 3.0 * i,
                 {{500 * std::exp(-0.08 * 3 * i + spread), study::Below::None}}});
        }
    }
    return tissue;
}

class StudyPicturesTest : public StudyFixture {};

TEST_F(StudyPicturesTest, ThePicturesFollowTheChosenRowAndEveryEdit) {
    StudyWindow* window = window_with_examples();
    window->resize(1280, 1000);
    window->show();
    QApplication::processEvents();
    const QStringList decision = texts_of(window->decision_picture()->canvas());
    for (const char* t : {"liver", "kidney", "muscle", "upper tolerance limit / MRL", "time (days)",
                          "muscle decides:"}) {
        EXPECT_TRUE(decision.contains(t)) << t;
    }
    // The row's total curve beside the table, and its sensitivity's picture.
    const QStringList influence = texts_of(window->sensitivity()->influence_picture()->canvas());
    EXPECT_TRUE(influence.contains("liver: left out in turn, by how far the period moves"));
    const auto curve_ops = window->tissue_curve()->canvas().display_list().size();
    EXPECT_GT(curve_ops, 0u);
    window->table()->setCurrentIndex(window->model()->index(2, 0));
    EXPECT_NE(window->tissue_curve()->canvas().display_list().size(), curve_ops);
    EXPECT_TRUE(texts_of(window->sensitivity()->influence_picture()->canvas())
                    .contains("muscle: left out in turn, by how far the period moves"));

    // The decision picture saves from its context menu as the window shows it.
    const QString svg = folder.filePath("decision.svg");
    prompts.choose(svg);
    trigger(window, "study_decision_picture_save");
    QFile saved(svg);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("upper tolerance limit / MRL"));

    // Raising muscle's MRL hands the decision to kidney: the picture says so at once.
    ASSERT_FALSE(window->model()->set_mrl(2, 10));
    const QStringList after = texts_of(window->decision_picture()->canvas());
    EXPECT_TRUE(after.contains("kidney decides:")) << after.join('|').toStdString();
    EXPECT_FALSE(after.contains("muscle decides:"));
    prompts.reply(MessageAnswer::No);  // closing the changed study asks to save it
}

TEST_F(StudyPicturesTest, TheDataRulesFollowTheExclusions) {
    StudyWindow* window = window_with_examples();
    auto* rules = window->findChild<QPlainTextEdit*>(sn::kDataRules);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(cell(window, 0, StudyTableModel::Shape), "3 × 3");
    prompts.answers({"g3a2", "haemolysed sample"});
    trigger(window, sn::kLeaveAnimalOut);
    EXPECT_TRUE(rules->toPlainText().contains(
        "liver: animal g3a2 left out by the assessor: haemolysed sample"))
        << rules->toPlainText().toStdString();
    EXPECT_EQ(cell(window, 0, StudyTableModel::Shape), "3 × 2-3");
    prompts.answers({"1", "sample found intact"});
    trigger(window, sn::kUndoExclusion);
    EXPECT_FALSE(rules->toPlainText().contains("g3a2"));
    prompts.reply(MessageAnswer::No);
}

TEST_F(StudyPicturesTest, ALargeTissuesSensitivityComesWithoutHoldingTheWindow) {
    study::Study study = examples_study();
    study.tissues.push_back(large_tissue());
    const QString path = folder.filePath("large.dalcor");
    ASSERT_TRUE(study::write_study_file(path.toStdString(), study));
    StudyWindow* window = open_window();
    ASSERT_TRUE(window->load_study_file(path))
        << (prompts.last_message() ? prompts.last_message()->text.toStdString() : "");
    window->table()->setCurrentIndex(window->model()->index(3, 0));
    // The table and the decision picture are there at once; the sensitivity follows.
    EXPECT_EQ(cell(window, 3, StudyTableModel::Shape), "20 × 100");
    EXPECT_TRUE(texts_of(window->decision_picture()->canvas()).contains("fillet"));
    EXPECT_TRUE(window->sensitivity_pending());
    EXPECT_TRUE(window->sensitivity()->influence_picture()->message().startsWith("working out"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->sensitivity_pending(), 60000);
    EXPECT_TRUE(texts_of(window->sensitivity()->influence_picture()->canvas())
                    .contains("fillet: left out in turn, by how far the period moves"));

    // Leaving a time point out of it is stated among the data rules.
    prompts.answers({"30", "freezer failure"});
    trigger(window, sn::kLeaveTimeOut);
    const QString rules = window->findChild<QPlainTextEdit*>(sn::kDataRules)->toPlainText();
    EXPECT_TRUE(rules.contains("fillet: time point 30 days left out by the assessor"))
        << rules.toStdString();
    EXPECT_EQ(cell(window, 3, StudyTableModel::Shape), "19 × 100");
    QTRY_VERIFY_WITH_TIMEOUT(!window->sensitivity_pending(), 60000);
    prompts.reply(MessageAnswer::No);
}

TEST_F(StudyPicturesTest, PlotWindowsPrintSaveCloseOnEscapeAndNameTheirTimeAxisOnce) {
    StudyWindow* window = window_with_examples();
    const struct {
        const char* entry;
        bool axis_below;
    } plots[] = {{sn::kTotalCurve, false}, {sn::kProbability, false}, {sn::kDeviation, false}};
    for (const auto& p : plots) {
        SCOPED_TRACE(p.entry);
        trigger(window, p.entry);
        auto found = window->findChildren<StudyPlotWindow*>();
        ASSERT_FALSE(found.isEmpty());
        StudyPlotWindow* plot = found.back();
        for (const char* name : {names::kPrintSetup, names::kPrintPlot, names::kSavePicture}) {
            EXPECT_NE(plot->findChild<QAction*>(name), nullptr) << name;
        }
        EXPECT_EQ(plot->findChild<QLabel*>(sn::kStudyPlotAxis) != nullptr, p.axis_below);
        const QStringList texts = texts_of(plot->surface()->canvas());
        EXPECT_FALSE(texts.contains("time"));
        // The total curve and the deviation plot title their time axes in the drawing.
        EXPECT_EQ(texts.count("time (days)"), p.entry == sn::kProbability ? 0 : 1);
        // Saved as the window shows it.
        const QString file = folder.filePath(QStringLiteral("%1.svg").arg(p.entry));
        prompts.choose(file);
        trigger(plot, names::kSavePicture);
        EXPECT_TRUE(QFile::exists(file));
        plot->show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(plot, &escape);
        EXPECT_FALSE(plot->isVisible());
        flush_deletes();
    }
}

// Every column without scrolling sideways at 1280 x 1024, every row at 1024 x 768; with many
// tissues the deciding one stays in view.
TEST_F(StudyPicturesTest, TheTableFitsTheWindow) {
    StudyWindow* window = window_with_examples();
    const auto rows_in_view = [&] {
        const QRect viewport = window->table()->viewport()->rect();
        for (int row = 0; row < window->model()->rowCount(); ++row) {
            const QRect r = window->table()->visualRect(window->model()->index(row, 0));
            if (!viewport.contains(r)) {
                return false;
            }
        }
        return true;
    };
    window->resize(1280, 1000);
    window->show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(window->table()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(rows_in_view());
    window->resize(1024, 740);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(rows_in_view());

    study::Study many = examples_study();
    for (int k = 0; k < 9; ++k) {
        study::Tissue copy = many.tissues[0];
        copy.name = "liver " + std::to_string(k + 2);
        many.tissues.insert(many.tissues.begin() + 1, copy);
    }
    const QString path = folder.filePath("many.dalcor");
    ASSERT_TRUE(study::write_study_file(path.toStdString(), many));
    ASSERT_TRUE(window->load_study_file(path));
    QApplication::processEvents();
    const auto deciding = window->model()->analysis().deciding_tissue;
    ASSERT_TRUE(deciding);
    EXPECT_EQ(*deciding, many.tissues.size() - 1);
    const QRect r = window->table()->visualRect(window->model()->index(int(*deciding), 0));
    EXPECT_TRUE(window->table()->viewport()->rect().contains(r));
}

}  // namespace
}  // namespace dalcor::test
