/*
 * Keeps the t_code dictionary: twelve fixed categories, each page named "t" followed by its F_type
 * value, the reading of one category's entries, and the writing of a window's pending changes.
 * WriteCodeBatch applies a batch in one transaction: deletes first, then renames checked against
 * their stamps, then inserts. Any failure returns before the commit, so either the whole batch is
 * written or none of it is.
 */
#include "core/settings/CodeDictionaryStore.h"

#include "core/data/Database.h"

#include <QCoreApplication>
#include <QSqlRecord>

namespace {

const char *const Table = "t_code";

} // namespace

const QList<CodeCategory> &CodeCategories() {
    // Built once, on the first call. The captions are only marked for translation here and are
    // translated where they are shown.
    static const QList<CodeCategory> all = {
        {"tusedept", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "使用部门")},
        {"tusestatus", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "设备状态")},
        {"tuseemp", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "使用人员")},
        {"toperemp", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "制单人员")},
        {"tunit", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "单    位")},
        {"tfiletype", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "文档类型")},
        {"twxtype", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "维修类型")},
        {"twxfactory", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "维修厂商")},
        {"tstemp", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "申请人员")},
        {"tpzemp", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "批准人员")},
        {"tysstatus", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "验收状态")},
        {"tempname", QT_TRANSLATE_NOOP("CodeDictionaryWindow", "操作人员")},
    };
    return all;
}

QString CategoryOfPage(const QString &pageName) {
    // "tusedept" gives "usedept"; the first character is dropped whatever it is.
    return pageName.mid(1);
}

SqlStatement CodeEntriesSql(const QString &category) {
    return SqlStatement(QStringLiteral("select * from t_code where F_type = ?"), {category});
}

std::optional<QList<CodeEntry>> ReadCodeEntries(Database &dm, const QString &category) {
    SqlStatement statement = CodeEntriesSql(category);
    // The order is added only here, so the statement a grid prints stays as CodeEntriesSql builds
    // it.
    statement.text += QStringLiteral(" order by F_ID");
    const std::optional<QList<QSqlRecord>> rows = dm.ReadRecords(statement);
    if (!rows)
        return std::nullopt;
    QList<CodeEntry> entries;
    // Columns are looked up by name because "select *" fixes no column order.
    for (const QSqlRecord &row : *rows)
        entries.append({row.value(QStringLiteral("F_ID")).toLongLong(),
                        row.value(QStringLiteral("F_name")).toString(),
                        row.value(QStringLiteral("F_stamp")).toLongLong()});
    return entries;
}

SaveResult WriteCodeBatch(Database &dm, const QString &category, const CodeBatch &batch) {
    Transaction transaction(dm);
    if (!transaction.isActive())
        return {SaveResult::Refused};
    // Deletes carry no stamp check, so an entry another user renamed meanwhile is still removed.
    for (const qint64 id : batch.removed) {
        if (!dm.ExecuteCounting(
                SqlStatement(QStringLiteral("delete from t_code where F_ID = ?"), {id})))
            return {SaveResult::Refused};
    }
    for (const CodeEntry &entry : batch.renamed) {
        // F_type is written along with F_name, so a renamed entry always ends up in the batch's
        // category.
        const StampedWrite written = UpdateIfUnchangedInTransaction(
            dm, QLatin1String(Table), {QStringLiteral("F_type = ?"), QStringLiteral("F_name = ?")},
            {category, entry.name}, entry.id, entry.stamp);
        // Any result but Written ends the batch before the commit, so the deletes above are not
        // committed either.
        if (written != StampedWrite::Written)
            return SaveResultOf(written, entry.id);
    }
    // Only the name of an added entry is used; its id and stamp are ignored.
    for (const CodeEntry &entry : batch.added) {
        if (!dm.ExecuteCounting(SqlStatement(
                QStringLiteral("insert into t_code (F_type, F_name) values (?, ?)"),
                {category, entry.name})))
            return {SaveResult::Refused};
    }
    return transaction.commit() ? SaveResult{SaveResult::Saved} : SaveResult{SaveResult::Refused};
}
