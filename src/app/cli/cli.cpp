#include "cli/cli.h"

namespace dalcor::cli {

int run(int, char**) { return kExitUsage; }

}  // namespace dalcor::cli
