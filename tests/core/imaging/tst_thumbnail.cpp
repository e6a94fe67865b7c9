// Thumbnails: where the picture and its frames go, what is read from each kind of file (the
// third-party photos included), the Exif orientation, and the batch that makes them off the
// user-interface thread in the order of the rows.
#include "TestEnv.h"
#include "core/imaging/JpegCodec.h"
#include "core/imaging/Thumbnail.h"
#include "core/imaging/ThumbnailBatch.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets the result type be carried in a QVariant. Signal arguments recorded by QSignalSpy and
// passed between threads need this, and it is registered at run time in initTestCase.
Q_DECLARE_METATYPE(ThumbnailBatch::Result)

namespace {

// Face is the background passed to every thumbnail. Light and Shadow are the two edge colours the
// pixel check expects on the borders.
const QColor Face(212, 208, 200);
const QColor Light(255, 255, 255);
const QColor Shadow(128, 128, 128);

QString picture(const QString &name) { return TestDataPath(QStringLiteral("pictures/") + name); }

// The mean colour of a picture's middle, where turning or mirroring it shows.
QList<QColor> quadrantColours(const QImage &image) {
    // Returns four mean colours in this order: top-left, top-right, bottom-left, bottom-right.
    // With an odd width or height, the last column or row is left out.
    QList<QColor> colours;
    const int w = image.width() / 2;
    const int h = image.height() / 2;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)}) {
        double r = 0, g = 0, b = 0;
        for (int y = corner.y(); y < corner.y() + h; ++y)
            for (int x = corner.x(); x < corner.x() + w; ++x) {
                const QRgb p = image.pixel(x, y);
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
            }
        // For a 63 x 48 picture area, w = 31 and h = 24, so each mean is taken over 744 pixels.
        const double n = double(w) * h;
        colours << QColor(int(r / n), int(g / n), int(b / n));
    }
    return colours;
}

// Largest single-channel difference between colours paired by index. b must be at least as long as
// a.
int largestDifference(const QList<QColor> &a, const QList<QColor> &b) {
    int largest = 0;
    for (int i = 0; i < a.size(); ++i)
        largest = std::max({largest, std::abs(a[i].red() - b[i].red()),
                            std::abs(a[i].green() - b[i].green()),
                            std::abs(a[i].blue() - b[i].blue())});
    return largest;
}

} // namespace

class TestThumbnail : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<ThumbnailBatch::Result>(); }
    void placesPictureAndFrame_data();
    void placesPictureAndFrame();
    void drawsFramesAndStretchedPicture();
    void readsEveryKindOfPicture_data();
    void readsEveryKindOfPicture();
    void reportsDamagedFiles_data();
    void reportsDamagedFiles();
    void showsPhotosUpright_data();
    void showsPhotosUpright();
    void batchHandsOverInRowOrder();
    void restartedBatchDropsTheOldOne();

private:
    // Holds files made during the run: the BMP copy, damaged files and paths for files that are
    // never created.
    QTemporaryDir m_scratch;
};

// Every picture is scaled into the 80 x 80 thumbnail and centred. The frame lies one pixel outside
// the picture on each side, e.g. a 48-high picture starts at y = (80 − 48) / 2 = 16, with its
// frame spanning 15 to 64.
void TestThumbnail::placesPictureAndFrame_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QPoint>("frameTopLeft");
    QTest::addColumn<QPoint>("frameBottomRight");
    QTest::newRow("640x480") << QSize(640, 480) << QRect(8, 16, 63, 48) << QPoint(7, 15)
                             << QPoint(71, 64);
    QTest::newRow("100x100") << QSize(100, 100) << QRect(8, 8, 64, 63) << QPoint(7, 7)
                             << QPoint(72, 71);
    QTest::newRow("480x640") << QSize(480, 640) << QRect(16, 8, 48, 63) << QPoint(15, 7)
                             << QPoint(64, 71);
    QTest::newRow("1800x1200") << QSize(1800, 1200) << QRect(8, 19, 63, 42) << QPoint(7, 18)
                               << QPoint(71, 61);
    // A 1000 x 1 picture scales to zero height at y = 40. The frame is still placed around it, two
    // rows tall.
    QTest::newRow("thin strip 1000x1") << QSize(1000, 1) << QRect(8, 40, 63, 0) << QPoint(7, 39)
                                       << QPoint(71, 40);
}

void TestThumbnail::placesPictureAndFrame() {
    QFETCH(QSize, size);
    QFETCH(QRect, picture);
    QFETCH(QPoint, frameTopLeft);
    QFETCH(QPoint, frameBottomRight);
    const Thumbnails::Placement place = Thumbnails::PlacementFor(size);
    QCOMPARE(place.picture, picture);
    QCOMPARE(place.frame.topLeft(), frameTopLeft);
    QCOMPARE(place.frame.bottomRight(), frameBottomRight);
}

// A plain blue 640 x 480 picture: every pixel of the thumbnail is checked against what the
// drawing rules put there.
void TestThumbnail::drawsFramesAndStretchedPicture() {
    // The rules are checked in priority order: picture first, then the outer right and bottom edge
    // in Shadow, then the outer left and top edge in Light. Inside the frame, its right and bottom
    // edges are Light and its left and top edges are Shadow. So the corner pixels (0, 79) and (79,
    // 0) are Shadow.
    QImage blue(640, 480, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QImage thumbnail = Thumbnails::Draw(blue, Face);
    QCOMPARE(thumbnail.size(), QSize(80, 80));
    const QRect drawn(8, 16, 63, 48);
    const QRect frame(QPoint(7, 15), QPoint(71, 64));
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            QColor expected = Face;
            if (drawn.contains(x, y))
                expected = Qt::blue;
            else if (x == 79 || y == 79)
                expected = Shadow;
            else if (x == 0 || y == 0)
                expected = Light;
            else if (frame.contains(x, y) && (x == frame.right() || y == frame.bottom()))
                expected = Light;
            else if (frame.contains(x, y) && (x == frame.left() || y == frame.top()))
                expected = Shadow;
            QVERIFY2(thumbnail.pixelColor(x, y) == expected,
                     qPrintable(QStringLiteral("(%1, %2) is %3, expected %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(thumbnail.pixelColor(x, y).name(), expected.name())));
        }
    }
}

void TestThumbnail::readsEveryKindOfPicture_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("readSize");
    const QString bmp = m_scratch.filePath(QStringLiteral("hopper.bmp"));
    // The BMP sample is made by saving the PNG into the scratch folder, which is why its read size
    // matches the PNG's.
    QVERIFY(QImage(picture("hopper.png")).save(bmp, "BMP"));
    // JPEGs come at the smallest scale that still covers the thumbnail.
    QTest::newRow("baseline photo, 1/8") << picture("Landscape_1.jpg") << QSize(225, 150);
    QTest::newRow("progressive, 1/2") << picture("app13-multiple.jpg") << QSize(128, 80);
    QTest::newRow("cmyk, full") << picture("pil_sample_cmyk.jpg") << QSize(100, 100);
    QTest::newRow("png") << picture("hopper.png") << QSize(128, 128);
    QTest::newRow("gif") << picture("hopper.gif") << QSize(128, 128);
    QTest::newRow("bmp") << bmp << QSize(128, 128);
}

void TestThumbnail::readsEveryKindOfPicture() {
    QFETCH(QString, path);
    QFETCH(QSize, readSize);
    QImage read;
    QString error;
    QVERIFY2(Thumbnails::LoadForThumbnail(path, read, &error), qPrintable(error));
    QCOMPARE(read.size(), readSize);
    const QImage thumbnail = Thumbnails::Make(path, Face, &error);
    // Each picture here fills the thumbnail's centre, so pixel (40, 40) falls inside the picture
    // area.
    QCOMPARE(thumbnail.size(), QSize(80, 80));
    // The middle of the thumbnail is the picture, not the face colour.
    QVERIFY(thumbnail.pixelColor(40, 40) != Face);
}

void TestThumbnail::reportsDamagedFiles_data() {
    QTest::addColumn<QString>("path");
    // Writes the given bytes under the given name in the scratch folder and returns the path.
    const auto junk = [this](const QString &name, const QByteArray &bytes) {
        const QString path = m_scratch.filePath(name);
        WriteJunkFile(path, bytes);
        return path;
    };
    QTest::newRow("truncated jpeg") << picture("truncated_jpeg.jpg");
    // The bytes are a valid PNG under a .jpg name, and loading must still fail.
    QTest::newRow("png named .jpg") << junk("png.jpg", [] {
        QFile file(TestDataPath("pictures/hopper.png"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    QTest::newRow("text named .png") << junk("text.png", "not a picture at all");
    QTest::newRow("empty .bmp") << junk("empty.bmp", QByteArray());
    // This file is never created.
    QTest::newRow("missing") << m_scratch.filePath("gone.jpg");
}

void TestThumbnail::reportsDamagedFiles() {
    QFETCH(QString, path);
    QString error;
    // The read target starts as a non-null image. Only the return value, the error text and the
    // null result of Make are checked.
    QImage read(3, 3, QImage::Format_RGB32);
    QVERIFY(!Thumbnails::LoadForThumbnail(path, read, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(Thumbnails::Make(path, Face).isNull());
}

void TestThumbnail::showsPhotosUpright_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("upright");
    // Files 2 to 8 of each series are compared with file 1 of the same series.
    for (int n = 2; n <= 8; ++n) {
        QTest::newRow(qPrintable(QStringLiteral("Landscape_%1").arg(n)))
            << QStringLiteral("Landscape_%1.jpg").arg(n) << QStringLiteral("Landscape_1.jpg");
        QTest::newRow(qPrintable(QStringLiteral("Portrait_%1").arg(n)))
            << QStringLiteral("Portrait_%1.jpg").arg(n) << QStringLiteral("Portrait_1.jpg");
    }
}

// The same photo stored turned or mirrored gives the same thumbnail, and the whole picture the
// picture window shows stands the same way.
void TestThumbnail::showsPhotosUpright() {
    QFETCH(QString, file);
    QFETCH(QString, upright);
    const QImage shown = Thumbnails::Make(picture(file), Face);
    const QImage reference = Thumbnails::Make(picture(upright), Face);
    QVERIFY(!shown.isNull() && !reference.isNull());
    // The upright file's size gives the picture area. Only that area is compared, so the frame and
    // background cannot hide a difference.
    const QSize uprightSize = QImageReader(picture(upright)).size();
    const QRect inside = Thumbnails::PlacementFor(uprightSize).picture;
    const QImage a = shown.copy(inside);
    const QImage b = reference.copy(inside);
    const int same = largestDifference(quadrantColours(a), quadrantColours(b));
    QVERIFY2(same <= 16, qPrintable(QString::number(same)));
    // A copy turned 180° must differ by more than 16. This shows that the quadrants differ enough
    // for the equality check above to mean something.
    const int mirrored = largestDifference(quadrantColours(a.mirrored(true, true)),
                                           quadrantColours(b));
    QVERIFY2(mirrored > 16, qPrintable(QString::number(mirrored)));

    QImage full;
    QVERIFY(Thumbnails::LoadFullPicture(picture(file), full));
    // The full picture has the upright file's size, so a stored file turned a quarter turn comes
    // back with its width and height swapped.
    QCOMPARE(full.size(), uprightSize);
}

void TestThumbnail::batchHandsOverInRowOrder() {
    // The list mixes a good photo, a file that was never created, a truncated JPEG, a PNG and a
    // turned portrait photo.
    const QStringList paths = {picture("Landscape_1.jpg"), m_scratch.filePath("missing.jpg"),
                               picture("truncated_jpeg.jpg"), picture("hopper.png"),
                               picture("Portrait_6.jpg")};
    ThumbnailBatch batch;
    QList<int> order;
    QList<ThumbnailBatch::Result> results;
    // The test object is given as context, so results reach this thread and arrive while the wait
    // below runs the event loop.
    connect(&batch, &ThumbnailBatch::thumbnailReady, this,
            [&](int index, const ThumbnailBatch::Result &result) {
                order << index;
                results << result;
            });
    QSignalSpy finished(&batch, &ThumbnailBatch::finished);
    batch.start(paths, Face);
    QVERIFY(batch.isRunning());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
    QVERIFY(!batch.isRunning());
    QVERIFY(!results[0].thumbnail.isNull());
    // An absent file is marked missing. A damaged file is not marked missing but carries error
    // text and no thumbnail.
    QVERIFY(results[1].missing && results[1].thumbnail.isNull());
    QVERIFY(!results[2].missing && results[2].thumbnail.isNull() && !results[2].error.isEmpty());
    QVERIFY(!results[3].thumbnail.isNull());
    QCOMPARE(results[4].thumbnail.size(), QSize(80, 80));

    ThumbnailBatch empty;
    QSignalSpy emptyFinished(&empty, &ThumbnailBatch::finished);
    // An empty list still emits finished.
    empty.start({}, Face);
    QVERIFY(emptyFinished.wait(5000));
}

void TestThumbnail::restartedBatchDropsTheOldOne() {
    QStringList many;
    // Twelve full-size photos keep the first batch running when the second start call arrives.
    for (int i = 0; i < 12; ++i)
        many << picture("Landscape_1.jpg");
    ThumbnailBatch batch;
    QList<int> indexes;
    int blank = 0;
    connect(&batch, &ThumbnailBatch::thumbnailReady, this,
            [&](int index, const ThumbnailBatch::Result &result) {
                indexes << index;
                blank += result.missing ? 1 : 0;
            });
    QSignalSpy finished(&batch, &ThumbnailBatch::finished);
    batch.start(many, Face);
    batch.start({m_scratch.filePath("one-missing.png")}, Face);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    // Only the second batch's single result arrives, and finished fires once, so no result from
    // the first batch is delivered.
    QCOMPARE(indexes, QList<int>{0});
    QCOMPARE(blank, 1);
}

QTEST_MAIN(TestThumbnail)
#include "tst_thumbnail.moc"
