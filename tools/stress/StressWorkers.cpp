/*
 * Runs the worker processes of a stress test against one register database: each connects its own
 * Database, saves repeatedly, and reports every outcome as one line on standard output through
 * report. RunStressWriter drives a Writer, which on each save randomly adds a new item, edits one
 * of the shared items S01 to S20, or moves up to ten shared items at once, then reads a random row
 * of a long list held by ListOnScreen. RunKilledWriter loops forever, saving a new item and then a
 * transfer event for it. Refusals are reported as busy or error, judged from the Database's last
 * failure.
 */
#include "StressWorkers.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/events/EventRecordStore.h"
#include "core/register/EquipmentStore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTextStream>

namespace {

// One stream is shared by every report and built on first use; Qt::endl flushes each line, so a
// killed process has already written everything it reported.
QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

void report(const QString &line) { out() << line << Qt::endl; }

// Only Busy maps to "busy"; every other failure kind counts as an error.
QString failureName(const Database &dm) {
    return dm.lastFailure() == Database::Failure::Busy ? QStringLiteral("busy")
                                                       : QStringLiteral("error");
}

// A busy refusal carries no text, while any other refusal appends the database's last error, as in
// "error edit TEXT".
void reportRefusal(const Database &dm, const QString &what) {
    const QString kind = failureName(dm);
    report(kind == QLatin1String("busy") ? QStringLiteral("busy %1").arg(what)
                                         : QStringLiteral("error %1 %2").arg(what, dm.lastError()));
}

EquipmentRecord newItem(const QString &code) {
    EquipmentRecord item;
    item.code = code;
    item.name = QStringLiteral("压力测试 ") + code;
    item.amount = 1;
    item.price = 100;
    item.originValue = 100;
    item.totalPrice = 100;
    item.beginDate = QDate::currentDate();
    item.editDate = QDate::currentDate();
    return item;
}

// A user's window: a long list, read a block at a time wherever the user scrolls.
class ListOnScreen {
public:
    explicit ListOnScreen(Database &dm) { dm.OpenQuerySQL(QStringLiteral("select * from Sets"), m_list); }

    void scroll(QRandomGenerator &random) {
        // The row count can stay zero until event processing delivers it, so an empty list reads
        // nothing.
        QCoreApplication::processEvents(); // the count arrives from the totals reader
        const int rows = m_list.rowCount();
        if (rows > 0)
            m_list.value(int(random.bounded(rows)), QStringLiteral("F_name"));
    }
    void refresh() { m_list.requery(); }

private:
    RecordSet m_list;
};

class Writer {
public:
    Writer(Database &dm, const QString &prefix, quint32 seed)
        : m_dm(dm), m_prefix(prefix), m_random(seed), m_list(dm) {}

    void saveOnce(int number) {
        // The draw from 0 to 99 splits as follows: 0 to 49 adds (half the saves), 50 to 84 edits
        // (35%), and 85 to 99 moves in bulk (15%).
        const quint32 choice = m_random.bounded(100);
        if (choice < 50)
            addItem(number);
        else if (choice < 85)
            editSharedItem(number);
        else
            moveSharedItems(number);
        m_list.scroll(m_random);
        // Numbers 49, 99, 149 and so on requery the list, once every fifty saves.
        if (number % 50 == 49)
            m_list.refresh();
    }

private:
    void addItem(int number) {
        // For example, prefix "A" and number 7 give "A-0007", so codes stay distinct within one
        // writer's run.
        const QString code = QStringLiteral("%1-%2").arg(m_prefix).arg(number, 4, 10, QLatin1Char('0'));
        if (SaveEquipment(m_dm, newItem(code), std::nullopt))
            report(QStringLiteral("new ") + code);
        else
            reportRefusal(m_dm, QStringLiteral("new"));
    }

    // Loads a shared item, lets the user think (reads the list), then saves a change of its
    // name: another writer may have changed it meanwhile.
    void editSharedItem(int number) {
        // bounded(1, 21) yields 1 to 20, padded to two digits, so the code is S01 to S20.
        const QString code = QStringLiteral("S%1").arg(m_random.bounded(1, 21), 2, 10, QLatin1Char('0'));
        RecordSet item;
        // Exactly one row is required; no row or duplicate rows are reported as a load error.
        if (!m_dm.OpenQuerySQL(SqlStatement(QStringLiteral("select * from Sets where F_code = ?"), {code}), item) ||
            item.rowCount() != 1) {
            report(QStringLiteral("error load %1").arg(code));
            return;
        }
        EquipmentRecord record = LoadEquipment(item, 0);
        const qint64 id = item.value(0, QStringLiteral("F_ID")).toLongLong();
        // Reading the list between load and save widens the window in which another writer can
        // save the same item.
        m_list.scroll(m_random);
        record.name = QStringLiteral("共享设备 %1 %2-%3").arg(code, m_prefix).arg(number);
        // Passing the loaded id makes this an edit, which can come back as ChangedMeanwhile
        // instead of Saved.
        const EquipmentSave saved = SaveEquipment(m_dm, record, id);
        switch (saved.status) {
        case EquipmentSave::Saved:
            report(QStringLiteral("edit %1 %2").arg(id).arg(record.stamp));
            return;
        case EquipmentSave::ChangedMeanwhile:
            report(QStringLiteral("conflict %1").arg(id));
            return;
        case EquipmentSave::Refused:
            reportRefusal(m_dm, QStringLiteral("edit"));
            return;
        }
    }

    void moveSharedItems(int number) {
        const std::optional<QList<QSqlRecord>> shared = m_dm.ReadRecords(
            QStringLiteral("select F_ID from Sets where F_code like 'S__' order by random() limit 10"));
        if (!shared)
            return reportRefusal(m_dm, QStringLiteral("bulk"));
        QVariantList ids;
        for (const QSqlRecord &row : *shared)
            ids << row.value(0);
        const BulkChange change = SetEquipmentPaths(
            m_dm, EquipmentPath::Type, QStringLiteral("\\\\压力\\%1-%2").arg(m_prefix).arg(number), ids);
        if (change.outcome == BulkChange::Changed)
            report(QStringLiteral("bulk %1").arg(ids.size()));
        else
            reportRefusal(m_dm, QStringLiteral("bulk"));
    }

    Database &m_dm;
    QString m_prefix;
    QRandomGenerator m_random;
    ListOnScreen m_list;
};

bool connect(Database &dm, const QString &database) {
    QString error;
    if (dm.connectTo(database, &error))
        return true;
    // Callers return 2 after this report, so an unopened database ends the process.
    report(QStringLiteral("error open %1").arg(error));
    return false;
}

} // namespace

int RunStressWriter(const QString &database, const QString &prefix, int saves, quint32 seed) {
    Database dm;
    if (!connect(dm, database))
        return 2;
    Writer writer(dm, prefix, seed);
    for (int number = 0; number < saves; ++number)
        writer.saveOnce(number);
    report(QStringLiteral("done"));
    return 0;
}

int RunKilledWriter(const QString &database, const QString &prefix) {
    Database dm;
    if (!connect(dm, database))
        return 2;
    // The loop never ends on its own; a refused item skips to the next number and gets no
    // transfer.
    for (int number = 0;; ++number) {
        // Codes carry five digits here, as in "K-00042".
        const QString code = QStringLiteral("%1-%2").arg(prefix).arg(number, 5, 10, QLatin1Char('0'));
        if (!SaveEquipment(dm, newItem(code), std::nullopt)) {
            reportRefusal(dm, QStringLiteral("new"));
            continue;
        }
        report(QStringLiteral("new ") + code);
        EventRecord transfer;
        // Each transfer names a department built from the loop number, so every moved line is
        // distinct.
        const QString department = QStringLiteral("\\\\调入部门\\%1").arg(number);
        transfer.setValue(QStringLiteral("F_SETcode"), code);
        transfer.setValue(QStringLiteral("F_SETname"), QStringLiteral("压力测试 ") + code);
        transfer.setValue(QStringLiteral("F_DBdate"), QDate::currentDate());
        transfer.setValue(QStringLiteral("F_NewDept"), department);
        if (SaveEventRecord(dm, EventKind::Transfer, transfer, std::nullopt))
            report(QStringLiteral("moved %1 %2").arg(code, department));
        else
            reportRefusal(dm, QStringLiteral("transfer"));
    }
}
