/*
 * Turns a report choice into a request for a presenter: run picks a catalogue entry, adds the main
 * window's data sets and a listing, and ShowReport sends it either to the designer or to the
 * preview.
 */
#include "gui/reports/ReportCommands.h"

#include "core/data/RecordSet.h"
#include "core/reports/ReportCatalogue.h"
#include "gui/reports/ReportPresenter.h"

void ShowReport(ReportPresenter &presenter, ReportAction action, const ReportRequest &request,
                bool listEmpty, QWidget *parent) {
    if (action == ReportAction::Design) {
        presenter.design(request, parent);
        return;
    }
    // An empty list skips the preview silently, while the designer opened above is never held back
    // by it.
    if (!listEmpty)
        presenter.preview(request, parent);
}

EquipmentReportCommands::EquipmentReportCommands(Database &dm, RecordSet &mainList,
                                                 const SqlStatement &listSql)
    : m_dm(dm), m_mainList(mainList), m_listSql(listSql) {}

void EquipmentReportCommands::run(int report, ReportAction action, ReportPresenter &presenter,
                                  QWidget *parent) {
    const auto &reports = ReportCatalogue::equipmentReports();
    if (report < 0 || report >= int(reports.size()))
        return;
    const bool empty = m_mainList.isEmpty();
    if (action == ReportAction::Preview && empty)
        return;
    const ReportCatalogue::EquipmentReport &entry = reports[report];
    ReportRequest request = ReportCatalogue::request(QString::fromLatin1(entry.templateName));
    request.dataSets = ReportCatalogue::mainWindowData(m_dm, m_mainList);
    // Only entries with a list order read a new listing; the others reuse whatever the last read
    // left in m_lastListing, or get none if nothing was read yet.
    if (entry.listOrder)
        m_lastListing = ReportDataOf(m_dm, ReportCatalogue::orderedList(m_listSql, entry.listOrder));
    if (m_lastListing)
        request.dataSets.insert(QString::fromLatin1(ReportCatalogue::Bound), m_lastListing);
    ShowReport(presenter, action, request, empty, parent);
}
