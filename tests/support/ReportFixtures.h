#pragma once

#include "core/reports/RenderedReport.h"

// Laid-out reports for the tests of painting, preview and export, made by hand so that they do
// not depend on the engine.

RenderedItem TextItem(const QRectF &mm, const QString &text,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
RenderedItem LineItem(const QPointF &from, const QPointF &to, double width = 0.3);
RenderedItem BoxItem(const QRectF &mm, const QColor &fill, const ReportFrame &frame = {});
RenderedItem ImageItem(const QRectF &mm, const QImage &image, bool keepAspectRatio = true);
ReportFrame AllSides(double width = 0.3);

// An archive list of `pages` pages: a title, a framed row of column titles, data rows whose
// texts hold Chinese, quotes and a ";", a rule, a shaded box, a picture and the page number
// "第 n 页 共 N 页". Row r of page p (both from 1) holds the code "ZC-p-r".
RenderedReport ArchiveListReport(int pages = 3);
inline constexpr int ArchiveRowsPerPage = 4;
