#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// The thumbnails of an item's pictures: 80 x 80 pixels, a raised frame round the edge, and the
// picture stretched to 63 pixels along its longer side inside a sunken frame, centred in the
// box that starts at (8, 8).
namespace Thumbnails {

inline constexpr int Side = 80;
// The sides the drawing is worked out on: the longer side of the picture becomes Box - 1.
inline constexpr int Box = 64;

// Where a picture of `pictureSize` goes: the rectangle it is stretched into and the sunken frame
// round it (frame.right() and frame.bottom() are the frame's last lines). Sides are worked out
// with integer division as the register always has: 640 x 480 is drawn 63 x 48 at (8, 16),
// 100 x 100 is drawn 64 x 63 at (8, 8).
struct Placement {
    QRect picture;
    QRect frame;
};
Placement PlacementFor(const QSize &pictureSize);

// The raised (style 1: light top and left, grey bottom and right) or sunken (style 2: the
// other way round) outline from (x, y) to (x + width, y + height), both ends drawn.
enum class Bevel { Raised = 1, Sunken = 2 };
void DrawBevel(QPainter &painter, int x, int y, int width, int height, Bevel style);

// The thumbnail of a decoded picture on the button-face colour `face`, in 24-bit colour.
QImage Draw(const QImage &picture, const QColor &face);

// Reads the picture at `path` only as large as a thumbnail needs, the right way up: JPEG files
// (by extension) through libjpeg at a reduced scale, anything else through Qt's image readers
// (PNG, GIF, BMP and the rest). False, with *error saying why, when the file cannot be read or
// is damaged.
bool LoadForThumbnail(const QString &path, QImage &picture, QString *error = nullptr);

// Both steps at once; a null image (and *error) when the file cannot be read.
QImage Make(const QString &path, const QColor &face, QString *error = nullptr);

// The whole picture, the right way up, as the picture window shows it.
bool LoadFullPicture(const QString &path, QImage &picture, QString *error = nullptr);

} // namespace Thumbnails
