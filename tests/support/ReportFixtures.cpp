/*
 * Builds RenderedItem values by hand. Each maker sets the kind, the rectangle in millimetres and
 * the fields that its kind uses, and leaves the rest at their defaults. ArchiveListReport puts
 * them together into a report whose pages share the same layout; only the row codes and the page
 * number change from page to page.
 */
#include "ReportFixtures.h"

RenderedItem TextItem(const QRectF &mm, const QString &text, Qt::Alignment alignment) {
    RenderedItem item;
    item.kind = RenderedItem::Kind::Text;
    item.rect = mm;
    item.text = text;
    item.alignment = alignment;
    return item;
}

RenderedItem LineItem(const QPointF &from, const QPointF &to, double width) {
    RenderedItem item;
    item.kind = RenderedItem::Kind::Line;
    // A line keeps its two ends as the corners of the rectangle, so a line from (10,70) to
    // (200,70) is a rectangle with width 190 and height 0.
    item.rect = QRectF(from, to);
    item.lineWidth = width;
    return item;
}

RenderedItem BoxItem(const QRectF &mm, const QColor &fill, const ReportFrame &frame) {
    RenderedItem item;
    item.kind = RenderedItem::Kind::Rectangle;
    item.rect = mm;
    item.fillColor = fill;
    item.frame = frame;
    return item;
}

RenderedItem ImageItem(const QRectF &mm, const QImage &image, bool keepAspectRatio) {
    RenderedItem item;
    item.kind = RenderedItem::Kind::Image;
    item.rect = mm;
    item.image = image;
    item.keepAspectRatio = keepAspectRatio;
    return item;
}

ReportFrame AllSides(double width) {
    ReportFrame frame;
    frame.left = frame.top = frame.right = frame.bottom = true;
    frame.width = width;
    return frame;
}

RenderedReport ArchiveListReport(int pages) {
    RenderedReport report;
    report.title = QStringLiteral("设备档案列表");
    // One solid 40×20 picture, made once and placed on every page.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    for (int p = 1; p <= pages; ++p) {
        RenderedPage page;
        RenderedItem title = TextItem({10, 10, 190, 10}, QStringLiteral("设备档案列表"),
                                      Qt::AlignCenter);
        title.font.pointSize = 16;
        title.font.bold = true;
        page.items << title;
        const QStringList headers{QStringLiteral("编号"), QStringLiteral("名称"),
                                  QStringLiteral("使用部门")};
        for (int c = 0; c < headers.size(); ++c) {
            // There are three 60 mm columns starting at x = 10, so column c starts at 10, 70 or
            // 130, the same x values the data cells below use.
            RenderedItem header = TextItem({10.0 + 60 * c, 25, 60, 8}, headers[c]);
            header.frame = AllSides();
            header.fillColor = QColor(220, 220, 220);
            page.items << header;
        }
        for (int r = 1; r <= ArchiveRowsPerPage; ++r) {
            // Rows are 8 mm high and start under the header row, which sits at 25 and is 8 mm
            // high. Row 1 is at 33 and row 4 at 57, so the last row ends at 65, above the rule at
            // 70.
            const double top = 33 + 8 * (r - 1);
            page.items << TextItem({10, top, 60, 8}, QStringLiteral("ZC-%1-%2").arg(p).arg(r))
                       << TextItem({70, top, 60, 8}, QStringLiteral("台式计算机 \"联想\"; 型号%1").arg(r))
                       << TextItem({130, top, 60, 8}, QStringLiteral("财务部"));
        }
        page.items << LineItem({10, 70}, {200, 70}, 0.5)
                   << BoxItem({10, 80, 50, 20}, QColor(255, 200, 0), AllSides(0.5))
                   << ImageItem({70, 80, 40, 20}, picture)
                   << TextItem({10, 280, 190, 6}, QStringLiteral("第 %1 页 共 %2 页").arg(p).arg(pages),
                               Qt::AlignRight | Qt::AlignVCenter);
        report.pages << page;
    }
    return report;
}
