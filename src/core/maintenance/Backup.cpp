#include "core/maintenance/Backup.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/DirectStatement.h"
#include "core/schema/DatabaseFile.h"
#include "core/schema/SqliteUri.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtDebug>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Backup", text); }

std::filesystem::path nativePath(const QString &path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Replaces `to` by `from` in one step where the system allows it, so a reader never finds a
// half-written file under the final name.
bool replaceFile(const QString &from, const QString &to, QString *cause) {
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error && cause)
        *cause = QString::fromLocal8Bit(error.message());
    return !error;
}

// A register in WAL mode (the program never sets it, another tool may have) keeps committed pages
// outside its file, so it is copied page by page through SQLite's online backup instead.
// Between steps other users can write. A step that finds the source changed by another
// connection starts the copy again, so after a few restarts the rest is copied in one step,
// holding the read lock to its end: a busy register is still backed up.
constexpr int RestartsBeforeOneStep = 3;
constexpr int BusyWaitMs = 10;
constexpr int MaxBusyWaits = SqliteBusyTimeoutMs / BusyWaitMs;

QString copyPages(sqlite3 *source, sqlite3 *target, int pagesPerStep,
                  const Backup::BetweenSteps &betweenSteps) {
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(target));
    int restarts = 0;
    int busyWaits = 0;
    int lastRemaining = -1;
    int rc = SQLITE_OK;
    for (;;) {
        const int pages = restarts >= RestartsBeforeOneStep ? -1 : pagesPerStep;
        rc = sqlite3_backup_step(backup, pages);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another user is committing; a step may come back at once without waiting, so
            // wait here, as long as the register's own busy timeout at most.
            if (++busyWaits > MaxBusyWaits)
                break;
            sqlite3_sleep(BusyWaitMs);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
        busyWaits = 0; // the wait is for one commit of another user, not for the whole copy
        // A step that leaves no fewer pages to copy than the one before has started again (or
        // the register grew): a user who commits between every step would otherwise keep the
        // copy at its first pages for ever.
        const int remaining = sqlite3_backup_remaining(backup);
        if (lastRemaining >= 0 && remaining >= lastRemaining)
            ++restarts;
        lastRemaining = remaining;
        if (betweenSteps)
            betweenSteps(remaining);
    }
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        return {};
    return QString::fromUtf8(sqlite3_errstr(rc));
}

QString copyPagesTo(sqlite3 *source, const QString &partial, int pagesPerStep,
                    const Backup::BetweenSteps &betweenSteps) {
    sqlite3 *copy = nullptr;
    QString cause;
    if (sqlite3_open_v2(partial.toUtf8().constData(), &copy,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        cause = QString::fromUtf8(sqlite3_errmsg(copy));
    else
        cause = copyPages(source, copy, pagesPerStep, betweenSteps);
    sqlite3_close_v2(copy);
    return cause;
}

// The first value of a one-value statement as text; nothing when it fails.
std::optional<QByteArray> singleValue(sqlite3 *db, const char *statementText) {
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, statementText, -1, &statement, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<QByteArray> value;
    if (sqlite3_step(statement) == SQLITE_ROW)
        value = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return value;
}

// Starts a read transaction that holds the file's shared lock; why not, when it cannot. Another
// user's commit shuts readers out for a few milliseconds at a time; the connection's own busy
// handler backs off to 100 ms between tries, which a user committing back to back can outlast,
// so the lock is tried every millisecond instead, as long as the busy timeout.
QString takeReadLock(sqlite3 *db) {
    sqlite3_busy_timeout(db, 0);
    const auto restoreTimeout = qScopeGuard([db] { sqlite3_busy_timeout(db, SqliteBusyTimeoutMs); });
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    for (int waited = 0;; ++waited) {
        if (singleValue(db, "select count(*) from main.sqlite_schema"))
            return {};
        const bool busy = sqlite3_errcode(db) == SQLITE_BUSY;
        if (!busy || waited >= SqliteBusyTimeoutMs) {
            const QString cause = busy ? tr("数据库正被其他用户长时间锁定。")
                                       : QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return cause;
        }
        sqlite3_sleep(1);
    }
}

bool keepsCommitsInItsFile(sqlite3 *db) {
    const std::optional<QByteArray> mode = singleValue(db, "PRAGMA main.journal_mode");
    return mode && mode->compare("wal", Qt::CaseInsensitive) != 0;
}

// Copies the database file's bytes, read through SQLite's own handle of it (a second handle of
// our own would drop the process's locks on the file when closed). A read transaction holds the
// shared lock for the whole copy: another user's commit waits for it (in the file cache, about a
// second a gigabyte; the register's busy timeout is five) and the file cannot change under it.
// Taking the lock also rolls back a commit another program left half done.
QString copyBytesTo(sqlite3 *source, const QString &partial) {
    const bool ownTransaction = sqlite3_get_autocommit(source) != 0;
    if (ownTransaction) {
        if (const QString cause = takeReadLock(source); !cause.isEmpty())
            return cause;
    } else if (!singleValue(source, "select count(*) from main.sqlite_schema")) {
        return QString::fromUtf8(sqlite3_errmsg(source));
    }
    const auto endTransaction = qScopeGuard([&] {
        if (ownTransaction)
            sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr);
    });
    const std::optional<QByteArray> pageSize = singleValue(source, "PRAGMA main.page_size");
    const std::optional<QByteArray> pageCount = singleValue(source, "PRAGMA main.page_count");
    sqlite3_file *file = nullptr;
    if (!pageSize || !pageCount ||
        sqlite3_file_control(source, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return QString::fromUtf8(sqlite3_errmsg(source));
    const qint64 size = pageSize->toLongLong() * pageCount->toLongLong();

    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return out.errorString();
    constexpr qint64 ChunkBytes = 4 * 1024 * 1024;
    QByteArray chunk(int(std::min(size, ChunkBytes)), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size; offset += chunk.size()) {
        const int length = int(std::min(size - offset, qint64(chunk.size())));
        const int rc = file->pMethods->xRead(file, chunk.data(), length, offset);
        if (rc != SQLITE_OK)
            return rc == SQLITE_IOERR_SHORT_READ
                       ? tr("数据库文件比它记录的页数短，可能已被截断。")
                       : QString::fromUtf8(sqlite3_errstr(rc));
        const qint64 written = out.write(chunk.constData(), length);
        // The system takes part of a write, without an error, when the disk fills up.
        if (written >= 0 && written < length)
            return tr("备份目录所在的磁盘空间不足。");
        if (written < 0)
            return out.errorString();
    }
    if (!out.flush() || (out.close(), out.error() != QFileDevice::NoError))
        return out.errorString();
    return {};
}

// The first finding of PRAGMA quick_check on a connection, empty when the database is sound.
QString quickCheckFinding(sqlite3 *db) {
    const std::optional<QByteArray> finding = singleValue(db, "PRAGMA quick_check");
    if (!finding)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return *finding == "ok" ? QString() : QString::fromUtf8(*finding);
}

// A copy up to this size is checked page by page (SQLite's quick check reads some 40 MB a second
// on a slow machine, so this stays within a blink); a larger one only for a readable header and
// schema: checking a gigabyte would take longer than copying it thirty times. Compaction checks
// every page of any size.
constexpr qint64 FullCheckLimit = 16 * 1024 * 1024;

// What is found wrong with the copy at `path`, empty when it is sound.
QString damageIn(const QString &path) {
    sqlite3 *copy = nullptr;
    QString finding;
    if (sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        finding = QString::fromUtf8(sqlite3_errmsg(copy));
    else if (QFileInfo(path).size() <= FullCheckLimit)
        finding = quickCheckFinding(copy);
    else if (!singleValue(copy, "select count(*) from sqlite_schema"))
        finding = QString::fromUtf8(sqlite3_errmsg(copy));
    sqlite3_close_v2(copy);
    return finding;
}

QString keptCopyName(const QString &databaseFile, const QDateTime &now) {
    const QFileInfo info(databaseFile);
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('-') +
                               now.toString(QStringLiteral("yyyyMMdd-hhmmss")) + QLatin1Char('.') +
                               info.suffix());
}

} // namespace

QDate SystemToday() { return QDate::currentDate(); }

namespace Backup {

bool isDue(int policy, const QDate &today) {
    switch (policy) {
    case EveryStart:
        return true;
    case Mondays:
        return today.dayOfWeek() == Qt::Monday;
    case FirstOfMonth:
        return today.day() == 1;
    default:
        return false;
    }
}

QString fileFor(const QString &folder, const QDate &day) {
    return QDir(folder.trimmed()).filePath(QStringLiteral("dp") +
                                           day.toString(QStringLiteral("yyyyMMdd")) +
                                           QStringLiteral(".back"));
}

QString storedFolder(Database &dm) {
    return dm.GetSQLValue(SqlStatement(QStringLiteral("select F_BakPath from SysInfo")));
}

bool storeFolder(Database &dm, const QString &folder) {
    return dm.ExecuteSQL(SqlStatement(QStringLiteral("update SysInfo set F_BakPath = ?"), {folder}));
}

bool ensureFolder(const QString &folder) {
    const QString trimmed = folder.trimmed();
    if (!trimmed.isEmpty() && QFileInfo(trimmed).isDir())
        return true;
    if (ShowMess(tr("当前目录") + folder + tr(" 不存在，是否创建！"), MessQuestion) != MessYes)
        return false;
    if (!trimmed.isEmpty() && QDir().mkpath(trimmed))
        return true;
    ShowMess(tr("目录") + folder + tr(" 创建失败,请检测路径是否合法!"), MessError);
    return false;
}

Outcome snapshot(Database &dm, const QString &target, int pagesPerStep,
                 const BetweenSteps &betweenSteps) {
    sqlite3 *source = SqliteHandle(dm.connection());
    if (!source)
        return {false, tr("数据库未连接。")};
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QString cause = keepsCommitsInItsFile(source)
                        ? copyBytesTo(source, partial)
                        : copyPagesTo(source, partial, pagesPerStep, betweenSteps);
    if (cause.isEmpty()) {
        const QString finding = damageIn(partial);
        if (!finding.isEmpty())
            cause = tr("数据库文件已损坏（%1），未做备份。请先用“压缩修复数据库”检查，"
                       "或恢复一个完好的备份。")
                        .arg(finding);
    }
    if (cause.isEmpty() && !replaceFile(partial, target, &cause))
        cause = tr("无法写入备份文件“%1”：%2").arg(QDir::toNativeSeparators(target), cause);
    if (!cause.isEmpty()) {
        QFile::remove(partial);
        qWarning().noquote() << "backup failed:" << cause;
        return {false, cause};
    }
    return {true, {}};
}

Outcome restore(Database &dm, const QString &backupFile, const QDateTime &now,
                QString *keptCopy) {
    QString cause;
    if (!DatabaseFile::isRegisterDatabase(backupFile, &cause))
        return {false, tr("所选文件不是完好的设备数据库备份：%1").arg(cause)};
    const QString databaseFile = dm.databaseFile();
    // The copy is made beside the database first, so a full disk or an unreadable backup
    // leaves the database in use untouched.
    const QString incoming = databaseFile + QStringLiteral(".restoring");
    QFile::remove(incoming);
    if (!QFile::copy(backupFile, incoming)) {
        QFile::remove(incoming);
        return {false, tr("无法复制备份文件到数据库目录。")};
    }
    QFile(incoming).setPermissions(QFile(incoming).permissions() | QFileDevice::WriteOwner);
    const QString kept = keptCopyName(databaseFile, now);
    dm.disconnect();
    bool replaced = false;
    if (!replaceFile(databaseFile, kept, &cause)) {
        cause = tr("数据库正在被使用！请确定已关闭其它使用该数据库程序！（%1）").arg(cause);
    } else if (!replaceFile(incoming, databaseFile, &cause)) {
        replaceFile(kept, databaseFile, nullptr);
    } else {
        replaced = dm.connectTo(databaseFile, &cause);
        if (!replaced) {
            QFile::remove(databaseFile);
            replaceFile(kept, databaseFile, nullptr);
        }
    }
    QFile::remove(incoming);
    if (!replaced) {
        dm.connectTo(databaseFile);
        return {false, cause};
    }
    if (keptCopy)
        *keptCopy = kept;
    return {true, {}};
}

} // namespace Backup

bool AutoBackup(Database &dm, int policy, const QDate &today) {
    if (!Backup::isDue(policy, today))
        return false;
    const QString folder = Backup::storedFolder(dm);
    if (!Backup::ensureFolder(folder))
        return false;
    const QString target = Backup::fileFor(folder, today);
    if (QFileInfo::exists(target))
        return false;
    const Backup::Outcome outcome = Backup::snapshot(dm, target);
    if (!outcome.ok)
        ShowMess(tr("数据备份失败！") + tr("\n原因：%1").arg(outcome.cause), MessError);
    return outcome.ok;
}
