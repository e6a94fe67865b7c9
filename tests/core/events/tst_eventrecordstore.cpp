// Saving repair, transfer and acceptance records without a window: every field as stored, the
// change stamp against another user, the transfer's move of its item in the same transaction
// (and only by the item's latest transfer), and refusals that write nothing.
#include "EventRows.h"
#include "TestEnv.h"
#include "core/data/RecordSet.h"
#include "core/data/SaveFailure.h"
#include "core/events/EventRecordStore.h"

#include <QSqlRecord>
#include <QTest>

namespace {

// A record of the kind with a value in every column: quotes, percent signs and blanks to trim
// in the texts, today's date, no completion date for a repair.
EventRecord fullRecord(EventKind kind, const QString &code = QStringLiteral("A'1")) {
    EventRecord record;
    for (const EventColumn &column : EventTableOf(kind).columns) {
        switch (column.value) {
        case EventValue::Text:
            record.setValue(column.name, QStringLiteral(" %1 '50%' \"x\" ").arg(column.name));
            break;
        case EventValue::Date:
            record.setValue(column.name, QDate(2024, 3, 5));
            break;
        case EventValue::OpenDate:
            record.setValue(column.name, QDate());
            break;
        case EventValue::Money:
            record.setValue(column.name, 1234.5678);
            break;
        }
    }
    record.setValue("F_SETcode", code);
    return record;
}


QVariantMap item(Database &dm, const QString &code) {
    for (const QVariantMap &row : TableRecords(dm, "Sets")) {
        if (row.value("f_code").toString() == code)
            return row;
    }
    return {};
}

void addItem(Database &dm, const QString &code) {
    QVERIFY(InsertItem(dm, {{"F_code", code},
                            {"F_name", "名称 " + code},
                            {"F_useDept", "\\\\旧部门"},
                            {"F_useEmp", "旧人"},
                            {"F_address", "旧地点"}}));
}

// The record with key `id` as an editor loads it from a list of its table.
EventRecord loaded(Database &dm, EventKind kind, qint64 id) {
    RecordSet rows;
    [&] {
        QVERIFY(dm.OpenQuerySQL(
            SqlStatement(QStringLiteral("select * from %1 where F_ID = ?").arg(EventTableOf(kind).table),
                         {id}),
            rows));
        QCOMPARE(rows.rowCount(), 1);
    }();
    return LoadEventRecord(kind, rows, 0);
}

qint64 lastKey(Database &dm, EventKind kind) {
    return dm.GetSQLValue(QStringLiteral("select max(F_ID) from %1").arg(EventTableOf(kind).table))
        .toLongLong();
}

EventRecord transfer(const QString &code, const QDate &date, const QString &newDept) {
    EventRecord record = fullRecord(EventKind::Transfer, code);
    record.setValue("F_DBdate", date);
    record.setValue("F_NewDept", newDept);
    record.setValue("F_NewEmp", "人 " + newDept);
    record.setValue("F_NewAddress", "地 " + newDept);
    return record;
}


} // namespace

class TestEventRecordStore : public QObject {
    Q_OBJECT
private slots:
    void newRecordStoresEveryField_data() { AddEventKindRows(); }
    void newRecordStoresEveryField();
    void loadingGivesBackWhatWasSaved_data() { AddEventKindRows(); }
    void loadingGivesBackWhatWasSaved();
    void editWritesOnlyWhileUnchanged_data() { AddEventKindRows(); }
    void editWritesOnlyWhileUnchanged();
    void checksBeforeSaving();
    void transferMovesItsItemAndRaisesItsStamp();
    void transferOfAnUnknownCodeMovesNothing();
    void onlyTheLatestTransferPlacesTheItem();
    void refusedTransferWritesNeitherRecordNorItem_data();
    void refusedTransferWritesNeitherRecordNorItem();
    void itemLookup();
};

void TestEventRecordStore::newRecordStoresEveryField() {
    QFETCH(EventKind, kind);
    TestEnv env;
    addItem(env.dm(), "A'1");
    const EventSave saved = SaveEventRecord(env.dm(), kind, fullRecord(kind), std::nullopt);
    QCOMPARE(saved.status, EventSave::Saved);
    QCOMPARE(saved.itemMoved, kind == EventKind::Transfer);

    const QList<QVariantMap> rows = TableRecords(env.dm(), EventTableOf(kind).table);
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    for (const EventColumn &column : EventTableOf(kind).columns) {
        const QVariant stored = row.value(column.name.toLower());
        switch (column.value) {
        case EventValue::Text:
            QCOMPARE(stored.toString(),
                     column.name == "F_SETcode" ? QStringLiteral("A'1")
                                                : QStringLiteral("%1 '50%' \"x\"").arg(column.name));
            break;
        case EventValue::Date:
            QCOMPARE(stored.toString(), QStringLiteral("2024-03-05"));
            break;
        case EventValue::OpenDate:
            QCOMPARE(stored.toString(), QStringLiteral("1900-08-14"));
            break;
        case EventValue::Money:
            QCOMPARE(stored.toDouble(), 1234.5678);
            break;
        }
    }
    QCOMPARE(row.value("f_stamp").toLongLong(), qint64(0));
    QCOMPARE(row.value("f_mainid").toLongLong(), qint64(0));
    // Only a transfer changes its item.
    QCOMPARE(item(env.dm(), "A'1").value("f_usedept").toString() == "\\\\旧部门",
             kind != EventKind::Transfer);
}

void TestEventRecordStore::loadingGivesBackWhatWasSaved() {
    QFETCH(EventKind, kind);
    TestEnv env;
    EventRecord record = fullRecord(kind);
    if (kind == EventKind::Repair)
        record.setValue("F_XFdate", QDate(2024, 4, 1));
    QVERIFY(SaveEventRecord(env.dm(), kind, record, std::nullopt));
    const EventRecord back = loaded(env.dm(), kind, lastKey(env.dm(), kind));
    for (const EventColumn &column : EventTableOf(kind).columns) {
        const QVariant expected = record.value(column.name);
        if (column.value == EventValue::Text)
            QCOMPARE(back.text(column.name), expected.toString().trimmed());
        else
            QCOMPARE(back.value(column.name), expected);
    }

    if (kind != EventKind::Repair)
        return;
    // An empty completion date and the no-date value both load as no date; the day after
    // the no-date limit is a date.
    const qint64 id = lastKey(env.dm(), kind);
    for (const auto &[stored, expected] : {std::pair{"1900-08-14", QDate()},
                                           std::pair{"", QDate()},
                                           std::pair{"1901-08-14", QDate(1901, 8, 14)}}) {
        QVERIFY(env.dm().ExecuteSQL(
            SqlStatement("update t_wxREC set F_XFdate = ? where F_ID = ?", {stored, id})));
        QCOMPARE(loaded(env.dm(), kind, id).value("F_XFdate").toDate(), expected);
    }
}

// Two users on one register: the second saves first; the first one's save of the stamp it
// loaded then writes nothing, and one on a record deleted meanwhile neither.
void TestEventRecordStore::editWritesOnlyWhileUnchanged() {
    QFETCH(EventKind, kind);
    TestEnv env;
    QVERIFY(SaveEventRecord(env.dm(), kind, fullRecord(kind), std::nullopt));
    const qint64 id = lastKey(env.dm(), kind);
    EventRecord mine = loaded(env.dm(), kind, id);

    Database other;
    QVERIFY(other.connectTo(env.databasePath()));
    EventRecord theirs = loaded(other, kind, id);
    theirs.setValue("F_SETname", "他们的");
    QCOMPARE(SaveEventRecord(other, kind, theirs, id).status, EventSave::Saved);

    mine.setValue("F_SETname", "我的");
    QCOMPARE(SaveEventRecord(env.dm(), kind, mine, id).status, EventSave::ChangedMeanwhile);
    QCOMPARE(loaded(env.dm(), kind, id).text("F_SETname"), QStringLiteral("他们的"));

    // Reloaded, the record carries the raised stamp and saves.
    mine = loaded(env.dm(), kind, id);
    QCOMPARE(mine.stamp, qint64(1));
    mine.setValue("F_SETname", "我的");
    QCOMPARE(SaveEventRecord(env.dm(), kind, mine, id).status, EventSave::Saved);
    QCOMPARE(loaded(env.dm(), kind, id).text("F_SETname"), QStringLiteral("我的"));

    QVERIFY(other.DeleteRecByID(EventTableOf(kind).table, id));
    QCOMPARE(SaveEventRecord(env.dm(), kind, mine, id).status, EventSave::ChangedMeanwhile);
    QVERIFY(TableRecords(env.dm(), EventTableOf(kind).table).isEmpty());
}

void TestEventRecordStore::checksBeforeSaving() {
    for (EventKind kind : {EventKind::Repair, EventKind::Transfer, EventKind::Acceptance}) {
        EventRecord record = fullRecord(kind);
        QVERIFY(!CheckEventRecord(kind, record));
        record.setValue("F_SETname", "  ");
        const auto problem = CheckEventRecord(kind, record);
        QVERIFY(problem);
        QCOMPARE(problem->column, QStringLiteral("F_SETname"));
        QCOMPARE(problem->message, QStringLiteral("当前设备名称不能为空！"));
    }
    EventRecord repair = fullRecord(EventKind::Repair);
    repair.setValue("F_WXprice", 0.0);
    QVERIFY(!CheckEventRecord(EventKind::Repair, repair));
    repair.setValue("F_WXprice", -0.01);
    const auto problem = CheckEventRecord(EventKind::Repair, repair);
    QVERIFY(problem);
    QCOMPARE(problem->column, QStringLiteral("F_WXprice"));
    QCOMPARE(problem->message, QStringLiteral("“维修费用”不能为负数。"));
}

void TestEventRecordStore::transferMovesItsItemAndRaisesItsStamp() {
    TestEnv env;
    addItem(env.dm(), "A1");
    addItem(env.dm(), "B2");
    // The code as typed, other letter case and blanks included, finds the item.
    const EventSave saved = SaveEventRecord(
        env.dm(), EventKind::Transfer, transfer(" a1 ", QDate(2024, 1, 1), "\\\\新部门"), std::nullopt);
    QCOMPARE(saved.status, EventSave::Saved);
    QVERIFY(saved.itemMoved);
    const QVariantMap moved = item(env.dm(), "A1");
    QCOMPARE(moved.value("f_usedept").toString(), QStringLiteral("\\\\新部门"));
    QCOMPARE(moved.value("f_useemp").toString(), QStringLiteral("人 \\\\新部门"));
    QCOMPARE(moved.value("f_address").toString(), QStringLiteral("地 \\\\新部门"));
    QCOMPARE(moved.value("f_stamp").toLongLong(), qint64(1));
    QCOMPARE(item(env.dm(), "B2").value("f_usedept").toString(), QStringLiteral("\\\\旧部门"));
    QCOMPARE(item(env.dm(), "B2").value("f_stamp").toLongLong(), qint64(0));

    // Empty new fields clear the item's.
    EventRecord empty = transfer("A1", QDate(2024, 1, 2), "");
    empty.setValue("F_NewEmp", "");
    empty.setValue("F_NewAddress", " ");
    QVERIFY(SaveEventRecord(env.dm(), EventKind::Transfer, empty, std::nullopt).itemMoved);
    QCOMPARE(item(env.dm(), "A1").value("f_usedept").toString(), QString(""));
    QCOMPARE(item(env.dm(), "A1").value("f_useemp").toString(), QString(""));
    QCOMPARE(item(env.dm(), "A1").value("f_address").toString(), QString(""));
}

void TestEventRecordStore::transferOfAnUnknownCodeMovesNothing() {
    TestEnv env;
    addItem(env.dm(), "A1");
    const QList<QVariantMap> before = TableRecords(env.dm(), "Sets");
    const EventSave saved = SaveEventRecord(
        env.dm(), EventKind::Transfer, transfer("ZZ9", QDate(2024, 1, 1), "\\\\新部门"), std::nullopt);
    QCOMPARE(saved.status, EventSave::Saved);
    QVERIFY(!saved.itemMoved);
    QCOMPARE(TableRecords(env.dm(), "t_dbREC").size(), 1);
    QCOMPARE(TableRecords(env.dm(), "Sets"), before);
}

// The item is where its latest transfer (latest date, then latest entered) put it: saving an
// older one again, or entering one dated before it, changes only the transfer record.
void TestEventRecordStore::onlyTheLatestTransferPlacesTheItem() {
    TestEnv env;
    Database &dm = env.dm();
    addItem(dm, "A1");
    const auto save = [&](const EventRecord &record, std::optional<qint64> id = std::nullopt) {
        const EventSave saved = SaveEventRecord(dm, EventKind::Transfer, record, id);
        [&] { QCOMPARE(saved.status, EventSave::Saved); }();
        return saved.itemMoved;
    };
    const auto deptOfItem = [&] { return item(dm, "A1").value("f_usedept").toString(); };

    QVERIFY(save(transfer("A1", QDate(2024, 1, 10), "一")));
    const qint64 january = lastKey(dm, EventKind::Transfer);
    QVERIFY(save(transfer("A1", QDate(2024, 2, 10), "二")));
    const qint64 february = lastKey(dm, EventKind::Transfer);
    QCOMPARE(deptOfItem(), QStringLiteral("二"));

    // The January transfer edited: its record changes, the item stays where February put it.
    EventRecord older = loaded(dm, EventKind::Transfer, january);
    older.setValue("F_NewDept", "一改");
    QVERIFY(!save(older, january));
    QCOMPARE(loaded(dm, EventKind::Transfer, january).text("F_NewDept"), QStringLiteral("一改"));
    QCOMPARE(deptOfItem(), QStringLiteral("二"));

    // A new transfer dated before February is recorded, and moves nothing.
    QVERIFY(!save(transfer("A1", QDate(2024, 1, 20), "补录")));
    QCOMPARE(deptOfItem(), QStringLiteral("二"));

    // The latest edited moves the item again; so does the older one once dated after it.
    EventRecord latest = loaded(dm, EventKind::Transfer, february);
    latest.setValue("F_NewDept", "二改");
    QVERIFY(save(latest, february));
    QCOMPARE(deptOfItem(), QStringLiteral("二改"));
    older = loaded(dm, EventKind::Transfer, january);
    older.setValue("F_DBdate", QDate(2024, 3, 1));
    QVERIFY(save(older, january));
    QCOMPARE(deptOfItem(), QStringLiteral("一改"));

    // On the same date the one entered later is the latest.
    QVERIFY(save(transfer("A1", QDate(2024, 3, 1), "同日")));
    older = loaded(dm, EventKind::Transfer, january);
    older.setValue("F_NewDept", "不该");
    QVERIFY(!save(older, january));
    QCOMPARE(deptOfItem(), QStringLiteral("同日"));
}

// The transfer record and the item's placement are written together or not at all: a text too
// long for the record, or an item the database refuses to change.
void TestEventRecordStore::refusedTransferWritesNeitherRecordNorItem_data() {
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("itemRefuses");
    QTest::newRow("new, text too long") << false << false;
    QTest::newRow("edit, text too long") << true << false;
    QTest::newRow("new, item refused") << false << true;
    QTest::newRow("edit, item refused") << true << true;
}

void TestEventRecordStore::refusedTransferWritesNeitherRecordNorItem() {
    QFETCH(bool, edit);
    QFETCH(bool, itemRefuses);
    TestEnv env;
    Database &dm = env.dm();
    addItem(dm, "A1");
    QVERIFY(SaveEventRecord(dm, EventKind::Transfer, transfer("A1", QDate(2024, 1, 1), "一"),
                            std::nullopt));
    const qint64 id = lastKey(dm, EventKind::Transfer);
    if (itemRefuses)
        QVERIFY(dm.ExecuteSQL("create trigger refuse before update on Sets "
                              "begin select raise(abort, 'refused'); end"));
    const QList<QVariantMap> items = TableRecords(dm, "Sets");
    const QList<QVariantMap> transfers = TableRecords(dm, "t_dbREC");

    EventRecord record = edit ? loaded(dm, EventKind::Transfer, id)
                              : transfer("A1", QDate(2024, 2, 1), "二");
    record.setValue("F_NewDept", "二");
    if (!itemRefuses)
        record.setValue("F_OLDemp", QString(51, QChar(u'长')));
    const EventSave saved =
        SaveEventRecord(dm, EventKind::Transfer, record, edit ? std::optional(id) : std::nullopt);
    QCOMPARE(saved.status, EventSave::Refused);
    QCOMPARE(TableRecords(dm, "Sets"), items);
    QCOMPARE(TableRecords(dm, "t_dbREC"), transfers);
    if (!itemRefuses)
        QCOMPARE(SaveFailureCause(dm), QStringLiteral("原因：“F_OldEmp”的内容太长，最多 50 个字。"));
}

void TestEventRecordStore::itemLookup() {
    TestEnv env;
    addItem(env.dm(), "A'1");
    QVERIFY(InsertItem(env.dm(), {{"F_code", "a'1"}, {"F_name", "后录入的"}}));
    const auto found = ItemForEvent(env.dm(), " a'1 ");
    QVERIFY(found);
    QCOMPARE(found->name, QStringLiteral("名称 A'1"));
    QCOMPARE(found->useDept, QStringLiteral("\\\\旧部门"));
    QCOMPARE(found->useEmp, QStringLiteral("旧人"));
    QCOMPARE(found->address, QStringLiteral("旧地点"));
    QVERIFY(!ItemForEvent(env.dm(), "A%"));
    QVERIFY(!ItemForEvent(env.dm(), ""));
    QVERIFY(env.dialogs().messages.isEmpty());
}

QTEST_MAIN(TestEventRecordStore)
#include "tst_eventrecordstore.moc"
