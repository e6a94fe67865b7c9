#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// One row of a sheet, each value as a spreadsheet application shows it: text (QString), a number
// (double), a date or a date and time (QDate, QDateTime: a number with a date format), a time of
// day (QTime: a number with a time-only format), a truth value (bool), or an invalid QVariant for
// an empty cell. Empty rows and columns beyond the last value are left out.
using SheetRow = QList<QVariant>;

// The sheets of one workbook file, read through one interface whatever its kind.
class SheetReader {
public:
    virtual ~SheetReader() = default;
    // The sheets' names in the workbook's order; a .csv file has one, named after the file.
    virtual QStringList sheetNames() const = 0;
    // Every row of sheet `index` from the first, empty rows included as empty rows; nothing, and
    // `error` in words for the user, when the sheet cannot be read.
    virtual std::optional<QList<SheetRow>> readRows(int index, QString *error) = 0;
};

// Opens a workbook: .xls (BIFF5 and BIFF8), .xlsx, .csv (UTF-8 or GB18030, detected), told apart
// by their content. Nothing, and `error` in words for the user, for a file that is missing, of
// another kind, damaged or truncated.
std::unique_ptr<SheetReader> OpenWorkbook(const QString &path, QString *error);

// What opens workbooks for a window; OpenWorkbook, or a test's stand-in.
using WorkbookOpener = std::function<std::unique_ptr<SheetReader>(const QString &, QString *)>;
