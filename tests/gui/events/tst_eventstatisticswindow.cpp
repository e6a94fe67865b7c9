// The repair, transfer and acceptance statistics through their one window: nothing until the
// first query, every condition with its prefix or contains match, departments as subtrees, and
// the main window's commands that open the event windows.
#include "EventListRows.h"
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "XlsxReadBack.h"
#include "core/data/RecordSet.h"
#include "gui/events/EventStatisticsWindow.h"
#include "gui/register/MainWindow.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Repair and any value outside the three kinds fall through to the final return, as in dateOf
// below.
const char *tableOf(EventKind kind) {
    switch (kind) {
    case EventKind::Transfer:
        return "t_dbREC";
    case EventKind::Acceptance:
        return "t_ysREC";
    case EventKind::Repair:
        break;
    }
    return "t_wxREC";
}

const char *dateOf(EventKind kind) {
    switch (kind) {
    case EventKind::Transfer:
        return "F_DBdate";
    case EventKind::Acceptance:
        return "F_YSdate";
    case EventKind::Repair:
        break;
    }
    return "F_WXdate";
}

// A failed QVERIFY returns only from this helper, but the test still records the failure.
void insert(Database &dm, const char *table, const ColumnValues &columns) {
    QVERIFY(InsertRow(dm, QString::fromLatin1(table), columns));
}

// The window is declared after env, so it is destroyed before the database it uses.
struct StatisticsFixture {
    TestEnv env;
    std::unique_ptr<EventStatisticsWindow> window;
    QStringList picked; // what the department picker was given

    // For ChooseDepartment, the picker returns a fixed department path. In any other mode it
    // returns the current text unchanged. Each call records the text it was given in picked.
    void open(EventKind kind, bool withPicker = true) {
        TreePicker picker;
        if (withPicker)
            picker = [this](TreeMode mode, const QString &current) {
                picked << current;
                return mode == TreeMode::ChooseDepartment ? QString("\\\\生产部\\一车间") : current;
            };
        window = std::make_unique<EventStatisticsWindow>(env.dm(), kind, picker);
    }
    template <typename T> T *find(const char *name) {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    // Clicks the query button first, so each call reads a fresh result.
    QStringList codes() {
        find<QToolButton>("tbQuery")->click();
        return fieldValues(window->records(), "F_SETcode");
    }
    // Uses an editable combo box by that name if one exists, and otherwise the line edit of that
    // name.
    void type(const char *control, const QString &text) {
        if (auto *combo = find<QComboBox>(control))
            combo->setEditText(text);
        else
            find<QLineEdit>(control)->setText(text);
    }
};

} // namespace

class TestEventStatisticsWindow : public QObject {
    Q_OBJECT

private slots:
    void nothingUntilTheFirstQuery_data() { addEventKinds(); }
    void nothingUntilTheFirstQuery();
    void repairConditions();
    void repairCompletionPeriod();
    void transferDepartmentsAreSubtrees();
    void acceptanceConditions();
    void dictionaryBoxesRefillOnEntry();
    void ctrlQQueriesFromATextBox();
    void titlesSortTheResult();
    void mainWindowOpensTheEventWindows_data();
    void mainWindowOpensTheEventWindows();
    void exportAfterTheQuery_data() { addEventKinds(); }
    void exportAfterTheQuery();
};

void TestEventStatisticsWindow::nothingUntilTheFirstQuery() {
    QFETCH(EventKind, kind);
    StatisticsFixture f;
    const QDate today = QDate::currentDate();
    // Rows are inserted out of date order, and each code is the last five characters of its date,
    // so "2026-03-05" becomes "03-05".
    for (const char *date : {"2026-03-05", "2025-01-01", "2026-01-09"})
        insert(f.env.dm(), tableOf(kind), {{"F_SETcode", QString(date).right(5)}, {dateOf(kind), date}});
    f.open(kind);
    // Before the first query, the records are inactive, both dates are unchecked with the lower
    // one on the first of the month, only the query button is enabled, and the footer is hidden.
    QVERIFY(!f.window->records().isActive());
    QCOMPARE(f.window->records().rowCount(), 0);
    QVERIFY(!f.find<CheckDateEdit>("dtpFromDate")->isChecked());
    QCOMPARE(f.find<CheckDateEdit>("dtpFromDate")->date(), QDate(today.year(), today.month(), 1));
    QVERIFY(!f.find<CheckDateEdit>("dtpToDate")->isChecked());
    for (const char *name : {"tbFirst", "tbPrior", "tbNext", "tbLast", "tbPrint", "tbSet", "tbExpert"})
        QVERIFY2(!f.find<QToolButton>(name)->isEnabled(), name);
    QVERIFY(f.find<QToolButton>("tbQuery")->isEnabled());
    QVERIFY(!f.window->grid()->isFooterVisible());

    // With no condition used, everything in date order.
    QCOMPARE(f.codes(), QStringList({"01-01", "01-09", "03-05"}));
    QCOMPARE(f.window->statusPanelText(2), QString("记录数/3"));
    // With no conditions in use, the statement keeps only its "(1=1)" stem.
    QCOMPARE(f.window->records().statement().text,
             QString("select * from %1 Where (1=1) ").arg(tableOf(kind)));
    for (const char *name : {"tbFirst", "tbPrior", "tbNext", "tbLast"})
        QVERIFY2(f.find<QToolButton>(name)->isEnabled(), name);
    // After the query, printing and settings stay marked unavailable, while export becomes
    // enabled.
    for (const char *name : {"tbPrint", "tbSet"})
        QVERIFY2(f.find<QToolButton>(name)->property("unavailable").toBool(), name);
    QVERIFY(f.find<QToolButton>("tbExpert")->isEnabled());
    f.find<QToolButton>("tbLast")->click();
    QCOMPARE(f.window->records().currentValue("F_SETcode").toString(), QString("03-05"));
}

// People, types and statuses begin with the text; names and descriptions contain it.
void TestEventStatisticsWindow::repairConditions() {
    StatisticsFixture f;
    const char *table = "t_wxREC";
    insert(f.env.dm(), table, {{"F_SETcode", "R1"}, {"F_SETname", "普通车床"}, {"F_WXdate", "2026-01-01"},
                               {"F_STemp", "王五"}, {"F_WXtype", "大修"}, {"F_memo1", "主轴 100% 损坏"}});
    insert(f.env.dm(), table, {{"F_SETcode", "R2"}, {"F_SETname", "车床'甲'"}, {"F_WXdate", "2026-01-02"},
                               {"F_STemp", "老王"}, {"F_WXtype", "小修大"}, {"F_memo1", "损坏"}});
    f.open(EventKind::Repair);
    // The people search is a prefix match, so 王 finds 王五 but not 老王.
    f.type("cbbSTemp", "王");
    QCOMPARE(f.codes(), QStringList({"R1"}));
    f.type("cbbSTemp", "");
    f.type("edtSETname", "车床");
    QCOMPARE(f.codes(), QStringList({"R1", "R2"}));
    // The quotes are matched literally, so only R2 matches.
    f.type("edtSETname", "'甲'");
    QCOMPARE(f.codes(), QStringList({"R2"}));
    // A name of one space must be dropped as a condition, because neither name contains a space
    // yet R1 still matches below.
    f.type("edtSETname", " ");
    // The type search is a prefix match, so 大 finds 大修 but not 小修大.
    f.type("cbbWXtype", "大");
    QCOMPARE(f.codes(), QStringList({"R1"}));
    f.type("cbbWXtype", "");
    // The percent sign is literal, so only R1's description matches.
    f.type("edtMemo1", "100%");
    QCOMPARE(f.codes(), QStringList({"R1"}));
    f.type("edtMemo1", "损");
    QCOMPARE(f.codes(), QStringList({"R1", "R2"}));
    QCOMPARE(f.window->statusPanelText(2), QString("记录数/2"));
}

void TestEventStatisticsWindow::repairCompletionPeriod() {
    StatisticsFixture f;
    // OPEN carries 1900-08-14 as its completion date, which falls before the period's lower bound.
    insert(f.env.dm(), "t_wxREC", {{"F_SETcode", "OPEN"}, {"F_WXdate", "2026-01-01"}, {"F_XFdate", "1900-08-14"}});
    insert(f.env.dm(), "t_wxREC", {{"F_SETcode", "DONE"}, {"F_WXdate", "2026-01-01"}, {"F_XFdate", "2026-02-10"}});
    insert(f.env.dm(), "t_wxREC", {{"F_SETcode", "LATE"}, {"F_WXdate", "2026-01-01"}, {"F_XFdate", "2026-03-01"}});
    f.open(EventKind::Repair);
    auto *from = f.find<CheckDateEdit>("dtpFromDate1");
    auto *to = f.find<CheckDateEdit>("dtpToDate1");
    // The completion period from 2026-02-01 to 2026-02-28 holds only DONE.
    from->setDate(QDate(2026, 2, 1));
    from->setChecked(true);
    to->setDate(QDate(2026, 2, 28));
    to->setChecked(true);
    QCOMPARE(f.codes(), QStringList({"DONE"}));
    // Without the upper bound, LATE's date of 2026-03-01 qualifies as well.
    to->setChecked(false);
    QCOMPARE(f.codes(), QStringList({"DONE", "LATE"}));
    QCOMPARE(f.window->grid()->cellText(0, f.window->grid()->columnIndex("F_XFdate")),
             QString("2026-02-10"));
}

// A department covers those below it, never a sibling whose name begins the same way.
void TestEventStatisticsWindow::transferDepartmentsAreSubtrees() {
    StatisticsFixture f;
    const char *table = "t_dbREC";
    // In C++ source, "\\\\生产部" is two backslashes followed by the name. T3's old department 生产部门
    // begins like 生产部 but is a sibling of it.
    insert(f.env.dm(), table, {{"F_SETcode", "T1"}, {"F_DBdate", "2026-01-01"}, {"F_OldDept", "\\\\生产部"},
                               {"F_NewDept", "\\\\行政部"}, {"F_OldAddress", "一楼 1%"}});
    insert(f.env.dm(), table, {{"F_SETcode", "T2"}, {"F_DBdate", "2026-01-02"}, {"F_OldDept", "\\\\生产部\\一车间"},
                               {"F_NewDept", "\\\\行政部"}, {"F_OldAddress", "二楼"}});
    insert(f.env.dm(), table, {{"F_SETcode", "T3"}, {"F_DBdate", "2026-01-03"}, {"F_OldDept", "\\\\生产部门"},
                               {"F_NewDept", "\\\\生产部"}, {"F_OldAddress", "一楼"}});
    f.open(EventKind::Transfer);
    f.type("edtOLDdept", "\\\\生产部");
    QCOMPARE(f.codes(), QStringList({"T1", "T2"}));
    f.type("edtOLDdept", "");
    // The new-department search finds T3, the only row moved into 生产部.
    f.type("edtNewDept", "\\\\生产部");
    QCOMPARE(f.codes(), QStringList({"T3"}));
    f.type("edtNewDept", "");
    // The address search is a contains match with a literal percent sign, so it finds T1's "一楼 1%"
    // but not T3's "一楼".
    f.type("edtOLDaddress", "1%");
    QCOMPARE(f.codes(), QStringList({"T1"}));
    f.type("edtOLDaddress", "");

    // The picker receives the box's current text, which was cleared above. Its answer replaces
    // that text and narrows the result to T2.
    f.find<QToolButton>("SpeedButton2")->click();
    QCOMPARE(f.picked, QStringList({""}));
    QCOMPARE(f.find<QLineEdit>("edtOLDdept")->text(), QString("\\\\生产部\\一车间"));
    QCOMPARE(f.codes(), QStringList({"T2"}));
    QVERIFY(f.find<QToolButton>("SpeedButton3"));

    // Without a picker, the department button is disabled.
    StatisticsFixture without;
    without.open(EventKind::Transfer, false);
    QVERIFY(!without.find<QToolButton>("SpeedButton2")->isEnabled());
}

void TestEventStatisticsWindow::acceptanceConditions() {
    StatisticsFixture f;
    const char *table = "t_ysREC";
    insert(f.env.dm(), table, {{"F_SETcode", "Y1"}, {"F_YSdate", "2026-01-05"}, {"F_NewStatus", "合格"},
                               {"F_YSemp", "张三"}, {"F_memo1", "外箱破损"}});
    insert(f.env.dm(), table, {{"F_SETcode", "Y2"}, {"F_YSdate", "2026-01-01"}, {"F_NewStatus", "不合格"},
                               {"F_YSemp", "李张"}, {"F_memo1", "箱"}});
    f.open(EventKind::Acceptance);
    // Status is a prefix match, so 合 finds 合格 but not 不合格.
    f.type("cbbNewStatus", "合");
    QCOMPARE(f.codes(), QStringList({"Y1"}));
    f.type("cbbNewStatus", "");
    f.type("edtMemo1", "箱");
    // Both descriptions contain 箱, and the result comes in date order, Y2 on 01-01 before Y1 on
    // 01-05.
    QCOMPARE(f.codes(), QStringList({"Y2", "Y1"}));
    // The person search is a prefix match, so 张 finds 张三 but not 李张.
    f.type("cbbYSemp", "张");
    QCOMPARE(f.codes(), QStringList({"Y1"}));
    auto *to = f.find<CheckDateEdit>("dtpToDate");
    // An upper bound of 2026-01-04 excludes Y1, the only row still matching.
    to->setDate(QDate(2026, 1, 4));
    to->setChecked(true);
    QCOMPARE(f.codes(), QStringList());
}

void TestEventStatisticsWindow::dictionaryBoxesRefillOnEntry() {
    StatisticsFixture f;
    f.open(EventKind::Repair);
    QComboBox *status = f.find<QComboBox>("cbbWXstatus");
    // The dictionary entries are added only after the window has opened.
    for (const char *name : {"已修复", "维修中"})
        QVERIFY(f.env.dm().ExecuteSQL(SqlStatement(
            "insert into t_code (F_type, F_name) values ('usestatus', ?)", {QString(name)})));
    status->setEditText("已");
    // A focus-in reloads the box's list with the two entries and keeps the text already typed.
    QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(status, &entered);
    QCOMPARE(status->count(), 2);
    QCOMPARE(status->itemText(1), QString("维修中"));
    QCOMPARE(status->currentText(), QString("已"));
}

void TestEventStatisticsWindow::ctrlQQueriesFromATextBox() {
    StatisticsFixture f;
    insert(f.env.dm(), "t_ysREC", {{"F_SETcode", "Y1"}, {"F_YSdate", "2026-01-05"}});
    f.open(EventKind::Acceptance);
    // Ctrl+Q pressed in a text box runs the query, which activates the records and enables
    // navigation.
    QTest::keyClick(f.find<QLineEdit>("edtSETname"), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(f.window->records().isActive());
    QCOMPARE(f.window->statusPanelText(2), QString("记录数/1"));
    QVERIFY(f.find<QToolButton>("tbNext")->isEnabled());
}

void TestEventStatisticsWindow::titlesSortTheResult() {
    StatisticsFixture f;
    // All three rows share one date, so the first query keeps the insertion order.
    for (const char *code : {"B", "C", "A"})
        insert(f.env.dm(), "t_wxREC", {{"F_SETcode", code}, {"F_WXdate", "2026-01-01"}});
    f.open(EventKind::Repair);
    QCOMPARE(f.codes(), QStringList({"B", "C", "A"}));
    DataGrid *grid = f.window->grid();
    const int logical = grid->horizontalHeader()->logicalIndex(grid->columnIndex("F_SETcode"));
    emit grid->horizontalHeader()->sectionClicked(logical);
    QCOMPARE(fieldValues(f.window->records(), "F_SETcode"), QStringList({"A", "B", "C"}));
    emit grid->horizontalHeader()->sectionClicked(logical);
    QCOMPARE(fieldValues(f.window->records(), "F_SETcode"), QStringList({"C", "B", "A"}));
    // Descriptions neither sort nor take a marker.
    const int memo = grid->columnIndex("F_memo1");
    emit grid->horizontalHeader()->sectionClicked(grid->horizontalHeader()->logicalIndex(memo));
    QCOMPARE(grid->sortMarker(memo), SortMarker::None);
    QCOMPARE(fieldValues(f.window->records(), "F_SETcode"), QStringList({"C", "B", "A"}));
}

void TestEventStatisticsWindow::mainWindowOpensTheEventWindows_data() {
    // Each row gives the main-window action, the object name of the window it opens, that window's
    // caption, the buttons expected disabled and, for lists, the editor window New opens.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("disabled");
    // Printing comes with the reports; the statistics wait for their first query.
    const QStringList list = {"tbPrint"};
    // The statistics windows disable tbFirst because nothing has been queried yet.
    const QStringList statistics = {"tbFirst", "tbPrint"};
    QTest::addColumn<QString>("editor"); // what 新增 opens in the list; empty: no list
    QTest::newRow("repairs") << "Action208" << "frmWXrecGL" << "设备维修记录管理" << list
                             << "frmWXrecEdit";
    QTest::newRow("transfers") << "Action209" << "frmDBrecGL" << "设备调拨记录管理" << list
                               << "frmDBrecEdit";
    QTest::newRow("acceptances") << "Action210" << "frmYSrecGL" << "设备验收记录管理" << list
                                 << "frmYSrecEdit";
    QTest::newRow("repair statistics")
        << "Action402" << "FrmWXdetailTJ" << "设备维修记录统计列表" << statistics << "";
    QTest::newRow("transfer statistics")
        << "Action403" << "FrmDBdetailTJ" << "设备调拨记录统计列表" << statistics << "";
    QTest::newRow("acceptance statistics")
        << "Action404" << "FrmYSdetailTJ" << "设备验收记录统计列表" << statistics << "";
}

void TestEventStatisticsWindow::mainWindowOpensTheEventWindows() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QStringList, disabled);
    QFETCH(QString, editor);
    // The main window starts with an empty seed.
    MainWindowFixture f([](Database &) {});
    QAction *action = f.window->action(command);
    QVERIFY(action->isEnabled());
    QVERIFY(!action->property("unavailable").toBool());
    bool opened = false;
    QString shownCaption;
    QStringList shownDisabled;
    bool editorOpened = false;
    // The handler runs while the opened window is modal. It records the caption, collects each
    // listed button found disabled, and leaves through tbExit.
    onModalWindow(window, [&](QWidget *shown) {
        shownCaption = shown->windowTitle();
        for (const QString &name : disabled) {
            auto *button = shown->findChild<QToolButton *>(name);
            if (button && !button->isEnabled())
                shownDisabled << name;
        }
        if (!editor.isEmpty()) {
            // The main window hands the list its editors.
            onModalWindow(editor, [](QWidget *opened) { opened->close(); }, &editorOpened);
            shown->findChild<QToolButton *>("tbNew")->click();
        }
        shown->findChild<QToolButton *>("tbExit")->click();
    }, &opened);
    action->trigger();
    QVERIFY(opened);
    QCOMPARE(shownCaption, caption);
    // A listed button that is missing is not collected, so this comparison also checks that every
    // listed button exists.
    QCOMPARE(shownDisabled, disabled);
    QCOMPARE(editorOpened, !editor.isEmpty());
}

// 导出 waits for the first query, then writes its result under the window's caption.
void TestEventStatisticsWindow::exportAfterTheQuery() {
    QFETCH(EventKind, kind);
    StatisticsFixture f;
    // The code has leading zeros, so its export as text can be checked.
    insert(f.env.dm(), tableOf(kind), {{"F_SETcode", "0042"}, {dateOf(kind), "2026-01-09"}});
    f.open(kind);
    const QString documents = f.env.path("文档");
    UseDocumentsFolder(documents);
    QToolButton *exporter = f.find<QToolButton>("tbExpert");
    // Export stays disabled until the query has run.
    QVERIFY(!exporter->isEnabled());
    QCOMPARE(f.codes(), QStringList{"0042"});
    exporter->click();
    const QStringList files = FilesIn(documents);
    QCOMPARE(files.size(), 1);
    const std::optional<XlsxSheet> sheet = ReadXlsx(QDir(documents).filePath(files[0]));
    QVERIFY(sheet);
    QCOMPARE(sheet->name, f.window->windowTitle());
    // The sheet has a header row plus the one matching record.
    QCOMPARE(sheet->rowCount, 2);
    QCOMPARE(sheet->text(1, f.window->grid()->columnIndex("F_SETcode")), QString("0042"));
}

QTEST_MAIN(TestEventStatisticsWindow)
#include "tst_eventstatisticswindow.moc"
