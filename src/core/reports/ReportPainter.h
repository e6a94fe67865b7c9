#pragma once

#include "core/reports/RenderedReport.h"

#include <QFont>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

// Paints the pages of a laid-out report onto any painter: a widget, an image, a PDF writer or a
// printer. Millimetres become device units through the device's own resolution, and fonts are
// sized from their points at that resolution, so a page looks the same on screen, on paper and
// in every picture, only sharper or coarser.
class ReportPainter {
public:
    // `zoom` scales the page beyond its true size (the preview's zoom; 1 elsewhere). `origin`
    // is where the page's top-left corner lands, in device units.
    explicit ReportPainter(QPainter &painter, double zoom = 1.0, QPointF origin = {});

    // The page's paper (white) and then its items in their order, later ones on top.
    void paintPage(const RenderedPage &page, const QSizeF &pageSize);
    // The items only, on whatever the device already holds (a printer's paper).
    void paintItems(const RenderedPage &page);
    void paintItem(const RenderedItem &item);

    // Millimetres on the page in device units.
    QRectF toDevice(const QRectF &millimetres) const;
    QPointF toDevice(const QPointF &millimetres) const;
    double dotsPerMillimetre() const { return m_dotsX; }

private:
    void paintText(const RenderedItem &item, const QRectF &area);
    void paintFrame(const ReportFrame &frame, const QRectF &area);
    void paintImage(const RenderedItem &item, const QRectF &area);
    double penWidth(double millimetres) const;

    QPainter &m_painter;
    double m_zoom;
    QPointF m_origin;
    double m_dotsX;
    double m_dotsY;
    // The font of the text painted last: most texts of a page share a few fonts, and making a
    // QFont for each one costs more than drawing it.
    std::optional<ReportFont> m_fontOf;
    QFont m_font;
};

// The pages to show, print or write: an empty report still has one blank page, so the preview
// has something to show and every export a page to write.
int ReportPageCount(const RenderedReport &report);
const RenderedPage &ReportPageAt(const RenderedReport &report, int index);
