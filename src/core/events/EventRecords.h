#pragma once

#include "core/data/SqlDialect.h"
#include "core/data/SqlStatement.h"
#include "core/events/EventKind.h"
#include "core/register/EquipmentFilter.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

class Database;

// The statements of the repair, transfer and acceptance records: the list windows' filters, the
// statistics windows' conditions and the deletion of a record. What differs between the three
// kinds is a table in EventRecords.cpp; every value the user gives is bound.
namespace EventRecords {

// The table of a kind, as statements name it.
QString tableName(EventKind kind);

// The captions of the list windows' search types and list types, in their boxes' order.
QStringList searchTypeCaptions(EventKind kind);
QStringList listTypeCaptions(EventKind kind);
// The dictionary names a list type offers (nothing for a list type that is not there).
std::optional<SqlStatement> listTypeNames(EventKind kind, int listType);

// What a list window filters by. A bound left out sets no limit on that side.
struct ListFilter {
    std::optional<QDate> from;
    std::optional<QDate> to;
    int searchType = -1; // index into searchTypeCaptions(); -1 for none
    QString searchText;  // trimmed; a chosen search type applies even to an empty text
    int listType = 0;    // index into listTypeCaptions()
    std::optional<QString> listValue; // the chosen name; nothing for "全部"
};

// "select * from <table> where (1=1) " and the filter's conditions, without an order.
SqlStatement listStatement(const SqlDialect &dialect, EventKind kind, const ListFilter &filter);
// The list's order: as the records were entered.
QStringList listOrder();

// One condition of a statistics window, in the order it enters the statement.
struct StatisticsField {
    enum Kind { FromDate, ToDate, Text, Dictionary, Department };
    const char *control;  // object name of the control that holds its value
    const char *label;    // marked for translation in the context "EventStatisticsWindow"
    const char *column;
    Kind kind;
    TextMatch match;      // for the text kinds
    const char *category; // the dictionary category of a Dictionary field, else ""
};
const std::vector<StatisticsField> &statisticsFields(EventKind kind);

// The values of a statistics window by control name: a QDate for a ticked date (absent or
// invalid when unticked), a QString for a text (blank texts set no condition).
using StatisticsInput = QHash<QString, QVariant>;

SqlStatement statisticsStatement(const SqlDialect &dialect, EventKind kind,
                                 const StatisticsInput &input);
// The statistics' order: by the event's date (a repair also by its completion date).
QStringList statisticsOrder(EventKind kind);

// Deletes one record. Nothing else changes: an item moved by a transfer stays where it was
// moved. Shows the data module's message and returns false when it fails.
bool deleteRecord(Database &dm, EventKind kind, qint64 id);

} // namespace EventRecords
