#pragma once

#include "core/spreadsheet/SheetReader.h"

#include <QString>
#include <QVariant>

#include <cstddef>

// What a number format makes of a number: the number itself, or a date, a time, or both.
enum class NumberFormatKind { Number, Date, Time, DateTime };

// The kind of a built-in number format of a workbook (ids 14–22, 45–47 and the East-Asian 27–36
// and 50–58 are dates and times).
NumberFormatKind BuiltInFormatKind(int formatId);
// The kind of a format code such as `yyyy"年"m"月"d"日"` or `[h]:mm:ss`: letters inside quotes,
// after an escape and in colour or locale brackets do not count.
NumberFormatKind FormatCodeKind(const QString &code);

// A workbook's serial day number as the value a spreadsheet application shows with a format of
// that kind, rounded to the second; an invalid QVariant when the serial is no date.
QVariant SerialToDateValue(double serial, NumberFormatKind kind, bool date1904);

// More cells than any import of a register needs; a damaged or hostile file may name a cell
// at the far corner of the largest sheet, and the readers refuse it rather than fill memory.
constexpr qint64 LargestSheetCells = 10'000'000;

// Drops the empty rows after the last value and the empty columns right of it, and gives every
// row the same number of cells, so a sheet whose formatted area reaches far beyond its values
// does not fill the import with rows nobody wrote. False, leaving `rows` as they were, when the
// used range holds more than LargestSheetCells.
bool TrimToUsedRange(QList<SheetRow> &rows);

// The words for a sheet beyond LargestSheetCells.
QString SheetTooLarge();

// The words for a file refused, "无法读取“name”：reason".
QString WorkbookRefusal(const QString &path, const QString &reason);
// Puts those words into `error`, when given, and answers no reader.
std::nullptr_t RefuseWorkbook(QString *error, const QString &path, const QString &reason);
