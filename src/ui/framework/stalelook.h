#pragma once

#include <QColor>

// How a window shows figures of a run that no longer matches the data or settings in memory:
// the figures keep their texts in this grey, with the reason beside them (messages.h's
// kStaleResultsTip).
namespace dalcor {

inline const QColor kStaleText(128, 128, 128);

}  // namespace dalcor
