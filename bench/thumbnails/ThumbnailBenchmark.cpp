// thumbnails: 50 JPEG photographs of 12 megapixels (4000 x 3000, generated once into the
// registers folder) to 80 x 80 thumbnails.
//   ours: the thumbnail batch the pictures page rebuilds with (libjpeg at the smallest scale
//   that still covers the thumbnail, on the thread pool, handed over in row order), from the
//   start to the last thumbnail handed over.
//   reference: vipsthumbnail (libvips, also shrinking while it decodes) making 80-pixel
//   thumbnails of the same files in one run of the tool.
#include "harness/Stopwatch.h"
#include "harness/BenchRegistry.h"
#include "harness/Registers.h"

#include "core/imaging/JpegCodec.h"
#include "core/imaging/ThumbnailBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <chrono>

namespace {

// Times making 80 x 80 thumbnails of 50 large JPEGs, comparing ThumbnailBatch with vipsthumbnail.
// makePhotos reuses the photo files already on disk and generates only the ones missing, using
// five synthetic variants. ours starts the batch and runs a local event loop until the batch
// reports finished, counting each thumbnail that comes out at exactly 80 x 80. reference runs the
// tool once over all the paths into a temporary folder and counts the files it writes. setUp runs
// each side once, so a failure of either one stops the benchmark before timing.
constexpr int Photos = 50;
// Only five images are generated. Each is reused for ten of the files, each time at a different
// JPEG quality.
constexpr int Variants = 5;
// 4000 x 3000 pixels is 12,000,000 pixels.
constexpr QSize PhotoSize(4000, 3000);

// Something with the detail of a photograph, so that decoding costs what a camera's file costs:
// soft shapes of colour, scaled-up coarse noise for texture, and fine grain on every pixel.
QImage makePhoto(quint32 seed) {
    QRandomGenerator random(seed);
    // The noise image is one sixteenth of the photo on each side, 250 pixels wide.
    QImage coarse(PhotoSize / 16, QImage::Format_RGB32);
    for (int y = 0; y < coarse.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(coarse.scanLine(y));
        for (int x = 0; x < coarse.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    QImage photo(PhotoSize, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, PhotoSize.height());
    sky.setColorAt(0, QColor(90, 140, 210));
    sky.setColorAt(1, QColor(70, 110, 40));
    painter.fillRect(photo.rect(), sky);
    // The noise is scaled up smoothly at 35% opacity, which gives a soft texture instead of hard
    // blocks.
    painter.setOpacity(0.35);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(photo.rect(), coarse);
    painter.setOpacity(0.8);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sixty ellipses with widths from 100 to 999 and heights from 100 to 799. Their top-left
    // corners can fall anywhere, so some run past the edges.
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000u));
        painter.setPen(Qt::NoPen);
        const int w = 100 + int(random.bounded(900));
        const int h = 100 + int(random.bounded(700));
        painter.drawEllipse(int(random.bounded(PhotoSize.width())),
                            int(random.bounded(PhotoSize.height())), w, h);
    }
    painter.end();
    // The grain sequence is derived from the seed, so each variant gets different but repeatable
    // grain.
    quint32 grain = seed * 2654435761u + 1;
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            grain = grain * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, and subtracting 8 gives a change from -8 to 7, added
            // to every channel and clamped to 0 to 255.
            const int delta = int(grain >> 28) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + delta, 0, 255),
                           std::clamp(qGreen(p) + delta, 0, 255),
                           std::clamp(qBlue(p) + delta, 0, 255));
        }
    }
    return photo;
}

class ThumbnailBenchmark final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override {
        m_vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
        if (m_vips.isEmpty()) {
            *error = QStringLiteral("vipsthumbnail is not installed (Debian: libvips-tools)");
            return false;
        }
        // The folder name is fixed, so photos written by an earlier run are reused.
        if (!makePhotos(QDir(registers.folder()).absoluteFilePath(QStringLiteral("photos-12mp-v1")),
                        error))
            return false;
        // One run of each side warms the caches and checks that both produce all 50 thumbnails.
        return ours(error) && reference(error);
    }

    std::optional<double> ours(QString *error) override {
        ThumbnailBatch batch;
        int made = 0;
        QObject::connect(&batch, &ThumbnailBatch::thumbnailReady,
                         [&made](int, const ThumbnailBatch::Result &result) {
                             // Only results of exactly 80 x 80 count toward the 50 required.
                             if (result.thumbnail.size() == QSize(80, 80))
                                 ++made;
                         });
        // The batch reports through signals, so a local event loop runs until finished quits it.
        QEventLoop loop;
        QObject::connect(&batch, &ThumbnailBatch::finished, &loop, &QEventLoop::quit);
        const Clock::time_point start = Clock::now();
        batch.start(m_paths, QColor(240, 240, 240));
        loop.exec();
        const double seconds = secondsSince(start);
        if (made != Photos) {
            *error = QStringLiteral("ours made %1 thumbnails of %2").arg(made).arg(Photos);
            return std::nullopt;
        }
        return seconds;
    }

    std::optional<double> reference(QString *error) override {
        QTemporaryDir out;
        QProcess vips;
        const Clock::time_point start = Clock::now();
        // %s in the output pattern takes each input's base name, so the 50 inputs give 50 distinct
        // files.
        vips.start(m_vips, QStringList{QStringLiteral("-s"), QStringLiteral("80"),
                                       QStringLiteral("-o"), out.filePath(QStringLiteral("%s.jpg"))} +
                               m_paths);
        const bool ran = vips.waitForFinished(600000) && vips.exitStatus() == QProcess::NormalExit &&
                         vips.exitCode() == 0;
        const double seconds = secondsSince(start);
        // Success is judged by counting the files the tool wrote.
        const int made = int(QDir(out.path()).entryList(QDir::Files).size());
        if (!ran || made != Photos) {
            *error = QStringLiteral("vipsthumbnail made %1 thumbnails of %2: %3")
                         .arg(made)
                         .arg(Photos)
                         .arg(QString::fromLocal8Bit(vips.readAllStandardError()));
            return std::nullopt;
        }
        return seconds;
    }

    void explain(QTextStream &out) override {
        JpegInfo info;
        // Reports the size of the first photo, the decode scale chosen for an 80-pixel target and
        // the thread count, followed by one ours run that prints -1 on failure.
        if (!m_paths.isEmpty() && ReadJpegInfo(m_paths.first(), info))
            out << "photos: " << m_paths.size() << " of " << info.width << "x" << info.height
                << ", decoded at 1/" << ChooseScaleDenominator(info.width, info.height, 80)
                << " on " << QThread::idealThreadCount() << " threads\n";
        QString error;
        const std::optional<double> seconds = ours(&error);
        out << "ours: " << (seconds ? *seconds : -1.0) << " s\n";
    }

private:
    // Files are named photo-00 to photo-49. m_paths always receives all 50, whether each file is
    // new or reused.
    bool makePhotos(const QString &folder, QString *error) {
        QDir().mkpath(folder);
        m_paths.clear();
        QList<QImage> variants;
        for (int i = 0; i < Photos; ++i) {
            const QString path = QDir(folder).filePath(
                QStringLiteral("photo-%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            m_paths << path;
            // A non-empty file from an earlier run is kept, so the generation cost is paid only
            // once.
            if (QFileInfo(path).size() > 0)
                continue;
            // The variants are built only when the first missing file needs one.
            if (variants.isEmpty())
                for (int v = 0; v < Variants; ++v)
                    variants << makePhoto(quint32(v + 1));
            // Each file its own: a variant at a quality of its own.
            if (!EncodeJpeg(variants[i % Variants], path, 85 + i % 10, error))
                return false;
        }
        return true;
    }

    QString m_vips;
    QStringList m_paths;
};

} // namespace

// Factory returning the benchmark as the PairedBenchmark interface.
std::unique_ptr<PairedBenchmark> CreateThumbnailsBenchmark() {
    return std::make_unique<ThumbnailBenchmark>();
}
