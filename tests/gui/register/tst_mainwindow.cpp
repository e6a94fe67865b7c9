// The main window on a small register: every filter of the equipment list, alone and together,
// the details following the current item, deletion, the keys, the detail pages and the commands
// that permissions hide.
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/app/AppPaths.h"
#include "core/app/AppSettings.h"
#include "core/data/RecordSet.h"
#include "core/register/EquipmentFilter.h"
#include "gui/register/MainWindow.h"
#include "gui/security/CommandPermissions.h"
#include "gui/widgets/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// One row of the seeded register. The type and department fields hold full tree paths: the C++
// literal "\\\\电脑" is two backslash characters followed by 电脑. These are the same paths stored as
// F_likecode in t_treecode, so a tree node and the items under it share a text prefix.
struct Item {
    const char *code;
    const char *name;
    const char *type;
    const char *dept;
    const char *status;
    const char *spec; // nullptr leaves it NULL
    // Stored as F_useFlag. S900 is the only item with it set, and startsWithEveryActiveItem
    // expects S900 to be missing from the first list, so stopped items stay hidden until CheckBox1
    // is ticked.
    bool stopped;
};

// Types 电脑 > 笔记本 and the sibling 电脑椅; departments 生产部 > 一车间 and 行政部.
const Item Items[] = {
    {"A100", "A1车床", "\\\\电脑", "\\\\生产部", "在用", "S-1", false},
    {"XA1", "XA1笔记本", "\\\\电脑\\笔记本", "\\\\生产部\\一车间", "闲置", "S-2", false},
    {"C300", "办公椅", "\\\\电脑椅", "\\\\行政部", "在用", nullptr, false},
    {"Q1", "O'Brien's 100% 仪器", "\\\\电脑", "\\\\行政部", "维修", "T-1", false},
    {"S900", "停用设备", "\\\\电脑\\笔记本", "\\\\生产部", "报废", "S-9", true},
};

// The fixture calls this on a fresh database. It fills Sets with the five items, then the two
// trees, then the four use statuses. A failing QVERIFY here returns from this function at once, so
// the rows after the failure are never written.
void seedRegister(Database &dm) {
    for (const Item &item : Items) {
        // Each item's F_memo2 becomes "备注 " plus its code. detailsFollowTheCurrentItem reads this
        // back from DBMemo1, and the notes search (field 7) matches against it.
        QVERIFY(InsertItem(dm, {{"F_code", item.code},
                                {"F_name", QString::fromUtf8(item.name)},
                                {"F_type", QString::fromUtf8(item.type)},
                                {"F_useDept", QString::fromUtf8(item.dept)},
                                {"F_useStatus", QString::fromUtf8(item.status)},
                                {"F_spec", item.spec ? QVariant(item.spec) : QVariant()},
                                {"F_useFlag", item.stopped},
                                {"F_memo2", QStringLiteral("备注 ") + item.code}}));
    }
    // Every row gets an F_cltID equal to its own F_ID. deletionByKeyWhenIdentityIsZero sets them
    // all to 0 afterwards to cover the opposite case.
    QVERIFY(dm.ExecuteSQL("update Sets set F_cltID = F_ID"));
    // Each entry is code, name, path and flag. Codes repeat across the two flags ("001" is both 电脑
    // and 生产部), so only code together with flag picks out one node. The path of 电脑椅, "\\\\电脑椅",
    // starts with the text of 电脑's path. That is the trap the subtree tests aim at.
    const QList<QStringList> nodes = {{"001", "电脑", "\\\\电脑", "type"},
                                      {"001001", "笔记本", "\\\\电脑\\笔记本", "type"},
                                      {"002", "电脑椅", "\\\\电脑椅", "type"},
                                      {"001", "生产部", "\\\\生产部", "depttype"},
                                      {"001001", "一车间", "\\\\生产部\\一车间", "depttype"},
                                      {"002", "行政部", "\\\\行政部", "depttype"}};
    // Values are bound as parameters, so the backslashes and Chinese names reach the table as
    // written.
    for (const QStringList &node : nodes)
        QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_treecode (F_code, F_name, F_likecode, "
                                           "F_flag) values (?, ?, ?, ?)",
                                           {node[0], node[1], node[2], node[3]})));
    // Four statuses under 'usestatus'. The value list shows these plus a 全部 row, which is why
    // startsWithEveryActiveItem expects five rows in vleList.
    for (const char *status : {"在用", "闲置", "维修", "报废"})
        QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_code (F_type, F_name) values "
                                           "('usestatus', ?)",
                                           {QString::fromUtf8(status)})));
}

// Looks up an item's F_ID by code. This relies on the seeded codes being distinct.
int idOf(Database &dm, const QString &code) {
    return dm.GetSQLInt(SqlStatement("select F_ID from Sets where F_code = ?", {code}));
}

// Builds the main window over seedRegister for the given operator. The default is "admin".
// hiddenCommandsCannotBeReached passes "clerk" to get a restricted window.
struct MainFixture : MainWindowFixture {
    explicit MainFixture(const QString &operatorName = "admin")
        : MainWindowFixture(seedRegister, operatorName) {}

    // Finds a child of the window by object name. The result is null when no child has that name,
    // and callers dereference it straight away.
    template <typename T> T *find(const char *name) {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    // Reads the codes in the order of the list's record set. fetchAll runs before rowCount is
    // read, so the count is taken after loading all rows. The expected lists across the tests are
    // ordered by code, e.g. A100, C300, Q1, XA1.
    QStringList codes() {
        RecordSet &list = window->QryMain();
        list.fetchAll();
        QStringList result;
        for (int row = 0; row < list.rowCount(); ++row)
            result << list.value(row, "F_code").toString();
        return result;
    }

    // Matches the text exactly anywhere in the tree and takes the first hit. A missing name fails
    // the test with that name as the message. Only the current item is set;
    // singleClickOnATreeChangesNothing shows this alone does not filter.
    void chooseTreeNode(const char *tree, const QString &name) {
        QTreeWidget *view = find<QTreeWidget>(tree);
        const auto found = view->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        view->setCurrentItem(found.first());
    }

    // Emits the double-click for the current item in column 0. This is the signal that applies a
    // tree node to the list.
    void doubleClickTree(const char *tree) {
        QTreeWidget *view = find<QTreeWidget>(tree);
        emit view->itemDoubleClicked(view->currentItem(), 0);
    }

    // Choosing a field alone does not refresh; typing does, and so does 查找.
    void search(int field, const QString &text) {
        // The index picks the searched field. The data rows use 0 code, 1 name, 2 spec and 7
        // notes; -1 leaves no field chosen.
        find<QComboBox>("ComboBox1")->setCurrentIndex(field);
        find<QLineEdit>("Edit1")->setText(text);
        find<QPushButton>("BitBtn1")->click();
    }

    // Returns the count label's text, of the form "设备总数： N 件 " with a trailing space.
    QString countLabel() { return find<QLabel>("lblSETnum")->text(); }
};

} // namespace

// Each slot builds its own MainFixture, so no test sees another's database rows, dialog answers or
// window state.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void startsWithEveryActiveItem();
    void searches_data();
    void searches();
    void treeNodeCoversItsOwnSubtreeOnly_data();
    void treeNodeCoversItsOwnSubtreeOnly();
    void singleClickOnATreeChangesNothing();
    void stoppedItemsAndTheirColour();
    void valueList();
    void filtersCombine();
    void emptyResultCount();
    void detailsFollowTheCurrentItem();
    void deletionCascadesAndKeepsEvents();
    void deletionByKeyWhenIdentityIsZero();
    void deleteKeyEditsTextBoxes();
    void hiddenCommandsCannotBeReached();
    void detailPagesShowOnlyPermittedCommands();
    void advancedSearchToggle();
    void removeEmptyImportedRows();
    void unavailableCommandsAreDisabled();
    void navigationPaneComesBackOnTheLeft();
    void desktopToolsAreFoundOrNamed();
    void helpFilesOpenWithTheDesktop();
    void editorCommandsOnAnEmptyList();
    void keysAndDoubleClickOpenTheEditor_data();
    void keysAndDoubleClickOpenTheEditor();
    void bulkChangeOfSelectedItems_data();
    void bulkChangeOfSelectedItems();
    void bulkChangeNeedsASelection();
    void treeWindowsReloadTheirTree_data();
    void treeWindowsReloadTheirTree();
};

void TestMainWindow::startsWithEveryActiveItem() {
    MainFixture f;
    // S900 is stopped, so four of the five seeded items show.
    QCOMPARE(f.codes(), QStringList({"A100", "C300", "Q1", "XA1"}));
    QCOMPARE(f.countLabel(), QStringLiteral("设备总数： 4 件 "));
    // The first 31 characters are exactly "select * from Sets where (1=1) ", including the
    // trailing space. Only this prefix is pinned; the filter clauses that follow may vary.
    QCOMPARE(f.window->ListSql().text.left(31), QStringLiteral("select * from Sets where (1=1) "));
    QCOMPARE(f.find<QTreeWidget>("tvTree")->topLevelItem(0)->text(0), QStringLiteral("设备类型"));
    QCOMPARE(f.find<QTreeWidget>("tvTree1")->topLevelItem(0)->text(0), QStringLiteral("部门类型"));
    QCOMPARE(f.find<QTableWidget>("vleList")->rowCount(), 5); // 全部 and four statuses
    QCOMPARE(f.find<QTabWidget>("rpcList")->currentIndex(), 0); // accessories
}

// Worked case: "A1" on code (0) matches only A100, because XA1 does not start with A1. On name (1)
// it matches A100 (A1车床) and XA1 (XA1笔记本). Leading and trailing spaces are dropped, and case is
// ignored.
void TestMainWindow::searches_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("code starts with") << 0 << "A1" << QStringList({"A100"});
    QTest::newRow("name contains") << 1 << "A1" << QStringList({"A100", "XA1"});
    QTest::newRow("trimmed value") << 1 << "  A1 " << QStringList({"A100", "XA1"});
    QTest::newRow("letter case ignored") << 0 << "a1" << QStringList({"A100"});
    QTest::newRow("spec starts with") << 2 << "S-" << QStringList({"A100", "XA1"});
    // C300's spec is NULL. An empty starts-with value still filters and leaves C300 out, giving
    // A100, Q1 and XA1.
    QTest::newRow("empty value still needs a value") << 2 << ""
                                                     << QStringList({"A100", "Q1", "XA1"});
    // With no field chosen, even text that matches nothing leaves all four active items.
    QTest::newRow("no field: text has no effect") << -1 << "zzz"
                                                  << QStringList({"A100", "C300", "Q1", "XA1"});
    // The quote in O'Brien must match as a character; the expected result is Q1 alone.
    QTest::newRow("quote") << 1 << "O'Brien" << QStringList({"Q1"});
    QTest::newRow("percent is literal") << 1 << "100%" << QStringList({"Q1"});
    // If _ matched any one character, "A_" would hit the names A1车床 and XA1笔记本. Taken literally it
    // hits nothing, so the expected list is empty.
    QTest::newRow("underscore is literal") << 1 << "A_" << QStringList();
    // Only XA1's notes, "备注 XA1", contain XA.
    QTest::newRow("notes contain") << 7 << "XA" << QStringList({"XA1"});
}

// Besides the codes and the count, no message box may appear for any of these inputs, including
// the quote and the wildcard characters.
void TestMainWindow::searches() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    MainFixture f;
    f.search(field, text);
    QCOMPARE(f.codes(), expected);
    QCOMPARE(f.countLabel(), QStringLiteral("设备总数： %1 件 ").arg(expected.size()));
    QVERIFY(f.env.dialogs().messages.isEmpty());
}

// 电脑 must give A100, Q1 and XA1 but not C300. C300's type path begins with 电脑's path text, so the
// match has to follow the tree rather than the raw prefix. Choosing a root node leaves the list as
// it was.
void TestMainWindow::treeNodeCoversItsOwnSubtreeOnly_data() {
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("type without its sibling 电脑椅") << "tvTree" << "电脑"
                                                    << QStringList({"A100", "Q1", "XA1"});
    QTest::newRow("second-level type") << "tvTree" << "笔记本" << QStringList({"XA1"});
    QTest::newRow("the sibling itself") << "tvTree" << "电脑椅" << QStringList({"C300"});
    QTest::newRow("root adds nothing") << "tvTree" << "设备类型"
                                       << QStringList({"A100", "C300", "Q1", "XA1"});
    QTest::newRow("department") << "tvTree1" << "生产部" << QStringList({"A100", "XA1"});
    QTest::newRow("department leaf") << "tvTree1" << "一车间" << QStringList({"XA1"});
}

void TestMainWindow::treeNodeCoversItsOwnSubtreeOnly() {
    QFETCH(QString, tree);
    QFETCH(QString, node);
    QFETCH(QStringList, expected);
    MainFixture f;
    // Selecting alone does nothing; the double-click that follows applies the node.
    f.chooseTreeNode(qPrintable(tree), node);
    f.doubleClickTree(qPrintable(tree));
    QCOMPARE(f.codes(), expected);
}

// Making 电脑椅 current leaves four rows. Clicking 查找 (BitBtn1) afterwards does apply the current
// node, which narrows the list to C300.
void TestMainWindow::singleClickOnATreeChangesNothing() {
    MainFixture f;
    f.chooseTreeNode("tvTree", "电脑椅");
    QCOMPARE(f.codes().size(), 4);
    f.find<QPushButton>("BitBtn1")->click();
    QCOMPARE(f.codes(), QStringList({"C300"}));
}

void TestMainWindow::stoppedItemsAndTheirColour() {
    MainFixture f;
    // Ticking CheckBox1 brings back the stopped S900.
    f.find<QCheckBox>("CheckBox1")->click();
    QCOMPARE(f.codes(), QStringList({"A100", "C300", "Q1", "S900", "XA1"}));
    DataGrid *grid = f.find<DataGrid>("DBGridEh1");
    // The row is found through codes(), so this assumes the grid shows rows in the record set's
    // order.
    const int stopped = f.codes().indexOf("S900");
    // The stopped row is drawn in pure red, while a normal row such as A100 at row 0 has no
    // foreground colour set at all. A second click hides S900 again.
    QCOMPARE(grid->model()->index(stopped, 0).data(Qt::ForegroundRole).value<QColor>(),
             QColor(255, 0, 0));
    QVERIFY(!grid->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
    f.find<QCheckBox>("CheckBox1")->click();
    QCOMPARE(f.codes().size(), 4);
}

void TestMainWindow::valueList() {
    MainFixture f;
    QTableWidget *values = f.find<QTableWidget>("vleList");
    // The row is found by exact text in any column, but the click is always sent to column 1 of
    // that row.
    const auto clickRow = [&](const QString &value) {
        const auto found = values->findItems(value, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        values->setCurrentItem(found.first());
        emit values->cellClicked(found.first()->row(), 1);
    };
    // 在用 keeps A100 and C300; 全部 drops the status filter again.
    clickRow("在用");
    QCOMPARE(f.codes(), QStringList({"A100", "C300"}));
    clickRow("全部");
    QCOMPARE(f.codes().size(), 4);
    // The value cell can be edited; the filter takes what the row holds.
    clickRow("闲置");
    // The cell now reads 维修 while the row is still the 闲置 one. The filter follows the cell text,
    // so Q1 (维修) shows instead of XA1 (闲置).
    values->currentItem()->setText("维修");
    emit values->cellClicked(values->currentRow(), 1);
    QCOMPARE(f.codes(), QStringList({"Q1"}));

    // Adds one 'useemp' entry. Its result is not checked, but the two-row assertion below depends
    // on it.
    f.env.dm().ExecuteSQL("insert into t_code (F_type, F_name) values ('useemp', '张三')");
    QComboBox *listType = f.find<QComboBox>("cbbListType");
    listType->setCurrentIndex(1);
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the signal is
    // emitted here by hand. The list then holds 全部 plus 张三, and the value column's header becomes
    // 使用人员.
    emit listType->activated(1);
    QCOMPARE(values->rowCount(), 2);
    QCOMPARE(values->horizontalHeaderItem(1)->text(), QStringLiteral("使用人员"));
    QCOMPARE(f.codes().size(), 4); // filling selects 全部 and refreshes
}

void TestMainWindow::filtersCombine() {
    MainFixture f;
    // Stopped items are included. 电脑 is only made current, while 生产部 is double-clicked. The result
    // is all three items in the 生产部 subtree, S900 among them.
    f.find<QCheckBox>("CheckBox1")->click();
    f.chooseTreeNode("tvTree", "电脑");
    f.chooseTreeNode("tvTree1", "生产部");
    f.doubleClickTree("tvTree1");
    QCOMPARE(f.codes(), QStringList({"A100", "S900", "XA1"}));
    // Each search replaces the previous text filter, while the checkbox and tree filters stay.
    // "S-" keeps all three (S-1, S-2, S-9); the name 笔记本 then keeps XA1 alone.
    f.search(2, "S-");
    QCOMPARE(f.codes(), QStringList({"A100", "S900", "XA1"}));
    f.search(1, "笔记本");
    QCOMPARE(f.codes(), QStringList({"XA1"}));
    QCOMPARE(f.countLabel(), QStringLiteral("设备总数： 1 件 "));
}

void TestMainWindow::emptyResultCount() {
    MainFixture f;
    // A search with no hits still writes the label, with a count of 0.
    f.search(0, "nothing-like-this");
    QCOMPARE(f.codes(), QStringList());
    QCOMPARE(f.countLabel(), QStringLiteral("设备总数： 0 件 "));
}

void TestMainWindow::detailsFollowTheCurrentItem() {
    MainFixture f;
    Database &dm = f.env.dm();
    const int xa1 = idOf(dm, "XA1");
    // Two accessories in t_setREC and one document in t_fileREC, all tied to XA1 through F_mainID.
    // They are written straight to the database after the window is built, so RefreshList runs
    // before the details are checked.
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_setREC (F_mainID, F_code, F_name) values "
                                       "(?, 'P1', '电源'), (?, 'P2', '键盘')",
                                       {xa1, xa1})));
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_fileREC (F_mainID, F_FileName) values "
                                       "(?, '说明书')",
                                       {xa1})));
    f.window->RefreshList();
    DataGrid *list = f.find<DataGrid>("DBGridEh1");
    DataGrid *accessories = f.find<DataGrid>("DBGridEh2");
    DataGrid *documents = f.find<DataGrid>("DBGridEh3");
    // A100 comes first by code and is current after the refresh; it has no accessories.
    QCOMPARE(accessories->model()->rowCount(), 0); // A100 is current
    QCOMPARE(f.find<QPlainTextEdit>("DBMemo1")->toPlainText(), QStringLiteral("备注 A100"));
    // Moving the current row to XA1 updates the accessory grid, the document grid and the notes
    // box together.
    list->setCurrentRow(f.codes().indexOf("XA1"));
    QCOMPARE(accessories->model()->rowCount(), 2);
    QCOMPARE(accessories->cellText(0, accessories->columnIndex("F_name")), QStringLiteral("电源"));
    QCOMPARE(documents->model()->rowCount(), 1);
    QCOMPARE(f.find<QPlainTextEdit>("DBMemo1")->toPlainText(), QStringLiteral("备注 XA1"));
}

void TestMainWindow::deletionCascadesAndKeepsEvents() {
    MainFixture f;
    Database &dm = f.env.dm();
    const int xa1 = idOf(dm, "XA1");
    // One accessory each for XA1 and A100, and one document for XA1. Below, each of them gets a
    // picture whose file exists on disk, and a t_wxREC row refers to XA1 by code rather than by
    // id.
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_setREC (F_mainID) values (?), (?)",
                                       {xa1, idOf(dm, "A100")})));
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_fileREC (F_mainID) values (?)", {xa1})));
    // Its picture's file goes with it; another item's file stays.
    const QString images = AppPaths::imagesFolder();
    QVERIFY(QDir().mkpath(images));
    const QString own = images + "/" + QString::number(xa1) + "_照片.jpg";
    const QString other = images + "/other.jpg";
    QVERIFY(WriteJunkFile(own, "jpeg") && WriteJunkFile(other, "jpeg"));
    QVERIFY(dm.ExecuteSQL(SqlStatement(
        "insert into t_imageREC (F_mainID, F_FileName, F_imagePath) values (?, '照片', ?), (?, 'x', ?)",
        {xa1, own, idOf(dm, "A100"), other})));
    QVERIFY(dm.ExecuteSQL("insert into t_wxREC (F_SETcode) values ('XA1')"));
    DataGrid *list = f.find<DataGrid>("DBGridEh1");
    list->setCurrentRow(f.codes().indexOf("XA1"));
    list->setFocus();

    // Answers are queued before the key press that asks the question. The first answer is No:
    // there is exactly one confirmation, it names 'XA1笔记本', its default answer is No, and nothing
    // is deleted.
    f.env.dialogs().answers << MessNo;
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(f.env.dialogs().messages.size(), 1);
    QCOMPARE(f.env.dialogs().messages[0].text,
             QStringLiteral("删除当前设备资料，将删除当前设备所有的相关记录，\n"
                            "真的要删除当前设备“XA1笔记本”的相关资料吗？"));
    QCOMPARE(f.env.dialogs().messages[0].defaultAnswer, int(MessNo));
    QCOMPARE(f.codes().size(), 4);

    f.env.dialogs().answers << MessYes;
    // Ctrl+S on the list asks the same question, and this time the answer is Yes.
    QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
    // XA1 leaves the list. Its accessory, document and picture rows go, and so does its picture
    // file. A100's rows and file stay. The t_wxREC row for XA1 is kept, and the count drops to 3.
    QCOMPARE(f.codes(), QStringList({"A100", "C300", "Q1"}));
    QCOMPARE(dm.GetSQLInt(SqlStatement("select count(*) from Sets where F_code = 'XA1'")), 0);
    QCOMPARE(dm.GetSQLInt("select count(*) from t_setREC"), 1);
    QCOMPARE(dm.GetSQLInt("select count(*) from t_fileREC"), 0);
    QCOMPARE(dm.GetSQLInt("select count(*) from t_imageREC"), 1);
    QVERIFY(!QFile::exists(own));
    QVERIFY(QFile::exists(other));
    QCOMPARE(dm.GetSQLInt("select count(*) from t_wxREC where F_SETcode = 'XA1'"), 1);
    QCOMPARE(f.countLabel(), QStringLiteral("设备总数： 3 件 "));
}

void TestMainWindow::deletionByKeyWhenIdentityIsZero() {
    MainFixture f;
    Database &dm = f.env.dm();
    // Every item now shares F_cltID 0. The counts below show whether a deletion removes only the
    // chosen item and its own detail rows, rather than everything that shares that value.
    QVERIFY(dm.ExecuteSQL("update Sets set F_cltID = 0"));
    // Such items own their details through their keys; none may go with another's deletion.
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_setREC (F_mainID) values (?), (?)",
                                       {idOf(dm, "C300"), idOf(dm, "A100")})));
    f.window->RefreshList();
    DataGrid *list = f.find<DataGrid>("DBGridEh1");
    list->setCurrentRow(f.codes().indexOf("C300"));
    f.env.dialogs().answers << MessYes;
    // Triggers the delete command directly, with Yes already queued for the confirmation.
    f.window->action("Action203")->trigger();
    QCOMPARE(f.codes(), QStringList({"A100", "Q1", "XA1"}));
    // The five seeded rows become four. C300 is gone, and the stopped S900, though not listed, is
    // still in Sets.
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets"), 4); // the stopped item stays too
    QCOMPARE(dm.GetSQLInt(SqlStatement("select count(*) from t_setREC where F_mainID = ?",
                                       {idOf(dm, "A100")})),
             1);
    // Only A100's accessory remains, so C300's accessory went with it and A100's did not.
    QCOMPARE(dm.GetSQLInt("select count(*) from t_setREC"), 1);
}

void TestMainWindow::deleteKeyEditsTextBoxes() {
    MainFixture f;
    QLineEdit *value = f.find<QLineEdit>("Edit1");
    f.find<QComboBox>("ComboBox1")->setCurrentIndex(1);
    value->setFocus();
    // Types "A1x", then Left puts the cursor before x, and Delete removes it, leaving "A1". No
    // deletion question appears, and the typed text filters names to A100 and XA1.
    QTest::keyClicks(value, "A1x");
    QTest::keyClick(value, Qt::Key_Left);
    QTest::keyClick(value, Qt::Key_Delete);
    QCOMPARE(value->text(), QStringLiteral("A1"));
    QVERIFY(f.env.dialogs().messages.isEmpty());
    QCOMPARE(f.codes(), QStringList({"A100", "XA1"}));
    // Ctrl+A selects the text; no editor opens (one that did is closed and noted).
    bool editorOpened = false;
    // The zero timer fires on the next pass of an event loop. If Ctrl+A opened a modal window,
    // that pass is the modal's own loop; otherwise it is the processEvents call below. Either way
    // a modal window is recorded and closed, so the test cannot block on it.
    QTimer::singleShot(0, qApp, [&editorOpened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            editorOpened = true;
            modal->close();
        }
    });
    QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(!editorOpened);
    QCOMPARE(value->selectedText(), QStringLiteral("A1"));
    // Typing replaces the selected text, so the value becomes "XA" and only XA1 matches.
    QTest::keyClicks(value, "XA");
    QCOMPARE(value->text(), QStringLiteral("XA"));
    QCOMPARE(f.codes(), QStringList({"XA1"}));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindow::hiddenCommandsCannotBeReached() {
    // The clerk operator has no limits granted, so the listed commands and all five top menus are
    // hidden.
    MainFixture f("clerk");
    MainWindow *w = f.window.get();
    for (const char *code : {"101", "201", "202", "203", "204", "206", "301", "505"})
        QVERIFY(!w->action(QStringLiteral("Action") + code)->isVisible());
    for (const char *menu : {"mi100", "mi200", "mi300", "mi400", "mi500"})
        QVERIFY(!f.find<QMenu>(menu)->menuAction()->isVisible());
    DataGrid *list = f.find<DataGrid>("DBGridEh1");
    list->setFocus();
    // Every route to add, edit or delete is tried: the shortcuts on the list, Delete, Ctrl+S in
    // the search box, and a double-click in the list. No dialog may open, and all five items stay
    // in Sets.
    for (const auto key : {Qt::Key_A, Qt::Key_E, Qt::Key_S})
        QTest::keyClick(list, key, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::keyClick(f.find<QLineEdit>("Edit1"), Qt::Key_S, Qt::ControlModifier);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QVERIFY(f.env.dialogs().messages.isEmpty());
    QCOMPARE(f.env.dm().GetSQLInt("select count(*) from Sets"), 5);
    // Nothing in the grid's pop-up menu offers them either.
    for (QAction *item : list->actions())
        QVERIFY(!item->isVisible() || !item->isEnabled() ||
                !item->objectName().startsWith("Action20"));
}

void TestMainWindow::detailPagesShowOnlyPermittedCommands() {
    MainFixture f;
    MainWindow *w = f.window.get();
    // The ListView1 selector and the rpcList tab widget are kept in step both ways. Each page
    // shows only its own commands: page 1 shows Action907 but not Action904, page 2 the reverse,
    // and page 3 hides the CBdetail toolbar.
    QListWidget *selector = f.find<QListWidget>("ListView1");
    QTabWidget *pages = f.find<QTabWidget>("rpcList");
    selector->setCurrentRow(1);
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(w->action("Action907")->isVisible());
    QVERIFY(!w->action("Action904")->isVisible());
    pages->setCurrentIndex(2); // the tab strip keeps the selector in step
    QCOMPARE(selector->currentRow(), 2);
    QVERIFY(w->action("Action904")->isVisible());
    QVERIFY(!w->action("Action907")->isVisible());
    selector->setCurrentRow(3);
    QVERIFY(!f.find<QToolBar>("CBdetail")->isVisible());

    // Without the list's sort, layout and column commands the pages never show theirs.
    f.env.dm().ExecuteSQL("insert into OperLimit (F_OperName, F_lmtName) values "
                          "('clerk', '新增'), ('clerk', '导出')");
    // The current operator is set globally first, then the limits are applied to this window, then
    // the operator is shown. The clerk holds only 新增 and 导出. The insert's result is not checked.
    AppSettings::CurrentOperator = "clerk";
    SetLimits(f.env.dm(), w, "clerk");
    w->showOperator("clerk", QDateTime::currentDateTime());
    // On pages 0 and 2 the detail toolbar shows, with Action904 to Action906 hidden but Action31
    // visible.
    for (int page : {0, 2}) {
        selector->setCurrentRow(page);
        QVERIFY(f.find<QToolBar>("CBdetail")->isVisible());
        for (const char *name : {"Action904", "Action905", "Action906"})
            QVERIFY2(!w->action(name)->isVisible(), name);
        QVERIFY(w->action("Action31")->isVisible());
    }
}

void TestMainWindow::advancedSearchToggle() {
    MainFixture f;
    QToolButton *advanced = f.find<QToolButton>("SpeedButton2");
    QVERIFY(advanced->isEnabled());
    // The hook returns an optional statement. The lambda holds answer by reference, so later
    // changes to answer change what the next click receives.
    std::optional<SqlStatement> answer =
        SqlStatement("select * from Sets where F_code = ? ", {"S900"});
    f.window->setAdvancedQuery([&answer](QWidget *) { return answer; });
    QVERIFY(advanced->isEnabled());

    // With a statement, the button stays pressed and turns red. The list becomes exactly what the
    // statement selects, here the stopped S900 that the simple filters would hide.
    advanced->click();
    QVERIFY(advanced->isChecked());
    QCOMPARE(f.codes(), QStringList({"S900"}));
    QCOMPARE(f.countLabel(), QStringLiteral("设备总数： 1 件 "));
    QVERIFY(advanced->styleSheet().contains("#ff0000"));

    advanced->click(); // released: the simple filters apply again
    QVERIFY(!advanced->isChecked());
    QCOMPARE(f.codes().size(), 4);

    // An empty optional stands for a cancelled dialog: the button does not stay pressed, and the
    // list keeps its four rows.
    answer.reset(); // the dialog was cancelled
    advanced->click();
    QVERIFY(!advanced->isChecked());
    QCOMPARE(f.codes().size(), 4);
}

void TestMainWindow::removeEmptyImportedRows() {
    MainFixture f;
    Database &dm = f.env.dm();
    // Four extra rows. Two have both code and name empty, one has a NULL code and an empty name,
    // and one has a name. All of them show, giving 8 rows next to the four active seeded items.
    QVERIFY(dm.ExecuteSQL("insert into Sets (F_code, F_name) values ('', ''), ('', ''), "
                          "(null, ''), ('', 'named')"));
    f.window->RefreshList();
    QCOMPARE(f.codes().size(), 8);
    // N73 removes the two rows whose code and name are both empty strings. The NULL-code row and
    // the named row stay, leaving 6.
    f.window->findChild<QAction *>("N73")->trigger();
    QCOMPARE(f.codes().size(), 6);
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets where F_code is null"), 1);
}

void TestMainWindow::unavailableCommandsAreDisabled() {
    MainFixture f;
    // The report commands wait for something to show their reports with.
    for (const char *name : {"Action302", "Action304"}) {
        QAction *command = f.window->action(name);
        QVERIFY2(!command->isEnabled(), name);
        QVERIFY(command->toolTip().contains("尚未提供"));
    }
    for (const char *name : {"Action101", "Action104", "Action203", "Action204", "Action205",
                             "Action206", "Action401", "Action901"})
        QVERIFY2(f.window->action(name)->isEnabled(), name);
    // 更名 is there (only the pictures page shows it).
    QVERIFY(!f.window->action("Action907")->property("unavailable").toBool());
    // The import's menu entry follows its command.
    QCOMPARE(f.window->findChild<QAction *>("excel1")->isEnabled(),
             f.window->action("Action501")->isEnabled());
}

// Hiding the navigation pane through nshitu2 and showing it again with SpeedButton1 must leave the
// toggle checked. The pane must also be back at index 0 of its splitter, the left side. nshitu1
// then hides ToolBar1.
void TestMainWindow::navigationPaneComesBackOnTheLeft() {
    MainFixture f;
    QTabWidget *pane = f.find<QTabWidget>("rpcSET");
    QAction *toggle = f.window->findChild<QAction *>("nshitu2");
    toggle->trigger();
    QVERIFY(!pane->isVisible());
    f.find<QToolButton>("SpeedButton1")->click();
    QVERIFY(pane->isVisible());
    QVERIFY(toggle->isChecked());
    auto *splitter = qobject_cast<QSplitter *>(pane->parentWidget());
    QVERIFY(splitter);
    QCOMPARE(splitter->indexOf(pane), 0);
    f.window->findChild<QAction *>("nshitu1")->trigger();
    QVERIFY(!f.find<QToolBar>("ToolBar1")->isVisible());
}

void TestMainWindow::desktopToolsAreFoundOrNamed() {
    MainFixture f;
    const QByteArray path = qgetenv("PATH");
    const QString bin = f.env.path("bin");
    QDir().mkpath(bin);
    // PATH is narrowed to an empty folder, so N24 finds no calculator. It shows one message naming
    // gnome-calculator instead.
    qputenv("PATH", QFile::encodeName(bin));
    f.window->findChild<QAction *>("N24")->trigger();
    QCOMPARE(f.env.dialogs().messages.size(), 1);
    QVERIFY(f.env.dialogs().messages[0].text.contains("gnome-calculator"));

    // A minimal executable script named mousepad is placed in that folder. N25 then starts it by
    // its full path, and no second message appears.
    QFile editor(bin + "/mousepad");
    QVERIFY(editor.open(QIODevice::WriteOnly));
    editor.write("#!/bin/sh\n");
    editor.close();
    editor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.window->findChild<QAction *>("N25")->trigger();
    // PATH is restored right after the trigger, before the checks that follow.
    qputenv("PATH", path);
    QCOMPARE(f.env.dialogs().startedPrograms, QStringList({bin + "/mousepad"}));
    QCOMPARE(f.env.dialogs().messages.size(), 1);
}

void TestMainWindow::helpFilesOpenWithTheDesktop() {
    MainFixture f;
    // An empty help.html is created under the test environment's path. N8 opens it as a local-file
    // URL.
    QFile help(f.env.path("help.html"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    f.window->findChild<QAction *>("N8")->trigger();
    QCOMPARE(f.env.dialogs().openedUrls, QList<QUrl>({QUrl::fromLocalFile(help.fileName())}));
    // N41 finds no whatisnew.txt, so no second URL is opened and a warning names the file.
    f.window->findChild<QAction *>("N41")->trigger(); // whatisnew.txt is not there
    QCOMPARE(f.env.dialogs().openedUrls.size(), 1);
    QVERIFY(f.env.dialogs().wasShown("没有找到文件“whatisnew.txt”。", MessWarning));
}

void TestMainWindow::editorCommandsOnAnEmptyList() {
    MainFixture f;
    // After a search that leaves the list empty, edit (Action202) gives an error message and copy
    // (Action207) gives an information message.
    f.search(0, "nothing-like-this");
    f.window->action("Action202")->trigger();
    f.window->action("Action207")->trigger();
    QVERIFY(f.env.dialogs().wasShown("此表为空，没有记录需要修改！", MessError));
    QVERIFY(f.env.dialogs().wasShown("设备记录是空，不能复制！", MessInfo));
}

void TestMainWindow::keysAndDoubleClickOpenTheEditor_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Ctrl+A") << "Ctrl+A" << "设备档案 - 新增";
    QTest::newRow("Ctrl+E") << "Ctrl+E" << "设备档案 - 修改";
    QTest::newRow("double-click") << "double-click" << "设备档案 - 修改";
}

void TestMainWindow::keysAndDoubleClickOpenTheEditor() {
    QFETCH(QString, how);
    QFETCH(QString, caption);
    MainFixture f;
    DataGrid *list = f.find<DataGrid>("DBGridEh1");
    list->setFocus();
    bool opened = false;
    QString shownCaption;
    // When the modal frmSETedit appears, its caption is stored and Button2 closes it; opened
    // records that it appeared. Ctrl+A gives the 新增 caption, while Ctrl+E and a double-click on
    // row 0 give 修改.
    onModalWindow("frmSETedit", [&shownCaption](QWidget *editor) {
        shownCaption = editor->windowTitle();
        editor->findChild<QPushButton *>("Button2")->click();
    }, &opened);
    if (how == "Ctrl+A")
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    else if (how == "Ctrl+E")
        QTest::keyClick(list, Qt::Key_E, Qt::ControlModifier);
    else
        emit list->rowDoubleClicked(0);
    QVERIFY(opened);
    QCOMPARE(shownCaption, caption);
    // The editor was closed through Button2, and the five seeded rows are unchanged.
    QCOMPARE(f.env.dm().GetSQLInt("select count(*) from Sets"), 5);
}

void TestMainWindow::bulkChangeOfSelectedItems_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("changed");
    // The changed column reaches 2 only for a valid, non-blank value applied to the two selected
    // items. A 60-character department path gives 0, as does a blank value, which the dialog
    // handler cancels with Button2.
    QTest::newRow("type") << "N75" << "F_type" << "\\\\办公家具" << 2;
    QTest::newRow("department") << "N80" << "F_useDept" << "\\\\财务部" << 2;
    QTest::newRow("department path too long") << "N80" << "F_useDept" << QString(60, 'x') << 0;
    QTest::newRow("blank value changes nothing") << "N75" << "F_type" << "   " << 0;
}

void TestMainWindow::bulkChangeOfSelectedItems() {
    QFETCH(QString, command);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, changed);
    MainFixture f;
    DataGrid *list = f.find<DataGrid>("DBGridEh1");
    // A100 and Q1 are selected as whole rows. Yes is queued for any confirmation that follows.
    list->selectionModel()->clearSelection();
    for (const char *code : {"A100", "Q1"}) {
        const QModelIndex cell = list->model()->index(f.codes().indexOf(code), 0);
        list->selectionModel()->select(cell, QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
    }
    f.env.dialogs().answers << MessYes;
    bool asked = false;
    onModalWindow("DLGenterCaption", [value](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("edtCurValue")->setText(value);
        if (value.trimmed().isEmpty())
            dialog->findChild<QPushButton *>("Button2")->click();
        else
            dialog->findChild<QPushButton *>("Button1")->click();
    }, &asked);
    f.window->findChild<QAction *>(command)->trigger();
    QVERIFY(asked);
    // The column name comes from this test's own data table and is formatted into the SQL; the
    // value is bound. The second query checks that no item outside the selection took the value.
    const int rows = f.env.dm().GetSQLInt(SqlStatement(
        QString("select count(*) from Sets where %1 = ?").arg(column), {value}));
    QCOMPARE(rows, changed);
    QCOMPARE(f.env.dm().GetSQLInt(SqlStatement(QString("select count(*) from Sets where %1 = ? "
                                                       "and F_code not in ('A100', 'Q1')")
                                                   .arg(column),
                                               {value})),
             0);
    // Above 50 characters a second message appears, and it mentions 2 条.
    const bool tooLong = value.size() > 50;
    QCOMPARE(f.env.dialogs().messages.size(), tooLong ? 2 : 1);
    if (tooLong)
        QVERIFY(f.env.dialogs().messages.last().text.contains("2 条"));
}

void TestMainWindow::bulkChangeNeedsASelection() {
    MainFixture f;
    // With nothing selected, the value dialog still opens and is confirmed. An information message
    // then asks for a selection.
    f.find<DataGrid>("DBGridEh1")->selectionModel()->clearSelection();
    f.env.dialogs().answers << MessYes;
    bool asked = false;
    onModalWindow("DLGenterCaption", [](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("edtCurValue")->setText("\\\\行政部");
        dialog->findChild<QPushButton *>("Button1")->click();
    }, &asked);
    f.window->findChild<QAction *>("N80")->trigger();
    QVERIFY(asked);
    QVERIFY(f.env.dialogs().wasShown("请选择需要更改使用部门的设备资料！", MessInfo));
    // The department count stays at the seeded 2 (C300 and Q1), so nothing was changed.
    QCOMPARE(f.env.dm().GetSQLInt("select count(*) from Sets where F_useDept = '\\\\行政部'"), 2);
}

void TestMainWindow::treeWindowsReloadTheirTree_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("root");
    QTest::newRow("types") << "Action105" << "tvTree" << "设备类型";
    // The department window reloads its tree under the root 部门机构. That differs from the 部门类型 the
    // tree shows when the window first opens.
    QTest::newRow("departments") << "Action106" << "tvTree1" << "部门机构";
}

void TestMainWindow::treeWindowsReloadTheirTree() {
    QFETCH(QString, command);
    QFETCH(QString, tree);
    QFETCH(QString, root);
    MainFixture f;
    // The new node is given the flag of the tree being tested, so it appears only in that tree.
    const QString flag = tree == "tvTree" ? "type" : "depttype";
    bool opened = false;
    onModalWindow("FrmTreeCodeMan", [&f, flag](QWidget *window) {
        // What the window adds, the main window's tree shows once it closes.
        f.env.dm().ExecuteSQL(SqlStatement("insert into t_treecode (F_code, F_name, F_likecode, "
                                           "F_flag) values ('009', '新节点', '\\\\新节点', ?)",
                                           {flag}));
        window->close();
    }, &opened);
    // Once the tree window closes, the main window's tree shows the new node exactly once, and its
    // root is expanded.
    f.window->action(command)->trigger();
    QVERIFY(opened);
    QTreeWidget *view = f.find<QTreeWidget>(qPrintable(tree));
    QCOMPARE(view->topLevelItem(0)->text(0), root);
    QVERIFY(view->topLevelItem(0)->isExpanded());
    QCOMPARE(view->findItems("新节点", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
}

// Builds the test program's main, which creates the application object and runs every slot of
// TestMainWindow.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
