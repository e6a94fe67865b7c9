// The code dictionary window as the user works it: pages, new and changed entries saved in one
// go with their category, cancel, delete, a save the database or another user refuses, print,
// keys; checked against t_code.
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/settings/CodeDictionaryStore.h"
#include "gui/register/MainWindow.h"
#include "gui/settings/CodeDictionaryWindow.h"
#include "gui/widgets/GridPrinter.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// The prefix is the first line of a refused-batch message; the database's reason follows on a
// second line.
const QString ChangedMeanwhile = QStringLiteral("该代码已被其他操作员修改，请重新打开后再修改。");
const QString SaveFailed = QStringLiteral("保存失败，请检测数据库连接！");

// Inserts straight into t_code, leaving F_ID and F_stamp to the table's defaults.
void addEntry(Database &dm, const QString &category, const QString &name) {
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_code (F_type, F_name) values (?, ?)",
                                       {category, name})));
}

// Every entry as "category|name", in key order.
QStringList storedEntries(Database &dm) {
    QStringList entries;
    // Ordered by F_ID, so an edited entry keeps its place and new entries follow in the order they
    // were saved.
    const auto rows = dm.ReadRecords("select F_type, F_name from t_code order by F_ID");
    for (const QSqlRecord &row : rows.value_or(QList<QSqlRecord>()))
        entries << row.value(0).toString() + u'|' + row.value(1).toString();
    return entries;
}

// Shows the window and waits until it is active, so that window shortcuts such as Ctrl+S and Esc
// sent to it are handled. Grid and pages are looked up by object name and stay null if they are
// not found.
struct Window {
    explicit Window(Database &dm) : window(dm) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid = window.findChild<QTableView *>("DBGridEh1");
        pages = window.findChild<QTabWidget *>("PageControl1");
    }
    QToolButton *button(const char *name) { return window.findChild<QToolButton *>(name); }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // The cell editor open now; closed ones linger hidden until deleted.
    QLineEdit *openEditor() const {
        for (QLineEdit *editor : grid->viewport()->findChildren<QLineEdit *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    // Types a name into the cell being edited and leaves it open, as a user who then saves.
    void typeIntoCell(const QString &text) {
        // Fails when no cell is being edited, so callers open one first through tbNew, editCell or
        // addRow.
        QLineEdit *editor = openEditor();
        QVERIFY(editor);
        // Selecting all makes the typed text replace the cell's old value instead of being added
        // to it.
        editor->selectAll();
        typeInto(editor, text);
    }
    // Enter in the cell, which the grid takes once the key has been handled.
    void commitCell() {
        QLineEdit *editor = openEditor();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_VERIFY keeps polling because the grid closes the editor only after the key event
        // has been handled.
        QTRY_VERIFY(!openEditor());
    }
    // Down on the last row adds a row to type in.
    void addRow() { QTest::keyClick(grid, Qt::Key_Down); }
    void editCell(int row, const QString &text) {
        // Moves to column 0 of the row and opens it for editing. Each page's grid shows its names
        // in that column.
        grid->setCurrentIndex(grid->model()->index(row, 0));
        grid->edit(grid->currentIndex());
        typeIntoCell(text);
    }
    // Reads column 0 from top to bottom as the model holds it, unsaved edits and added rows
    // included.
    QStringList shown() const {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << grid->model()->index(row, 0).data().toString();
        return names;
    }
    CodeDictionaryWindow window;
    QTableView *grid = nullptr;
    QTabWidget *pages = nullptr;
};

} // namespace

class TestCodeDictionary : public QObject {
    Q_OBJECT
private slots:
    void pagesNameTheirCategories();
    void changingPageShowsItsEntries();
    void newEntryIsStoredWithThePagesCategory();
    void editRenamesAndAddsInOneSave();
    void cancelDiscardsEveryHeldChange();
    void deleteAsksAndRemovesTheRow_data();
    void deleteAsksAndRemovesTheRow();
    void emptyPageRefusesEditAndDelete();
    void refusedBatchKeepsTheChanges();
    void anotherUsersChangeIsNotOverwritten();
    void keysFollowTheMode();
    void printTitleIsTheCaptionAndSetting();
    void mainWindowOpensTheDictionary();
};

void TestCodeDictionary::pagesNameTheirCategories() {
    TestEnv env;
    Window w(env.dm());
    // The page order fixes the category each index writes. Other tests pick pages by index: 2 for
    // useemp, 4 for unit, 6 for wxtype and 9 for pzemp.
    const QStringList expected = {"usedept", "usestatus", "useemp", "operemp", "unit",
                                  "filetype", "wxtype", "wxfactory", "stemp", "pzemp",
                                  "ysstatus", "empname"};
    QCOMPARE(w.pages->count(), expected.size());
    for (int page = 0; page < w.pages->count(); ++page) {
        w.pages->setCurrentIndex(page);
        QCOMPARE(w.window.category(), expected[page]);
        // The grid's column header repeats the tab text of the current page.
        QCOMPARE(w.grid->model()->headerData(0, Qt::Horizontal).toString(),
                 w.pages->tabText(page));
    }
    QCOMPARE(w.pages->tabText(4), QStringLiteral("单    位"));
    QCOMPARE(w.window.windowTitle(), QStringLiteral("选项设置..."));
}

void TestCodeDictionary::changingPageShowsItsEntries() {
    TestEnv env;
    addEntry(env.dm(), "usedept", "行政部");
    addEntry(env.dm(), "usestatus", "在用");
    addEntry(env.dm(), "usestatus", "停用");
    Window w(env.dm());
    QCOMPARE(w.pages->currentIndex(), 0);
    // Only the current page's category is listed, so usestatus rows stay off the first page.
    QCOMPARE(w.shown(), QStringList{"行政部"});
    w.pages->setCurrentIndex(1);
    QCOMPARE(w.shown(), (QStringList{"在用", "停用"}));
    // Another user's entry shows after a refresh.
    addEntry(env.dm(), "usestatus", "报废");
    // tbRefresh rereads the page and picks up the row added outside the window.
    w.click("tbRefresh");
    QCOMPARE(w.shown(), (QStringList{"在用", "停用", "报废"}));
}

void TestCodeDictionary::newEntryIsStoredWithThePagesCategory() {
    TestEnv env;
    Window w(env.dm());
    w.pages->setCurrentIndex(6);
    w.click("tbNew");
    QVERIFY(w.window.isEditing());
    // The page tabs are disabled while editing.
    QVERIFY(!w.pages->isEnabled());
    // Both a single and a double quote must be stored and shown unchanged.
    w.typeIntoCell("更换'部件\"");
    // Ctrl+S saves while the cell is still open, and the typed name is included in the save.
    QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.window.isEditing());
    QCOMPARE(storedEntries(env.dm()), QStringList{"wxtype|更换'部件\""});
    QCOMPARE(w.shown(), QStringList{"更换'部件\""});
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestCodeDictionary::editRenamesAndAddsInOneSave() {
    TestEnv env;
    addEntry(env.dm(), "useemp", "张三");
    addEntry(env.dm(), "useemp", "李四");
    addEntry(env.dm(), "unit", "台");
    Window w(env.dm());
    w.pages->setCurrentIndex(2);
    w.click("tbEdit");
    QVERIFY(w.window.isEditing());
    // Row 1 of the useemp page is 李四.
    w.editCell(1, "李四光");
    w.commitCell();
    // Not written until saved.
    QCOMPARE(storedEntries(env.dm()), (QStringList{"useemp|张三", "useemp|李四", "unit|台"}));
    w.click("tbSave");
    QCOMPARE(storedEntries(env.dm()), (QStringList{"useemp|张三", "useemp|李四光", "unit|台"}));
    // One save of the renamed entry leaves its F_stamp at 1.
    QCOMPARE(env.dm().GetSQLInt("select F_stamp from t_code where F_name = '李四光'"), 1);
}

void TestCodeDictionary::cancelDiscardsEveryHeldChange() {
    TestEnv env;
    addEntry(env.dm(), "usedept", "行政部");
    Window w(env.dm());
    w.click("tbEdit");
    // The edit is committed and the new row is left open, so cancelling has both kinds of held
    // change to discard.
    w.editCell(0, "财务部");
    w.commitCell();
    w.addRow();
    w.typeIntoCell("后勤部");
    // Esc while editing cancels, the row still being typed included.
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QVERIFY(!w.window.isEditing());
    QVERIFY(w.window.isVisible());
    QCOMPARE(w.shown(), QStringList{"行政部"});
    QCOMPARE(storedEntries(env.dm()), QStringList{"usedept|行政部"});
    // Esc while browsing closes the window.
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QVERIFY(!w.window.isVisible());
}

void TestCodeDictionary::deleteAsksAndRemovesTheRow_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    // Each row gives the answer to the question and what t_code holds afterwards.
    QTest::newRow("yes") << int(MessYes) << QStringList{"useemp|张三"};
    QTest::newRow("no") << int(MessNo) << QStringList{"useemp|张三", "useemp|王五"};
}

void TestCodeDictionary::deleteAsksAndRemovesTheRow() {
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    TestEnv env;
    addEntry(env.dm(), "useemp", "张三");
    addEntry(env.dm(), "useemp", "王五");
    Window w(env.dm());
    w.pages->setCurrentIndex(2);
    w.grid->setCurrentIndex(w.grid->model()->index(1, 0));
    // The queued answer goes to the confirmation that the Delete key raises on row 1.
    env.dialogs().answers << answer;
    QTest::keyClick(w.grid, Qt::Key_Delete);
    // The question names the page's caption and the selected entry.
    QVERIFY(env.dialogs().wasShown("真的要删除 \"使用人员\"王五吗？", MessQuestion));
    QCOMPARE(storedEntries(env.dm()), left);
}

void TestCodeDictionary::emptyPageRefusesEditAndDelete() {
    TestEnv env;
    Window w(env.dm());
    w.click("tbEdit");
    // An empty page refuses the edit command and stays in browse mode.
    QVERIFY(!w.window.isEditing());
    QVERIFY(env.dialogs().wasShown("此表为空，没有记录需要修改！", MessError));
    w.click("tbDel");
    QVERIFY(env.dialogs().wasShown("此表是空表，不需要删除！", MessInfo));
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

// A name longer than the column cannot be typed, but one may come from elsewhere; the database
// refuses the whole batch, says why, and the grid keeps everything for the user to mend.
void TestCodeDictionary::refusedBatchKeepsTheChanges() {
    TestEnv env;
    addEntry(env.dm(), "unit", "台");
    Window w(env.dm());
    w.pages->setCurrentIndex(4);
    w.click("tbEdit");
    w.addRow();
    w.typeIntoCell("箱");
    w.commitCell();
    // Row 0 is the saved 台, so the batch now holds an overlong edit plus the new 箱.
    QVERIFY(w.grid->model()->setData(w.grid->model()->index(0, 0), QString(101, u'长')));
    w.click("tbSave");
    QVERIFY(w.window.isEditing());
    // After the refusal, the grid still holds both the overlong edit and 箱.
    QCOMPARE(w.shown(), (QStringList{QString(101, u'长'), "箱"}));
    QCOMPARE(storedEntries(env.dm()), QStringList{"unit|台"});
    QCOMPARE(env.dialogs().messages.size(), 1);
    const QStringList lines = env.dialogs().messages.first().text.split(u'\n');
    QCOMPARE(lines.first(), SaveFailed);
    // The second line gives the reason and names the page caption.
    QVERIFY2(lines.size() == 2 && lines[1].startsWith("原因：") && lines[1].contains("单    位"),
             qPrintable(env.dialogs().messages.first().text));
    // Mended, the same changes save.
    QVERIFY(w.grid->model()->setData(w.grid->model()->index(0, 0), QStringLiteral("套")));
    w.click("tbSave");
    QVERIFY(!w.window.isEditing());
    // The mended batch writes 套 in place of 台 and adds 箱 after it.
    QCOMPARE(storedEntries(env.dm()), (QStringList{"unit|套", "unit|箱"}));
}

void TestCodeDictionary::anotherUsersChangeIsNotOverwritten() {
    TestEnv env;
    addEntry(env.dm(), "pzemp", "赵六");
    Window w(env.dm());
    w.pages->setCurrentIndex(9);
    w.click("tbEdit");
    w.editCell(0, "赵六一");
    w.commitCell();
    Database other;
    QVERIFY(other.connectTo(env.databasePath()));
    // The other connection renames the only row and raises its stamp, so the grid's held edit no
    // longer matches the row.
    QVERIFY(other.ExecuteSQL("update t_code set F_name = '赵七', F_stamp = F_stamp + 1"));
    w.addRow();
    w.typeIntoCell("孙八");
    w.click("tbSave");
    QVERIFY(env.dialogs().wasShown(ChangedMeanwhile, MessWarning));
    QVERIFY(w.window.isEditing());
    // The grid keeps the user's edit and the new row for another try.
    QCOMPARE(w.shown(), (QStringList{"赵六一", "孙八"}));
    // Nothing of the batch was written, not even the new entry.
    QCOMPARE(storedEntries(env.dm()), QStringList{"pzemp|赵七"});
}

void TestCodeDictionary::keysFollowTheMode() {
    TestEnv env;
    addEntry(env.dm(), "usedept", "行政部");
    Window w(env.dm());
    QVERIFY(!w.button("tbSave")->isEnabled());
    QTest::keyClick(w.grid, Qt::Key_S, Qt::ControlModifier); // not enabled while browsing
    QVERIFY(!w.window.isEditing());
    QTest::keyClick(w.grid, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(w.window.isEditing());
    // These six buttons are all disabled while editing.
    for (const char *name : {"tbNew", "tbEdit", "tbDel", "tbExit", "tbRefresh", "tbPrint"})
        QVERIFY2(!w.button(name)->isEnabled(), name);
    QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier); // New does nothing while editing
    // Ctrl+A adds no row while already editing.
    QCOMPARE(w.grid->model()->rowCount(), 1);
    QTest::keyClick(w.grid, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.window.isEditing());
    // After the save, Ctrl+A starts editing and appends a row for the new entry.
    QTest::keyClick(w.grid, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(w.window.isEditing());
    QCOMPARE(w.grid->model()->rowCount(), 2);
}

void TestCodeDictionary::printTitleIsTheCaptionAndSetting() {
    TestEnv env;
    addEntry(env.dm(), "unit", "台");
    Window w(env.dm());
    w.pages->setCurrentIndex(4);
    bool previewed = false;
    // The preview is modal, so the check runs inside it and rejects it so that the click returns.
    onModalDialog([&previewed](QDialog *preview) {
        previewed = preview->windowTitle() == QStringLiteral("打印预览 - 单    位设置");
        preview->reject();
    });
    w.click("tbPrint");
    QVERIFY(previewed);
    // The shared printer keeps the title after the preview closes: the page caption followed by
    // 设置.
    QCOMPARE(GridPrinter::shared().title(), QStringLiteral("单    位设置"));
    // The footer carries the print date, so only its fixed prefix is compared.
    QVERIFY(GridPrinter::shared().pageFooterRight().startsWith(QStringLiteral("打印日期：")));
}

void TestCodeDictionary::mainWindowOpensTheDictionary() {
    MainWindowFixture f([](Database &dm) { addEntry(dm, "usedept", "行政部"); });
    // Action104 opens the dictionary, whose window is named FrmCodeMan.
    QAction *command = f.window->findChild<QAction *>("Action104");
    QVERIFY(command->isEnabled());
    bool opened = false;
    QStringList shown;
    onModalWindow("FrmCodeMan", [&shown](QWidget *window) {
        auto *grid = window->findChild<QTableView *>("DBGridEh1");
        // Reads row 0 of the first page, usedept, which the setup filled with 行政部.
        shown << grid->model()->index(0, 0).data().toString();
        // tbExit closes the modal window so that trigger can return.
        window->findChild<QToolButton *>("tbExit")->click();
    }, &opened);
    command->trigger();
    QVERIFY(opened);
    QCOMPARE(shown, QStringList{"行政部"});
}

QTEST_MAIN(TestCodeDictionary)
#include "tst_codedictionary.moc"
