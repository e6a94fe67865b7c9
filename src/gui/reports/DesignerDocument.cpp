/*
 * Keeps the template being designed, the selected objects and the current band, and records each
 * edit as an undo step that holds whole copies of the state before and after. Each mutator edits a
 * copy taken with state() and pushes a TemplateStep. The undo stack runs that step's redo() at
 * once, so restore() installs the copy, drops selection references that point at no object, and
 * emits changed() and selectionChanged(). Undo and redo go through restore() the same way. The
 * DesignerGeometry functions hold the page rules the mutators apply: the room in a band, clamping
 * objects into it, and the stacking order of band kinds.
 */
#include "gui/reports/DesignerDocument.h"

#include <QCoreApplication>
#include <QUndoCommand>

#include <algorithm>

namespace {

// One step of the history: the whole template and the selection before and after. Templates are
// a few kilobytes, so keeping both is cheaper than a command class for every kind of edit, and
// an undo can never restore half a change.
class TemplateStep final : public QUndoCommand {
public:
    TemplateStep(DesignerDocument *document, const QString &text, DesignerDocument::State before,
                 DesignerDocument::State after, QString mergeKey)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)),
          m_after(std::move(after)), m_mergeKey(std::move(mergeKey)) {}

    // Both directions replace the document's whole state, so the step never depends on what lies
    // above or below it on the stack.
    void undo() override { m_document->restore(m_before); }
    void redo() override { m_document->restore(m_after); }
    // QUndoStack only offers to merge two steps with equal ids, and -1 rules merging out. Every
    // keyed step shares id 1, so mergeWith must still compare the keys.
    int id() const override { return m_mergeKey.isEmpty() ? -1 : 1; }
    bool mergeWith(const QUndoCommand *other) override {
        const auto *next = static_cast<const TemplateStep *>(other);
        // A step merges only when it continues this one: same key, and it starts from the
        // selection this one ended with. Typing a name on one object and then on another therefore
        // stays two steps.
        if (next->m_mergeKey != m_mergeKey || next->m_before.selected != m_after.selected)
            return false;
        // The merged step keeps its own `m_before` and takes the newer after-state, so one undo
        // goes back to before the first keystroke.
        m_after = next->m_after;
        return true;
    }

private:
    DesignerDocument *m_document;
    DesignerDocument::State m_before;
    DesignerDocument::State m_after;
    QString m_mergeKey;
};

// The rank is the enum's numeric value, so the declaration order of ReportBandKind is the order in
// which bands stack.
int stackingRank(ReportBandKind kind) {
    return int(kind);
}

} // namespace

DesignerDocument::DesignerDocument(ReportTemplate report, QObject *parent)
    : QObject(parent), m_report(std::move(report)) {
    // Starts with the first band current, or -1 for a template without bands.
    if (!m_report.bands.isEmpty())
        m_currentBand = 0;
}

void DesignerDocument::change(const QString &text,
                              const std::function<void(ReportTemplate &)> &edit,
                              const QString &mergeKey) {
    State after = state();
    edit(after.report);
    // An edit that leaves the template equal is dropped before it reaches the stack. This keeps
    // the saved/modified state and the history free of empty steps, such as a box reloaded with
    // the value it already had.
    if (after.report == m_report)
        return;
    // state() is read again here and is still the unedited state, because `edit` only touched the
    // copy in `after`.
    m_undo.push(new TemplateStep(this, text, state(), std::move(after), mergeKey));
}

void DesignerDocument::changeSelectedObjects(const QString &text,
                                             const std::function<void(ReportObject &)> &edit,
                                             const QString &mergeKey) {
    // The selection is kept sorted and without duplicates by select(), so each selected object is
    // edited exactly once. fixSelection() keeps every reference valid for indexing the copied
    // template.
    const QList<ObjectRef> objects = m_selected;
    change(
        text,
        [&](ReportTemplate &report) {
            for (const ObjectRef &ref : objects)
                edit(report.bands[ref.band].objects[ref.object]);
        },
        mergeKey);
}

void DesignerDocument::placeSelectedObjects(const QString &text,
                                            const std::function<QRectF(QRectF)> &place,
                                            const QString &mergeKey) {
    const QList<ObjectRef> objects = m_selected;
    change(
        text,
        [&](ReportTemplate &report) {
            for (const ObjectRef &ref : objects) {
                ReportBand &band = report.bands[ref.band];
                QRectF &geometry = band.objects[ref.object].geometry;
                // The result of `place` is clamped into the object's band. Example: a band 190
                // wide and a 20-wide object placed at left 180 ends at left 170.
                geometry = DesignerGeometry::keptInside(
                    place(geometry), DesignerGeometry::bandSize(report.page, band));
            }
        },
        mergeKey);
}

void DesignerDocument::select(const QList<ObjectRef> &objects, int currentBand) {
    QList<ObjectRef> sorted = objects;
    // Sorting and removing duplicates keep the ascending order that deleteSelection() relies on.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // With objects selected and no band given, the lowest selected band becomes current.
    if (!sorted.isEmpty() && currentBand < 0)
        currentBand = sorted.first().band;
    // Repeating the same selection emits nothing, so listeners are not refreshed for no change.
    if (sorted == m_selected && currentBand == m_currentBand)
        return;
    m_selected = sorted;
    m_currentBand = currentBand;
    fixSelection();
    emit selectionChanged();
}

const ReportObject *DesignerDocument::firstSelectedObject() const {
    if (m_selected.isEmpty())
        return nullptr;
    const ObjectRef ref = m_selected.first();
    // After sorting, the first selected object is the one with the lowest band and object index.
    return &m_report.bands[ref.band].objects[ref.object];
}

void DesignerDocument::addObjects(int band, const QList<ReportObject> &objects,
                                  const QString &text) {
    // An out-of-range band or an empty list records no step.
    if (band < 0 || band >= m_report.bands.size() || objects.isEmpty())
        return;
    State after = state();
    ReportBand &target = after.report.bands[band];
    const QSizeF size = DesignerGeometry::bandSize(m_report.page, target);
    after.selected.clear();
    for (ReportObject object : objects) {
        object.geometry = DesignerGeometry::keptInside(object.geometry, size);
        target.objects.append(object);
        // The new objects are appended, so their indexes continue the band's list. Example: with 3
        // objects already there, adding 2 selects objects 3 and 4.
        after.selected << ObjectRef{band, int(target.objects.size()) - 1};
    }
    after.currentBand = band;
    // The key is empty, so an addition never folds into a neighbouring step.
    m_undo.push(new TemplateStep(this, text, state(), std::move(after), {}));
}

void DesignerDocument::addBand(ReportBand band) {
    State after = state();
    // Example: bands of rank 1, 4 and 8 with a new band of rank 6 give index 2, between the second
    // and third bands.
    const int index = DesignerGeometry::insertionIndex(m_report, band.kind);
    after.report.bands.insert(index, band);
    after.selected.clear();
    after.currentBand = index;
    m_undo.push(new TemplateStep(this, tr("添加区段"), state(), std::move(after), {}));
}

void DesignerDocument::deleteSelection() {
    State after = state();
    QString text;
    if (!m_selected.isEmpty()) {
        // From the last, so the indexes of those still to go stay valid.
        for (auto ref = m_selected.crbegin(); ref != m_selected.crend(); ++ref)
            after.report.bands[ref->band].objects.removeAt(ref->object);
        after.selected.clear();
        text = tr("删除对象");
    } else if (m_currentBand >= 0) {
        after.report.bands.removeAt(m_currentBand);
        after.currentBand = -1;
        text = tr("删除区段");
    } else {
        return;
    }
    m_undo.push(new TemplateStep(this, text, state(), std::move(after), {}));
}

// Called by every undo and redo. The stored selection is passed through fixSelection() before the
// signals are emitted, so listeners never see a reference that points at no object.
void DesignerDocument::restore(const State &state) {
    m_report = state.report;
    m_selected = state.selected;
    m_currentBand = state.currentBand;
    fixSelection();
    emit changed();
    emit selectionChanged();
}

void DesignerDocument::fixSelection() {
    const auto gone = [this](const ObjectRef &ref) {
        // A reference counts as gone when its band index or its object index is outside the
        // current template.
        return ref.band < 0 || ref.band >= m_report.bands.size() || ref.object < 0 ||
               ref.object >= m_report.bands[ref.band].objects.size();
    };
    m_selected.removeIf(gone);
    if (m_currentBand >= m_report.bands.size())
        m_currentBand = -1;
}

// The list order is the order in which the designer offers the band kinds.
QList<ReportBandKind> BandKinds() {
    return {
        ReportBandKind::ReportTitle, ReportBandKind::PageHeader,    ReportBandKind::ColumnHeader,
        ReportBandKind::GroupHeader, ReportBandKind::MasterData,    ReportBandKind::DetailData,
        ReportBandKind::GroupFooter, ReportBandKind::ReportSummary, ReportBandKind::PageFooter};
}

QString BandKindCaption(ReportBandKind kind) {
    static const char *const captions[] = {
        QT_TRANSLATE_NOOP("DesignerDocument", "报表标题"),
        QT_TRANSLATE_NOOP("DesignerDocument", "页眉"),
        QT_TRANSLATE_NOOP("DesignerDocument", "列标题"),
        QT_TRANSLATE_NOOP("DesignerDocument", "分组头"),
        QT_TRANSLATE_NOOP("DesignerDocument", "主数据"),
        QT_TRANSLATE_NOOP("DesignerDocument", "明细数据"),
        QT_TRANSLATE_NOOP("DesignerDocument", "分组尾"),
        QT_TRANSLATE_NOOP("DesignerDocument", "报表汇总"),
        QT_TRANSLATE_NOOP("DesignerDocument", "页脚"),
    };
    // The caption table is indexed by the enum's value, so its entries must follow that value
    // order. The source strings are marked for translation above and translated here under the
    // same context.
    return QCoreApplication::translate("DesignerDocument", captions[int(kind)]);
}

namespace DesignerGeometry {

QSizeF bandSize(const ReportPageSetup &page, const ReportBand &band) {
    // Example: a page 210 wide with margins of 10 and 10 leaves a printable width of 190.
    const double printable = page.pageSize().width() - page.margins.left() - page.margins.right();
    const int columns = std::max(1, band.columns);
    // A column count below 1 counts as 1, and the width never drops below 1. Example: 190
    // printable, 2 columns and a gap of 10 give (190 − 10) / 2 = 90.
    return {std::max(1.0, (printable - band.columnGap * (columns - 1)) / columns), band.height};
}

QRectF keptInside(QRectF geometry, QSizeF band) {
    // Size is clamped before position, so an object larger than the band is first cut to the band
    // and then placed at 0.
    geometry.setWidth(std::clamp(geometry.width(), 0.0, band.width()));
    geometry.setHeight(std::clamp(geometry.height(), 0.0, band.height()));
    geometry.moveLeft(std::clamp(geometry.left(), 0.0, band.width() - geometry.width()));
    geometry.moveTop(std::clamp(geometry.top(), 0.0, band.height() - geometry.height()));
    return geometry;
}

void keepObjectsInside(ReportTemplate &report) {
    for (ReportBand &band : report.bands) {
        const QSizeF size = bandSize(report.page, band);
        for (ReportObject &object : band.objects)
            object.geometry = keptInside(object.geometry, size);
    }
}

// Returns 0 for a band with no objects, so an empty band can be made as low as other rules allow.
double contentHeight(const ReportBand &band) {
    double bottom = 0;
    for (const ReportObject &object : band.objects)
        bottom = std::max(bottom, object.geometry.bottom());
    return bottom;
}

QList<int> stackingOrder(const ReportTemplate &report) {
    QList<int> order;
    for (int i = 0; i < report.bands.size(); ++i)
        order << i;
    // stable_sort keeps bands of equal rank in the template's order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return stackingRank(report.bands[a].kind) < stackingRank(report.bands[b].kind);
    });
    return order;
}

int insertionIndex(const ReportTemplate &report, ReportBandKind kind) {
    int index = 0;
    for (int i = 0; i < report.bands.size(); ++i) {
        // Uses `<=`, so a new band goes after the existing bands of its own kind. When no band
        // ranks at or below it, the index stays 0.
        if (stackingRank(report.bands[i].kind) <= stackingRank(kind))
            index = i + 1;
    }
    return index;
}

QString freeObjectName(const ReportTemplate &report, const QString &prefix) {
    // Tries 1, 2, 3 and so on. Example: with "Text1" and "Text2" taken, prefix "Text" gives
    // "Text3". The loop ends because the template holds finitely many objects.
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!report.findObject(name))
            return name;
    }
}

} // namespace DesignerGeometry
