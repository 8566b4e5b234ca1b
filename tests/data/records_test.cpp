#include "data/records.h"

#include <gtest/gtest.h>

namespace dalcor {
namespace {

// A state in the middle of a session: a data set of two groups, changed settings, flags set.
AppState used_state() {
    AppState state;
    apply_start_values(state);
    state.data.exp_no = "EXP 7";
    state.data.path = "/data/exp7.qv";
    state.data.ntot = 4;
    state.data.gtot = 2;
    state.data.group_size = {0, 2, 2, 3, 4, 5, 6, 7};
    state.data.group_time[1] = 3;
    state.data.conc[1][1] = 120.5;
    state.settings = {2.5, 0.5, 80, 5, 20, Percentile::P99};
    state.flags.analysed = true;
    state.flags.draw_fit = DrawFit::Curves;
    state.flags.file_loaded = FileLoaded::Once;
    state.flags.start_state = false;
    return state;
}

// Both resets restore the settings defaults and clear the group sizes, but keep the MRL, the
// percentile, the texts, the path, the cells and the flags that only a read or an analysis sets.
TEST(Records, NewFileAndOpenFileResets) {
    const struct {
        const char* name;
        void (*reset)(AppState&);
        bool new_data;
        int counts;  // ntot and gtot afterwards
    } cases[] = {
        {"new file", reset_for_new_file, true, 4},  // the new-data dialog empties the counts
        {"open file", reset_for_open_file, false, 0},
    };
    for (const auto& c : cases) {
        AppState state = used_state();
        state.flags.new_data = !c.new_data;
        c.reset(state);
        EXPECT_EQ(state.flags.new_data, c.new_data) << c.name;
        EXPECT_FALSE(state.flags.analysed) << c.name;
        EXPECT_EQ(state.data.ntot, c.counts) << c.name;
        EXPECT_EQ(state.data.gtot, c.counts == 0 ? 0 : 2) << c.name;
        for (int g = 1; g <= kMaxGroups; ++g) {
            EXPECT_EQ(state.data.group_size[g], 0) << c.name << " group " << g;
        }
        EXPECT_EQ(state.settings.factor, 1.0) << c.name;
        EXPECT_EQ(state.settings.tmax, 50) << c.name;
        EXPECT_EQ(state.settings.log_cmax, 3) << c.name;
        EXPECT_EQ(state.settings.dev_xmax, 50) << c.name;
        EXPECT_EQ(state.settings.mrl, 0.5) << c.name;
        EXPECT_EQ(state.settings.percentile, Percentile::P99) << c.name;
        EXPECT_EQ(state.data.exp_no, "EXP 7") << c.name;
        EXPECT_EQ(state.data.path, "/data/exp7.qv") << c.name;
        EXPECT_EQ(state.data.group_time[1], 3) << c.name;
        EXPECT_EQ(state.data.conc[1][1], 120.5) << c.name;
        EXPECT_EQ(state.flags.draw_fit, DrawFit::Curves) << c.name;
        EXPECT_EQ(state.flags.file_loaded, FileLoaded::Once) << c.name;
        EXPECT_FALSE(state.flags.start_state) << c.name;
    }
}

}  // namespace
}  // namespace dalcor
