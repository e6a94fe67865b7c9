// The main window's commands that open the repair, transfer and acceptance windows.
#include "gui/register/MainWindow.h"

#include "core/data/RecordSet.h"
#include "gui/events/EventEditors.h"
#include "gui/events/EventListWindow.h"
#include "gui/register/EquipmentEditor.h"
#include "gui/events/EventStatisticsWindow.h"
#include "gui/widgets/WindowPlacement.h"

// A transfer moves its item, so the register's list is read again to show where it went.
bool MainWindow::editEvent(EventKind kind, EventEditMode mode, RecordSet &list, QWidget *parent) {
    // treePicker() is called twice: one picker goes to the event editor itself and one to the
    // chooser that picks the register item the event belongs to.
    const bool saved = OpenEventEditor(m_dm, treePicker(), RegisterItemChooser(m_dm, treePicker()),
                                       kind, mode, list, parent);
    // Only a saved transfer reopens the list; the key comes from the list's current row, so
    // ReopenList reads the list again and makes that same item current.
    if (saved && kind == EventKind::Transfer)
        ReopenList(m_qryMain->currentValue(QStringLiteral("F_ID")).toLongLong());
    return saved;
}

// The list window is modal and lives only for this call; it gets the presenter as a plain pointer,
// which m_reportPresenter keeps alive while exec() runs.
void MainWindow::openEventList(EventKind kind) {
    EventListWindow window(m_dm, kind, m_eventEditorOpener, this);
    window.setReportPresenter(m_reportPresenter.get());
    DispFormPos(&window, 0);
    window.exec();
}

void MainWindow::openEventStatistics(EventKind kind) {
    EventStatisticsWindow window(m_dm, kind, treePicker(), this);
    window.setReportPresenter(m_reportPresenter.get());
    DispFormPos(&window, 0);
    window.exec();
}

// Each command only fixes the event kind for the shared list or statistics opener.
void MainWindow::openRepairList() { openEventList(EventKind::Repair); }
void MainWindow::openTransferList() { openEventList(EventKind::Transfer); }
void MainWindow::openAcceptanceList() { openEventList(EventKind::Acceptance); }
void MainWindow::openRepairStatistics() { openEventStatistics(EventKind::Repair); }
void MainWindow::openTransferStatistics() { openEventStatistics(EventKind::Transfer); }
void MainWindow::openAcceptanceStatistics() { openEventStatistics(EventKind::Acceptance); }
