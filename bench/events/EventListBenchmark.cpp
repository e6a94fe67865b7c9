// events-100k: the repair list window on 100,000 repair records. Ours: the window shown on the
// register with its period set to 2020–2024 and 设备名称 chosen as the search type; the clock
// runs from the character 机 committed into the search box (each change of that text runs the
// list) until the grid has painted the new first row and the status bar and footer show the new
// final count and sum of costs. Reference: the same statements straight through SQLite's C
// interface on a connection that has read the list before the change: the first screen of rows
// in the order of entry, then the count and the sum, with the same bound values.
#include "harness/Stopwatch.h"
#include "harness/AppFolder.h"
#include "harness/BenchRegistry.h"
#include "harness/IdleWatch.h"
#include "harness/Registers.h"
#include "harness/SqliteReference.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/events/EventRecords.h"
#include "gui/events/EventListWindow.h"
#include "gui/widgets/CellFormat.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/DataGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextStream>

#include <chrono>

namespace {

// The setup requires at least this many repair records in the register it gets.
constexpr qint64 Records = 100000;
// Used both as the filter's search type and as the combo box index that openWindow selects, so the
// window's statement and the reference statements agree only while the two stay the same number.
constexpr int NameSearch = 1; // 设备名称: a "contains" search
// The period is set both in the filter built for the reference and in the window's date pickers,
// so both sides run the same where clause.
const QDate PeriodFrom(2020, 1, 1);
const QDate PeriodTo(2024, 12, 31);
// The text is committed as one input method event, so it changes the search box's text once and
// the list is run once.
const QString SearchText = QStringLiteral("机");
// Names both the grid column whose footer is read and the field the totals statement sums.
const QString SumField = QStringLiteral("F_WXprice");

// What the list shows: the count in the status bar, the first row's code and the footer sum.
struct Shown {
    QString count;
    QString firstCode;
    QString sum;
    // The defaulted equality compares all three strings, so ours stops the clock only when the
    // count, first code and sum all match the expected values.
    bool operator==(const Shown &) const = default;
};

struct ShownList {
    Database dm; // outlives the window
    std::unique_ptr<EventListWindow> window;
    // Both pointers are borrowed from the window and are valid only while window is alive.
    DataGrid *grid = nullptr;
    QLineEdit *search = nullptr;

    // Reads status panel 2, the F_SETcode cell of row 0 (empty when the model has no rows) and the
    // footer of the sum column. These are the same three texts setUp builds into m_expected.
    Shown shown() const {
        return {window->statusPanelText(2),
                grid->model()->rowCount() > 0
                    ? grid->cellText(0, grid->columnIndex(QStringLiteral("F_SETcode")))
                    : QString(),
                grid->footerText(grid->columnIndex(SumField))};
    }
};

// Notes that the grid painted its first row after the change.
class FirstRowPaint final : public QObject {
public:
    // The filter goes on the viewport because an item view's cells are painted there, not on the
    // view widget itself.
    explicit FirstRowPaint(DataGrid *grid) : m_grid(grid) {
        grid->viewport()->installEventFilter(this);
    }
    // Latches: once a paint covering row 0 is seen it stays true, and later paints are not
    // examined.
    bool painted = false;

protected:
    // Only a paint whose rectangle meets row 0's cell counts. A paint of another region, or one
    // while the model has no rows (an invalid index gives an empty rect), leaves painted false.
    // Returning false lets every paint go through unchanged.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painted)
            painted = static_cast<QPaintEvent *>(event)->rect().intersects(
                m_grid->visualRect(m_grid->model()->index(0, 0)));
        return false;
    }

private:
    DataGrid *m_grid;
};

// With empty text this gives the list the window shows before the change (m_before). With
// SearchText it gives the list after the change (m_after).
EventRecords::ListFilter benchmarkFilter(const QString &text) {
    EventRecords::ListFilter filter;
    filter.from = PeriodFrom;
    filter.to = PeriodTo;
    filter.searchType = NameSearch;
    filter.searchText = text;
    return filter;
}

// The list statement in the order of entry, and its count and sum.
struct ListStatements {
    Statement list;
    Statement totals;
};

// The list statement is ordered by F_ID to give the order of entry. The totals wrap the same
// statement as a subquery, and coalesce makes an empty match give a sum of 0 rather than NULL.
// Both statements carry the same bound values.
ListStatements statementsOf(const EventRecords::ListFilter &filter) {
    const SqlStatement where = EventRecords::listStatement(SqlDialect::sqlite(), EventKind::Repair, filter);
    return {utf8(where.text + QStringLiteral(" order by F_ID"), where.values),
            utf8(QStringLiteral("select count(*), coalesce(sum(%1), 0) from (%2) as totals")
                     .arg(SumField, where.text),
                 where.values)};
}

class EventList100k final : public PairedBenchmark {
public:
    bool setUp(Registers &registers, QString *error) override;
    std::optional<double> ours(QString *error) override;
    std::optional<double> reference(QString *error) override;
    void explain(QTextStream &out) override;

private:
    // Each call builds a new connection and window, so every run starts from a freshly settled
    // list rather than one left by a previous run.
    std::unique_ptr<ShownList> openWindow(QString *error) const;

    std::unique_ptr<AppFolder> m_folder;
    // Statements for the empty search text, which the reference reads before its clock starts.
    ListStatements m_before;
    ListStatements m_after;
    // Built once in setUp from direct SQLite reads. Ours waits until the window shows exactly
    // this.
    Shown m_expected;
    // How many rows fit on the grid's screen, so the reference reads only as many rows as the
    // window can show.
    int m_screenRows = 0;
};

// The window shown on the period, the search type chosen, settled with its list.
std::unique_ptr<ShownList> EventList100k::openWindow(QString *error) const {
    m_folder->useInThisProcess();
    auto list = std::make_unique<ShownList>();
    if (!list->dm.connectTo(m_folder->databaseFile(), error))
        return nullptr;
    list->window = std::make_unique<EventListWindow>(list->dm, EventKind::Repair,
                                                     EventEditorOpener());
    EventListWindow *window = list->window.get();
    list->grid = window->grid();
    // The controls are found by object name; if any is missing the benchmark cannot drive the
    // window, and it reports so.
    list->search = window->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *type = window->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    auto *from = window->findChild<CheckDateEdit *>(QStringLiteral("dtpFromDate"));
    auto *to = window->findChild<CheckDateEdit *>(QStringLiteral("dtpToDate"));
    if (!list->search || !type || !from || !to) {
        *error = QStringLiteral("the list window lacks Edit1, ComboBox1 or its date pickers");
        return nullptr;
    }
    // The window is shown before the dates and search type are set, so the lists they run are the
    // window's real ones. Focus then goes to the search box that receives the committed text.
    window->show();
    window->activateWindow();
    from->setDate(PeriodFrom);
    to->setDate(PeriodTo);
    type->setCurrentIndex(NameSearch);
    list->search->setFocus();
    DataGrid *grid = list->grid;
    // Waits until the list for the period with no search text has its final totals, so the clock
    // in ours starts from a settled window.
    if (!WaitUntilIdle([grid] { return grid->totalsFinal(); })) {
        *error = QStringLiteral("the list window never settled");
        return nullptr;
    }
    return list;
}

bool EventList100k::setUp(Registers &registers, QString *error) {
    // One repair record per item.
    const auto path = registers.path(Records, error, 100);
    if (!path)
        return false;
    m_folder = AppFolder::create(*path, error);
    if (!m_folder)
        return false;
    // The register is read through SQLite with the same statements the window's filter produces.
    m_before = statementsOf(benchmarkFilter(QString()));
    m_after = statementsOf(benchmarkFilter(SearchText));

    Sqlite db(m_folder->databaseFile());
    const auto all = db.totals(utf8(QStringLiteral("select count(*) from t_wxREC"), {}));
    const auto totals = db.totals(m_after.totals);
    if (!db.ok() || !all || !totals) {
        *error = QStringLiteral("cannot read the register: ") + db.error();
        return false;
    }
    // Rejects a register with too few records, or one where fewer than a twentieth match. For
    // example, 100,000 records need at least 5,000 matches.
    if (all->first < Records || totals->first * 20 < all->first) {
        *error = QStringLiteral("%1 repair records, %2 of them match the filter")
                     .arg(all->first)
                     .arg(totals->first);
        return false;
    }
    {
        const auto list = openWindow(error);
        if (!list)
            return false;
        // rowAt on the viewport's last pixel gives the last visible row; for example, 29 means 30
        // screen rows. It gives -1 when the rows do not reach the bottom, and then every row of
        // the model is on screen.
        const int lastRow = list->grid->rowAt(list->grid->viewport()->height() - 1);
        m_screenRows = lastRow >= 0 ? lastRow + 1 : list->grid->model()->rowCount();
        const DataGridColumn sumColumn =
            list->grid->column(list->grid->columnIndex(SumField));
        QString first;
        db.readRows(m_after.list, 1, &first, "F_SETcode");
        // The count text repeats the status bar's prefix. The sum is formatted by the sum column's
        // display format, as the footer shows it.
        m_expected = {QStringLiteral("记录数：") + QString::number(totals->first), first,
                      FormatCellValue(totals->second.value(0), sumColumn.displayFormat)};
    }
    // Runs each side once, so setUp fails if either one cannot reach the expected result.
    return ours(error).has_value() && reference(error).has_value();
}

std::optional<double> EventList100k::ours(QString *error) {
    const auto list = openWindow(error);
    if (!list)
        return std::nullopt;
    // The filter is installed after the window has settled, so paints from opening it do not
    // count.
    FirstRowPaint paint(list->grid);
    const Clock::time_point start = Clock::now();
    QInputMethodEvent commit;
    commit.setCommitString(SearchText);
    // sendEvent is synchronous, so the text change and whatever it runs directly happen inside
    // this call, within the timed span.
    QCoreApplication::sendEvent(list->search, &commit);
    const QDeadlineTimer deadline(std::chrono::seconds(120));
    // Events are pumped until the first row has painted, the totals are final and all three texts
    // match, or 120 seconds pass.
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        if (paint.painted && list->grid->totalsFinal() && list->shown() == m_expected)
            return secondsSince(start);
    }
    // On timeout the error shows what the window displays beside what was expected.
    const Shown shown = list->shown();
    *error = QStringLiteral("the list shows \"%1\", first \"%2\", sum \"%3\"; expected \"%4\", "
                            "\"%5\", \"%6\"")
                 .arg(shown.count, shown.firstCode, shown.sum, m_expected.count,
                      m_expected.firstCode, m_expected.sum);
    return std::nullopt;
}

std::optional<double> EventList100k::reference(QString *error) {
    Sqlite db(m_folder->databaseFile());
    // Reads the empty-search list's first screen and its totals before the clock starts, matching
    // a connection that has shown the list before the change.
    db.readRows(m_before.list, m_screenRows, nullptr);
    db.totals(m_before.totals);

    const Clock::time_point start = Clock::now();
    QString first;
    // Only a screen's worth of rows is read, as the grid needs to paint its first screen.
    const int rows = db.readRows(m_after.list, m_screenRows, &first, "F_SETcode");
    const auto totals = db.totals(m_after.totals);
    const double elapsed = secondsSince(start);
    // The reference counts only if it read rows and its first code is the one the window must
    // show.
    if (!db.ok() || !totals || rows <= 0 || first != m_expected.firstCode) {
        *error = QStringLiteral("reference read %1 rows, first \"%2\" %3")
                     .arg(rows)
                     .arg(first, db.error());
        return std::nullopt;
    }
    return elapsed;
}

// Splits ours into how long the commit call itself took, when row 0 first painted, and when the
// totals became final. It then prints SQLite's query plans for the after statements.
void EventList100k::explain(QTextStream &out) {
    QString error;
    if (const auto list = openWindow(&error)) {
        FirstRowPaint paint(list->grid);
        const Clock::time_point start = Clock::now();
        QInputMethodEvent commit;
        commit.setCommitString(SearchText);
        QCoreApplication::sendEvent(list->search, &commit);
        out << QString::asprintf("  query run:        %8.2f ms\n", secondsSince(start) * 1000);
        bool painted = false;
        const QDeadlineTimer deadline(std::chrono::seconds(60));
        // Stops once the row has painted and the totals are final, without checking the texts, or
        // after 60 seconds.
        while (!deadline.hasExpired() && !(paint.painted && list->grid->totalsFinal())) {
            QCoreApplication::processEvents();
            if (paint.painted && !painted) {
                painted = true;
                out << QString::asprintf("  first row painted: %7.2f ms\n",
                                         secondsSince(start) * 1000);
            }
        }
        out << QString::asprintf("  count final:      %8.2f ms\n", secondsSince(start) * 1000);
    } else {
        out << "  " << error << "\n";
    }
    // The plans come from a separate direct connection to the same database file.
    Sqlite db(m_folder->databaseFile());
    out << "  expected: " << m_expected.count << ", first " << m_expected.firstCode << ", sum "
        << m_expected.sum << "; screen rows " << m_screenRows << "\n";
    for (const auto &[what, statement] :
         {std::pair{"the list", m_after.list}, std::pair{"the totals", m_after.totals}}) {
        out << "  plan of " << what << ":\n";
        for (const QString &line : db.plan(statement))
            out << "    " << line << "\n";
    }
}

} // namespace

std::unique_ptr<PairedBenchmark> CreateEvents100kBenchmark() {
    return std::make_unique<EventList100k>();
}
