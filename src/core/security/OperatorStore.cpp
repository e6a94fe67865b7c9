/*
 * Reads and writes operators in OperList and their permissions in OperLimit, which are linked by
 * operator name, not by key. The editor's and the password change's lookups compare names through
 * NameEquals with collate nocase, while OperatorExists and StoredPasswordHash compare with the
 * column's own collation. SaveOperator does all its work inside one Transaction: it checks the
 * name again, inserts the row or updates it against its stamp, rewrites the permissions under the
 * saved name, and commits only after every step succeeded. Stamps read by LoadOperator and
 * LoadOperatorPassword come back to the stamped-update helpers, so a write fails once another user
 * has changed the row.
 */
#include "core/security/OperatorStore.h"

#include "core/app/Passwords.h"
#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/schema/Schema.h"

#include <QCoreApplication>
#include <QSqlRecord>

namespace {

// The table name the stamped-update helpers and DeleteOperator are given.
const QString Table = QStringLiteral("OperList");

// The collation is spelt out: "Admin" and "admin" are one operator, whatever the column says.
const QString NameEquals = QStringLiteral("F_Name = ? collate nocase");

// A database error and a missing row both give nothing; SaveOperator treats either as the row
// having changed meanwhile.
std::optional<QString> rowName(Database &dm, qint64 id) {
    const auto rows = dm.ReadRecords(
        SqlStatement(QStringLiteral("select F_Name from OperList where F_ID = ?"), {id}));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return rows->first().value(0).toString();
}

// An empty list means the operator holds no permissions; nothing means the query failed. Ordering
// by F_ID keeps the order in which the rows were inserted.
std::optional<QStringList> permissionsOf(Database &dm, const QString &name) {
    const auto rows = dm.ReadRecords(SqlStatement(
        QStringLiteral("select F_lmtName from OperLimit where F_OperName = ? collate nocase "
                       "order by F_ID"),
        {name}));
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (const QSqlRecord &row : *rows)
        names << row.value(0).toString();
    return names;
}

// An absent password stores the stored form of an empty string. The new key is found again by
// name, with the same case-insensitive match the duplicate check used.
bool insertOperator(Database &dm, const OperatorRecord &record, qint64 *id) {
    const std::optional<int> inserted = dm.ExecuteCounting(SqlStatement(
        QStringLiteral("insert into OperList(F_Name, F_PassWord, F_Mem, F_Flag, F_xtFlag) "
                       "values(?, ?, ?, ?, ?)"),
        {record.name, SavePass(record.password.value_or(QString())), record.description,
         record.disabled, record.xtFlag}));
    if (!inserted)
        return false;
    // The name is unique under the write lock the transaction holds.
    const auto rows = dm.ReadRecords(
        SqlStatement(QStringLiteral("select F_ID from OperList where ") + NameEquals,
                     {record.name}));
    if (!rows || rows->isEmpty())
        return false;
    *id = rows->first().value(0).toLongLong();
    return true;
}

// The SET list and the values are built in step, so the nth "?" binds the nth value. Without a
// password the list is F_Name, F_Mem, F_Flag, F_xtFlag with four values, and the stored hash is
// left as it is.
StampedWrite updateOperator(Database &dm, const OperatorRecord &record, qint64 id) {
    QStringList assignments{QStringLiteral("F_Name = ?")};
    QVariantList values{record.name};
    if (record.password) {
        assignments << QStringLiteral("F_PassWord = ?");
        values << SavePass(*record.password);
    }
    assignments << QStringLiteral("F_Mem = ?") << QStringLiteral("F_Flag = ?")
                << QStringLiteral("F_xtFlag = ?");
    values << record.description << record.disabled << record.xtFlag;
    return UpdateIfUnchangedInTransaction(dm, Table, assignments, values, id, record.stamp);
}

// The rows under the old name go with the operator; those a deleted operator left under the new
// name are replaced.
bool replacePermissions(Database &dm, const QString &oldName, const QString &newName,
                        const QStringList &permissions) {
    // Renaming "Bob" to "Rob" deletes the rows under "bob" (any letter case) and any left under
    // "Rob", then inserts the record's whole list under "Rob". The list is rewritten even when it
    // is unchanged.
    if (!dm.ExecuteCounting(SqlStatement(
            QStringLiteral("delete from OperLimit where F_OperName = ? collate nocase or "
                           "F_OperName = ? collate nocase"),
            {oldName, newName})))
        return false;
    for (const QString &permission : permissions) {
        if (!dm.ExecuteCounting(SqlStatement(
                QStringLiteral("insert into OperLimit(F_OperName, F_lmtName) values(?, ?)"),
                {newName, permission})))
            return false;
    }
    return true;
}

} // namespace

SqlStatement OperatorNamesSql() {
    // Only empty names are left out; disabled operators are listed too.
    return SqlStatement(QStringLiteral("select F_name from OperList where F_name <> '' "));
}

bool OperatorExists(Database &dm, const QString &name) {
    return dm.GetSQLInt(SqlStatement(QStringLiteral("select F_ID from OperList where F_name = ? "),
                                     {name})) > 0;
}

QString StoredPasswordHash(Database &dm, const QString &name) {
    return dm.GetSQLValue(
        SqlStatement(QStringLiteral("select f_PassWord from OperList Where F_Name = ? "), {name}));
}

bool OpenOperatorList(Database &dm, RecordSet &list, bool withDisabled) {
    // The password hash stays out of the list: no window needs it.
    SqlStatement statement(
        QStringLiteral("select F_ID, F_Name, F_Mem, F_Flag from OperList where (1=1) "));
    // "where (1=1)" lets this optional filter start with "and"; the bound false matches F_Flag 0.
    if (!withDisabled)
        statement.add(QStringLiteral("and F_Flag = ? "), {false});
    list.setOrderBy({QStringLiteral("F_ID")});
    return dm.OpenQuerySQL(statement, list);
}

QStringList OfferedPermissions(Database &dm) {
    const auto rows = dm.ReadRecords(SqlStatement(
        QStringLiteral("select F_name from Limits where F_flag = ? order by F_code"), {true}));
    QStringList names;
    // A failed query gives the same empty list as a table with no offered permissions.
    for (const QSqlRecord &row : rows.value_or(QList<QSqlRecord>()))
        names << row.value(0).toString();
    return names;
}

std::optional<OperatorRecord> LoadOperator(Database &dm, qint64 id) {
    const auto rows = dm.ReadRecords(SqlStatement(
        QStringLiteral("select F_Name, F_Mem, F_Flag, F_xtFlag, %1 from OperList where F_ID = ?")
            .arg(QLatin1String(Schema::StampColumn)),
        {id}));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    const QSqlRecord &row = rows->first();
    OperatorRecord record;
    record.name = row.value(0).toString();
    record.description = row.value(1).toString();
    record.disabled = row.value(2).toBool();
    record.xtFlag = row.value(3).toBool();
    record.stamp = row.value(4).toLongLong();
    // The name is trimmed, as SaveOperator trims the old name before it replaces permissions.
    const auto permissions = permissionsOf(dm, record.name.trimmed());
    if (!permissions)
        return std::nullopt;
    record.permissions = *permissions;
    return record;
}

bool OperatorNameTaken(Database &dm, const QString &name, std::optional<qint64> exceptId) {
    SqlStatement statement(QStringLiteral("select count(*) from OperList where ") + NameEquals,
                           {name});
    if (exceptId)
        statement.add(QStringLiteral(" and F_ID <> ?"), {*exceptId});
    return dm.GetSQLInt(statement) > 0;
}

OperatorSave SaveOperator(Database &dm, const OperatorRecord &record,
                          std::optional<qint64> editId) {
    Transaction transaction(dm);
    if (!transaction.isActive())
        return {};
    // Checked again now that nobody else can write: two users may add one name at once.
    const auto taken = dm.ReadRecords(SqlStatement(
        QStringLiteral("select count(*) from OperList where ") + NameEquals +
            QStringLiteral(" and F_ID <> ?"),
        {record.name, editId.value_or(0)}));
    // A failed count returns the default OperatorSave, whose status is Refused.
    if (!taken || taken->isEmpty())
        return {};
    if (taken->first().value(0).toInt() > 0)
        return {OperatorSave::NameTaken};

    qint64 id = editId.value_or(0);
    // For a new operator the old name is the new one, so replacePermissions also clears rows a
    // deleted operator left under that name.
    QString oldName = record.name;
    if (editId) {
        // The name the row has now is the one its permissions are stored under.
        const std::optional<QString> current = rowName(dm, *editId);
        if (!current)
            return {OperatorSave::ChangedMeanwhile, id};
        oldName = current->trimmed();
        // Gone and ChangedMeanwhile both become ChangedMeanwhile, with the id, which the window
        // answers with OperatorChangedMeanwhile.
        switch (updateOperator(dm, record, *editId)) {
        case StampedWrite::Written:
            break;
        case StampedWrite::ChangedMeanwhile:
        case StampedWrite::Gone:
            return {OperatorSave::ChangedMeanwhile, id};
        case StampedWrite::Failed:
            return {};
        }
    } else if (!insertOperator(dm, record, &id)) {
        return {};
    }
    if (!replacePermissions(dm, oldName, record.name, record.permissions))
        return {};
    // Each earlier return happens before this commit, so none of the save's writes are committed.
    if (!transaction.commit())
        return {};
    return {OperatorSave::Saved, id};
}

QString OperatorChangedMeanwhile() {
    return QCoreApplication::translate("OperatorStore",
                                       "该操作员资料已被其他操作员修改，请重新打开后再修改。");
}

bool DeleteOperator(Database &dm, qint64 id) { return dm.DeleteRecByID(Table, id); }

// The key and stamp read here are what StoreOperatorPassword needs to write back.
std::optional<OperatorPassword> LoadOperatorPassword(Database &dm, const QString &name) {
    const auto rows = dm.ReadRecords(SqlStatement(
        QStringLiteral("select F_ID, F_PassWord, %1 from OperList where ")
                .arg(QLatin1String(Schema::StampColumn)) +
            NameEquals,
        {name}));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    const QSqlRecord &row = rows->first();
    return OperatorPassword{row.value(0).toLongLong(), row.value(1).toString(),
                            row.value(2).toLongLong()};
}

SaveResult StoreOperatorPassword(Database &dm, const OperatorPassword &loaded,
                                 const QString &password) {
    // Only F_PassWord is set, and only while the row still carries loaded.stamp; SaveResultOf
    // turns the stamped outcome and the key into the result.
    return SaveResultOf(UpdateIfUnchanged(dm, Table, {QStringLiteral("F_PassWord = ?")},
                                          {SavePass(password)}, loaded.id, loaded.stamp),
                        loaded.id);
}
