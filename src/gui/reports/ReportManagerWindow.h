#pragma once

#include "gui/reports/ReportCommands.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

// The report manager: the nine equipment reports in a list, each previewed or designed as the
// main window's command of the same caption does it.
class ReportManagerWindow : public QDialog {
    Q_OBJECT
public:
    // `run` carries out report `index` (ReportCatalogue::equipmentReports()) with an action.
    using RunReport = std::function<void(int index, ReportAction action)>;
    explicit ReportManagerWindow(RunReport run, QWidget *parent = nullptr);

private:
    void runSelected(ReportAction action);

    RunReport m_run;
    QListWidget *ListBox1;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
};
