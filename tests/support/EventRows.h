#pragma once

#include "core/events/EventKind.h"

#include <QMetaType>

Q_DECLARE_METATYPE(EventKind)

// The data column "kind" with one row for each kind of event record, for tests whose cases are
// the same for repairs, transfers and acceptances.
void AddEventKindRows();
