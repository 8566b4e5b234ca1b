#pragma once

#include <optional>
#include <string>

namespace dalcor {

// The group size the table is read for: n / groups rounded up.
int cochran_table_size(int n, int groups);

// The p-level text of C for `groups` groups of `table_size` animals; "perform manually" beyond
// the table (more than 7 groups or more than 11 animals).
std::string cochran_class(std::optional<double> c, int groups, int table_size);

}  // namespace dalcor
