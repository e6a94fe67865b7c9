/*
 * Lays out a report's pages in one column at a zoom and paints the pages that are exposed. Report
 * sizes are in millimetres and are turned into pixels through the logical DPI and the zoom.
 * setZoom resizes the widget so that it holds every page inside a Gap border, which lets a scroll
 * area scroll it. pageRect and pageAt map between a page index and a pixel height, and itemRect
 * maps an item into widget pixels. paintEvent uses all three to paint only the exposed pages and
 * to outline the marked match. The report is held by reference, so it must outlive the view.
 */
#include "gui/reports/ReportPagesView.h"

#include "core/reports/ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The desk around and between the pages, in pixels.
constexpr int Gap = 12;
// Every zoom passes through these bounds, whether it is set directly or computed by the fit
// functions.
constexpr double MinimumZoom = 0.1;
constexpr double MaximumZoom = 8.0;

} // namespace

ReportPagesView::ReportPagesView(const RenderedReport &report, QWidget *parent)
    : QWidget(parent), m_report(report) {
    setObjectName(QStringLiteral("PreviewPages"));
    // The widget declares itself opaque, so Qt erases no background first; paintEvent fills the
    // whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setZoom(1.0);
}

double ReportPagesView::dotsPerMillimetre() const {
    // There are 25.4 mm to an inch. At 96 dpi this gives about 3.78 dots per millimetre, so a 210
    // mm page width is about 794 px at zoom 1.
    return logicalDpiX() / 25.4;
}

QSize ReportPagesView::pageSize() const {
    const double dots = dotsPerMillimetre() * m_zoom;
    // Each side is at least 1 px, which keeps pageAt's step positive at the smallest zoom.
    return QSize(qMax(1, qRound(m_report.pageSize.width() * dots)),
                 qMax(1, qRound(m_report.pageSize.height() * dots)));
}

void ReportPagesView::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, MinimumZoom, MaximumZoom);
    const QSize page = pageSize();
    const int pages = ReportPageCount(m_report);
    // The width is one page plus a Gap on each side. For example, three pages 1123 px tall give a
    // height of 3 × (1123 + 12) + 12 = 3417 px.
    resize(page.width() + 2 * Gap, pages * (page.height() + Gap) + Gap);
    update();
}

double ReportPagesView::zoomToFitWidth(int width) const {
    // For example, a width of 818 px at 3.78 dots/mm gives (818 − 24) / (210 × 3.78) ≈ 1.0.
    return std::clamp((width - 2 * Gap) / (m_report.pageSize.width() * dotsPerMillimetre()),
                      MinimumZoom, MaximumZoom);
}

double ReportPagesView::zoomToFitPage(const QSize &area) const {
    const double tall = (area.height() - 2 * Gap) / (m_report.pageSize.height() * dotsPerMillimetre());
    // Taking the smaller of the two zooms makes the whole page fit both across and down.
    return std::min(zoomToFitWidth(area.width()), std::clamp(tall, MinimumZoom, MaximumZoom));
}

QRect ReportPagesView::pageRect(int page) const {
    const QSize size = pageSize();
    // The page is centred when the widget is wider than a page, and is never placed closer than
    // Gap to the left edge.
    const int left = std::max(Gap, (width() - size.width()) / 2);
    return QRect(QPoint(left, Gap + page * (size.height() + Gap)), size);
}

int ReportPagesView::pageAt(int y) const {
    const int step = pageSize().height() + Gap;
    // Subtracting half a gap gives the lower half of the gap above a page to that page. With a
    // step of 1135, page 1's top is at y 1147, and y counts as page 1 from 1141 on. The result is
    // clamped to an existing page.
    return std::clamp((y - Gap / 2) / step, 0, ReportPageCount(m_report) - 1);
}

QRect ReportPagesView::itemRect(int page, int item) const {
    const RenderedPage &shown = ReportPageAt(m_report, page);
    // An out-of-range item, such as item −1 when nothing is marked, gives an empty rectangle, so
    // nothing visible is highlighted.
    if (item < 0 || item >= shown.items.size())
        return {};
    const QPointF origin = pageRect(page).topLeft();
    const double dots = dotsPerMillimetre() * m_zoom;
    const QRectF mm = shown.items[item].rect.normalized();
    // toAlignedRect rounds outward, so the pixel rectangle always covers the whole item.
    return QRectF(origin + mm.topLeft() * dots, mm.size() * dots).toAlignedRect();
}

void ReportPagesView::mark(Match match) {
    m_marked = match;
    update();
}

void ReportPagesView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    // The exposed area is filled with the desk grey first, because the opaque attribute means
    // nothing else clears it.
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    const int pages = ReportPageCount(m_report);
    const int first = pageAt(event->rect().top());
    const int last = pageAt(event->rect().bottom());
    // The last page reached is also bounded by the page count, as an extra guard on pageAt's
    // clamp.
    for (int page = first; page <= last && page < pages; ++page) {
        const QRect area = pageRect(page);
        // The shadow is offset by 3 px and drawn before the page, so only its right and bottom
        // edges show past the page.
        painter.fillRect(area.translated(3, 3), QColor(64, 64, 64));
        ReportPainter(painter, m_zoom, area.topLeft()).paintPage(ReportPageAt(m_report, page),
                                                                 m_report.pageSize);
        // The highlight is drawn after the page so it lies over the page's content, widened 2 px
        // on each side.
        if (page == m_marked.page) {
            const QRect found = itemRect(page, m_marked.item).adjusted(-2, -2, 2, 2);
            painter.fillRect(found, QColor(255, 230, 0, 110));
            painter.setPen(QPen(QColor(230, 120, 0), 2));
            painter.drawRect(found);
        }
    }
}
