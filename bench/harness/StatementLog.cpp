/*
 * Hooks SQLite's trace callback on the connection behind a QSqlDatabase and records each statement
 * as it starts and as it finishes, with its time in milliseconds since the log was made. print
 * writes the records in the order they came. The hook stays on for the object's lifetime and the
 * destructor clears it through the same handle, so the connection must still be open when the log
 * is destroyed.
 */
#include "StatementLog.h"

#include "core/data/DirectStatement.h"

#include <QSqlDatabase>
#include <QTextStream>
#include <QVariant>

#include <sqlite3.h>

namespace {

// The statements of the main window are long and alike; these spell out only what differs.
QString shortText(const char *sql) {
    // simplified() folds runs of whitespace into single spaces, so the replacements below match
    // however a statement was laid out.
    QString text = QString::fromUtf8(sql).simplified();
    const std::pair<const char *, const char *> shorter[] = {
        {"select count(*), coalesce(sum(F_OriginValue), 0), coalesce(sum(F_totalprice), 0) "
         "from (",
         "count+sums of ("},
        {"select count(*) from (", "count of ("},
        {"select * from Sets where (1=1) ", "Sets "},
        {" escape '!'", ""},
    };
    for (const auto &[from, to] : shorter)
        text.replace(QString::fromUtf8(from), QString::fromUtf8(to));
    // Longer texts keep 149 characters plus an ellipsis, 150 in all.
    return text.size() > 150 ? text.left(149) + QStringLiteral("…") : text;
}

} // namespace

StatementLog::StatementLog(const QSqlDatabase &connection)
    : m_start(std::chrono::steady_clock::now()) {
    // With no handle, nothing is traced, and print says so instead of listing events.
    m_db = SqliteHandle(connection);
    if (m_db)
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementLog::onTrace,
                         this);
}

StatementLog::~StatementLog() {
    if (m_db)
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int StatementLog::onTrace(unsigned type, void *context, void *statement, void *detail) {
    auto *log = static_cast<StatementLog *>(context);
    // The time is taken when the callback runs, so a profile event is stamped at the statement's
    // end.
    const double at =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - log->m_start)
            .count();
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    // For a profile event SQLite passes the run time in nanoseconds; dividing by 1e6 gives
    // milliseconds, so 2500000 ns become 2.5 ms.
    if (type == SQLITE_TRACE_PROFILE)
        log->m_events << Event{at, double(*static_cast<sqlite3_int64 *>(detail)) / 1e6,
                               shortText(sql)};
    else
        log->m_events << Event{at, -1, shortText(sql)};
    // SQLite ignores the callback's return value for these event types.
    return 0;
}

void StatementLog::print(QTextStream &out) const {
    if (!m_db) {
        out << "    (no SQLite handle to trace)\n";
        return;
    }
    for (const Event &event : m_events) {
        if (event.tookMs < 0)
            out << QString::asprintf("    %9.1f ms  start     ", event.atMs);
        else
            out << QString::asprintf("    %9.1f ms  done %6.1f ms ", event.atMs, event.tookMs);
        out << event.text << "\n";
    }
    out.flush();
}
