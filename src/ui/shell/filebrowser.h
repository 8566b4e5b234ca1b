#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QWidget;

// The drive, folder and file lists of the Results window. On this platform the drives are the
// file system roots and the mounted volumes; the folder list shows the path from the root down to
// its folder, then that folder's folders, and activating any of them goes there; the
// file list shows the ".qv" files of the folder list's folder, whatever the case of the
// extension. Activating a file (double-click or Enter) hands its folder and name on.
namespace dalcor {

class FileBrowser : public QObject {
    Q_OBJECT

  public:
    // Works on the three given controls; the browser is a child of `parent`.
    FileBrowser(QComboBox* drives, QListWidget* folders, QListWidget* files, QObject* parent);

    // The browser of a window that holds the controls `Drive1`, `Dir1` and `File1`, made the
    // first time it is asked for. Null when one of them is missing.
    static FileBrowser* attach(QWidget* window);

    // Shows `folder` in the folder and file lists (the nearest existing folder above it when it
    // is gone) and selects its drive.
    void set_folder(const QString& folder);
    QString folder() const { return folder_; }

    // Re-reads the drives and the two lists.
    void refresh();

    // Called with the file list's folder and the chosen file's name.
    std::function<void(const QString& folder, const QString& name)> on_file_chosen;

    // The roots of the file systems and the mounted volumes, sorted, without repeats.
    static QStringList drive_roots();

  private:
    void choose_drive(int index);
    void enter_folder(QListWidgetItem* item);
    void choose_file(QListWidgetItem* item);
    void fill_drives();
    void fill_folders();
    void fill_files();
    QString root_of(const QString& folder) const;

    QPointer<QComboBox> drives_;
    QPointer<QListWidget> folders_;
    QPointer<QListWidget> files_;
    QString folder_;
    QHash<QString, QString> folder_of_drive_;  // the folder last shown on each drive
};

}  // namespace dalcor
