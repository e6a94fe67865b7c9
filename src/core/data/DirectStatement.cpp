/*
 * Runs SQL on the raw sqlite3 handle behind a Qt connection, binding and reading values as Qt's
 * SQLite driver would, so results look like those of QSqlQuery. A DirectStatement is used by
 * calling prepare, then next until it returns false, reading columnCount and value while on a row,
 * and calling finish to let go early. Its errors are kept as a QSqlError with the code as text.
 * BindAsQtDriver is shared with RepeatedStatement; its lifetime argument decides whether SQLite
 * copies texts and blobs or only points at them.
 */
#include "core/data/DirectStatement.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

// A handle is returned only when the connection is open and its driver reports a "sqlite3*"
// handle; any other driver gives null.
sqlite3 *SqliteHandle(const QSqlDatabase &db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so data() points at that pointer and is dereferenced
    // once.
    return *static_cast<sqlite3 *const *>(handle.data());
}

// The handle is looked up once here; a null one makes every prepare fail with a connection error.
DirectStatement::DirectStatement(const QSqlDatabase &db) : m_db(SqliteHandle(db)) {}

DirectStatement::~DirectStatement() {
    sqlite3_finalize(m_statement);
}

bool DirectStatement::prepare(const SqlStatement &statement) {
    // Each prepare drops the previous statement and error, so one object can run several
    // statements in turn.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_error = QSqlError();
    if (!m_db) {
        m_error = QSqlError(QCoreApplication::translate("DirectStatement", "数据库未连接。"),
                            QString(), QSqlError::ConnectionError);
        return false;
    }
    const QByteArray text = statement.text.toUtf8();
    const int prepared =
        sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr);
    // Empty or comment-only text prepares with SQLITE_OK but no statement, and that counts as a
    // failure here.
    if (prepared != SQLITE_OK || !m_statement) {
        fail(QStringLiteral("Unable to execute statement"), prepared);
        return false;
    }
    // Placeholders and values must match exactly, e.g. two '?' with three values fails before any
    // binding.
    if (sqlite3_bind_parameter_count(m_statement) != statement.values.size()) {
        m_error = QSqlError(QStringLiteral("Parameter count mismatch"), QString(),
                            QSqlError::StatementError);
        return false;
    }
    for (int i = 0; i < statement.values.size(); ++i) {
        if (!bind(i + 1, statement.values[i]))
            return false;
    }
    return true;
}

int BindAsQtDriver(sqlite3_stmt *statement, int place, const QVariant &value,
                   ValueLifetime lifetime) {
    // OutlivesStep makes SQLite point at the caller's bytes without copying; EndsWithCall makes it
    // copy them.
    const auto textDestructor = lifetime == ValueLifetime::OutlivesStep ? SQLITE_STATIC
                                                                         : SQLITE_TRANSIENT;
    // Both an invalid QVariant and a typed null bind as NULL.
    if (value.isNull())
        return sqlite3_bind_null(statement, place);
    switch (value.typeId()) {
    case QMetaType::QString: {
        // A null text is NULL to the driver, where QVariant calls it a value.
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.isNull())
            return sqlite3_bind_null(statement, place);
        return sqlite3_bind_text16(statement, place, text.utf16(),
                                   int(text.size() * sizeof(QChar)), textDestructor);
    }
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
        if (bytes.isNull())
            return sqlite3_bind_null(statement, place);
        return sqlite3_bind_blob64(statement, place, bytes.constData(),
                                   sqlite3_uint64(bytes.size()), textDestructor);
    }
    case QMetaType::Int:
    // A bool binds as the integer 0 or 1.
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, place, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, place, value.toDouble());
    // Unsigned int goes through 64 bits so that 4000000000 stays positive.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, place, value.toLongLong());
    default: {
        // Dates with times keep milliseconds; a time binds as e.g. 09:05:03.250; every other type
        // binds as its toString text.
        const QString text = value.typeId() == QMetaType::QDateTime
                                 ? value.toDateTime().toString(Qt::ISODateWithMs)
                             : value.typeId() == QMetaType::QTime
                                 ? value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))
                                 : value.toString();
        // A text made here dies with this call, so SQLite keeps its own copy.
        return sqlite3_bind_text16(statement, place, text.utf16(),
                                   int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

bool DirectStatement::bind(int place, const QVariant &value) {
    if (const int bound = BindAsQtDriver(m_statement, place, value, ValueLifetime::EndsWithCall);
        bound != SQLITE_OK) {
        fail(QStringLiteral("Unable to bind parameters"), bound);
        return false;
    }
    return true;
}

bool DirectStatement::next() {
    if (!m_statement)
        return false;
    const int stepped = sqlite3_step(m_statement);
    if (stepped == SQLITE_ROW)
        return true;
    if (stepped != SQLITE_DONE)
        fail(QStringLiteral("Unable to fetch row"), stepped);
    // After the last row or an error the statement is reset so it can run again; fail has already
    // read the message before this.
    sqlite3_reset(m_statement);
    return false;
}

int DirectStatement::columnCount() const {
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

// A null is a null text, as Qt's driver gives it, whatever the column's type.
QVariant DirectStatement::value(int column) const {
    // Valid only after next() has returned true; there is no check for a missing statement here.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                       sqlite3_column_bytes(m_statement, column)));
    default:
        // Any other type is read as text, using the reported byte count rather than a terminator.
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column)));
    }
}

void DirectStatement::finish() {
    // Reset, not finalized: the statement stops holding its read but stays prepared until the
    // destructor or the next prepare.
    if (m_statement)
        sqlite3_reset(m_statement);
}

void DirectStatement::fail(const QString &what, int code) {
    // Pairs SQLite's message for the connection with the caller's description of the step.
    m_error = QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                        QString::number(code));
}
