#pragma once

#include "core/data/StampedUpdate.h"

#include <QDate>
#include <QString>

#include <optional>

class Database;
class RecordSet;

// The accessories (t_setREC) and documents (t_fileREC) of an equipment item: what their editors
// load, check and save, and how they are deleted. A detail row belongs to the item whose
// identity (F_cltID, equal to its F_ID) is in the row's F_mainID.

// One accessory of an item.
struct AccessoryRecord {
    QString code;          // F_code
    QString name;          // F_name
    QString spec;          // F_spec
    QString unit;          // F_unit
    QString address;       // F_address, the place of origin
    double price = 0;      // F_price
    double amount = 0;     // F_amount
    double totalPrice = 0; // F_totalprice, amount × price unless typed otherwise
    QString memo1;         // F_memo1, kept exactly as typed
    qint64 stamp = 0;      // F_stamp as loaded: an update writes only while it holds
};

// One document of an item.
struct DocumentRecord {
    QDate fileDate;   // F_FileDate
    QString fileType; // F_FileType
    QString empName;  // F_empName, who keeps it
    QString fileName; // F_FileName, required
    QString address;  // F_address, a file path or any text saying where it is
    QString memo1;    // F_memo1, the content
    QString memo2;    // F_memo2, notes
    qint64 stamp = 0; // F_stamp as loaded
};

// The fields of a row of an open list of t_setREC or t_fileREC.
AccessoryRecord LoadAccessory(const RecordSet &rows, int row);
DocumentRecord LoadDocument(const RecordSet &rows, int row);

// Why a detail cannot be saved, and the column whose box gets the focus.
struct DetailProblem {
    QString column;
    QString message;
};

// The checks before a save: no negative price, amount or total of an accessory; a document
// needs a name.
std::optional<DetailProblem> CheckAccessory(const AccessoryRecord &record);
std::optional<DetailProblem> CheckDocument(const DocumentRecord &record);

// The caption the user knows a column of each table by, for messages; empty when there is none.
QString AccessoryFieldCaption(const QString &column);
QString DocumentFieldCaption(const QString &column);

// Writes a detail in one transaction, texts trimmed (but the accessory's note). `editId` updates
// that row, and only while it still carries the stamp the record was loaded with; nothing
// inserts a new row belonging to the item with identity `owner`. Unless saved, nothing is
// written; nothing is shown.
SaveResult SaveAccessory(Database &dm, const AccessoryRecord &record, qint64 owner,
                         std::optional<qint64> editId);
SaveResult SaveDocument(Database &dm, const DocumentRecord &record, qint64 owner,
                        std::optional<qint64> editId);

// Deletes one detail row by its key; the data module says why when the database refuses.
bool DeleteAccessory(Database &dm, qint64 id);
bool DeleteDocument(Database &dm, qint64 id);

// The identity new details of the item at `row` of an equipment list hang on: its F_cltID, or
// its key for an item that was never given an identity (the detail pages list by key).
qint64 DetailOwner(const RecordSet &items, int row);

// The summary of the item at `row` of an equipment list that the detail editors show: an empty
// line, then one line a field ("  设备编号:A100"); each date only when it is a real date.
QString EquipmentSummary(const RecordSet &items, int row);
