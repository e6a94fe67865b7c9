/*
 * A read-only table view over a RecordSet whose columns are DataGridColumn entries naming fields
 * rather than positions. DataGridModel adapts the record set for the view: it forwards resets and
 * inserted rows and maps each column to its field once per reset, while cell text comes back
 * through DataGrid::cellTextAt so a caller's hook or FormatCellValue decides it. A lean delegate
 * and title header keep painting cheap, and a footer widget below the viewport shows fixed texts
 * or the sums the record set computes for the fields the columns mark. Title clicks and
 * setSortSpec re-query the record set and keep per-column markers, and the current row is mirrored
 * both ways between view and record set.
 */
#include "gui/widgets/DataGrid.h"

#include "gui/widgets/CellFormat.h"
#include "core/data/RecordSet.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlField>
#include <QSqlRecord>
#include <QStyledItemDelegate>

// The grid's columns over the record set's fields: column i shows the field its column object
// names, whatever position that field has in the statement.
class DataGridModel final : public QAbstractTableModel {
public:
    explicit DataGridModel(DataGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    // The previous set's connections are dropped first, so a replaced record set can no longer
    // reset this model. Only resets and inserted rows are forwarded, so the grid follows a record
    // set that is either reloaded or growing.
    void setSource(RecordSet *records) {
        beginResetModel();
        for (const QMetaObject::Connection &c : std::as_const(m_connections))
            disconnect(c);
        m_connections.clear();
        m_source = records;
        if (records) {
            m_connections << connect(records, &QAbstractItemModel::modelAboutToBeReset, this,
                                     [this] { beginResetModel(); });
            // Fields are mapped again inside the reset, because a reloaded statement can place
            // them differently.
            m_connections << connect(records, &QAbstractItemModel::modelReset, this, [this] {
                mapFields();
                endResetModel();
            });
            // Row numbers pass through unchanged, because this model's rows are the record set's
            // rows one for one.
            m_connections << connect(records, &QAbstractItemModel::rowsAboutToBeInserted, this,
                                     [this](const QModelIndex &, int first, int last) {
                                         beginInsertRows({}, first, last);
                                     });
            m_connections << connect(records, &QAbstractItemModel::rowsInserted, this,
                                     [this] { endInsertRows(); });
        }
        mapFields();
        endResetModel();
    }

    // Used after the column list or a column's field changes, so every cell is read again through
    // the new mapping.
    void columnsReset() {
        beginResetModel();
        mapFields();
        endResetModel();
    }

    void headerChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

    // Gives -1 for an index out of range or a column whose field the record set lacks.
    int sourceColumn(int logical) const {
        return logical >= 0 && logical < m_sourceColumns.size() ? m_sourceColumns[logical] : -1;
    }

    // A column without a field yields an invalid QVariant, which FormatCellValue shows as empty.
    QVariant sourceValue(int row, int logical) const {
        const int column = sourceColumn(logical);
        if (!m_source || column < 0)
            return {};
        return m_source->data(m_source->index(row, column));
    }

    bool isNumeric(int logical) const { return m_numeric.value(logical, false); }

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() || !m_source ? 0 : m_source->rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(m_grid->m_columns.size());
    }
    // Lazy loading passes straight to the record set, so the view reads more rows as it scrolls
    // down.
    bool canFetchMore(const QModelIndex &parent) const override {
        return !parent.isValid() && m_source && m_source->canFetchMore();
    }
    void fetchMore(const QModelIndex &parent) override {
        if (!parent.isValid() && m_source)
            m_source->fetchMore();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    // The tooltip shows the same formatted text as the cell, so a cut-off value can be read by
    // hovering. Colours come from the row hook and are the same for every column of a row.
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return m_grid->cellTextAt(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(cellAlignment(index.column()));
        case Qt::ForegroundRole:
        case Qt::BackgroundRole: {
            if (!m_grid->m_rowStyleHook)
                return {};
            const auto style = m_grid->m_rowStyleHook(index.row());
            if (!style)
                return {};
            return role == Qt::ForegroundRole ? style->text : style->background;
        }
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The row indicator on the left marks rows; it carries no numbers.
        if (orientation == Qt::Vertical)
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        if (section < 0 || section >= columnCount())
            return QAbstractTableModel::headerData(section, orientation, role);
        const DataGridColumn &column = m_grid->m_columns[section];
        switch (role) {
        case Qt::DisplayRole: {
            // value() gives None for a section without a marker, so a short marker list is
            // harmless.
            const SortMarker marker = m_grid->m_markers.value(section);
            if (marker == SortMarker::Ascending)
                return column.title + QStringLiteral(" ▲");
            if (marker == SortMarker::Descending)
                return column.title + QStringLiteral(" ▼");
            return column.title;
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.titleAlignment | Qt::AlignVCenter);
        default:
            return {};
        }
    }

    // An alignment set on the column wins; otherwise numeric fields go right and the rest left,
    // with vertical centring added in both cases. Example: a Double field without an alignment
    // gives AlignRight | AlignVCenter. Callers pass a logical index in range, which is not checked
    // here.
    Qt::Alignment cellAlignment(int logical) const {
        const Qt::Alignment set = m_grid->m_columns[logical].alignment & Qt::AlignHorizontal_Mask;
        if (set)
            return set | Qt::AlignVCenter;
        return (isNumeric(logical) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

private:
    // Where each column's field is and whether it holds numbers, worked out once per reset
    // rather than for every cell drawn.
    void mapFields() {
        m_sourceColumns.clear();
        m_numeric.clear();
        // Only Double, Int and LongLong fields count as numeric for alignment, while
        // FormatCellValue judges each value by its own type.
        const QSqlRecord fields = m_source ? m_source->record() : QSqlRecord();
        for (const DataGridColumn &column : std::as_const(m_grid->m_columns)) {
            const int index = m_source ? m_source->fieldIndex(column.fieldName) : -1;
            const int type = index >= 0 ? fields.field(index).metaType().id() : 0;
            m_sourceColumns << index;
            m_numeric << (type == QMetaType::Double || type == QMetaType::Int ||
                          type == QMetaType::LongLong);
        }
    }

    DataGrid *m_grid;
    RecordSet *m_source = nullptr;
    QList<int> m_sourceColumns;
    QList<bool> m_numeric;
    QList<QMetaObject::Connection> m_connections;
};

// Keeps a row's own colours when it is selected (a stopped item stays red on grey), so the
// colouring still tells while the user works through a selection. Cells are one line of text:
// the style draws the background, selection and focus, and the text is laid out only once,
// which is most of what the first screen of a large list costs.
class DataGridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem cell = option;
        // Fills only text, alignment and colours instead of calling initStyleOption, which would
        // query every role for every cell.
        cellStyle(&cell, index);
        const QString text = cell.text;
        const QWidget *view = cell.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        paintBackground(painter, cell, style);
        if (text.isEmpty())
            return;
        // The text keeps the style's focus-frame margin plus one pixel from each side.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
        const bool selected = cell.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(cell.font);
        // In a row with its own text colour, cellStyle has set both Text and HighlightedText to
        // it, so the colour survives selection.
        painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // No character is wider than the font is high, so a short text fits without measuring.
        const bool fits = text.size() * cell.fontMetrics.height() <= area.width();
        const QString shown =
            fits ? text : cell.fontMetrics.elidedText(text, Qt::ElideRight, area.width());
        painter->drawText(area, int(cell.displayAlignment) | Qt::TextSingleLine, shown);
        painter->restore();
    }

private:
    // A cell has no icon or check box: its background is the selection colour, its own colour
    // or nothing, and only the current cell of a focused grid draws a focus frame. Asking the
    // style to lay all of that out for every cell costs more than drawing it.
    static void paintBackground(QPainter *painter, const QStyleOptionViewItem &cell,
                                QStyle *style) {
        // An inactive window uses the inactive palette group, as the style would.
        const QPalette::ColorGroup group =
            cell.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        // The Highlight brush here is the row's background darkened by cellStyle when the row has
        // one, so a selected coloured row stays recognisable.
        if (cell.state & QStyle::State_Selected)
            painter->fillRect(cell.rect, cell.palette.brush(group, QPalette::Highlight));
        else if (cell.backgroundBrush.style() != Qt::NoBrush)
            painter->fillRect(cell.rect, cell.backgroundBrush);
        if (cell.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // The focus option takes the cell's state, palette and direction and then its own rect
            // and background colour.
            focus.QStyleOption::operator=(cell);
            focus.rect = cell.rect;
            focus.backgroundColor = cell.palette.color(
                group, cell.state & QStyle::State_Selected ? QPalette::Highlight
                                                           : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, cell.widget);
        }
    }

    // Only what a grid cell has: its text, alignment and the row's colours. The general item
    // option asks the model for icons, check states, fonts and more on every cell.
    static void cellStyle(QStyleOptionViewItem *option, const QModelIndex &index) {
        option->text = index.data(Qt::DisplayRole).toString();
        option->displayAlignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        const QVariant text = index.data(Qt::ForegroundRole);
        const QVariant background = index.data(Qt::BackgroundRole);
        if (text.isValid()) {
            const QColor colour = text.value<QColor>();
            option->palette.setColor(QPalette::Text, colour);
            option->palette.setColor(QPalette::HighlightedText, colour);
        }
        if (background.isValid()) {
            const QColor colour = background.value<QColor>();
            option->backgroundBrush = colour;
            // darker(115) divides the brightness by 1.15, so the selection looks like a slightly
            // deeper shade of the row colour.
            option->palette.setColor(QPalette::Highlight, colour.darker(115));
        }
    }
};

// The title row has one line of text per title, so its height follows from the font alone;
// measuring every title to find it is work a large list does not need.
class DataGridTitles final : public QHeaderView {
public:
    explicit DataGridTitles(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Width is the sections' total length, and height is one line of the font plus 10 pixels.
    QSize sizeHint() const override {
        return QSize(length(), fontMetrics().height() + 10);
    }
};

// The footer row under the last visible row, its cells lined up with the columns above.
class DataGridFooter final : public QWidget {
public:
    explicit DataGridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid) {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

protected:
    // Draws a top rule, then for each visible column a right-hand rule and its footer text with
    // the column's cell alignment. sectionViewportPosition already includes horizontal scrolling,
    // which is why scrolling and resizing repaint the footer. Text is greyed until the totals are
    // final.
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QHeaderView *header = m_grid->horizontalHeader();
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, 0, width(), 0);
        for (int logical = 0; logical < header->count(); ++logical) {
            if (header->isSectionHidden(logical))
                continue;
            const QRect cell(header->sectionViewportPosition(logical), 0,
                             header->sectionSize(logical), height());
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.setPen(palette().color(m_grid->m_totalsFinal ? QPalette::ButtonText
                                                                 : QPalette::PlaceholderText));
            painter.drawText(cell.adjusted(3, 0, -3, 0),
                             int(m_grid->m_model->cellAlignment(logical)),
                             m_grid->m_footerTexts.value(logical));
        }
    }

private:
    DataGrid *m_grid;
};

namespace {

// Any field name containing mem in any case counts, for example F_Memo.
bool isMemoField(const QString &field) { return field.toLower().contains(QLatin1String("mem")); }

// "f1 ASC,f2 DESC," → {"f1 ASC", "f2 DESC"}; nothing when an entry is not "field [ASC|DESC]".
std::optional<QStringList> parseSortSpec(const QString &spec) {
    // A trailing comma leaves an empty part, which SkipEmptyParts drops, and a part of only spaces
    // is skipped too. A missing direction becomes ASC, and any direction is upper-cased. Example:
    // "name desc, code" becomes {"name DESC", "code ASC"}.
    static const QRegularExpression entry(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList terms;
    for (const QString &part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (part.trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = entry.match(part);
        if (!match.hasMatch())
            return std::nullopt;
        const QString direction =
            match.captured(2).isEmpty() ? QStringLiteral("ASC") : match.captured(2).toUpper();
        terms << match.captured(1) + QLatin1Char(' ') + direction;
    }
    return terms;
}

} // namespace

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), m_model(new DataGridModel(this)), m_footer(new DataGridFooter(this)) {
    setHorizontalHeader(new DataGridTitles(this));
    setModel(m_model);
    setItemDelegate(new DataGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAlternatingRowColors(false);
    // Every row has one fixed height, one font line plus 8 pixels. The narrow vertical header only
    // marks rows, because headerData gives it no text.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(14);
    QHeaderView *titles = horizontalHeader();
    // Users may drag columns, and each move emits columnsChanged so callers can store the order.
    titles->setSectionsMovable(true);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setStretchLastSection(false);
    titles->setDefaultAlignment(Qt::AlignCenter);

    connect(titles, &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
    // The footer has no layout link to the header, so it repaints on every resize, move and scroll
    // of the columns.
    connect(titles, &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(titles, &QHeaderView::sectionMoved, this, [this] {
        m_footer->update();
        emit columnsChanged();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { emit rowDoubleClicked(index.row()); });
}

DataGrid::~DataGrid() = default;


void DataGrid::setRecordSet(RecordSet *records) {
    // Every connection from the old set to this grid goes, including the row-sync lambda.
    if (m_records)
        disconnect(m_records, nullptr, this, nullptr);
    m_records = records;
    m_model->setSource(records);
    if (records) {
        connect(records, &QAbstractItemModel::modelReset, this, &DataGrid::onRecordsReset);
        connect(records, &RecordSet::totalsChanged, this, &DataGrid::showTotals);
        // The check stops the echo: currentChanged writes the row back to the record set, which
        // would report it again.
        connect(records, &RecordSet::currentRowChanged, this, [this](int row) {
            if (row != currentRow())
                setCurrentRow(row);
        });
    }
    // Applies widths, visibility and footer at once for the new set, or clears them for none.
    onRecordsReset();
}

// Connected after the model's own reset handlers in setRecordSet, so when it runs the model has
// finished its reset.
void DataGrid::onRecordsReset() {
    applyColumnGeometry();
    refreshFooter();
    if (m_records && m_records->currentRow() >= 0)
        setCurrentRow(m_records->currentRow());
}

// Public column indexes are visual positions as the user has ordered them. m_columns, the markers
// and the footer texts are kept by logical index, and this converts one to the other.
int DataGrid::logicalIndex(int index) const {
    return horizontalHeader()->logicalIndex(index);
}

int DataGrid::columnCount() const { return int(m_columns.size()); }

// A hidden column keeps its stored width, because a hidden section reports size zero.
DataGridColumn DataGrid::column(int index) const {
    const int logical = logicalIndex(index);
    if (logical < 0 || logical >= m_columns.size())
        return {};
    DataGridColumn result = m_columns[logical];
    const QHeaderView *titles = horizontalHeader();
    result.visible = !titles->isSectionHidden(logical);
    if (result.visible)
        result.width = titles->sectionSize(logical);
    return result;
}

QList<DataGridColumn> DataGrid::columns() const {
    QList<DataGridColumn> result;
    for (int index = 0; index < columnCount(); ++index)
        result << column(index);
    return result;
}

// Returns the visual position of the first column whose field matches regardless of case, or -1.
int DataGrid::columnIndex(const QString &fieldName) const {
    for (int index = 0; index < columnCount(); ++index) {
        if (m_columns[logicalIndex(index)].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

// Markers start empty for the new list. Sections are then moved back so that visual order equals
// logical order, undoing any earlier drag. Each pass puts logical column i at visual i without
// disturbing the ones already placed.
void DataGrid::setColumns(const QList<DataGridColumn> &columns) {
    m_columns = columns;
    m_markers = QList<SortMarker>(columns.size(), SortMarker::None);
    m_model->columnsReset();
    QHeaderView *titles = horizontalHeader();
    for (int logical = 0; logical < titles->count(); ++logical) {
        const int visual = titles->visualIndex(logical);
        if (visual != logical)
            titles->moveSection(visual, logical);
    }
    applyColumnGeometry();
    refreshFooter();
    emit columnsChanged();
}

// A changed field remaps the whole model, while a new title or format only repaints. The index is
// a visual position.
void DataGrid::updateColumn(int index, const DataGridColumn &column) {
    const int logical = logicalIndex(index);
    if (logical < 0 || logical >= m_columns.size())
        return;
    const bool fieldChanged =
        m_columns[logical].fieldName.compare(column.fieldName, Qt::CaseInsensitive) != 0;
    m_columns[logical] = column;
    if (fieldChanged)
        m_model->columnsReset();
    else
        m_model->headerChanged();
    horizontalHeader()->setSectionHidden(logical, !column.visible);
    horizontalHeader()->resizeSection(logical, column.width);
    refreshFooter();
    viewport()->update();
    emit columnsChanged();
}

void DataGrid::setColumnVisible(int index, bool visible) {
    const int logical = logicalIndex(index);
    if (logical < 0 || logical >= m_columns.size())
        return;
    m_columns[logical].visible = visible;
    horizontalHeader()->setSectionHidden(logical, !visible);
    // A section without a size gets the stored width back when shown.
    if (visible && horizontalHeader()->sectionSize(logical) == 0)
        horizontalHeader()->resizeSection(logical, m_columns[logical].width);
    m_footer->update();
    emit columnsChanged();
}

void DataGrid::moveColumn(int from, int to) {
    if (from < 0 || to < 0 || from >= columnCount() || to >= columnCount())
        return;
    // Positions are visual. The header's sectionMoved signal, connected in the constructor,
    // repaints the footer and emits columnsChanged.
    horizontalHeader()->moveSection(from, to);
}

Qt::Alignment DataGrid::cellAlignment(int index) const {
    const int logical = logicalIndex(index);
    if (logical < 0 || logical >= m_columns.size())
        return Qt::AlignLeft;
    return m_model->cellAlignment(logical) & Qt::AlignHorizontal_Mask;
}

// Works by logical index, bounded by both the column list and the header's section count, which
// can differ while a reset is under way.
void DataGrid::applyColumnGeometry() {
    QHeaderView *titles = horizontalHeader();
    for (int logical = 0; logical < m_columns.size() && logical < titles->count(); ++logical) {
        titles->resizeSection(logical, m_columns[logical].width);
        titles->setSectionHidden(logical, !m_columns[logical].visible);
    }
}

void DataGrid::setFooterVisible(bool visible) {
    m_footerVisible = visible;
    // updateGeometries reserves or frees the footer's row at the bottom of the viewport.
    updateGeometries();
}

bool DataGrid::isFooterVisible() const { return m_footerVisible; }

QString DataGrid::footerText(int index) const {
    return m_footerTexts.value(logicalIndex(index));
}

// Text footers are fixed. Sum footers ask the record set to total their field, in the record's own
// spelling of the name, and m_sumColumns remembers which column each total belongs to, by order.
// Example: if columns 2 and 5 sum, the record set gets two fields, and sums[0] goes to column 2
// and sums[1] to column 5. A Sum column whose field is missing shows nothing.
void DataGrid::refreshFooter() {
    m_footerTexts = QStringList(m_columns.size(), QString());
    QStringList sumFields;
    QList<int> sumColumns;
    for (int logical = 0; logical < m_columns.size(); ++logical) {
        const DataGridColumn &column = m_columns[logical];
        if (column.footerKind == FooterKind::Text) {
            m_footerTexts[logical] = column.footerValue;
        } else if (column.footerKind == FooterKind::Sum && m_records &&
                   m_records->fieldIndex(column.fieldName) >= 0) {
            sumFields << m_records->record().fieldName(m_records->fieldIndex(column.fieldName));
            sumColumns << logical;
        }
    }
    m_sumColumns = sumColumns;
    if (m_records)
        m_records->setSumFields(sumFields);
    showTotals();
}

// The figures as far as the record set knows them; until its final ones arrive the footer shows
// the last known ones greyed.
void DataGrid::showTotals() {
    // An inactive or absent record set gives no totals, so the sum footers empty and the row count
    // is 0.
    const std::optional<Database::Totals> totals =
        m_records && m_records->isActive() ? m_records->totals() : std::nullopt;
    m_totalsFinal = m_records && m_records->isActive() && m_records->totalsFinal();
    m_totalRows = totals ? totals->count : 0;
    for (int i = 0; i < m_sumColumns.size(); ++i) {
        const int logical = m_sumColumns[i];
        // Guards against a sum list left from before m_footerTexts was rebuilt smaller.
        if (logical < m_footerTexts.size())
            m_footerTexts[logical] =
                totals ? FormatCellValue(totals->sums.value(i), m_columns[logical].displayFormat)
                       : QString();
    }
    m_footer->update();
    // Re-sorting or re-laying out the columns shows the same figures: nothing to tell.
    const Shown shown{m_footerTexts, m_totalRows, m_totalsFinal};
    if (m_lastShown && *m_lastShown == shown)
        return;
    m_lastShown = shown;
    emit totalsChanged(m_totalRows);
}

// m_sortSpec and the markers change only after the re-query succeeds, so a spec that fails to
// parse or to apply leaves everything as it was. A field that no column shows is still ordered by
// but gets no marker.
bool DataGrid::setSortSpec(const QString &spec) {
    const auto terms = parseSortSpec(spec);
    if (!terms || !applyOrder(*terms))
        return false;
    m_sortSpec = spec;
    m_markers = QList<SortMarker>(m_columns.size(), SortMarker::None);
    for (const QString &term : *terms) {
        const int index = columnIndex(term.section(QLatin1Char(' '), 0, 0));
        if (index >= 0)
            m_markers[logicalIndex(index)] = term.endsWith(QLatin1String("DESC"))
                                                 ? SortMarker::Descending
                                                 : SortMarker::Ascending;
    }
    m_model->headerChanged();
    emit sortChanged(spec);
    return true;
}

// Re-queries the record set in the given order. The item that was current stays current when
// it is among the rows read at once; looking further would read the whole list.
bool DataGrid::applyOrder(const QStringList &terms) {
    // The current item's key is read before the re-query moves the rows.
    if (!m_records)
        return false;
    const QVariant key = m_records->currentValue(QStringLiteral("F_ID"));
    const bool wasActive = m_records->isActive();
    if (!m_records->reorder(terms))
        return false;
    // An inactive set had no current row to restore.
    if (!wasActive)
        return true;
    if (key.isValid() && !key.isNull())
        m_records->locateLoaded(QStringLiteral("F_ID"), key);
    return true;
}

QString DataGrid::sortSpec() const { return m_sortSpec; }

SortMarker DataGrid::sortMarker(int index) const {
    return m_markers.value(logicalIndex(index), SortMarker::None);
}

void DataGrid::setTitleSortEnabled(bool enabled) { m_titleSort = enabled; }

// The clicked column's marker goes from none or descending to ascending and from ascending to
// descending, and the list is ordered by that column alone; other markers stay as they are. A
// memo field changes its marker only: ordering long texts helps nobody.
void DataGrid::onTitleClicked(int logical) {
    if (!m_titleSort || logical < 0 || logical >= m_columns.size())
        return;
    const SortMarker next = m_markers[logical] == SortMarker::Ascending ? SortMarker::Descending
                                                                        : SortMarker::Ascending;
    const QString field = m_columns[logical].fieldName;
    // Unless memo markers are switched on, a click on a memo column does nothing at all.
    if (isMemoField(field) && !m_memoMarkers)
        return;
    // Built with a trailing comma, the same form setSortSpec accepts and sortChanged listeners
    // receive.
    const QString spec =
        field + (next == SortMarker::Ascending ? QStringLiteral(" ASC,") : QStringLiteral(" DESC,"));
    if (!isMemoField(field)) {
        const auto terms = parseSortSpec(spec);
        if (!terms || !applyOrder(*terms))
            return;
        m_sortSpec = spec;
    }
    // For other fields the marker moves only after a successful re-query.
    m_markers[logical] = next;
    m_model->headerChanged();
    if (!isMemoField(field))
        emit sortChanged(spec);
}

int DataGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A row out of range clears the current index. Otherwise the current cell goes to the first
// visible column in visual order, so the focus frame is on the leftmost visible cell.
void DataGrid::setCurrentRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) {
        setCurrentIndex({});
        return;
    }
    int column = 0;
    const QHeaderView *titles = horizontalHeader();
    for (int index = 0; index < titles->count(); ++index) {
        if (!titles->isSectionHidden(logicalIndex(index))) {
            column = logicalIndex(index);
            break;
        }
    }
    setCurrentIndex(m_model->index(row, column));
}

// Rows come back in ascending order whatever order the user selected them in.
QList<int> DataGrid::selectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Both hooks are read during painting, so a repaint applies a new hook at once.
void DataGrid::setCellTextHook(CellTextHook hook) {
    m_cellTextHook = std::move(hook);
    viewport()->update();
}

void DataGrid::setRowStyleHook(RowStyleHook hook) {
    m_rowStyleHook = std::move(hook);
    viewport()->update();
}

QString DataGrid::cellText(int row, int index) const { return cellTextAt(row, logicalIndex(index)); }

// A hook that returns nothing leaves the cell to the column's display format.
QString DataGrid::cellTextAt(int row, int logical) const {
    if (logical < 0 || logical >= m_columns.size())
        return {};
    const DataGridColumn &column = m_columns[logical];
    const QVariant value = m_model->sourceValue(row, logical);
    if (m_cellTextHook) {
        if (const auto text = m_cellTextHook(row, column, value))
            return *text;
    }
    return FormatCellValue(value, column.displayFormat);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    // Moving between cells of one row is not a row change. Only real row changes, including
    // clearing to -1, reach the record set and the signal.
    if (current.row() == previous.row() && previous.isValid())
        return;
    const int row = current.isValid() ? current.row() : -1;
    if (m_records && m_records->currentRow() != row)
        m_records->setCurrentRow(row);
    emit currentRowChanged(row);
}

void DataGrid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    placeFooter();
}

// The table lays out its headers and margins first; the footer then takes its row off the
// bottom of the viewport.
void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    // The footer row is exactly one data row high.
    const int footerHeight = m_footerVisible ? verticalHeader()->defaultSectionSize() : 0;
    QMargins margins = viewportMargins();
    // The margin is set only when it differs, so repeated layout passes do not re-lay out the
    // scroll area each time.
    if (margins.bottom() != footerHeight) {
        margins.setBottom(footerHeight);
        setViewportMargins(margins);
    }
    // QTableView placed the vertical header against the viewport before the margin changed. It is
    // set again to the viewport's current height so it does not run under the footer.
    if (!verticalHeader()->isHidden()) {
        const QRect area = viewport()->geometry();
        verticalHeader()->setGeometry(area.left() - verticalHeader()->width(), area.top(),
                                      verticalHeader()->width(), area.height());
    }
    placeFooter();
}

void DataGrid::placeFooter() {
    if (!m_footerVisible) {
        m_footer->hide();
        return;
    }
    const QRect area = viewport()->geometry();
    // The footer sits right below the viewport, inside the bottom margin, and is raised above the
    // scroll area's other children.
    m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(),
                          verticalHeader()->defaultSectionSize());
    m_footer->show();
    m_footer->raise();
}
