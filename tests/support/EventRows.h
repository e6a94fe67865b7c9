#pragma once

#include "core/events/EventKind.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

class Database;

Q_DECLARE_METATYPE(EventKind)

// The data column "kind" with one row for each kind of event record, for tests whose cases are
// the same for repairs, transfers and acceptances.
void AddEventKindRows();

// Every row of a table with every column (lower-case names), in key order: what a save wrote,
// or that it wrote nothing.
QList<QVariantMap> TableRecords(Database &dm, const QString &table);
