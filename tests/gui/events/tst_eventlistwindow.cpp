// The repair, transfer and acceptance lists through their one window: every filter and what
// runs it, the side list and "全部", new and edit through a stand-in editor, delete with its
// question, the navigation buttons' marks and the keys.
#include "EventListRows.h"
#include "GuiSteps.h"
#include "TestEnv.h"
#include "XlsxReadBack.h"
#include "core/data/RecordSet.h"
#include "gui/events/EventListWindow.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/DataGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// What a test needs to know of each kind's table.
struct KindFacts {
    const char *table;
    const char *dateColumn;
    const char *listColumn;   // the column of the first list type
    const char *listCategory; // and its dictionary category
    const char *deleteEnding;
    bool codeIsPrefix;
    int columns;
    const char *dateTitle;
};

// The Repair case breaks out of the switch so that it shares the final return, and any value
// outside the three kinds also gets the repair facts.
KindFacts factsOf(EventKind kind) {
    switch (kind) {
    case EventKind::Transfer:
        return {"t_dbREC", "F_DBdate", "F_PZemp", "pzemp", "的调拨记录吗？", true, 12, "调拨日期"};
    case EventKind::Acceptance:
        return {"t_ysREC", "F_YSdate", "F_OldStatus", "ysstatus", "的验收记录吗？", false, 7, "验收日期"};
    case EventKind::Repair:
        break;
    }
    return {"t_wxREC", "F_WXdate", "F_WXtype", "wxtype", "的维修记录吗？", false, 13, "维修日期"};
}

// Both dates are computed once when the program starts, and every date expectation below derives
// from them. If today is the 1st, MonthStart equals Today, and AB200 and XAB3 then fall on the
// same day.
const QDate Today = QDate::currentDate();
const QDate MonthStart(Today.year(), Today.month(), 1);

// Rows: one before the month, two inside it, one after today.
struct Row {
    const char *code;
    const char *name;
    QDate date;
    const char *listValue;
};

// The four rows are, in date order: AB100 on the last day of the previous month, AB200 on the
// first of this month, XAB3 today and AB400 tomorrow. XAB3 contains "AB" without starting with it,
// which separates prefix matches from contains matches. AB200's name carries a quote and a percent
// sign to show they are matched literally. The list values alternate, so 甲 selects AB100 and XAB3,
// and 乙 selects AB200 and AB400.
QList<Row> seedRows() {
    return {{"AB100", "车床", MonthStart.addDays(-1), "甲"},
            {"AB200", "O'Brien 100% 仪器", MonthStart, "乙"},
            {"XAB3", "铣床", Today, "甲"},
            {"AB400", "钻床", Today.addDays(1), "乙"}};
}

// Values are bound as parameters, with dates stored as yyyy-MM-dd text, the same form the window
// binds in its date conditions. Returns whether the statement succeeded.
bool insertRow(Database &dm, EventKind kind, const Row &row) {
    const KindFacts facts = factsOf(kind);
    return dm.ExecuteSQL(SqlStatement(
        QString("insert into %1 (F_SETcode, F_SETname, %2, %3) values (?, ?, ?, ?)")
            .arg(facts.table, facts.dateColumn, facts.listColumn),
        {row.code, QString::fromUtf8(row.name), row.date.toString("yyyy-MM-dd"),
         QString::fromUtf8(row.listValue)}));
}

// Adds the two dictionary entries under the kind's list category, so the side list shows 甲 and 乙
// as rows 1 and 2 after 全部. A failed QVERIFY here returns only from this helper, but the failure
// is still recorded.
void seed(Database &dm, EventKind kind) {
    for (const Row &row : seedRows())
        QVERIFY(insertRow(dm, kind, row));
    for (const char *value : {"甲", "乙"})
        QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_code (F_type, F_name) values (?, ?)",
                                           {factsOf(kind).listCategory, value})));
}

// The window is declared after env, so it is destroyed first, while the database it uses still
// exists. The opener captures this fixture, and the fixture outlives the window it owns.
struct ListFixture {
    TestEnv env;
    EventKind kind;
    int openerCalls = 0;
    // While this is null, the opener returns false, which stands for a cancelled editor.
    std::function<bool(EventEditMode, RecordSet &)> editorStandIn;
    std::unique_ptr<EventListWindow> window;

    // With withOpener false, the window receives an empty std::function. withoutAnEditor checks
    // that this disables the editing buttons.
    explicit ListFixture(EventKind eventKind, bool withOpener = true) : kind(eventKind) {
        seed(env.dm(), kind);
        EventEditorOpener opener;
        if (withOpener)
            opener = [this](EventKind openedKind, EventEditMode mode, RecordSet &list, QWidget *) {
                ++openerCalls;
                return openedKind == kind && editorStandIn && editorStandIn(mode, list);
            };
        window = std::make_unique<EventListWindow>(env.dm(), kind, opener);
    }

    // A missing child is reported by name with qWarning before null is returned, so the log shows
    // which object name was not found.
    template <typename T> T *find(const char *name) {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }
    QToolButton *button(const char *name) { return find<QToolButton>(name); }

    // Gives the F_SETcode of each row the window holds, in the window's order.
    QStringList codes() { return fieldValues(window->records(), "F_SETcode"); }
    QString currentCode() { return window->records().currentValue("F_SETcode").toString(); }
    const SqlStatement &statement() { return window->records().statement(); }
    // Removes both date conditions, so all four seed rows can match.
    void uncheckDates() {
        find<CheckDateEdit>("dtpFromDate")->setChecked(false);
        find<CheckDateEdit>("dtpToDate")->setChecked(false);
    }
};

} // namespace

class TestEventListWindow : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheCurrentMonth_data() { addEventKinds(); }
    void opensOnTheCurrentMonth();
    void searchRunsAtEachKeystroke_data() { addEventKinds(); }
    void searchRunsAtEachKeystroke();
    void sideListAndAll_data() { addEventKinds(); }
    void sideListAndAll();
    void filtersTogether_data() { addEventKinds(); }
    void filtersTogether();
    void emptyList_data() { addEventKinds(); }
    void emptyList();
    void deleteAsksFirst_data() { addEventKinds(); }
    void deleteAsksFirst();
    void navigationMarks_data() { addEventKinds(); }
    void navigationMarks();
    void editorReopensOnTheSavedRow_data() { addEventKinds(); }
    void editorReopensOnTheSavedRow();
    void withoutAnEditor();
    void keysAndTheirTextBoxes();
    void repairFooterAndOpenCompletion();
    void otherListsHaveNoFooterValues();
    void titleSortLastsUntilTheNextQuery();
    void panelToggle();
    void layoutIsSavedAfterTheQuestion();
    void onlyTheRepairListHasThePanelToggle();
    void exportWritesTheListShown_data() { addEventKinds(); }
    void exportWritesTheListShown();
};

// With the default dates, from the first of the month to today, only AB200 and XAB3 qualify. The
// statement shows the "+column" form with both dates bound.
void TestEventListWindow::opensOnTheCurrentMonth() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    QVERIFY(f.find<CheckDateEdit>("dtpFromDate")->isChecked());
    QCOMPARE(f.find<CheckDateEdit>("dtpFromDate")->date(), MonthStart);
    QCOMPARE(f.find<CheckDateEdit>("dtpToDate")->date(), Today);
    // No search type is selected at first.
    QCOMPARE(f.find<QComboBox>("ComboBox1")->currentIndex(), -1);
    DataGrid *grid = f.window->grid();
    QCOMPARE(grid->columnCount(), factsOf(kind).columns);
    QCOMPARE(grid->column(0).title, QString("设备编号"));
    QCOMPARE(grid->column(2).title, QString(factsOf(kind).dateTitle));
    QCOMPARE(grid->column(2).fieldName.toLower(), QString(factsOf(kind).dateColumn).toLower());
    QCOMPARE(f.codes(), QStringList({"AB200", "XAB3"}));
    QCOMPARE(f.window->statusPanelText(2), QString("记录数：2"));
    const QString date = factsOf(kind).dateColumn;
    QCOMPARE(f.statement().text, QString("select * from %1 where (1=1) and +%2 >= ? and +%2 <= ? ")
                                     .arg(factsOf(kind).table, date));
    QCOMPARE(f.statement().values,
             QVariantList({MonthStart.toString("yyyy-MM-dd"), Today.toString("yyyy-MM-dd")}));
    // Each picker change runs the query.
    f.find<CheckDateEdit>("dtpToDate")->setChecked(false);
    // Without an upper bound, tomorrow's AB400 joins the list.
    QCOMPARE(f.codes(), QStringList({"AB200", "XAB3", "AB400"}));
    // A lower bound of today leaves XAB3 and AB400.
    f.find<CheckDateEdit>("dtpFromDate")->setDate(Today);
    QCOMPARE(f.codes(), QStringList({"XAB3", "AB400"}));
    f.find<CheckDateEdit>("dtpFromDate")->setChecked(false);
    // With both dates off, only the "(1=1)" stem remains.
    QCOMPARE(f.statement().text, QString("select * from %1 where (1=1) ").arg(factsOf(kind).table));
    QCOMPARE(f.window->statusPanelText(2), QString("记录数：4"));
}

// Choosing a search type alone runs nothing; every keystroke does, quotes and percent signs
// included, and the transfer list's code is matched at its start only.
void TestEventListWindow::searchRunsAtEachKeystroke() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    f.uncheckDates();
    QComboBox *type = f.find<QComboBox>("ComboBox1");
    QLineEdit *text = f.find<QLineEdit>("Edit1");
    // Index 0 is the code search, as the bound patterns below show. Selecting it alone still
    // leaves all four rows.
    type->setCurrentIndex(0);
    QCOMPARE(f.codes().size(), 4);
    QTest::keyClicks(text, "A");
    QCOMPARE(f.statement().values, QVariantList({factsOf(kind).codeIsPrefix ? "A%" : "%A%"}));
    QTest::keyClicks(text, "B");
    // After "AB", the prefix match drops XAB3, while the contains match keeps all four rows.
    QCOMPARE(f.codes(), factsOf(kind).codeIsPrefix
                            ? QStringList({"AB100", "AB200", "AB400"})
                            : QStringList({"AB100", "AB200", "XAB3", "AB400"}));
    // With "AB3", nothing starts with it, and only XAB3 contains it.
    QTest::keyClicks(text, "3");
    QCOMPARE(f.codes(), factsOf(kind).codeIsPrefix ? QStringList() : QStringList({"XAB3"}));

    // The bound values are kept so the test can show that switching to the name search does not
    // run a query.
    const SqlStatement before = f.statement();
    type->setCurrentIndex(1);
    QCOMPARE(f.statement().values, before.values);
    text->clear();
    QCOMPARE(f.statement().values, QVariantList({"%%"})); // an empty text still applies
    QCOMPARE(f.codes().size(), 4);
    // The quote and the percent sign are taken literally, so only AB200's name matches.
    typeInto(text, "O'Brien 100%");
    QCOMPARE(f.codes(), QStringList({"AB200"}));
    // No row contains "100%仪", because AB200's name has a space after the percent sign. This shows
    // that % does not act as a wildcard.
    text->setText("100%仪");
    QCOMPARE(f.codes(), QStringList());
}

// Column 0 of the side list holds each row's index, so 全部 is row "0". The header of column 1 shows
// the name of the current list type.
void TestEventListWindow::sideListAndAll() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    f.uncheckDates();
    QTableWidget *names = f.find<QTableWidget>("vleList");
    QCOMPARE(names->rowCount(), 3);
    QCOMPARE(names->item(0, 0)->text(), QString("0"));
    QCOMPARE(names->item(0, 1)->text(), QString("全部"));
    QCOMPARE(names->item(2, 0)->text(), QString("2"));
    QCOMPARE(names->horizontalHeaderItem(1)->text(),
             f.find<QComboBox>("cbbListType")->itemText(0));
    // Row 1 is 甲, which keeps AB100 and XAB3 and adds an equality condition on the list column.
    names->setCurrentCell(1, 1);
    QCOMPARE(f.codes(), QStringList({"AB100", "XAB3"}));
    QVERIFY(f.statement().text.endsWith(QString("and %1 = ? ").arg(factsOf(kind).listColumn),
                                        Qt::CaseInsensitive));
    // Choosing 全部 drops the list condition, and all four rows return.
    names->setCurrentCell(0, 1);
    QCOMPARE(f.codes().size(), 4);

    // Another list type refills the list and leaves the grid until the next query, which then
    // has no list condition.
    names->setCurrentCell(2, 1);
    QCOMPARE(f.codes(), QStringList({"AB200", "AB400"}));
    QComboBox *listType = f.find<QComboBox>("cbbListType");
    listType->setCurrentIndex(1);
    // Changing the list type moves the side list back to 全部 but does not run a query, so the 乙
    // result is still shown.
    QCOMPARE(names->currentRow(), 0);
    QCOMPARE(names->horizontalHeaderItem(1)->text(), listType->itemText(1));
    QCOMPARE(f.codes(), QStringList({"AB200", "AB400"}));
    // The query button runs the query again, now with no list condition.
    f.find<QPushButton>("SpeedButton1")->click();
    QCOMPARE(f.codes().size(), 4);

    // 刷新列表 reads the dictionary again.
    listType->setCurrentIndex(0);
    QCOMPARE(names->rowCount(), 3);
    QVERIFY(f.env.dm().ExecuteSQL(SqlStatement(
        "insert into t_code (F_type, F_name) values (?, '丙')", {factsOf(kind).listCategory})));
    // The new 丙 entry appears only after 刷新列表, because the row count was three just before it.
    f.find<QPushButton>("Button1")->click();
    QCOMPARE(names->rowCount(), 4);
    QCOMPARE(names->item(3, 1)->text(), QString("丙"));
}

// With the lower bound moved back one day, the name search 床 matches AB100 (车床), XAB3 (铣床) and
// AB400 (钻床). The upper bound of today drops AB400.
void TestEventListWindow::filtersTogether() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    f.find<CheckDateEdit>("dtpFromDate")->setDate(MonthStart.addDays(-1));
    f.find<QComboBox>("ComboBox1")->setCurrentIndex(1); // 设备名称
    typeInto(f.find<QLineEdit>("Edit1"), "床");
    QCOMPARE(f.codes(), QStringList({"AB100", "XAB3"}));
    // Both remaining rows carry 甲, so the side list's condition changes nothing.
    f.find<QTableWidget>("vleList")->setCurrentCell(1, 1);
    QCOMPARE(f.codes(), QStringList({"AB100", "XAB3"}));
    // Moving the lower bound back to the first of the month drops AB100.
    f.find<CheckDateEdit>("dtpFromDate")->setDate(MonthStart);
    QCOMPARE(f.codes(), QStringList({"XAB3"}));
    const KindFacts facts = factsOf(kind);
    // The conditions appear in a fixed order: dates, then name with '!' as the like escape, then
    // list value. The comparison ignores case.
    const QString expected = QString("select * from %1 where (1=1) and +%2 >= ? and +%2 <= ? "
                                     "and F_SETname like ? escape '!' and %3 = ? ")
                                 .arg(facts.table, facts.dateColumn, facts.listColumn);
    QVERIFY2(f.statement().text.compare(expected, Qt::CaseInsensitive) == 0,
             qPrintable(f.statement().text));
    QCOMPARE(f.statement().values,
             QVariantList({MonthStart.toString("yyyy-MM-dd"), Today.toString("yyyy-MM-dd"),
                           "%床%", "甲"}));
}

// A code search for text that matches no row empties the list.
void TestEventListWindow::emptyList() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    f.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
    f.find<QLineEdit>("Edit1")->setText("nothing like it");
    QVERIFY(f.window->records().isEmpty());
    QCOMPARE(f.window->statusPanelText(2), QString("记录数：0"));
    // Editing an empty list shows an error and never calls the opener.
    f.button("tbEdit")->click();
    QVERIFY(f.env.dialogs().wasShown("此表为空，没有记录需要修改！", MessError));
    QCOMPARE(f.openerCalls, 0);
    f.button("tbDel")->click();
    // The one message is the edit error, so deleting from an empty list asks nothing.
    QCOMPARE(f.env.dialogs().messages.size(), 1); // no question
    // A new record can still be opened from an empty list.
    f.button("tbNew")->click();
    QCOMPARE(f.openerCalls, 1);
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

// With the default dates, row 0 is AB200, so the question names its quote and percent sign
// unchanged.
void TestEventListWindow::deleteAsksFirst() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    f.window->records().setCurrentRow(0);
    const QString question = "真的要删除当前设备O'Brien 100% 仪器" + QString(factsOf(kind).deleteEnding);
    // Answers are queued before the click that asks. Answering No leaves both rows.
    f.env.dialogs().answers << MessNo;
    f.button("tbDel")->click();
    QVERIFY(f.env.dialogs().wasShown(question, MessQuestion));
    QCOMPARE(f.codes(), QStringList({"AB200", "XAB3"}));
    // Answering Yes removes AB200 from the table itself. Three of the four seeded rows remain
    // there, and one is shown.
    f.env.dialogs().answers << MessYes;
    f.button("tbDel")->click();
    QCOMPARE(f.codes(), QStringList({"XAB3"}));
    QCOMPARE(f.window->statusPanelText(2), QString("记录数：1"));
    QCOMPARE(f.env.dm().GetSQLInt(
                 QString("select count(*) from %1 where F_SETcode = 'AB200'").arg(factsOf(kind).table)),
             0);
    QCOMPARE(f.env.dm().GetSQLInt(QString("select count(*) from %1").arg(factsOf(kind).table)), 3);
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

// The buttons go by the list's beginning and end marks, which a step beyond either end sets.
void TestEventListWindow::navigationMarks() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    f.uncheckDates();
    QToolButton *first = f.button("tbFirst");
    QToolButton *prior = f.button("tbPrior");
    QToolButton *next = f.button("tbNext");
    QToolButton *last = f.button("tbLast");
    const auto enabled = [&] {
        return QList<bool>{first->isEnabled(), prior->isEnabled(), next->isEnabled(),
                           last->isEnabled()};
    };
    // All four buttons start enabled, before any move.
    QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
    prior->click(); // just opened: at the beginning
    QCOMPARE(f.currentCode(), QString("AB100"));
    QCOMPARE(enabled(), QList<bool>({false, false, true, true}));
    // Leaving the first row turns First and Prior back on.
    next->click();
    QCOMPARE(f.currentCode(), QString("AB200"));
    QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
    last->click();
    QCOMPARE(f.currentCode(), QString("AB400"));
    // Jumping with Last disables Next and Last at once.
    QCOMPARE(enabled(), QList<bool>({true, true, false, false}));
    prior->click();
    QCOMPARE(f.currentCode(), QString("XAB3"));
    QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
    // Reaching AB400 with Next leaves Next and Last on. The test expects them off only after a
    // click made while the end mark is set, as the three clicks below show.
    next->click();
    next->click(); // a step beyond the last row sets the mark without moving
    QCOMPARE(f.currentCode(), QString("AB400"));
    QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
    // A row chosen in the grid clears the marks.
    f.window->grid()->setCurrentRow(1);
    next->click();
    QCOMPARE(f.currentCode(), QString("XAB3"));
    next->click();
    next->click();
    next->click();
    QCOMPARE(f.currentCode(), QString("AB400"));
    QCOMPARE(enabled(), QList<bool>({true, true, false, false}));
    first->click();
    QCOMPARE(f.currentCode(), QString("AB100"));
    QCOMPARE(enabled(), QList<bool>({false, false, true, true}));
    // A query sets the beginning mark and leaves the buttons as they were.
    f.find<QPushButton>("SpeedButton1")->click();
    QCOMPARE(enabled(), QList<bool>({false, false, true, true}));
    // The query has put the current row back on AB100, so Next lands on AB200.
    next->click();
    QCOMPARE(f.currentCode(), QString("AB200"));
}

// The stand-in editor saves through a statement of its own, as the real one does; the list then
// shows the saved record.
void TestEventListWindow::editorReopensOnTheSavedRow() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    f.uncheckDates();
    const KindFacts facts = factsOf(kind);
    // f is captured by reference, while facts and kind are captured by value. An edit renames the
    // current record found by its F_ID.
    f.editorStandIn = [&f, facts, kind](EventEditMode mode, RecordSet &list) {
        if (mode == EventEditMode::New)
            return insertRow(f.env.dm(), kind, {"NEW1", "新设备", Today, "甲"});
        const QVariant id = list.currentValue("F_ID");
        return f.env.dm().ExecuteSQL(SqlStatement(
            QString("update %1 set F_SETname = '改过' where F_ID = ?").arg(facts.table), {id}));
    };
    // After a save, the list runs its query again, so NEW1 appears as the fifth row and becomes
    // the current one.
    f.button("tbNew")->click();
    QCOMPARE(f.openerCalls, 1);
    QCOMPARE(f.codes().last(), QString("NEW1"));
    QCOMPARE(f.currentCode(), QString("NEW1"));
    QCOMPARE(f.window->statusPanelText(2), QString("记录数：5"));

    // After the edit, the current row stays on AB200 and shows the name as saved.
    f.window->records().setCurrentRow(1);
    f.button("tbEdit")->click();
    QCOMPARE(f.currentCode(), QString("AB200"));
    QCOMPARE(f.window->records().currentValue("F_SETname").toString(), QString("改过"));
    // Double-clicking a row edits it too; a cancelled editor leaves the list alone.
    f.editorStandIn = nullptr;
    emit f.window->grid()->rowDoubleClicked(1);
    QCOMPARE(f.openerCalls, 3);
}

// Without an opener, the transfer list disables New, Edit, Print and tbset, and marks each one
// unavailable with an explanatory tooltip.
void TestEventListWindow::withoutAnEditor() {
    ListFixture f(EventKind::Transfer, false);
    for (const char *name : {"tbNew", "tbEdit", "tbPrint", "tbset"}) {
        QVERIFY2(!f.button(name)->isEnabled(), name);
        QVERIFY2(f.button(name)->property("unavailable").toBool(), name);
        QVERIFY(f.button(name)->toolTip().contains("尚未提供"));
    }
    // Neither Ctrl+A nor a double-click opens anything, and neither shows a message.
    QTest::keyClick(f.window->grid(), Qt::Key_A, Qt::ControlModifier);
    emit f.window->grid()->rowDoubleClicked(0);
    QVERIFY(f.env.dialogs().messages.isEmpty());
}

// The window takes its keys from any control, except those a text box edits its text with.
void TestEventListWindow::keysAndTheirTextBoxes() {
    ListFixture f(EventKind::Repair);
    f.uncheckDates();
    DataGrid *grid = f.window->grid();
    QLineEdit *text = f.find<QLineEdit>("Edit1");
    // PageDown from the first row lands on AB200, and End lands on AB400.
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(f.currentCode(), QString("AB200"));
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(f.currentCode(), QString("AB400"));
    // Home pressed in the search box still goes to the first row.
    QTest::keyClick(text, Qt::Key_Home);
    QCOMPARE(f.currentCode(), QString("AB100"));
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.openerCalls, 1);
    // Ctrl+A and Ctrl+E inside the text box stay with the box and do not call the opener.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(f.openerCalls, 1);
    // Delete in the text box asks nothing. In the grid it asks, and the queued No keeps all four
    // rows.
    QTest::keyClick(text, Qt::Key_Delete);
    QVERIFY(f.env.dialogs().messages.isEmpty());
    f.env.dialogs().answers << MessNo;
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.env.dialogs().messages.size(), 1);
    QCOMPARE(f.codes().size(), 4);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // QTRY_VERIFY polls until the window hides after Escape.
    QTest::keyClick(grid, Qt::Key_Escape);
    QTRY_VERIFY(!f.window->isVisible());
}

void TestEventListWindow::repairFooterAndOpenCompletion() {
    ListFixture f(EventKind::Repair);
    // AB200 and XAB3 are the two rows in the default date range, so the price total is 12.5 + 30 =
    // 42.5.
    QVERIFY(f.env.dm().ExecuteSQL(
        "update t_wxREC set F_WXprice = 12.5, F_XFdate = '1900-08-14' where F_SETcode = 'AB200'"));
    QVERIFY(f.env.dm().ExecuteSQL(
        "update t_wxREC set F_WXprice = 30, F_XFdate = '2026-01-02' where F_SETcode = 'XAB3'"));
    f.find<QPushButton>("SpeedButton1")->click();
    DataGrid *grid = f.window->grid();
    QTRY_VERIFY(grid->totalsFinal());
    QCOMPARE(grid->footerText(grid->columnIndex("F_SETcode")), QString("合  计"));
    QCOMPARE(grid->footerText(grid->columnIndex("F_WXprice")).toDouble(), 42.5);
    // AB200's completion date of 1900-08-14 is shown as an empty cell.
    QCOMPARE(grid->cellText(0, grid->columnIndex("F_XFdate")), QString());
    QCOMPARE(grid->cellText(1, grid->columnIndex("F_XFdate")), QString("2026-01-02"));
}

void TestEventListWindow::otherListsHaveNoFooterValues() {
    ListFixture transfers(EventKind::Transfer);
    DataGrid *grid = transfers.window->grid();
    // This guard makes the empty-footer loop cover the wide transfer grid.
    QVERIFY(grid->columnCount() > 10);
    for (int column = 0; column < grid->columnCount(); ++column)
        QCOMPARE(grid->footerText(column), QString());
}

void TestEventListWindow::titleSortLastsUntilTheNextQuery() {
    ListFixture f(EventKind::Transfer);
    f.uncheckDates();
    DataGrid *grid = f.window->grid();
    const int code = grid->columnIndex("F_SETcode");
    // Two clicks on the code title sort descending, as text: XAB3, then AB400, AB200 and AB100.
    grid->horizontalHeader()->sectionClicked(grid->horizontalHeader()->logicalIndex(code));
    grid->horizontalHeader()->sectionClicked(grid->horizontalHeader()->logicalIndex(code));
    QCOMPARE(f.codes(), QStringList({"XAB3", "AB400", "AB200", "AB100"}));
    // A new query drops the title sort and returns to date order.
    f.find<QPushButton>("SpeedButton1")->click();
    QCOMPARE(f.codes(), QStringList({"AB100", "AB200", "XAB3", "AB400"}));
}

void TestEventListWindow::panelToggle() {
    ListFixture repairs(EventKind::Repair);
    QWidget *panel = repairs.find<QWidget>("pList");
    QVERIFY(!panel->isHidden());
    repairs.find<QToolButton>("SpeedButton2")->click();
    QVERIFY(panel->isHidden());
    repairs.find<QToolButton>("SpeedButton2")->click();
    QVERIFY(!panel->isHidden());
}

// The acceptance list keeps its side panel but has no button to hide it.
void TestEventListWindow::onlyTheRepairListHasThePanelToggle() {
    ListFixture acceptances(EventKind::Acceptance);
    QVERIFY(!acceptances.window->findChild<QToolButton *>("SpeedButton2"));
    QVERIFY(acceptances.window->findChild<QWidget *>("pList"));
}

void TestEventListWindow::layoutIsSavedAfterTheQuestion() {
    ListFixture f(EventKind::Transfer);
    DataGrid *grid = f.window->grid();
    // F_Memo1 is hidden in the grid before the layout is saved.
    const int reason = grid->columnIndex("F_Memo1");
    grid->setColumnVisible(reason, false);
    QAction *save = grid->findChild<QAction *>("N2");
    QVERIFY(save);
    // Reads the saved visibility of F_Memo1 from the transfer list's row in cfg_Grid.
    const auto visible = [&f] {
        return f.env.dm().GetSQLInt("select F_Visible from cfg_Grid where F_name = 'dbrecgl' "
                                    "and F_FieldName = 'F_Memo1'");
    };
    // Answering No to the question writes nothing, so the stored value stays 1.
    f.env.dialogs().answers << MessNo;
    save->trigger();
    QVERIFY(f.env.dialogs().wasShown("真的要保存当前网格设置吗？", MessQuestion));
    QCOMPARE(visible(), 1);
    f.env.dialogs().answers << MessYes;
    save->trigger();
    QCOMPARE(visible(), 0);
    // The next window of the kind opens with the saved layout.
    EventListWindow again(f.env.dm(), EventKind::Transfer, {});
    QVERIFY(!again.grid()->column(again.grid()->columnIndex("F_Memo1")).visible);
}

// 导出 writes the rows the list shows, its quotes and percent signs unchanged, under the
// kind's title.
void TestEventListWindow::exportWritesTheListShown() {
    QFETCH(EventKind, kind);
    ListFixture f(kind);
    const QString documents = f.env.path("文档");
    UseDocumentsFolder(documents);
    // With the default dates, two rows are exported.
    QVERIFY(f.button("ToolButton1")->isEnabled());
    f.button("ToolButton1")->click();
    const QStringList files = FilesIn(documents);
    QCOMPARE(files.size(), 1);
    QString error;
    const std::optional<XlsxSheet> sheet = ReadXlsx(QDir(documents).filePath(files[0]), &error);
    QVERIFY2(sheet, qPrintable(error));
    // The titles are indexed by EventKind's integer value, so their order must follow the enum's
    // order.
    const char *const titles[] = {"设备维修记录资料", "设备调拨记录资料", "设备验收记录资料"};
    QCOMPARE(sheet->name, QString(titles[static_cast<int>(kind)]));
    const QStringList codes = f.codes();
    const QStringList names = fieldValues(f.window->records(), "F_SETname");
    QCOMPARE(codes.size(), 2);
    // The sheet has a header row plus one row per record, and its columns follow the grid's column
    // indexes.
    QCOMPARE(sheet->rowCount, 1 + codes.size());
    const DataGrid *grid = f.window->grid();
    for (int row = 0; row < codes.size(); ++row) {
        QCOMPARE(sheet->text(row + 1, grid->columnIndex("F_SETcode")), codes[row]);
        QCOMPARE(sheet->text(row + 1, grid->columnIndex("F_SETname")), names[row]);
    }
    QVERIFY(names.contains("O'Brien 100% 仪器"));
    // Exporting opens exactly one URL, which presumably shows the written file.
    QCOMPARE(f.env.dialogs().openedUrls.size(), 1);
}

QTEST_MAIN(TestEventListWindow)
#include "tst_eventlistwindow.moc"
