/*
 * Maps report commands and stored template names to the requests that load them, and assembles the
 * data sets and filled-in texts each request carries. A stored name is reduced to its file name in
 * the reports folder. request() starts every request, and recordsRequest() builds on it.
 * mainWindowData() gathers the main list, three sets that follow the list's F_ID, and three whole
 * tables. The equipment and event tables are static arrays built on first use and returned by
 * reference.
 */
#include "core/reports/ReportCatalogue.h"

#include "core/app/AppPaths.h"
#include "core/data/Database.h"
#include "core/register/EquipmentStore.h"

#include <QCoreApplication>
#include <QDir>

namespace ReportCatalogue {

QString templatePath(const QString &templateName) {
    QString name = templateName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Backslashes become slashes so that section() can take the last segment: "\Qr\frSetList.fr3"
    // becomes "/Qr/frSetList.fr3", then "frSetList.fr3", then that name inside the reports folder.
    // Any folder part of the stored name is dropped.
    return QDir(AppPaths::reportsFolder()).filePath(name.section(QLatin1Char('/'), -1));
}

// Only the template is set here; the callers insert the data sets and object texts afterwards.
ReportRequest request(const QString &templateName) {
    ReportRequest request;
    request.templateName = templateName;
    request.templatePath = templatePath(templateName);
    return request;
}

// Only Action305 and Action306 carry a list order (F_useDept and F_type), so only those two read
// the list again in a sorted order.
const std::array<EquipmentReport, 9> &equipmentReports() {
    static const std::array<EquipmentReport, 9> all = {{
        {"Action303", QT_TRANSLATE_NOOP("ReportCatalogue", "设备档案列表"),
         "\\Qr\\frSetList.fr3", nullptr},
        {"Action304", QT_TRANSLATE_NOOP("ReportCatalogue", "设备标签"), "\\Qr\\frSetBq.fr3",
         nullptr},
        {"Action305", QT_TRANSLATE_NOOP("ReportCatalogue", "设备部门统计表"),
         "\\Qr\\frSetDeptList.fr3", "F_useDept"},
        {"Action306", QT_TRANSLATE_NOOP("ReportCatalogue", "设备分类统计表"),
         "\\Qr\\frSetTypeList.fr3", "F_type"},
        {"Action307", QT_TRANSLATE_NOOP("ReportCatalogue", "资产设备档案卡"),
         "\\Qr\\frSetCard.fr3", nullptr},
        {"Action308", QT_TRANSLATE_NOOP("ReportCatalogue", "设备维修单"),
         "\\Qr\\frSetWXcard.fr3", nullptr},
        {"Action309", QT_TRANSLATE_NOOP("ReportCatalogue", "设备调拨单"),
         "\\Qr\\frSetDBcard.fr3", nullptr},
        {"Action310", QT_TRANSLATE_NOOP("ReportCatalogue", "设备验收单"),
         "\\Qr\\frSetYScard.fr3", nullptr},
        {"Action311", QT_TRANSLATE_NOOP("ReportCatalogue", "设备入库单"),
         "\\Qr\\frSetRKcard.fr3", nullptr},
    }};
    return all;
}

// The index is checked against the array size, so -1 or 9 gives an empty string rather than
// reading past the table.
QString equipmentReportCaption(int report) {
    const auto &all = equipmentReports();
    return report >= 0 && report < int(all.size())
               ? QCoreApplication::translate("ReportCatalogue", all[report].caption)
               : QString();
}

// The aliases map each lower-case spelling to the list's real field, so a template asking for
// F_address reads F_Address.
ReportDataSets mainWindowData(Database &dm, RecordSet &mainList) {
    ReportDataSets sets;
    sets.insert(QString::fromLatin1(MainList),
                ReportDataOf(mainList, {{QStringLiteral("F_address"), QStringLiteral("F_Address")},
                                        {QStringLiteral("F_useflag"), QStringLiteral("F_useFlag")},
                                        {QStringLiteral("F_editdate"),
                                         QStringLiteral("F_editDate")}}));
    const QString main = QString::fromLatin1(MainList);
    const QString key = QStringLiteral("F_ID");
    // The empty value is only a placeholder, because ReportDataFollowing binds its own single
    // value until the master's row is known.
    sets.insert(QStringLiteral("frxDetail1"),
                ReportDataFollowing(dm, AccessoriesOf(QVariant()), main, key));
    sets.insert(QStringLiteral("frxDetail2"),
                ReportDataFollowing(dm, PicturesOf(QVariant()), main, key));
    sets.insert(QStringLiteral("frxDetail3"),
                ReportDataFollowing(dm, DocumentsOf(QVariant()), main, key));
    // These three sets bind no values and read their whole tables, whichever list row the report
    // is on.
    sets.insert(QStringLiteral("frxDetail4"), ReportDataOf(dm, SqlStatement("select * from t_wxREC")));
    sets.insert(QStringLiteral("frxDetail5"), ReportDataOf(dm, SqlStatement("select * from t_dbREC")));
    sets.insert(QStringLiteral("frxDetail6"), ReportDataOf(dm, SqlStatement("select * from t_ysREC")));
    return sets;
}

// The list's own statement becomes a derived table, so its WHERE clause and bound values stay
// intact. For example, with field F_type the result is "select * from (<list>) as listed order by
// F_type, F_ID". The F_ID key fixes the order of rows that share a type.
SqlStatement orderedList(const SqlStatement &listSql, const char *field) {
    return SqlStatement(QStringLiteral("select * from (%1) as listed order by %2, F_ID")
                            .arg(listSql.text, QString::fromLatin1(field)),
                        listSql.values);
}

const EventReports &eventReports(EventKind kind) {
    static const EventReports repair = {"\\Qr\\frWXrecGL.fr3", "\\Qr\\frSetWXcard1.fr3",
                                        "\\Qr\\frWXdetailTj.fr3"};
    static const EventReports transfer = {"\\Qr\\frDBrecGL.fr3", "\\Qr\\frSetDBcard1.fr3",
                                          "\\Qr\\frDBdetailTj.fr3"};
    static const EventReports acceptance = {"\\Qr\\frYSrecGL.fr3", "\\Qr\\frSetYScard1.fr3",
                                            "\\Qr\\frYSdetailTj.fr3"};
    // Repair, and any value other than Transfer or Acceptance, falls out of the switch to the
    // repair templates.
    switch (kind) {
    case EventKind::Transfer:
        return transfer;
    case EventKind::Acceptance:
        return acceptance;
    case EventKind::Repair:
        break;
    }
    return repair;
}

ReportRequest recordsRequest(const QString &templateName, RecordSet &records,
                             const std::optional<Period> &period) {
    ReportRequest result = request(templateName);
    result.dataSets.insert(QString::fromLatin1(Bound), ReportDataOf(records));
    // Without a period, MemoDate is left as the template has it. With a period, each side may
    // still be absent and is passed through as it is.
    if (period)
        result.objectTexts.insert(QString::fromLatin1(PeriodObject),
                                  Database::GetReportDateText(period->from, period->to));
    return result;
}

} // namespace ReportCatalogue
