/*
 * Draws a report template on a graphics scene whose unit is the millimetre, and turns mouse and
 * key edits back into document changes. On each `changed` signal, DesignerScene throws its items
 * away and builds them again from DesignerDocument: one page item, one item per band, and one item
 * per object, parented to its band. stackBands puts the bands one under another, each below its
 * title strip. Objects snap to whole millimetres when moved or resized by their handles, and a
 * band's height follows a drag of its lower edge. On mouse release the scene writes every band
 * height and object geometry into one document change; selection is mirrored both ways, with
 * `m_syncing` stopping echoes. DesignerView sets the millimetre-to-pixel transform, zoom,
 * arrow-key nudges and Shift-as-Control for mouse selection.
 */
#include "gui/reports/DesignerScene.h"

#include <QCursor>
#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>

#include <cmath>

namespace {

// Side of a resize handle square; handleAt also accepts 0.2 mm beyond its half-side, so a press
// within 1.2 mm of a handle centre grabs it.
constexpr double handleSize = 2;  // mm
// onLowerEdge accepts from this far above the lower edge down to 0.5 mm below it.
constexpr double edgeGrip = 1.2;  // mm above a band's lower edge that drags its height
constexpr double minimumSide = 1; // mm, the smallest box a resize leaves
constexpr double textUnits = 10;  // text is laid out in tenths of a millimetre: fonts need pixels

// The grid is whole millimetres: 12.4 becomes 12 and 12.6 becomes 13; std::round sends halves away
// from zero. Moves, resizes and band heights all go through here.
double snapped(double mm) {
    return std::round(mm);
}

// Numbered clockwise from the top-left, so a loop from TopLeft to Left visits all eight handles;
// NoHandle means nothing is grabbed.
enum Handle { NoHandle = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// Left and any other value fall to the default: the middle of the left side.
QPointF handleCentre(const QRectF &rect, int handle) {
    switch (handle) {
    case TopLeft:
        return rect.topLeft();
    case Top:
        return {rect.center().x(), rect.top()};
    case TopRight:
        return rect.topRight();
    case Right:
        return {rect.right(), rect.center().y()};
    case BottomRight:
        return rect.bottomRight();
    case Bottom:
        return {rect.center().x(), rect.bottom()};
    case BottomLeft:
        return rect.bottomLeft();
    default:
        return {rect.left(), rect.center().y()};
    }
}

// Opposite corners share one diagonal cursor; Left, Right and any other value get the horizontal
// cursor.
Qt::CursorShape handleCursor(int handle) {
    switch (handle) {
    case TopLeft:
    case BottomRight:
        return Qt::SizeFDiagCursor;
    case TopRight:
    case BottomLeft:
        return Qt::SizeBDiagCursor;
    case Top:
    case Bottom:
        return Qt::SizeVerCursor;
    default:
        return Qt::SizeHorCursor;
    }
}

// Flat caps end a line exactly at its end points instead of half a pen width beyond. Width is in
// millimetres; width 0 gives Qt's cosmetic one-pixel pen.
QPen millimetrePen(const QColor &color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Each side is drawn by itself so any subset of the four can be framed; nothing is drawn when no
// side is set.
void paintFrame(QPainter *painter, const QRectF &rect, const ReportFrame &frame) {
    if (!frame.any())
        return;
    painter->setPen(millimetrePen(frame.color, frame.width));
    if (frame.left)
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    if (frame.top)
        painter->drawLine(rect.topLeft(), rect.topRight());
    if (frame.right)
        painter->drawLine(rect.topRight(), rect.bottomRight());
    if (frame.bottom)
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

// Text at its printed size: the painter works in millimetres, a font in whole pixels, so the
// text is laid out in tenths of a millimetre.
void paintText(QPainter *painter, const QRectF &rect, const QString &text, const ReportFont &font,
               Qt::Alignment alignment, bool wordWrap, const QColor &color) {
    // save/restore keeps the scale, font and pen from reaching later painting by the same item.
    painter->save();
    painter->scale(1 / textUnits, 1 / textUnits);
    QFont shown(font.family);
    // Points become millimetres (×25.4/72), then tenths. Example: 10 pt is 3.528 mm, 35.28 tenths,
    // rounded to 35 pixels, which the 1/10 scale draws 3.5 mm high. The floor of 1 keeps the pixel
    // size positive for tiny fonts.
    shown.setPixelSize(std::max(1, int(std::lround(font.pointSize * 25.4 / 72 * textUnits))));
    shown.setBold(font.bold);
    shown.setItalic(font.italic);
    shown.setUnderline(font.underline);
    painter->setFont(shown);
    painter->setPen(color);
    // The target rectangle is scaled up by the same factor the painter was scaled down, so the
    // text lands in the millimetre rectangle the caller gave.
    const QRectF scaled(rect.topLeft() * textUnits, rect.size() * textUnits);
    painter->drawText(scaled, int(alignment) | (wordWrap ? Qt::TextWordWrap : 0), text);
    painter->restore();
}

void paintPlaceholder(QPainter *painter, const QRectF &rect, const QString &caption,
                      const QString &expression) {
    painter->fillRect(rect, QColor(238, 238, 238));
    painter->setPen(millimetrePen(QColor(150, 150, 150), 0.2));
    painter->drawRect(rect);
    paintText(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5),
              expression.isEmpty() ? caption : caption + QLatin1Char('\n') + expression,
              ReportFont{QStringLiteral("Arial"), 7}, Qt::AlignCenter, true, QColor(90, 90, 90));
}

void paintBarcodePlaceholder(QPainter *painter, const QRectF &rect, const ReportObject &object) {
    painter->fillRect(rect, Qt::white);
    const bool qr = object.barcodeKind == BarcodeKind::QrCode;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(60, 60, 60));
    if (qr) {
        // Three squares, each a quarter... rather, side/2 = 0.225 of the shorter side, sit in the
        // top-left, top-right and bottom-left corners; the top-right one starts side/2 from the
        // right edge so it touches it.
        const double side = std::min(rect.width(), rect.height()) * 0.45;
        for (const QPointF corner : {rect.topLeft(), QPointF(rect.right() - side / 2, rect.top()),
                                     QPointF(rect.left(), rect.bottom() - side / 2)})
            painter->drawRect(QRectF(corner, QSizeF(side / 2, side / 2)));
    } else {
        // Bars of a few widths, enough to tell a barcode from a picture at a glance.
        const double widths[] = {0.6, 0.3, 0.3, 0.9, 0.3, 0.6};
        // Bars start 0.5 mm in and stop once x is within 1 mm of the right edge. Each bar advances
        // x by twice its width plus 0.2 mm, cycling through the six widths: the first 0.6 mm bar
        // moves the next start 1.4 mm on.
        double x = rect.left() + 0.5;
        for (int i = 0; x < rect.right() - 1; ++i) {
            const double width = widths[i % 6];
            painter->drawRect(QRectF(x, rect.top() + 0.5, width, rect.height() * 0.55));
            x += width * 2 + 0.2;
        }
    }
    painter->setBrush(Qt::NoBrush);
    const QString caption = qr ? QStringLiteral("QR") : QStringLiteral("Code 128");
    // The QR caption sits at the bottom of the whole box; the bar caption uses only the lower 45%
    // left under the bars.
    const QRectF label = qr ? rect : rect.adjusted(0, rect.height() * 0.55, 0, 0);
    paintText(painter, label, caption + QLatin1Char(' ') + object.text,
              ReportFont{QStringLiteral("Arial"), 6}, Qt::AlignHCenter | Qt::AlignBottom, true,
              QColor(40, 40, 40));
}

} // namespace

// ---------------------------------------------------------------------------------------------

class DesignerObjectItem final : public QGraphicsItem {
public:
    // The band is the parent item, so pos is in band coordinates. setPos runs before the flags are
    // set, so the stored position is placed as is, without itemChange's snapping. m_object is a
    // copy used only for painting; m_size carries live resizes.
    DesignerObjectItem(ObjectRef ref, const ReportObject &object, QGraphicsItem *band)
        : QGraphicsItem(band), m_ref(ref), m_object(object), m_size(object.geometry.size()) {
        setPos(object.geometry.topLeft());
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
        setAcceptHoverEvents(true);
    }

    ObjectRef ref() const { return m_ref; }
    // The geometry in band coordinates that commitGeometry writes back into the template.
    QRectF geometry() const { return {pos(), m_size}; }
    bool isLine() const { return m_object.kind == ReportObjectKind::Line; }

    // Grows by half a handle plus 0.5 mm so handles centred on the edges and pen strokes stay
    // inside the repainted area.
    QRectF boundingRect() const override {
        const double out = handleSize / 2 + 0.5;
        return QRectF(QPointF(), m_size).adjusted(-out, -out, out, out);
    }

    // Also used by the view's rubber band (IntersectsItemShape), so a flat line is caught within a
    // millimetre of it.
    QPainterPath shape() const override {
        // A thin line is grabbed a millimetre either side.
        QPainterPath path;
        path.addRect(QRectF(QPointF(), m_size).adjusted(-1, -1, 1, 1));
        return path;
    }

    // Painting is in item coordinates: the origin is the object's top-left and units are
    // millimetres.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
        const QRectF rect(QPointF(), m_size);
        switch (m_object.kind) {
        case ReportObjectKind::Text:
            if (m_object.fillColor.isValid())
                painter->fillRect(rect, m_object.fillColor);
            paintText(painter, rect, m_object.text, m_object.font, m_object.alignment,
                      m_object.wordWrap, m_object.textColor);
            paintFrame(painter, rect, m_object.frame);
            if (!m_object.frame.any()) {
                // Where an unframed text ends is shown faintly; it does not print.
                painter->setPen(millimetrePen(QColor(200, 200, 200), 0));
                painter->drawRect(rect);
            }
            break;
        case ReportObjectKind::Line:
            // A line runs along its box's diagonal from top-left to bottom-right; a box of zero
            // height gives a horizontal line. Colour comes from the frame, width from lineWidth.
            painter->setPen(millimetrePen(m_object.frame.color, m_object.lineWidth));
            painter->drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case ReportObjectKind::Rectangle:
            if (m_object.fillColor.isValid())
                painter->fillRect(rect, m_object.fillColor);
            paintFrame(painter, rect, m_object.frame);
            break;
        case ReportObjectKind::Picture:
            paintPlaceholder(painter, rect, QObject::tr("图片"), m_object.text);
            paintFrame(painter, rect, m_object.frame);
            break;
        case ReportObjectKind::Barcode:
            paintBarcodePlaceholder(painter, rect, m_object);
            paintFrame(painter, rect, m_object.frame);
            break;
        }
        // Drawn last so the selection outline and handles sit over the content.
        if (isSelected())
            paintSelection(painter, rect);
    }

protected:
    // Each drag step lands here (ItemSendsGeometryChanges). The proposed top-left is rounded to
    // whole millimetres, passed with the current size and the band column size to keptInside, and
    // only the result's top-left is used. Example: a wanted (12.4, 30.6) becomes (12, 31) before
    // that check. Items without a parent skip it.
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override {
        if (change == ItemPositionChange && parentItem()) {
            const QPointF wanted = value.toPointF();
            QRectF moved(QPointF(snapped(wanted.x()), snapped(wanted.y())), m_size);
            return DesignerGeometry::keptInside(moved, bandSize()).topLeft();
        }
        return QGraphicsItem::itemChange(change, value);
    }

    // Only a left press can grab a handle; any other press, or one off the handles, goes to the
    // base class, which selects and starts a move. The start geometry is kept so every move step
    // resizes from it rather than from the last step.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override {
        m_handle = event->button() == Qt::LeftButton ? handleAt(event->pos()) : NoHandle;
        if (m_handle == NoHandle) {
            QGraphicsItem::mousePressEvent(event);
            return;
        }
        m_resizeStart = geometry();
        event->accept();
    }

    // During a handle drag the base class is bypassed, so the item does not also move as a whole.
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override {
        if (m_handle == NoHandle) {
            QGraphicsItem::mouseMoveEvent(event);
            return;
        }
        // From the scene position: the item moves under the mouse while its left or top is dragged.
        resizeTo(parentItem()->mapFromScene(event->scenePos()));
    }

    // A handle release is accepted here and not passed on; the scene's own release handler then
    // commits the new geometry.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override {
        if (m_handle != NoHandle) {
            m_handle = NoHandle;
            event->accept();
            return;
        }
        QGraphicsItem::mouseReleaseEvent(event);
    }

    // The move cursor over the body, a resize cursor over a handle; handles exist only while this
    // is the sole selected item.
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override {
        const int handle = handleAt(event->pos());
        if (handle == NoHandle)
            setCursor(Qt::SizeAllCursor);
        else
            setCursor(handleCursor(handle));
    }

private:
    QSizeF bandSize() const;

    // With two or more items selected there are no handles, so only a single object can be resized
    // by mouse.
    bool showsHandles() const {
        return isSelected() && scene() && scene()->selectedItems().size() == 1;
    }

    // The point is in item coordinates. The first handle in clockwise order whose square contains
    // it wins, so on a tiny box corners beat side midpoints: on a 1 mm box, (0.3, 0) hits TopLeft
    // at (0, 0) before Top at (0.5, 0).
    int handleAt(const QPointF &point) const {
        if (!showsHandles())
            return NoHandle;
        const QRectF rect(QPointF(), m_size);
        for (int handle = TopLeft; handle <= Left; ++handle) {
            const QPointF centre = handleCentre(rect, handle);
            if (std::abs(point.x() - centre.x()) <= handleSize / 2 + 0.2 &&
                std::abs(point.y() - centre.y()) <= handleSize / 2 + 0.2)
                return handle;
        }
        return NoHandle;
    }

    // Moves the dragged sides to the grid line nearest the mouse, inside the band; a box keeps
    // a millimetre each way, a line may become flat.
    void resizeTo(const QPointF &inBand) {
        // The mouse is snapped, clamped to the band column, and moves only the sides of the
        // grabbed handle; the moved side stays at least `minimum` from the opposite one. Example:
        // start 10..30 wide, drag Right to x 8.6 → 9, max(9, 10 + 1) = 11, width 1.
        QRectF rect = m_resizeStart;
        const QSizeF band = bandSize();
        const double minimum = isLine() ? 0 : minimumSide;
        const double x = std::clamp(snapped(inBand.x()), 0.0, band.width());
        const double y = std::clamp(snapped(inBand.y()), 0.0, band.height());
        if (m_handle == TopLeft || m_handle == Left || m_handle == BottomLeft)
            rect.setLeft(std::min(x, rect.right() - minimum));
        if (m_handle == TopRight || m_handle == Right || m_handle == BottomRight)
            rect.setRight(std::max(x, rect.left() + minimum));
        if (m_handle == TopLeft || m_handle == Top || m_handle == TopRight)
            rect.setTop(std::min(y, rect.bottom() - minimum));
        if (m_handle == BottomLeft || m_handle == Bottom || m_handle == BottomRight)
            rect.setBottom(std::max(y, rect.top() + minimum));
        // Must precede the size change, because boundingRect is computed from m_size.
        prepareGeometryChange();
        m_size = rect.size();
        // Straight to the position: itemChange would snap and keep the old size inside.
        setFlag(ItemSendsGeometryChanges, false);
        // The flag is switched back on so later moves snap and stay inside again.
        setPos(rect.topLeft());
        setFlag(ItemSendsGeometryChanges, true);
    }

    // Every selected item gets a dashed cosmetic outline; the white handle squares are added only
    // when it is the sole selection.
    void paintSelection(QPainter *painter, const QRectF &rect) const {
        QPen dashed(QColor(30, 100, 220), 0, Qt::DashLine);
        painter->setPen(dashed);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
        if (!showsHandles())
            return;
        painter->setPen(millimetrePen(QColor(30, 100, 220), 0));
        painter->setBrush(Qt::white);
        for (int handle = TopLeft; handle <= Left; ++handle) {
            const QPointF centre = handleCentre(rect, handle);
            painter->drawRect(QRectF(centre - QPointF(handleSize / 2, handleSize / 2),
                                     QSizeF(handleSize, handleSize)));
        }
    }

    // Band index and object index into the template, used to write geometry back and to match the
    // document's selection.
    ObjectRef m_ref;
    ReportObject m_object;
    QSizeF m_size;
    // Set from press to release of a handle drag; NoHandle otherwise.
    int m_handle = NoHandle;
    QRectF m_resizeStart;
};

// ---------------------------------------------------------------------------------------------

class DesignerBandItem final : public QGraphicsItem {
public:
    // A top-level item positioned by stackBands. m_height starts from the band and follows an edge
    // drag without touching m_band, so height() is the live value. fullWidth spans the page
    // between margins; columnWidth bounds the objects.
    DesignerBandItem(int index, const ReportBand &band, double fullWidth, double columnWidth,
                     DesignerScene *scene)
        : m_index(index), m_band(band), m_fullWidth(fullWidth), m_columnWidth(columnWidth),
          m_height(band.height), m_scene(scene) {
        setAcceptHoverEvents(true);
    }

    int index() const { return m_index; }
    double height() const { return m_height; }
    // The area objects are kept inside: one column wide, the live band height tall.
    QSizeF columnSize() const { return {m_columnWidth, m_height}; }
    QRectF area() const { return {0, 0, m_fullWidth, m_height}; }

    // Covers the title strip above y = 0 and 0.5 mm below the band for the edge grip and border.
    QRectF boundingRect() const override {
        return QRectF(0, -DesignerScene::stripHeight, m_fullWidth,
                      DesignerScene::stripHeight + m_height + 0.5);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
        // The current band is read from the document at each paint, which is why showSelection
        // updates every band.
        const bool current = m_scene->document()->currentBand() == m_index;
        const QRectF strip(0, -DesignerScene::stripHeight, m_fullWidth, DesignerScene::stripHeight);
        painter->fillRect(strip, current ? QColor(255, 214, 140) : QColor(226, 232, 240));
        // Kind caption, then data set, then group expression for group headers only, then the name
        // in parentheses.
        QString title = BandKindCaption(m_band.kind);
        if (!m_band.dataSet.isEmpty())
            title += QStringLiteral("：") + m_band.dataSet;
        if (m_band.kind == ReportBandKind::GroupHeader && !m_band.groupExpression.isEmpty())
            title += QStringLiteral("：") + m_band.groupExpression;
        if (!m_band.name.isEmpty())
            title += QStringLiteral("  (") + m_band.name + QLatin1Char(')');
        paintText(painter, strip.adjusted(1, 0, -1, 0), title,
                  ReportFont{QStringLiteral("Arial"), 8}, Qt::AlignLeft | Qt::AlignVCenter, false,
                  QColor(50, 50, 50));

        painter->setPen(QPen(QColor(170, 180, 195), 0, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(area());
        // Two lines per column break mark the gap: with column width 60 and gap 5, three columns
        // give lines at 60 and 65, then 125 and 130.
        if (m_band.columns > 1) {
            // Objects are laid out in the first column; the others repeat it.
            painter->setPen(QPen(QColor(200, 140, 60), 0, Qt::DotLine));
            for (int column = 1; column < m_band.columns; ++column) {
                const double x = column * (m_columnWidth + m_band.columnGap);
                painter->drawLine(QPointF(x - m_band.columnGap, 0),
                                  QPointF(x - m_band.columnGap, m_height));
                painter->drawLine(QPointF(x, 0), QPointF(x, m_height));
            }
        }
    }

protected:
    // The vertical-resize cursor shows from 1.2 mm above the lower edge to 0.5 mm below it.
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override {
        setCursor(onLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }

    // Non-left presses are ignored so they reach other handlers. A left press makes this the
    // current band with no objects selected; presses on the title strip or lower edge stay
    // accepted here.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        m_scene->document()->select({}, m_index);
        m_dragging = onLowerEdge(event->pos());
        // A press on the band's area is left to the view, which starts a rubber band.
        if (!m_dragging && event->pos().y() >= 0)
            event->ignore();
    }

    // The height follows the mouse, snapped, never below the band's content height or 1 mm. Equal
    // heights return early; otherwise the bands are restacked at once so those below follow the
    // drag.
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override {
        if (!m_dragging)
            return;
        const double lowest = std::max(minimumSide, DesignerGeometry::contentHeight(m_band));
        const double height = std::max(lowest, snapped(event->pos().y()));
        if (height == m_height)
            return;
        prepareGeometryChange();
        m_height = height;
        m_scene->stackBands();
    }

    // The new height is not written here; the scene's release handler commits it after this runs.
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override { m_dragging = false; }

private:
    bool onLowerEdge(const QPointF &point) const {
        return point.y() >= m_height - edgeGrip && point.y() <= m_height + 0.5;
    }

    int m_index;
    ReportBand m_band;
    double m_fullWidth;
    double m_columnWidth;
    double m_height;
    DesignerScene *m_scene;
    bool m_dragging = false;
};

// Object items are only ever created as children of band items in rebuild, which the cast relies
// on.
QSizeF DesignerObjectItem::bandSize() const {
    return static_cast<const DesignerBandItem *>(parentItem())->columnSize();
}

// ---------------------------------------------------------------------------------------------

class DesignerPageItem final : public QGraphicsRectItem {
public:
    DesignerPageItem(const ReportPageSetup &page) : m_page(page) {
        setPen(QPen(QColor(120, 120, 120), 0));
        setBrush(Qt::white);
        // Below the bands and objects so the grid never covers them.
        setZValue(-1);
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
               QWidget *widget) override {
        QGraphicsRectItem::paint(painter, option, widget);
        const QRectF page = rect();
        // Pixels per scene unit, i.e. per millimetre. At 96 dpi and zoom 1 that is about 3.78, so
        // the step is 5; every tenth millimetre is darker.
        const double pixelsPerMm = option->levelOfDetailFromTransform(painter->worldTransform());
        // Millimetre lines only where they are at least four pixels apart.
        const int step = pixelsPerMm >= 4 ? 1 : 5;
        for (int mm = step; mm < page.width(); mm += step) {
            painter->setPen(QPen(mm % 10 == 0 ? QColor(222, 228, 236) : QColor(242, 244, 247), 0));
            painter->drawLine(QPointF(mm, 0), QPointF(mm, page.height()));
        }
        for (int mm = step; mm < page.height(); mm += step) {
            painter->setPen(QPen(mm % 10 == 0 ? QColor(222, 228, 236) : QColor(242, 244, 247), 0));
            painter->drawLine(QPointF(0, mm), QPointF(page.width(), mm));
        }
        const QMarginsF &margins = m_page.margins;
        painter->setPen(QPen(QColor(90, 150, 220), 0, Qt::DashLine));
        // The printable area inside the margins, dashed.
        painter->drawRect(page.marginsRemoved(margins));
    }

private:
    ReportPageSetup m_page;
};

// ---------------------------------------------------------------------------------------------

DesignerScene::DesignerScene(DesignerDocument *document, QObject *parent)
    : QGraphicsScene(parent), m_document(document) {
    // Document changes rebuild the items, document selection is shown on them, and selection made
    // on the scene goes back to the document.
    setBackgroundBrush(QColor(150, 156, 166));
    connect(m_document, &DesignerDocument::changed, this, &DesignerScene::rebuild);
    connect(m_document, &DesignerDocument::selectionChanged, this, &DesignerScene::showSelection);
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::takeSelection);
    rebuild();
}

DesignerScene::~DesignerScene() {
    // The items go while this is still a scene: their deselection is not a user's choice.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::takeSelection);
    clear();
}

// The whole item tree is built anew on every change, including a new page item since clear deletes
// the old one. m_syncing holds back takeSelection while items vanish and appear; showSelection
// then applies the document's selection once.
void DesignerScene::rebuild() {
    m_syncing = true;
    clear();
    m_bands.clear();
    const ReportTemplate &report = m_document->report();
    m_page = new DesignerPageItem(report.page);
    addItem(m_page);
    const QSizeF page = report.page.pageSize();
    // The band width is kept at least 1 mm even if the margins leave nothing.
    const double fullWidth =
        page.width() - report.page.margins.left() - report.page.margins.right();
    for (int index = 0; index < report.bands.size(); ++index) {
        const ReportBand &band = report.bands[index];
        auto *item =
            new DesignerBandItem(index, band, std::max(1.0, fullWidth),
                                 DesignerGeometry::bandSize(report.page, band).width(), this);
        addItem(item);
        m_bands << item;
        for (int object = 0; object < band.objects.size(); ++object)
            new DesignerObjectItem({index, object}, band.objects[object], item);
    }
    stackBands();
    m_syncing = false;
    showSelection();
}

// From the top margin, each band in stacking order gets a strip and then its body, using the
// items' live heights. With a top margin of 10 and bands 20 and 30 tall, they start at 10 + strip
// and 30 + 2 × strip. The page grows when the bands overrun it.
void DesignerScene::stackBands() {
    const ReportTemplate &report = m_document->report();
    double y = report.page.margins.top();
    for (int index : DesignerGeometry::stackingOrder(report)) {
        if (index >= m_bands.size())
            continue;
        y += stripHeight;
        m_bands[index]->setPos(report.page.margins.left(), y);
        y += m_bands[index]->height();
    }
    const QSizeF page = report.page.pageSize();
    m_page->setRect(0, 0, page.width(), std::max(page.height(), y + report.page.margins.bottom()));
    // A 10 mm grey border around the page stays scrollable.
    setSceneRect(m_page->rect().adjusted(-10, -10, 10, 10));
}

// Scene rectangle of an object; empty when the band index is out of range or no child carries the
// reference.
QRectF DesignerScene::objectRect(ObjectRef ref) const {
    if (ref.band < 0 || ref.band >= m_bands.size())
        return {};
    for (QGraphicsItem *child : m_bands[ref.band]->childItems()) {
        auto *item = static_cast<DesignerObjectItem *>(child);
        if (item->ref() == ref)
            return m_bands[ref.band]->mapRectToScene(item->geometry());
    }
    return {};
}

QRectF DesignerScene::bandRect(int band) const {
    if (band < 0 || band >= m_bands.size())
        return {};
    return m_bands[band]->mapRectToScene(m_bands[band]->area());
}

// Setting selection on items emits selectionChanged; the guard stops takeSelection from sending it
// back to the document.
void DesignerScene::showSelection() {
    if (m_syncing)
        return;
    m_syncing = true;
    const QList<ObjectRef> selected = m_document->selectedObjects();
    for (DesignerBandItem *band : std::as_const(m_bands)) {
        for (QGraphicsItem *child : band->childItems()) {
            auto *item = static_cast<DesignerObjectItem *>(child);
            item->setSelected(selected.contains(item->ref()));
        }
        band->update();
    }
    m_syncing = false;
}

// Only object items are selectable, so every selected item is cast to one. An empty selection
// keeps the current band; a non-empty one passes -1 for the band.
void DesignerScene::takeSelection() {
    if (m_syncing)
        return;
    QList<ObjectRef> refs;
    for (QGraphicsItem *item : selectedItems())
        refs << static_cast<DesignerObjectItem *>(item)->ref();
    m_document->select(refs, refs.isEmpty() ? m_document->currentBand() : -1);
}

// Copies the template, overwrites every band height and object geometry from the items, and
// submits it as one step. The caption is the resize one if any object's size differs, otherwise
// the move one.
void DesignerScene::commitGeometry() {
    const ReportTemplate &report = m_document->report();
    ReportTemplate changed = report;
    bool resized = false;
    for (DesignerBandItem *band : std::as_const(m_bands)) {
        changed.bands[band->index()].height = band->height();
        for (QGraphicsItem *child : band->childItems()) {
            auto *item = static_cast<DesignerObjectItem *>(child);
            QRectF &geometry = changed.bands[item->ref().band].objects[item->ref().object].geometry;
            resized = resized || geometry.size() != item->geometry().size();
            geometry = item->geometry();
        }
    }
    const QString text = resized ? tr("调整大小") : tr("移动");
    // The whole report is replaced by the copy; the items are rebuilt when the document emits
    // `changed`.
    m_document->change(text, [&](ReportTemplate &report) { report = changed; });
}

void DesignerScene::nudgeSelection(int dx, int dy, bool toGrid) {
    // To the next grid line in the direction of the key, or exactly a millimetre on.
    const auto step = [toGrid](double from, int by) {
        if (by == 0 || !toGrid)
            return from + by;
        return by > 0 ? std::floor(from + 1e-6) + by : std::ceil(from - 1e-6) + by;
    };
    m_document->placeSelectedObjects(
        tr("移动"),
        [&](QRectF geometry) {
            geometry.moveTopLeft({step(geometry.left(), dx), step(geometry.top(), dy)});
            return geometry;
        },
        QStringLiteral("nudge"));
}

void DesignerScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    QGraphicsScene::mouseReleaseEvent(event);
    // The items are built anew from the document, so this comes after they handled the release.
    commitGeometry();
}

// ---------------------------------------------------------------------------------------------

DesignerView::DesignerView(DesignerScene *scene, QWidget *parent) : QGraphicsView(scene, parent) {
    // Rubber-band selection tests item shapes, which are widened by a millimetre, so thin lines
    // are caught.
    setDragMode(RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setZoom(1);
}

// Zoom stays between 0.25 and 4; at 96 dpi and zoom 1 one millimetre is about 3.78 pixels. Until
// the first press or wheel turn, zooming and resizing keep the view scrolled to the top.
void DesignerView::setZoom(double zoom) {
    zoom = std::clamp(zoom, 0.25, 4.0);
    m_zoom = zoom;
    const double pixelsPerMm = logicalDpiX() / 25.4 * zoom;
    setTransform(QTransform::fromScale(pixelsPerMm, pixelsPerMm));
    if (m_showsTop)
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    emit zoomChanged(zoom);
}

// A Shift mouse event is passed on as a Control one, so Shift toggles selection like Control does
// in QGraphicsView; the copy's acceptance is handed back.
template <typename Handler>
void DesignerView::withShiftAsControl(QMouseEvent *event, Handler handler) {
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        handler(event);
        return;
    }
    QMouseEvent control(event->type(), event->position(), event->scenePosition(),
                        event->globalPosition(), event->button(), event->buttons(),
                        (event->modifiers() & ~Qt::ShiftModifier) | Qt::ControlModifier,
                        event->pointingDevice());
    handler(&control);
    event->setAccepted(control.isAccepted());
}

void DesignerView::resizeEvent(QResizeEvent *event) {
    QGraphicsView::resizeEvent(event);
    if (m_showsTop)
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void DesignerView::mousePressEvent(QMouseEvent *event) {
    m_showsTop = false;
    withShiftAsControl(event, [this](QMouseEvent *e) { QGraphicsView::mousePressEvent(e); });
}

void DesignerView::mouseMoveEvent(QMouseEvent *event) {
    withShiftAsControl(event, [this](QMouseEvent *e) { QGraphicsView::mouseMoveEvent(e); });
}

void DesignerView::mouseReleaseEvent(QMouseEvent *event) {
    withShiftAsControl(event, [this](QMouseEvent *e) { QGraphicsView::mouseReleaseEvent(e); });
}

void DesignerView::keyPressEvent(QKeyEvent *event) {
    // Without Shift an arrow snaps to the next grid line, with Shift it moves exactly 1 mm.
    // Handled keys are accepted so the base view does not also scroll on them.
    const bool free = event->modifiers() & Qt::ShiftModifier;
    auto *designed = static_cast<DesignerScene *>(scene());
    switch (event->key()) {
    case Qt::Key_Left:
        designed->nudgeSelection(-1, 0, !free);
        break;
    case Qt::Key_Right:
        designed->nudgeSelection(1, 0, !free);
        break;
    case Qt::Key_Up:
        designed->nudgeSelection(0, -1, !free);
        break;
    case Qt::Key_Down:
        designed->nudgeSelection(0, 1, !free);
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DesignerView::wheelEvent(QWheelEvent *event) {
    m_showsTop = false;
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One fixed factor per wheel event, whatever its size; 1.25 × 0.8 = 1, so a turn in and a turn
    // out return to the same zoom.
    setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}
