/*
 * Compares two data sets field by field, naming the group and animal where they differ.
 */
#include "support/samedata.h"

#include <gtest/gtest.h>

namespace dalcor::test {

void expect_same_data(const DataSet& read, const DataSet& written) {
    EXPECT_EQ(read.exp_no, written.exp_no);
    EXPECT_EQ(read.exp_date, written.exp_date);
    EXPECT_EQ(read.species, written.species);
    EXPECT_EQ(read.tissue, written.tissue);
    EXPECT_EQ(read.ntot, written.ntot);
    // A differing count ends the comparison here, so the loops below run only over groups and
    // animals both sets count.
    ASSERT_EQ(read.gtot, written.gtot);
    for (int g = 1; g <= read.gtot; ++g) {
        ASSERT_EQ(read.group_size[g], written.group_size[g]) << "group " << g;
        EXPECT_EQ(read.group_time[g], written.group_time[g]) << "group " << g;
        // Groups and animals count from 1, and concentrations are indexed by animal first.
        for (int a = 1; a <= read.group_size[g]; ++a) {
            EXPECT_EQ(read.conc[a][g], written.conc[a][g]) << "animal " << a << " group " << g;
        }
    }
}

}  // namespace dalcor::test
