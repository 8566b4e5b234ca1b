#include "cli/cli.h"
#include "cli/commands.h"

namespace dalcor::cli {

int listing_command(const QStringList&) { return kExitUsage; }
int report_command(const QStringList&) { return kExitUsage; }

}  // namespace dalcor::cli
