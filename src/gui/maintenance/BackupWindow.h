#pragma once

#include "core/maintenance/Backup.h"
#include "gui/maintenance/FolderChooser.h"

#include <QDialog>

class Database;
class QButtonGroup;
class QLineEdit;
class QPushButton;

// The backup window: the automatic-backup policy and the backup folder ("确定" stores both),
// a backup by hand into the folder shown, and a restore of a chosen backup file.
class BackupWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupWindow(Database &dm, QWidget *parent = nullptr,
                          TodaySource today = SystemToday, FolderPicker picker = SelectPath);

    // The fixed password a restore asks for.
    static QString restorePassword();

signals:
    // The database in use was replaced or compacted and its connection opened again.
    void databaseReopened();

private:
    void chooseFolder();
    void saveSettings();
    void backUp();
    void recover();
    // Asks for the restore password; false (and said so) when it is not given right.
    bool restoreAllowed();

    Database &m_dm;
    TodaySource m_today;
    FolderPicker m_picker;
    QButtonGroup *RadioGroup1;
    QLineEdit *edtBackPath;
    QPushButton *BackData;
    QPushButton *RecoverData;
};
