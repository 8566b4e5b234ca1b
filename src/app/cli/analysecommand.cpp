#include "cli/cli.h"
#include "cli/commands.h"

namespace dalcor::cli {

int analyse_command(const QStringList&) { return kExitUsage; }

}  // namespace dalcor::cli
