/*
 * Implements the data module over one named Qt SQL connection to SQLite: opening and closing it,
 * transactions, statement helpers, and RepeatedStatement, which binds straight through the sqlite3
 * handle. Each failure goes through noteFailure, which sets m_lastError and m_lastFailure; callers
 * read these after a false or empty result. Some helpers also show a fixed message, while others
 * stay silent for their callers. Transaction pairs BeginTrans with CommitTrans or RollbackTrans.
 * connectTo must succeed before any statement runs, and disconnect drops the totals reader before
 * closing the named connection.
 */
#include "core/data/Database.h"

#include "core/app/AppSettings.h"
#include "core/data/DirectStatement.h"
#include "core/data/RecordSet.h"
#include "core/schema/DatabaseFile.h"
#include "core/app/UserDialogs.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QtDebug>

#include <sqlite3.h>

#include <atomic>

namespace {

// QT_TRANSLATE_NOOP only marks these texts for extraction; tr() at each use translates them in the
// "Database" context that it names.
const char *const OperationFailed = QT_TRANSLATE_NOOP("Database", "操作失败，请检查数据连接... ");
const char *const DeleteFailed = QT_TRANSLATE_NOOP("Database", "删除操作失败，请检查数据连接... ");
const char *const OpenFailed = QT_TRANSLATE_NOOP("Database", "打开操作失败，请检查数据连接... ");

// An absent date falls back to the caller's wording for an open end instead of a formatted day.
QString reportDate(const std::optional<QDate> &date, const QString &openText) {
    return date ? date->toString(QStringLiteral("yyyy年MM月dd日")) : openText;
}

// Atomic, so Databases built on different threads still get distinct names (register-1,
// register-2, …); a number is never reused within a process.
int nextConnectionNumber() {
    static std::atomic<int> last{0};
    return ++last;
}

} // namespace

Database::Database(QObject *parent)
    : QObject(parent), m_connectionName(QStringLiteral("register-%1").arg(nextConnectionNumber())) {}

Database::~Database() { disconnect(); }

bool Database::connectTo(const QString &databaseFile, QString *error) {
    // Closes any earlier file first, so a reconnect drops the old connection and clears its
    // read-only reason before DatabaseFile::open fills it again.
    disconnect();
    m_connected = DatabaseFile::open(m_connectionName, databaseFile, error, &m_readOnlyReason);
    if (m_connected) {
        m_databaseFile = databaseFile;
        // Its connection opens meanwhile, so the first list's count does not wait for it.
        totalsReader();
    }
    return m_connected;
}

void Database::disconnect() {
    // The totals reader goes before the main connection is closed.
    m_totalsReader.reset();
    DatabaseFile::close(m_connectionName);
    m_connected = false;
    m_readOnlyReason.clear();
}

// Passing false only looks up the registered connection; it never reopens one that is closed.
QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(m_connectionName, false);
}

// The transaction takes the write lock at once, waiting out the busy timeout behind another
// user's save; a deferred transaction that reads first would instead fail when it later writes.
bool Database::BeginTrans() {
    // A save's cause is that of its own transaction, never one left from an earlier statement.
    m_lastFailure = Failure::Other;
    m_lastError.clear();
    QSqlQuery begin(connection());
    // The begin text comes from the dialect, which is how the immediate write lock described above
    // is requested.
    if (begin.exec(dialect().beginTransaction()))
        return true;
    noteFailure(begin.lastError());
    return false;
}

// SQLite's primary result codes: 5 busy (another connection holds the lock past the busy
// wait), 19 a constraint (a text longer than its column, say).
void Database::noteFailure(const QSqlError &error) {
    m_lastError = error.text();
    // Extended result codes keep the primary code in their low byte: 2067 & 0xff gives 19, hence
    // Constraint. A non-numeric code reads as 0 and becomes Other.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    // 8 read-only, 13 disk full; 11 and 26 a damaged file or none of SQLite's.
    m_lastFailure = code == 5                  ? Failure::Busy
                    : code == 19               ? Failure::Constraint
                    : code == 8                ? Failure::ReadOnly
                    : code == 13               ? Failure::DiskFull
                    : code == 11 || code == 26 ? Failure::Damaged
                                               : Failure::Other;
}

void Database::reportReadFailure(const QSqlError &error) {
    noteFailure(error);
    qWarning().noquote() << "reading a list failed:" << m_lastError;
    // Only a damaged file gets the advice to repair or restore; every other cause gets the generic
    // open-failure text plus the driver's reason.
    if (m_lastFailure == Failure::Damaged)
        ShowMess(tr("数据库文件已损坏，列表未能全部读出，请用“压缩数据库”检查修复或恢复备份。\n"
                    "原因：%1")
                     .arg(m_lastError),
                 MessError);
    else
        ShowMess(tr(OpenFailed) + tr("\n原因：%1").arg(m_lastError), MessError);
}

// By statement rather than QSqlDatabase::commit(), which keeps no result code: with a rollback
// journal the pages reach the disk at the commit, so that is where a full disk shows.
bool Database::CommitTrans() {
    QSqlQuery commit(connection());
    // The failure is kept so that a caller can tell a full disk or a busy lock from other causes.
    if (commit.exec(QStringLiteral("COMMIT")))
        return true;
    noteFailure(commit.lastError());
    qWarning().noquote() << "commit failed:" << m_lastError;
    return false;
}

bool Database::RollbackTrans() {
    QSqlQuery rollback(connection());
    // Its own outcome is not noted, so m_lastError still holds the failure that led to the
    // rollback.
    return rollback.exec(QStringLiteral("ROLLBACK"));
}

bool Database::run(const SqlStatement &statement) {
    QSqlQuery query(connection());
    // A failed prepare or bind is noted the same way as a failed exec, from the query's lastError.
    if (PrepareAndBind(query, statement) && query.exec())
        return true;
    noteFailure(query.lastError());
    qWarning().noquote() << "statement failed:" << statement.text << "-" << m_lastError;
    return false;
}

// Tells three cases apart: failure gives nothing, no row gives an invalid QVariant, and a NULL
// column gives a null value. It sets only m_lastError, leaving m_lastFailure as it was.
std::optional<QVariant> Database::firstValue(const SqlStatement &statement) {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!PrepareAndBind(query, statement) || !query.exec()) {
        m_lastError = query.lastError().text();
        qWarning().noquote() << "query failed:" << statement.text << "-" << m_lastError;
        return std::nullopt;
    }
    return query.next() ? query.value(0) : QVariant();
}

bool Database::ExecuteSQL(const SqlStatement &statement) {
    if (run(statement))
        return true;
    // The driver's text stays in lastError(); the user sees only the fixed message.
    ShowMess(tr(OperationFailed), MessError);
    return false;
}

bool Database::ExecuteAll(const QList<SqlStatement> &statements) {
    // If any statement fails, the early return lets the Transaction destructor roll back
    // everything run before it.
    Transaction transaction(*this);
    if (!transaction.isActive()) {
        // BeginTrans has already noted the cause; this replaces its text with the connection's
        // error text.
        m_lastError = connection().lastError().text();
        return false;
    }
    for (const SqlStatement &statement : statements) {
        if (!run(statement))
            return false;
    }
    // A failed commit is rolled back inside Transaction::commit, so false always means nothing was
    // kept.
    return transaction.commit();
}

std::optional<int> Database::ExecuteCounting(const SqlStatement &statement) {
    QSqlQuery query(connection());
    if (PrepareAndBind(query, statement) && query.exec())
        return query.numRowsAffected();
    noteFailure(query.lastError());
    qWarning().noquote() << "statement failed:" << statement.text << "-" << m_lastError;
    return std::nullopt;
}

RepeatedStatement::RepeatedStatement(Database &dm, QString text)
    : m_dm(dm), m_text(std::move(text)) {}

// sqlite3_finalize on a null pointer does nothing, so a statement that was never prepared is fine.
RepeatedStatement::~RepeatedStatement() { sqlite3_finalize(m_statement); }

std::optional<int> RepeatedStatement::run(const QVariantList &values) {
    sqlite3 *connection = SqliteHandle(m_dm.connection());
    // With no open SQLite connection the run fails as SQLITE_MISUSE, without preparing anything.
    if (!connection)
        return refused(SQLITE_MISUSE);
    // Prepared lazily on the first run and reused by every later one; only the bindings change per
    // row.
    if (!m_statement) {
        // The byte length is characters times two, e.g. 40 for a 20-character text.
        const int prepared = sqlite3_prepare16_v2(connection, m_text.utf16(),
                                                  int(m_text.size() * sizeof(QChar)), &m_statement,
                                                  nullptr);
        if (prepared != SQLITE_OK)
            return refused(prepared);
    }
    // A wrong number of values is refused before anything is bound, e.g. three values for two
    // placeholders.
    if (values.size() != sqlite3_bind_parameter_count(m_statement))
        return refused(SQLITE_RANGE);
    for (int i = 0; i < values.size(); ++i)
        if (const int bound =
                BindAsQtDriver(m_statement, i + 1, values[i], ValueLifetime::OutlivesStep);
            bound != SQLITE_OK)
            return refused(bound);
    const int stepped = sqlite3_step(m_statement);
    // Reset at once, so a finished statement holds nothing. The texts it was bound to are the
    // caller's, but every value is bound again before the next step.
    sqlite3_reset(m_statement);
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        return refused(stepped);
    // Changes made by the most recent statement on this connection, which is this step.
    return sqlite3_changes(connection);
}

// Noted as the driver would have: its words for the step, SQLite's for the cause.
std::optional<int> RepeatedStatement::refused(int code) {
    // For SQLITE_RANGE the connection's message would describe some earlier error, so the generic
    // text for the code is used instead.
    sqlite3 *connection = SqliteHandle(m_dm.connection());
    const QString cause = connection && code != SQLITE_RANGE
                              ? QString::fromUtf8(sqlite3_errmsg(connection))
                              : QString::fromUtf8(sqlite3_errstr(code));
    // The code is passed as decimal text so noteFailure classifies it exactly as it would a driver
    // error.
    m_dm.noteFailure(QSqlError(QStringLiteral("Unable to fetch row"), cause,
                               QSqlError::StatementError, QString::number(code)));
    qWarning().noquote() << "statement failed:" << m_text << "-" << m_dm.m_lastError;
    return std::nullopt;
}

bool Database::DeleteRecByID(const QString &table, qint64 id) {
    // The table name is spliced into the SQL, so only a plain name gets that far; the id is always
    // bound.
    if (IsPlainName(table) &&
        run(SqlStatement(QStringLiteral("delete from %1 where F_ID = ?").arg(table), {id})))
        return true;
    ShowMess(tr(DeleteFailed), MessError);
    return false;
}

QString Database::GetSQLValue(const SqlStatement &statement) {
    const auto value = firstValue(statement);
    if (!value) {
        ShowMess(tr(OperationFailed), MessError);
        return {};
    }
    // A NULL value or no row at all gives empty text, as a failure does after its message.
    return value->isNull() ? QString() : value->toString();
}

int Database::GetSQLInt(const SqlStatement &statement) {
    const auto value = firstValue(statement);
    if (!value) {
        ShowMess(tr(OperationFailed), MessError);
        return 0;
    }
    // A NULL, no row, or text that is not a number (toInt fails) all give 0.
    return value->isNull() ? 0 : value->toInt();
}

bool Database::OpenQuerySQL(const SqlStatement &statement, RecordSet &records) {
    QSqlError error;
    if (records.open(this, statement, &error))
        return true;
    m_lastError = error.text();
    qWarning().noquote() << "open failed:" << statement.text << "-" << m_lastError;
    // A damaged file is reported through reportReadFailure with its cause; every other failure
    // gets the generic open-failure text.
    noteFailure(error);
    if (m_lastFailure == Failure::Damaged)
        reportReadFailure(error);
    else
        ShowMess(tr(OpenFailed), MessError);
    return false;
}

std::optional<QList<QSqlRecord>> Database::ReadRecords(const SqlStatement &statement) {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!PrepareAndBind(query, statement) || !query.exec()) {
        m_lastError = query.lastError().text();
        qWarning().noquote() << "query failed:" << statement.text << "-" << m_lastError;
        ShowMess(tr(OperationFailed), MessError);
        return std::nullopt;
    }
    QList<QSqlRecord> rows;
    while (query.next())
        rows << query.record();
    return rows;
}

std::optional<QStringList> Database::PickListValues(const SqlStatement &statement) {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!PrepareAndBind(query, statement) || !query.exec()) {
        m_lastError = query.lastError().text();
        ShowMess(tr(OperationFailed), MessError);
        return std::nullopt;
    }
    QStringList values;
    while (query.next()) {
        const QString value = query.value(0).toString();
        // Blank and whitespace-only values are skipped, but kept values are not trimmed.
        if (!value.trimmed().isEmpty())
            values << value;
    }
    return values;
}

std::optional<Database::Totals> Database::RecordTotals(const SqlStatement &statement,
                                                     const QStringList &sumFields) {
    const std::optional<SqlStatement> totals = TotalsStatement(statement, sumFields);
    // Nothing is shown when no totals statement can be built from the inputs.
    if (!totals)
        return std::nullopt;
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    // A totals query always yields one row, so the absence of that row counts as a failure too.
    if (!PrepareAndBind(query, *totals) || !query.exec() || !query.next()) {
        m_lastError = query.lastError().text();
        ShowMess(tr(OperationFailed), MessError);
        return std::nullopt;
    }
    return ReadTotals(query, sumFields.size());
}

TotalsReader &Database::totalsReader() {
    // Created on first use; connectTo calls this at once so its connection is already open when
    // the first list needs a count.
    if (!m_totalsReader)
        m_totalsReader = std::make_unique<TotalsReader>(m_databaseFile);
    return *m_totalsReader;
}

void Database::cancelTotals(QObject *client) {
    if (m_totalsReader)
        m_totalsReader->cancel(client);
}

std::optional<QString> Database::quickCheck() {
    QSqlQuery check(connection());
    check.setForwardOnly(true);
    // quick_check(1) stops at its first finding; failing to run the check is itself returned as
    // the finding.
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")) || !check.next()) {
        noteFailure(check.lastError());
        return check.lastError().text();
    }
    const QString finding = check.value(0).toString();
    // SQLite answers with the single row "ok" when it finds nothing wrong.
    if (finding == QLatin1String("ok"))
        return std::nullopt;
    return finding;
}

void Database::WriteLog(const QString &operation) {
    const QDateTime now = QDateTime::currentDateTime();
    run(SqlStatement(QStringLiteral("insert into LogRec(F_EmpName,F_OperType,F_OperDate,"
                                    "F_OperTime) values(?,?,?,?)"),
                     // Before anyone has logged in the name is empty text, never NULL, so a
                     // search for F_EmpName = '' finds those rows.
                     {AppSettings::CurrentOperator.isNull() ? QStringLiteral("")
                                                            : AppSettings::CurrentOperator,
                      operation,
                      now.date().toString(QStringLiteral("yyyy-MM-dd")),
                      now.time().toString(QStringLiteral("hh:mm:ss"))}));
}

bool Database::HasPermission(const QString &code) {
    // Permission means a row in OperLimit for the current operator whose limit name joins a Limits
    // row with this code; the F_ID found must be positive.
    return GetSQLInt(SqlStatement(
               QStringLiteral("Select o.F_ID from OperLimit as O left join Limits as l On "
                              "O.F_lmtName = L.F_name Where (O.F_OperName = ?)And(l.F_code = ?) "),
               {AppSettings::CurrentOperator, code})) > 0;
}

SqlStatement Database::PickListSql(const QString &category) {
    // Rows with empty names are left out here; PickListValues also drops names that are only
    // blanks.
    return SqlStatement(QStringLiteral("select distinct F_name from t_code where (F_name <> '') "
                                       "and F_type = ? "),
                        {category});
}

QString Database::GetReportDateText(const std::optional<QDate> &from,
                                   const std::optional<QDate> &to) {
    // An open start or end is replaced by wording for the system's start or the last bookkeeping
    // day.
    return tr("统计日期：自 %1 至 %2")
        .arg(reportDate(from, tr("启用系统")), reportDate(to, tr("记帐最后一天")));
}
