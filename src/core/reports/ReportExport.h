#pragma once

#include "core/reports/RenderedReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The formats a laid-out report is written to. Rich text, dBase, dot-matrix and GIF are not
// among them: they are not offered rather than offered and failing.
enum class ReportFormat { Pdf, Png, Jpeg, Bmp, Html, Csv, Text, Xlsx };

// In the order the preview's export menu lists them.
QList<ReportFormat> ReportFormats();
// "PDF 文件" and the like, translated.
QString ReportFormatName(ReportFormat format);
// Without the dot: "pdf", "png", …
QString ReportFormatSuffix(ReportFormat format);
// For a file dialog: "PDF 文件 (*.pdf)".
QString ReportFormatFilter(ReportFormat format);
// PNG, JPEG and BMP write one file per page.
bool IsPagePictureFormat(ReportFormat format);

struct ReportExportOptions {
    // Pictures of pages: dots per inch.
    int imageResolution = 150;
    // Called after each page with the pages written and the pages in all; returning false
    // cancels the export, which then leaves no file.
    std::function<bool(int done, int total)> progress;
};

struct ReportExportResult {
    bool written = false;
    bool cancelled = false;
    QString error;     // in words for the user, when neither written nor cancelled
    QStringList files; // what was written, in page order
};

// Writes the report to `path` (the suffix is added when missing). Every file grows under a
// temporary name beside its own and takes its name, replacing any file there, only when all
// the export's files are complete: a failure or a cancel leaves no file, half-written or
// otherwise, and the files that were there stay as they were.
ReportExportResult ExportReport(const RenderedReport &report, ReportFormat format,
                                const QString &path, const ReportExportOptions &options = {});

// The files a page-picture export writes: "name.png", "name_2.png", "name_3.png" …
QStringList PagePictureFileNames(const QString &path, ReportFormat format, int pageCount);

// The texts of a page as rows, as the table-like formats (CSV, plain text, spreadsheet) write
// them: texts whose middles lie on one line of the page form a row, left to right; rows from
// top to bottom. Rows without any text are left out.
QList<QStringList> ReportTextRows(const RenderedPage &page);

// One CSV line: values separated by ";", quoted only when they hold ";", quotes or line breaks.
QString CsvLine(const QStringList &values);
