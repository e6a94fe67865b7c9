// The main window's commands on operators and passwords.
#include "gui/register/MainWindow.h"

#include "core/app/AppSettings.h"
#include "gui/security/OperatorListWindow.h"
#include "gui/security/PasswordChangeDialog.h"

#include <QLabel>

// Changes to operators and permissions take effect at their next login; a rename of the
// logged-in operator shows at once.
void MainWindow::manageOperators() {
    OperatorListWindow window(m_dm, this);
    window.exec();
    m_statusPanels[1]->setText(QLatin1Char(' ') + AppSettings::CurrentOperator);
}

void MainWindow::changePassword() {
    PasswordChangeDialog dialog(m_dm, AppSettings::CurrentOperator, this);
    dialog.exec();
}
