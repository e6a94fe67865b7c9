#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// How the editors of the register write their fields and read them back, the same for every
// table.

// The text a box's value is stored as: trimmed, and empty text rather than NULL, so a search
// for '' finds a field left empty.
QString StoredText(const QString &value);
// The same for the texts kept exactly as typed (the accessory's note).
QString UntrimmedText(const QString &value);

// A date column's "yyyy-MM-dd" text as a date; an invalid date for anything else.
QDate StoredDate(const QVariant &value);
// A date for a date column: its "yyyy-MM-dd" text, or NULL for an invalid date.
QVariant DateValue(const QDate &date);

// A value no row's identity column (F_cltID, F_mainID) holds, that marks the row an insert
// wrote until the same transaction replaces it with the real one. Keys are positive and rows not
// yet given an identity hold 0, so it is negative.
qint64 ProvisionalIdentity();
