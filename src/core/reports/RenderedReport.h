#pragma once

#include "core/reports/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A report laid out into pages: what the engine makes of a template and its data, and all that
// the preview, the printer and every export need. Positions are in millimetres from the page's
// top-left corner; nothing here refers back to the template or the data.
struct RenderedItem {
    enum class Kind { Text, Line, Rectangle, Image };
    Kind kind = Kind::Text;
    QRectF rect; // mm on the page
    // Text: the final text, expressions replaced.
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = true;
    QColor textColor = Qt::black;
    QColor fillColor; // invalid: transparent
    ReportFrame frame;
    // Line: from rect's top-left to its bottom-right.
    double lineWidth = 0.2;
    // Image: pictures and barcodes (drawn by the engine), scaled into rect.
    QImage image;
    bool keepAspectRatio = true;
    // The template object this came from, for finding and for exports that keep names.
    QString objectName;
};

struct RenderedPage {
    QList<RenderedItem> items;
};

struct RenderedReport {
    QString title;
    QSizeF pageSize{210, 297}; // mm
    QList<RenderedPage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
};
