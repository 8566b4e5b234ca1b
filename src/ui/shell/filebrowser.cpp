#include "ui/shell/filebrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

namespace dalcor {

namespace {

const QString kUp = QStringLiteral("..");

// A folder that exists: `folder` itself or the nearest one above it.
QString existing_folder(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path) {
            return QDir::rootPath();
        }
        path = parent;
    }
    return path;
}

}  // namespace

FileBrowser::FileBrowser(QComboBox* drives, QListWidget* folders, QListWidget* files,
                         QObject* parent)
    : QObject(parent), drives_(drives), folders_(folders), files_(files) {
    setObjectName(QStringLiteral("file_browser"));
    connect(drives, &QComboBox::activated, this, &FileBrowser::choose_drive);
    connect(folders, &QListWidget::itemActivated, this, &FileBrowser::enter_folder);
    connect(files, &QListWidget::itemActivated, this, &FileBrowser::choose_file);
    fill_drives();
}

FileBrowser* FileBrowser::attach(QWidget* window) {
    if (!window) {
        return nullptr;
    }
    auto* drives = window->findChild<QComboBox*>(QStringLiteral("Drive1"));
    auto* folders = window->findChild<QListWidget*>(QStringLiteral("Dir1"));
    auto* files = window->findChild<QListWidget*>(QStringLiteral("File1"));
    if (!drives || !folders || !files) {
        return nullptr;
    }
    // A rebuilt window may have new controls: a browser of the old ones is of no use.
    auto* browser =
        window->findChild<FileBrowser*>(QStringLiteral("file_browser"), Qt::FindDirectChildrenOnly);
    if (browser &&
        (browser->drives_ != drives || browser->folders_ != folders || browser->files_ != files)) {
        delete browser;
        browser = nullptr;
    }
    if (!browser) {
        browser = new FileBrowser(drives, folders, files, window);
    }
    return browser;
}

QStringList FileBrowser::drive_roots() {
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives()) {
        roots << QDir::cleanPath(drive.absoluteFilePath());
    }
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady()) {
            roots << QDir::cleanPath(volume.rootPath());
        }
    }
    roots.sort(Qt::CaseInsensitive);
    roots.removeDuplicates();
    return roots;
}

void FileBrowser::refresh() {
    fill_drives();
    fill_folders();
    fill_files();
}

void FileBrowser::set_folder(const QString& folder) {
    folder_ = existing_folder(folder);
    folder_of_drive_.insert(root_of(folder_), folder_);
    fill_drives();
    fill_folders();
    fill_files();
}

// The deepest drive root that holds the folder (mounted volumes sit inside the root "/").
QString FileBrowser::root_of(const QString& folder) const {
    QString best = QDir::rootPath();
    if (!drives_) {
        return best;
    }
    for (int i = 0; i < drives_->count(); ++i) {
        const QString root = drives_->itemData(i).toString();
        const QString prefix = root.endsWith('/') ? root : root + '/';
        if ((folder == root || folder.startsWith(prefix)) && root.size() >= best.size()) {
            best = root;
        }
    }
    return best;
}

void FileBrowser::fill_drives() {
    if (!drives_) {
        return;
    }
    const QSignalBlocker block(drives_);
    drives_->clear();
    for (const QString& root : drive_roots()) {
        drives_->addItem(QDir::toNativeSeparators(root), root);
    }
    if (!folder_.isEmpty()) {
        drives_->setCurrentIndex(drives_->findData(root_of(folder_)));
    }
}

void FileBrowser::fill_folders() {
    if (!folders_) {
        return;
    }
    folders_->clear();
    if (folder_.isEmpty()) {
        return;
    }
    const QDir dir(folder_);
    if (!dir.isRoot()) {
        folders_->addItem(kUp);
    }
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    folders_->addItems(names);
    folders_->setToolTip(QDir::toNativeSeparators(folder_));
}

void FileBrowser::fill_files() {
    if (!files_) {
        return;
    }
    files_->clear();
    if (folder_.isEmpty()) {
        return;
    }
    QStringList names = QDir(folder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) {
                                   return !name.endsWith(QStringLiteral(".qv"),
                                                         Qt::CaseInsensitive);
                               }),
                names.end());
    files_->addItems(names);
    files_->setToolTip(QDir::toNativeSeparators(folder_));
}

void FileBrowser::choose_drive(int index) {
    if (!drives_ || index < 0) {
        return;
    }
    const QString root = drives_->itemData(index).toString();
    set_folder(folder_of_drive_.value(root, root));
}

void FileBrowser::enter_folder(QListWidgetItem* item) {
    if (!item) {
        return;
    }
    QDir dir(folder_);
    const bool moved = item->text() == kUp ? dir.cdUp() : dir.cd(item->text());
    if (moved) {
        set_folder(dir.absolutePath());
    }
}

void FileBrowser::choose_file(QListWidgetItem* item) {
    if (item && on_file_chosen) {
        // The callback may rebuild the window that owns this browser: hand it copies.
        const QString folder = folder_;
        const QString name = item->text();
        auto callback = on_file_chosen;
        callback(folder, name);
    }
}

}  // namespace dalcor
