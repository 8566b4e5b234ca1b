#include "print/qt/atomicfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace dalcor {

QString write_file_atomically(const QString& path, const WriteContent& write) {
    const QFileInfo target(path);
    if (path.isEmpty() || target.fileName().isEmpty()) {
        return QStringLiteral("no file name given");
    }
    if (!target.absoluteDir().exists()) {
        return QStringLiteral("the folder %1 does not exist").arg(target.absolutePath());
    }
    if (target.isDir()) {
        return QStringLiteral("%1 is a folder").arg(path);
    }
    const QString cannot = QStringLiteral("the file %1 cannot be written").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return cannot;
    }
    QString error;
    if (!write(file, error)) {
        file.cancelWriting();
        return error.isEmpty() ? cannot : error;
    }
    if (!file.commit()) {
        return cannot;
    }
    return {};
}

}  // namespace dalcor
