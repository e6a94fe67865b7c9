#include "gui/widgets/GridExport.h"

#include "core/app/UserDialogs.h"
#include "core/data/RecordSet.h"
#include "core/spreadsheet/XlsxExport.h"
#include "gui/widgets/DataGrid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Rows between two looks at the clock; a list longer than this many steps shows its progress.
constexpr int RowsPerStep = RecordSet::BlockSize;
constexpr int StepsOfALongExport = 4;
// The progress window is drawn, and a click on its cancel button seen, this often: drawing it
// after every step cost a long export several percent of its time.
constexpr qint64 MillisecondsPerUpdate = 100;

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
    QStringList fields;
    for (const DataGridColumn &column : grid->columns()) {
        columns << ExportColumn{column.title, column.displayFormat.trimmed()};
        fields << column.fieldName;
    }
    XlsxExport workbook(path, sheetName, columns);
    if (!workbook.start(error))
        return GridExportResult::Failed;
    qint64 rows = 0;
    if (records && records->isActive()) {
        const auto totals = records->waitForTotals();
        rows = totals ? totals->count : records->rowCount();
    }
    QProgressDialog progress(
        QCoreApplication::translate("GridExport", "正在导出“%1”……").arg(sheetName),
        QCoreApplication::translate("GridExport", "取消"), 0, int(rows), grid->window());
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    if (rows > RowsPerStep * StepsOfALongExport)
        progress.show();

    int row = 0;
    bool cancelled = false;
    QElapsedTimer sinceUpdate;
    const bool read = !records || records->walkRows(fields, [&](const QList<QVariant> &values) {
        if (row % RowsPerStep == 0 && (row == 0 || sinceUpdate.hasExpired(MillisecondsPerUpdate))) {
            sinceUpdate.start();
            progress.setValue(row);
            QCoreApplication::processEvents();
            if (progress.wasCanceled()) {
                cancelled = true;
                return false;
            }
        }
        workbook.addRow(values);
        ++row;
        return true;
    });
    if (cancelled)
        return GridExportResult::Cancelled; // the workbook discards itself
    if (!read) {
        // The list could not be read to its end (the reason has been shown): a shortened
        // workbook must not pass for the whole list.
        *error = QCoreApplication::translate("GridExport", "无法读出列表的全部记录，没有导出。");
        return GridExportResult::Failed;
    }
    progress.setValue(int(rows));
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
