#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// An .xlsx workbook's first sheet read back from its XML (through `unzip -p`), for checking
// what an export wrote without a spreadsheet application.
struct XlsxCell {
    QString kind;   // "string" (shared or inline), "number", "bool"
    QString value;  // the text, or the number as written
    QString format; // the cell's number format ("General", "@", "0.00", "yyyy-mm-dd", …)
};

struct XlsxSheet {
    QString name;
    QHash<QPair<int, int>, XlsxCell> cells; // by (row, column), both from 0; empty cells absent
    int rowCount = 0;                       // rows up to the last one holding a cell

    std::optional<XlsxCell> cell(int row, int column) const;
    QString text(int row, int column) const; // the value, empty for an empty cell
    QStringList row(int row, int columns) const;
};

// Nothing, and `error`, for a file that is not a readable workbook.
std::optional<XlsxSheet> ReadXlsx(const QString &path, QString *error = nullptr);

// Points the user's documents folder, where exports go, at `folder` through the desktop's
// user-dirs.dirs in this test's settings folder (XDG_CONFIG_HOME, which TestEnv sets).
void UseDocumentsFolder(const QString &folder);
// The workbooks in `folder` (names only), and any other file an export may have left there.
QStringList FilesIn(const QString &folder);
