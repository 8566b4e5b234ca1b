#include "cli/cli.h"
#include "cli/commands.h"

namespace dalcor::cli {

int show_command(const QStringList&) { return kExitUsage; }
int save_command(const QStringList&) { return kExitUsage; }

}  // namespace dalcor::cli
