#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// One column of an exported sheet.
struct ExportColumn {
    QString title;
    // The spreadsheet number format of its cells ("0.00", "yyyy-mm-dd"); empty for a column
    // written as text, so codes such as 001 keep their leading zeros.
    QString numberFormat;
};

// Writes one sheet of rows to an .xlsx workbook, row by row in constant memory. The workbook
// grows under a temporary name beside `path` and takes its name only when finished, so a
// cancelled or failed export leaves no file behind, half-written or otherwise.
//
// Cells: a text column writes every value as text; a column with a number format writes numbers
// as numbers and "yyyy-MM-dd" texts as dates, both in that format, and anything else as text.
// Dates that stand for a date left open, and empty values, give empty cells.
class XlsxExport {
public:
    XlsxExport(QString path, QString sheetName, QList<ExportColumn> columns);
    ~XlsxExport(); // discards a workbook that was not finished
    XlsxExport(const XlsxExport &) = delete;
    XlsxExport &operator=(const XlsxExport &) = delete;

    // Makes sure the folder takes the file and writes the header row; false and `error` in
    // words for the user otherwise.
    bool start(QString *error);
    // The next record, one value per column.
    void addRow(const QList<QVariant> &values);
    // Writes the workbook out and gives it its name. False and `error` when it could not be
    // written (a full disk, say); no file is left then.
    bool finish(QString *error);
    // Drops what was written; no file is left.
    void discard();

    const QString &path() const { return m_path; }

private:
    struct Workbook;

    void writeCell(int column, const QVariant &value);

    QString m_path;
    QString m_partPath;
    QString m_sheetName;
    QList<ExportColumn> m_columns;
    std::unique_ptr<Workbook> m_book;
    quint32 m_nextRow = 0;
};
