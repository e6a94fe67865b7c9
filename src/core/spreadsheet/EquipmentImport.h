#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class ImportPreview;

// One importable field of a table, as cfg_import maps it: the table's column, its caption (the
// preview's column title) and the heading of the sheet column that feeds it (empty: not fed).
struct ImportField {
    QString field;
    QString caption;
    QString sheetColumn;
};

// The offered fields of `table` (cfg_import rows with F_iFlag = 1) in the order the database
// returns them. Rows naming a column the table does not have are left out, so no name from the
// database reaches a statement unchecked. Nothing after a database error (shown).
std::optional<QList<ImportField>> LoadImportMapping(Database &dm, const QString &table);

// The model workbook shown for `table`: "sample.xls" beside the program for the equipment table
// (a table name containing "sets"), "sample2.xls" for any other. Where the .xls is not there but
// a workbook of the same name in another kind is (.xlsx, .csv), that one.
QString SampleWorkbookPath(const QString &table);

// Which of `codes` items of `table` already carry (letter case ignored, as the database
// compares codes), lower-cased; empty for a table without F_code or after an error.
QSet<QString> CodesInRegister(Database &dm, const QString &table, const QStringList &codes);

// What became of writing the preview.
struct ImportWrite {
    enum Outcome {
        Written,   // every row
        Cancelled, // by the user; nothing written
        Failed,    // the database refused (Database::lastFailure() says why); nothing written
    };
    Outcome outcome = Failed;
    int inserted = 0;
    int updated = 0;
};

// Writes every preview row into its table in one transaction and gives every row whose F_cltID
// is 0 its own key as identity. With `updateByCode`, a row whose code an item already carries
// updates that item (the oldest of several; its code kept as it is) in the fields the sheet
// feeds or the row fills, raising its change stamp, instead of adding a second item of that
// code. `progress(done)` is told after each row and cancels by returning false. Nothing is
// written unless every row is. The preview must have no problems.
ImportWrite WriteImportRows(Database &dm, const ImportPreview &preview, bool updateByCode,
                            const std::function<bool(int done)> &progress = {});
