/*
 * Converts a study tissue to the data set of a ".qv" file and back. Going out, it takes the one
 * value per animal that the prepared groups hold; coming in, it makes each concentration a sample
 * with a single uncensored assay. The data set's arrays are filled from index 1, the vectors from
 * 0.
 */
#include "data/study/studyqv.h"

#include "data/limits.h"

namespace dalcor::study {

std::string place_name(int group, int animal) {
    return "g" + std::to_string(group) + "a" + std::to_string(animal);
}

Expected<DataSet> tissue_data_set(const Study& study, const Tissue& tissue,
                                  const PreparedTissue& prepared) {
    const int groups = static_cast<int>(prepared.groups.size());
    if (groups < kMinTimePoints || groups > kMaxGroups) {
        return unexpected(std::to_string(groups) + " time points (a \".qv\" file holds 3 to " +
                          std::to_string(kMaxGroups) + ")");
    }
    // All sizes are checked before anything is copied, so the loops below stay within the limits
    // of the data set.
    for (const PreparedGroup& group : prepared.groups) {
        const int size = static_cast<int>(group.animals.size());
        if (size < kMinAnimalsPerTime || size > kMaxAnimals) {
            return unexpected(std::to_string(size) + " animals at time " +
                              time_point_text(group.time, study.time_unit) +
                              " (a \".qv\" file holds 2 to " + std::to_string(kMaxAnimals) + ")");
        }
    }
    DataSet data;
    data.exp_no = study.experiment;
    data.exp_date = study.date;
    data.species = study.species;
    data.tissue = tissue.name;
    data.gtot = groups;
    for (int g = 1; g <= groups; ++g) {
        const PreparedGroup& group = prepared.groups[g - 1];
        data.group_time[g] = group.time;
        data.group_size[g] = static_cast<int>(group.animals.size());
        data.ntot += data.group_size[g];
        for (int a = 1; a <= data.group_size[g]; ++a) {
            // The animal is the first index and the group the second: conc[3][2] comes from
            // groups[1].animals[2].
            data.conc[a][g] = group.animals[a - 1].value;
        }
    }
    return data;
}

Expected<Tissue> data_set_tissue(const DataSet& data, double mrl) {
    // Compares each group with all earlier ones, so equal times are found even when the groups are
    // not sorted by time.
    for (int g = 2; g <= data.gtot; ++g) {
        for (int h = 1; h < g; ++h) {
            if (data.group_time[g] == data.group_time[h]) {
                return unexpected("groups " + std::to_string(h) + " and " + std::to_string(g) +
                                  " share one time; a study tissue holds one group per time");
            }
        }
    }
    Tissue tissue;
    tissue.name = data.tissue;
    tissue.mrl = mrl;
    for (int g = 1; g <= data.gtot; ++g) {
        for (int a = 1; a <= data.group_size[g]; ++a) {
            // The names come from the position, such as "g2a3" for the third animal of group 2,
            // and so are unique within the tissue.
            tissue.samples.push_back(Sample{
                place_name(g, a), data.group_time[g], {Assay{data.conc[a][g], Below::None}}});
        }
    }
    return tissue;
}

}  // namespace dalcor::study
