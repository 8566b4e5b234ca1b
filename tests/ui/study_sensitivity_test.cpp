#include <QDate>
#include <QLabel>
#include <QTableView>
#include <QTableWidget>

#include "study_fixture.h"
#include "ui/study/studysensitivityview.h"

// The study window's sensitivity section for the worked example as a tissue at MRL 0.58, where
// the Results window gives 7 days by the program's formula and 6 days by the exact limit, and
// the assessor's exclusions made, refused and undone in the window.
namespace dalcor::test {
namespace {

namespace sn = study_names;

constexpr double kMrl = 0.58;

struct Periods {
    QString formula;
    QString exact;
    bool operator==(const Periods&) const = default;
};

QString whole(const std::optional<int>& period) {
    return period ? QString::number(*period) : QString();
}

// The worked example without the animals named by (group, place), 1-based, built from the .qv
// data set and analysed by the Results window's run: a path apart from the study's.
Periods results_periods_without(std::vector<std::pair<int, int>> left_out) {
    DataSet data = example_data("worked-example.qv");
    DataSet reduced = data;
    reduced.ntot = 0;
    for (int g = 1; g <= data.gtot; ++g) {
        int kept = 0;
        for (int i = 1; i <= data.group_size[g]; ++i) {
            if (std::find(left_out.begin(), left_out.end(), std::pair{g, i}) == left_out.end()) {
                reduced.conc[++kept][g] = data.conc[i][g];
            }
        }
        reduced.group_size[g] = kept;
        reduced.ntot += kept;
    }
    AppState alone;
    apply_start_values(alone);
    reset_for_new_file(alone);
    alone.data = reduced;
    alone.settings.mrl = kMrl;
    alone.settings.percentile = Percentile::P95;
    run_analysis(alone);
    const auto figures = regulatory::compute_regulatory_figures(alone);
    return {whole(figures.withdrawal_period_days), whole(figures.exact_withdrawal_period_days)};
}

QString text(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

class StudySensitivityTest : public StudyFixture {
  public:
    // The worked example alone as a study, at MRL 0.58, read from its file.
    StudyWindow* window_with_worked_example() {
        study::Study study = examples_study();
        study.tissues.resize(1);
        study.tissues[0].mrl = kMrl;
        original = study;
        path = folder.filePath("worked.dalcor");
        EXPECT_TRUE(study::write_study_file(path.toStdString(), study));
        StudyWindow* window = open_window();
        EXPECT_TRUE(window->load_study_file(path));
        return window;
    }

    QByteArray file_bytes(const QString& name) const {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    study::Study original;
    QString path;
};

TEST_F(StudySensitivityTest, WorkedExampleRowsAgreeWithTheResultsWindow) {
    StudyWindow* window = window_with_worked_example();
    const StudySensitivityView* view = window->sensitivity();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(results_periods_without({}), (Periods{"7", "6"}));

    // No value lies below a limit: every rule gives the tissue's own period; half is its rule.
    const QTableWidget* rules = view->below_limit();
    ASSERT_EQ(rules->rowCount(), 4);
    EXPECT_EQ(text(rules, 0, 0), "half the limit (own rule)");
    EXPECT_EQ(text(rules, 1, 0), "the limit");
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ((Periods{text(rules, row, 1), text(rules, row, 2)}), (Periods{"7", "6"})) << row;
    }

    // The animals whose removal moves the period, each as the Results window analyses the data
    // set without it; every time point moves it, for two time points leave no period.
    std::vector<QString> expected_animals;
    for (int g = 1; g <= 3; ++g) {
        for (int i = 1; i <= 3; ++i) {
            if (results_periods_without({{g, i}}) != Periods{"7", "6"}) {
                expected_animals.push_back(QStringLiteral("animal g%1a%2").arg(g).arg(i));
            }
        }
    }
    ASSERT_FALSE(expected_animals.empty());
    const QTableWidget* influence = view->influence();
    std::vector<QString> shown_animals;
    int time_points = 0;
    int previous_shift = 1 << 30;
    for (int row = 0; row < influence->rowCount(); ++row) {
        const QString left_out = text(influence, row, 0);
        if (left_out.startsWith("time point")) {
            ++time_points;
            EXPECT_EQ(text(influence, row, 3), "no period") << left_out.toStdString();
            continue;
        }
        shown_animals.push_back(left_out);
        // Each row shows the period of the data set without that animal, the largest move first.
        const int g = left_out.mid(8, 1).toInt();
        const int i = left_out.mid(10, 1).toInt();
        const Periods alone = results_periods_without({{g, i}});
        EXPECT_EQ((Periods{text(influence, row, 1), text(influence, row, 2)}), alone);
        const int shift =
            std::max(std::abs(alone.formula.toInt() - 7), std::abs(alone.exact.toInt() - 6));
        EXPECT_EQ(text(influence, row, 3).toInt(), shift);
        EXPECT_LE(shift, previous_shift);
        previous_shift = shift;
    }
    std::sort(shown_animals.begin(), shown_animals.end());
    EXPECT_EQ(shown_animals, expected_animals);
    EXPECT_EQ(time_points, 3);

    // Every animal has its outlier figures; without censored values there is no censored fit.
    EXPECT_EQ(view->outliers()->rowCount(), 9);
    EXPECT_EQ(view->censored_note()->text(), "no censored values");
    EXPECT_EQ(view->censored_fit()->rowCount(), 0);
    EXPECT_EQ(view->exclusions_note()->text(), "no exclusions");
}

// The section follows the chosen row and every edit at once.
TEST_F(StudySensitivityTest, FollowsTheChosenRowAndEveryEdit) {
    StudyWindow* window = window_with_examples();
    const StudySensitivityView* view = window->sensitivity();
    EXPECT_EQ(view->outliers()->rowCount(), 9);
    window->table()->setCurrentIndex(window->model()->index(2, 0));
    EXPECT_EQ(view->outliers()->rowCount(), 105);
    // Raising muscle's MRL to 1000 leaves no time above it, so no removal moves the period.
    ASSERT_FALSE(window->model()->set_mrl(2, 1000));
    EXPECT_EQ(view->influence_note()->text(), "no single animal or time point moves the period");
    EXPECT_EQ(view->influence()->rowCount(), 0);
    prompts.reply(MessageAnswer::No);  // leaving the changed study unsaved
}

TEST_F(StudySensitivityTest, ExclusionJourney) {
    StudyWindow* window = window_with_worked_example();
    const StudySensitivityView* view = window->sensitivity();
    const QByteArray bytes = file_bytes(path);

    // What is left out must be held by the tissue, and a reason is required.
    struct Refused {
        const char* action;
        QStringList answers;
        const char* message;
    };
    const Refused refused[] = {
        {sn::kLeaveAnimalOut, {"zz9"}, "liver holds no animal zz9!!!"},
        {sn::kLeaveAnimalOut, {"g2a3", "   "}, "give a reason for leaving animal g2a3 out!!!"},
        {sn::kLeaveTimeOut, {"3"}, "liver holds no time point 3 days!!!"},
        {sn::kLeaveTimeOut, {"4", ""}, "give a reason for leaving time point 4 days out!!!"},
        {sn::kUndoExclusion, {}, "liver has no exclusions!!!"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.message);
        prompts.answers(r.answers);
        prompts.clear_records();
        trigger(window, r.action);
        ASSERT_NE(prompts.last_message(), nullptr);
        EXPECT_EQ(prompts.last_message()->text, r.message);
        EXPECT_EQ(window->model()->study(), original);
        EXPECT_FALSE(window->is_changed());
    }

    // The time points offered are the tissue's; the reason is asked for what was chosen.
    prompts.clear_records();
    prompts.answers({"g3a2", "haemolysed sample"});
    trigger(window, sn::kLeaveAnimalOut);
    EXPECT_EQ(prompts.asked(), (QStringList{"animal to leave out of liver:",
                                            "reason for leaving animal g3a2 out:"}));
    EXPECT_TRUE(window->is_changed());
    ASSERT_EQ(view->exclusions()->rowCount(), 1);
    EXPECT_EQ(text(view->exclusions(), 0, 0), "animal g3a2");
    EXPECT_EQ(text(view->exclusions(), 0, 1), "haemolysed sample");
    EXPECT_EQ(text(view->exclusions(), 0, 2), QDate::currentDate().toString(Qt::ISODate));
    const Periods with = results_periods_without({{3, 2}});
    EXPECT_EQ(view->exclusions_note()->text(),
              QStringLiteral("period with the exclusions: %1 by the program's formula, %2 "
                             "exact; without them: 7 by the program's formula, 6 exact")
                  .arg(with.formula, with.exact));
    // The table's row and the influence of the rest follow the exclusion.
    EXPECT_EQ(cell(window, 0, StudyTableModel::WithdrawalPeriod), with.formula);
    EXPECT_EQ(view->outliers()->rowCount(), 8);

    prompts.clear_records();
    prompts.answers({"1", "sampling error"});
    trigger(window, sn::kLeaveTimeOut);
    EXPECT_EQ(prompts.asked().value(0), "time point to leave out of liver (1, 2, 4 days):");
    ASSERT_EQ(view->exclusions()->rowCount(), 2);
    EXPECT_EQ(text(view->exclusions(), 1, 0), "time point 1 day");
    // Leaving the same out twice is refused.
    prompts.answers({"g3a2"});
    trigger(window, sn::kLeaveAnimalOut);
    EXPECT_EQ(prompts.last_message()->text, "animal g3a2 is left out already!!!");

    // Undo both, the later first by its number; a number that names none is refused.
    prompts.answers({"3"});
    trigger(window, sn::kUndoExclusion);
    EXPECT_EQ(prompts.last_message()->text, "liver has no such exclusion!!!");
    prompts.clear_records();
    // Taking one back needs a reason too.
    prompts.answers({"2", " "});
    trigger(window, sn::kUndoExclusion);
    EXPECT_EQ(prompts.last_message()->text, "give a reason for taking time point 1 day back!!!");
    prompts.clear_records();
    prompts.answers({"2", "the samples were sound"});
    trigger(window, sn::kUndoExclusion);
    EXPECT_TRUE(prompts.asked().value(0).contains("2: time point 1 day: sampling error (" +
                                                  QDate::currentDate().toString(Qt::ISODate)));
    EXPECT_EQ(prompts.asked().value(1), "reason for taking time point 1 day back:");
    prompts.answers({"1", "re-assayed"});
    trigger(window, sn::kUndoExclusion);

    // The study's content is the original again; its trail keeps the four steps.
    study::Study content = window->model()->study();
    std::vector<std::string> actions;
    for (const study::AuditEntry& entry : content.audit_trail) {
        actions.push_back(entry.action + " " + entry.what + ": " + entry.reason);
    }
    EXPECT_EQ(actions,
              (std::vector<std::string>{"exclude liver: animal g3a2: haemolysed sample",
                                        "exclude liver: time point 1 day: sampling error",
                                        "include liver: time point 1 day: the samples were sound",
                                        "include liver: animal g3a2: re-assayed"}));
    content.audit_trail.clear();
    EXPECT_EQ(content, original);
    EXPECT_EQ(view->exclusions_note()->text(), "no exclusions");
    EXPECT_EQ(cell(window, 0, StudyTableModel::WithdrawalPeriod), "7");
    EXPECT_TRUE(window->is_changed());
    ASSERT_TRUE(window->save_study());
    EXPECT_NE(file_bytes(path), bytes);
}

}  // namespace
}  // namespace dalcor::test
