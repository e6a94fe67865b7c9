// Start-up: the database folder from Config.ini, the first run, the recovery dialog, the
// splash texts, window placement and the question before leaving the program.
#include "DamagedRegister.h"
#include "TestEnv.h"
#include "core/app/AppPaths.h"
#include "core/app/IniFile.h"
#include "core/app/AppSettings.h"
#include "gui/app/StartUp.h"
#include "gui/app/SplashScreen.h"
#include "core/data/SaveFailure.h"
#include "core/register/EquipmentStore.h"
#include "gui/register/MainWindow.h"
#include "gui/widgets/WindowPlacement.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

// QVERIFY in a helper only returns from the helper on failure, so the calling slot keeps running.
void writeConfig(const QString &key, const QString &value) {
    QVERIFY(AppSettings::ConfigFile().writeString("config", key, value));
}

// Reads the database folder as DataModuleCreate left it stored.
QString readDs() { return AppSettings::ConfigFile().readString("Config", "ds"); }

// `ds` names an empty folder; a sound register waits in another. Both folders, in that order.
std::pair<QString, QString> dsOnAFolderWithoutADatabase(TestEnv &env) {
    const QString empty = env.path("empty");
    QDir().mkpath(empty);
    // The value ends in a separator, the same form that recovery is expected to store.
    writeConfig("ds", empty + "/");
    const QString good = env.path("good");
    // The empty folder stays without a database. The good folder receives a copy under the name
    // the program looks for.
    TestEnv::copyEmptyDatabase(good + "/zorbSETs.db");
    return {empty, good};
}

QByteArray contentOf(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a content comparison fails rather
    // than erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot makes its own TestEnv. Dialogs are answered from the queues in env.dialogs()
// (fileNames, answers), and what was asked or said is checked afterwards through askedTitles,
// messages and unexpected.
class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void firstRunCreatesTheDefaultDatabase_data();
    void firstRunCreatesTheDefaultDatabase();
    void dsNamesTheDatabaseFolder_data();
    void dsNamesTheDatabaseFolder();
    void recoveryStoresTheFolderOfThePickedFile();
    void recoveryUsesThePickEvenWhenConfigCannotBeWritten();
    void recoveryAsksUntilCancelled();
    void splashTexts();
    void mainWindowFirstShow();
    void exitQuestion();
    void windowPlacement();
    void aRegisterThatCannotBeWrittenOpensReadOnly_data();
    void aRegisterThatCannotBeWrittenOpensReadOnly();
    void aReadOnlyRegisterThatNeedsAnUpgradeIsRefused();
    void aDamagedRegisterIsReportedAtStartUp();
};

// A first run comes in two forms: no Config.ini at all, or a ds of blanks only. Both must create
// the database in the default data folder.
void TestStartUp::firstRunCreatesTheDefaultDatabase_data() {
    QTest::addColumn<bool>("writeBlankDs");
    QTest::newRow("no Config.ini") << false;
    QTest::newRow("blank ds") << true;
}

void TestStartUp::firstRunCreatesTheDefaultDatabase() {
    QFETCH(bool, writeBlankDs);
    TestEnv env(TestEnv::WithoutDatabase);
    if (writeBlankDs)
        writeConfig("ds", "   ");
    // The splash is passed only so its final status can be checked; it is never shown.
    SplashScreen splash;
    QVERIFY(DataModuleCreate(env.dm(), &splash));
    QVERIFY(env.dm().IsConnected());
    QCOMPARE(env.dm().databaseFile(), env.path("data/zorbSETs.db"));
    // The new database already holds the admin operator.
    QCOMPARE(env.dm().GetSQLInt("select count(*) from OperList where F_Name = 'admin'"), 1);
    // No file dialog was opened, because a first run never asks for a database.
    QVERIFY(env.dialogs().askedTitles.isEmpty());
    QCOMPARE(splash.status(), QStringLiteral("连接成功，正在登录 ..."));
    // Config.ini exists afterwards only when the test wrote it, so the first run itself writes
    // none.
    QCOMPARE(QFile::exists(env.path("Config.ini")), writeBlankDs);
}

// The folder names include a blank and Chinese, no trailing separator, and quote, percent, hash
// and question mark, so ds must be used as a plain path.
void TestStartUp::dsNamesTheDatabaseFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("trailingSeparator");
    QTest::newRow("with separator") << "共享 folder" << true;
    QTest::newRow("without separator") << "share" << false;
    QTest::newRow("awkward name") << "it's 100% #1?" << true;
}

void TestStartUp::dsNamesTheDatabaseFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, trailingSeparator);
    TestEnv env(TestEnv::WithoutDatabase);
    const QString shared = env.path(folder);
    TestEnv::copyEmptyDatabase(QDir(shared).filePath("zorbSETs.db"));
    writeConfig("ds", trailingSeparator ? shared + "/" : shared);

    // A null splash must work as well.
    QVERIFY(DataModuleCreate(env.dm(), nullptr));
    // The folders are compared as absolute paths, so whether ds ends in a separator does not
    // matter.
    QCOMPARE(QFileInfo(env.dm().databaseFile()).absolutePath(), QDir(shared).absolutePath());
    // The default data folder is never made when ds names a working folder.
    QVERIFY(!QFile::exists(env.path("data")));
    QVERIFY(env.dialogs().askedTitles.isEmpty());
}

// The folder in `ds` lacks a database: nothing may be left there, the user points at a file of
// any name, and its folder (with the separator) is stored and opened.
void TestStartUp::recoveryStoresTheFolderOfThePickedFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    const auto [empty, good] = dsOnAFolderWithoutADatabase(env);
    // The picked file is empty text. Only its folder counts, so its name and content play no part.
    QFile(good + "/notes.txt").open(QIODevice::WriteOnly);
    // This is the answer to the one file dialog the recovery opens.
    env.dialogs().fileNames << good + "/notes.txt";

    QVERIFY(DataModuleCreate(env.dm(), nullptr));
    QCOMPARE(env.dialogs().askedTitles, QStringList({"连接网络数据库"}));
    // The folder is stored absolute, with a trailing slash.
    QCOMPARE(readDs(), QDir(good).absolutePath() + "/");
    // The database opened is zorbSETs.db in the picked folder, not the picked file itself.
    QCOMPARE(env.dm().databaseFile(), QDir(good).absolutePath() + "/zorbSETs.db");
    // The folder that lacked a database must stay empty, so no new database is created there.
    QVERIFY(QDir(empty).isEmpty());
    QVERIFY(!QFile::exists(env.path("data")));
    // One message, naming the missing file in native separators and then giving the reason.
    QCOMPARE(env.dialogs().messageTexts(),
             QStringList{QStringLiteral("无法打开数据库“%1”，请选择数据库文件。\n原因：文件不存在。")
                             .arg(QDir::toNativeSeparators(empty + "/zorbSETs.db"))});
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

// A junk file stands under the database name. The first pick is a folder with no database, and the
// second dialog is cancelled, so DataModuleCreate returns false.
void TestStartUp::recoveryAsksUntilCancelled() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString broken = env.path("broken");
    QVERIFY(QDir().mkpath(broken));
    QVERIFY(WriteJunkFile(broken + "/zorbSETs.db", "not a database at all"));
    writeConfig("ds", broken + "/");
    const QString elsewhere = env.path("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // The empty name is the cancelled second dialog.
    env.dialogs().fileNames << elsewhere + "/anything.db" << QString();

    SplashScreen splash;
    // The splash is shown so the test can check it is hidden once start-up gives up.
    splash.show();
    QVERIFY(!DataModuleCreate(env.dm(), &splash));
    QVERIFY(!env.dm().IsConnected());
    QCOMPARE(env.dialogs().askedTitles, QStringList({"连接网络数据库", "连接网络数据库"}));
    // ds holds the folder of the first pick, even though no database could be opened there.
    QCOMPARE(readDs(), QDir(elsewhere).absolutePath() + "/");
    // No database is created in the picked folder.
    QVERIFY(QDir(elsewhere).isEmpty());
    // The damaged file is left exactly as it was.
    QCOMPARE(contentOf(broken + "/zorbSETs.db"), QByteArray("not a database at all"));
    QVERIFY(!splash.isVisible());
    // Each time the user is told why before being asked for another file.
    QCOMPARE(env.dialogs().messages.size(), 2);
    QVERIFY(env.dialogs().messages[0].text.endsWith(QStringLiteral("原因：该文件不是数据库文件，或已损坏。")));
    QVERIFY(env.dialogs().messages[1].text.endsWith(QStringLiteral("原因：文件不存在。")));
    // The second message, for the missing file, is a warning.
    QCOMPARE(env.dialogs().messages[1].kind, int(MessWarning));
}

void TestStartUp::splashTexts() {
    SplashScreen splash;
    // The splash has a fixed size and frameless window. setStatus replaces the text exactly, dots
    // included.
    QCOMPARE(splash.size(), QSize(470, 294));
    QCOMPARE(splash.status(), QStringLiteral("系统正在启动，请稍候 ....."));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    splash.setStatus("连接成功，正在登录 .....");
    QCOMPARE(splash.status(), QStringLiteral("连接成功，正在登录 ....."));
}

void TestStartUp::mainWindowFirstShow() {
    TestEnv env;
    // An ibak written before the window is made has reached AppSettings::BackupPolicy by the check
    // below.
    writeConfig("ibak", "2");
    AppSettings::CurrentOperator = "admin";
    MainWindow window(env.dm());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The trailing blank belongs to the expected title.
    QCOMPARE(window.windowTitle(), QStringLiteral("檀昕设备管理软件 v2.05(企业版) "));
    // Status panels 1 and 3 each begin with a blank. Panel 3 must hold a date and time as
    // yyyy-MM-dd hh:mm:ss.
    QCOMPARE(window.statusPanelText(1), QStringLiteral(" admin"));
    QVERIFY(QRegularExpression("^ \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                .match(window.statusPanelText(3))
                .hasMatch());
    QCOMPARE(AppSettings::BackupPolicy, 2);
    // Yes is queued for the exit question that close asks, so the window can close.
    env.dialogs().answers << MessYes;
    window.close();
}

// Every close, through close() or Escape, asks the same question. No keeps the window, Yes closes
// it, and the message count rises by one each time.
void TestStartUp::exitQuestion() {
    TestEnv env;
    MainWindow window(env.dm());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString question = QStringLiteral("真的要退出“檀昕设备管理软件 ”软件吗？");

    env.dialogs().answers << MessNo;
    // close() returns false while the answer is No.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(env.dialogs().wasShown(question, MessQuestion));

    env.dialogs().answers << MessNo;
    // Escape takes the same path as close and asks again.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QCOMPARE(env.dialogs().messages.size(), 2);

    env.dialogs().answers << MessYes;
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(env.dialogs().messages.size(), 3);
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

// All three dialogs share the object name DlgSample. Under mode 1 the first is centred on its
// parent, and the next gets the geometry the first had when hidden. Mode 0 does not give that
// geometry.
void TestStartUp::windowPlacement() {
    TestEnv env(TestEnv::WithoutDatabase);
    QWidget parent;
    parent.setGeometry(100, 100, 800, 600);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QPoint parentCentre = parent.frameGeometry().center();
    {
        QDialog dialog(&parent);
        dialog.setObjectName("DlgSample");
        dialog.resize(200, 100);
        DispFormPos(&dialog, 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Within 4 pixels summed over both axes, which allows for frame and rounding differences.
        QVERIFY((dialog.frameGeometry().center() - parentCentre).manhattanLength() <= 4);
        dialog.setGeometry(30, 40, 250, 120);
        // The geometry at the moment of hiding is the one the next dialog of this name must get.
        dialog.hide();
    }
    QDialog again(&parent);
    again.setObjectName("DlgSample");
    DispFormPos(&again, 1);
    QCOMPARE(again.geometry(), QRect(30, 40, 250, 120));

    QDialog otherMode(&parent);
    otherMode.setObjectName("DlgSample");
    otherMode.resize(200, 100);
    DispFormPos(&otherMode, 0);
    // Under mode 0 the stored geometry is not applied.
    QVERIFY(otherMode.geometry() != QRect(30, 40, 250, 120));
}

// Config.ini cannot be written (a read-only folder, a full disk): the picked database is used
// for this run, the user is told that it could not be remembered and why, and the dialog does
// not come back.
void TestStartUp::recoveryUsesThePickEvenWhenConfigCannotBeWritten() {
    TestEnv env(TestEnv::WithoutDatabase);
    const auto [empty, good] = dsOnAFolderWithoutADatabase(env);
    env.dialogs().fileNames << good + "/zorbSETs.db";
    // Every IniFile write fails with this reason until the guard clears it. The guard runs even
    // when a check below returns early.
    IniFile::failWritesForTesting(QStringLiteral("磁盘已满"));
    const auto writable = qScopeGuard([] { IniFile::failWritesForTesting(QString()); });

    QVERIFY(DataModuleCreate(env.dm(), nullptr));
    QCOMPARE(env.dialogs().askedTitles, QStringList({"连接网络数据库"}));
    QCOMPARE(env.dm().databaseFile(), QDir(good).absolutePath() + "/zorbSETs.db");
    // ds keeps the old empty folder, because the write failed.
    QCOMPARE(readDs(), empty + "/");
    QCOMPARE(env.dialogs().messages.size(), 2); // why ds failed, then why it was not kept
    QCOMPARE(env.dialogs().messages[1].kind, int(MessWarning));
    QVERIFY(env.dialogs().messages[1].text.contains(QStringLiteral("无法在 Config.ini 中记住")));
    QVERIFY(env.dialogs().messages[1].text.endsWith(QStringLiteral("原因：磁盘已满")));
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

// One row makes the database file unwritable and the other its whole folder. Each row has its own
// reason text, filled in with the blocked path.
void TestStartUp::aRegisterThatCannotBeWrittenOpensReadOnly_data() {
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << false << QStringLiteral("数据库文件“%1”是只读的。");
    QTest::newRow("read-only folder") << true << QStringLiteral("数据库所在的文件夹“%1”不允许写入。");
}

// Said at start-up, with the reason, rather than at the first failed save: the window offers
// no command that changes data, and a save that is tried all the same names the cause.
void TestStartUp::aRegisterThatCannotBeWrittenOpensReadOnly() {
    QFETCH(bool, wholeFolder);
    QFETCH(QString, reason);
    TestEnv env(TestEnv::WithoutDatabase);
    const QString shared = env.path("shared");
    const QString database = shared + "/zorbSETs.db";
    TestEnv::copyEmptyDatabase(database);
    writeConfig("ds", shared + "/");
    // The path made unwritable is the one the reason must name.
    const QString blocked = wholeFolder ? shared : database;
    UnwritablePath unwritable(blocked);
    if (!unwritable.isActive())
        QSKIP("this machine cannot make a file unwritable");

    QVERIFY(DataModuleCreate(env.dm(), nullptr));
    // Opening succeeds, but in read-only mode.
    QVERIFY(env.dm().isReadOnly());
    const QString expectedReason = reason.arg(QDir::toNativeSeparators(blocked));
    QCOMPARE(env.dialogs().messageTexts(),
             QStringList{QStringLiteral("数据库“%1”只能读取，本次运行不能保存任何修改。\n原因：%2")
                             .arg(QDir::toNativeSeparators(database), expectedReason)});
    // Reading still works on a read-only database.
    QCOMPARE(env.dm().GetSQLInt("select count(*) from OperList where F_Name = 'admin'"), 1);

    EquipmentRecord item;
    item.code = "RO-1";
    item.name = "只读";
    // A save returns Refused, and SaveFailureCause names the read-only file as the cause.
    QCOMPARE(SaveEquipment(env.dm(), item, std::nullopt).status, EquipmentSave::Refused);
    QCOMPARE(SaveFailureCause(env.dm()), QStringLiteral("原因：数据库文件是只读的，不能保存。"));

    MainWindow window(env.dm());
    // Each listed command is disabled, and its tooltip says the database is read-only.
    for (const char *name : {"Action201", "Action202", "Action203", "Action207", "Action901"}) {
        QVERIFY2(!window.action(name)->isEnabled(), name);
        QVERIFY(window.action(name)->toolTip().contains("数据库只读"));
    }
    QVERIFY(window.action("Action204")->isEnabled()); // sorting changes nothing stored
    // The read-only panel is visible within the window.
    QVERIFY(window.findChild<QLabel *>("ReadOnlyPanel")->isVisibleTo(&window));
}

// Opening would have to add the newer columns first, which a read-only file cannot take.
void TestStartUp::aReadOnlyRegisterThatNeedsAnUpgradeIsRefused() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("old/zorbSETs.db");
    TestEnv::copyEmptyDatabase(path);
    {
        // A separate Database in its own scope sets user_version to 2. It closes before the file
        // is made unwritable.
        Database dm;
        QVERIFY(dm.connectTo(path));
        QVERIFY(dm.ExecuteSQL("pragma user_version = 2"));
    }
    UnwritablePath unwritable(path);
    if (!unwritable.isActive())
        QSKIP("this machine cannot make a file unwritable");
    QString error;
    // connectTo fails here instead of opening read-only.
    QVERIFY(!env.dm().connectTo(path, &error));
    QVERIFY2(error.startsWith(QStringLiteral("数据库需要升级到本程序的版本，但不能写入：")), qPrintable(error));
}

// Pages of the items overwritten: the register still opens, but the user learns at once that it
// is damaged, not from a list that stops short.
void TestStartUp::aDamagedRegisterIsReportedAtStartUp() {
    TestEnv env(TestEnv::WithoutDatabase);
    // The default data folder, where a first run puts the database when no ds is set.
    const QString path = AppPaths::databaseFileIn(AppPaths::defaultDataFolder());
    TestEnv::copyEmptyDatabase(path);
    QVERIFY(DataModuleCreate(env.dm(), nullptr));
    QVERIFY(env.dialogs().messages.isEmpty()); // a sound register opens without a word
    // Disconnecting first makes the next DataModuleCreate open the damaged file afresh.
    env.dm().disconnect();
    DamageRegister(path);
    // Still true: a damaged register opens and is reported, not refused.
    QVERIFY(DataModuleCreate(env.dm(), nullptr));
    const QStringList said = env.dialogs().messageTexts();
    // Exactly one message: the advice first, then the reason.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(
                 QStringLiteral("数据库文件已损坏，请用“压缩修复数据库”检查修复或恢复备份。\n原因：")),
             qPrintable(said.first()));
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
