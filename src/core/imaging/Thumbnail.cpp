/*
 * Reads picture files the right way up and draws them into fixed-size bevelled thumbnails. load
 * picks the decoder by file extension: JPEG goes to DecodeJpegUpright, and anything else goes to a
 * Qt image reader. Both can be given a box side so that large pictures are read already shrunk.
 * PlacementFor works out where the picture and its sunken frame go, DrawBevel draws both frames,
 * and Draw puts the pieces together. Make chains LoadForThumbnail and Draw.
 */
#include "core/imaging/Thumbnail.h"

#include "core/imaging/JpegCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace Thumbnails {

namespace {

const QColor Light(255, 255, 255);
const QColor Shadow(128, 128, 128);

// Always returns false, so a caller can set the error and fail in one return statement.
bool fail(QString *error, const QString &message) {
    if (error)
        *error = message;
    return false;
}

// Qt's readers know the format from the content; the reader turns pictures by their Exif
// orientation too. `box` > 0 asks a reader that can shrink while reading to do so.
bool loadThroughQt(const QString &path, int box, QImage &picture, QString *error) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Qt shrinks only down to four times the box, leaving the area-averaging scale in Draw to do
    // the rest. For example, with box 80, a 1000 x 800 picture is read at 320 x 256, while a 300 x
    // 200 one is read whole.
    if (box > 0 && size.isValid() && std::max(size.width(), size.height()) > 4 * box &&
        reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(size.scaled(4 * box, 4 * box, Qt::KeepAspectRatio));
    QImage read;
    if (!reader.read(&read) || read.isNull())
        return fail(error, QCoreApplication::translate("Thumbnails", "%1：%2")
                               .arg(QDir::toNativeSeparators(path), reader.errorString()));
    // picture is assigned only on success, so a failed read leaves the caller's image as it was.
    picture = read;
    return true;
}

bool load(const QString &path, int box, QImage &picture, QString *error) {
    if (IsJpegFile(path))
        return DecodeJpegUpright(path, picture, box, error);
    return loadThroughQt(path, box, picture, error);
}

} // namespace

Placement PlacementFor(const QSize &pictureSize) {
    // Clamping to 1 keeps a null or empty size from dividing by zero below.
    const int width = std::max(pictureSize.width(), 1);
    const int height = std::max(pictureSize.height(), 1);
    // Square pictures take this branch. Example: 300 x 600 gives w 32 and d 16, so the picture is
    // 32 x 63 at (24, 8) and the frame runs from (23, 7) to (56, 71).
    if (height >= width) {
        const int w = width * Box / height;
        const int d = (Box - w) / 2;
        return {QRect(8 + d, 8, w, Box - 1), QRect(QPoint(7 + d, 7), QPoint(7 + d + w + 1, 7 + Box))};
    }
    const int h = height * Box / width;
    const int d = (Box - h) / 2;
    return {QRect(8, 8 + d, Box - 1, h), QRect(QPoint(7, 7 + d), QPoint(7 + Box, 7 + d + h + 1))};
}

void DrawBevel(QPainter &painter, int x, int y, int width, int height, Bevel style) {
    const QColor topLeft = style == Bevel::Raised ? Light : Shadow;
    const QColor bottomRight = style == Bevel::Raised ? Shadow : Light;
    const int right = x + width;
    const int bottom = y + height;
    painter.save();
    // With antialiasing off, each 1-pixel line covers whole pixels instead of blending into two
    // rows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(topLeft);
    painter.drawLine(x, y, right, y);
    painter.drawLine(x, y, x, bottom);
    painter.setPen(bottomRight);
    painter.drawLine(x, bottom, right, bottom);
    painter.drawLine(right, y, right, bottom);
    painter.restore();
}

QImage Draw(const QImage &picture, const QColor &face) {
    QImage thumbnail(Side, Side, QImage::Format_RGB32);
    thumbnail.fill(face);
    QPainter painter(&thumbnail);
    // Passing Side - 1 makes the far ends land on pixel 79, the last row and column.
    DrawBevel(painter, 0, 0, Side - 1, Side - 1, Bevel::Raised);
    if (!picture.isNull()) {
        const Placement place = PlacementFor(picture.size());
        // DrawBevel draws both ends, so passing width() - 1 makes it stop on frame.right() and
        // frame.bottom().
        DrawBevel(painter, place.frame.left(), place.frame.top(), place.frame.width() - 1,
                  place.frame.height() - 1, Bevel::Sunken);
        // An area-averaging shrink: a photo reduced this far by sampling alone would shimmer.
        painter.drawImage(place.picture.topLeft(),
                          picture.scaled(place.picture.size(), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
    }
    painter.end();
    return thumbnail;
}

bool LoadForThumbnail(const QString &path, QImage &picture, QString *error) {
    return load(path, Side, picture, error);
}

QImage Make(const QString &path, const QColor &face, QString *error) {
    QImage picture;
    if (!LoadForThumbnail(path, picture, error))
        return {};
    return Draw(picture, face);
}

bool LoadFullPicture(const QString &path, QImage &picture, QString *error) {
    // A box of 0 means full size on both paths: DecodeJpegUpright skips scaling, and loadThroughQt
    // never sets a scaled size.
    return load(path, 0, picture, error);
}

} // namespace Thumbnails
