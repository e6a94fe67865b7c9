#pragma once

#include "core/events/EventKind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class Database;
class RecordSet;

// How an editor's value of a column is stored.
enum class EventValue {
    Text,     // trimmed text; empty is stored as empty text, never NULL
    Date,     // a QDate, stored as "yyyy-MM-dd"
    OpenDate, // a QDate, or an invalid one for "no date", stored as the no-date value
    Money,    // a double
};

struct EventColumn {
    QString name;
    EventValue value;
};

// What one kind of event record is in the database: its table and the columns its editor
// writes, in the order the register has always written them.
struct EventTable {
    QString table;
    QList<EventColumn> columns;
};

const EventTable &EventTableOf(EventKind kind);

// One event record as its editor edits it: a value for each column of its table (column names
// without regard to letter case) and the change stamp it was loaded with.
class EventRecord {
public:
    QVariant value(const QString &column) const { return m_values.value(column.toLower()); }
    void setValue(const QString &column, const QVariant &value) {
        m_values.insert(column.toLower(), value);
    }
    QString text(const QString &column) const { return value(column).toString(); }

    qint64 stamp = 0; // F_stamp as loaded: an update writes only while the row still has it

private:
    QVariantMap m_values;
};

// The record on `row` of an open list of the kind's table. A stored open date that is empty or
// before the first date the register counts (the no-date value) is an invalid QDate.
EventRecord LoadEventRecord(EventKind kind, const RecordSet &records, int row);

// Why a record cannot be saved: the message, and the column to put the focus on.
struct EventProblem {
    QString column;
    QString message;
};

// The checks before a save: an item name, and for a repair a cost that is not negative.
std::optional<EventProblem> CheckEventRecord(EventKind kind, const EventRecord &record);

// What became of a save.
struct EventSave {
    enum Status {
        Saved,
        ChangedMeanwhile, // another user changed or deleted the record after it was loaded
        Refused,          // the database refused (a busy register, say); Database::lastFailure
    };
    Status status = Refused;
    // A transfer moved its item (the item's department, user and place were written).
    bool itemMoved = false;
    explicit operator bool() const { return status == Saved; }
};

// Writes the record in one transaction, texts trimmed: an insert, or with `editId` an update of
// that row while it still carries the record's stamp. A transfer also writes its new placement
// into the items with its code (raising their stamps) when it is the item's latest transfer, by
// date and then by key; an older one, saved again, leaves the item where later transfers put it.
// Unless saved, nothing is written; nothing is shown.
EventSave SaveEventRecord(Database &dm, EventKind kind, const EventRecord &record,
                          std::optional<qint64> editId);

// The item an event names by its code, as an editor fills its fields from it.
struct EventItem {
    QString name;
    QString useDept;
    QString useEmp;
    QString address;
};

// The item with the code (letter case ignored, the first entered when several share it);
// nothing when none has it or the database refused (which the data module has shown).
std::optional<EventItem> ItemForEvent(Database &dm, const QString &code);
