/*
 * Describes the table and columns of each event kind, converts an editor's values to and from
 * their stored form, checks a record and saves it. A save runs in one transaction: an insert or a
 * stamp-checked update, then for a transfer the item's new placement in Sets, committed only when
 * each step succeeded. Loading reads each described column back through loadedValue, along with
 * the stamp that the next update checks.
 */
#include "core/events/EventRecordStore.h"

#include "core/data/Database.h"
#include "core/data/NumberLimits.h"
#include "core/data/RecordSet.h"
#include "core/data/StampedUpdate.h"
#include "core/schema/Schema.h"

#include <QCoreApplication>
#include <QSqlRecord>

#include <limits>

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");

// Columns keep the given order, which is also the order of the insert's column list and of its
// bound values.
EventTable table(const char *name, std::initializer_list<std::pair<const char *, EventValue>> columns) {
    EventTable described{QString::fromLatin1(name), {}};
    for (const auto &[column, value] : columns)
        described.columns.append({QString::fromLatin1(column), value});
    return described;
}

QVariant storedValue(EventValue kind, const QVariant &value) {
    switch (kind) {
    case EventValue::Text: {
        const QString trimmed = value.toString().trimmed();
        // A null variant trims to a null QString, which is stored as empty text so that the column
        // never gets NULL.
        return trimmed.isNull() ? QStringLiteral("") : trimmed;
    }
    case EventValue::Date:
        // An invalid date binds a null string, which the database stores as NULL.
        return value.toDate().isValid() ? QVariant(value.toDate().toString(DateFormat))
                                        : QVariant(QMetaType::fromType<QString>());
    case EventValue::OpenDate:
        // An invalid open date is stored as the Schema::NoDate text, never as NULL.
        return value.toDate().isValid() ? value.toDate().toString(DateFormat)
                                        : QString::fromLatin1(Schema::NoDate);
    case EventValue::Money:
        return value.toDouble();
    }
    return {};
}

QVariant loadedValue(EventValue kind, const QVariant &stored) {
    switch (kind) {
    case EventValue::Text:
        return stored.toString();
    case EventValue::Date:
        // Only the first ten characters, the length of yyyy-MM-dd, are read, so any stored time
        // part is ignored.
        return QDate::fromString(stored.toString().left(10), DateFormat);
    case EventValue::OpenDate: {
        const QString text = stored.toString().left(10);
        // Text in yyyy-MM-dd form sorts like the dates it holds, so empty text, the no-date value
        // and anything before Schema::FirstRealDate load as an invalid date.
        if (text < QLatin1String(Schema::FirstRealDate))
            return QDate();
        return QDate::fromString(text, DateFormat);
    }
    case EventValue::Money:
        return stored.toDouble();
    }
    return {};
}

QVariantList storedValues(const EventTable &described, const EventRecord &record) {
    QVariantList values;
    for (const EventColumn &column : described.columns)
        values << storedValue(column.value, record.value(column.name));
    return values;
}

QStringList columnNames(const EventTable &described) {
    QStringList names;
    for (const EventColumn &column : described.columns)
        names << column.name;
    return names;
}

bool insertRecord(Database &dm, const EventTable &described, const EventRecord &record) {
    // n columns give n - 1 copies of ?, and a final ?: three columns give ?,?,?.
    const QString placeholders = QStringLiteral("?,").repeated(described.columns.size() - 1) + u'?';
    return dm.ExecuteCounting(SqlStatement(QStringLiteral("insert into %1(%2) values(%3)")
                                               .arg(described.table,
                                                    columnNames(described).join(u','),
                                                    placeholders),
                                           storedValues(described, record)))
        .has_value();
}

StampedWrite updateRecord(Database &dm, const EventTable &described, const EventRecord &record,
                          qint64 id) {
    QStringList assignments;
    for (const QString &name : columnNames(described))
        assignments << name + QStringLiteral(" = ?");
    // Runs inside SaveEventRecord's transaction and checks the stamp the record was loaded with.
    return UpdateIfUnchangedInTransaction(dm, described.table, assignments,
                                          storedValues(described, record), id, record.stamp);
}

// Puts the item where the transfer `id` moved it, unless a later transfer of the item (a later
// date, or the same date entered after it) has moved it since: the item keeps its latest
// placement, whichever transfer is saved. A new transfer has the largest key of all. False when
// the database refused; `moved` tells whether any item was written.
bool moveItem(Database &dm, const EventRecord &record, qint64 id, bool *moved) {
    const QString code = record.text(QStringLiteral("F_SETcode")).trimmed();
    const QString date =
        storedValue(EventValue::Date, record.value(QStringLiteral("F_DBdate"))).toString();
    // The guard blocks the move when another transfer of the code has a later date, or the same
    // date and a larger key; dates compare as yyyy-MM-dd text. For example, editing transfer 5
    // while transfer 9 has the same date leaves the item where it is, since 9 > 5. Every item row
    // with the code is written and has its stamp raised.
    const SqlStatement update(
        QStringLiteral("update Sets set F_useDept = ?, F_useEmp = ?, F_address = ?, %1 "
                       "where F_code = ? and not exists (select 1 from t_dbREC where "
                       "F_SETcode = ? and (F_DBdate > ? or (F_DBdate = ? and F_ID > ?)))")
            .arg(RaiseStamp()),
        {storedValue(EventValue::Text, record.value(QStringLiteral("F_NewDept"))),
         storedValue(EventValue::Text, record.value(QStringLiteral("F_NewEmp"))),
         storedValue(EventValue::Text, record.value(QStringLiteral("F_NewAddress"))), code, code,
         date, date, id});
    // A refused statement gives no count, so moved is false and the function returns false.
    const std::optional<int> changed = dm.ExecuteCounting(update);
    *moved = changed.value_or(0) > 0;
    return changed.has_value();
}

} // namespace

// Each description is built once, on the first call.
const EventTable &EventTableOf(EventKind kind) {
    using V = EventValue;
    static const EventTable repair = table(
        "t_wxREC", {{"F_WXdate", V::Date},    {"F_WXtype", V::Text},  {"F_WXfactory", V::Text},
                    {"F_SETcode", V::Text},   {"F_SETname", V::Text}, {"F_memo1", V::Text},
                    {"F_XFdate", V::OpenDate}, {"F_memo2", V::Text},  {"F_WXprice", V::Money},
                    {"F_STemp", V::Text},     {"F_PZemp", V::Text},   {"F_memo3", V::Text},
                    {"F_WXstatus", V::Text}});
    static const EventTable transfer = table(
        "t_dbREC", {{"F_DBdate", V::Date},     {"F_PZemp", V::Text},      {"F_SETcode", V::Text},
                    {"F_SETname", V::Text},    {"F_memo1", V::Text},      {"F_OLDdept", V::Text},
                    {"F_OLDaddress", V::Text}, {"F_OLDemp", V::Text},     {"F_NewDept", V::Text},
                    {"F_NewAddress", V::Text}, {"F_NewEmp", V::Text},     {"F_memo2", V::Text}});
    static const EventTable acceptance = table(
        "t_ysREC", {{"F_YSdate", V::Date},    {"F_SETcode", V::Text},   {"F_SETname", V::Text},
                    {"F_OLDstatus", V::Text}, {"F_NewStatus", V::Text}, {"F_YSemp", V::Text},
                    {"F_Memo1", V::Text}});
    switch (kind) {
    case EventKind::Repair:
        return repair;
    case EventKind::Transfer:
        return transfer;
    case EventKind::Acceptance:
        return acceptance;
    }
    // Reached only for a value outside the enum.
    return repair;
}

EventRecord LoadEventRecord(EventKind kind, const RecordSet &records, int row) {
    EventRecord record;
    for (const EventColumn &column : EventTableOf(kind).columns)
        record.setValue(column.name, loadedValue(column.value, records.value(row, column.name)));
    // The stamp is read along with the values so that a later update can check that the row is
    // unchanged.
    record.stamp =
        records.value(row, QString::fromLatin1(Schema::StampColumn)).toLongLong();
    return record;
}

std::optional<EventProblem> CheckEventRecord(EventKind kind, const EventRecord &record) {
    // The name is checked before the cost, so only the first problem is reported.
    if (record.text(QStringLiteral("F_SETname")).trimmed().isEmpty())
        return EventProblem{QStringLiteral("F_SETname"),
                            QCoreApplication::translate("EventRecordStore", "当前设备名称不能为空！")};
    if (kind == EventKind::Repair) {
        // NumberProblem gives a message when the cost breaks the not-negative rule, and the cost
        // field then takes the focus.
        if (auto message = NumberProblem(record.value(QStringLiteral("F_WXprice")).toDouble(),
                                         QCoreApplication::translate("EventRecordStore", "维修费用"),
                                         NumberSign::NotNegative))
            return EventProblem{QStringLiteral("F_WXprice"), *message};
    }
    return std::nullopt;
}

EventSave SaveEventRecord(Database &dm, EventKind kind, const EventRecord &record,
                          std::optional<qint64> editId) {
    const EventTable &described = EventTableOf(kind);
    // The record and the item move share this transaction; each early return leaves it
    // uncommitted.
    Transaction transaction(dm);
    if (!transaction.isActive())
        return {};
    if (editId) {
        switch (updateRecord(dm, described, record, *editId)) {
        case StampedWrite::Written:
            break;
        case StampedWrite::ChangedMeanwhile:
        case StampedWrite::Gone:
            // A deleted record counts as changed meanwhile; a default EventSave means Refused.
            return {EventSave::ChangedMeanwhile};
        case StampedWrite::Failed:
            return {};
        }
    } else if (!insertRecord(dm, described, record)) {
        return {};
    }
    EventSave result{EventSave::Saved};
    // A new transfer passes the largest qint64 as its key, so no transfer outranks it by key on
    // the same date, and only a later date keeps the item where it is.
    if (kind == EventKind::Transfer &&
        !moveItem(dm, record, editId.value_or(std::numeric_limits<qint64>::max()),
                  &result.itemMoved))
        return {};
    if (!transaction.commit())
        return {};
    return result;
}

std::optional<EventItem> ItemForEvent(Database &dm, const QString &code) {
    // order by F_ID limit 1 takes the first entered of several items that share the code.
    const auto rows = dm.ReadRecords(
        SqlStatement(QStringLiteral("select F_name, F_useDept, F_useEmp, F_address from Sets "
                                    "where F_code = ? order by F_ID limit 1"),
                     {code.trimmed()}));
    // A refused read and a read with no match both give nothing.
    if (!rows || rows->isEmpty())
        return std::nullopt;
    const QSqlRecord &item = rows->first();
    return EventItem{item.value(0).toString(), item.value(1).toString(),
                     item.value(2).toString(), item.value(3).toString()};
}
