/*
 * Counts a statement's rows and sums chosen columns on a worker thread with its own read-only
 * SQLite connection. Each request queues a job and makes its id the client's newest; the worker
 * runs jobs one at a time, skips any that are no longer newest, and posts results back through a
 * queued call to deliver, which hands them to the answer stored for the client. Cancel and the
 * destructor interrupt a running count through the SQLite handle shared under m_mutex.
 */
#include "core/data/TotalsReader.h"

#include "core/data/DirectStatement.h"
#include "core/schema/SqliteUri.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QtDebug>

#include <sqlite3.h>

#include <atomic>

namespace {

// Milliseconds the worker sleeps before each count, zero for none; it is atomic because another
// thread sets it.
std::atomic<int> delayForTesting{0};

} // namespace

// With sumFields {F_price} the text becomes select count(*), coalesce(sum(F_price), 0) from (…) as
// totals, keeping the statement's values; coalesce gives 0 rather than NULL when no rows match.
// Field names are pasted into the text, so any field that is not a plain name gives nothing.
std::optional<SqlStatement> TotalsStatement(const SqlStatement &statement,
                                            const QStringList &sumFields) {
    QStringList columns = {QStringLiteral("count(*)")};
    for (const QString &field : sumFields) {
        if (!IsPlainName(field))
            return std::nullopt;
        columns << QStringLiteral("coalesce(sum(%1), 0)").arg(field);
    }
    return SqlStatement(QStringLiteral("select %1 from (%2) as totals")
                            .arg(columns.join(QStringLiteral(", ")), statement.text),
                        statement.values);
}

StatementTotals ReadTotals(const QSqlQuery &row, qsizetype sumCount) {
    StatementTotals totals;
    totals.count = row.value(0).toLongLong();
    for (qsizetype i = 0; i < sumCount; ++i)
        totals.sums << row.value(int(i) + 1).toDouble();
    return totals;
}

TotalsReader::TotalsReader(const QString &databaseFile, QObject *parent)
    : QObject(parent), m_databaseFile(databaseFile), m_thread([this] { run(); }) {}

TotalsReader::~TotalsReader() {
    {
        std::lock_guard lock(m_mutex);
        // Setting the stop flag and emptying the queue release the worker's wait, and the
        // interrupt ends a running count, so join does not wait for it.
        m_stopping = true;
        m_queue.clear();
        if (m_running && m_handle)
            sqlite3_interrupt(static_cast<sqlite3 *>(m_handle));
    }
    m_wake.notify_all();
    m_thread.join();
}

void TotalsReader::setDelayForTesting(int milliseconds) { delayForTesting = milliseconds; }

void TotalsReader::request(QObject *client, const SqlStatement &statement,
                           const QStringList &sumFields, Answer answer) {
    cancel(client);
    // An invalid field is answered at once, with nothing, so count() can take TotalsStatement's
    // result unchecked.
    if (!std::all_of(sumFields.cbegin(), sumFields.cend(), IsPlainName)) {
        answer(std::nullopt);
        return;
    }
    // m_lastId and m_waiting are used without the mutex; the worker never touches them.
    Job job{++m_lastId, client, statement, sumFields};
    m_waiting.insert(client, Waiting{job.id, client, std::move(answer)});
    {
        std::lock_guard lock(m_mutex);
        m_newest.insert(client, job.id);
        m_queue.append(std::move(job));
    }
    m_wake.notify_all();
}

void TotalsReader::cancel(QObject *client) {
    m_waiting.remove(client);
    std::lock_guard lock(m_mutex);
    m_newest.remove(client);
    m_queue.removeIf([client](const Job &job) { return job.client == client; });
    // The running count is interrupted only when it is this client's; its result is then unwanted
    // and dropped.
    if (m_running && m_running->client == client && m_handle)
        sqlite3_interrupt(static_cast<sqlite3 *>(m_handle));
}

bool TotalsReader::isWanted(const Job &job) const {
    // Called with m_mutex held. A cancelled client has no newest id, so none of its jobs are
    // wanted.
    return !m_stopping && m_newest.value(job.client) == job.id;
}

// The worker: one connection, opened for reading only, used for one count at a time.
void TotalsReader::run() {
    const QString name = QStringLiteral("totals-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SqliteFileUri(m_databaseFile, "ro"));
        db.setConnectOptions(SqliteUriOptions());
        const bool opened = db.open();
        if (!opened)
            qWarning().noquote() << "totals connection failed:" << db.lastError().text();
        {
            std::lock_guard lock(m_mutex);
            if (opened)
                m_handle = SqliteHandle(db);
        }
        // The schema is read now rather than at the first count.
        if (opened)
            QSqlQuery(QStringLiteral("select count(*) from sqlite_master"), db).finish();
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.isEmpty(); });
                if (m_stopping)
                    break;
                job = m_queue.takeFirst();
                // Set under the lock so that cancel can tell whose count is running.
                m_running = job;
            }
            std::optional<StatementTotals> totals;
            bool interrupted = false;
            if (const int delay = delayForTesting; delay > 0)
                QThread::msleep(delay);
            bool stillWanted;
            {
                std::lock_guard lock(m_mutex);
                // Checked again after the delay, so a request replaced in the meantime skips its
                // count.
                stillWanted = isWanted(job);
            }
            if (opened && stillWanted)
                totals = count(db, job, &interrupted);
            bool wanted;
            {
                std::lock_guard lock(m_mutex);
                m_running.reset();
                wanted = isWanted(job);
                // An interrupt meant for an older count can catch a newer one that had just
                // started; the newer one is still wanted, so it runs again.
                if (interrupted && wanted) {
                    m_queue.prepend(job);
                    continue;
                }
            }
            if (!wanted)
                continue;
            QMetaObject::invokeMethod(
                this, [this, id = job.id, client = job.client, totals] { deliver(id, client, totals); },
                Qt::QueuedConnection);
        }
        std::lock_guard lock(m_mutex);
        // Cleared under the lock before the close, so no interrupt reaches a closed connection.
        m_handle = nullptr;
        db.close();
    }
    // The connection can be removed without Qt finding it still in use only after the QSqlDatabase
    // has left scope.
    QSqlDatabase::removeDatabase(name);
}

std::optional<StatementTotals> TotalsReader::count(QSqlDatabase &db, const Job &job,
                                                   bool *interrupted) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const SqlStatement totals = *TotalsStatement(job.statement, job.sumFields);
    const bool ok = PrepareAndBind(query, totals) && query.exec() && query.next();
    // An interrupt is told apart by SQLite's native error code and is not logged, since it was
    // asked for.
    if (!ok) {
        *interrupted = query.lastError().nativeErrorCode() == QString::number(SQLITE_INTERRUPT);
        if (!*interrupted)
            qWarning().noquote() << "totals failed:" << totals.text << "-"
                                 << query.lastError().text();
        return std::nullopt;
    }
    return ReadTotals(query, job.sumFields.size());
}

void TotalsReader::deliver(quint64 id, QObject *client,
                           const std::optional<StatementTotals> &totals) {
    const auto found = m_waiting.constFind(client);
    // A later request or a cancel since this job has replaced or removed the client's entry, and
    // the result is dropped.
    if (found == m_waiting.cend() || found->id != id || !found->client)
        return;
    // The answer is copied and its entry removed before the call, so the answer may make a new
    // request for the same client.
    const Answer answer = found->answer;
    m_waiting.remove(client);
    answer(totals);
}
