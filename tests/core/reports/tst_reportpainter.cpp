/*
 * Paints report pages into white images and checks, by sampling pixels, that boxes, frames, lines,
 * text and pictures land on their millimetre positions at several resolutions and zooms. paintedAt
 * sizes an image from millimetres, dpi and zoom and runs ReportPainter over it. colourAt samples
 * one millimetre point at the same scale. inkExtent measures the dark pixels back into
 * millimetres, so results can be compared across resolutions. The last test checks the page count
 * and page lookup helpers on rendered reports.
 */
#include "ReportFixtures.h"
#include "core/reports/ReportPainter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// A white picture of `size` mm at `dpi` with the page painted on it.
QImage paintedAt(const RenderedPage &page, QSizeF size, int dpi, double zoom = 1.0) {
    // Pixels per millimetre include the zoom. At 96 dpi this is about 3.78, and at zoom 2 about
    // 7.56, so a 100 mm page becomes 756 pixels wide.
    const double dotsPerMm = dpi / 25.4 * zoom;
    QImage image(qRound(size.width() * dotsPerMm), qRound(size.height() * dotsPerMm),
                 QImage::Format_RGB32);
    // The recorded resolution comes from dpi alone, without the zoom (96 / 0.0254 ≈ 3780 dots per
    // metre), so zoom only changes how many pixels the page covers.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // QImage does not clear its pixels, so the fill gives unpainted areas an exact white that the
    // QCOMPARE against Qt::white can match.
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPainter(painter, zoom).paintPage(page, size);
    return image;
}

// Must be given the same dpi and zoom as paintedAt. The int cast truncates, so the sample is the
// pixel containing the point: 25 mm at 96 dpi is 94.49, giving pixel 94.
QColor colourAt(const QImage &image, QPointF mm, int dpi, double zoom = 1.0) {
    const double dotsPerMm = dpi / 25.4 * zoom;
    return image.pixelColor(int(mm.x() * dotsPerMm), int(mm.y() * dotsPerMm));
}

bool isDark(const QColor &colour) {
    // Splits colours at mid lightness, so antialiased edge pixels may fall on either side; the
    // tests sample points away from edges or inside thick strokes.
    return colour.lightness() < 128;
}

// The extent of the dark pixels, in mm.
QRectF inkExtent(const QImage &image, int dpi) {
    // The bounds start inverted, so the first dark pixel sets all four. If right is still -1
    // afterwards, no ink was found and an empty QRectF is returned.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(image.pixelColor(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Converts without zoom, so this is only right for images painted at zoom 1, which is how
    // every caller uses it.
    const double dotsPerMm = dpi / 25.4;
    // The +1 is needed because left and right are inclusive pixel indices: a single dark pixel at
    // 96 dpi measures 1 / 3.78 ≈ 0.26 mm, not zero.
    return right < 0 ? QRectF() : QRectF(left / dotsPerMm, top / dotsPerMm,
                                          (right - left + 1) / dotsPerMm,
                                          (bottom - top + 1) / dotsPerMm);
}

} // namespace

class TestReportPainter : public QObject {
    Q_OBJECT
private slots:
    void shapesLandWhereTheirMillimetresSay_data();
    void shapesLandWhereTheirMillimetresSay();
    void textKeepsItsSizeAtEveryResolution();
    void textWrapsAndAlignsInsideItsBox();
    void picturesKeepTheirProportionsWhenAsked();
    void anEmptyReportHasOneBlankPage();
};

void TestReportPainter::shapesLandWhereTheirMillimetresSay_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("zoom");
    // The zoomed screen row doubles the pixels per millimetre without changing the dpi, so it
    // checks that colourAt and the painter apply zoom the same way.
    QTest::newRow("screen") << 96 << 1.0;
    QTest::newRow("screen zoomed") << 96 << 2.0;
    QTest::newRow("print") << 300 << 1.0;
}

void TestReportPainter::shapesLandWhereTheirMillimetresSay() {
    QFETCH(int, dpi);
    QFETCH(double, zoom);
    // Frames only the left and bottom sides, 1 mm wide, so the unframed right and top sides can be
    // shown to stay light.
    ReportFrame leftAndBottom;
    leftAndBottom.left = leftAndBottom.bottom = true;
    leftAndBottom.width = 1.0;
    RenderedPage page;
    // The box spans 10–40 mm across and 10–30 mm down. The line rises one millimetre down for each
    // millimetre across, from (50, 10) to (90, 50).
    page.items << BoxItem({10, 10, 30, 20}, QColor(255, 0, 0), leftAndBottom)
               << LineItem({50, 10}, {90, 50}, 1.0);
    const QImage image = paintedAt(page, {100, 60}, dpi, zoom);

    // The point (25, 20) is inside the box's fill. The points at 5 and 45 mm lie left and right of
    // the box on the same row.
    QCOMPARE(colourAt(image, {25, 20}, dpi, zoom), QColor(255, 0, 0));
    QCOMPARE(colourAt(image, {5, 20}, dpi, zoom), QColor(Qt::white));
    QCOMPARE(colourAt(image, {45, 20}, dpi, zoom), QColor(Qt::white));
    // Only the sides asked for are framed.
    QVERIFY(isDark(colourAt(image, {10, 20}, dpi, zoom)));
    // The point (25, 30) is on the bottom edge (10 + 20). The point (40, 20) checked next is on
    // the unframed right edge (10 + 30).
    QVERIFY(isDark(colourAt(image, {25, 30}, dpi, zoom)));
    QVERIFY(!isDark(colourAt(image, {40, 20}, dpi, zoom)));
    QVERIFY(!isDark(colourAt(image, {25, 10}, dpi, zoom)));
    // The line runs from the top-left to the bottom-right corner of its box.
    QVERIFY(isDark(colourAt(image, {70, 30}, dpi, zoom)));
    // On the line, y = x − 40, so the point at x = 70 is dark at y = 30. At y = 45, 15 mm below
    // the line, it must stay white.
    QVERIFY(!isDark(colourAt(image, {70, 45}, dpi, zoom)));
}

void TestReportPainter::textKeepsItsSizeAtEveryResolution() {
    RenderedPage page;
    // Mixes CJK characters with Latin capitals in one 80 × 20 mm box.
    RenderedItem text = TextItem({0, 0, 80, 20}, QStringLiteral("设备档案HHH"));
    text.font.pointSize = 20;
    page.items << text;
    // Both images are painted at zoom 1. That is about 3.78 pixels per mm at 96 dpi and 23.6 at
    // 600 dpi, so a size fixed in pixels would shrink about sixfold in millimetres.
    const QRectF screen = inkExtent(paintedAt(page, {80, 20}, 96), 96);
    const QRectF print = inkExtent(paintedAt(page, {80, 20}, 600), 600);
    QVERIFY(!screen.isEmpty());
    // 20 pt capitals stand about 5 mm tall; the same text at six times the resolution covers
    // the same millimetres.
    QVERIFY2(screen.height() > 4 && screen.height() < 9, qPrintable(QString::number(screen.height())));
    // Width may differ by 10 % and height by 15 %. For a 50 mm screen width, the print width must
    // lie within 45–55 mm.
    QVERIFY2(qAbs(print.width() - screen.width()) < screen.width() * 0.1,
             qPrintable(QStringLiteral("%1 / %2").arg(print.width()).arg(screen.width())));
    QVERIFY(qAbs(print.height() - screen.height()) < screen.height() * 0.15);
}

void TestReportPainter::textWrapsAndAlignsInsideItsBox() {
    const int dpi = 150;
    RenderedPage page;
    // A text too long for one line of its box, centred at the bottom.
    const QString longText = QStringLiteral("固定资产管理系统固定资产管理系统固定资产管理系统");
    // The box spans 10–40 mm both ways. The text is centred across it and aligned to its bottom.
    page.items << TextItem({10, 10, 30, 30}, longText, Qt::AlignHCenter | Qt::AlignBottom);
    const QRectF wrapped = inkExtent(paintedAt(page, {100, 60}, dpi), dpi);
    // Ink may reach half a millimetre past the box's right edge at 40 mm, but never left of it.
    QVERIFY(wrapped.left() >= 10 && wrapped.right() <= 40.5);
    // A single line stays under 6 mm, as the one-line check below requires, so a taller extent
    // means several lines.
    QVERIFY2(wrapped.height() > 6, "the text was not wrapped onto several lines");
    // Bottom alignment puts the last line's ink within the lowest 5 mm of the box, 35–40.5 mm.
    QVERIFY(wrapped.bottom() > 35 && wrapped.bottom() <= 40.5);

    // Without wrapping the text stays on one line and is cut at its box.
    page.items[0].wordWrap = false;
    page.items[0].alignment = Qt::AlignRight | Qt::AlignTop;
    const QRectF oneLine = inkExtent(paintedAt(page, {100, 60}, dpi), dpi);
    QVERIFY(oneLine.height() < 6);
    // Top alignment puts the ink within 3 mm of the box's top at 10 mm.
    QVERIFY(oneLine.top() >= 10 && oneLine.top() < 13);
    // A right-aligned line longer than its box still leaves no ink outside 10–40 mm, allowing a
    // tenth of a millimetre on the left.
    QVERIFY(oneLine.left() >= 9.9 && oneLine.right() <= 40.5);
}

void TestReportPainter::picturesKeepTheirProportionsWhenAsked() {
    const int dpi = 96;
    // The picture is twice as wide as it is tall.
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::black);
    RenderedPage page;
    // Both boxes are 40 × 40 mm. The first keeps proportions, giving a 40 × 20 mm picture centred
    // between 10 and 30 mm down. The second is stretched over its whole box, 50–90 mm across.
    page.items << ImageItem({0, 0, 40, 40}, wide, true) << ImageItem({50, 0, 40, 40}, wide, false);
    const QImage image = paintedAt(page, {100, 40}, dpi);
    // Kept: 40 × 20 mm, centred in the box, white above and below.
    QVERIFY(!isDark(colourAt(image, {20, 5}, dpi)));
    QVERIFY(isDark(colourAt(image, {20, 20}, dpi)));
    QVERIFY(!isDark(colourAt(image, {20, 35}, dpi)));
    // Stretched: the whole box.
    QVERIFY(isDark(colourAt(image, {70, 5}, dpi)));
    QVERIFY(isDark(colourAt(image, {70, 35}, dpi)));
}

void TestReportPainter::anEmptyReportHasOneBlankPage() {
    RenderedReport empty;
    // An empty report still counts one page.
    QCOMPARE(ReportPageCount(empty), 1);
    QVERIFY(ReportPageAt(empty, 0).items.isEmpty());
    const RenderedReport three = ArchiveListReport(3);
    QCOMPARE(ReportPageCount(three), 3);
    // A valid index returns a reference to the stored page itself, as the address comparison
    // shows.
    QCOMPARE(&ReportPageAt(three, 2), &three.pages[2]);
    // Index 3 is past the last page and yields a page with no items rather than failing.
    QVERIFY(ReportPageAt(three, 3).items.isEmpty());
}

QTEST_MAIN(TestReportPainter)
#include "tst_reportpainter.moc"
