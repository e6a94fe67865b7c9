// The report commands: which template each one loads, which data sets it offers with which
// rows, which objects it fills, and the rule that a preview of an empty list shows nothing
// while the designer always opens. The main window's output commands, its report manager, and
// the print and design buttons of the event list and statistics windows.
#include "EventListRows.h"
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "core/app/AppPaths.h"
#include "core/data/Database.h"
#include "gui/events/EventListWindow.h"
#include "gui/events/EventStatisticsWindow.h"
#include "gui/register/MainWindow.h"
#include "gui/widgets/CheckDateEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

struct Item {
    const char *code;
    const char *type;
    const char *dept;
    const char *address;
    bool stopped;
};

// Types 电脑 > 笔记本 and 椅子; departments 生产部, 行政部 and one with quotes.
const Item Items[] = {
    {"A1", "\\\\电脑", "\\\\行政部", "一楼", false},
    {"B2", "\\\\电脑\\笔记本", "\\\\生产部", "二楼", false},
    {"C3", "\\\\椅子", "\\\\生产部", "三楼", false},
    {"D4", "\\\\电脑", "\\\\O'Brien \"部\"", "四楼", false},
    {"E5", "\\\\电脑\\笔记本", "\\\\仓库", "五楼", true},
};

// QVERIFY can only return from a void function, so the insert is checked here rather than in the
// caller; a failed insert marks the test failed and returns from this helper only.
void insert(Database &dm, const char *table, const ColumnValues &columns) {
    QVERIFY(InsertRow(dm, QString::fromLatin1(table), columns));
}

// Reads the database id of the item with this code. seed() uses it so the accessory rows point at
// B2 and C3, which means the items must be inserted before those rows.
int idOf(Database &dm, const char *code) {
    return dm.GetSQLInt(SqlStatement("select F_ID from Sets where F_code = ?", {code}));
}

// Inserts the five items, then the type tree, then the accessories (two for B2, one for C3, none
// for A1), and finally one repair, one transfer and one acceptance record, for A1, B2 and C3
// respectively.
void seed(Database &dm) {
    for (const Item &item : Items)
        QVERIFY(InsertItem(dm, {{"F_code", item.code},
                                {"F_name", QString("设备 ") + item.code},
                                {"F_type", QString::fromUtf8(item.type)},
                                {"F_useDept", QString::fromUtf8(item.dept)},
                                {"F_Address", QString::fromUtf8(item.address)},
                                {"F_useFlag", item.stopped}}));
    // Each node is code, name, likecode and flag. The likecode strings equal the items' F_type
    // values, so choosing a node can match items by their type path.
    for (const QStringList &node : QList<QStringList>{{"001", "电脑", "\\\\电脑", "type"},
                                                      {"001001", "笔记本", "\\\\电脑\\笔记本", "type"},
                                                      {"002", "椅子", "\\\\椅子", "type"}})
        insert(dm, "t_treecode",
               {{"F_code", node[0]}, {"F_name", node[1]}, {"F_likecode", node[2]},
                {"F_flag", node[3]}});
    insert(dm, "t_setREC", {{"F_mainID", idOf(dm, "B2")}, {"F_name", "电源"}});
    insert(dm, "t_setREC", {{"F_mainID", idOf(dm, "B2")}, {"F_name", "鼠标"}});
    insert(dm, "t_setREC", {{"F_mainID", idOf(dm, "C3")}, {"F_name", "坐垫"}});
    insert(dm, "t_wxREC", {{"F_SETcode", "A1"}, {"F_WXdate", "2026-01-05"}});
    insert(dm, "t_dbREC", {{"F_SETcode", "B2"}, {"F_DBdate", "2026-01-06"}});
    insert(dm, "t_ysREC", {{"F_SETcode", "C3"}, {"F_YSdate", "2026-01-07"}});
}

// These are the seven data sets that every equipment report is given. Only the department and type
// statistics add frxDM on top of them.
const QStringList MainDataSets = {"frxMain",    "frxDetail1", "frxDetail2", "frxDetail3",
                                  "frxDetail4", "frxDetail5", "frxDetail6"};

// The presenter is set in the constructor so that the report actions are enabled from the start.
// RecordingPresenter keeps each call, with its action, parent and request, for the checks to read.
struct MainFixture : MainWindowFixture {
    std::shared_ptr<RecordingPresenter> presenter = std::make_shared<RecordingPresenter>();

    MainFixture() : MainWindowFixture(seed) { window->setReportPresenter(presenter); }

    template <typename T> T *find(const char *name) {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    // Finds the node by exact name at any depth, makes it current and emits the double-click
    // signal. The later checks show that this makes the list read that node's items.
    void chooseType(const QString &name) {
        auto *tree = find<QTreeWidget>("tvTree");
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        tree->setCurrentItem(found.first());
        emit tree->itemDoubleClicked(found.first(), 0);
    }
    // Reads the data sets of the most recent call, so at least one call must have been made. The
    // names are sorted so the comparison does not depend on key order.
    QStringList dataSetNames() const {
        QStringList names = presenter->calls.last().request.dataSets.keys();
        names.sort();
        return names;
    }
};

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Both this path and the request's path go through cleanPath, so doubled or trailing separators do
// not affect the comparison.
QString reportPath(const QString &file) {
    return QDir::cleanPath(AppPaths::reportsFolder() + "/" + file);
}

} // namespace

class TestReportCommands : public QObject {
    Q_OBJECT

private slots:
    void commandsWaitForAPresenter();
    void equipmentReports_data();
    void equipmentReports();
    void departmentListFollowsTheListCondition();
    void mainDataSets();
    void emptyListPreviewsNothing();
    void reportManager();
    void eventListReports_data();
    void eventListReports();
    void eventStatisticsReports_data();
    void eventStatisticsReports();
};

// Without a presenter, each of the ten report commands is disabled and its tooltip mentions 尚未提供.
// Action401 stays enabled throughout. Setting a presenter enables all ten and clears their
// "unavailable" property.
void TestReportCommands::commandsWaitForAPresenter() {
    MainWindowFixture f(seed);
    const QStringList reports = {"Action302", "Action303", "Action304", "Action305", "Action306",
                                 "Action307", "Action308", "Action309", "Action310", "Action311"};
    for (const QString &name : reports) {
        QVERIFY2(!f.window->action(name)->isEnabled(), qPrintable(name));
        QVERIFY(f.window->action(name)->toolTip().contains("尚未提供"));
    }
    QVERIFY(f.window->action("Action401")->isEnabled());
    auto presenter = std::make_shared<RecordingPresenter>();
    f.window->setReportPresenter(presenter);
    for (const QString &name : reports) {
        QVERIFY2(f.window->action(name)->isEnabled(), qPrintable(name));
        QVERIFY(!f.window->action(name)->property("unavailable").toBool());
    }
    // The print drop-down of the tool bar holds the nine commands; the button itself does
    // nothing.
    auto *print = f.window->findChild<QToolButton *>("ToolButton4");
    // The drop-down holds ten entries: nine commands and one separator. The seventh entry,
    // counting the separator, is expected to produce frSetWXcard.fr3, the template of Action308 in
    // the table below.
    QCOMPARE(print->menu()->actions().size(), 10); // and a separator
    QCOMPARE(print->menu()->actions().first(), f.window->action("Action303"));
    print->menu()->actions().at(6)->trigger();
    QCOMPARE(presenter->calls.size(), 1);
    QCOMPARE(presenter->calls.first().request.templateName, QString("\\Qr\\frSetWXcard.fr3"));
}

// The listings follow the sort order of the stored paths. For departments, D4 comes first because
// its Latin name sorts before the CJK ones, then B2 and C3 of 生产部, then A1 of 行政部. For types, C3
// (椅子) sorts before 电脑, then A1 and D4 under 电脑, then B2 under 电脑\笔记本. E5 is stopped and hidden,
// so it appears in neither.
void TestReportCommands::equipmentReports_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("listing"); // frxDM's codes; none when it is not offered
    const QStringList none;
    QTest::newRow("设备档案列表") << "Action303" << "frSetList.fr3" << none;
    QTest::newRow("设备标签") << "Action304" << "frSetBq.fr3" << none;
    QTest::newRow("设备部门统计表") << "Action305" << "frSetDeptList.fr3"
                             << QStringList({"D4", "B2", "C3", "A1"});
    QTest::newRow("设备分类统计表") << "Action306" << "frSetTypeList.fr3"
                             << QStringList({"C3", "A1", "D4", "B2"});
    QTest::newRow("资产设备档案卡") << "Action307" << "frSetCard.fr3" << none;
    QTest::newRow("设备维修单") << "Action308" << "frSetWXcard.fr3" << none;
    QTest::newRow("设备调拨单") << "Action309" << "frSetDBcard.fr3" << none;
    QTest::newRow("设备验收单") << "Action310" << "frSetYScard.fr3" << none;
    QTest::newRow("设备入库单") << "Action311" << "frSetRKcard.fr3" << none;
}

// Each command must preview exactly once with the main window as parent. It names its template
// relative to \Qr\, gives the full path under the reports folder and fills no report objects.
void TestReportCommands::equipmentReports() {
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(QStringList, listing);
    MainFixture f;
    f.window->action(action)->trigger();
    QCOMPARE(f.presenter->calls.size(), 1);
    const RecordingPresenter::Call &call = f.presenter->calls.first();
    QCOMPARE(call.action, QString("preview"));
    QCOMPARE(call.parent, f.window.get());
    QCOMPARE(call.request.templateName, "\\Qr\\" + file);
    QCOMPARE(QDir::cleanPath(call.request.templatePath), reportPath(file));
    QVERIFY(call.request.objectTexts.isEmpty());
    QCOMPARE(f.presenter->column("frxMain", "F_code"), QStringList({"A1", "B2", "C3", "D4"}));
    QStringList expectedSets = MainDataSets;
    if (!listing.isEmpty())
        expectedSets << "frxDM";
    QCOMPARE(f.dataSetNames(), sorted(expectedSets));
    if (!listing.isEmpty())
        QCOMPARE(f.presenter->column("frxDM", "F_code"), listing);
}

// The department list re-reads the list's own condition (a type node, stopped items shown) in
// department order, and stays offered as frxDM until another list is read.
void TestReportCommands::departmentListFollowsTheListCondition() {
    // CheckBox1 makes stopped items visible, and the 电脑 node covers its 笔记本 child. Together these
    // bring A1, B2, D4 and E5 into the list.
    MainFixture f;
    f.find<QCheckBox>("CheckBox1")->click();
    f.chooseType("电脑");
    f.window->action("Action305")->trigger();
    // The rows come in department order: D4 (O'Brien), E5 (仓库), B2 (生产部), A1 (行政部). The department
    // column shows the stored paths, quotes included.
    QCOMPARE(f.presenter->column("frxDM", "F_code"), QStringList({"D4", "E5", "B2", "A1"}));
    QCOMPARE(f.presenter->column("frxDM", "F_useDept"),
             QStringList({"\\\\O'Brien \"部\"", "\\\\仓库", "\\\\生产部", "\\\\行政部"}));

    // Under 笔记本 only B2 and E5 remain, and E5 stays because stopped items are still shown.
    f.chooseType("笔记本");
    f.window->action("Action303")->trigger();
    QCOMPARE(f.presenter->column("frxMain", "F_code"), QStringList({"B2", "E5"}));
    QCOMPARE(f.presenter->column("frxDM", "F_code"), QStringList({"D4", "E5", "B2", "A1"}));
    // The type statistic reads the current 笔记本 condition again, so frxDM now holds B2 and E5
    // rather than the earlier department rows.
    f.window->action("Action306")->trigger();
    QCOMPARE(f.presenter->column("frxDM", "F_code"), QStringList({"B2", "E5"}));
}

// frxMain offers three fields under a second name too; the accessories, pictures and
// documents follow the row frxMain is on; the three event tables are offered whole.
void TestReportCommands::mainDataSets() {
    MainFixture f;
    f.window->action("Action307")->trigger();
    const ReportDataSets &sets = f.presenter->calls.last().request.dataSets;
    // frxMain rows follow code order, so row 1 is B2. F_address and F_useflag are the second names
    // under which its columns are also offered.
    ReportDataSet &main = *sets.value("frxMain");
    QCOMPARE(main.rowCount(), 4);
    QCOMPARE(main.value(1, "F_address").toString(), QString("二楼"));
    QCOMPARE(main.value(1, "F_useflag").toBool(), false);

    ReportDataSet &accessories = *sets.value("frxDetail1");
    // Each call to masterMoved puts frxMain on the given row and refills the accessories. Rows 1,
    // 2 and 0 are B2, C3 and A1, so the expected results are two accessories, then one, then none
    // (an empty join). Each row's names are sorted because their order is not part of the rule.
    QCOMPARE(accessories.rowCount(), 0); // before frxMain is on a row
    QStringList names;
    for (int row : {1, 2, 0}) {
        accessories.masterMoved("frxMain", main, row);
        QStringList ofRow;
        for (int i = 0; i < accessories.rowCount(); ++i)
            ofRow << accessories.value(i, "F_name").toString();
        names << sorted(ofRow).join('+');
    }
    QCOMPARE(names, QStringList({"电源+鼠标", "坐垫", ""}));
    // Each event table holds one seeded record, so offering the whole table gives exactly that
    // record's item code.
    QCOMPARE(f.presenter->column("frxDetail4", "F_SETcode"), QStringList({"A1"}));
    QCOMPARE(f.presenter->column("frxDetail5", "F_SETcode"), QStringList({"B2"}));
    QCOMPARE(f.presenter->column("frxDetail6", "F_SETcode"), QStringList({"C3"}));
}

void TestReportCommands::emptyListPreviewsNothing() {
    MainFixture f;
    // Search field 0 with text that matches no item leaves the list empty once BitBtn1 runs the
    // search. Three commands, one of them a statistic, then add no presenter call and show no
    // message box.
    f.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
    f.find<QLineEdit>("Edit1")->setText("nothing-like-this");
    f.find<QPushButton>("BitBtn1")->click();
    for (const char *name : {"Action303", "Action305", "Action311"})
        f.window->action(name)->trigger();
    QVERIFY(f.presenter->calls.isEmpty());
    QVERIFY(f.env.dialogs().messages.isEmpty());
}

// The report manager is modal, so the handler is registered before Action302 is triggered. The
// trigger returns only after Button5 closes the window; Button3 designs the chosen report and
// Button4 previews it.
void TestReportCommands::reportManager() {
    MainFixture f;
    f.find<QComboBox>("ComboBox1")->setCurrentIndex(0);
    f.find<QLineEdit>("Edit1")->setText("nothing-like-this");
    f.find<QPushButton>("BitBtn1")->click();
    bool opened = false;
    QStringList rows;
    QString hint;
    int result = -1;
    onModalWindow("FrmReportGl", [&](QWidget *window) {
        QCOMPARE(window->windowTitle(), QString("报表管理器"));
        auto *list = window->findChild<QListWidget *>("ListBox1");
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        for (QLabel *label : window->findChildren<QLabel *>())
            hint += label->text();
        const auto click = [window](const char *name) {
            QTest::mouseClick(window->findChild<QPushButton *>(name), Qt::LeftButton);
        };
        // Nothing chosen: neither button does anything.
        click("Button3");
        click("Button4");
        QCOMPARE(f.presenter->calls.size(), 0);
        // Row 2 is 设备部门统计表, as the row list compared at the end confirms.
        list->item(2)->setSelected(true);
        list->setCurrentRow(2);
        // The list is empty: no preview, but the designer opens.
        click("Button4");
        QCOMPARE(f.presenter->calls.size(), 0);
        click("Button3");
        QCOMPARE(f.presenter->calls.size(), 1);
        QCOMPARE(f.presenter->calls.last().action, QString("design"));
        QCOMPARE(f.presenter->calls.last().request.templateName,
                 QString("\\Qr\\frSetDeptList.fr3"));
        QCOMPARE(f.presenter->calls.last().parent, f.window.get());
        // The designer still receives frxDM, here with no rows, because the list is empty.
        QCOMPARE(f.presenter->column("frxDM", "F_code"), QStringList());

        // Clearing the search text and searching again while the manager is open refills the main
        // list. Row 8 is the last entry, 设备入库单.
        f.find<QLineEdit>("Edit1")->setText("");
        f.find<QPushButton>("BitBtn1")->click();
        list->setCurrentRow(8);
        click("Button4");
        QCOMPARE(f.presenter->calls.size(), 2);
        QCOMPARE(f.presenter->calls.last().action, QString("preview"));
        QCOMPARE(f.presenter->calls.last().request.templateName, QString("\\Qr\\frSetRKcard.fr3"));
        QCOMPARE(f.presenter->column("frxMain", "F_code"), QStringList({"A1", "B2", "C3", "D4"}));
        // Button5 closes the manager, and the result read back must be Accepted.
        click("Button5");
        result = static_cast<QDialog *>(window)->result();
    }, &opened);
    f.window->action("Action302")->trigger();
    QVERIFY(opened);
    QCOMPARE(rows, QStringList({"设备档案列表", "设备标签", "设备部门统计表", "设备分类统计表",
                                "资产设备档案卡", "设备维修单", "设备调拨单", "设备验收单",
                                "设备入库单"}));
    QCOMPARE(hint, QString("要设计或预览报表，请先在列表框中选中后再操作"));
    QCOMPARE(result, int(QDialog::Accepted));
}

namespace {

struct EventCase {
    const char *table;
    const char *listFile;
    const char *formFile;
    const char *statisticsFile;
    const char *code;
};

// Transfer and Acceptance have explicit entries. Repair, and any kind not listed, reaches the
// return after the switch. The code field names the item whose record seed() put in that table.
EventCase eventCase(EventKind kind) {
    switch (kind) {
    case EventKind::Transfer:
        return {"t_dbREC", "frDBrecGL.fr3", "frSetDBcard1.fr3", "frDBdetailTj.fr3", "B2"};
    case EventKind::Acceptance:
        return {"t_ysREC", "frYSrecGL.fr3", "frSetYScard1.fr3", "frYSdetailTj.fr3", "C3"};
    case EventKind::Repair:
        break;
    }
    return {"t_wxREC", "frWXrecGL.fr3", "frSetWXcard1.fr3", "frWXdetailTj.fr3", "A1"};
}

} // namespace

void TestReportCommands::eventListReports_data() { addEventKinds(); }

// 打印 previews the records list with the period; its menu also offers the dispatch form; 设置
// designs either without filling anything. An empty list is previewed by neither.
void TestReportCommands::eventListReports() {
    QFETCH(EventKind, kind);
    const EventCase expected = eventCase(kind);
    // Each row gets a fresh environment and its own seeded data. The presenter is declared before
    // the window, so it is destroyed after the window that holds a pointer to it.
    TestEnv env;
    seed(env.dm());
    RecordingPresenter presenter;
    EventListWindow window(env.dm(), kind, EventEditorOpener());
    window.setReportPresenter(&presenter);
    window.show();
    auto *from = window.findChild<CheckDateEdit *>("dtpFromDate");
    auto *to = window.findChild<CheckDateEdit *>("dtpToDate");
    // An unchecked start date is printed as 启用系统, and the end date is printed in year, month and
    // day form in MemoDate.
    from->setChecked(false);
    to->setDate(QDate(2026, 12, 31));
    auto *print = window.findChild<QToolButton *>("tbPrint");
    auto *design = window.findChild<QToolButton *>("tbset");
    QVERIFY(print->isEnabled());
    QVERIFY(design->isEnabled());

    print->click();
    QCOMPARE(presenter.calls.size(), 1);
    QCOMPARE(presenter.calls.last().action, QString("preview"));
    QCOMPARE(presenter.calls.last().parent, &window);
    QCOMPARE(QDir::cleanPath(presenter.calls.last().request.templatePath),
             reportPath(expected.listFile));
    QCOMPARE(presenter.calls.last().request.objectTexts,
             (QHash<QString, QString>{{"MemoDate", "统计日期：自 启用系统 至 2026年12月31日"}}));
    // frxDM holds only the single seeded record of this kind.
    QCOMPARE(presenter.column("frxDM", "F_SETcode"), QStringList({expected.code}));

    // Menu entry 1 is the dispatch form. It fills no objects but receives the same frxDM rows.
    print->menu()->actions().at(1)->trigger();
    QCOMPARE(presenter.calls.last().request.templateName, QString("\\Qr\\") + expected.formFile);
    QVERIFY(presenter.calls.last().request.objectTexts.isEmpty());
    QCOMPARE(presenter.column("frxDM", "F_SETcode"), QStringList({expected.code}));

    // The design button's first menu entry opens the list template in the designer, with no object
    // texts.
    design->menu()->actions().at(0)->trigger();
    QCOMPARE(presenter.calls.last().action, QString("design"));
    QCOMPARE(presenter.calls.last().request.templateName, QString("\\Qr\\") + expected.listFile);
    QVERIFY(presenter.calls.last().request.objectTexts.isEmpty());
    QCOMPARE(presenter.calls.size(), 3);

    // A period with no records: previews do nothing, the designer still opens.
    to->setDate(QDate(2025, 12, 31));
    QVERIFY(window.records().isEmpty());
    print->click();
    print->menu()->actions().at(1)->trigger();
    QCOMPARE(presenter.calls.size(), 3);
    design->click();
    QCOMPARE(presenter.calls.size(), 4);
    QCOMPARE(presenter.calls.last().request.templateName, QString("\\Qr\\") + expected.listFile);
}

void TestReportCommands::eventStatisticsReports_data() { addEventKinds(); }

void TestReportCommands::eventStatisticsReports() {
    QFETCH(EventKind, kind);
    const EventCase expected = eventCase(kind);
    TestEnv env;
    seed(env.dm());
    RecordingPresenter presenter;
    EventStatisticsWindow window(env.dm(), kind);
    auto *print = window.findChild<QToolButton *>("tbPrint");
    auto *design = window.findChild<QToolButton *>("tbSet");
    // Before a presenter is set, the print button is marked unavailable. Once the presenter is set
    // and the window shown, that mark is gone, but both buttons stay disabled until tbQuery has
    // run a query.
    QVERIFY(print->property("unavailable").toBool());
    window.setReportPresenter(&presenter);
    window.show();
    QVERIFY(!print->property("unavailable").toBool());
    // Nothing to print until the first query.
    QVERIFY(!print->isEnabled());
    QVERIFY(!design->isEnabled());
    window.findChild<QToolButton *>("tbQuery")->click();
    QVERIFY(print->isEnabled());
    // There is no menu because the statistics window offers a single template to print.
    QVERIFY(print->menu() == nullptr);

    // With both dates open the period runs from the start of the system to its last day.
    print->click();
    QCOMPARE(presenter.calls.size(), 1);
    QCOMPARE(presenter.calls.last().request.templateName,
             QString("\\Qr\\") + expected.statisticsFile);
    QCOMPARE(presenter.calls.last().request.objectTexts,
             (QHash<QString, QString>{{"MemoDate", "统计日期：自 启用系统 至 记帐最后一天"}}));
    QCOMPARE(presenter.column("frxDM", "F_SETcode"), QStringList({expected.code}));
    // Designing the statistics template fills no objects.
    design->click();
    QCOMPARE(presenter.calls.last().action, QString("design"));
    QVERIFY(presenter.calls.last().request.objectTexts.isEmpty());
}

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
