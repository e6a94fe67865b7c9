/*
 * Builds a fixed-size dialog that lists the equipment reports by caption, with buttons to design
 * the selected report, preview it or close the dialog. Design and Preview both go through
 * runSelected, which passes the selected row's index and the action to the callback given at
 * construction. Rows are added in catalogue order, so a row index is also a catalogue index. When
 * no row is selected, neither button does anything.
 */
#include "gui/reports/ReportManagerWindow.h"

#include "core/reports/ReportCatalogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

ReportManagerWindow::ReportManagerWindow(RunReport run, QWidget *parent)
    : QDialog(parent), m_run(std::move(run)), ListBox1(new QListWidget(this)),
      Button3(new QPushButton(tr("设计"), this)), Button4(new QPushButton(tr("预览"), this)),
      Button5(new QPushButton(tr("关闭"), this)) {
    setObjectName(QStringLiteral("FrmReportGl"));
    setWindowTitle(tr("报表管理器"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setUniformItemSizes(true);
    // Rows are created in the catalogue's order, so the row number that runSelected passes on is
    // the report's index in ReportCatalogue::equipmentReports().
    for (int i = 0; i < int(ReportCatalogue::equipmentReports().size()); ++i) {
        auto *item = new QListWidgetItem(ReportCatalogue::equipmentReportCaption(i), ListBox1);
        item->setSizeHint(QSize(0, 18));
    }
    // Nothing is chosen until the user chooses.
    ListBox1->setCurrentRow(-1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5->setObjectName(QStringLiteral("Button5"));
    // With auto-default off, no button becomes the default when it takes focus, so pressing Enter
    // does not start Design or Preview by itself.
    for (QPushButton *button : {Button3, Button4, Button5})
        button->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, [this] { runSelected(ReportAction::Design); });
    connect(Button4, &QPushButton::clicked, this, [this] { runSelected(ReportAction::Preview); });
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);

    auto *hint = new QLabel(tr("要设计或预览报表，请先在列表框中选中后再操作"), this);
    hint->setWordWrap(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch(1);
    buttons->addWidget(Button5);
    auto *top = new QHBoxLayout;
    top->addWidget(ListBox1, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(hint);
    setFixedSize(360, 260);
}

void ReportManagerWindow::runSelected(ReportAction action) {
    // This reads the selection, not the current row. Because setCurrentRow(-1) leaves nothing
    // selected, clicking Design or Preview before choosing a report does nothing. Only the first
    // selected item is used.
    const QList<QListWidgetItem *> chosen = ListBox1->selectedItems();
    if (chosen.isEmpty())
        return;
    m_run(ListBox1->row(chosen.first()), action);
}
