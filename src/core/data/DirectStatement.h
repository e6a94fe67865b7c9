#pragma once

#include "core/data/SqlStatement.h"

#include <QSqlError>
#include <QVariant>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection under an open Qt connection; null when it is closed or not SQLite.
sqlite3 *SqliteHandle(const QSqlDatabase &db);

// Binds `value` at `place` as Qt's SQLite driver binds it: NULL for a null value (a null text or
// byte array too), its integers and doubles as numbers, bytes as a blob, anything else as its
// text (date-times with milliseconds). A text or blob is not copied when the caller keeps the
// value until the statement has run. SQLite's result code.
enum class ValueLifetime { EndsWithCall, OutlivesStep };
int BindAsQtDriver(sqlite3_stmt *statement, int place, const QVariant &value,
                   ValueLifetime lifetime);

// A read run straight on the SQLite connection under a Qt connection, for walks over many rows
// where QSqlQuery's copy of every row into its cache costs more than reading the row. Values are
// bound and read back as Qt's SQLite driver does (at its default precision), so a row holds the
// same values of the same types as QSqlQuery::value gives.
class DirectStatement {
public:
    explicit DirectStatement(const QSqlDatabase &db);
    ~DirectStatement();
    DirectStatement(const DirectStatement &) = delete;
    DirectStatement &operator=(const DirectStatement &) = delete;

    // Prepares the statement and binds its values in order; false and error() otherwise.
    bool prepare(const SqlStatement &statement);
    // Steps to the next row: false at the end and after an error (error() tells them apart).
    bool next();
    int columnCount() const;
    QVariant value(int column) const;
    // Finishes the read, so the connection holds no lock for it until the statement is
    // prepared again.
    void finish();
    // Invalid while nothing failed.
    const QSqlError &error() const { return m_error; }

private:
    bool bind(int place, const QVariant &value);
    void fail(const QString &what, int code);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QSqlError m_error;
};
