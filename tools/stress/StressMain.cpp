// Several users on one register, and writers killed mid-save:
//
//   zorbsets-stress [--processes N] [--saves N] [--kills N] [--folder DIR]
//
// First N processes each make --saves mixed saves (new items, edits of twenty shared items,
// bulk changes of them) on one register while each reads a long list; then a writer that saves
// items and their transfers is killed with SIGKILL --kills times at random moments. Afterwards
// the register is checked: every reported save present, no code twice, no two items sharing an
// identity, no edit saved over another's (two edits from one version), no item without the
// move its saved transfer made, and PRAGMA integrity_check. The last line sums it up; the exit
// code is 0 only when every check held.
#include "StressWorkers.h"

#include "core/data/Database.h"
#include "core/schema/DatabaseFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>

namespace {

// One static stream for stdout; Qt::endl flushes it, so each line appears as soon as it is
// printed.
QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

struct Options {
    int processes = 4;
    int saves = 500;
    int kills = 100;
    QString folder; // empty: a temporary one
};

// What the processes reported, summed.
struct Reports {
    QSet<QString> newCodes;
    QHash<QString, QString> moves; // code → department of its saved transfer
    QList<QPair<qint64, qint64>> edits; // item, stamp it was loaded with
    int duplicateReports = 0;
    int conflicts = 0;
    int bulkChanges = 0;
    int busy = 0;
    QStringList errors;
    int finished = 0;

    // Each line is a keyword, then its arguments; unknown words and empty lines are ignored.
    void read(const QByteArray &output) {
        for (const QByteArray &raw : output.split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            const QString rest = line.section(QLatin1Char(' '), 1);
            if (word == QLatin1String("new")) {
                // A code reported new twice counts as a duplicate even if the register holds it
                // only once.
                duplicateReports += newCodes.contains(rest) ? 1 : 0;
                newCodes.insert(rest);
            } else if (word == QLatin1String("edit")) {
                // An "edit" line carries the item's ID and the stamp it was loaded with, for
                // example "edit 5012 3".
                edits << qMakePair(rest.section(u' ', 0, 0).toLongLong(),
                                   rest.section(u' ', 1, 1).toLongLong());
            } else if (word == QLatin1String("moved")) {
                // Everything after the code is the department, spaces included; a later report for
                // the same code replaces the earlier one.
                moves.insert(rest.section(u' ', 0, 0), rest.section(u' ', 1));
            } else if (word == QLatin1String("conflict")) {
                ++conflicts;
            } else if (word == QLatin1String("bulk")) {
                ++bulkChanges;
            } else if (word == QLatin1String("busy")) {
                ++busy;
            } else if (word == QLatin1String("error")) {
                errors << rest;
            } else if (word == QLatin1String("done")) {
                ++finished;
            }
        }
    }
};

// Writes 5000 list items L00001 to L05000, each with a 100-digit memo, and 20 shared items S01 to
// S20. F_cltID is then set to F_ID for every row, the identity that check() later expects.
bool prepareRegister(const QString &path, QString *error) {
    if (!DatabaseFile::create(path, error))
        return false;
    Database dm;
    if (!dm.connectTo(path, error))
        return false;
    // A list long enough to be read in blocks and counted behind the first screen, and the
    // twenty items everyone edits.
    return dm.ExecuteAll({
        SqlStatement(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
            "insert into Sets (F_code, F_name, F_memo1) select printf('L%05d', i), '列表设备', "
            "printf('%0100d', i) from n")),
        SqlStatement(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20) "
            "insert into Sets (F_code, F_name) select printf('S%02d', i), '共享设备' from n")),
        SqlStatement(QStringLiteral("update Sets set F_cltID = F_ID")),
    });
}

// Each worker is this same executable, started again with --writer or --killed-writer, which main
// routes.
QString program() { return QCoreApplication::applicationFilePath(); }

// All writers start before any is waited on, so they run at once. Each gets a name W1, W2…, the
// save count and a distinct number 1000 + i. Their stderr goes to this console, while stdout is
// read only after they end.
void runWriters(const Options &options, const QString &database, Reports &reports) {
    QList<QProcess *> writers;
    for (int i = 0; i < options.processes; ++i) {
        auto *writer = new QProcess;
        writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer->start(program(), {QStringLiteral("--writer"), database, QStringLiteral("W%1").arg(i + 1),
                                  QString::number(options.saves), QString::number(1000 + i)});
        writers << writer;
    }
    for (QProcess *writer : std::as_const(writers)) {
        writer->waitForFinished(-1);
        reports.read(writer->readAllStandardOutput());
        // A crash or a nonzero exit is recorded as an error, which alone fails the run.
        if (writer->exitStatus() != QProcess::NormalExit || writer->exitCode() != 0)
            reports.errors << QStringLiteral("a writer ended with %1").arg(writer->exitCode());
        delete writer;
    }
}

// Each run starts a writer and kills it a random few milliseconds in: at the start, in the
// middle or at the end of a save, while the journal or the file is being written.
int runKills(const Options &options, const QString &database, Reports &reports) {
    // A fixed seed of 7 repeats the same kill times on every run.
    QRandomGenerator random(7);
    int kills = 0;
    for (int run = 0; run < options.kills; ++run) {
        QProcess writer;
        writer.start(program(), {QStringLiteral("--killed-writer"), database,
                                 QStringLiteral("K%1").arg(run, 3, 10, QLatin1Char('0'))});
        // A writer that fails to start is skipped and not counted as killed.
        if (!writer.waitForStarted())
            continue;
        QElapsedTimer waited;
        waited.start();
        // A random delay from 20 to 249 ms, since the upper bound is exclusive.
        const int after = int(random.bounded(20, 250));
        // Waiting for output serves as the sleep; it returns early whenever output arrives, hence
        // the loop until the delay has passed.
        while (waited.elapsed() < after)
            writer.waitForReadyRead(after - int(waited.elapsed()));
        ::kill(pid_t(writer.processId()), SIGKILL);
        writer.waitForFinished(-1);
        // Only lines printed before the kill count as reported saves.
        reports.read(writer.readAllStandardOutput());
        ++kills;
    }
    return kills;
}

struct Findings {
    int lost = 0;
    int duplicated = 0;
    int sharedIdentities = 0;
    int overwrittenEdits = 0;
    int halfWritten = 0;
    QString integrity;
};

// Reopens the register once every writer has ended and compares it with the reports.
Findings check(const QString &path, const Reports &reports) {
    Findings found;
    Database dm;
    QString error;
    // If the register cannot be opened, integrity holds the error, so the run cannot count as
    // sound.
    if (!dm.connectTo(path, &error)) {
        found.integrity = error;
        return found;
    }
    found.integrity = dm.GetSQLValue(QStringLiteral("PRAGMA integrity_check"));
    QHash<QString, int> codes;
    QHash<QString, QString> departments;
    if (const auto rows = dm.ReadRecords(QStringLiteral("select F_code, F_useDept from Sets"))) {
        for (const QSqlRecord &row : *rows) {
            ++codes[row.value(0).toString()];
            departments.insert(row.value(0).toString(), row.value(1).toString());
        }
    }
    for (const QString &code : reports.newCodes)
        found.lost += codes.contains(code) ? 0 : 1;
    // Each code beyond its first row counts once, so a code present three times adds 2.
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        found.duplicated += it.value() - 1;
    found.duplicated += reports.duplicateReports;
    // Counts F_cltID values shared by more than one row, not the rows themselves.
    found.sharedIdentities = dm.GetSQLInt(QStringLiteral(
        "select count(*) from (select F_cltID from Sets group by F_cltID having count(*) > 1)"));
    // Every row started with F_cltID equal to F_ID, so a differing row was written only in part.
    found.halfWritten = dm.GetSQLInt(QStringLiteral("select count(*) from Sets where F_cltID <> F_ID"));
    // A transfer saved without the move of its item, or the other way round.
    found.halfWritten += dm.GetSQLInt(QStringLiteral(
        "select count(*) from Sets s where s.F_code like 'K%' and s.F_useDept <> coalesce("
        "(select t.F_NewDept from t_dbREC t where t.F_SETcode = s.F_code), '')"));
    // A reported move whose item does not show that department counts as lost.
    for (auto it = reports.moves.cbegin(); it != reports.moves.cend(); ++it)
        found.lost += departments.value(it.key()) == it.value() ? 0 : 1;
    // Two edit reports with the same item and loaded stamp mean both were saved from one version.
    QSet<QPair<qint64, qint64>> versions;
    for (const auto &edit : reports.edits) {
        found.overwrittenEdits += versions.contains(edit) ? 1 : 0;
        versions.insert(edit);
    }
    return found;
}

// Reads flag-value pairs after the program name. A flag with no value gets an empty string, which
// is no number and so refused, except for --folder, where empty means a temporary folder. A
// negative count or an unknown flag is refused too.
std::optional<Options> parse(const QStringList &arguments) {
    Options options;
    for (int i = 1; i < arguments.size(); i += 2) {
        const QString value = arguments.value(i + 1);
        bool number = false;
        const int count = value.toInt(&number);
        if (arguments[i] == QLatin1String("--folder"))
            options.folder = value;
        else if (!number || count < 0)
            return std::nullopt;
        else if (arguments[i] == QLatin1String("--processes"))
            options.processes = count;
        else if (arguments[i] == QLatin1String("--saves"))
            options.saves = count;
        else if (arguments[i] == QLatin1String("--kills"))
            options.kills = count;
        else
            return std::nullopt;
    }
    return options;
}

int runStress(const Options &options) {
    QTemporaryDir temporary;
    // The temporary folder is made even when --folder is given, and is removed on return.
    const QString folder = options.folder.isEmpty() ? temporary.path() : options.folder;
    const QString path = QDir(folder).filePath(QStringLiteral("zorbSETs.db"));
    // The old file is removed so each run starts from a freshly prepared register.
    QFile::remove(path);
    QString error;
    if (!prepareRegister(path, &error)) {
        out() << "stress: could not prepare the register: " << error << Qt::endl;
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    Reports reports;
    runWriters(options, path, reports);
    out() << "writers: " << options.processes << " × " << options.saves << " saves in "
          << clock.elapsed() / 1000.0 << " s: " << reports.newCodes.size() << " new, "
          << reports.edits.size() << " edits, " << reports.conflicts << " conflicts refused, "
          << reports.bulkChanges << " bulk changes, " << reports.busy << " busy, "
          << reports.errors.size() << " errors" << Qt::endl;
    for (const QString &error : std::as_const(reports.errors))
        out() << "  error: " << error << Qt::endl;
    // New codes counted now belong to the writers, so the next report can show how many came from
    // killed writers.
    const int writtenByWriters = int(reports.newCodes.size());
    clock.restart();
    const int kills = runKills(options, path, reports);
    out() << "kills: " << kills << " writers killed in " << clock.elapsed() / 1000.0 << " s, "
          << reports.newCodes.size() - writtenByWriters << " items and " << reports.moves.size()
          << " transfers reported saved before" << Qt::endl;

    const Findings found = check(path, reports);
    // Sound also requires no busy replies, no errors and a "done" line from every writer process.
    const bool sound = found.lost == 0 && found.duplicated == 0 && found.sharedIdentities == 0 &&
                       found.overwrittenEdits == 0 && found.halfWritten == 0 &&
                       found.integrity == QLatin1String("ok") && reports.busy == 0 &&
                       reports.errors.isEmpty() && reports.finished == options.processes;
    if (!sound)
        out() << "FAILED: " << found.sharedIdentities << " shared identities, "
              << found.overwrittenEdits << " edits saved over another's, " << found.halfWritten
              << " half-written, " << reports.busy << " busy, " << reports.errors.size()
              << " errors, " << reports.finished << " of " << options.processes
              << " writers finished" << Qt::endl;
    // The summary is always the last line, whether or not the checks held.
    out() << "stress: " << options.processes * options.saves << " saves, " << found.lost
          << " lost, " << found.duplicated << " duplicated, " << reports.conflicts
          << " conflicts refused, " << kills << " kills, integrity "
          << (found.integrity == QLatin1String("ok") ? QStringLiteral("ok") : found.integrity)
          << Qt::endl;
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The exact argument counts keep a worker call apart from the user's options; with any other
    // count it falls through to parse().
    if (arguments.value(1) == QLatin1String("--writer") && arguments.size() == 6)
        return RunStressWriter(arguments[2], arguments[3], arguments[4].toInt(),
                               arguments[5].toUInt());
    if (arguments.value(1) == QLatin1String("--killed-writer") && arguments.size() == 4)
        return RunKilledWriter(arguments[2], arguments[3]);
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        QTextStream(stderr) << "usage: zorbsets-stress [--processes N] [--saves N] [--kills N] "
                               "[--folder DIR]"
                            << Qt::endl;
        return 2;
    }
    return runStress(*options);
}
