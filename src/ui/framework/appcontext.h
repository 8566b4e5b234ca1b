#pragma once

#include "data/records.h"

// What every window is given: the program-wide records, the prompts layer and the registry of
// open windows. main builds one; each test builds its own.
namespace dalcor {

class Prompts;
class WindowRegistry;
class PrintSetup;

struct AppContext {
    AppState& state;
    Prompts& prompts;
    WindowRegistry& windows;
    PrintSetup* printing = nullptr;  // the printer chosen by "print setup"; null in most tests
};

}  // namespace dalcor
