#pragma once

// The program's fonts are shared with the drawings, which live below the windows.
#include "graphics/fonts.h"
