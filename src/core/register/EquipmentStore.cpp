/*
 * Loads, checks, saves and deletes equipment items in the Sets table, along with their attached
 * detail rows and picture files. Each item has an identity column, F_cltID, that equals its own
 * key F_ID; its detail rows point at that identity through F_mainID. EditedColumns and
 * recordValues must stay in the same order, because together they form the insert and update
 * statements. A new item is inserted under a provisional identity, which a second statement in the
 * same batch replaces with the row's own key. Updates write only while the loaded stamp still
 * matches the row. SetEquipmentPaths rewrites one column for many items inside one transaction and
 * reports progress through a callback.
 */
#include "core/register/EquipmentStore.h"

#include "core/data/Database.h"
#include "core/data/NumberLimits.h"
#include "core/data/RecordSet.h"
#include "core/data/StampedUpdate.h"
#include "core/register/FieldValues.h"
#include "core/register/PictureStore.h"
#include "core/schema/Schema.h"

#include <QCoreApplication>
#include <QSqlRecord>

namespace {

// This text form is used both to write the two optional dates and to parse them when loading.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// The columns the editor writes, in the order of recordValues().
const QStringList EditedColumns = {
    "F_code",      "F_name",    "F_JScode",   "F_type",      "F_spec",  "F_factory",
    "F_buildDate", "F_buyDate", "F_amount",   "F_price",     "F_unit",  "F_OriginValue",
    "F_beginDate", "F_address", "F_useDept",  "F_useStatus", "F_memo1", "F_useEmp",
    "F_OperEmp",   "F_memo2",   "F_editDate", "F_useFlag",   "F_SZ1",   "F_totalprice"};

// A missing date is stored as the Schema::NoDate text rather than as NULL.
QVariant openDate(const std::optional<QDate> &date) {
    return date ? date->toString(DateFormat) : QString::fromLatin1(Schema::NoDate);
}

// Each value matches EditedColumns position by position. F_useFlag receives the stopped flag as 0
// or 1.
QVariantList recordValues(const EquipmentRecord &r) {
    return {StoredText(r.code),
            StoredText(r.name),
            StoredText(r.jsCode),
            StoredText(r.type),
            StoredText(r.spec),
            StoredText(r.factory),
            openDate(r.buildDate),
            openDate(r.buyDate),
            r.amount,
            r.price,
            StoredText(r.unit),
            r.originValue,
            DateValue(r.beginDate),
            StoredText(r.address),
            StoredText(r.useDept),
            StoredText(r.useStatus),
            StoredText(r.memo1),
            StoredText(r.useEmp),
            StoredText(r.operEmp),
            StoredText(r.memo2),
            DateValue(r.editDate),
            int(r.stopped),
            r.otherCosts,
            r.totalPrice};
}

// Text before Schema::FirstRealDate stands for "no date". Text that fails to parse as yyyy-MM-dd
// also yields no date.
std::optional<QDate> storedOpenDate(const QVariant &value) {
    const QString text = value.toString();
    if (text.left(10) < QLatin1String(Schema::FirstRealDate))
        return std::nullopt;
    const QDate date = QDate::fromString(text.left(10), DateFormat);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// The key the database gives a new row cannot be known beforehand (with AUTOINCREMENT it is not
// the largest key plus one once the newest item has been deleted, and other users may insert at
// the same moment), nor read back through a statement both SQLite and PostgreSQL know. So the
// row is inserted with a provisional identity no other row can hold, and the same transaction
// then copies the row's own key over it: the identity is right whoever else is inserting.
std::optional<qint64> insertEquipment(Database &dm, const EquipmentRecord &record) {
    // No other row can already hold this identity, so the update below touches only the row just
    // inserted.
    const qint64 provisional = ProvisionalIdentity();
    // There is one placeholder per edited column plus one for F_cltID: 24 columns give 25
    // placeholders.
    const QString placeholders = QStringLiteral("?,").repeated(EditedColumns.size()) + u'?';
    const SqlStatement insert(QStringLiteral("insert into Sets(F_cltID,%1) values(%2)")
                                  .arg(EditedColumns.join(u','), placeholders),
                              QVariantList{provisional} + recordValues(record));
    const SqlStatement identity(QStringLiteral("update Sets set F_cltID = F_ID where F_cltID = ?"),
                                {provisional});
    // The insert and the identity update go through one ExecuteAll call, so a failure in either
    // returns nothing.
    if (!dm.ExecuteAll({insert, identity}))
        return std::nullopt;
    // The code was just checked to be unique; should another user have saved the same code at
    // the same moment, the newer of the two rows is the one to show.
    const QString key = dm.GetSQLValue(
        SqlStatement(QStringLiteral("select max(F_ID) from Sets where F_code = ? and "
                                    "F_cltID = F_ID"),
                     {record.code.trimmed()}));
    // An empty result gives no key, and the caller then reports the save as not done.
    return key.isEmpty() ? std::nullopt : std::optional<qint64>(key.toLongLong());
}

EquipmentSave updateEquipment(Database &dm, const EquipmentRecord &record, qint64 id) {
    // Every update also resets F_cltID to F_ID, which gives an identity to an item that had 0.
    QStringList assignments = {QStringLiteral("F_cltID = F_ID")};
    for (const QString &column : EditedColumns)
        assignments << column + QStringLiteral(" = ?");
    return SaveResultOf(UpdateIfUnchanged(dm, QStringLiteral("Sets"), assignments,
                                          recordValues(record), id, record.stamp),
                        id);
}

} // namespace

EquipmentRecord LoadEquipment(const RecordSet &records, int row) {
    const auto text = [&](const char *field) {
        return records.value(row, QString::fromLatin1(field)).toString();
    };
    // A missing or non-numeric value reads as 0.
    const auto number = [&](const char *field) {
        return records.value(row, QString::fromLatin1(field)).toDouble();
    };
    const auto raw = [&](const char *field) {
        return records.value(row, QString::fromLatin1(field));
    };
    EquipmentRecord r;
    r.code = text("F_code");
    r.name = text("F_name");
    r.jsCode = text("F_JScode");
    r.type = text("F_type");
    r.spec = text("F_spec");
    r.factory = text("F_factory");
    r.buildDate = storedOpenDate(raw("F_buildDate"));
    r.buyDate = storedOpenDate(raw("F_buyDate"));
    r.amount = number("F_amount");
    r.price = number("F_price");
    r.unit = text("F_unit");
    r.originValue = number("F_OriginValue");
    r.otherCosts = number("F_SZ1");
    r.totalPrice = number("F_totalprice");
    r.beginDate = StoredDate(raw("F_beginDate"));
    r.address = text("F_address");
    r.useDept = text("F_useDept");
    r.useStatus = text("F_useStatus");
    r.memo1 = text("F_memo1");
    r.useEmp = text("F_useEmp");
    r.operEmp = text("F_OperEmp");
    r.memo2 = text("F_memo2");
    r.editDate = StoredDate(raw("F_editDate"));
    // F_useFlag is stored as 0 or 1 by recordValues; a nonzero value reads as stopped.
    r.stopped = raw("F_useFlag").toBool();
    r.stamp = raw(Schema::StampColumn).toLongLong();
    return r;
}

namespace {

// The computed original value is checked as well: a quantity and a price each within bounds
// can still multiply beyond what the form shows.
std::optional<EquipmentProblem> checkNumbers(const EquipmentRecord &record) {
    using F = EquipmentProblem;
    // Looks up translations in the "EquipmentStore" context, where the captions below are marked.
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("EquipmentStore", text);
    };
    // The order of this table decides which problem is reported first. OriginValue and TotalPrice
    // each appear twice: once as entered, and once as the amount × price or original value + other
    // costs that the form computes.
    const struct {
        F::Field field;
        double value;
        const char *caption;
        NumberSign sign;
    } numbers[] = {
        {F::Amount, record.amount, QT_TRANSLATE_NOOP("EquipmentStore", "数量"),
         NumberSign::NotNegative},
        {F::Price, record.price, QT_TRANSLATE_NOOP("EquipmentStore", "单价"),
         NumberSign::NotNegative},
        {F::OriginValue, record.originValue, QT_TRANSLATE_NOOP("EquipmentStore", "设备原值"),
         NumberSign::Any},
        {F::OriginValue, record.amount * record.price,
         QT_TRANSLATE_NOOP("EquipmentStore", "设备原值"), NumberSign::Any},
        {F::OtherCosts, record.otherCosts, QT_TRANSLATE_NOOP("EquipmentStore", "其他费用"),
         NumberSign::Any},
        {F::TotalPrice, record.totalPrice, QT_TRANSLATE_NOOP("EquipmentStore", "金额合计"),
         NumberSign::Any},
        {F::TotalPrice, record.originValue + record.otherCosts,
         QT_TRANSLATE_NOOP("EquipmentStore", "金额合计"), NumberSign::Any},
    };
    for (const auto &number : numbers) {
        if (auto message = NumberProblem(number.value, tr(number.caption), number.sign))
            return EquipmentProblem{number.field, *message};
    }
    return std::nullopt;
}

} // namespace

std::optional<EquipmentProblem> CheckEquipment(Database &dm, const EquipmentRecord &record,
                                               std::optional<qint64> editId) {
    // The checks run in this order: name, code, duplicate code, then the numbers.
    if (record.name.trimmed().isEmpty())
        return EquipmentProblem{
            EquipmentProblem::Name,
            QCoreApplication::translate("EquipmentStore", "当前设备名称不能为空！")};
    const QString code = record.code.trimmed();
    if (code.isEmpty())
        return EquipmentProblem{
            EquipmentProblem::Code,
            QCoreApplication::translate("EquipmentStore", "当前设备编号不能为空！")};
    // A new record passes 0 as the key to exclude. Any value above zero means another row already
    // uses this code.
    const int other = dm.GetSQLInt(
        SqlStatement(QStringLiteral("select F_ID from Sets where F_code = ? and F_ID <> ?"),
                     {code, editId.value_or(0)}));
    if (other > 0)
        return EquipmentProblem{
            EquipmentProblem::Code,
            QCoreApplication::translate("EquipmentStore", "设备编号重复，请重新输入！")};
    return checkNumbers(record);
}

EquipmentSave SaveEquipment(Database &dm, const EquipmentRecord &record,
                            std::optional<qint64> editId) {
    // An editId always means an update; only its absence inserts a new row.
    if (editId)
        return updateEquipment(dm, record, *editId);
    const std::optional<qint64> id = insertEquipment(dm, record);
    return id ? EquipmentSave{EquipmentSave::Saved, *id} : EquipmentSave{};
}

namespace {

// The rows of one detail table that hang on an item; no key finds nothing.
SqlStatement detailRows(const char *table, const QVariant &itemId) {
    // An invalid item id is replaced by -1, so the query finds no rows instead of matching a null
    // parameter.
    return SqlStatement(
        QStringLiteral("select * from %1 where F_mainID = ?").arg(QLatin1String(table)),
        {itemId.isValid() ? itemId : QVariant(-1)});
}

} // namespace

SqlStatement AccessoriesOf(const QVariant &itemId) {
    return detailRows("t_SetREC", itemId);
}

SqlStatement PicturesOf(const QVariant &itemId) {
    return detailRows("t_ImageREC", itemId);
}

SqlStatement DocumentsOf(const QVariant &itemId) {
    return detailRows("t_FileREC", itemId);
}

// Gives each distinct non-empty unit in Sets once, for the unit pick list.
SqlStatement UnitPickListSql() {
    return SqlStatement(QStringLiteral("select distinct F_unit from Sets where F_unit <> ''"));
}

// An item without an identity (0, as some imports leave it) owns its details through its key:
// deleting through 0 would take the details of every such item with it. Its picture files go
// once the rows are gone.
bool DeleteEquipment(Database &dm, qint64 identity, qint64 id) {
    // The owner is the identity when it is set, and the key otherwise. This matches DetailOwner,
    // so the details deleted are the same ones the editors list.
    const qint64 owner = identity > 0 ? identity : id;
    QStringList pictureFiles;
    // The picture paths are read before the delete, while their rows still exist.
    if (const auto pictures = dm.ReadRecords(SqlStatement(
            QStringLiteral("select F_imagePath from t_imageREC where F_mainID = ?"), {owner}))) {
        for (const QSqlRecord &row : *pictures)
            pictureFiles << row.value(0).toString();
    }
    // All four deletes go through one ExecuteAll call: the three detail tables first, then the
    // item row itself.
    const bool deleted = dm.ExecuteAll({
        SqlStatement(QStringLiteral("delete from t_setREC where F_mainID = ?"), {owner}),
        SqlStatement(QStringLiteral("delete from t_fileREC where F_mainID = ?"), {owner}),
        SqlStatement(QStringLiteral("delete from t_imageREC where F_mainID = ?"), {owner}),
        identity > 0
            ? SqlStatement(QStringLiteral("delete from SETs where F_cltID = ?"), {identity})
            : SqlStatement(QStringLiteral("delete from SETs where F_ID = ?"), {id}),
    });
    // Picture files are touched only after the rows are gone; a failed delete leaves every file in
    // place.
    if (deleted)
        DeleteUnusedPictureFiles(dm, pictureFiles);
    return deleted;
}

bool RemoveEmptyImportedItems(Database &dm) {
    // Deletes every row whose code and name are both empty strings. A row holding NULL in either
    // column does not match.
    return dm.ExecuteSQL(QStringLiteral("delete from sets where F_code = '' and F_name = '' "));
}

BulkChange SetEquipmentPaths(Database &dm, EquipmentPath column, const QString &path,
                             const QVariantList &ids, const std::function<bool(int)> &progress) {
    // Maps the Database's last failure to a result the caller can tell apart: a busy database, a
    // violated constraint, or any other failure. Each carries the error text.
    const auto failure = [&dm] {
        switch (dm.lastFailure()) {
        case Database::Failure::Busy:
            return BulkChange{BulkChange::Locked, dm.lastError()};
        case Database::Failure::Constraint:
            return BulkChange{BulkChange::TooLong, dm.lastError()};
        default:
            return BulkChange{BulkChange::Failed, dm.lastError()};
        }
    };
    // Only the Type path writes F_type; every other EquipmentPath writes F_useDept. The
    // RaiseStamp() fragment is part of every update.
    const QString statement = QStringLiteral("update Sets set %1 = ?, %2 where F_ID = ?")
                                  .arg(column == EquipmentPath::Type ? QStringLiteral("F_type")
                                                                     : QStringLiteral("F_useDept"),
                                       RaiseStamp());
    Transaction transaction(dm);
    if (!transaction.isActive())
        return failure();
    // The ids are processed in list order. The first failed update returns before the commit, so
    // no row is changed.
    for (int done = 0; done < ids.size(); ++done) {
        if (!dm.ExecuteCounting(SqlStatement(statement, {path, ids[done]})))
            return failure();
        // The progress callback receives how many items are done so far, for example 1 after the
        // first. If it returns false, the loop stops before the commit and reports Cancelled with
        // no error text.
        if (progress && !progress(done + 1))
            return {BulkChange::Cancelled, {}};
    }
    if (!transaction.commit())
        return failure();
    return {BulkChange::Changed, {}};
}
