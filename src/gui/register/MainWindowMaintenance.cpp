// The main window's maintenance commands: clearing, backup and restore, compaction and the
// folder of the database used at the next start.
#include "gui/register/MainWindow.h"

#include "core/app/AppPaths.h"
#include "core/app/AppSettings.h"
#include "core/app/IniFile.h"
#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/maintenance/Compaction.h"
#include "gui/maintenance/BackupWindow.h"
#include "gui/maintenance/DataClearWindow.h"

#include <QApplication>
#include <QDir>

void MainWindow::clearData() {
    DataClearWindow window(m_dm, this);
    window.exec();
}

void MainWindow::openBackupWindow() {
    BackupWindow window(m_dm, this);
    connect(&window, &BackupWindow::databaseReopened, this, &MainWindow::RefreshList);
    window.exec();
}

// Every list of the register reads again on its next query; the main list is read at once.
void MainWindow::compactRegister() {
    QString cause;
    bool reopened = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool compacted = CompactDatabaseInUse(m_dm, &cause, &reopened);
    QApplication::restoreOverrideCursor();
    if (compacted)
        ShowMess(tr("压缩数据库成功！"), MessInfo);
    else
        ShowMess(tr("压缩数据库失败！") + (cause.isEmpty() ? QString() : tr("\n原因：%1").arg(cause)),
                 MessError);
    if (reopened)
        RefreshList();
}

void MainWindow::connectNetworkDatabase() {
    const QString file = UserDialogs::current().openFileName(
        tr("连接网络数据库"), AppPaths::applicationFolder(), tr("数据库文件 (*.db);;所有文件 (*)"));
    if (file.isEmpty())
        return;
    IniFile &config = AppSettings::ConfigFile();
    if (!config.writeString(QStringLiteral("config"), QStringLiteral("ds"),
                            AppPaths::folderWithSeparator(file)))
        ShowMess(tr("无法在 Config.ini 中记住所选数据库的位置，下次启动时仍使用当前数据库。\n"
                    "原因：%1")
                     .arg(config.lastError()),
                 MessWarning);
}
