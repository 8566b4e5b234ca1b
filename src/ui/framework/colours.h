#pragma once

// The program's colours are shared with the drawings, which live below the windows.
#include "graphics/colours.h"
