#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class Database;

// The day the backup rules go by; the desktop asks the clock, tests hand in a fixed day.
using TodaySource = std::function<QDate()>;
QDate SystemToday();

// Backups of the register: a consistent byte copy of the database file in use, taken while the
// program (and other users) keep it open, and restores that check a file before anything is
// replaced.
namespace Backup {

// The values of the ibak key.
enum Policy { NoBackup = 0, EveryStart = 1, Mondays = 2, FirstOfMonth = 3 };

// Whether the automatic backup runs at a start on `today`.
bool isDue(int policy, const QDate &today);

// The backup file of a day in `folder`: dpyyyymmdd.back.
QString fileFor(const QString &folder, const QDate &day);

// The backup folder stored in the register; empty after a read error (which has been shown).
QString storedFolder(Database &dm);
bool storeFolder(Database &dm, const QString &folder);

// Makes sure `folder` exists, asking before creating it; false (and said why) when there is
// no folder to write to.
bool ensureFolder(const QString &folder);

struct Outcome {
    bool ok = false;
    QString cause; // why not, in a sentence for the user
};

// Writes a snapshot of the database in use to `target`, replacing it only once the copy is
// complete and checked; a damaged register is refused, not copied (every page checked up to
// 16 MB, the header and schema beyond). The file's bytes are copied under a read lock, other
// users' commits waiting for it. A register in WAL mode is copied through SQLite's online backup
// instead, `pagesPerStep` pages at a time, other users writing in between; `betweenSteps` is then
// called after each step (with the pages still to copy), outside any lock.
inline constexpr int DefaultPagesPerStep = 4096;
using BetweenSteps = std::function<void(int remainingPages)>;
Outcome snapshot(Database &dm, const QString &target, int pagesPerStep = DefaultPagesPerStep,
                 const BetweenSteps &betweenSteps = {});

// Replaces the database in use with `backupFile`, which must be a sound register of this or an
// older schema. The replaced file is kept beside it under a name dated `now` (`keptCopy`), and
// the connection is opened again on the restored file. On any refusal or failure the database
// in use is left as it was, and connected.
Outcome restore(Database &dm, const QString &backupFile, const QDateTime &now,
                QString *keptCopy = nullptr);

} // namespace Backup

// The automatic backup at the first show of the main window: when `policy` is due on `today`,
// today's backup file is written into the stored folder unless it is there already. Says what
// went wrong; true when a backup was written.
bool AutoBackup(Database &dm, int policy, const QDate &today);
