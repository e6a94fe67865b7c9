/*
 * Counts equipment rows by one of several dimensions over a start-date period and shows the result
 * both as a pie chart and as a list with footer totals. The dimension list, the two checkable
 * dates and the 查询 button all call refresh, which turns the controls into an Input, opens the
 * statement built from it into QryTable and redraws the chart from the same rows the grid shows.
 * Printing goes two ways: btnDY prints whichever result page is shown, the chart through a print
 * preview and the list through PrintGrid, while Button1 sends the result to the report presenter
 * and is disabled when there is none.
 */
#include "gui/reports/ClassifiedStatisticsWindow.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/reports/ReportCatalogue.h"
#include "gui/reports/ReportPresenter.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/GridPrinter.h"
#include "gui/widgets/StatusPanels.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using namespace ClassifiedStatistics;

// Five columns: the dimension name with "合  计" in its footer, then the count and the three
// amounts, each summed in the footer.
QList<DataGridColumn> resultColumns() {
    const auto column = [](const char *field, const QString &title, int width) {
        DataGridColumn c(QString::fromLatin1(field), title);
        c.width = width;
        c.footerKind = FooterKind::Sum;
        return c;
    };
    DataGridColumn name(QString::fromLatin1(NameField),
                        QCoreApplication::translate("ClassifiedStatisticsWindow", "行业类别"));
    name.width = 173;
    name.footerKind = FooterKind::Text;
    name.footerValue = QCoreApplication::translate("ClassifiedStatisticsWindow", "合  计");
    const auto title = [](const char *text) {
        return QCoreApplication::translate("ClassifiedStatisticsWindow", text);
    };
    // QT_TRANSLATE_NOOP only marks the titles for extraction; the title lambda translates them
    // when the columns are made.
    QList<DataGridColumn> columns = {
        name,
        column(CountField, title(QT_TRANSLATE_NOOP("ClassifiedStatisticsWindow", "数量")), 91),
        column(SumFields[0], title(QT_TRANSLATE_NOOP("ClassifiedStatisticsWindow", "设备原值")), 95),
        column(SumFields[1], title(QT_TRANSLATE_NOOP("ClassifiedStatisticsWindow", "其他费用")), 87),
        column(SumFields[2], title(QT_TRANSLATE_NOOP("ClassifiedStatisticsWindow", "金额合计")), 100),
    };
    // Columns 2 to 4 are the money columns and show two decimals; the count in column 1 keeps its
    // default format.
    for (int i = 2; i < columns.size(); ++i)
        columns[i].displayFormat = QStringLiteral("0.00");
    return columns;
}

// Auto-default is switched off so that pressing Enter in the dialog does not press whichever
// button last had the focus.
QPushButton *button(const char *name, const QString &caption, QWidget *parent) {
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

} // namespace

// Prints the chart view as an image on a landscape A4 page, through a preview the user can print
// from.
void PreviewChartPrint(QChartView *chart, QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ChartPrintPreview"));
    preview.setWindowTitle(
        QCoreApplication::translate("ClassifiedStatisticsWindow", "打印预览 - %1")
            .arg(chart->chart()->title()));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [chart](QPrinter *target) {
                         QPainter painter(target);
                         const QRect page = painter.viewport();
                         // The chart keeps its on-screen proportions, as large as the page allows.
                         QSize size = chart->size();
                         // Example: a 600×400 chart on a 3000×2500 page viewport is scaled to
                         // 3000×2000; it is drawn from the page's top left corner.
                         size.scale(page.size(), Qt::KeepAspectRatio);
                         chart->render(&painter, QRectF(QPointF(page.x(), page.y()), size));
                     });
    preview.resize(1000, 760);
    preview.exec();
}

// m_chartPreview starts as PreviewChartPrint and is only called through the pointer, so
// printShownPage does nothing for the chart page if it is empty.
ClassifiedStatisticsWindow::ClassifiedStatisticsWindow(Database &dm, ReportPresenter *presenter,
                                                       QWidget *parent)
    : QDialog(parent), m_dm(dm), m_presenter(presenter), m_chartPreview(&PreviewChartPrint),
      QryTable(new RecordSet(this)) {
    setObjectName(QStringLiteral("frmCltStatCx"));
    setWindowTitle(tr("设备查询统计分析"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(820, 560);
    QryTable->setObjectName(QStringLiteral("QryTable"));

    Button1 = button("Button1", tr("打印"), this);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 0);
    top->addWidget(Button1);
    top->addStretch(1);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(buildConditions());
    rightLayout->addWidget(buildResultPages(), 1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addWidget(buildDimensionPages());
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({150, 670});

    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    AddStatusPanels(bar, 4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addWidget(bar);

    // The period opens on the current month; nothing is counted until the first refresh.
    const QDate today = QDate::currentDate();
    // The dates are set before the signals below are connected, so setting them does not trigger a
    // refresh.
    dtpfromDate->setDate(QDate(today.year(), today.month(), 1));
    dtptoDate->setDate(today);
    dtpfromDate->setChecked(true);
    dtptoDate->setChecked(true);

    // The list starts with no current row, so the first refresh comes from picking a dimension,
    // changing a date or pressing 查询. The 包含已停用 box is not connected and takes effect on the next
    // refresh.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &ClassifiedStatisticsWindow::refresh);
    connect(dtpfromDate, &CheckDateEdit::changed, this, &ClassifiedStatisticsWindow::refresh);
    connect(dtptoDate, &CheckDateEdit::changed, this, &ClassifiedStatisticsWindow::refresh);
    connect(btnCX, &QPushButton::clicked, this, &ClassifiedStatisticsWindow::refresh);
    connect(btnDY, &QPushButton::clicked, this, &ClassifiedStatisticsWindow::printShownPage);
    connect(Button1, &QPushButton::clicked, this, &ClassifiedStatisticsWindow::printReport);
    // Without a presenter the report button stays visible but disabled, with its caption plus
    // "（尚未提供）" as its tooltip.
    if (!m_presenter) {
        Button1->setEnabled(false);
        Button1->setProperty("unavailable", true);
        Button1->setToolTip(tr("%1（尚未提供）").arg(Button1->text()));
    }
}

QWidget *ClassifiedStatisticsWindow::buildDimensionPages() {
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("DimensionPages"));
    pages->setDocumentMode(true);
    ListBox1 = new QListWidget(pages);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    for (int i = 0; i < int(dimensions().size()); ++i)
        ListBox1->addItem(dimensionCaption(i));
    // No row is current at first; refresh and input both fall back to row 0.
    ListBox1->setCurrentRow(-1);
    pages->addTab(ListBox1, tr("统计方式"));
    return pages;
}

QWidget *ClassifiedStatisticsWindow::buildConditions() {
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 4, 6, 4);
    auto *title = new QLabel(tr("设备查询分析表"), panel);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    dtpfromDate = new CheckDateEdit(panel);
    dtpfromDate->setObjectName(QStringLiteral("dtpfromDate"));
    dtptoDate = new CheckDateEdit(panel);
    dtptoDate->setObjectName(QStringLiteral("dtptoDate"));
    CheckBox1 = new QCheckBox(tr("包含已停用"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    btnCX = button("btnCX", tr("查询"), panel);
    btnDY = button("btnDY", tr("打印"), panel);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("启用日期：自"), panel));
    row->addWidget(dtpfromDate);
    row->addWidget(new QLabel(tr("至"), panel));
    row->addWidget(dtptoDate);
    row->addWidget(CheckBox1);
    row->addStretch(1);
    row->addWidget(btnCX);
    row->addWidget(btnDY);
    layout->addLayout(row);
    return panel;
}

QWidget *ClassifiedStatisticsWindow::buildResultPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);

    Series1 = new QPieSeries(this);
    Series1->setObjectName(QStringLiteral("Series1"));
    m_chart = new QChart;
    m_chart->addSeries(Series1);
    m_chart->setTitle(tr("设备数据分析图"));
    m_chart->setBackgroundRoundness(0);
    m_chart->legend()->setAlignment(Qt::AlignRight);
    DBChart1 = new QChartView(m_chart, PageControl1);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setFrameShape(QFrame::NoFrame);
    DBChart1->setRubberBand(QChartView::NoRubberBand);

    DBGridEh1 = new DataGrid(PageControl1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(resultColumns());
    DBGridEh1->setRecordSet(QryTable);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh1->setFooterVisible(true);

    PageControl1->addTab(DBChart1, tr(" 图表显示 "));
    PageControl1->addTab(DBGridEh1, tr(" 列表显示 "));
    return PageControl1;
}

ClassifiedStatistics::Input ClassifiedStatisticsWindow::input() const {
    Input in;
    // Row −1, no selection, counts as the first dimension.
    in.dimension = qMax(0, ListBox1->currentRow());
    in.from = dtpfromDate->checkedDate();
    in.to = dtptoDate->checkedDate();
    in.includeStopped = CheckBox1->isChecked();
    return in;
}

void ClassifiedStatisticsWindow::refresh() {
    // Selects the first dimension when none is current; the blocker stops that change from calling
    // refresh again through currentRowChanged.
    if (ListBox1->currentRow() < 0) {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    const Input in = input();
    // The first column's title follows the chosen dimension.
    DataGridColumn first = DBGridEh1->column(0);
    first.title = dimensionCaption(in.dimension);
    DBGridEh1->updateColumn(0, first);
    // A statement that cannot be opened has said so; the chart and list then show nothing.
    if (m_dm.OpenQuerySQL(statement(in), *QryTable))
        QryTable->fetchAll();
    else
        QryTable->close();
    // Runs after the query in both cases, so a failed statement clears the chart as well.
    showResult();
    m_chart->setTitle(chartTitle(in.dimension));
}

// One slice per result row, in the order read, labelled with its share.
void ClassifiedStatisticsWindow::showResult() {
    // The old slices are removed before the new ones are built, so the chart never mixes two
    // results.
    Series1->clear();
    const QString name = QString::fromLatin1(NameField);
    const QString count = QString::fromLatin1(CountField);
    // A closed result counts as zero rows, leaving the chart empty.
    const int rows = QryTable->isActive() ? QryTable->rowCount() : 0;
    QList<QPieSlice *> slices;
    slices.reserve(rows);
    for (int row = 0; row < rows; ++row)
        slices << new QPieSlice(QryTable->value(row, name).toString(),
                                QryTable->value(row, count).toDouble());
    // Slices are added to the series before their labels are written, because a slice's percentage
    // is only known relative to the series it belongs to. Example: counts 3 and 1 label the slices
    // "A 75.0%" and "B 25.0%".
    Series1->append(slices);
    for (QPieSlice *slice : std::as_const(slices)) {
        slice->setLabel(QStringLiteral("%1 %2%")
                            .arg(slice->label())
                            .arg(slice->percentage() * 100, 0, 'f', 1));
        slice->setLabelVisible(true);
    }
}

void ClassifiedStatisticsWindow::printShownPage() {
    // The chart page goes to the chart preview; any other page prints the list.
    if (PageControl1->currentWidget() == DBChart1) {
        if (m_chartPreview)
            m_chartPreview(DBChart1, this);
        return;
    }
    PrintGrid(DBGridEh1, tr("设备查询分析图表"), 1, QStringLiteral("date"), QString());
}

void ClassifiedStatisticsWindow::printReport() {
    // Returns without a message when there is no presenter or no result rows to report.
    if (!m_presenter || !QryTable->isActive() || QryTable->isEmpty())
        return;
    ReportRequest request =
        ReportCatalogue::request(QString::fromLatin1(ReportCatalogue::StatisticsTemplate));
    // The report shows the chart's current title and the dimension's caption, both as set by the
    // last refresh.
    request.objectTexts.insert(QString::fromLatin1(ReportCatalogue::ChartTitleObject),
                               m_chart->title());
    request.objectTexts.insert(QString::fromLatin1(ReportCatalogue::DimensionObject),
                               dimensionCaption(input().dimension));
    // The totals as shown, for a template that lists them.
    request.dataSets.insert(QString::fromLatin1(ReportCatalogue::Bound), ReportDataOf(*QryTable));
    m_presenter->preview(request, this);
}
