#pragma once

#include "ScriptedDialogs.h"
#include "core/data/Database.h"

#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A fresh application folder for one test: ZORBSETS_HOME and the user's settings point into a
// temporary folder, scripted dialogs are installed, and (unless asked otherwise) data/ holds a
// new database that the data module has open. Everything is undone when it goes.
class TestEnv {
public:
    enum DatabaseChoice { WithDatabase, WithoutDatabase };

    explicit TestEnv(DatabaseChoice database = WithDatabase);
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString folder() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString databasePath() const;

    Database &dm() { return *m_dm; }
    ScriptedDialogs &dialogs() { return *m_dialogs; }

    // A copy of a new, empty register database at `path` (made once per test run, because
    // hashing the administrator's password is deliberately slow).
    static void copyEmptyDatabase(const QString &path);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_dm;
    ScriptedDialogs *m_dialogs;
    std::unique_ptr<UserDialogs> m_previousDialogs;
};

// The folder of the third-party test files.
QString TestDataPath(const QString &relative);

// One column of a row a test inserts, and its value.
using ColumnValues = QList<QPair<QString, QVariant>>;

// Inserts one row of `table` with the given columns; false on a database error. Table and
// column names come from the test, values are bound.
bool InsertRow(Database &dm, const QString &table, const ColumnValues &columns);
// The same for one equipment item (a row of Sets).
bool InsertItem(Database &dm, const ColumnValues &columns);

// Every row of a table with every column (lower-case names), in key order: what a save wrote.
QList<QVariantMap> TableRecords(Database &dm, const QString &table);

// The same rows, each as its values joined by "|": compared before and after, they show that
// nothing was written.
QStringList TableRows(Database &dm, const QString &table);

// Writes `content` to `path`, replacing any file there: a damaged, empty or foreign file where a
// database is expected.
bool WriteJunkFile(const QString &path, const QByteArray &content);

// Makes a file or folder unwritable for as long as it lives. Permissions do not stop root, who
// runs the tests on CI, so there the file system's immutable flag is set instead. Check
// isActive(): a machine that allows neither cannot show a read-only register.
class UnwritablePath {
public:
    explicit UnwritablePath(const QString &path);
    ~UnwritablePath();
    UnwritablePath(const UnwritablePath &) = delete;
    UnwritablePath &operator=(const UnwritablePath &) = delete;

    bool isActive() const { return m_active; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_active = false;
};

// A file system of `kilobytes` mounted at `path` for as long as it lives: a disk that fills up
// for real. Only root can mount one; check isActive().
class SmallDisk {
public:
    SmallDisk(const QString &path, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isActive() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};
