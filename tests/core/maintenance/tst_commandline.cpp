// zorbsets --create-database FOLDER, checked with the sqlite3 shell as an administrator would.
#include "TestEnv.h"
#include "core/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <sys/resource.h>

namespace {

// An exit code of -1 stands for an abnormal exit or a run that timed out. Both output streams are
// decoded as UTF-8.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// `fileSizeLimit` (bytes, 0 for none) stands for a disk that fills up.
Run run(const QString &program, const QStringList &arguments, rlim_t fileSizeLimit = 0) {
    QProcess process;
    if (fileSizeLimit > 0) {
        // The modifier runs in the child before the program starts. RLIMIT_FSIZE therefore caps
        // only the program under test, not the test itself.
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(program, arguments);
    // After 120000 ms (two minutes), a hung program becomes exit code -1 with err "did not finish"
    // instead of blocking the test.
    if (!process.waitForFinished(120000))
        return {-1, {}, "did not finish"};
    // The exit code counts only after a normal exit; a crash is reported as -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString zorbsets() { return qEnvironmentVariable("ZORBSETS_EXECUTABLE"); }

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createDatabaseForTheSqliteShell();
    void createDatabaseNeverReplacesAFile();
    void createDatabaseSaysWhyItCouldNotWrite();
    void usageErrors_data();
    void usageErrors();
};

void TestCommandLine::initTestCase() {
    // Fails the whole run at once when the variable is unset or names no file, instead of letting
    // every test fail separately.
    QVERIFY2(QFile::exists(zorbsets()), "ZORBSETS_EXECUTABLE names no program");
}

void TestCommandLine::createDatabaseForTheSqliteShell() {
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    if (sqlite3.isEmpty())
        QSKIP("the sqlite3 shell is not installed");
    TestEnv env(TestEnv::WithoutDatabase);
    // The folder does not exist yet, and its name mixes non-ASCII characters and a space, which
    // checks both creation and path handling.
    const QString folder = env.path("新的 share");
    const Run created = run(zorbsets(), {"--create-database", folder});
    QCOMPARE(created.exitCode, 0);
    const QString file = folder + "/zorbSETs.db";
    QVERIFY(QFile::exists(file));

    // Internal sqlite_ tables are left out. Both lists are sorted case-insensitively so table-name
    // case and order do not matter.
    const Run tables = run(sqlite3, {file, "select name from sqlite_master where type = 'table' "
                                           "and name not like 'sqlite%' order by name"});
    QCOMPARE(tables.exitCode, 0);
    QStringList expected;
    for (const Schema::Table &table : Schema::tables())
        expected << table.name;
    expected.sort(Qt::CaseInsensitive);
    QStringList listed = tables.out.split('\n', Qt::SkipEmptyParts);
    listed.sort(Qt::CaseInsensitive);
    QCOMPARE(listed, expected);

    const Run seeds = run(sqlite3, {file, "select (select count(*) from SysInfo) || ',' || "
                                          "(select count(*) from Limits) || ',' || "
                                          "(select F_Name from OperList) || ',' || "
                                          "(select count(distinct F_name) from cfg_Grid) || ',' || "
                                          "(select count(*) > 0 from cfg_import) || ',' || "
                                          "(select count(*) from pragma_table_info('Sets'))"});
    // The expected seed values are one SysInfo row, 36 Limits rows, operator admin, 9 distinct
    // grid names, a non-empty cfg_import shown as 1, and as many Sets columns as the schema
    // defines.
    QCOMPARE(seeds.out.trimmed(), QStringLiteral("1,36,admin,9,1,%1")
                                      .arg(Schema::findTable("Sets")->columns.size()));
}

void TestCommandLine::createDatabaseNeverReplacesAFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString folder = env.path("share");
    QVERIFY(QDir().mkpath(folder));
    {
        // The block closes the file before the program runs, so "precious" is on disk.
        QFile file(folder + "/zorbSETs.db");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    const Run again = run(zorbsets(), {"--create-database", folder});
    // Exit code 1 marks a refusal. The unchanged content shows the existing file was not replaced.
    QCOMPARE(again.exitCode, 1);
    QVERIFY(!again.err.isEmpty());
    QFile file(folder + "/zorbSETs.db");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious"));
}

// A full disk, a folder without permission and a folder that cannot be made each get a sentence
// that names the place, and nothing is left behind.
void TestCommandLine::createDatabaseSaysWhyItCouldNotWrite() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString limited = env.path("limited");
    // The 16 * 1024 = 16384-byte cap makes the write fail. The message must name the file with
    // native separators, and the empty folder shows the partial file was removed.
    const Run tooLarge = run(zorbsets(), {"--create-database", limited}, 16 * 1024);
    QCOMPARE(tooLarge.exitCode, 1);
    QCOMPARE(tooLarge.err.trimmed(),
             QStringLiteral("zorbsets: 无法写入“%1”：磁盘读写出错，或文件超过了允许的大小。")
                 .arg(QDir::toNativeSeparators(limited + "/zorbSETs.db")));
    QVERIFY(QDir(limited).isEmpty());

    const QString full = env.path("full");
    {
        SmallDisk disk(full, 64);
        // Without a mounted small disk, the full-disk case is covered only by the size limit
        // above.
        if (disk.isActive()) {
            const Run diskFull = run(zorbsets(), {"--create-database", full});
            QCOMPARE(diskFull.exitCode, 1);
            QCOMPARE(diskFull.err.trimmed(),
                     QStringLiteral("zorbsets: 磁盘已满，无法写入“%1”。")
                         .arg(QDir::toNativeSeparators(full + "/zorbSETs.db")));
            QVERIFY(QDir(full).isEmpty());
        } else {
            qInfo("no small disk could be mounted: the full disk is shown by the size limit only");
        }
    }

    const QString locked = env.path("locked");
    QVERIFY(QDir().mkpath(locked));
    // When the folder cannot be made unwritable, the rest is skipped, since both remaining cases
    // depend on it.
    UnwritablePath unwritable(locked);
    if (!unwritable.isActive())
        QSKIP("this machine cannot make a folder unwritable");
    const Run noPermission = run(zorbsets(), {"--create-database", locked});
    QCOMPARE(noPermission.exitCode, 1);
    QCOMPARE(noPermission.err.trimmed(),
             QStringLiteral("zorbsets: 无法在文件夹“%1”中创建数据库：没有写入权限。")
                 .arg(QDir::toNativeSeparators(locked)));
    // Two levels below the locked folder: the message names both the wanted folder and the parent
    // where writing was refused.
    const Run below = run(zorbsets(), {"--create-database", locked + "/新/共享"});
    QCOMPARE(below.exitCode, 1);
    QCOMPARE(below.err.trimmed(),
             QStringLiteral("zorbsets: 无法创建文件夹“%1”：没有在“%2”中写入的权限。")
                 .arg(QDir::toNativeSeparators(locked + "/新/共享"),
                      QDir::toNativeSeparators(locked)));
    QVERIFY(QDir(locked).isEmpty());
}

void TestCommandLine::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no folder") << QStringList({"--create-database"});
    QTest::newRow("blank folder") << QStringList({"--create-database", "  "});
    QTest::newRow("unknown option") << QStringList({"--frobnicate"});
}

void TestCommandLine::usageErrors() {
    QFETCH(QStringList, arguments);
    const Run result = run(zorbsets(), arguments);
    // Exit code 2 for usage errors keeps them apart from the 1 used for write failures.
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.err.contains("usage"));
}

// A GUI-less application object is enough for QProcess, so the test needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
