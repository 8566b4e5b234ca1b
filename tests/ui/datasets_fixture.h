#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/framework/objectnames.h"
#include "ui/shell/resultswindow.h"
#include "uifixture.h"

// The program with its Results window open, a scratch folder and the few ways a user touches
// the data windows: typing into a box, clicking a button, choosing a menu entry.
namespace dalcor::test {

class DataSetsFixture : public UiFixture {
  protected:
    DataSetsFixture() { results = open_as<ResultsWindow>(names::kResultsWindow); }

    static QLineEdit* box(QWidget* window, const QString& name) {
        auto* found = window ? window->findChild<QLineEdit*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Replaces the box's text by typing, as a user does (every keystroke is a change).
    static void type(QWidget* window, const QString& name, const QString& text) {
        QLineEdit* edit = box(window, name);
        if (!edit) {
            return;
        }
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    static void click(QWidget* window, const QString& name) {
        auto* button = window ? window->findChild<QPushButton*>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        button->click();
    }

    static QAction* action(QWidget* window, const QString& name) {
        auto* found = window ? window->findChild<QAction*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    static void trigger(QWidget* window, const QString& name) {
        if (QAction* entry = action(window, name)) {
            entry->trigger();
        }
    }

    // A double-click on a list entry, as the user chooses a folder or a file.
    static void double_click(QListWidget* list, QListWidgetItem* item) {
        list->scrollToItem(item);
        QApplication::processEvents();
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }

    static bool shown(QWidget* window, const QString& name) {
        QLineEdit* edit = box(window, name);
        return edit && edit->isVisibleTo(window);
    }

    QString field(const QString& name) const { return results ? results->field(name) : QString(); }

    // "new file", then the new-data dialog typed in: `titles` into "Exp No:", "Date:",
    // "Species:" and "Sample Tissue:", the total, the number of groups and each group's size.
    // Returns the dialog, before its OK.
    QWidget* type_new_shape(const QStringList& titles, const QString& total,
                            const QStringList& sizes) {
        trigger(results, names::kNewFile);
        QWidget* input = windows.find(names::kNewDataDialog);
        EXPECT_NE(input, nullptr);
        const QString title_boxes[] = {names::kText10, names::kText11, names::kText12,
                                       names::kText13};
        for (int i = 0; i < 4 && i < titles.size(); ++i) {
            type(input, title_boxes[i], titles[i]);
        }
        type(input, names::kText14, total);
        type(input, names::kText15, QString::number(sizes.size()));
        for (int g = 0; g < sizes.size(); ++g) {
            type(input, QString::fromStdString(names::group_size_box(g + 1)), sizes[g]);
        }
        return input;
    }

    // A data set of the given groups, times and concentrations, as if read from `path`.
    void make_data_set(const std::vector<std::vector<double>>& groups,
                       const std::vector<double>& times) {
        DataSet& data = state.data;
        data.gtot = static_cast<int>(groups.size());
        data.ntot = 0;
        for (int g = 1; g <= kMaxGroups; ++g) {
            data.group_size[g] = 0;
        }
        for (int g = 1; g <= data.gtot; ++g) {
            const auto& values = groups[g - 1];
            data.group_size[g] = static_cast<int>(values.size());
            data.group_time[g] = times[g - 1];
            data.ntot += data.group_size[g];
            for (int a = 1; a <= data.group_size[g]; ++a) {
                data.conc[a][g] = values[a - 1];
            }
        }
        data.exp_no = "EXP 1";
        state.flags.new_data = false;
        state.flags.start_state = false;
        state.flags.file_loaded = FileLoaded::Once;
    }

    std::string scratch(const std::string& name) const {
        return (std::filesystem::path(folder.path().toStdString()) / name).string();
    }

    QTemporaryDir folder;
    ResultsWindow* results = nullptr;
};

}  // namespace dalcor::test
