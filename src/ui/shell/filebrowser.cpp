/*
 * Lets the user walk through drives and folders to a .qv file, using three controls that belong to
 * a window. Choosing a drive or folder leads to set_folder, which settles on an existing folder,
 * remembers it for its drive and refills all three lists from it. Choosing a file passes folder
 * and name to the on_file_chosen callback. attach() keeps one browser per window and replaces it
 * when the window's controls have changed.
 */
#include "ui/shell/filebrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include "ui/framework/objectnames.h"

namespace dalcor {

namespace {

// The folder an entry of the folder list stands for, and how deep it sits below the root.
constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

// Draws each entry of the folder list indented by its depth, as a folder tree is drawn.
class IndentedFolderDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Moving the left edge alone narrows the rectangle, so the right edge stays put. At depth 3 an
    // entry starts 24 pixels in.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    // Adds the same indent to the width, so that the list reserves room for the shifted name.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

  private:
    static int indent(const QModelIndex& index) {
        return kIndentPixels * index.data(kDepthRole).toInt();
    }
};

// `folder` and the folders above it, from the root down.
QStringList path_from_root(const QString& folder) {
    QStringList path;
    QDir dir(folder);
    for (;;) {
        path.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp()) {
            return path;
        }
    }
}

QListWidgetItem* add_folder_entry(QListWidget* list, const QString& path, int depth,
                                  QStyle::StandardPixmap icon) {
    const QDir dir(path);
    // dirName() is empty for a root, so a root shows its full path instead.
    const QString name = dir.isRoot() ? QDir::toNativeSeparators(path) : dir.dirName();
    // Passing the list to the constructor appends the item and gives the list ownership, so the
    // order of calls is the order shown.
    auto* item = new QListWidgetItem(list->style()->standardIcon(icon), name, list);
    item->setData(kPathRole, path);
    item->setData(kDepthRole, depth);
    return item;
}

// A folder that exists: `folder` itself or the nearest one above it.
QString existing_folder(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        // A root is its own parent; without this test a drive that is not there would keep the
        // loop running for ever.
        if (parent == path) {
            return QDir::rootPath();
        }
        path = parent;
    }
    return path;
}

}  // namespace

// Fills the drives only. The folder and file lists stay as they are until set_folder names a
// folder, and root_of needs the drive entries by then.
FileBrowser::FileBrowser(QComboBox* drives, QListWidget* folders, QListWidget* files,
                         QObject* parent)
    : QObject(parent), drives_(drives), folders_(folders), files_(files) {
    setObjectName(QString(names::kFileBrowser));
    connect(drives, &QComboBox::activated, this, &FileBrowser::choose_drive);
    connect(folders, &QListWidget::itemActivated, this, &FileBrowser::enter_folder);
    folders->setItemDelegate(new IndentedFolderDelegate(folders));
    connect(files, &QListWidget::itemActivated, this, &FileBrowser::choose_file);
    fill_drives();
}

// Returns null if the window or any of the three named controls is missing. A newly made browser
// has no folder, no remembered folders and no callback, so the caller must set these up, also
// after a replacement.
FileBrowser* FileBrowser::attach(QWidget* window) {
    if (!window) {
        return nullptr;
    }
    auto* drives = window->findChild<QComboBox*>(QString(names::kDrive1));
    auto* folders = window->findChild<QListWidget*>(QString(names::kDir1));
    auto* files = window->findChild<QListWidget*>(QString(names::kFile1));
    if (!drives || !folders || !files) {
        return nullptr;
    }
    // A rebuilt window may have new controls: a browser of the old ones is of no use.
    auto* browser =
        window->findChild<FileBrowser*>(QString(names::kFileBrowser), Qt::FindDirectChildrenOnly);
    if (browser &&
        (browser->drives_ != drives || browser->folders_ != folders || browser->files_ != files)) {
        delete browser;
        browser = nullptr;
    }
    if (!browser) {
        // The window becomes the parent: it owns the browser, and the next call finds it among the
        // direct children.
        browser = new FileBrowser(drives, folders, files, window);
    }
    return browser;
}

// Merges the system's drives with the mounted volumes that are ready. Cleaning the paths makes
// equal roots equal strings, so that "/", which can come from both sources, stays once.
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

// Reads the disk again for the folder already chosen; folder_ and the remembered folders do not
// change.
void FileBrowser::refresh() {
    fill_drives();
    fill_folders();
    fill_files();
}

void FileBrowser::set_folder(const QString& folder) {
    folder_ = existing_folder(folder);
    // The key comes from the drive entries as last filled, the same strings that choose_drive
    // looks up.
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
        // The closing slash keeps a root from matching a longer name: "/mnt/usb" holds
        // "/mnt/usb/runs" but not "/mnt/usb2".
        const QString prefix = root.endsWith('/') ? root : root + '/';
        // Equal length must win too: on Windows the start value may be "C:/", and for a folder on
        // "D:/" the root found is just as long.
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
    // Clearing and refilling change the current index, which must not reach listeners as if the
    // user had chosen a drive.
    const QSignalBlocker block(drives_);
    drives_->clear();
    for (const QString& root : drive_roots()) {
        drives_->addItem(QDir::toNativeSeparators(root), root);
    }
    if (!folder_.isEmpty()) {
        // findData gives -1 for a root that is not listed, which leaves the box without a
        // selection.
        drives_->setCurrentIndex(drives_->findData(root_of(folder_)));
    }
}

// As a folder list shows where one is: the root and every folder down to the current one, open
// and indented a step each, the current one in bold; below it, a step further in, its folders.
void FileBrowser::fill_folders() {
    if (!folders_) {
        return;
    }
    folders_->clear();
    if (folder_.isEmpty()) {
        return;
    }
    const QStringList path = path_from_root(folder_);
    QListWidgetItem* current = nullptr;
    for (int depth = 0; depth < path.size(); ++depth) {
        current = add_folder_entry(folders_, path[depth], depth, QStyle::SP_DirOpenIcon);
    }
    // current is the last entry of the path, the folder itself; it cannot be null, as the path is
    // never empty.
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);

    const QDir dir(folder_);
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // The path's length is one more than the current folder's depth: for "/data/runs" the path
        // takes depths 0 to 2 and the subfolders get 3.
        add_folder_entry(folders_, dir.absoluteFilePath(name), static_cast<int>(path.size()),
                         QStyle::SP_DirClosedIcon);
    }
    folders_->setCurrentItem(current);
    folders_->scrollToItem(current, QAbstractItemView::PositionAtCenter);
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
    // Compares the ending without regard to case, so "RUN.QV" stays while "run.qv.bak" goes.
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
    // Returns to the folder last used on that drive, or to its root on a first visit. If the
    // remembered folder has gone, set_folder climbs to the nearest one that exists.
    set_folder(folder_of_drive_.value(root, root));
}

void FileBrowser::enter_folder(QListWidgetItem* item) {
    if (!item) {
        return;
    }
    // Copied out of the item, because set_folder clears the list and deletes the item with it.
    const QString path = item->data(kPathRole).toString();
    if (!path.isEmpty() && path != folder_) {
        set_folder(path);
    }
}

void FileBrowser::choose_file(QListWidgetItem* item) {
    if (item && on_file_chosen) {
        // The callback may rebuild the window that owns this browser: hand it copies.
        const QString folder = folder_;
        const QString name = item->text();
        // The function itself is copied as well, since deleting the browser would destroy the one
        // being run. No member may be touched after the call.
        auto callback = on_file_chosen;
        callback(folder, name);
    }
}

}  // namespace dalcor
