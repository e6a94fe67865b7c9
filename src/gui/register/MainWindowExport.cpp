/*
 * Exports the main list grid, or the current page's detail grid if it has one, to Excel.
 */
#include "gui/register/MainWindow.h"

#include "gui/widgets/GridExport.h"

void MainWindow::exportList() {
    ExportGridToExcel(DBGridEh1, tr("设备管理资料"), true);
}

void MainWindow::exportDetail() {
    if (DataGrid *grid = currentDetailGrid())
        ExportGridToExcel(grid, grid == DBGridEh3 ? tr("文档信息") : tr("附件信息"), true);
}
