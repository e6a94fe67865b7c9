#pragma once

#include "core/data/SqlStatement.h"
#include "core/events/EventKind.h"
#include "core/reports/ReportRequest.h"

#include <QDate>

#include <array>
#include <optional>

class Database;
class RecordSet;

// Which template each report command loads, which data sets it offers and which objects it
// fills. The windows ask here and hand the request to whoever shows it.
namespace ReportCatalogue {

// The names of the data sets and objects the program itself provides.
inline constexpr const char *MainList = "frxMain";
inline constexpr const char *Bound = "frxDM";
inline constexpr const char *PeriodObject = "MemoDate";
inline constexpr const char *ChartTitleObject = "Memo1";
inline constexpr const char *DimensionObject = "Memo2";
inline constexpr const char *StatisticsTemplate = "\\Qr\\frStatFx.fr3";

// The file a stored name ("\Qr\frSetList.fr3") stands for, in AppPaths::reportsFolder().
QString templatePath(const QString &templateName);
// A request for that template with nothing offered or filled yet.
ReportRequest request(const QString &templateName);

// The nine equipment reports of the main window, in the order of its menu and of the report
// manager's list.
struct EquipmentReport {
    const char *action;       // the main window's command
    const char *caption;      // context ReportCatalogue
    const char *templateName;
    // The list's statement is read again in this order and offered as frxDM; nullptr for the
    // reports that read the list as shown.
    const char *listOrder;
};
const std::array<EquipmentReport, 9> &equipmentReports();
QString equipmentReportCaption(int report);

// What the main window offers every template: the list as shown (F_Address, F_useFlag and
// F_editDate also as F_address, F_useflag and F_editdate), the accessories, pictures and
// documents of the list's row the report is on, and every repair, transfer and acceptance
// record. The list must outlive the data sets.
ReportDataSets mainWindowData(Database &dm, RecordSet &mainList);
// The list's statement, with its bound values, in the order of `field` (then the key).
SqlStatement orderedList(const SqlStatement &listSql, const char *field);

// The templates of one kind's event windows.
struct EventReports {
    const char *list;       // the records list, with the period
    const char *form;       // the dispatch form
    const char *statistics; // the statistics list, with the period
};
const EventReports &eventReports(EventKind kind);

// A window's statistics period; an absent date leaves that side open.
struct Period {
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// A request over a window's records (offered as frxDM); `period` fills MemoDate when given.
ReportRequest recordsRequest(const QString &templateName, RecordSet &records,
                             const std::optional<Period> &period);

} // namespace ReportCatalogue
