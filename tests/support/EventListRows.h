#pragma once

// What the event window tests share: the three kinds as a table of cases, and the values of
// one field over a whole list.
#include "core/data/RecordSet.h"
#include "core/events/EventKind.h"

#include <QStringList>
#include <QTest>

Q_DECLARE_METATYPE(EventKind)

inline void addEventKinds() {
    QTest::addColumn<EventKind>("kind");
    QTest::newRow("repair") << EventKind::Repair;
    QTest::newRow("transfer") << EventKind::Transfer;
    QTest::newRow("acceptance") << EventKind::Acceptance;
}

inline QStringList fieldValues(RecordSet &list, const char *field) {
    list.fetchAll();
    QStringList values;
    for (int row = 0; row < list.rowCount(); ++row)
        values << list.value(row, QLatin1String(field)).toString();
    return values;
}
