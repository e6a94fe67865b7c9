/*
 * Maps the single SysInfo row to CompanyInfo through two parallel lists, Columns and fieldsOf,
 * which reading and saving pair by index, so both must keep the same order and length.
 * ReadCompanyInfo takes the lowest-keyed row. SaveCompanyInfo inserts a row when the info has no
 * key and otherwise updates the row only while it still has its stamp. The two text checks serve
 * the window's mail and homepage fields.
 */
#include "core/settings/CompanyInfoStore.h"

#include "core/data/Database.h"

#include <QSqlRecord>

namespace {

// The columns in the order of their fields in CompanyInfo, after the key and stamp.
const char *const Columns[] = {"F_Code",     "F_Name",  "F_Manager", "F_Phone",   "F_HandPhone",
                               "F_Homepage", "F_Email", "F_BakPath", "F_Enroler", "F_Mem"};

// The pointers point into `info` and are valid only as long as it lives.
QList<QString *> fieldsOf(CompanyInfo &info) {
    return {&info.companyName, &info.address, &info.manager,      &info.phone,
            &info.mobile,      &info.homepage, &info.email,       &info.backupFolder,
            &info.legalRepresentative, &info.profile};
}

// Takes a copy so fieldsOf can point into it; trimming never touches the caller's object.
QVariantList trimmedValues(CompanyInfo info) {
    QVariantList values;
    for (QString *field : fieldsOf(info))
        values << field->trimmed();
    return values;
}

bool isAddressCharacter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'.' || c == u'_' || c == u'@';
}

} // namespace

std::optional<CompanyInfo> ReadCompanyInfo(Database &dm) {
    const std::optional<QList<QSqlRecord>> rows =
        dm.ReadRecords(SqlStatement(QStringLiteral("select * from SysInfo order by F_ID limit 1")));
    if (!rows)
        return std::nullopt;
    CompanyInfo info;
    // With no row, id stays 0, so the next SaveCompanyInfo inserts instead of updating.
    if (rows->isEmpty())
        return info;
    const QSqlRecord &row = rows->first();
    info.id = row.value(QStringLiteral("F_ID")).toLongLong();
    info.stamp = row.value(QStringLiteral("F_stamp")).toLongLong();
    const QList<QString *> fields = fieldsOf(info);
    for (qsizetype index = 0; index < fields.size(); ++index)
        *fields[index] = row.value(QLatin1String(Columns[index])).toString();
    return info;
}

SaveResult SaveCompanyInfo(Database &dm, const CompanyInfo &info) {
    const QVariantList values = trimmedValues(info);
    QStringList columns;
    for (const char *column : Columns)
        columns << QLatin1String(column);
    if (info.id == 0) {
        // One mark per column: the ten columns give ten comma-separated "?".
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(u',');
        // The insert has no stamp check, and the result carries no new key.
        const bool inserted = dm.ExecuteCounting(SqlStatement(
            QStringLiteral("insert into SysInfo (%1) values (%2)").arg(columns.join(u','), marks),
            values)).has_value();
        return {inserted ? SaveResult::Saved : SaveResult::Refused};
    }
    QStringList assignments;
    for (const QString &column : std::as_const(columns))
        assignments << column + QStringLiteral(" = ?");
    return SaveResultOf(
        UpdateIfUnchanged(dm, QStringLiteral("SysInfo"), assignments, values, info.id, info.stamp),
        info.id);
}

bool IsMailAddress(const QString &text) {
    for (const QChar c : text) {
        if (!isAddressCharacter(c))
            return false;
    }
    const qsizetype at = text.indexOf(u'@');
    if (at <= 0 || text.contains(QStringLiteral("..")))
        return false;
    const QString domain = text.mid(at + 1);
    if (domain.size() < 4)
        return false;
    const qsizetype dot = domain.indexOf(u'.');
    return dot >= 0 && domain.size() - dot - 1 >= 3;
}

QString HomepageUrl(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QStringLiteral("http:"), Qt::CaseInsensitive))
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}
