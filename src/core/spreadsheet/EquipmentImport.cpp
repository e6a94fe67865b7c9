/*
 * Imports spreadsheet rows into a schema table. LoadImportMapping reads the enabled column mapping
 * from cfg_import and keeps only columns the schema knows. CodesInRegister reports which codes
 * already exist in the table. WriteImportRows writes a checked ImportPreview in one transaction:
 * it updates items found by code and inserts the other rows, committing only after the last row.
 * SampleWorkbookPath picks the template workbook for a table.
 */
#include "core/spreadsheet/EquipmentImport.h"

#include "core/app/AppPaths.h"
#include "core/data/Database.h"
#include "core/data/StampedUpdate.h"
#include "core/schema/Schema.h"
#include "core/spreadsheet/ImportPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlRecord>

namespace {

// The table's own spelling of a column, or nothing for a name it does not have.
std::optional<QString> tableColumn(const Schema::Table &table, const QString &name) {
    // Compares trimmed and ignoring case, but returns the schema's spelling, so " f_code " yields
    // the name as declared.
    for (const Schema::Column &column : table.columns)
        if (name.trimmed().compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(column.name);
    return std::nullopt;
}

} // namespace

std::optional<QList<ImportField>> LoadImportMapping(Database &dm, const QString &table) {
    // Only rows with F_iFlag 1 count, and their F_ID order sets the order of the fields.
    const auto records = dm.ReadRecords(SqlStatement(
        QStringLiteral("select S_Field, F_FieldName, F_Field from cfg_import "
                       "where (F_tablename = ?) and (F_iFlag = 1) order by F_ID"),
        {table}));
    // A failed read gives nothing; a table missing from the schema gives an empty list.
    if (!records)
        return std::nullopt;
    const Schema::Table *schema = Schema::findTable(table);
    QList<ImportField> fields;
    for (const QSqlRecord &record : *records) {
        // Rows naming a column the table lacks are dropped without notice.
        const auto column = schema ? tableColumn(*schema, record.value(0).toString()) : std::nullopt;
        if (column)
            fields << ImportField{*column, record.value(1).toString(), record.value(2).toString()};
    }
    return fields;
}

QString SampleWorkbookPath(const QString &table) {
    // Tables whose name contains "sets", in any case, use sample, the others sample2. The first
    // existing .xls, .xlsx or .csv wins; if none exists, the .xls path is returned anyway.
    const QString name = table.toLower().contains(QLatin1String("sets")) ? QStringLiteral("sample")
                                                                        : QStringLiteral("sample2");
    const QDir folder(AppPaths::applicationFolder());
    for (const char *kind : {".xls", ".xlsx", ".csv"}) {
        const QString path = folder.filePath(name + QLatin1String(kind));
        if (QFileInfo::exists(path))
            return path;
    }
    return folder.filePath(name + QStringLiteral(".xls"));
}

QSet<QString> CodesInRegister(Database &dm, const QString &table, const QStringList &codes) {
    QSet<QString> found;
    const Schema::Table *schema = Schema::findTable(table);
    // A table without an F_code column, or an empty code list, finds nothing.
    if (!schema || !tableColumn(*schema, QStringLiteral("F_code")))
        return found;
    if (codes.isEmpty())
        return found;
    // Every code in one bound value, one statement for the whole sheet; F_code's own collation
    // decides the comparison, as it does for `=`.
    const QByteArray list =
        QJsonDocument(QJsonArray::fromStringList(codes)).toJson(QJsonDocument::Compact);
    const auto records = dm.ReadRecords(SqlStatement(
        QStringLiteral("select distinct F_code from %1 where F_code in (%2)")
            .arg(QLatin1String(schema->name), dm.dialect().textsInList()),
        {QString::fromUtf8(list)}));
    // A failed lookup returns an empty set, the same as no matches.
    if (!records)
        return {};
    for (const QSqlRecord &record : *records)
        found.insert(record.value(0).toString().toLower());
    return found;
}

namespace {

QString insertStatement(const QString &table, const QStringList &fields) {
    if (fields.isEmpty())
        return QStringLiteral("insert into %1 default values").arg(table);
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, fields.join(u','), QStringLiteral("?,").repeated(fields.size() - 1) + u'?');
}

// Room in memory for the pages of a large write, for as long as it lives: spilled into the file
// before the commit, they would be written (and the journal synced) twice.
class RoomForPages {
public:
    // The setting is read only when the dialect gives a statement for it. A reading of 0 leaves
    // the setting alone. Otherwise a fixed value is set, and the destructor writes the value read
    // back.
    explicit RoomForPages(Database &dm) : m_dm(dm), m_statement(dm.dialect().pageCache()) {
        if (m_statement.isEmpty())
            return;
        m_before = m_dm.GetSQLInt(SqlStatement(m_statement));
        if (m_before != 0)
            m_dm.ExecuteCounting(SqlStatement(m_statement + QStringLiteral(" = -131072")));
    }
    ~RoomForPages() {
        if (m_before != 0)
            m_dm.ExecuteCounting(
                SqlStatement(m_statement + QStringLiteral(" = %1").arg(m_before)));
    }
    RoomForPages(const RoomForPages &) = delete;
    RoomForPages &operator=(const RoomForPages &) = delete;

private:
    Database &m_dm;
    const QString m_statement;
    int m_before = 0;
};

// An item of `table` that carries `code`: its key and change stamp.
std::optional<std::pair<qint64, qint64>> itemWithCode(Database &dm, const QString &table,
                                                      const QString &code) {
    const auto records = dm.ReadRecords(
        SqlStatement(QStringLiteral("select F_ID, %1 from %2 where F_code = ? order by F_ID limit 1")
                         .arg(QLatin1String(Schema::StampColumn), table),
                     {code}));
    if (!records || records->isEmpty())
        return std::nullopt;
    return std::pair{records->first().value(0).toLongLong(), records->first().value(1).toLongLong()};
}

} // namespace

ImportWrite WriteImportRows(Database &dm, const ImportPreview &preview, bool updateByCode,
                            const std::function<bool(int done)> &progress) {
    ImportWrite result;
    const Schema::Table *schema = Schema::findTable(preview.table());
    if (!schema || preview.hasProblems())
        return result;
    const QString table = QString::fromLatin1(schema->name);
    QStringList fields;
    for (const ImportField &field : preview.fields())
        fields << field.field; // checked against the schema by LoadImportMapping
    // Is -1 when no mapped field is spelled F_code exactly, which turns off updating by code.
    const int codeColumn = int(fields.indexOf(QStringLiteral("F_code")));
    const bool stamped = tableColumn(*schema, QLatin1String(Schema::StampColumn)).has_value();
    RepeatedStatement insert(dm, insertStatement(table, fields));
    // Declared before the transaction, so it is destroyed after it and restores the setting once
    // the transaction has ended.
    const RoomForPages room(dm);
    Transaction transaction(dm);
    if (!transaction.isActive())
        return result;
    for (int row = 0; row < preview.rowCount(); ++row) {
        const QVariantList values = preview.boundValues(row);
        // Updating by code also needs the stamp column, which the stamped update checks against.
        const bool byCode = updateByCode && stamped && codeColumn >= 0;
        const QString code = byCode ? values[codeColumn].toString().trimmed() : QString();
        // A row with an empty code, or one that no item carries, is inserted.
        const auto existing = !code.isEmpty() ? itemWithCode(dm, table, code) : std::nullopt;
        if (existing) {
            QStringList assignments;
            QVariantList given;
            for (int c = 0; c < fields.size(); ++c) {
                // The item keeps its own spelling of the code.
                if (c == codeColumn || !preview.isGiven(row, c))
                    continue;
                assignments << fields[c] + QStringLiteral(" = ?");
                given << values[c];
            }
            // Any outcome other than Written, such as an item changed since its stamp was read,
            // ends the whole import with an empty result.
            if (UpdateIfUnchangedInTransaction(dm, table, assignments, given, existing->first,
                                               existing->second) != StampedWrite::Written)
                return {};
            ++result.updated;
        } else {
            if (!insert.run(values))
                return {};
            ++result.inserted;
        }
        // progress gets the number of rows handled so far; returning false cancels with zero
        // counts.
        if (progress && !progress(row + 1))
            return {ImportWrite::Cancelled, 0, 0};
    }
    // Afterwards every record with F_cltID 0, including the ones just inserted, gets its own F_ID.
    if (tableColumn(*schema, QStringLiteral("F_cltID")) &&
        !dm.ExecuteCounting(
            SqlStatement(QStringLiteral("update %1 set F_cltID = F_ID where F_cltID=0").arg(table))))
        return {};
    // A failed commit reports Failed with zero counts, even though rows were written in the
    // transaction.
    if (!transaction.commit())
        return {ImportWrite::Failed, 0, 0};
    result.outcome = ImportWrite::Written;
    return result;
}
