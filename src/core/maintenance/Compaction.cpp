/*
 * Compacts an SQLite database file and then checks it, over a private Qt connection that exists
 * only for this call, and turns any failure into a sentence for the user. CompactDatabaseInUse
 * wraps it for a file a Database already holds open. The Database disconnects first, the
 * compaction runs, and the Database reconnects whatever the outcome.
 */
#include "core/maintenance/Compaction.h"

#include "core/data/Database.h"
#include "core/data/SqlDialect.h"
#include "core/schema/SqliteUri.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Compaction", text); }

void setCause(QString *cause, const QString &text) {
    if (cause)
        *cause = text;
}

} // namespace

bool CompactDatabase(const QString &path, QString *cause) {
    if (!QFileInfo(path).isFile()) {
        setCause(cause, tr("数据库文件“%1”不存在。").arg(path));
        return false;
    }
    // A fresh UUID keeps this connection name apart from every other registered one. The inner
    // block destroys db and query before removeDatabase runs, because Qt expects no live handle
    // when a connection is removed.
    const QString name = QStringLiteral("compact-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SqliteFileUri(path, "rw"));
        db.setConnectOptions(SqliteUriOptions());
        if (db.open()) {
            QSqlQuery query(db);
            if (!query.exec(SqlDialect::sqlite().compactCommand())) {
                // The low byte of the native code is SQLite's primary result code. For example, an
                // extended code of 261 masks to 5 and still gets the busy message.
                const int code = query.lastError().nativeErrorCode().toInt() & 0xff;
                setCause(cause, code == 5 ? tr("其他用户正在使用数据库，请稍后再试。")
                                : code == 11 || code == 26
                                    ? tr("数据库文件已损坏，请恢复一个完好的备份。")
                                    : query.lastError().text());
            } else if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next() ||
                       query.value(0).toString() != QLatin1String("ok")) {
                // The check passes only when its first row reads exactly "ok". A failed statement
                // or an empty result also counts as damage.
                setCause(cause, tr("数据库文件已损坏，请恢复一个完好的备份。"));
            } else {
                ok = true;
            }
            query.finish();
            db.close();
        } else {
            setCause(cause, db.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool CompactDatabaseInUse(Database &dm, QString *cause, bool *reopened) {
    const QString path = dm.databaseFile();
    dm.disconnect();
    const bool ok = CompactDatabase(path, cause);
    QString reopenError;
    // The reconnect happens even after a failed compaction, so the Database is not left closed.
    const bool connected = dm.connectTo(path, &reopenError);
    if (reopened)
        *reopened = connected;
    // A reconnect error is reported only when the compaction succeeded, so it never hides the
    // compaction's own reason. The return value reflects the compaction alone.
    if (!connected && ok)
        setCause(cause, reopenError);
    return ok;
}
