/*
 * Lays a ReportTemplate out over named data sets as pages of positioned items, measured in
 * millimetres. The constructor reads the template once: it parses each object's expression, sorts
 * the bands into page footers and data sections (group headers, a master, details and group
 * footers), and notes per set which fields any Sum names. render then places the title and page
 * headers, walks each section row by row with its group breaks, and adds report summaries and the
 * last page's footers. Finally it writes the page count into the texts that asked for it. The
 * Renderer is itself the ReportValues its expressions read, so the current rows (m_rows) and the
 * totals in force (m_totals) are shared state that placeBand and the row loops set before any
 * object is evaluated.
 */
#include "core/reports/ReportRenderer.h"

#include "core/app/AppPaths.h"
#include "core/reports/ReportBarcode.h"
#include "core/reports/ReportExpression.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <optional>

namespace {

using PartKind = ReportExpression::Part::Kind;

// Stands for the page count in texts laid out before the count is known.
const QChar kTotalPagesMark(0xE000);
// Lengths closer than this are equal: a band that fits to the micrometre fits.
constexpr double kEpsilon = 1e-6;

// Every set, field and cache lookup goes through lower case, so names match whatever their case.
QString Key(const QString &name) {
    return name.toLower();
}

// Sums and counts over one stretch of rows: the report, a page, a group.
struct Totals {
    QHash<QString, double> sums; // "set\nfield", lower case
    QHash<QString, qint64> counts;

    void clear() {
        sums.clear();
        counts.clear();
    }
};

// The newline keeps ("a", "bc") and ("ab", "c") apart: SumKey("frxDM", "F_Value") is
// "frxdm\nf_value".
QString SumKey(const QString &dataSet, const QString &field) {
    return Key(dataSet) + u'\n' + Key(field);
}

struct PreparedObject {
    const ReportObject *object = nullptr;
    ReportExpression expression;
};

struct PreparedBand {
    const ReportBand *band = nullptr;
    QList<PreparedObject> objects;
    ReportExpression groupExpression;
};

// A master band with the group headers before it, its detail bands and the group footers after.
struct DataSection {
    QList<PreparedBand *> groupHeaders; // outermost first
    PreparedBand *master = nullptr;
    QList<PreparedBand *> details;
    QList<PreparedBand *> groupFooters; // innermost first
};

// render moves its result out, so one Renderer serves one render call; RenderReport makes a
// temporary for each.
class Renderer : public ReportValues {
public:
    Renderer(const ReportTemplate &report, ReportDataSets &data, const ReportRenderOptions &options)
        : m_template(report),
          m_now(options.now.isValid() ? options.now : QDateTime::currentDateTime()),
          m_imagesFolder(options.imagesFolder.isEmpty() ? AppPaths::imagesFolder()
                                                        : options.imagesFolder) {
        // Null sets are skipped. Two names differing only in case share a key, so the later one in
        // the data's order replaces the earlier.
        for (auto it = data.cbegin(); it != data.cend(); ++it)
            if (it.value())
                m_sets.insert(Key(it.key()), {it.key(), it.value().get()});
        prepare();
    }

    RenderedReport render() {
        m_report.title = m_template.title;
        m_report.pageSize = m_template.page.pageSize();
        const QMarginsF &margins = m_template.page.margins;
        m_left = margins.left();
        m_width = m_report.pageSize.width() - margins.left() - margins.right();
        // Page footers stack upward from here. For example, a 297 mm page with a 10 mm bottom
        // margin and footers of 8 and 6 mm gives 273.
        m_footerTop = m_report.pageSize.height() - margins.bottom() - heightOf(m_pageFooters);

        // The first page opens before any section, so the title and page header come first.
        startPage();
        for (const DataSection &section : m_sections)
            renderSection(section);
        // Summaries read the report totals and, placed with mayBreak, may open a page of their
        // own.
        for (const PreparedBand &band : m_bands)
            if (band.band->kind == ReportBandKind::ReportSummary)
                placeBand(band, m_reportTotals);
        finishPage();
        fillTotalPages();
        return std::move(m_report);
    }

    // ReportValues
    QVariant field(const QString &dataSet, const QString &field) const override {
        const auto set = m_sets.constFind(Key(dataSet));
        if (set == m_sets.cend())
            return {};
        // A set no band has moved reads its first row. Rows past the end, including any row of an
        // empty set, give an invalid value.
        const int row = m_rows.value(set.key(), 0);
        if (row >= set->data->rowCount())
            return {};
        return set->data->value(row, field);
    }
    double sum(const QString &dataSet, const QString &field) const override {
        // Sets a band runs over read the totals in force, m_totals, which hold only rows already
        // placed. A Sum in the master band therefore totals the rows above it, not its own.
        if (!m_iterated.contains(Key(dataSet)))
            return wholeSetTotals(dataSet).sums.value(SumKey(dataSet, field));
        return m_totals->sums.value(SumKey(dataSet, field));
    }
    qint64 count(const QString &dataSet) const override {
        if (!m_iterated.contains(Key(dataSet)))
            return wholeSetTotals(dataSet).counts.value(Key(dataSet));
        return m_totals->counts.value(Key(dataSet));
    }
    // The page being laid out is already appended, so this counts from 1.
    int page() const override { return int(m_report.pages.size()); }
    QString totalPages() const override { return QString(kTotalPagesMark); }
    int line() const override { return m_line; }
    QDateTime now() const override { return m_now; }

private:
    struct NamedSet {
        QString name; // as the caller named it
        ReportDataSet *data = nullptr;
    };

    // ---- the template read once ----

    void prepare() {
        m_bands.reserve(m_template.bands.size()); // the sections point into it
        for (const ReportBand &band : m_template.bands) {
            PreparedBand prepared;
            prepared.band = &band;
            for (const ReportObject &object : band.objects) {
                prepared.objects.push_back(
                    {&object, ReportExpression(object.text, object.displayFormat)});
                // Every object's aggregates are noted, whatever band holds them, so addRow knows
                // what to total before the first row.
                noteAggregates(prepared.objects.back().expression);
            }
            QString group = band.groupExpression.trimmed();
            // "frxMain.F_type" becomes "[frxMain.F_type]". A group text that already holds a
            // bracket, such as "Type: [frxMain.F_type]", is taken as written.
            if (!group.isEmpty() && !group.contains(u'['))
                group = u'[' + group + u']';
            prepared.groupExpression = ReportExpression(group);
            m_bands.push_back(std::move(prepared));
        }

        // Bands are sorted in template order. GH1, GH2, Master, Detail, GF2, GF1 gives headers
        // [GH1, GH2], details [Detail] and footers [GF2, GF1]. Pointers are taken only once
        // m_bands is complete.
        QList<PreparedBand *> pendingHeaders;
        for (PreparedBand &band : m_bands) {
            switch (band.band->kind) {
            case ReportBandKind::PageFooter:
                m_pageFooters << &band;
                break;
            case ReportBandKind::GroupHeader:
                pendingHeaders << &band;
                break;
            case ReportBandKind::MasterData:
                // exchange empties the pending list, so each header goes to one section only.
                m_sections.push_back({std::exchange(pendingHeaders, {}), &band, {}, {}});
                // A set in m_iterated has its Sum and Count read from running totals, not from
                // wholeSetTotals.
                m_iterated.insert(Key(band.band->dataSet));
                break;
            case ReportBandKind::DetailData:
                // A detail band with no master before it runs over its set on its own.
                if (m_sections.isEmpty())
                    m_sections.push_back({std::exchange(pendingHeaders, {}), &band, {}, {}});
                else
                    m_sections.back().details << &band;
                m_iterated.insert(Key(band.band->dataSet));
                break;
            case ReportBandKind::GroupFooter:
                if (!m_sections.isEmpty())
                    m_sections.back().groupFooters << &band;
                break;
            default:
                break;
            }
        }
    }

    void noteAggregates(const ReportExpression &expression) {
        for (const auto &part : expression.parts()) {
            if (part.kind == PartKind::Sum)
                m_summed[Key(part.dataSet)].insert(part.field);
            else if (part.kind == PartKind::Count)
                m_summed[Key(part.dataSet)];
        }
    }

    static double heightOf(const QList<PreparedBand *> &bands) {
        double height = 0;
        for (const PreparedBand *band : bands)
            height += band->band->height;
        return height;
    }

    // ---- pages ----

    void startPage() {
        // The first call has nothing to close. Later calls flush columns and place the old page's
        // footers before appending.
        if (!m_report.pages.isEmpty())
            finishPage();
        m_report.pages.append(RenderedPage());
        m_y = m_template.page.margins.top();
        m_column = 0;
        m_pageTotals.clear();
        if (m_report.pages.size() == 1)
            placeAll(ReportBandKind::ReportTitle, m_reportTotals);
        // Page headers read the page totals, which were just cleared.
        placeAll(ReportBandKind::PageHeader, m_pageTotals);
        // Column headers repeat only while a section runs; before the first section, renderSection
        // places them.
        if (m_inSection)
            placeAll(ReportBandKind::ColumnHeader, m_reportTotals);
        m_columnHeaderPlaced = m_inSection;
        // makeRoom compares against this to avoid breaking a page that holds no body yet.
        m_bodyTop = m_y;
    }

    void finishPage() {
        flushColumns();
        // Footers sit at the fixed m_footerTop however full the page is, and never break a page.
        m_y = m_footerTop;
        for (const PreparedBand *band : m_pageFooters)
            placeBand(*band, m_pageTotals, /*mayBreak=*/false);
    }

    void placeAll(ReportBandKind kind, const Totals &totals) {
        for (const PreparedBand &band : m_bands)
            if (band.band->kind == kind)
                placeBand(band, totals, /*mayBreak=*/false);
    }

    // A new page when the band does not fit below what the page holds already (a band taller
    // than the page is placed all the same, on a page of its own).
    void makeRoom(double height) {
        // For example, with m_footerTop at 273, m_y at 260 and a 20 mm band, 280 is past 273 and
        // the page is not empty, so a page starts. If m_y is still at m_bodyTop, the band is
        // placed anyway.
        if (m_y + height > m_footerTop + kEpsilon && m_y > m_bodyTop + kEpsilon)
            startPage();
    }

    void flushColumns() {
        if (m_column > 0) {
            // A row of columns ends by moving down by its tallest band, even when not every column
            // was filled.
            m_y += m_columnHeight;
            m_column = 0;
        }
    }

    void placeBand(const PreparedBand &band, const Totals &totals, bool mayBreak = true) {
        const ReportBand &source = *band.band;
        // Only master bands lay out in columns; a column count below 1 counts as 1.
        const int columns = source.kind == ReportBandKind::MasterData ? qMax(1, source.columns) : 1;
        double x = m_left;
        if (columns > 1) {
            // Room is checked only for a row's first column, because the later columns share its
            // y.
            if (m_column == 0 && mayBreak)
                makeRoom(source.height);
            // For example, 190 mm wide, a 10 mm gap and 3 columns give columns of 56.67 mm; the
            // third starts at left plus 2 × 66.67.
            const double columnWidth = (m_width - source.columnGap * (columns - 1)) / columns;
            x += m_column * (columnWidth + source.columnGap);
        } else {
            // A single-column band closes any open row of columns first, so it starts below the
            // tallest of them.
            flushColumns();
            if (mayBreak)
                makeRoom(source.height);
        }
        // Set before the objects are evaluated, so a Sum or Count in this band reads these totals.
        m_totals = &totals;
        RenderedPage &page = m_report.pages.back();
        for (const PreparedObject &object : band.objects)
            placeObject(object, QPointF(x, m_y), page);
        if (columns > 1) {
            // The first column resets the row height; later ones raise it to the tallest band.
            m_columnHeight = qMax(m_column == 0 ? 0.0 : m_columnHeight, source.height);
            if (++m_column == columns)
                flushColumns();
        } else {
            m_y += source.height;
        }
    }

    void placeObject(const PreparedObject &prepared, QPointF origin, RenderedPage &page) {
        const ReportObject &object = *prepared.object;
        RenderedItem item;
        item.rect = object.geometry.translated(origin);
        item.objectName = object.name;
        item.frame = object.frame;
        item.fillColor = object.fillColor;
        item.textColor = object.textColor;
        item.lineWidth = object.lineWidth;
        item.keepAspectRatio = object.keepAspectRatio;
        switch (object.kind) {
        case ReportObjectKind::Text:
            item.kind = RenderedItem::Kind::Text;
            item.text = prepared.expression.evaluate(*this);
            item.font = object.font;
            item.alignment = object.alignment;
            item.wordWrap = object.wordWrap;
            if (prepared.expression.uses(PartKind::TotalPages))
                m_pageCountTexts.push_back(
                    {int(m_report.pages.size()) - 1, int(page.items.size())});
            break;
        case ReportObjectKind::Line:
            item.kind = RenderedItem::Kind::Line;
            break;
        case ReportObjectKind::Rectangle:
            item.kind = RenderedItem::Kind::Rectangle;
            break;
        case ReportObjectKind::Picture:
            item.kind = RenderedItem::Kind::Image;
            // The expression's text is a file path.
            item.image = picture(prepared.expression.evaluate(*this));
            break;
        case ReportObjectKind::Barcode:
            item.kind = RenderedItem::Kind::Image;
            item.image = BarcodeImage(object.barcodeKind, prepared.expression.evaluate(*this));
            break;
        }
        // A picture or code that could not be made leaves its box empty, but its frame drawn.
        if (item.kind == RenderedItem::Kind::Image && item.image.isNull()) {
            // With no frame and no fill there is nothing to draw, and no item is added.
            if (!item.frame.any() && !item.fillColor.isValid())
                return;
            item.kind = RenderedItem::Kind::Rectangle;
        }
        page.items.push_back(std::move(item));
    }

    QImage picture(const QString &path) {
        if (path.trimmed().isEmpty())
            return {};
        QString file = QDir::fromNativeSeparators(path.trimmed());
        // A relative path is resolved against the images folder. The cache key is the resolved
        // path and holds failed reads too, so a missing file is tried only once.
        if (QFileInfo(file).isRelative())
            file = QDir(m_imagesFolder).filePath(file);
        const auto cached = m_pictures.constFind(file);
        if (cached != m_pictures.cend())
            return *cached;
        QImageReader reader(file);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        m_pictures.insert(file, image);
        return image;
    }

    // ---- data ----

    void renderSection(const DataSection &section) {
        m_inSection = true;
        // The first section places the column headers if startPage had none to place.
        if (!m_columnHeaderPlaced) {
            placeAll(ReportBandKind::ColumnHeader, m_reportTotals);
            m_columnHeaderPlaced = true;
        }
        const int levels = int(section.groupHeaders.size());
        m_groupTotals = QList<Totals>(levels + 1); // [0]: the section, [k + 1]: group level k
        const QString masterName = section.master->band->dataSet;
        const auto masterSet = m_sets.constFind(Key(masterName));
        const bool hasSet = masterSet != m_sets.cend();
        // A master with an unknown set runs once, with its fields invalid.
        const int rows = hasSet ? masterSet->data->rowCount() : 1;

        QStringList groupValues(levels);
        int masterLine = 0;
        for (int row = 0; row < rows; ++row) {
            int changed = levels;
            if (levels > 0) {
                const QStringList values =
                    groupValuesAt(section, hasSet ? masterSet.key() : QString(), row);
                // changed is the outermost level whose value differs. Row 0 opens every level, and
                // levels means no change. For example, ("A", "x") followed by ("A", "y") gives 1:
                // the inner group closes and reopens.
                changed = row == 0 ? 0 : levels;
                for (int level = 0; level < levels && changed == levels; ++level)
                    if (values[level] != groupValues[level])
                        changed = level;
                // Footers close before moveTo, so they still read the last row of the group they
                // end.
                if (row > 0 && changed < levels)
                    closeGroups(section, changed);
                groupValues = values;
            }
            // moveTo also tells every other set that the master moved.
            if (hasSet)
                moveTo(masterSet, row);
            if (section.master->band->startNewPage && row > 0)
                startPage();
            // A group's header goes to the next page with its first row, not alone at the foot.
            if (changed < levels) {
                double height = section.master->band->height;
                for (int level = changed; level < levels; ++level)
                    height += section.groupHeaders[level]->band->height;
                // For example, a master of 8 mm under two new headers of 6 mm each needs 20 mm
                // together.
                makeRoom(height);
            }
            for (int level = changed; level < levels; ++level) {
                m_groupTotals[level + 1].clear();
                // Line numbers restart at each new group; a header itself sees 0.
                masterLine = 0;
                m_line = masterLine;
                placeBand(*section.groupHeaders[level], m_groupTotals[level + 1]);
            }
            m_line = ++masterLine;
            // The master reads report totals, so its Sum is a running report total.
            placeBand(*section.master, m_reportTotals);
            if (hasSet)
                addRow(masterSet.key(), *masterSet->data, row);
            for (const PreparedBand *detail : section.details)
                renderDetail(*detail);
        }
        // Level 0 closes every group, innermost first.
        closeGroups(section, 0);
        // Footers beyond the group headers' count close the whole section.
        for (int i = levels; i < section.groupFooters.size(); ++i)
            placeBand(*section.groupFooters[i], m_groupTotals[0]);
        // Whatever follows starts below any open row of columns.
        flushColumns();
        m_inSection = false;
    }

    QStringList groupValuesAt(const DataSection &section, const QString &masterKey, int row) {
        // The master's row is set only while the group texts are read and then put back. With no
        // master set, they read whatever rows are current.
        const int previous = m_rows.value(masterKey, 0);
        if (!masterKey.isEmpty())
            m_rows[masterKey] = row;
        QStringList values;
        for (const PreparedBand *header : section.groupHeaders)
            values << header->groupExpression.evaluate(*this);
        if (!masterKey.isEmpty())
            m_rows[masterKey] = previous;
        return values;
    }

    // The footers of the groups from the innermost down to `level`, each over its own rows.
    void closeGroups(const DataSection &section, int level) {
        const int levels = int(section.groupHeaders.size());
        for (int inner = levels - 1; inner >= level; --inner) {
            // The innermost level uses footer 0. With 2 levels closing to 0: level 1 takes footer
            // 0 with m_groupTotals[2], and level 0 takes footer 1 with m_groupTotals[1]. Levels
            // with no footer are skipped.
            const int footer = levels - 1 - inner;
            if (footer < section.groupFooters.size())
                placeBand(*section.groupFooters[footer], m_groupTotals[inner + 1]);
        }
    }

    void renderDetail(const PreparedBand &detail) {
        const auto set = m_sets.constFind(Key(detail.band->dataSet));
        // A detail band on an unknown set places nothing.
        if (set == m_sets.cend())
            return;
        const int rows = set->data->rowCount();
        for (int row = 0; row < rows; ++row) {
            // After the loop the set stays on its last row.
            m_rows[set.key()] = row;
            m_line = row + 1;
            placeBand(detail, m_reportTotals);
            addRow(set.key(), *set->data, row);
        }
    }

    void moveTo(QHash<QString, NamedSet>::const_iterator master, int row) {
        m_rows[master.key()] = row;
        for (auto it = m_sets.cbegin(); it != m_sets.cend(); ++it)
            if (it.value().data != master->data)
                it.value().data->masterMoved(master->name, *master->data, row);
    }

    // The row just placed counts in every stretch it belongs to.
    void addRow(const QString &setKey, ReportDataSet &set, int row) {
        // Rows of sets that no Sum or Count names are not totalled.
        const auto summed = m_summed.constFind(setKey);
        if (summed == m_summed.cend())
            return;
        // Stretches are the report, the page, the whole section (m_groupTotals[0]) and each group
        // level.
        QList<Totals *> stretches{&m_reportTotals, &m_pageTotals};
        for (Totals &group : m_groupTotals)
            stretches << &group;
        for (const QString &field : *summed) {
            const std::optional<double> number = ReportNumber(set.value(row, field));
            // A value that is not a number is left out of the sum, but the row still counts.
            if (!number)
                continue;
            const QString key = SumKey(setKey, field);
            for (Totals *totals : stretches)
                totals->sums[key] += *number;
        }
        for (Totals *totals : stretches)
            ++totals->counts[setKey];
    }

    // A set no band runs over is summed whole, once.
    const Totals &wholeSetTotals(const QString &dataSet) const {
        // Computed on the first ask and kept, so each set is summed once. An unknown set caches
        // empty totals, which read as 0.
        const QString key = Key(dataSet);
        auto cached = m_wholeSets.find(key);
        if (cached != m_wholeSets.end())
            return *cached;
        Totals totals;
        const auto set = m_sets.constFind(key);
        if (set != m_sets.cend()) {
            const int rows = set->data->rowCount();
            totals.counts[key] = rows;
            for (const QString &field : m_summed.value(key))
                for (int row = 0; row < rows; ++row)
                    if (const auto number = ReportNumber(set->data->value(row, field)))
                        totals.sums[SumKey(key, field)] += *number;
        }
        return *m_wholeSets.insert(key, totals);
    }

    void fillTotalPages() {
        // The final page count replaces the mark in every text that was recorded.
        const QString count = QString::number(m_report.pages.size());
        for (const auto &[page, item] : m_pageCountTexts)
            m_report.pages[page].items[item].text.replace(kTotalPagesMark, count);
    }

    const ReportTemplate &m_template;
    const QDateTime m_now;
    const QString m_imagesFolder;
    QHash<QString, NamedSet> m_sets;        // by lower-case name
    // A set absent from here reads row 0.
    QHash<QString, int> m_rows;             // the current row of each set, by lower-case name
    QSet<QString> m_iterated;               // the sets a band runs over
    QHash<QString, QSet<QString>> m_summed; // fields summed, by set; counted sets have an entry
    // A cache filled from the const sum and count, hence mutable.
    mutable QHash<QString, Totals> m_wholeSets;

    QList<PreparedBand> m_bands;
    QList<DataSection> m_sections;
    QList<PreparedBand *> m_pageFooters;

    RenderedReport m_report;
    double m_left = 0;
    double m_width = 0;
    double m_footerTop = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    // The next column in the current row; 0 means no row is open.
    int m_column = 0;
    double m_columnHeight = 0;
    bool m_inSection = false;
    // Whether the column headers stand on the current page.
    bool m_columnHeaderPlaced = false;
    int m_line = 0;

    Totals m_reportTotals;
    Totals m_pageTotals;
    QList<Totals> m_groupTotals;
    // The stretch the band being placed reads; placeBand resets it for each band.
    const Totals *m_totals = &m_reportTotals;
    QHash<QString, QImage> m_pictures;
    QList<std::pair<int, int>> m_pageCountTexts; // page and item index
};

} // namespace

// The data sets are not const because moveTo calls masterMoved on them.
RenderedReport RenderReport(const ReportTemplate &report, ReportDataSets &data,
                            const ReportRenderOptions &options) {
    return Renderer(report, data, options).render();
}
