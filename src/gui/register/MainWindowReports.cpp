// The main window's report commands, the report manager and the classified statistics.
#include "gui/register/MainWindow.h"

#include "core/reports/ReportCatalogue.h"
#include "gui/reports/ClassifiedStatisticsWindow.h"
#include "gui/reports/ReportManagerWindow.h"
#include "gui/reports/ReportPresenter.h"
#include "gui/widgets/WindowPlacement.h"

#include <QAction>

namespace {

// The commands that need something to show their reports with.
QStringList reportCommandNames() {
    QStringList names = {QStringLiteral("Action302")};
    for (const ReportCatalogue::EquipmentReport &report : ReportCatalogue::equipmentReports())
        names << QString::fromLatin1(report.action);
    return names;
}

} // namespace

void MainWindow::setReportPresenter(std::shared_ptr<ReportPresenter> presenter) {
    m_reportPresenter = std::move(presenter);
    if (m_reportPresenter && !m_reportCommands)
        m_reportCommands = std::make_unique<EquipmentReportCommands>(m_dm, *m_qryMain, m_listSql);
    markReportCommands();
}

// A command the operator may not use is hidden, and stays disabled with or without a presenter.
void MainWindow::markReportCommands() {
    for (const QString &name : reportCommandNames()) {
        QAction *action = m_actions.value(name);
        if (m_reportPresenter) {
            action->setProperty("unavailable", false);
            action->setToolTip(action->text());
            action->setEnabled(action->isVisible());
        } else {
            action->setEnabled(false);
            action->setProperty("unavailable", true);
            action->setToolTip(tr("%1（尚未提供）").arg(action->text()));
        }
    }
}

void MainWindow::runEquipmentReport(int report, ReportAction action) {
    if (m_reportPresenter && m_reportCommands)
        m_reportCommands->run(report, action, *m_reportPresenter, this);
}

void MainWindow::openReportManager() {
    ReportManagerWindow window(
        [this](int report, ReportAction action) { runEquipmentReport(report, action); }, this);
    CentreOnParent(&window);
    window.exec();
}

void MainWindow::openClassifiedStatistics() {
    ClassifiedStatisticsWindow window(m_dm, m_reportPresenter.get(), this);
    DispFormPos(&window, 0);
    window.exec();
}
