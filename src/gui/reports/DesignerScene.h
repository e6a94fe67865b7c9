#pragma once

#include "gui/reports/DesignerDocument.h"

#include <QGraphicsScene>
#include <QGraphicsView>

class DesignerBandItem;
class DesignerObjectItem;

// The designed page drawn to scale, one scene unit a millimetre: the paper with its margins and
// a millimetre grid, the bands stacked in the engine's order each under a title strip, and the
// objects inside them as they will print. Moving and resizing happen on the items; when the
// mouse is released or an arrow key moves the selection, the new geometry goes to the document
// as one step, and the scene is built again from the document.
class DesignerScene : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double stripHeight = 5; // mm, the title strip above each band

    explicit DesignerScene(DesignerDocument *document, QObject *parent = nullptr);
    ~DesignerScene() override;

    DesignerDocument *document() const { return m_document; }
    // Where an object or a band's printable area is, in scene coordinates; empty when there is
    // no such object or band.
    QRectF objectRect(ObjectRef ref) const;
    QRectF bandRect(int band) const;

    // Places the band items one under another by their current heights (also while one is
    // being dragged taller), and sizes the page to hold them.
    void stackBands();
    // Sends what the user's dragging changed (positions, sizes, band heights) to the document.
    void commitGeometry();
    // Moves the selected objects a millimetre, inside their bands: with `toGrid` to the next
    // millimetre line, else exactly a millimetre from where they are.
    void nudgeSelection(int dx, int dy, bool toGrid);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void rebuild();
    void showSelection();
    void takeSelection();

    DesignerDocument *m_document;
    QGraphicsRectItem *m_page = nullptr;
    QList<DesignerBandItem *> m_bands; // by index in the template
    bool m_syncing = false;
};

// The view of the scene: zoom, the arrow keys (to the next millimetre line; with Shift exactly
// a millimetre), and Shift taken as Ctrl so Shift+click and a Shift rubber band
// add to the selection.
class DesignerView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DesignerView(DesignerScene *scene, QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

signals:
    void zoomChanged(double zoom);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename Handler> void withShiftAsControl(QMouseEvent *event, Handler handler);

    double m_zoom = 1;
    // Until the user scrolls or clicks, the view keeps the top of the page in sight (a view
    // otherwise starts at the middle of its scene).
    bool m_showsTop = true;
};
