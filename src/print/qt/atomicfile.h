#pragma once

#include <QString>
#include <functional>

#include "data/expected.h"

class QIODevice;

namespace dalcor {

// Writes into `device`; false (with `error` set, or left empty for the general reason) when the
// content could not be made.
using WriteContent = std::function<bool(QIODevice& device, QString& error)>;

// Makes the content in memory, then writes it to `path` with the data layer's atomic writer
// (data/atomicfile.h), so that pictures and reports are saved as data files are: a failure
// leaves no half file and keeps a file of that name as it was, and the reason is returned.
Expected<void, QString> write_file_atomically(const QString& path, const WriteContent& write);

}  // namespace dalcor
