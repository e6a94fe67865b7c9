#include "core/reports/ReportPainter.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QTextOption>

#include <algorithm>

namespace {

constexpr double MillimetresPerInch = 25.4;
// A frame or line narrower than this would vanish at screen resolution.
constexpr double ThinnestPen = 0.5;
// Texts keep this far (mm) from the left and right sides of their box, so they never touch a
// frame or a neighbour's text.
constexpr double TextPadding = 0.5;

QFont fontOf(const ReportFont &font, double zoom) {
    QFont result(font.family);
    // Points are turned into device units by the painter at the device's resolution, which is
    // the same resolution the geometry uses, so text keeps its size relative to its box.
    result.setPointSizeF(std::max(font.pointSize, 1.0) * zoom);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    // Hinting snaps glyphs to the pixels of one resolution; text would then wrap differently on
    // screen and on paper.
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

} // namespace

ReportPainter::ReportPainter(QPainter &painter, double zoom, QPointF origin)
    : m_painter(painter), m_zoom(zoom > 0 ? zoom : 1.0), m_origin(origin) {
    const QPaintDevice *device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 96;
    const double dpiY = device ? device->logicalDpiY() : 96;
    m_dotsX = dpiX / MillimetresPerInch * m_zoom;
    m_dotsY = dpiY / MillimetresPerInch * m_zoom;
}

QRectF ReportPainter::toDevice(const QRectF &mm) const {
    return QRectF(toDevice(mm.topLeft()), QSizeF(mm.width() * m_dotsX, mm.height() * m_dotsY));
}

QPointF ReportPainter::toDevice(const QPointF &mm) const {
    return m_origin + QPointF(mm.x() * m_dotsX, mm.y() * m_dotsY);
}

double ReportPainter::penWidth(double millimetres) const {
    return std::max(millimetres * m_dotsX, ThinnestPen);
}

void ReportPainter::paintPage(const RenderedPage &page, const QSizeF &pageSize) {
    m_painter.fillRect(toDevice(QRectF(QPointF(0, 0), pageSize)), Qt::white);
    paintItems(page);
}

void ReportPainter::paintItems(const RenderedPage &page) {
    for (const RenderedItem &item : page.items)
        paintItem(item);
}

void ReportPainter::paintItem(const RenderedItem &item) {
    const QRectF area = toDevice(item.rect);
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    if (item.kind == RenderedItem::Kind::Line) {
        // A line has no colour of its own in the layout; it takes its text colour.
        m_painter.setPen(QPen(item.textColor.isValid() ? item.textColor : QColor(Qt::black),
                              penWidth(item.lineWidth), Qt::SolidLine, Qt::FlatCap));
        m_painter.drawLine(area.topLeft(), area.bottomRight());
    } else {
        // Boxes, texts and pictures alike: the fill under the content, the frame over it.
        if (item.fillColor.isValid())
            m_painter.fillRect(area, item.fillColor);
        if (item.kind == RenderedItem::Kind::Text)
            paintText(item, area);
        else if (item.kind == RenderedItem::Kind::Image)
            paintImage(item, area);
        paintFrame(item.frame, area);
    }
    m_painter.restore();
}

void ReportPainter::paintText(const RenderedItem &item, const QRectF &area) {
    if (item.text.isEmpty())
        return;
    if (m_fontOf != item.font) {
        m_font = fontOf(item.font, m_zoom);
        m_fontOf = item.font;
    }
    m_painter.setFont(m_font);
    m_painter.setPen(item.textColor.isValid() ? item.textColor : QColor(Qt::black));
    QTextOption option(item.alignment);
    option.setWrapMode(item.wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                     : QTextOption::NoWrap);
    // A text longer than its box stays inside it, as on the designer's page.
    m_painter.setClipRect(area, Qt::IntersectClip);
    const double padding = std::min(TextPadding * m_dotsX, area.width() / 4);
    m_painter.drawText(area.adjusted(padding, 0, -padding, 0), item.text, option);
}

void ReportPainter::paintFrame(const ReportFrame &frame, const QRectF &area) {
    if (!frame.any())
        return;
    m_painter.setPen(QPen(frame.color.isValid() ? frame.color : QColor(Qt::black),
                          penWidth(frame.width), Qt::SolidLine, Qt::SquareCap));
    if (frame.left)
        m_painter.drawLine(area.topLeft(), area.bottomLeft());
    if (frame.top)
        m_painter.drawLine(area.topLeft(), area.topRight());
    if (frame.right)
        m_painter.drawLine(area.topRight(), area.bottomRight());
    if (frame.bottom)
        m_painter.drawLine(area.bottomLeft(), area.bottomRight());
}

void ReportPainter::paintImage(const RenderedItem &item, const QRectF &area) {
    if (item.image.isNull() || area.isEmpty())
        return;
    QRectF target = area;
    if (item.keepAspectRatio) {
        const QSizeF fitted =
            QSizeF(item.image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(), fitted);
        target.moveCenter(area.center());
    }
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(target, item.image);
}

int ReportPageCount(const RenderedReport &report) {
    return std::max<int>(1, int(report.pages.size()));
}

const RenderedPage &ReportPageAt(const RenderedReport &report, int index) {
    static const RenderedPage blank;
    return index >= 0 && index < report.pages.size() ? report.pages[index] : blank;
}
