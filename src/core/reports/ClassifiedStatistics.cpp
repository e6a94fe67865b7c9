/*
 * Builds the grouped totals query for one of four fixed dimensions and gives the captions for
 * lists and charts. The dimension index picks a column from the fixed table, the optional dates
 * become bound limits on f_begindate, and stopped items are left out unless asked for.
 */
#include "core/reports/ClassifiedStatistics.h"

#include <QCoreApplication>

namespace ClassifiedStatistics {

namespace {

// The dates that stand for an open side of the period.
const QString OpenFrom = QStringLiteral("1900-08-14");
const QString OpenTo = QStringLiteral("3000-08-14");

QString boundDate(const std::optional<QDate> &date, const QString &open) {
    // An absent or invalid date gives the open value, so an unset "to" bounds the period at
    // 3000-08-14.
    return date && date->isValid() ? date->toString(QStringLiteral("yyyy-MM-dd")) : open;
}

const Dimension &dimensionAt(int dimension) {
    const auto &all = dimensions();
    // Any index outside 0 to 3 falls back to 0, so dimension 9 or -1 groups by F_type.
    return all[dimension >= 0 && dimension < int(all.size()) ? dimension : 0];
}

} // namespace

const std::array<Dimension, 4> &dimensions() {
    static const std::array<Dimension, 4> all = {{
        {QT_TRANSLATE_NOOP("ClassifiedStatistics", "设备类型"), "F_type"},
        {QT_TRANSLATE_NOOP("ClassifiedStatistics", "使用部门"), "F_useDept"},
        {QT_TRANSLATE_NOOP("ClassifiedStatistics", "设备状态"), "F_useStatus"},
        {QT_TRANSLATE_NOOP("ClassifiedStatistics", "使用人员"), "F_useEmp"},
    }};
    return all;
}

QString dimensionCaption(int dimension) {
    return QCoreApplication::translate("ClassifiedStatistics", dimensionAt(dimension).caption);
}

SqlStatement statement(const Input &input) {
    // The column is spliced into the text rather than bound, since a bound value cannot name a
    // column; it always comes from the fixed table.
    const QString field = QString::fromLatin1(dimensionAt(input.dimension).field);
    SqlStatement sql(QStringLiteral("select %1 as F_name,count(*) as F_num,"
                                    "sum(F_OriginValue) as F_OriginValue, sum(F_SZ1) as F_SZ1,"
                                    "sum(F_totalPrice) as F_totalPrice from SETs "
                                    "where f_begindate >= ? and f_begindate <= ? ")
                         .arg(field),
                     {boundDate(input.from, OpenFrom), boundDate(input.to, OpenTo)});
    if (!input.includeStopped)
        sql.add(QStringLiteral("and F_useFlag = false "));
    sql.add(QStringLiteral("group by ") + field);
    return sql;
}

QString chartTitle(int dimension) {
    return dimensionCaption(dimension) +
           QCoreApplication::translate("ClassifiedStatistics", "/设备数据分析图");
}

} // namespace ClassifiedStatistics
