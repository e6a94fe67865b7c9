#pragma once

#include "core/reports/RenderedReport.h"
#include "core/reports/ReportData.h"
#include "core/reports/ReportTemplate.h"

#include <QDateTime>
#include <QString>

struct ReportRenderOptions {
    // What [Date] and [Time] show; invalid: the moment the report is made.
    QDateTime now;
    // Where a picture's relative path is looked up; empty: the application's images folder.
    QString imagesFolder;
};

// Lays a template out over its data sets into pages:
// - the report title once at the top of the first page, page headers and footers on every
//   page, column headers above the first data row of every page;
// - a master band once per row of its data set (once, with empty fields, when the template names
//   a data set that is not there, so a card previews without data), the detail bands after each
//   master row over their own sets, which are told the master moved first;
// - group headers where the group expression changes, group footers after a group's last row,
//   the report summary after the last row;
// - a new page where a band does not fit or a master band asks for one per row, rows across
//   the page for a master band with several columns;
// - sums and counts over the group in a group footer, over the page in a page footer, over the
//   report so far elsewhere; [TotalPages] once every page is laid out.
// A template without bands (a missing file) gives one blank page.
RenderedReport RenderReport(const ReportTemplate &report, ReportDataSets &data,
                            const ReportRenderOptions &options = {});
