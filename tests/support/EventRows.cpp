/*
 * Builds the shared data column "kind" with one test row for each of the three event kinds.
 */
#include "EventRows.h"

#include <QTest>

void AddEventKindRows() {
    QTest::addColumn<EventKind>("kind");
    QTest::newRow("repair") << EventKind::Repair;
    QTest::newRow("transfer") << EventKind::Transfer;
    QTest::newRow("acceptance") << EventKind::Acceptance;
}
