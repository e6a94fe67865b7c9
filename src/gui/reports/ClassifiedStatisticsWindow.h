#pragma once

#include "core/reports/ClassifiedStatistics.h"

#include <QDialog>

#include <functional>

class CheckDateEdit;
class DataGrid;
class Database;
class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QListWidget;
class QPieSeries;
class QPushButton;
class QTabWidget;
class RecordSet;
class ReportPresenter;

// The register totalled by one dimension over a range of start-of-use dates, as a pie chart
// and as a list with a sum row. Nothing is counted until the first refresh: a click in the
// dimension list, a change of either date, or 查询.
class ClassifiedStatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the print preview of the chart; the window passes its chart view and itself.
    using ChartPreview = std::function<void(QChartView *chart, QWidget *parent)>;

    // Without a presenter the report print (Button1) is unavailable.
    ClassifiedStatisticsWindow(Database &dm, ReportPresenter *presenter,
                               QWidget *parent = nullptr);

    void setChartPreview(ChartPreview preview) { m_chartPreview = std::move(preview); }

    void refresh();
    // The dimension, period and box as the controls hold them.
    ClassifiedStatistics::Input input() const;

    RecordSet &records() const { return *QryTable; }
    DataGrid *grid() const { return DBGridEh1; }
    QPieSeries *series() const { return Series1; }
    QChart *chart() const { return m_chart; }

private:
    QWidget *buildDimensionPages();
    QWidget *buildConditions();
    QWidget *buildResultPages();
    void showResult();
    void printShownPage();
    void printReport();

    Database &m_dm;
    ReportPresenter *m_presenter;
    ChartPreview m_chartPreview;
    RecordSet *QryTable;
    QListWidget *ListBox1 = nullptr;
    CheckDateEdit *dtpfromDate = nullptr;
    CheckDateEdit *dtptoDate = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *btnCX = nullptr;
    QPushButton *btnDY = nullptr;
    QPushButton *Button1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QChartView *DBChart1 = nullptr;
    QChart *m_chart = nullptr;
    QPieSeries *Series1 = nullptr;
    DataGrid *DBGridEh1 = nullptr;
};

// The chart library's print preview of a chart, from which the user prints it.
void PreviewChartPrint(QChartView *chart, QWidget *parent);
