/*
 * Keeps the worked example's inputs and expected texts as constants, so that tests need not read
 * the file. One function fills a bare data record, another sets that record into freshly started
 * settings, and the box texts are fixed expectations that nothing here computes.
 */
#include "support/workedexample.h"

namespace dalcor::test {

DataSet worked_example_data() {
    DataSet data;
    data.exp_no = "EXAMPLE 1";
    data.exp_date = "01-2003";
    data.species = "pig";
    data.tissue = "liver";
    data.gtot = 3;
    data.ntot = 9;
    const double times[] = {1, 2, 4};
    const double conc[3][3] = {{10, 8, 9}, {5, 4, 4.5}, {1.2, 1.5, 1}};
    for (int g = 1; g <= 3; ++g) {
        data.group_size[g] = 3;
        data.group_time[g] = times[g - 1];
        for (int a = 1; a <= 3; ++a) {
            // The records count from 1 with the animal first, the table from 0 with the group
            // first: group 2, animal 3 copies conc[1][2], 4.5, to data.conc[3][2].
            data.conc[a][g] = conc[g - 1][a - 1];
        }
    }
    return data;
}

AppState worked_example_state(double mrl) {
    AppState state;
    apply_start_values(state);
    reset_for_open_file(state);
    state.data = worked_example_data();  // a fresh data set holds nothing a read would keep
    // Set after the start values and the reset, so that neither can overwrite the caller's choice.
    state.settings.mrl = mrl;
    state.settings.percentile = Percentile::P95;
    return state;
}

const std::vector<std::pair<std::string, std::string>>& worked_example_boxes() {
    static const std::vector<std::pair<std::string, std::string>> boxes = {
        {"Text1", "6.3018"},           {"Text2", "0.1323"},
        {"Text3", "6.1681"},           {"Text4", "0.0015"},
        {"Text5", "17.2031"},          {"Text7", "-0.6638"},
        {"Text6", "-0.9893"},          {"Text8", "0.1382"},
        {"Text19", "0.0658  ( 1/6 )"}, {"Text20", "(p>0.05)"},
        {"Text22", "0.6233  ( 3/2 )"}, {"Text21", "(p>0.05)"},
        {"Text23", "0.8441  ( 2 )"},   {"Text24", "perform manually"},
        {"Text25", "0.9781  ( 9 )"},   {"Text26", "(p > 0.10)"},
    };
    return boxes;
}

}  // namespace dalcor::test
