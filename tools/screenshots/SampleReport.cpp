/*
 * Lays out a multi-page equipment list report by placing each text cell, rule and fill itself in
 * millimetre coordinates, with no template. SampleArchiveList fetches every row, writes 32 rows to
 * a page under a header that addHeader repeats, and sums the total price as it goes. A pending
 * partial page, or an empty report, then gets a bold total line. Last come the footer rule and
 * page-of-pages text for each page, which must wait until the page count is known. text, cell and
 * rule are small factories for RenderedItem that the others share.
 */
#include "SampleReport.h"

#include "core/data/RecordSet.h"

#include <QDate>
#include <QLocale>

namespace {

// One table column: header caption, record field read for each row, width in millimetres and
// horizontal alignment of its cells.
struct Column {
    const char *title;
    const char *field;
    double width; // mm
    Qt::Alignment alignment;
};

// The widths add up to 24+38+34+40+14+40 = 190 mm, the same width as the title, rules and total
// line, so the table exactly fills the band that starts at Left.
const Column Columns[] = {
    {"编号", "F_code", 24, Qt::AlignLeft},       {"名称", "F_name", 38, Qt::AlignLeft},
    {"规格型号", "F_spec", 34, Qt::AlignLeft},   {"使用部门", "F_useDept", 40, Qt::AlignLeft},
    {"数量", "F_amount", 14, Qt::AlignRight},    {"金额", "F_totalprice", 40, Qt::AlignRight},
};

constexpr double Left = 10;
constexpr double RowHeight = 7;
// The header row sits at 35 with height RowHeight 7, so the first data row starts right below it
// at 42.
constexpr double FirstRow = 42;
// With 32 rows the last one starts at 42 + 31 × 7 = 259 and ends at 266, above the footer rule at
// 282.
constexpr int RowsPerPage = 32;

// Vertical centring is always added to the caller's horizontal alignment; every text uses the one
// CJK family, 9 pt unless a size is given.
RenderedItem text(const QRectF &rect, const QString &value, Qt::Alignment alignment,
                  double points = 9) {
    RenderedItem item;
    item.rect = rect;
    item.text = value;
    item.alignment = alignment | Qt::AlignVCenter;
    item.font.family = QStringLiteral("Noto Sans CJK SC");
    item.font.pointSize = points;
    return item;
}

RenderedItem cell(const QRectF &rect, const QString &value, Qt::Alignment alignment) {
    RenderedItem item = text(rect, value, alignment);
    // Cells are framed on all four sides, so adjacent cells draw touching borders that read as one
    // grid.
    item.frame.left = item.frame.top = item.frame.right = item.frame.bottom = true;
    item.frame.width = 0.2;
    return item;
}

// A horizontal line of zero height across the full 190 mm band at the given top.
RenderedItem rule(double top, double width) {
    RenderedItem item;
    item.kind = RenderedItem::Kind::Line;
    item.rect = QRectF(Left, top, 190, 0);
    item.lineWidth = width;
    return item;
}

// Draws the title, print date, a rule at 33 mm and the bold shaded column headers at 35 mm. It
// runs for the first page and again for each page started after a full one is flushed.
void addHeader(RenderedPage &page) {
    RenderedItem title = text({Left, 12, 190, 10}, QStringLiteral("设备档案列表"), Qt::AlignHCenter, 16);
    title.font.bold = true;
    page.items << title
               << text({Left, 24, 120, 6},
                       QStringLiteral("打印日期：%1").arg(QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日"))),
                       Qt::AlignLeft)
               << rule(33, 0.5);
    // x accumulates the widths so each header cell starts where the previous one ended, matching
    // the data cells below.
    double x = Left;
    for (const Column &column : Columns) {
        RenderedItem header = cell({x, 35, column.width, RowHeight}, QString::fromUtf8(column.title),
                                   Qt::AlignHCenter);
        header.font.bold = true;
        header.fillColor = QColor(225, 232, 242);
        page.items << header;
        x += column.width;
    }
}

} // namespace

RenderedReport SampleArchiveList(RecordSet &list) {
    RenderedReport report;
    report.title = QStringLiteral("设备档案列表");
    list.fetchAll();
    // A Chinese locale groups thousands, so an amount of 12345.6 is shown as "12,345.60".
    const QLocale locale(QLocale::Chinese, QLocale::China);
    double total = 0;
    RenderedPage page;
    int onPage = 0;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (onPage == 0)
            addHeader(page);
        double x = Left;
        // The row's place on its page, not its index in the set, fixes the top: the fourth row on
        // a page (onPage 3) starts at 42 + 3 × 7 = 63 mm.
        const double top = FirstRow + onPage * RowHeight;
        for (const Column &column : Columns) {
            const QVariant value = list.value(row, QString::fromLatin1(column.field));
            // Departments are stored as tree paths ("\\生产部\\一车间").
            QString shown = value.toString();
            // Only leading backslashes go, so "\\生产部\\一车间" is shown as "生产部\\一车间"; inner
            // separators stay.
            while (shown.startsWith(QLatin1Char('\\')))
                shown.remove(0, 1);
            // Only the amount column gets two decimals and grouping; the right-aligned quantity
            // column keeps the plain text of its value.
            if (column.alignment == Qt::AlignRight && QByteArray(column.field) == "F_totalprice")
                shown = locale.toString(value.toDouble(), 'f', 2);
            RenderedItem item = cell({x, top, column.width, RowHeight}, shown, column.alignment);
            // Shading follows the overall row index; since 32 is even, each page still begins with
            // an unshaded row.
            if (row % 2 == 1)
                item.fillColor = QColor(247, 247, 247);
            page.items << item;
            x += column.width;
        }
        // The total sums the raw field values, not the formatted text shown in the cells.
        total += list.value(row, QStringLiteral("F_totalprice")).toDouble();
        // A full page is stored and reset, and onPage 0 makes the next row start a new page with
        // its own header.
        if (++onPage == RowsPerPage) {
            report.pages << page;
            page = {};
            onPage = 0;
        }
    }
    // An empty set still gives one page, with the header and a total of 0.
    if (onPage > 0 || report.pages.isEmpty()) {
        if (onPage == 0)
            addHeader(page);
        // The total line sits 2 mm below the last row written on the page.
        const double top = FirstRow + onPage * RowHeight + 2;
        RenderedItem sum = text({Left, top, 190, RowHeight},
                                QStringLiteral("合计：%1 台，金额 %2 元")
                                    .arg(list.rowCount())
                                    .arg(locale.toString(total, 'f', 2)),
                                Qt::AlignRight);
        sum.font.bold = true;
        page.items << sum;
        report.pages << page;
    }
    // The footer needs the final page count, so it is added only after every page exists.
    const int pages = int(report.pages.size());
    for (int p = 0; p < pages; ++p) {
        report.pages[p].items << rule(282, 0.3)
                              << text({Left, 283, 190, 6},
                                      QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(pages),
                                      Qt::AlignHCenter, 8);
    }
    return report;
}
