// The main window's commands on operators and passwords.
#include "gui/register/MainWindow.h"

#include "core/app/AppSettings.h"
#include "gui/security/OperatorListWindow.h"
#include "gui/security/PasswordChangeDialog.h"

// Changes to operators and permissions take effect at their next login.
void MainWindow::manageOperators() {
    OperatorListWindow window(m_dm, this);
    window.exec();
}

void MainWindow::changePassword() {
    PasswordChangeDialog dialog(m_dm, AppSettings::CurrentOperator, this);
    dialog.exec();
}
