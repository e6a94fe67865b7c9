/*
 * Sets up a separate environment for each test and takes it down again. The constructor points the
 * application home and XDG_CONFIG_HOME into a temporary folder, installs scripted dialogs and,
 * unless told not to, copies a template database in and opens it. The destructor restores the
 * previous dialogs and unsets the home variable. The free helpers write and read rows through
 * Database, and UnwritablePath and SmallDisk change the file system with chattr or mount for as
 * long as they live.
 */
#include "TestEnv.h"

#include "core/app/AppPaths.h"
#include "core/app/AppSettings.h"
#include "core/schema/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlRecord>
#include <QTest>

#include <unistd.h>

namespace {

QString emptyDatabaseTemplate() {
    // Both statics live for the whole test run. The first caller creates the template once and
    // every later call gets the same path; if creating it fails, the run is aborted.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("template.db"));
        QString error;
        if (!DatabaseFile::create(file, &error))
            qFatal("cannot create the template database: %s", qPrintable(error));
        return file;
    }();
    return path;
}

} // namespace

TestEnv::TestEnv(DatabaseChoice database)
    : m_dm(std::make_unique<Database>()), m_dialogs(new ScriptedDialogs) {
    Q_ASSERT(m_dir.isValid());
    qputenv(AppPaths::HomeVariable, QFile::encodeName(m_dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("user-config"))));
    AppSettings::ResetConfigFile();
    AppSettings::CurrentOperator.clear();
    AppSettings::BackupPolicy = 0;
    m_previousDialogs = UserDialogs::install(std::unique_ptr<UserDialogs>(m_dialogs));
    if (database == WithDatabase) {
        copyEmptyDatabase(databasePath());
        QString error;
        if (!m_dm->connectTo(databasePath(), &error))
            qFatal("cannot open the test database: %s", qPrintable(error));
    }
}

TestEnv::~TestEnv() {
    // The database is released first, while the dialogs and settings are still in place. m_dir is
    // declared first, so it is destroyed last and the temporary folder goes only after this body
    // has run.
    m_dm.reset();
    UserDialogs::install(std::move(m_previousDialogs));
    AppSettings::ResetConfigFile();
    qunsetenv(AppPaths::HomeVariable);
}

QString TestEnv::databasePath() const { return AppPaths::databaseFileIn(AppPaths::defaultDataFolder()); }

void TestEnv::copyEmptyDatabase(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Any file already at the path is removed first, because QFile::copy does not overwrite an
    // existing destination.
    QFile::remove(path);
    if (!QFile::copy(emptyDatabaseTemplate(), path))
        qFatal("cannot copy the template database to %s", qPrintable(path));
    // The copy is made readable and writable by its owner, whatever permissions it took over from
    // the template.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QString TestDataPath(const QString &relative) {
    return QDir(QStringLiteral(ZORBSETS_TESTDATA_DIR)).filePath(relative);
}

bool InsertRow(Database &dm, const QString &table, const ColumnValues &columns) {
    QStringList names;
    QVariantList values;
    for (const auto &[column, value] : columns) {
        names << column;
        values << value;
    }
    // Makes one placeholder per column. For columns a and b this gives "insert into T (a,b) values
    // (?,?)", and the values are bound in the same order.
    const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(table, names.join(QLatin1Char(',')),
                                    QStringList(names.size(), QStringLiteral("?")).join(','));
    return dm.ExecuteSQL(SqlStatement(insert, values));
}

bool InsertItem(Database &dm, const ColumnValues &columns) {
    return InsertRow(dm, QStringLiteral("Sets"), columns);
}

QList<QVariantMap> TableRecords(Database &dm, const QString &table) {
    QList<QVariantMap> rows;
    const auto records =
        dm.ReadRecords(QStringLiteral("select * from %1 order by F_ID").arg(table));
    for (const QSqlRecord &record : records.value_or(QList<QSqlRecord>())) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toLower(), record.value(i));
        rows << row;
    }
    return rows;
}

QStringList TableRows(Database &dm, const QString &table) {
    QStringList rows;
    for (const QVariantMap &record : TableRecords(dm, table)) {
        QStringList values;
        for (const QVariant &value : record)
            values << value.toString();
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

bool WriteJunkFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}

namespace {

bool runTool(const QString &program, const QStringList &arguments) {
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

bool runChattr(const QString &flag, const QString &path) {
    return runTool(QStringLiteral("chattr"), {flag, path});
}

} // namespace

UnwritablePath::UnwritablePath(const QString &path) : m_path(path) {
    if (::geteuid() == 0) {
        m_immutable = runChattr(QStringLiteral("+i"), path);
    } else {
        QFile::setPermissions(path, QFile::permissions(path) &
                                        ~(QFile::WriteOwner | QFile::WriteUser |
                                          QFile::WriteGroup | QFile::WriteOther));
    }
    // isActive() depends on the result, not on which step ran: it is true only if the path really
    // reads as unwritable afterwards.
    m_active = !QFileInfo(path).isWritable();
}

UnwritablePath::~UnwritablePath() {
    // Undoes whichever change the constructor made. In the permission case only the owner and user
    // write bits are set again, so group and other write bits cleared earlier stay off.
    if (m_immutable)
        runChattr(QStringLiteral("-i"), m_path);
    else
        QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::WriteOwner |
                                          QFile::WriteUser);
}

SmallDisk::SmallDisk(const QString &path, int kilobytes) : m_path(path) {
    // Without root, or when the mount point cannot be created, nothing is mounted and isActive()
    // stays false.
    if (::geteuid() != 0 || !QDir().mkpath(path))
        return;
    m_mounted = runTool(QStringLiteral("mount"),
                        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), path});
}

SmallDisk::~SmallDisk() {
    if (m_mounted)
        runTool(QStringLiteral("umount"), {m_path});
}
