/*
 * Runs the caller's content writer into a memory buffer, passes the finished bytes to the data
 * layer's writer and turns a failure of either step into a QString reason.
 */
#include "print/qt/atomicfile.h"

#include <QBuffer>
#include <QFile>
#include <filesystem>
#include <string_view>

#include "data/atomicfile.h"
#include "data/messages.h"

namespace dalcor {

Expected<void, QString> write_file_atomically(const QString& path, const WriteContent& write) {
    if (path.isEmpty()) {
        return unexpected_value(QStringLiteral("no file name given"));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // Content that could not be made ends here, before the target path is touched.
    if (!write(buffer, error)) {
        return unexpected_value(error.isEmpty() ? QString(messages::kFileCannotBeWritten).arg(path)
                                                : error);
    }
    const QByteArray& bytes = buffer.data();
    // The view does not own the bytes, so the buffer must outlive this call.
    const Expected<void> written =
        write_file_atomically(std::filesystem::path(QFile::encodeName(path).toStdString()),
                              std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!written) {
        return unexpected_value(QString::fromStdString(written.error()));
    }
    return {};
}

}  // namespace dalcor
