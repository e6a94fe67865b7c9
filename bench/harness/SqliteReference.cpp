/*
 * Gives the list benchmarks their SQLite-only side: one read-only connection, statements prepared
 * for each call with their values bound as text, then rows read as a grid reads them, totals read,
 * or a query plan listed. Opening and preparing go through fail, which keeps the first error only,
 * so ok and error report the first cause, not the last.
 */
#include "SqliteReference.h"

#include <sqlite3.h>

// Every value goes through QVariant::toString, so numbers and dates are bound as text too.
Statement utf8(const QString &text, const QList<QVariant> &values) {
    Statement statement{text.toUtf8(), {}};
    for (const QVariant &value : values)
        statement.values << value.toString().toUtf8();
    return statement;
}

Sqlite::Sqlite(const QString &file) {
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        fail();
}

Sqlite::~Sqlite() { sqlite3_close(m_db); }

// A null query from a failed prepare makes the loop read nothing. A result whose columns were all
// empty or null also gives 0, even after reading rows, so such a read never counts as rows shown.
int Sqlite::readRows(const Statement &statement, int rows, QString *firstCode,
                     const char *codeColumn) {
    sqlite3_stmt *query = prepare(statement);
    int read = 0;
    qint64 bytes = 0;
    while (query && read < rows && sqlite3_step(query) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(query);
        for (int c = 0; c < columns; ++c) {
            const unsigned char *text = sqlite3_column_text(query, c);
            bytes += sqlite3_column_bytes(query, c);
            // Column names compare without regard to case, so a column named F_CODE matches the
            // default, and only the first row is looked at.
            if (read == 0 && firstCode && text &&
                qstricmp(sqlite3_column_name(query, c), codeColumn) == 0)
                *firstCode = QString::fromUtf8(reinterpret_cast<const char *>(text));
        }
        ++read;
    }
    sqlite3_finalize(query);
    return bytes > 0 ? read : 0;
}

std::optional<std::pair<qint64, QList<double>>> Sqlite::totals(const Statement &statement) {
    sqlite3_stmt *query = prepare(statement);
    if (!query || sqlite3_step(query) != SQLITE_ROW) {
        fail();
        sqlite3_finalize(query);
        return std::nullopt;
    }
    // Column 0 is the count and every further column one sum, in order: count(*), sum(a), sum(b)
    // give {n, {a, b}}.
    std::pair<qint64, QList<double>> result{sqlite3_column_int64(query, 0), {}};
    for (int i = 1; i < sqlite3_column_count(query); ++i)
        result.second << sqlite3_column_double(query, i);
    sqlite3_finalize(query);
    return result;
}

QStringList Sqlite::plan(const Statement &statement) {
    QStringList lines;
    // The prefix keeps the same bound values; column 3 of each plan row is its readable
    // description.
    sqlite3_stmt *query = prepare(Statement{"explain query plan " + statement.text, statement.values});
    while (query && sqlite3_step(query) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 3)));
    sqlite3_finalize(query);
    return lines;
}

sqlite3_stmt *Sqlite::prepare(const Statement &statement) {
    sqlite3_stmt *query = nullptr;
    if (!m_db ||
        sqlite3_prepare_v2(m_db, statement.text.constData(), -1, &query, nullptr) != SQLITE_OK) {
        fail();
        return nullptr;
    }
    for (int i = 0; i < statement.values.size(); ++i)
        sqlite3_bind_text(query, i + 1, statement.values[i].constData(),
                          int(statement.values[i].size()), SQLITE_STATIC);
    return query;
}

void Sqlite::fail() {
    // Only the first error is kept. Without a handle the message is a fixed one, since
    // sqlite3_errmsg needs a connection to ask.
    if (m_error.isEmpty())
        m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                       : QStringLiteral("cannot open the register");
}
