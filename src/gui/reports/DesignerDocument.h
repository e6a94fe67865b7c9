#pragma once

#include "core/reports/ReportTemplate.h"

#include <QList>
#include <QObject>
#include <QUndoStack>

#include <compare>
#include <functional>

// One object of the template being designed: its band's index in `ReportTemplate::bands` and its
// index in that band's objects.
struct ObjectRef {
    int band = -1;
    int object = -1;

    auto operator<=>(const ObjectRef &) const = default;
};

// The template the designer edits, its undo history and what is selected. Every change goes
// through change(), which keeps the template before and after as one undoable step; the scene
// and the properties panel only read the template and redraw when changed() says so.
class DesignerDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignerDocument(ReportTemplate report, QObject *parent = nullptr);

    const ReportTemplate &report() const { return m_report; }
    QUndoStack *undoStack() { return &m_undo; }
    bool isModified() const { return !m_undo.isClean(); }
    void markSaved() { m_undo.setClean(); }

    // Applies `edit` to the template as one undoable step named `text`. Steps with the same
    // non-empty `mergeKey` in a row, on the same selection, fold into one, so typing a name or
    // holding an arrow key is undone at once. An edit that changes nothing is not recorded.
    void change(const QString &text, const std::function<void(ReportTemplate &)> &edit,
                const QString &mergeKey = {});
    // The same for every selected object.
    void changeSelectedObjects(const QString &text, const std::function<void(ReportObject &)> &edit,
                               const QString &mergeKey = {});
    // Moves or sizes every selected object to what `place` makes of its geometry, kept inside
    // its band.
    void placeSelectedObjects(const QString &text, const std::function<QRectF(QRectF)> &place,
                              const QString &mergeKey = {});

    QList<ObjectRef> selectedObjects() const { return m_selected; }
    // The band new objects go to and the band panel shows: the band of the first selected
    // object, or the band last clicked; -1 when there is none.
    int currentBand() const { return m_currentBand; }
    void select(const QList<ObjectRef> &objects, int currentBand);
    const ReportObject *firstSelectedObject() const;

    // Puts objects into a band at their places, kept inside, and selects them.
    void addObjects(int band, const QList<ReportObject> &objects, const QString &text);
    // Adds a band where the engine's order puts its kind, and makes it current.
    void addBand(ReportBand band);
    void deleteSelection();

    struct State {
        ReportTemplate report;
        QList<ObjectRef> selected;
        int currentBand = -1;
    };
    State state() const { return {m_report, m_selected, m_currentBand}; }
    void restore(const State &state);

signals:
    void changed();
    void selectionChanged();

private:
    void fixSelection();

    ReportTemplate m_report;
    QList<ObjectRef> m_selected;
    int m_currentBand = -1;
    QUndoStack m_undo;
};

// Every band kind in the engine's order, and its caption in the designer.
QList<ReportBandKind> BandKinds();
QString BandKindCaption(ReportBandKind kind);

// The rules of where things are on the designed page.
namespace DesignerGeometry {

// The room objects have in a band: the width of its first column (the whole printable width for
// one column; the engine repeats the first column in the others) and its height.
QSizeF bandSize(const ReportPageSetup &page, const ReportBand &band);
// `geometry` moved (not shrunk) to lie inside a band of that size; what is larger than the band
// is cut to it.
QRectF keptInside(QRectF geometry, QSizeF band);
// Moves every object back inside its band, after the page or a band became smaller.
void keepObjectsInside(ReportTemplate &report);
// The lowest object bottom of a band: its height cannot go below it.
double contentHeight(const ReportBand &band);
// Indexes of the bands in the order the engine places them on a page (by kind, keeping the
// template's order within a kind): the order the designer stacks them.
QList<int> stackingOrder(const ReportTemplate &report);
// Where a new band of `kind` goes in the template's list: after the last band whose kind the
// engine places before or with it.
int insertionIndex(const ReportTemplate &report, ReportBandKind kind);
// A name not yet taken by any object of the template: `prefix` followed by a number.
QString freeObjectName(const ReportTemplate &report, const QString &prefix);

} // namespace DesignerGeometry
