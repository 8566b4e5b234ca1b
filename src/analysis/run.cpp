#include "analysis/run.h"

namespace dalcor {

RunOutcome run_analysis(AppState&) { return {}; }

}  // namespace dalcor
