#include "EventRows.h"

#include "core/data/Database.h"

#include <QSqlRecord>
#include <QTest>

void AddEventKindRows() {
    QTest::addColumn<EventKind>("kind");
    QTest::newRow("repair") << EventKind::Repair;
    QTest::newRow("transfer") << EventKind::Transfer;
    QTest::newRow("acceptance") << EventKind::Acceptance;
}

QList<QVariantMap> TableRecords(Database &dm, const QString &table) {
    QList<QVariantMap> rows;
    const auto records =
        dm.ReadRecords(QStringLiteral("select * from %1 order by F_ID").arg(table));
    for (const QSqlRecord &record : records.value_or(QList<QSqlRecord>())) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toLower(), record.value(i));
        rows << row;
    }
    return rows;
}
