/*
 * Tests the backup window, the folder chooser, the data clearing window and the main window's
 * compaction and network database actions, each over a fresh TestEnv. The env's scripted dialogs
 * take queued answers, typed inputs and file names, hand them out in order, and record every
 * message shown. So a test queues its answers before the click that asks for them. BackupFixture
 * builds the backup window on a fixed day, with a folder chooser that answers whatever
 * chosenFolder holds when its button is clicked.
 */
#include "DamagedRegister.h"
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/app/AppPaths.h"
#include "core/app/AppSettings.h"
#include "core/app/IniFile.h"
#include "core/data/RecordSet.h"
#include "core/maintenance/Backup.h"
#include "gui/maintenance/BackupWindow.h"
#include "gui/maintenance/DataClearWindow.h"
#include "gui/register/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTest>
#include <QToolButton>

namespace {

// A fixed day, so todaysFile names the same file the window writes for its backup.
const QDate Today(2026, 12, 13);

// Returns empty bytes when the file cannot be opened, so a missing file compares unequal to any
// real backup.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The backup window over the test's register, on a fixed day, its folder box set to `folder`.
struct BackupFixture {
    TestEnv env;
    // The chooser lambda captures this, so a value assigned after construction is what the button
    // receives.
    QString chosenFolder; // what the folder chooser answers
    // Declared after env and chosenFolder, so both exist when the window's constructor uses them.
    BackupWindow window;

    BackupFixture()
        : window(env.dm(), nullptr, [] { return Today; },
                 [this](QWidget *, const QString &) { return chosenFolder; }) {
        window.show();
        setFolder(env.path("bak"));
    }
    void setFolder(const QString &folder) {
        window.findChild<QLineEdit *>("edtBackPath")->setText(folder);
    }
    void click(const char *button) {
        QTest::mouseClick(window.findChild<QAbstractButton *>(button), Qt::LeftButton);
    }
    // The path Backup gives for Today's backup in the test's "bak" folder.
    QString todaysFile() { return Backup::fileFor(env.path("bak"), Today); }
    bool addItem(const QString &code) {
        return env.dm().ExecuteSQL(
            SqlStatement("insert into Sets (F_code, F_name) values (?, '设备')", {code}));
    }
};

} // namespace

class TestMaintenanceWindows : public QObject {
    Q_OBJECT
private slots:
    void settingsAreStoredOnOk();
    void folderButtonTakesTheChosenFolder();
    void folderChooserListsRootsAndMountPoints();
    void secondBackupOfADayAsksBeforeReplacing_data();
    void secondBackupOfADayAsksBeforeReplacing();
    void backupCanCompactTheRegister();
    void wrongRestorePasswordChangesNothing_data();
    void wrongRestorePasswordChangesNothing();
    void restoreFromAGoodBackupShowsItsData();
    void restoreFromACorruptFileIsRefused();
    void equipmentTicksItsRecordGroups();
    void clearingWindowEmptiesTheTickedGroups();
    void clearingWindowSaysWhyItFailed();
    void compactionFromTheMainWindow();
    void compactionReportsADamagedRegister();
    void networkDatabaseStoresTheFolder();
    void networkDatabaseSaysWhenItCannotRemember();
};

void TestMaintenanceWindows::settingsAreStoredOnOk() {
    BackupFixture f;
    const QString folder = f.env.path("new/bak");
    f.setFolder(folder);
    f.window.findChild<QRadioButton *>("Policy2")->setChecked(true);
    // The folder "new/bak" does not exist yet, and the queued yes lets OK create it.
    f.env.dialogs().answers << MessYes; // create the folder
    f.click("OKBtn");
    QVERIFY(QFileInfo(folder).isDir());
    // Policy2 is stored both in AppSettings and as "ibak" in the config file.
    QCOMPARE(AppSettings::BackupPolicy, 2);
    QCOMPARE(AppSettings::ConfigFile().readInteger("config", "ibak"), 2);
    QCOMPARE(Backup::storedFolder(f.env.dm()), folder);
    QVERIFY(f.env.dialogs().wasShown("当前软件设置更改成功！", MessInfo));
    QCOMPARE(f.window.result(), int(QDialog::Accepted));
    // A quote in the folder is stored as typed.
    BackupFixture g;
    const QString quoted = g.env.path("o'brien");
    g.setFolder(quoted);
    g.env.dialogs().answers << MessYes;
    g.click("OKBtn");
    QCOMPARE(Backup::storedFolder(g.env.dm()), quoted);
}

void TestMaintenanceWindows::folderButtonTakesTheChosenFolder() {
    BackupFixture f;
    // The chooser's answer carries blanks, and the box receives it trimmed.
    f.chosenFolder = "  /elsewhere  ";
    f.click("SpeedButton1");
    QCOMPARE(f.window.findChild<QLineEdit *>("edtBackPath")->text(), QStringLiteral("/elsewhere"));
    // The box changes, but nothing is stored until OK.
    QVERIFY(Backup::storedFolder(f.env.dm()).isEmpty()); // stored only on 确定
}

void TestMaintenanceWindows::folderChooserListsRootsAndMountPoints() {
    TestEnv env;
    QVERIFY(QDir().mkpath(env.path("bak/sub")));
    // Trailing blanks in the initial folder are dropped, as chosenFolder below shows.
    FolderChooser chooser(env.path("bak") + "  ");
    auto *drives = chooser.findChild<QComboBox *>("DriveList");
    QStringList listed;
    for (int i = 0; i < drives->count(); ++i)
        listed << drives->itemText(i);
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Every valid and ready volume must appear in native separators, compared without case.
        if (volume.isValid() && volume.isReady())
            QVERIFY2(listed.contains(QDir::toNativeSeparators(volume.rootPath()), Qt::CaseInsensitive),
                     qPrintable(volume.rootPath()));
    }
    // The filesystem root appears exactly once, even if several volumes report it.
    QCOMPARE(listed.count(QDir::toNativeSeparators(QDir::rootPath())), 1);
    // The drive of the initial folder is the one shown, and the folder is what 确定 returns.
    QVERIFY(QDir::toNativeSeparators(env.path("bak")).startsWith(drives->currentText()));
    QCOMPARE(chooser.chosenFolder(), env.path("bak"));
    // The path box wins over the initial folder and is trimmed as well.
    chooser.findChild<QLineEdit *>("PathEdit")->setText(" " + env.path("bak/sub") + " ");
    QCOMPARE(chooser.chosenFolder(), env.path("bak/sub"));
}

void TestMaintenanceWindows::secondBackupOfADayAsksBeforeReplacing_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("no keeps the earlier file") << int(MessNo);
    QTest::newRow("yes replaces it") << int(MessYes);
}

void TestMaintenanceWindows::secondBackupOfADayAsksBeforeReplacing() {
    QFETCH(int, answer);
    BackupFixture f;
    QVERIFY(QDir().mkpath(f.env.path("bak")));
    QVERIFY(f.addItem("first"));
    // The first backup asks about compaction, and no skips it.
    f.env.dialogs().answers << MessNo; // no compaction
    f.click("BackData");
    QVERIFY(f.env.dialogs().wasShown("数据备份成功！", MessInfo));
    const QByteArray first = fileBytes(f.todaysFile());
    QVERIFY(!first.isEmpty());

    QVERIFY(f.addItem("second"));
    // Cleared, so messages.first() below is the overwrite question.
    f.env.dialogs().messages.clear();
    // The overwrite answer, then no to compaction if the backup goes ahead.
    f.env.dialogs().answers << answer << MessNo;
    f.click("BackData");
    const QString question = QStringLiteral("备份文件 \"%1\" 已经存在，\n真的要复盖当前备份吗？")
                                 .arg(QDir::toNativeSeparators(f.todaysFile()));
    QVERIFY(f.env.dialogs().wasShown(question, MessQuestion));
    QCOMPARE(f.env.dialogs().messages.first().defaultAnswer, int(MessNo));
    if (answer == MessNo) {
        QCOMPARE(fileBytes(f.todaysFile()), first);
        // With no, the question is the only message: no success message and no compaction
        // question.
        QCOMPARE(f.env.dialogs().messages.size(), 1);
    } else {
        // With yes, the replaced file is a readable database holding both items.
        Database copy;
        QVERIFY(copy.connectTo(f.todaysFile()));
        QCOMPARE(copy.GetSQLInt("select count(*) from Sets"), 2);
        QVERIFY(f.env.dialogs().wasShown("数据备份成功！", MessInfo));
    }
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

void TestMaintenanceWindows::backupCanCompactTheRegister() {
    BackupFixture f;
    QVERIFY(QDir().mkpath(f.env.path("bak")));
    QVERIFY(f.env.dm().ExecuteSQL(SqlStatement(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
        "insert into Sets (F_code, F_memo1) select i, printf('%0300d', i) from n")));
    QVERIFY(f.env.dm().ExecuteSQL("delete from Sets where F_code <> '7'"));
    const qint64 before = QFileInfo(f.env.databasePath()).size();
    QSignalSpy reopened(&f.window, &BackupWindow::databaseReopened);
    f.env.dialogs().answers << MessYes;
    f.click("BackData");
    QVERIFY(f.env.dialogs().wasShown("是否需要压缩当前数据库！", MessQuestion));
    QVERIFY(f.env.dialogs().wasShown("数据备份成功！", MessInfo));
    // Compaction after the backup leaves the file under half its earlier size, and the window
    // signals one reopen.
    QVERIFY(QFileInfo(f.env.databasePath()).size() < before / 2);
    QCOMPARE(reopened.size(), 1);
    QCOMPARE(f.env.dm().GetSQLInt("select count(*) from Sets"), 1);
}

void TestMaintenanceWindows::wrongRestorePasswordChangesNothing_data() {
    QTest::addColumn<std::optional<QString>>("typed");
    QTest::newRow("wrong") << std::optional<QString>("123456");
    // A leading blank is not trimmed: " 739146" is refused, while the restore tests accept
    // "739146".
    QTest::newRow("with a blank") << std::optional<QString>(" 739146");
    QTest::newRow("empty") << std::optional<QString>("");
    // A cancelled prompt is an empty optional, and no error message follows it.
    QTest::newRow("cancelled") << std::optional<QString>();
}

void TestMaintenanceWindows::wrongRestorePasswordChangesNothing() {
    QFETCH(std::optional<QString>, typed);
    BackupFixture f;
    QVERIFY(f.addItem("kept"));
    const QStringList rows = TableRows(f.env.dm(), "Sets");
    f.env.dialogs().inputs << typed;
    f.click("RecoverData");
    // The password prompt is asked once in every row.
    QCOMPARE(f.env.dialogs().askedTitles, QStringList{"密码提示"});
    // The error appears exactly when something was typed, including an empty string.
    QCOMPARE(f.env.dialogs().wasShown("对不起,恢复密码错误，你没有恢复数据的权限！", MessError),
             typed.has_value());
    QVERIFY(f.env.dm().IsConnected());
    QCOMPARE(TableRows(f.env.dm(), "Sets"), rows);
    QVERIFY(f.window.findChild<QPushButton *>("RecoverData")->isEnabled());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("系统备份及恢复"));
}

void TestMaintenanceWindows::restoreFromAGoodBackupShowsItsData() {
    BackupFixture f;
    QVERIFY(QDir().mkpath(f.env.path("bak")));
    QVERIFY(f.addItem("backed up"));
    // Writes today's backup directly, then empties Sets so the restore has something to bring
    // back.
    QVERIFY(Backup::snapshot(f.env.dm(), f.todaysFile()).ok);
    QVERIFY(f.env.dm().ExecuteSQL("delete from Sets"));
    // A list that was open before reads the restored rows at its next query.
    RecordSet list;
    QVERIFY(f.env.dm().OpenQuerySQL("select F_code from Sets", list));
    QCOMPARE(list.rowCount(), 0);
    QSignalSpy reopened(&f.window, &BackupWindow::databaseReopened);

    f.env.dialogs().inputs << std::optional<QString>("739146");
    f.env.dialogs().fileNames << f.todaysFile();
    // Yes to the data-loss question, no to restarting.
    f.env.dialogs().answers << MessYes << MessNo; // go on; no restart
    f.click("RecoverData");
    QVERIFY(f.env.dialogs().wasShown("此操作将使上次备份以来的所有数据丢失，是否继续？", MessQuestion));
    QVERIFY(f.env.dialogs().wasShown("数据恢复成功,重新启动当前程序吗？", MessQuestion));
    QCOMPARE(reopened.size(), 1);
    QVERIFY(f.env.dm().OpenQuerySQL("select F_code from Sets", list));
    // The RecordSet opened before the restore sees the restored row when its query runs again.
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(f.env.dm().GetSQLValue("select F_code from Sets"), QStringLiteral("backed up"));
    // After a restore the title differs from the one the wrong-password test keeps.
    QCOMPARE(f.window.windowTitle(), QStringLiteral("数据备份及恢复"));
    QVERIFY(f.window.findChild<QPushButton *>("RecoverData")->isEnabled());
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

void TestMaintenanceWindows::restoreFromACorruptFileIsRefused() {
    BackupFixture f;
    QVERIFY(f.addItem("kept"));
    const QStringList rows = TableRows(f.env.dm(), "Sets");
    const QByteArray before = fileBytes(f.env.databasePath());
    const QString junk = f.env.path("dp20261201.back");
    // 4096 'x' bytes under a backup-like name, which is not a database.
    QVERIFY(WriteJunkFile(junk, QByteArray(4096, 'x')));

    f.env.dialogs().inputs << std::optional<QString>("739146");
    f.env.dialogs().fileNames << junk;
    f.env.dialogs().answers << MessYes;
    f.click("RecoverData");
    const QString said = f.env.dialogs().messages.last().text;
    QVERIFY2(said.startsWith("恢复失败！\n原因："), qPrintable(said));
    QCOMPARE(f.env.dialogs().messages.last().kind, int(MessError));
    // The register file is byte for byte as before, so the refusal came before anything was
    // overwritten.
    QCOMPARE(fileBytes(f.env.databasePath()), before);
    QCOMPARE(TableRows(f.env.dm(), "Sets"), rows);
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

void TestMaintenanceWindows::equipmentTicksItsRecordGroups() {
    TestEnv env;
    DataClearWindow window(env.dm());
    const auto box = [&window](int number) {
        return window.findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(number));
    };
    const auto ticked = [&] {
        QList<int> numbers;
        for (int number = 1; number <= 10; ++number) {
            if (box(number)->isChecked())
                numbers << number;
        }
        return numbers;
    };
    QCOMPARE(ticked(), QList<int>{});
    // Clicks at x 4, over the check indicator. Ticking box 1 also ticks 2 to 4.
    QTest::mouseClick(box(1), Qt::LeftButton, {}, QPoint(4, box(1)->height() / 2));
    QCOMPARE(ticked(), (QList<int>{1, 2, 3, 4}));
    box(3)->setChecked(false);
    QCOMPARE(ticked(), (QList<int>{1, 2, 4}));
    // Unticking 1 leaves 2 and 4 ticked, so only ticking cascades.
    box(1)->setChecked(false);
    QCOMPARE(ticked(), (QList<int>{2, 4}));
    // Button3 ticks all ten boxes, and Button4 clears them.
    QTest::mouseClick(window.findChild<QPushButton *>("Button3"), Qt::LeftButton);
    QCOMPARE(ticked().size(), 10);
    QTest::mouseClick(window.findChild<QPushButton *>("Button4"), Qt::LeftButton);
    QCOMPARE(ticked(), QList<int>{});
}

void TestMaintenanceWindows::clearingWindowEmptiesTheTickedGroups() {
    TestEnv env;
    Database &dm = env.dm();
    QVERIFY(dm.ExecuteSQL("insert into t_treecode (F_code, F_name, F_flag) values ('01', 'T', 'type')"));
    // Same code but a different F_flag, so the clear must go by flag rather than by code.
    QVERIFY(dm.ExecuteSQL("insert into t_treecode (F_code, F_name, F_flag) values ('01', 'D', 'depttype')"));
    DataClearWindow window(dm);
    window.show();
    // Group 8 clears the 'type' rows only, as the counts below show.
    window.findChild<QCheckBox *>("CheckBox8")->setChecked(true);
    const QString question = "数据清理，将删除所有列表框所选中的所有数据表的数据，\n"
                             "建议您在清理之前，备份当前数据，真的要清除当前数据吗？";

    // No leaves the data in place. Yes then clears it and keeps the window open.
    env.dialogs().answers << MessNo;
    QTest::mouseClick(window.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QVERIFY(env.dialogs().wasShown(question, MessQuestion));
    QCOMPARE(dm.GetSQLInt("select count(*) from t_treecode where F_flag = 'type'"), 1);

    env.dialogs().answers << MessYes;
    QTest::mouseClick(window.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    QVERIFY(env.dialogs().wasShown("数据清理成功！", MessInfo));
    QCOMPARE(dm.GetSQLInt("select count(*) from t_treecode where F_flag = 'type'"), 0);
    QCOMPARE(dm.GetSQLInt("select count(*) from t_treecode where F_flag = 'depttype'"), 1);
    QVERIFY(window.isVisible());
}

void TestMaintenanceWindows::clearingWindowSaysWhyItFailed() {
    TestEnv env;
    Database &dm = env.dm();
    QVERIFY(dm.ExecuteSQL("insert into Sets (F_code) values ('S1')"));
    // Another user holds the write lock past the busy wait.
    Database other;
    QVERIFY(other.connectTo(env.databasePath()));
    // A zero busy timeout on both connections makes the clear fail at once instead of waiting on
    // the lock.
    QVERIFY(other.ExecuteSQL("PRAGMA busy_timeout = 0"));
    QVERIFY(dm.ExecuteSQL("PRAGMA busy_timeout = 0"));
    QVERIFY(other.BeginTrans());
    DataClearWindow window(dm);
    window.findChild<QCheckBox *>("CheckBox1")->setChecked(true);
    env.dialogs().answers << MessYes;
    QTest::mouseClick(window.findChild<QPushButton *>("Button1"), Qt::LeftButton);
    const ScriptedDialogs::Message said = env.dialogs().messages.last();
    QCOMPARE(said.kind, int(MessError));
    QVERIFY2(said.text.startsWith("操作失败，请检查连接...\n原因："), qPrintable(said.text));
    // Once the lock is released, the row is still there, so the failed clear removed nothing.
    QVERIFY(other.RollbackTrans());
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets"), 1);
}

void TestMaintenanceWindows::compactionFromTheMainWindow() {
    MainWindowFixture f([](Database &dm) {
        QVERIFY(dm.ExecuteSQL("insert into Sets (F_code, F_name) values ('A1', '设备')"));
    });
    f.window->action("Action504")->trigger();
    QVERIFY(f.env.dialogs().wasShown("压缩数据库成功！", MessInfo));
    QVERIFY(f.env.dm().IsConnected());
    // After compaction the connection is open again and the main list still shows its row.
    QCOMPARE(f.window->QryMain().rowCount(), 1);
}

void TestMaintenanceWindows::compactionReportsADamagedRegister() {
    TestEnv env;
    // The file is damaged while disconnected and then reopened, so the connection succeeds over a
    // damaged register.
    env.dm().disconnect();
    DamageRegister(env.databasePath());
    QVERIFY(env.dm().connectTo(env.databasePath()));
    MainWindow window(env.dm());
    window.action("Action504")->trigger();
    // The list read afterwards may tell of the damage too; the compaction's own word comes first.
    const ScriptedDialogs::Message said = env.dialogs().messages.first();
    QCOMPARE(said.kind, int(MessError));
    QVERIFY2(said.text.startsWith("压缩数据库失败！\n原因：数据库文件已损坏"), qPrintable(said.text));
    QVERIFY(env.dm().IsConnected());
}

void TestMaintenanceWindows::networkDatabaseStoresTheFolder() {
    MainWindowFixture f([](Database &) {});
    const QString picked = f.env.path("share/other.db");
    f.env.dialogs().fileNames << picked;
    f.window->action("Action505")->trigger();
    // "ds" stores the folder of the picked file with a trailing separator, not the file itself.
    QCOMPARE(AppSettings::ConfigFile().readString("config", "ds"),
             AppPaths::folderWithSeparator(picked));
    QCOMPARE(f.env.dialogs().askedTitles.last(), QStringLiteral("连接网络数据库"));
    QVERIFY(f.env.dialogs().messages.isEmpty());
    // The register in use stays open.
    QCOMPARE(f.env.dm().databaseFile(), f.env.databasePath());

    // An empty file name, as from a cancelled picker, leaves "ds" as it was.
    f.env.dialogs().fileNames << QString();
    f.window->action("Action505")->trigger();
    QCOMPARE(AppSettings::ConfigFile().readString("config", "ds"),
             AppPaths::folderWithSeparator(picked));
}

void TestMaintenanceWindows::networkDatabaseSaysWhenItCannotRemember() {
    MainWindowFixture f([](Database &) {});
    f.env.dialogs().fileNames << f.env.path("share/zorbSETs.db");
    // Makes config writes fail with this reason. It is reset right after the action, so later
    // tests write normally.
    IniFile::failWritesForTesting("disk full");
    f.window->action("Action505")->trigger();
    IniFile::failWritesForTesting({});
    const ScriptedDialogs::Message said = f.env.dialogs().messages.last();
    QCOMPARE(said.kind, int(MessWarning));
    QVERIFY(said.text.contains("disk full"));
    // The failed write leaves "ds" empty, and the warning carries the reason.
    QVERIFY(AppSettings::ConfigFile().readString("config", "ds").isEmpty());
}

QTEST_MAIN(TestMaintenanceWindows)
#include "tst_maintenancewindows.moc"
