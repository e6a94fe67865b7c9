/*
 * Performs the stamp-checked save: one update sets the caller's assignments and raises the stamp,
 * matching the row by its key and loaded stamp together, and the number of rows it changed decides
 * the outcome. UpdateIfUnchanged wraps that in a transaction of its own, and SaveResultOf turns
 * the outcome into an editor's save result.
 */
#include "core/data/StampedUpdate.h"

#include "core/data/Database.h"
#include "core/schema/Schema.h"

QString RaiseStamp() {
    // The stamp column fills both %1, so a row whose stamp is 7 is left with 8.
    return QStringLiteral("%1 = %1 + 1").arg(QLatin1String(Schema::StampColumn));
}

StampedWrite UpdateIfUnchangedInTransaction(Database &dm, const QString &table,
                                            const QStringList &assignments,
                                            const QVariantList &values, qint64 id, qint64 stamp) {
    const QString stampColumn = QLatin1String(Schema::StampColumn);
    // The stamp assignment always comes last, and the key and the loaded stamp follow the caller's
    // values so that they meet the two trailing placeholders.
    const SqlStatement update(QStringLiteral("update %1 set %2 where F_ID = ? and %3 = ?")
                                  .arg(table, (assignments + QStringList{RaiseStamp()}).join(u','),
                                       stampColumn),
                              values + QVariantList{id, stamp});
    const std::optional<int> changed = dm.ExecuteCounting(update);
    if (!changed)
        return StampedWrite::Failed;
    if (*changed > 0)
        return StampedWrite::Written;
    // No row changed: counting by key alone tells a row that now has another stamp from a deleted
    // one.
    const QString still = dm.GetSQLValue(
        SqlStatement(QStringLiteral("select count(*) from %1 where F_ID = ?").arg(table), {id}));
    return still.toInt() > 0 ? StampedWrite::ChangedMeanwhile : StampedWrite::Gone;
}

StampedWrite UpdateIfUnchanged(Database &dm, const QString &table, const QStringList &assignments,
                               const QVariantList &values, qint64 id, qint64 stamp) {
    Transaction transaction(dm);
    if (!transaction.isActive())
        return StampedWrite::Failed;
    const StampedWrite result =
        UpdateIfUnchangedInTransaction(dm, table, assignments, values, id, stamp);
    if (result != StampedWrite::Written)
        return result;
    // Only a written row is committed; any other outcome returns without committing.
    return transaction.commit() ? StampedWrite::Written : StampedWrite::Failed;
}

SaveResult SaveResultOf(StampedWrite write, qint64 id) {
    switch (write) {
    case StampedWrite::Written:
        return {SaveResult::Saved, id};
    case StampedWrite::ChangedMeanwhile:
    case StampedWrite::Gone:
        return {SaveResult::ChangedMeanwhile, id};
    case StampedWrite::Failed:
        break;
    }
    return {SaveResult::Refused, id};
}
