#pragma once

#include "core/reports/ReportRequest.h"

#include <memory>

class Database;
class RecordSet;
class ReportPresenter;
struct SqlStatement;
class QWidget;

enum class ReportAction { Preview, Design };

// Hands a request to the presenter. A preview over an empty list shows nothing and says
// nothing; the designer opens whatever the list holds.
void ShowReport(ReportPresenter &presenter, ReportAction action, const ReportRequest &request,
                bool listEmpty, QWidget *parent);

// The nine equipment reports of the main window and its report manager, over the main list.
// Like the data module's own list query, the department or type list a command read last stays
// offered as frxDM to the reports that bind nothing until another one is read.
class EquipmentReportCommands {
public:
    // `listSql` is the list's current condition, as the main window keeps it.
    EquipmentReportCommands(Database &dm, RecordSet &mainList, const SqlStatement &listSql);

    // `report` indexes ReportCatalogue::equipmentReports(); one out of range does nothing.
    void run(int report, ReportAction action, ReportPresenter &presenter, QWidget *parent);

private:
    Database &m_dm;
    RecordSet &m_mainList;
    const SqlStatement &m_listSql;
    std::shared_ptr<ReportDataSet> m_lastListing;
};
