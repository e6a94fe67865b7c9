/*
 * Builds the backup dialog: four radio buttons for the automatic policy, a folder box and four
 * buttons. saveSettings checks the folder and stores the policy in AppSettings and the ini file,
 * then stores the folder through Backup. backUp writes a snapshot named after the current day and
 * can then compact the database. recover asks for the password, a file and a confirmation, then
 * restores. Both backUp and recover emit databaseReopened when the connection may have changed.
 * The date and the folder dialog come from injected functions.
 */
#include "gui/maintenance/BackupWindow.h"

#include "core/app/AppSettings.h"
#include "core/app/IniFile.h"
#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/maintenance/Compaction.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The index of each caption is its policy id, the value kept in AppSettings::BackupPolicy and
// written as ibak.
const char *const PolicyCaptions[] = {
    QT_TRANSLATE_NOOP("BackupWindow", "不备份"), QT_TRANSLATE_NOOP("BackupWindow", "每次系统启动备份"),
    QT_TRANSLATE_NOOP("BackupWindow", "每周星期一备份"), QT_TRANSLATE_NOOP("BackupWindow", "每月一号备份")};

QPushButton *namedButton(const QString &text, const char *name, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

BackupWindow::BackupWindow(Database &dm, QWidget *parent, TodaySource today, FolderPicker picker)
    : QDialog(parent), m_dm(dm), m_today(std::move(today)), m_picker(std::move(picker)),
      RadioGroup1(new QButtonGroup(this)), edtBackPath(new QLineEdit(this)),
      BackData(namedButton(tr("备份"), "BackData", this)),
      RecoverData(namedButton(tr("恢复"), "RecoverData", this)) {
    setObjectName(QStringLiteral("FrmDataBack"));
    setWindowTitle(tr("系统备份及恢复"));

    auto *policyBox = new QGroupBox(tr("自动备份"), this);
    policyBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto *policyLayout = new QVBoxLayout(policyBox);
    for (int policy = 0; policy < 4; ++policy) {
        auto *radio = new QRadioButton(tr(PolicyCaptions[policy]), policyBox);
        radio->setObjectName(QStringLiteral("Policy%1").arg(policy));
        // Each radio's id is its loop index, so checkedId() and button() map straight to the
        // policy number.
        RadioGroup1->addButton(radio, policy);
        policyLayout->addWidget(radio);
    }
    // A stored policy outside 0–3 has no button, and then no radio is ticked.
    if (QAbstractButton *current = RadioGroup1->button(AppSettings::BackupPolicy))
        current->setChecked(true);

    auto *pathBox = new QGroupBox(tr("备份路径"), this);
    auto *pathLayout = new QVBoxLayout(pathBox);
    auto *pathRow = new QHBoxLayout;
    edtBackPath->setObjectName(QStringLiteral("edtBackPath"));
    auto *chooseButton = new QToolButton(pathBox);
    chooseButton->setObjectName(QStringLiteral("SpeedButton1"));
    chooseButton->setText(QStringLiteral("..."));
    pathRow->addWidget(edtBackPath, 1);
    pathRow->addWidget(chooseButton);
    pathLayout->addLayout(pathRow);
    pathLayout->addWidget(new QLabel(tr("注意：路径指的是数据库所在机器上的目录"), pathBox));

    auto *buttons = new QHBoxLayout;
    auto *ok = namedButton(tr("确定"), "OKBtn", this);
    auto *close = namedButton(tr("关闭"), "CloseBtn", this);
    for (QPushButton *button : {BackData, RecoverData, ok, close}) {
        // Without auto-default, pressing Enter in the path box presses none of these buttons.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(policyBox);
    layout->addWidget(pathBox);
    layout->addLayout(buttons);
    // The dialog is at least 420 wide; the layout's size hint sets its height.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    edtBackPath->setText(Backup::storedFolder(m_dm));
    // A restore replaces the file, which a register that can only be read does not allow.
    RecoverData->setEnabled(!m_dm.isReadOnly());

    connect(chooseButton, &QToolButton::clicked, this, &BackupWindow::chooseFolder);
    connect(ok, &QPushButton::clicked, this, &BackupWindow::saveSettings);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(BackData, &QPushButton::clicked, this, &BackupWindow::backUp);
    connect(RecoverData, &QPushButton::clicked, this, &BackupWindow::recover);
    CentreOnParent(this);
}

QString BackupWindow::restorePassword() { return QStringLiteral("739146"); }

void BackupWindow::chooseFolder() {
    const QString current = edtBackPath->text().trimmed();
    // The chosen folder is trimmed and written to the box only when it differs from the current
    // text.
    const QString chosen = m_picker(this, current).trimmed();
    if (chosen != current)
        edtBackPath->setText(chosen);
}

void BackupWindow::saveSettings() {
    const QString folder = edtBackPath->text();
    // If the folder cannot be had, focus goes back to the path box and neither setting is stored.
    if (!Backup::ensureFolder(folder)) {
        edtBackPath->setFocus();
        return;
    }
    // checkedId is -1 when no radio is ticked, and qMax turns that into 0, the first policy.
    AppSettings::BackupPolicy = qMax(0, RadioGroup1->checkedId());
    IniFile &config = AppSettings::ConfigFile();
    // A failed ini write only warns. The policy has already changed in AppSettings for this run,
    // and the folder is still stored.
    if (!config.writeInteger(QStringLiteral("config"), QStringLiteral("ibak"),
                             AppSettings::BackupPolicy))
        ShowMess(tr("无法在 Config.ini 中保存自动备份方式，下次启动时仍按原来的方式备份。\n"
                    "原因：%1")
                     .arg(config.lastError()),
                 MessWarning);
    // If the folder cannot be stored, the dialog stays open without the success message.
    if (!Backup::storeFolder(m_dm, folder.trimmed()))
        return;
    ShowMess(tr("当前软件设置更改成功！"), MessInfo);
    accept();
}

void BackupWindow::backUp() {
    const QString folder = edtBackPath->text().trimmed();
    if (!Backup::ensureFolder(folder))
        return;
    // The file name comes from the folder and the current day, taken from m_today, so repeated
    // backups on one day aim at the same file.
    const QString target = Backup::fileFor(folder, m_today());
    // An existing file is overwritten only on an explicit yes, because the question defaults to
    // No.
    if (QFileInfo::exists(target) &&
        ShowMess(tr("备份文件 \"%1\" 已经存在，\n真的要复盖当前备份吗？")
                     .arg(QDir::toNativeSeparators(target)),
                 MessQuestion, MessNo) != MessYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Backup::Outcome outcome = Backup::snapshot(m_dm, target);
    // The wait cursor is restored before any message is shown.
    QApplication::restoreOverrideCursor();
    if (!outcome.ok) {
        ShowMess(tr("数据备份失败！") + tr("\n原因：%1").arg(outcome.cause), MessError);
        return;
    }
    // Compaction is offered only for a writable database, and only after a successful backup.
    if (!m_dm.isReadOnly() && ShowMess(tr("是否需要压缩当前数据库！"), MessQuestion) == MessYes) {
        QString cause;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool compacted = CompactDatabaseInUse(m_dm, &cause);
        QApplication::restoreOverrideCursor();
        // databaseReopened is emitted after any compaction attempt, whether it succeeded or not.
        emit databaseReopened();
        // The backup is made all the same; a failed compaction is not passed over in silence.
        if (!compacted)
            ShowMess(tr("压缩数据库失败！") + tr("\n原因：%1").arg(cause), MessError);
    }
    ShowMess(tr("数据备份成功！"), MessInfo);
}

bool BackupWindow::restoreAllowed() {
    const std::optional<QString> password =
        UserDialogs::current().inputText(tr("密码提示"), tr("请输入恢复密码"), QString());
    // An empty optional means the prompt was cancelled: no message, no restore.
    if (!password)
        return false;
    if (*password != restorePassword()) {
        ShowMess(tr("对不起,恢复密码错误，你没有恢复数据的权限！"), MessError);
        return false;
    }
    return true;
}

void BackupWindow::recover() {
    if (!restoreAllowed())
        return;
    // The button is disabled and the title changed while a restore is under way. Every path after
    // the password check restores both at the end.
    RecoverData->setEnabled(false);
    setWindowTitle(tr("正在恢复数据...."));
    const QString file = UserDialogs::current().openFileName(
        tr("恢复数据"), edtBackPath->text().trimmed(), tr("备份文件 (*.back);;所有文件 (*)"));
    // An empty name, as from a cancelled dialog, goes straight to re-enabling the button.
    if (!file.isEmpty() && ShowMess(tr("此操作将使上次备份以来的所有数据丢失，是否继续？"),
                                    MessQuestion, MessNo) == MessYes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Backup::Outcome outcome =
            Backup::restore(m_dm, file, QDateTime::currentDateTime());
        QApplication::restoreOverrideCursor();
        if (!outcome.ok) {
            ShowMess(tr("恢复失败！") + tr("\n原因：%1").arg(outcome.cause), MessError);
        } else {
            // The signal is emitted only when the restore succeeds, and only then is a restart
            // offered.
            emit databaseReopened();
            if (ShowMess(tr("数据恢复成功,重新启动当前程序吗？"), MessQuestion) == MessYes)
                QCoreApplication::quit();
        }
    }
    // The button is enabled again only for a writable database, as in the constructor.
    RecoverData->setEnabled(!m_dm.isReadOnly());
    setWindowTitle(tr("数据备份及恢复"));
}
