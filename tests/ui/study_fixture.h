#pragma once

#include <QFile>
#include <string>
#include <vector>

#include "analysis/regulatory/regulatoryfigures.h"
#include "analysis/run.h"
#include "data/study/studyfile.h"
#include "data/study/studyqv.h"
#include "ui/study/studytablemodel.h"
#include "ui/study/studytexts.h"
#include "ui/study/studywindow.h"
#include "uifixture.h"

// The three examples joined into one study, each as a tissue of its own with its MRL, and the
// study window over it; and each example analysed alone, which is what the study's rows must
// show.
namespace dalcor::test {

struct ExampleTissue {
    const char* file;
    const char* name;
    double mrl;
};
inline const std::vector<ExampleTissue> kExampleTissues = {
    {"worked-example.qv", "liver", 0.5},
    {"five-groups.qv", "kidney", 0.3},
    {"seven-groups-of-fifteen.qv", "muscle", 1.0},
};

inline DataSet example_data(const std::string& file) {
    DataSet data;
    const auto read = read_data_file(std::filesystem::path(DALCOR_EXAMPLES) / file, data);
    EXPECT_TRUE(read.has_value()) << file << ": " << read.error().reason;
    return data;
}

inline study::Study examples_study() {
    study::Study study;
    study.experiment = "examples joined";
    for (const ExampleTissue& t : kExampleTissues) {
        DataSet data = example_data(t.file);
        data.tissue = t.name;
        auto tissue = study::data_set_tissue(data, t.mrl);
        EXPECT_TRUE(tissue) << tissue.error();
        tissue->unit = "mg/kg";
        study.tissues.push_back(*tissue);
    }
    return study;
}

// The example's run as the Results window makes it, and its figures.
inline regulatory::RegulatoryFigures figures_alone(const ExampleTissue& t,
                                                   Percentile percentile = Percentile::P95) {
    AppState alone;
    apply_start_values(alone);
    reset_for_new_file(alone);
    alone.data = example_data(t.file);
    alone.settings.mrl = t.mrl;
    alone.settings.percentile = percentile;
    run_analysis(alone);
    return regulatory::compute_regulatory_figures(alone);
}

class StudyFixture : public UiFixture {
  public:
    StudyWindow* open_window() { return open_as<StudyWindow>(study_names::kStudyWindow); }

    // The study window showing the examples joined, as read from a saved study file.
    StudyWindow* window_with_examples() {
        const QString path = folder.filePath("examples.dalcor");
        EXPECT_TRUE(study::write_study_file(path.toStdString(), examples_study()));
        StudyWindow* window = open_window();
        EXPECT_TRUE(window->load_study_file(path));
        return window;
    }

    QString cell(StudyWindow* window, int row, int column) const {
        const StudyTableModel* model = window->model();
        return model->data(model->index(row, column)).toString();
    }

    QTemporaryDir folder;
};

}  // namespace dalcor::test
