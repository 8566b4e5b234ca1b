#pragma once

// Registers a factory for every window of the program under its object name, so that windows
// can open each other through context.windows by name alone.
namespace dalcor {

struct AppContext;

void register_windows(AppContext& context);

}  // namespace dalcor
