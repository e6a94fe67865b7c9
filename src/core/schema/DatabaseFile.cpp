#include "core/schema/DatabaseFile.h"

#include "core/schema/Schema.h"
#include "core/schema/SeedRows.h"
#include "core/schema/SqliteUri.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUuid>

#include <vector>

namespace DatabaseFile {

namespace {

// The statements that bring a file of version `toVersion - 1` to `toVersion`.
struct Upgrade {
    int toVersion;
    QStringList statements;
};

// Adds the change stamp to each of `tables`.
QStringList addStampTo(std::initializer_list<const char *> tables) {
    QStringList statements;
    for (const char *table : tables)
        statements << QStringLiteral("alter table %1 add column %2")
                          .arg(QLatin1String(table),
                               Schema::columnDefinition(
                                   {Schema::StampColumn, Schema::ColumnType::Integer}));
    return statements;
}

// A CHECK on a column's width cannot be altered in SQLite: the table is made anew with its
// current definition and its rows, stamps included, are carried over. The statements run in
// the upgrade's transaction, so a failure leaves the old table as it was.
QStringList rebuildTable(const char *name) {
    const Schema::Table *table = Schema::findTable(QLatin1String(name));
    Schema::Table rebuilt = *table;
    const QByteArray newName = QByteArray(name) + "_rebuilt";
    rebuilt.name = newName.constData();
    QStringList columns;
    for (const Schema::Column &column : table->columns)
        columns << QLatin1String(column.name);
    const QString list = columns.join(u',');
    return {Schema::createTableStatement(rebuilt),
            QStringLiteral("insert into %1 (%2) select %2 from %3")
                .arg(QLatin1String(newName), list, QLatin1String(name)),
            QStringLiteral("drop table %1").arg(QLatin1String(name)),
            QStringLiteral("alter table %1 rename to %2").arg(QLatin1String(newName),
                                                               QLatin1String(name))};
}

const std::vector<Upgrade> &upgrades() {
    static const std::vector<Upgrade> all = {
        // 2: the change stamp of equipment items.
        {2, addStampTo({"Sets"})},
        // 3: the change stamp of every other row an editor changes.
        {3, addStampTo({"t_setREC", "t_fileREC", "t_imageREC", "t_wxREC", "t_dbREC", "t_ysREC",
                        "t_code", "OperList", "SysInfo"})},
        // 4: the company's contact address holds 255 characters, not 10.
        {4, rebuildTable("SysInfo")},
    };
    return all;
}

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

QSqlDatabase addConnection(const QString &name, const QString &databaseName,
                           const QString &options) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(options);
    return db;
}

bool exec(QSqlDatabase &db, const QString &statement, QSqlError *failure) {
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    *failure = query.lastError();
    return false;
}

bool exec(QSqlDatabase &db, const QString &statement, QString *error) {
    QSqlError failure;
    if (exec(db, statement, &failure))
        return true;
    setError(error, failure.text());
    return false;
}

// Reading the version is the first access to the file's pages, so it is also what tells a file
// that is not a database at all.
bool readVersion(QSqlDatabase &db, int &version, QString *error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        setError(error, query.lastError().text());
        return false;
    }
    version = query.value(0).toInt();
    return true;
}

bool hasTable(QSqlDatabase &db, const char *table) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "select count(*) from sqlite_master where type = 'table' and name = ? collate nocase"));
    query.addBindValue(QString::fromLatin1(table));
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

bool checkVersion(QSqlDatabase &db, int &version, QString *error) {
    if (!readVersion(db, version, error))
        return false;
    if (version > Schema::Version) {
        setError(error, QStringLiteral("数据库由较新版本的程序创建（版本 %1），请升级本程序。")
                            .arg(version));
        return false;
    }
    if (version < 1 || !hasTable(db, "Sets")) {
        setError(error, QStringLiteral("该文件不是设备管理数据库。"));
        return false;
    }
    return true;
}

// Each step in a transaction of its own, begun and committed by statement (see writeSchema).
bool upgrade(QSqlDatabase &db, int fromVersion, QString *error) {
    for (const Upgrade &step : upgrades()) {
        if (step.toVersion <= fromVersion)
            continue;
        QStringList statements = step.statements;
        statements.prepend(QStringLiteral("BEGIN IMMEDIATE"));
        statements << QStringLiteral("PRAGMA user_version = %1").arg(step.toVersion)
                   << QStringLiteral("COMMIT");
        for (const QString &statement : std::as_const(statements)) {
            if (!exec(db, statement, error)) {
                QSqlError ignored;
                exec(db, QStringLiteral("ROLLBACK"), &ignored);
                return false;
            }
        }
    }
    return true;
}

// Every table, index and seed row in one transaction; on failure `failure` is the database's
// error, with its result code, and nothing is committed.
// The transaction is begun and committed by statements, not through QSqlDatabase, whose
// commit() keeps no result code: a disk that fills up shows only when the pages are written.
bool writeSchema(QSqlDatabase &db, QSqlError *failure) {
    if (!exec(db, QStringLiteral("BEGIN"), failure))
        return false;
    bool ok = true;
    for (const QString &statement : Schema::createStatements()) {
        ok = ok && exec(db, statement, failure);
    }
    ok = ok && WriteSeedRows(db, failure) &&
         exec(db, QStringLiteral("PRAGMA user_version = %1").arg(Schema::Version), failure) &&
         exec(db, QStringLiteral("COMMIT"), failure);
    if (!ok) {
        QSqlError ignored;
        exec(db, QStringLiteral("ROLLBACK"), &ignored);
    }
    return ok;
}

// SQLite's words for a file it could not write, as a sentence about `path`: a full disk and a
// folder without permission said plainly, anything else with SQLite's own text after it.
QString writeFailure(const QString &path, const QSqlError &error) {
    const QString file = QDir::toNativeSeparators(path);
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case 13: // SQLITE_FULL, also a file-size limit reached
        return QCoreApplication::translate("DatabaseFile", "磁盘已满，无法写入“%1”。").arg(file);
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
        return QCoreApplication::translate("DatabaseFile", "无法写入“%1”：没有写入权限。")
            .arg(file);
    case 10: // SQLITE_IOERR: a disk that filled up while SQLite wrote, or a file-size limit
        if (QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable() < 1024 * 1024)
            return QCoreApplication::translate("DatabaseFile", "磁盘已满，无法写入“%1”。")
                .arg(file);
        return QCoreApplication::translate("DatabaseFile",
                                           "无法写入“%1”：磁盘读写出错，或文件超过了允许的大小。")
            .arg(file);
    default:
        return QCoreApplication::translate("DatabaseFile", "无法写入“%1”：%2")
            .arg(file, error.text());
    }
}

QString uniqueConnectionName(const char *purpose) {
    return QStringLiteral("%1-%2").arg(QLatin1String(purpose),
                                       QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// The nearest folder of `folder` that exists, for telling why a folder could not be made.
QString existingAncestor(const QString &folder) {
    QFileInfo place(folder);
    while (!place.exists() && !place.isRoot())
        place = QFileInfo(place.absolutePath());
    return place.absoluteFilePath();
}

} // namespace

bool create(const QString &path, QString *error) {
    const QFileInfo target(path);
    if (target.exists()) {
        setError(error, QStringLiteral("文件“%1”已经存在，不会被覆盖。").arg(path));
        return false;
    }
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) {
        const QString parent = existingAncestor(folder);
        setError(error,
                 QFileInfo(parent).isWritable()
                     ? QCoreApplication::translate("DatabaseFile", "无法创建文件夹“%1”。")
                           .arg(QDir::toNativeSeparators(folder))
                     : QCoreApplication::translate("DatabaseFile",
                                                   "无法创建文件夹“%1”：没有在“%2”中写入的权限。")
                           .arg(QDir::toNativeSeparators(folder),
                                QDir::toNativeSeparators(parent)));
        return false;
    }
    if (!QFileInfo(folder).isWritable()) {
        setError(error, QCoreApplication::translate(
                            "DatabaseFile", "无法在文件夹“%1”中创建数据库：没有写入权限。")
                            .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // Built under another name and renamed at the end, so no half-made database is ever found
    // under the real name.
    const QString partial = target.absoluteFilePath() + QStringLiteral(".partial");
    QFile::remove(partial);

    const QString name = uniqueConnectionName("create");
    bool ok = false;
    {
        QSqlDatabase db = addConnection(name, partial, QString());
        QSqlError failure;
        if (!db.open())
            failure = db.lastError();
        else
            ok = writeSchema(db, &failure);
        if (!ok)
            setError(error, writeFailure(path, failure));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);

    if (ok && !QFile::rename(partial, target.absoluteFilePath())) {
        setError(error, QStringLiteral("无法写入文件“%1”。").arg(path));
        ok = false;
    }
    if (!ok)
        QFile::remove(partial);
    return ok;
}

QString writeBlocker(const QString &path) {
    const QFileInfo file(path);
    if (file.isFile() && !file.isWritable())
        return QCoreApplication::translate("DatabaseFile", "数据库文件“%1”是只读的。")
            .arg(QDir::toNativeSeparators(file.absoluteFilePath()));
    const QFileInfo folder(file.absolutePath());
    if (!folder.isWritable())
        return QCoreApplication::translate("DatabaseFile",
                                           "数据库所在的文件夹“%1”不允许写入。")
            .arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return {};
}

bool open(const QString &connectionName, const QString &path, QString *error,
          QString *readOnlyReason) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        setError(error, QStringLiteral("数据库文件“%1”不存在。").arg(path));
        return false;
    }
    // Opened for writing, a read-only register would fail only at the first save; opened
    // read-only, it says so at once and nothing tries to write it.
    const QString blocker = writeBlocker(path);
    const bool readOnly = !blocker.isEmpty();
    bool ok = false;
    {
        QSqlDatabase db = addConnection(
            connectionName, SqliteFileUri(path, readOnly ? "ro" : "rw"),
            SqliteUriOptions() + (readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        ok = db.open();
        if (!ok)
            setError(error, db.lastError().text());
        int version = 0;
        ok = ok && checkVersion(db, version, error);
        if (ok && readOnly && version < Schema::Version) {
            setError(error, QCoreApplication::translate(
                                "DatabaseFile", "数据库需要升级到本程序的版本，但不能写入：%1")
                                .arg(blocker));
            ok = false;
        }
        ok = ok && (readOnly || upgrade(db, version, error));
        if (!ok)
            db.close();
    }
    if (!ok)
        QSqlDatabase::removeDatabase(connectionName);
    if (ok && readOnlyReason)
        *readOnlyReason = blocker;
    return ok;
}

void close(const QString &connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

bool isRegisterDatabase(const QString &path, QString *error) {
    if (!QFileInfo(path).isFile()) {
        setError(error, QStringLiteral("数据库文件“%1”不存在。").arg(path));
        return false;
    }
    const QString name = uniqueConnectionName("check");
    bool ok = false;
    {
        QSqlDatabase db = addConnection(name, SqliteFileUri(path, "ro"),
                                        SqliteUriOptions() + QStringLiteral(";QSQLITE_OPEN_READONLY"));
        ok = db.open();
        if (!ok)
            setError(error, db.lastError().text());
        int version = 0;
        ok = ok && checkVersion(db, version, error);
        if (ok) {
            for (const Schema::Table &table : Schema::tables()) {
                if (!hasTable(db, table.name)) {
                    setError(error, QStringLiteral("数据库缺少数据表 %1。")
                                        .arg(QLatin1String(table.name)));
                    ok = false;
                    break;
                }
            }
        }
        if (ok) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next() &&
                 query.value(0).toString() == QLatin1String("ok");
            if (!ok)
                setError(error, QStringLiteral("数据库文件已损坏。"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace DatabaseFile
