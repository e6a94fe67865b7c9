#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QTreeView;

// The folder chooser of the backup window: a drive list (on Windows the drives, elsewhere the
// file-system root and the mount points), the folders of the chosen drive, and the folder line
// that "确定" returns.
class FolderChooser : public QDialog {
    Q_OBJECT
public:
    explicit FolderChooser(const QString &initialFolder, QWidget *parent = nullptr);

    QString chosenFolder() const;

private:
    void showDrive(int index);
    void showFolder(const QModelIndex &index);

    QComboBox *DriveList;
    QTreeView *FolderList;
    QLineEdit *PathEdit;
    QFileSystemModel *m_folders;
};

// Chooses a folder starting from `initialFolder`: the chosen one, trimmed, or the initial
// folder when the user cancels. Windows take it as a function, so tests choose without it.
using FolderPicker = std::function<QString(QWidget *parent, const QString &initialFolder)>;
QString SelectPath(QWidget *parent, const QString &initialFolder);
