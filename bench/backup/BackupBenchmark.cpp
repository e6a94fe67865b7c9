// backup-1G: the backup of a register of about 1 GB (2,400,000 items) while another process
// writes to it. Ours: the program's connection to the register, and Backup::snapshot to a new
// file (the file's bytes read under one read lock, the writer waiting for it; the copy checked
// and renamed into place), while a second process changes an item every few milliseconds. Every
// backup must then pass PRAGMA integrity_check (untimed). Reference: cp of the same file, with
// nobody writing, copying its bytes (--reflink=never, so a file system that shares the blocks of
// a copy does not make it without reading them).
#include "harness/Stopwatch.h"
#include "harness/BenchRegistry.h"
#include "harness/Registers.h"

#include "core/data/Database.h"
#include "core/maintenance/Backup.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <csignal>

#include <chrono>

namespace {

constexpr qint64 Items = 2400000;

// A second user: a process that changes one item at a time, in its own short transactions,
// until it is stopped. It says "writing" once its first change is committed, and counts them.
const char *const WriterScript = R"(
import random, sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], timeout=30, isolation_level=None)
count = 0
try:
    while True:
        db.execute("update Sets set F_SZ2 = F_SZ2 + 1 where F_ID = ?",
                   (random.randint(1, int(sys.argv[2])),))
        count += 1
        if count == 1:
            print("writing", flush=True)
        time.sleep(0.002)
except KeyboardInterrupt:
    pass
print(count, flush=True)
)";

// The first line of PRAGMA integrity_check: "ok" for a sound file.
QString integrityOf(const QString &path) {
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    if (result.isEmpty())
        result = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return result;
}

class Backup1G final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override;
    std::optional<double> ours(QString *error) override;
    std::optional<double> reference(QString *error) override;
    void explain(QTextStream &out) override;
    QString note(double, double) const override {
        return QStringLiteral("%1 backups, each passed PRAGMA integrity_check; the other process "
                              "committed %2 changes during them")
            .arg(m_backups)
            .arg(m_writes);
    }

private:
    QString m_register;
    QTemporaryDir m_out;
    int m_backups = 0;
    qint64 m_writes = 0;
};

bool Backup1G::setUp(Registers &registers, QString *error) {
    const auto path = registers.path(Items, error);
    if (!path)
        return false;
    m_register = *path;
    // The backup writes next to the register's disk, as a user's backup folder would be.
    m_out.setAutoRemove(true);
    return ours(error) && reference(error);
}

std::optional<double> Backup1G::ours(QString *error) {
    Database dm;
    if (!dm.connectTo(m_register, error))
        return std::nullopt;
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(WriterScript), m_register,
                  QString::number(Items)});
    if (!writer.waitForReadyRead(30000)) {
        *error = QStringLiteral("the writing process did not start: %1")
                     .arg(QString::fromLocal8Bit(writer.readAllStandardError()));
        return std::nullopt;
    }
    writer.readLine();
    const QString target = m_out.filePath(QStringLiteral("dp-backup.back"));
    QFile::remove(target);
    const Clock::time_point start = Clock::now();
    const Backup::Outcome outcome = Backup::snapshot(dm, target);
    const double elapsed = secondsSince(start);
    ::kill(pid_t(writer.processId()), SIGINT);
    if (!writer.waitForFinished(30000))
        writer.kill();
    const QList<QByteArray> said = writer.readAllStandardOutput().trimmed().split('\n');
    if (!outcome.ok) {
        *error = QStringLiteral("the backup failed: %1").arg(outcome.cause);
        return std::nullopt;
    }
    const QString integrity = integrityOf(target);
    if (integrity != QLatin1String("ok")) {
        *error = QStringLiteral("the backup fails integrity_check: %1").arg(integrity);
        return std::nullopt;
    }
    ++m_backups;
    m_writes += said.last().toLongLong();
    return elapsed;
}

std::optional<double> Backup1G::reference(QString *error) {
    const QString target = m_out.filePath(QStringLiteral("copy.db"));
    QFile::remove(target);
    QProcess cp;
    const Clock::time_point start = Clock::now();
    cp.start(QStringLiteral("cp"), {QStringLiteral("--reflink=never"), m_register, target});
    const bool finished = cp.waitForFinished(600000);
    const double elapsed = secondsSince(start);
    if (!finished || cp.exitCode() != 0 || QFileInfo(target).size() != QFileInfo(m_register).size()) {
        *error = QStringLiteral("cp failed: %1").arg(QString::fromLocal8Bit(cp.readAllStandardError()));
        return std::nullopt;
    }
    return elapsed;
}

void Backup1G::explain(QTextStream &out) {
    out << "  register: " << m_register << " (" << QFileInfo(m_register).size() / 1048576
        << " MB)\n";
}

} // namespace

std::unique_ptr<PairedBenchmark> CreateBackup1GBenchmark() {
    return std::make_unique<Backup1G>();
}
