/*
 * Checks the register's backup, restore and data-clearing routines against a temporary database
 * that TestEnv provides. Automatic backups are tested against a day policy and a folder stored in
 * the register, with the dialog stub scripted to answer folder questions. Snapshots are taken
 * while a second raw sqlite3 connection changes the same file: either the Writer thread or a
 * transaction held open. The copy's row counts or values then show whether it holds one committed
 * state. Restore and clearing tests compare rows, file hashes and folder listings before and
 * after, to show that a failure leaves everything as it was.
 */
#include "DamagedRegister.h"
#include "TestEnv.h"
#include "core/data/Database.h"
#include "core/maintenance/Backup.h"
#include "core/maintenance/DataClearing.h"
#include "core/schema/DatabaseFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <sqlite3.h>

#include <atomic>

namespace {

// A file that cannot be opened yields an empty array instead of a hash. Callers compare whole
// hashes to detect any change to a file's bytes.
QByteArray fileHash(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Opens a separate connection, so the count reflects what the file on disk holds rather than what
// env.dm() sees. A return of -1 marks a file that could not be connected.
int itemCountIn(const QString &path) {
    Database dm;
    if (!dm.connectTo(path))
        return -1;
    return dm.GetSQLInt("select count(*) from Sets");
}

// The code is bound as a parameter while the name is fixed. The result is ExecuteSQL's success, so
// tests can wrap the call in QVERIFY.
bool addItem(Database &dm, const QString &code) {
    return dm.ExecuteSQL(SqlStatement("insert into Sets (F_code, F_name) values (?, '设备')", {code}));
}

// Another program on the register: commits items ten at a time until told to stop.
class Writer : public QThread {
public:
    // Writes through the raw sqlite3 API, not Database, so it competes for the file's locks the
    // way a separate program would.
    explicit Writer(QString path) : m_path(std::move(path)) {}
    // The test polls this to wait until some batches are committed before it starts copying.
    std::atomic<int> batches{0};
    // Any failed open or batch counts here, and the snapshot test requires it to stay 0.
    std::atomic<int> failures{0};
    // Read once per loop pass, so the thread stops only after the batch in progress finishes.
    std::atomic<bool> stop{false};

protected:
    // If the open fails, the handle is still closed, since sqlite3_open_v2 may hand one back even
    // on failure.
    void run() override {
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK) {
            ++failures;
            sqlite3_close(db);
            return;
        }
        // Lets a batch wait up to 5000 ms for a lock the snapshot holds, instead of failing at
        // once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 5000);
        // BEGIN IMMEDIATE takes the write lock before inserting. The recursive CTE yields i = 1 to
        // 10, so each commit adds exactly ten 'W' rows. Each row gets a 500-character zero-padded
        // memo (i = 3 gives 499 zeros then 3), which makes every batch span several pages.
        const char *batch =
            "BEGIN IMMEDIATE;"
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 10) "
            "insert into Sets (F_code, F_name, F_memo1) select 'W', '设备', "
            "printf('%0500d', i) from n;"
            "COMMIT;";
        while (!stop) {
            if (sqlite3_exec(db, batch, nullptr, nullptr, nullptr) == SQLITE_OK) {
                ++batches;
            } else {
                ++failures;
                // A failed batch can leave its transaction open; without the rollback, the next
                // BEGIN would fail too.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        sqlite3_close(db);
    }

private:
    QString m_path;
};

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    void automaticBackupFollowsPolicy_data();
    void automaticBackupFollowsPolicy();
    void automaticBackupRunsOnceADay();
    void automaticBackupAsksForAMissingFolder();
    void snapshotIsSoundWhileAnotherConnectionWrites_data();
    void snapshotIsSoundWhileAnotherConnectionWrites();
    void snapshotLeavesOutWhatAnotherUserHasNotCommitted();
    void snapshotEndsWhenAnotherUserCommitsBetweenEveryStep();
    void damagedRegisterIsNotBackedUp();
    void restoreReplacesTheDatabaseAndKeepsTheOldOne();
    void restoreRefusesWhatIsNoSoundRegister_data();
    void restoreRefusesWhatIsNoSoundRegister();
    void clearingEmptiesOnlyTheTickedGroups_data();
    void clearingEmptiesOnlyTheTickedGroups();
    void aFailedClearingEmptiesNothing();
};

// Policy codes, as the row names show: 0 none, 1 every start, 2 Mondays, 3 first of the month.
// Code 7 falls outside them and must make no backup. Each policy is tried on a day that matches it
// and on a day that does not.
void TestBackup::automaticBackupFollowsPolicy_data() {
    QTest::addColumn<int>("policy");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("expected");
    const QDate monday(2026, 12, 14);
    const QDate firstOfMonth(2026, 12, 1); // a Tuesday
    QTest::newRow("none, on a Monday") << 0 << monday << false;
    QTest::newRow("none, on the 1st") << 0 << firstOfMonth << false;
    QTest::newRow("every start, any day") << 1 << QDate(2026, 12, 17) << true;
    QTest::newRow("Mondays, on a Monday") << 2 << monday << true;
    QTest::newRow("Mondays, on a Tuesday") << 2 << monday.addDays(1) << false;
    QTest::newRow("Mondays, on a Sunday") << 2 << monday.addDays(-1) << false;
    QTest::newRow("first of month, on the 1st") << 3 << firstOfMonth << true;
    QTest::newRow("first of month, on the 2nd") << 3 << firstOfMonth.addDays(1) << false;
    QTest::newRow("first of month, on a Monday") << 3 << monday << false;
    QTest::newRow("unknown policy") << 7 << monday << false;
}

// A backup, when made, is named dp, then the date as yyyyMMdd, then .back. It must be the only
// file in the stored folder. No dialog appears because the folder already exists.
void TestBackup::automaticBackupFollowsPolicy() {
    QFETCH(int, policy);
    QFETCH(QDate, today);
    QFETCH(bool, expected);
    TestEnv env;
    const QString folder = env.path("bak");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(Backup::storeFolder(env.dm(), folder));

    QCOMPARE(AutoBackup(env.dm(), policy, today), expected);
    const QString file = QDir(folder).filePath(
        QStringLiteral("dp%1.back").arg(today.toString(QStringLiteral("yyyyMMdd"))));
    QCOMPARE(QFile::exists(file), expected);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), expected ? 1 : 0);
    if (expected)
        QVERIFY(DatabaseFile::isRegisterDatabase(file));
    QVERIFY(env.dialogs().messages.isEmpty());
}

// Later starts on the same day find today's file and leave it as the first start wrote it.
void TestBackup::automaticBackupRunsOnceADay() {
    TestEnv env;
    const QString folder = env.path("bak");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(Backup::storeFolder(env.dm(), folder));
    // The register holds no items at this point, so the first backup has zero rows.
    const QDate first(2027, 2, 1);
    QVERIFY(AutoBackup(env.dm(), Backup::FirstOfMonth, first));
    const QString file = Backup::fileFor(folder, first);
    const QByteArray written = fileHash(file);
    QVERIFY(addItem(env.dm(), "later"));

    // Today's file already exists, so the call returns false. The unchanged hash and the count of
    // 0 show the item added afterwards never reached the file.
    QVERIFY(!AutoBackup(env.dm(), Backup::FirstOfMonth, first));
    QCOMPARE(fileHash(file), written);
    QCOMPARE(itemCountIn(file), 0);
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestBackup::automaticBackupAsksForAMissingFolder() {
    TestEnv env;
    // Two levels of this path do not exist yet, so AutoBackup has to ask before creating them.
    const QString folder = env.path("a/b/bak");
    QVERIFY(Backup::storeFolder(env.dm(), folder));
    const QString question = QStringLiteral("当前目录%1 不存在，是否创建！").arg(folder);

    // The dialog stub hands out queued answers in order. After a No, not even the top folder "a"
    // may exist.
    env.dialogs().answers << MessNo;
    QVERIFY(!AutoBackup(env.dm(), Backup::EveryStart, QDate(2026, 12, 13)));
    QVERIFY(env.dialogs().wasShown(question, MessQuestion));
    QVERIFY(!QFileInfo::exists(env.path("a")));

    // After a Yes, the whole nested path is created and the backup is written.
    env.dialogs().answers << MessYes;
    QVERIFY(AutoBackup(env.dm(), Backup::EveryStart, QDate(2026, 12, 13)));
    QVERIFY(QFile::exists(QDir(folder).filePath("dp20261213.back")));

    // A folder that cannot be made (a file stands in its way) is said and nothing written.
    QVERIFY(WriteJunkFile(env.path("file"), "x"));
    // Creation fails here because "file" is a regular file, not a folder. An error dialog replaces
    // the question, and no answer may go unused or unexpected.
    QVERIFY(Backup::storeFolder(env.dm(), env.path("file/bak")));
    env.dialogs().answers << MessYes;
    QVERIFY(!AutoBackup(env.dm(), Backup::EveryStart, QDate(2026, 12, 13)));
    QVERIFY(env.dialogs().wasShown(
        QStringLiteral("目录%1 创建失败,请检测路径是否合法!").arg(env.path("file/bak")),
        MessError));
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

bool useJournalMode(Database &dm, const QString &mode) {
    return dm.GetSQLValue(SqlStatement(QStringLiteral("PRAGMA journal_mode = %1").arg(mode))) == mode;
}

void TestBackup::snapshotIsSoundWhileAnotherConnectionWrites_data() {
    QTest::addColumn<QString>("journalMode");
    QTest::newRow("the file holds every commit") << "delete";
    QTest::newRow("commits in a write-ahead log") << "wal";
}

// The writer commits ten items at a time, so a consistent copy holds a multiple of ten. In WAL mode
// steps of one page let the writer in between them, which makes the copy start again.
void TestBackup::snapshotIsSoundWhileAnotherConnectionWrites() {
    // The scope guard stops and joins the writer even when a QVERIFY returns early. Without it,
    // the QThread would be destroyed while still running.
    QFETCH(QString, journalMode);
    TestEnv env;
    QVERIFY(useJournalMode(env.dm(), journalMode));
    Writer writer(env.databasePath());
    writer.start();
    const auto stopWriter = qScopeGuard([&writer] {
        writer.stop = true;
        writer.wait();
    });
    // Waiting for three batches guarantees at least 30 rows in every copy. The loop also exits if
    // the writer has already failed, so the test does not spin forever.
    while (writer.batches < 3 && writer.failures == 0)
        QThread::yieldCurrentThread();
    for (int round = 0; round < 2; ++round) {
        const QString target = env.path(QStringLiteral("copy%1.back").arg(round));
        const Backup::Outcome outcome = Backup::snapshot(env.dm(), target, 1);
        QVERIFY2(outcome.ok, qPrintable(outcome.cause));
        QVERIFY(DatabaseFile::isRegisterDatabase(target));
        const int items = itemCountIn(target);
        QVERIFY(items >= 30);
        QCOMPARE(items % 10, 0);
        // No file with the .part suffix may remain after a successful snapshot.
        QVERIFY(!QFile::exists(target + ".part"));
    }
    writer.stop = true;
    writer.wait();
    // Zero failures show the writer was never locked out for longer than its 5000 ms busy timeout
    // while the copies ran.
    QCOMPARE(writer.failures.load(), 0);
}

// A user in the middle of a transaction keeps its changes out of the file until it commits, and
// the copy does not wait for that commit.
void TestBackup::snapshotLeavesOutWhatAnotherUserHasNotCommitted() {
    TestEnv env;
    QVERIFY(InsertItem(env.dm(), {{"F_code", "KEPT"}, {"F_name", "原"}}));
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(env.databasePath().toUtf8().constData(), &other,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    // The guard closes the second connection even when a check fails first.
    const auto closeOther = qScopeGuard([other] { sqlite3_close(other); });
    sqlite3_busy_timeout(other, 5000);
    // BEGIN IMMEDIATE leaves this connection holding the write lock, with an uncommitted insert
    // and update. The snapshot has to succeed while that transaction is open.
    QCOMPARE(sqlite3_exec(other,
                          "BEGIN IMMEDIATE; insert into Sets (F_code, F_name) values "
                          "('PENDING', '设备'); update Sets set F_name = '改' where F_code = 'KEPT'",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);

    const QString target = env.path("dp20261213.back");
    const Backup::Outcome outcome = Backup::snapshot(env.dm(), target);
    QVERIFY2(outcome.ok, qPrintable(outcome.cause));
    // The commit succeeding here shows the snapshot released everything it held. The final check
    // confirms PENDING really did reach the register after the copy was taken.
    QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);

    Database copy;
    QVERIFY(copy.connectTo(target));
    QCOMPARE(copy.GetSQLInt("select count(*) from Sets where F_code = 'PENDING'"), 0);
    QCOMPARE(copy.GetSQLValue(SqlStatement("select F_name from Sets where F_code = 'KEPT'")),
             QStringLiteral("原"));
    QCOMPARE(env.dm().GetSQLInt("select count(*) from Sets where F_code = 'PENDING'"), 1);
}

// In WAL mode another user committing between every step restarts the copy each time; the copy
// must still come to an end (by then taking the rest in one step) and hold what the register holds.
void TestBackup::snapshotEndsWhenAnotherUserCommitsBetweenEveryStep() {
    TestEnv env;
    QVERIFY(useJournalMode(env.dm(), QStringLiteral("wal")));
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(env.databasePath().toUtf8().constData(), &other,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    const auto closeOther = qScopeGuard([other] { sqlite3_close(other); });
    // Changes that never grow the file, so no step finds more pages to copy than the one before.
    QVERIFY(InsertItem(env.dm(), {{"F_code", "U"}}));
    int commits = 0;
    const QString target = env.path("dp20261213.back");
    // The callback runs during the copy and commits an update each time. The cap of 1000 lets a
    // copy that keeps restarting end in a test failure rather than a hang.
    const Backup::Outcome outcome = Backup::snapshot(env.dm(), target, 1, [&](int) {
        // A copy that never ends would keep the test here; after this many it fails instead.
        if (commits < 1000 &&
            sqlite3_exec(other, "update Sets set F_SZ2 = F_SZ2 + 1", nullptr, nullptr,
                         nullptr) == SQLITE_OK)
            ++commits;
    });
    QVERIFY2(outcome.ok, qPrintable(outcome.cause));
    // At least three commits show the copy went through several steps.
    QVERIFY(commits >= 3);
    QVERIFY2(commits < 1000, "the copy kept starting again");
    Database copy;
    QVERIFY(copy.connectTo(target));
    // Each successful commit adds one to F_SZ2. The copy's value therefore matching commits shows
    // that no commit made during the copy was lost.
    QCOMPARE(copy.GetSQLInt("select F_SZ2 from Sets where F_code = 'U'"), commits);
}

void TestBackup::damagedRegisterIsNotBackedUp() {
    TestEnv env;
    // Disconnecting first keeps an open connection from holding the file while DamageRegister
    // changes it. Reconnecting still succeeds although the file is damaged.
    env.dm().disconnect();
    DamageRegister(env.databasePath());
    QVERIFY(env.dm().connectTo(env.databasePath()));
    const QString target = env.path("dp20261213.back");
    // Stands for an earlier backup under the same name. Its size after the failed snapshot shows
    // it was left as it was.
    QVERIFY(WriteJunkFile(target, "an earlier backup"));

    const Backup::Outcome outcome = Backup::snapshot(env.dm(), target);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.cause.contains(QStringLiteral("损坏")), qPrintable(outcome.cause));
    QCOMPARE(QFile(target).size(), qint64(strlen("an earlier backup")));
    QVERIFY(!QFile::exists(target + ".part"));
}

void TestBackup::restoreReplacesTheDatabaseAndKeepsTheOldOne() {
    TestEnv env;
    Database &dm = env.dm();
    QVERIFY(addItem(dm, "before"));
    const QString backup = env.path("dp20261213.back");
    QVERIFY(Backup::snapshot(dm, backup).ok);
    QVERIFY(addItem(dm, "after"));

    QString kept;
    // The time 04:05:06 appears as -040506 in the name of the kept file.
    const QDateTime now(QDate(2026, 12, 13), QTime(4, 5, 6));
    const Backup::Outcome outcome = Backup::restore(dm, backup, now, &kept);
    QVERIFY2(outcome.ok, qPrintable(outcome.cause));
    QVERIFY(dm.IsConnected());
    // Only the item from before the backup remains; "after" went away with the replaced file.
    QCOMPARE(TableRows(dm, "Sets").size(), 1);
    QCOMPARE(dm.GetSQLValue("select F_code from Sets"), QStringLiteral("before"));
    QCOMPARE(QFileInfo(kept).fileName(), QStringLiteral("zorbSETs-20261213-040506.db"));
    QCOMPARE(QFileInfo(kept).dir(), QFileInfo(env.databasePath()).dir());
    // The kept file is the old database itself and still holds both items.
    QCOMPARE(itemCountIn(kept), 2);
    QVERIFY(QFile::exists(backup));
    // The restored register takes changes again.
    QVERIFY(addItem(dm, "again"));
}

void TestBackup::restoreRefusesWhatIsNoSoundRegister_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("junk") << "junk";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("database of another program") << "foreign";
    QTest::newRow("damaged register") << "damaged";
}

void TestBackup::restoreRefusesWhatIsNoSoundRegister() {
    QFETCH(QString, kind);
    TestEnv env;
    Database &dm = env.dm();
    QVERIFY(addItem(dm, "kept"));
    const QString file = env.path("bad.back");
    // The "missing" kind writes nothing, so restore is given a path with no file behind it.
    if (kind == "junk") {
        QVERIFY(WriteJunkFile(file, QByteArray(8192, 'j')));
    } else if (kind == "empty") {
        QVERIFY(WriteJunkFile(file, QByteArray()));
    } else if (kind == "foreign") {
        sqlite3 *db = nullptr;
        // sqlite3_open creates the file. The result is a valid SQLite database that lacks the
        // register's tables.
        QCOMPARE(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "create table other (x)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    } else if (kind == "damaged") {
        // A proper empty register that is then damaged, so only a soundness check can refuse it.
        TestEnv::copyEmptyDatabase(file);
        DamageRegister(file);
    }
    const QStringList rows = TableRows(dm, "Sets");
    const QByteArray before = fileHash(env.databasePath());
    // Listing the database folder before and after shows a refused restore leaves no kept copy or
    // other stray file behind.
    const QStringList filesBefore = QDir(QFileInfo(env.databasePath()).path()).entryList(QDir::Files);

    const Backup::Outcome outcome = Backup::restore(dm, file, QDateTime::currentDateTime());
    QVERIFY(!outcome.ok);
    QVERIFY(!outcome.cause.isEmpty());
    QVERIFY(dm.IsConnected());
    QCOMPARE(TableRows(dm, "Sets"), rows);
    QCOMPARE(fileHash(env.databasePath()), before);
    QCOMPARE(QDir(QFileInfo(env.databasePath()).path()).entryList(QDir::Files), filesBefore);
}

namespace {

// A table's index in this list is the group number passed to DataClearing::clear. "type" and
// "depttype" are not tables but F_flag values in t_treecode, as groupRows shows.
const QStringList ClearedTables = {"Sets", "t_setREC", "t_imageREC", "t_fileREC", "t_wxREC",
                                   "t_dbREC", "t_ysREC", "type", "depttype", "t_code"};

// One row in each group, and the rows no clearing touches.
void seedEveryGroup(Database &dm) {
    // The untouched tables get no rows here; untouchedRows captures whatever TestEnv's database
    // already holds in them.
    const QStringList statements = {
        "insert into Sets (F_code, F_name) values ('S1', '设备')",
        "insert into t_setREC (F_mainID, F_code) values (1, 'A1')",
        "insert into t_imageREC (F_mainID, F_FileName) values (1, 'p')",
        "insert into t_fileREC (F_mainID, F_FileName) values (1, 'f')",
        "insert into t_wxREC (F_mainID, F_SETcode) values (1, 'S1')",
        "insert into t_dbREC (F_mainID, F_SETcode) values (1, 'S1')",
        "insert into t_ysREC (F_mainID, F_SETcode) values (1, 'S1')",
        "insert into t_treecode (F_code, F_name, F_flag) values ('01', 'T', 'type')",
        "insert into t_treecode (F_code, F_name, F_flag) values ('01', 'D', 'depttype')",
        "insert into t_code (F_type, F_name) values ('useemp', '张三')"};
    for (const QString &statement : statements)
        QVERIFY(dm.ExecuteSQL(SqlStatement(statement)));
}

int groupRows(Database &dm, const QString &table) {
    // Groups 7 and 8 share t_treecode, so they are counted by flag. The other names are put into
    // the SQL directly, because a placeholder cannot name a table.
    if (table == "type" || table == "depttype")
        return dm.GetSQLInt(
            SqlStatement("select count(*) from t_treecode where F_flag = ?", {table}));
    return dm.GetSQLInt(SqlStatement(QStringLiteral("select count(*) from %1").arg(table)));
}

// Joins the rows of every table that no group covers, so one string comparison shows clearing left
// them alone.
QString untouchedRows(Database &dm) {
    QStringList all;
    for (const char *table : {"OperList", "OperLimit", "LogRec", "cfg_Grid", "cfg_import", "SysInfo"})
        all << TableRows(dm, table);
    return all.join('\n');
}

} // namespace

// Numbers index ClearedTables. For example, {7} empties the type rows but keeps the depttype rows
// in the same table.
void TestBackup::clearingEmptiesOnlyTheTickedGroups_data() {
    QTest::addColumn<QList<int>>("ticked");
    QTest::newRow("nothing") << QList<int>{};
    QTest::newRow("items only: their records stay") << QList<int>{0};
    QTest::newRow("types, not departments") << QList<int>{7};
    QTest::newRow("departments and codes") << QList<int>{8, 9};
    QTest::newRow("the event groups") << QList<int>{4, 5, 6};
    QTest::newRow("all ten") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

void TestBackup::clearingEmptiesOnlyTheTickedGroups() {
    QFETCH(QList<int>, ticked);
    TestEnv env;
    Database &dm = env.dm();
    seedEveryGroup(dm);
    QCOMPARE(DataClearing::groups().size(), ClearedTables.size());
    const QString untouched = untouchedRows(dm);

    QVERIFY(DataClearing::clear(dm, ticked));
    // For each group, exactly one of "rows remain" and "ticked" must hold. For group 0 ticked,
    // Sets is empty, so false != true passes.
    for (int group = 0; group < ClearedTables.size(); ++group)
        QVERIFY2((groupRows(dm, ClearedTables[group]) > 0) != ticked.contains(group),
                 qPrintable(ClearedTables[group]));
    QCOMPARE(untouchedRows(dm), untouched);
}

// The last group's statement fails: the groups emptied before it come back.
void TestBackup::aFailedClearingEmptiesNothing() {
    TestEnv env;
    Database &dm = env.dm();
    seedEveryGroup(dm);
    // The trigger aborts any delete from t_code, which is group 9 and the last group. The failure
    // therefore comes after groups 0 to 8 were already emptied.
    QVERIFY(dm.ExecuteSQL("create trigger refuse before delete on t_code "
                          "begin select raise(abort, 'refused'); end"));

    QVERIFY(!DataClearing::clear(dm, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Rows remaining in every group show that the earlier deletes were rolled back together.
    for (const QString &table : ClearedTables)
        QVERIFY2(groupRows(dm, table) > 0, qPrintable(table));
    QVERIFY(dm.lastError().contains("refused"));
    // The connection is not left inside a transaction.
    QVERIFY(addItem(dm, "after"));
    // A second connection sees two Sets rows, S1 and "after". This shows addItem was committed
    // rather than held in a leftover transaction.
    Database other;
    QVERIFY(other.connectTo(env.databasePath()));
    QCOMPARE(other.GetSQLInt("select count(*) from Sets"), 2);
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
