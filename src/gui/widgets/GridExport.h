#pragma once

#include <QString>

class DataGrid;

// Hands a grid to the desktop's spreadsheet application: every column (hidden ones too) with
// its title and display format, and every row of its record set, written to an .xlsx workbook
// named after `sheetName` and the time in the user's documents folder. With `show` the workbook
// is opened and its place told; a long export shows its progress and can be cancelled. Returns
// the workbook's path, or an empty text when nothing was written (cancelled, or the user was
// told why).
QString ExportGridToExcel(DataGrid *grid, const QString &sheetName, bool show);

// What ExportGridToExcel does short of choosing the place and telling the user: writes the
// grid to the workbook `path`, showing the progress of a long list with a cancel button.
enum class GridExportResult { Written, Cancelled, Failed };
GridExportResult WriteGridWorkbook(DataGrid *grid, const QString &path, const QString &sheetName,
                                   QString *error);

// Where exported workbooks go: the user's documents folder.
QString ExportFolder();
