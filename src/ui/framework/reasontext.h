#pragma once

#include <QString>
#include <string>

namespace dalcor {

// A message followed, on its own line, by the reason a file operation gave, when it gave one.
inline QString with_reason(const QString& text, const std::string& reason) {
    return reason.empty() ? text : text + QStringLiteral("\n") + QString::fromStdString(reason);
}

}  // namespace dalcor
