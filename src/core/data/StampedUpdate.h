#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// Editors save with the rule that no one's change is lost without a word: a row carries a change
// stamp (Schema::StampColumn) that every update raises; an editor keeps the stamp it loaded and
// writes only while the row still has it. Every editor saves through this.
enum class StampedWrite {
    Written,          // the row had the stamp and now holds the new values
    ChangedMeanwhile, // another user changed the row after it was loaded; nothing was written
    Gone,             // another user deleted the row; nothing was written
    Failed,           // the database refused (lastError() has why); nothing was written
};

// Sets `assignments` ("F_code = ?", "F_cltID = F_ID", …, their values in `values`) on the row
// `id` of `table` and raises its stamp, in a transaction of its own, only while the row still
// carries `stamp`. `table` and the assignments come from the program, never from the user.
StampedWrite UpdateIfUnchanged(Database &dm, const QString &table, const QStringList &assignments,
                               const QVariantList &values, qint64 id, qint64 stamp);

// The same inside a transaction the caller holds (a save that changes several tables): on
// anything but Written the caller rolls back.
StampedWrite UpdateIfUnchangedInTransaction(Database &dm, const QString &table,
                                            const QStringList &assignments,
                                            const QVariantList &values, qint64 id, qint64 stamp);

// What became of an editor's save, whatever it edits.
struct SaveResult {
    enum Status {
        Saved,
        ChangedMeanwhile, // another user changed or deleted the row after it was loaded
        Refused,          // the database refused it (a text longer than its column, say)
    };
    Status status = Refused;
    qint64 id = 0; // the row's key (F_ID) when saved
    explicit operator bool() const { return status == Saved; }
};

// The save result of a stamped update of the row `id`. A row another user deleted counts as
// changed meanwhile: nothing failed, so no database error may be given as the cause.
SaveResult SaveResultOf(StampedWrite write, qint64 id);

// The assignment that raises the stamp, for updates that change rows without an editor (a bulk
// change), so that an editor open on one of them learns of it.
QString RaiseStamp();
