#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// One statement with its bound values, UTF-8, for SQLite's own interface.
struct Statement {
    QByteArray text;
    QList<QByteArray> values;
};

Statement utf8(const QString &text, const QList<QVariant> &values);

// SQLite's side of a list, the reference of the list benchmarks: one read-only connection,
// statements prepared anew for each use as the data module prepares them.
class Sqlite {
public:
    explicit Sqlite(const QString &file);
    ~Sqlite();
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Reads up to `rows` rows, every column as text, as a grid reads what it shows; the value of
    // `codeColumn` in the first row goes to `firstCode`.
    int readRows(const Statement &statement, int rows, QString *firstCode,
                 const char *codeColumn = "F_code");

    // The count and the sums of a totals statement; nothing after an error.
    std::optional<std::pair<qint64, QList<double>>> totals(const Statement &statement);

    // SQLite's plan for a statement, one line per step.
    QStringList plan(const Statement &statement);

private:
    sqlite3_stmt *prepare(const Statement &statement);
    void fail();

    sqlite3 *m_db = nullptr;
    QString m_error;
};
