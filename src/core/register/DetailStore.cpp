/*
 * Loads, checks, saves and deletes the accessory rows (t_setREC) and document rows (t_fileREC)
 * attached to an equipment item. Each table has a caption table that fixes three things at once:
 * the columns written, their order, and the names used in messages. The value builders must follow
 * the same order. saveDetail either inserts a new row through a provisional owner inside one
 * transaction, or updates an existing row only while its stamp still matches. DetailOwner and
 * EquipmentSummary read an equipment list row for the detail editors.
 */
#include "core/register/DetailStore.h"

#include "core/data/Database.h"
#include "core/data/NumberLimits.h"
#include "core/data/RecordSet.h"
#include "core/register/FieldValues.h"
#include "core/schema/Schema.h"

#include <QCoreApplication>
#include <QSqlRecord>

#include <iterator>

namespace {

// Pairs a column name with its caption. The captions are marked for translation here and
// translated only when looked up.
struct Caption {
    const char *column;
    const char *caption; // marked for translation, translated where shown
};

// The entry order here is the column order of inserts and updates. accessoryValues must list its
// values in the same order.
const Caption AccessoryCaptions[] = {
    {"F_code", QT_TRANSLATE_NOOP("DetailStore", "配件编号")},
    {"F_name", QT_TRANSLATE_NOOP("DetailStore", "配件名称")},
    {"F_spec", QT_TRANSLATE_NOOP("DetailStore", "型号规格")},
    {"F_unit", QT_TRANSLATE_NOOP("DetailStore", "计量单位")},
    {"F_address", QT_TRANSLATE_NOOP("DetailStore", "产地")},
    {"F_price", QT_TRANSLATE_NOOP("DetailStore", "单价")},
    {"F_amount", QT_TRANSLATE_NOOP("DetailStore", "数量")},
    {"F_totalprice", QT_TRANSLATE_NOOP("DetailStore", "应收金额")},
    {"F_memo1", QT_TRANSLATE_NOOP("DetailStore", "备注")},
};

const Caption DocumentCaptions[] = {
    {"F_FileDate", QT_TRANSLATE_NOOP("DetailStore", "文档日期")},
    {"F_FileType", QT_TRANSLATE_NOOP("DetailStore", "文档类型")},
    {"F_empName", QT_TRANSLATE_NOOP("DetailStore", "管理人员")},
    {"F_FileName", QT_TRANSLATE_NOOP("DetailStore", "文档名称")},
    {"F_address", QT_TRANSLATE_NOOP("DetailStore", "存放位置")},
    {"F_memo1", QT_TRANSLATE_NOOP("DetailStore", "文档内容")},
    {"F_memo2", QT_TRANSLATE_NOOP("DetailStore", "备注信息")},
};

// Compares column names case-insensitively, so "f_price" finds "F_price". An unknown column gives
// an empty string.
template <std::size_t N>
QString captionOf(const Caption (&captions)[N], const QString &column) {
    for (const Caption &entry : captions) {
        if (column.compare(QLatin1String(entry.column), Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("DetailStore", entry.caption);
    }
    return {};
}

// Gives the column names in table order, as the column list for both inserts and updates.
template <std::size_t N> QStringList columnsOf(const Caption (&captions)[N]) {
    QStringList columns;
    for (const Caption &entry : captions)
        columns << QString::fromLatin1(entry.column);
    return columns;
}

// The values in the order of the caption tables.
QVariantList accessoryValues(const AccessoryRecord &r) {
    // Both price fields and the amount go in as numbers. Only memo1 skips the trimming StoredText
    // applies.
    return {StoredText(r.code),    StoredText(r.name), StoredText(r.spec),
            StoredText(r.unit),    StoredText(r.address), r.price,
            r.amount,              r.totalPrice,       UntrimmedText(r.memo1)};
}

QVariantList documentValues(const DocumentRecord &r) {
    return {DateValue(r.fileDate),   StoredText(r.fileType), StoredText(r.empName),
            StoredText(r.fileName),  StoredText(r.address),  StoredText(r.memo1),
            StoredText(r.memo2)};
}

// As with items, the key a new row gets cannot be known beforehand nor read back the same way
// on every database, and the row has to be found again to be shown: it is written with a
// provisional owner no other row has, read back by it, and given its real owner in the same
// transaction.
SaveResult insertDetail(Database &dm, const QString &table, const QStringList &columns,
                        const QVariantList &values, qint64 owner) {
    // No other row can already hold this owner value, so the select below can find the new row by
    // it alone.
    const qint64 provisional = ProvisionalIdentity();
    // There is one placeholder per column plus one for F_mainID. For the nine accessory columns
    // that gives "?," repeated nine times, then "?": ten in all.
    const QString placeholders = QStringLiteral("?,").repeated(columns.size()) + u'?';
    Transaction transaction(dm);
    // If no transaction could be started, nothing is written.
    if (!transaction.isActive())
        return {};
    if (!dm.ExecuteCounting(
            SqlStatement(QStringLiteral("insert into %1(F_mainID,%2) values(%3)")
                             .arg(table, columns.join(u','), placeholders),
                         QVariantList{provisional} + values)))
        return {};
    // Exactly one row must come back. No row, or several rows, returns an empty result before the
    // commit, so nothing becomes permanent.
    const auto written = dm.ReadRecords(SqlStatement(
        QStringLiteral("select F_ID from %1 where F_mainID = ?").arg(table), {provisional}));
    if (!written || written->size() != 1)
        return {};
    const qint64 id = written->first().value(0).toLongLong();
    // Hands the row to its real owner within the same transaction, so no other reader sees the
    // provisional value once it is committed.
    if (!dm.ExecuteCounting(SqlStatement(
            QStringLiteral("update %1 set F_mainID = ? where F_ID = ?").arg(table), {owner, id})))
        return {};
    if (!transaction.commit())
        return {};
    return {SaveResult::Saved, id};
}

SaveResult saveDetail(Database &dm, const QString &table, const QStringList &columns,
                      const QVariantList &values, qint64 owner, std::optional<qint64> editId,
                      qint64 stamp) {
    // With no editId the record is always inserted, and its stamp is ignored.
    if (!editId)
        return insertDetail(dm, table, columns, values, owner);
    // The assignments follow the same column order as the values that UpdateIfUnchanged binds to
    // them.
    QStringList assignments;
    for (const QString &column : columns)
        assignments << column + QStringLiteral(" = ?");
    return SaveResultOf(UpdateIfUnchanged(dm, table, assignments, values, *editId, stamp),
                        *editId);
}

// Negative, or beyond what the money boxes hold.
std::optional<DetailProblem> negative(const char *column, double value) {
    // The caption comes from the accessory table, because only accessory fields are checked this
    // way.
    const QString caption = AccessoryFieldCaption(QString::fromLatin1(column));
    // NotNegative rejects values below zero. NumberProblem also gives the message for values
    // beyond the limits it holds.
    if (auto message = NumberProblem(value, caption, NumberSign::NotNegative))
        return DetailProblem{QString::fromLatin1(column), *message};
    return std::nullopt;
}

} // namespace

AccessoryRecord LoadAccessory(const RecordSet &rows, int row) {
    // Looks up a field by name in the given row, so the column order of the query does not matter.
    const auto value = [&](const char *field) {
        return rows.value(row, QString::fromLatin1(field));
    };
    AccessoryRecord r;
    r.code = value("F_code").toString();
    r.name = value("F_name").toString();
    r.spec = value("F_spec").toString();
    r.unit = value("F_unit").toString();
    r.address = value("F_address").toString();
    r.price = value("F_price").toDouble();
    r.amount = value("F_amount").toDouble();
    r.totalPrice = value("F_totalprice").toDouble();
    r.memo1 = value("F_memo1").toString();
    // Keeps the stamp as loaded, so a later save can detect a change by another user.
    r.stamp = value(Schema::StampColumn).toLongLong();
    return r;
}

DocumentRecord LoadDocument(const RecordSet &rows, int row) {
    const auto value = [&](const char *field) {
        return rows.value(row, QString::fromLatin1(field));
    };
    DocumentRecord r;
    // StoredDate converts the stored value to a QDate.
    r.fileDate = StoredDate(value("F_FileDate"));
    r.fileType = value("F_FileType").toString();
    r.empName = value("F_empName").toString();
    r.fileName = value("F_FileName").toString();
    r.address = value("F_address").toString();
    r.memo1 = value("F_memo1").toString();
    r.memo2 = value("F_memo2").toString();
    r.stamp = value(Schema::StampColumn).toLongLong();
    return r;
}

std::optional<DetailProblem> CheckAccessory(const AccessoryRecord &record) {
    // Checks price, then amount, then total, and returns only the first problem found. The focus
    // therefore goes to the earliest bad box.
    for (const auto &[column, value] : {std::pair{"F_price", record.price},
                                        std::pair{"F_amount", record.amount},
                                        std::pair{"F_totalprice", record.totalPrice}}) {
        if (auto problem = negative(column, value))
            return problem;
    }
    return std::nullopt;
}

std::optional<DetailProblem> CheckDocument(const DocumentRecord &record) {
    // A name made only of spaces counts as empty.
    if (record.fileName.trimmed().isEmpty())
        return DetailProblem{QStringLiteral("F_FileName"),
                             QCoreApplication::translate("DetailStore", "文档名称不能为空！")};
    return std::nullopt;
}

QString AccessoryFieldCaption(const QString &column) {
    return captionOf(AccessoryCaptions, column);
}

QString DocumentFieldCaption(const QString &column) { return captionOf(DocumentCaptions, column); }

SaveResult SaveAccessory(Database &dm, const AccessoryRecord &record, qint64 owner,
                         std::optional<qint64> editId) {
    return saveDetail(dm, QStringLiteral("t_setREC"), columnsOf(AccessoryCaptions),
                      accessoryValues(record), owner, editId, record.stamp);
}

SaveResult SaveDocument(Database &dm, const DocumentRecord &record, qint64 owner,
                        std::optional<qint64> editId) {
    return saveDetail(dm, QStringLiteral("t_fileREC"), columnsOf(DocumentCaptions),
                      documentValues(record), owner, editId, record.stamp);
}

bool DeleteAccessory(Database &dm, qint64 id) {
    return dm.DeleteRecByID(QStringLiteral("t_setREC"), id);
}

bool DeleteDocument(Database &dm, qint64 id) {
    return dm.DeleteRecByID(QStringLiteral("t_fileREC"), id);
}

// An item whose F_cltID is 0 or missing, as some imports leave it, uses its F_ID instead. For
// example, F_cltID 0 with F_ID 42 gives 42.
qint64 DetailOwner(const RecordSet &items, int row) {
    const qint64 identity = items.value(row, QStringLiteral("F_cltID")).toLongLong();
    return identity > 0 ? identity : items.value(row, QStringLiteral("F_ID")).toLongLong();
}

QString EquipmentSummary(const RecordSet &items, int row) {
    // Each line has its label, the column it reads, and whether that column holds a date.
    struct Line {
        const char *label;
        const char *column;
        bool date;
    };
    static const Line lines[] = {
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  设备编号:"), "F_code", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  设备名称:"), "F_name", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  设备类型:"), "F_type", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  主机编号:"), "F_JScode", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  设备规格:"), "F_spec", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  制造厂家:"), "F_factory", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  出厂日期:"), "F_buildDate", true},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  购置日期:"), "F_buyDate", true},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  启用日期:"), "F_beginDate", true},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  安装地点:"), "F_address", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  使用部门:"), "F_useDept", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  设备状态:"), "F_useStatus", false},
        {QT_TRANSLATE_NOOP("EquipmentSummary", "  使用人员:"), "F_useEmp", false},
    };
    // Starts with an empty entry, so the joined text begins with a newline and an empty first
    // line.
    QStringList text = {QString()};
    for (const Line &line : lines) {
        const QString value = items.value(row, QString::fromLatin1(line.column)).toString();
        // Compares the first ten characters as yyyy-MM-dd text, which orders like the dates
        // themselves. A date on or before Schema::FirstRealDate is skipped, and so is an empty
        // value.
        if (line.date && value.left(10) <= QLatin1String(Schema::FirstRealDate))
            continue;
        text << QCoreApplication::translate("EquipmentSummary", line.label) + value;
    }
    return text.join(u'\n');
}
