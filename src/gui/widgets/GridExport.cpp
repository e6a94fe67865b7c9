#include "gui/widgets/GridExport.h"

#include "core/app/UserDialogs.h"
#include "core/data/RecordSet.h"
#include "core/spreadsheet/XlsxExport.h"
#include "gui/widgets/DataGrid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Rows between two progress steps; a list longer than this many steps shows its progress.
constexpr int RowsPerStep = RecordSet::BlockSize;
constexpr int StepsOfALongExport = 4;

// The sheet name and the time, made unique in the folder.
QString newWorkbookPath(const QString &folder, const QString &sheetName) {
    const QString base = QDir(folder).filePath(
        sheetName + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_HHmmss")));
    QString path = base + QStringLiteral(".xlsx");
    for (int copy = 2; QFileInfo::exists(path); ++copy)
        path = QStringLiteral("%1(%2).xlsx").arg(base).arg(copy);
    return path;
}

void tellWhere(const QString &path, bool show) {
    const QString shown = QDir::toNativeSeparators(path);
    if (show && !UserDialogs::current().openUrl(QUrl::fromLocalFile(path))) {
        ShowMess(QCoreApplication::translate("GridExport",
                                             "没有找到打开电子表格的程序，导出的工作簿保存在：\n%1")
                     .arg(shown),
                 MessWarning);
        return;
    }
    ShowMess(QCoreApplication::translate("GridExport", "已导出到：\n%1").arg(shown), MessInfo);
}

} // namespace

QString ExportFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

GridExportResult WriteGridWorkbook(DataGrid *grid, const QString &path, const QString &sheetName,
                                   QString *error) {
    RecordSet *records = grid->recordSet();
    QList<ExportColumn> columns;
    QList<int> fields; // by column: the record set's field, -1 when it has none of that name
    for (const DataGridColumn &column : grid->columns()) {
        columns << ExportColumn{column.title, column.displayFormat.trimmed()};
        fields << (records ? records->fieldIndex(column.fieldName) : -1);
    }
    XlsxExport workbook(path, sheetName, columns);
    if (!workbook.start(error))
        return GridExportResult::Failed;
    int rows = 0;
    if (records && records->isActive()) {
        records->fetchAll();
        rows = records->rowCount();
    }
    QProgressDialog progress(
        QCoreApplication::translate("GridExport", "正在导出“%1”……").arg(sheetName),
        QCoreApplication::translate("GridExport", "取消"), 0, rows, grid->window());
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    if (rows > RowsPerStep * StepsOfALongExport)
        progress.show();

    QList<QVariant> values(columns.size());
    for (int row = 0; row < rows; ++row) {
        if (row % RowsPerStep == 0) {
            progress.setValue(row);
            QCoreApplication::processEvents();
            if (progress.wasCanceled())
                return GridExportResult::Cancelled; // the workbook discards itself
        }
        for (int c = 0; c < columns.size(); ++c)
            values[c] = fields[c] >= 0 ? records->data(records->index(row, fields[c])) : QVariant();
        workbook.addRow(values);
    }
    progress.setValue(rows);
    return workbook.finish(error) ? GridExportResult::Written : GridExportResult::Failed;
}

QString ExportGridToExcel(DataGrid *grid, const QString &sheetName, bool show) {
    const QString path = newWorkbookPath(ExportFolder(), sheetName);
    QString error;
    switch (WriteGridWorkbook(grid, path, sheetName, &error)) {
    case GridExportResult::Written:
        tellWhere(path, show);
        return path;
    case GridExportResult::Failed:
        ShowMess(error, MessError);
        return {};
    case GridExportResult::Cancelled:
        break;
    }
    return {};
}
