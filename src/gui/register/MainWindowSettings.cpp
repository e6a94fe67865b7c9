// The main window's commands that open the company's data and the code dictionary.
#include "gui/register/MainWindow.h"

#include "gui/settings/CodeDictionaryWindow.h"
#include "gui/settings/CompanyInfoWindow.h"

void MainWindow::openCompanyInfo() {
    EditCompanyInfo(m_dm, this);
}

void MainWindow::openCodeDictionary() {
    ManageCodeDictionary(m_dm, this);
}
