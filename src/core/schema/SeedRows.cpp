/*
 * Fills a newly created database with its starting rows through one helper, run, which prepares a
 * statement, binds the given values in order and executes it, copying the driver's error into the
 * caller's QSqlError on failure. WriteSeedRows runs five seeders in a fixed order: the company
 * row, the administrator operator, the permission list, the built-in grid layouts and the
 * equipment import mapping. The last three take their rows from Catalogues. The first failure
 * stops the chain, so `error` holds the error of the statement that failed.
 */
#include "core/schema/SeedRows.h"

#include "core/schema/Catalogues.h"
#include "core/app/Passwords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace {

// Values bind positionally in list order, so each list must match its statement's "?" marks in
// count and order. `error` is written only on failure and is dereferenced unchecked, so callers
// pass a real object.
bool run(QSqlDatabase &db, const QString &statement, const QVariantList &values, QSqlError *error) {
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        *error = query.lastError();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError();
        return false;
    }
    return true;
}

bool seedSysInfo(QSqlDatabase &db, QSqlError *error) {
    // One row with an empty F_Code; every other SysInfo column takes the schema's default, and
    // ReadCompanyInfo later finds this row as the first one.
    return run(db, QStringLiteral("insert into SysInfo (F_Code) values (?)"), {QString()}, error);
}

bool seedAdministrator(QSqlDatabase &db, QSqlError *error) {
    // The administrator starts with the stored form of an empty password, F_Flag 0, so it is not
    // filtered out as disabled, and F_xtFlag 1.
    return run(db,
               QStringLiteral("insert into OperList (F_Name, F_PassWord, F_Mem, F_Flag, "
                              "F_xtFlag) values (?, ?, ?, 0, 1)"),
               {QStringLiteral("admin"), SavePass(QString()), QStringLiteral("系统管理员")},
               error);
}

bool seedLimits(QSqlDatabase &db, QSqlError *error) {
    // F_flag 1 makes each permission offered, which is the flag OfferedPermissions selects on.
    for (const auto &permission : Catalogues::permissions()) {
        if (!run(db, QStringLiteral("insert into Limits (F_code, F_name, F_flag) values (?, ?, 1)"),
                 {QString::fromLatin1(permission.code), QString::fromUtf8(permission.caption)},
                 error))
            return false;
    }
    return true;
}

bool seedGridLayouts(QSqlDatabase &db, QSqlError *error) {
    const QString insert = QStringLiteral(
        "insert into cfg_Grid (F_name, F_FieldName, F_Caption, F_Width, F_Visible, F_ReadOnly, "
        "F_DisplayFormat, F_FooterValue, F_FooterType, F_Alignment, F_Order) "
        "values (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?)");
    for (const QString &grid : Catalogues::gridNames()) {
        // Restarts at 0 for each grid, so F_Order is a column's position within its own grid: the
        // third column of a grid stores 2.
        int order = 0;
        for (const auto &column : Catalogues::builtInColumns(grid)) {
            if (!run(db, insert,
                     {grid, column.field, column.caption, column.width, column.displayFormat,
                      column.footerValue, column.footerType, column.alignment, order++},
                     error))
                return false;
        }
    }
    return true;
}

bool seedImportMapping(QSqlDatabase &db, QSqlError *error) {
    for (const auto &column : Catalogues::equipmentImportColumns()) {
        const QString caption = QString::fromUtf8(column.caption);
        // The caption fills both F_FieldName and F_Field, and every row is tied to the 'sets'
        // table.
        if (!run(db,
                 QStringLiteral("insert into cfg_import (F_tablename, S_Field, F_FieldName, "
                                "F_Field, F_iFlag) values ('sets', ?, ?, ?, 1)"),
                 {QString::fromLatin1(column.field), caption, caption}, error))
            return false;
    }
    return true;
}

} // namespace

bool WriteSeedRows(QSqlDatabase &db, QSqlError *error) {
    // && short-circuits, so a failed seeder stops the rest and nothing overwrites its error.
    return seedSysInfo(db, error) && seedAdministrator(db, error) && seedLimits(db, error) &&
           seedGridLayouts(db, error) && seedImportMapping(db, error);
}
