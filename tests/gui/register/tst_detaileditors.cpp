// The accessories and documents of an item, driven through the main window's detail commands
// and the two editors by their design names: empty lists, new rows one after another, editing
// with the navigator, deleting after a question, the document's file, the checks, a second
// user's change, texts too long for their column, and the sort, column and layout commands of
// both grids.
#include "FocusedControl.h"
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/data/RecordSet.h"
#include "core/register/DetailStore.h"
#include "gui/register/MainWindow.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/NumberEdits.h"
#include "gui/widgets/PickEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The values are the rows of ListView1 that showPage selects. grid() gives DBGridEh2 for
// AccessoriesPage and DBGridEh3 for any other value, so only AccessoriesPage and DocumentsPage are
// passed to it.
enum Page { AccessoriesPage = 0, PicturesPage = 1, DocumentsPage = 2 };

// First line of the text expected when a save is refused for length; tooLongTextWritesNothing
// appends the cause after a newline.
const QString SaveFailed = QStringLiteral("保存失败，请检测数据库连接！");

// Three items: A100 with two accessories and a document and every date, B200 without a build
// date and without details, C300 stopped (listed only with 包含已停用).
void seedRegister(Database &dm) {
    // In C++ the literal "\\\\机床" holds two backslash characters followed by the name; the same
    // form is used for the department.
    QVERIFY(InsertItem(dm, {{"F_code", "A100"},
                            {"F_name", "车床"},
                            {"F_type", "\\\\机床"},
                            {"F_buildDate", "2019-03-04"},
                            {"F_buyDate", "2020-05-06"},
                            {"F_beginDate", "2020-06-01"},
                            {"F_useDept", "\\\\生产部"}}));
    // B200 still has buy and begin dates, so its summary has a 购置日期 line starting with 20, as
    // modesAndSummary requires.
    QVERIFY(InsertItem(dm, {{"F_code", "B200"},
                            {"F_name", "铣床"},
                            {"F_buildDate", "1900-08-14"},
                            {"F_buyDate", "2021-01-02"},
                            {"F_beginDate", "2021-02-03"}}));
    // F_cltID is set to each item's own F_ID, so identityOf (which reads F_cltID) returns the key
    // the detail rows carry in F_mainID.
    QVERIFY(dm.ExecuteSQL("update Sets set F_cltID = F_ID"));
    // a100 is the owner key given to every detail saved below; it equals A100's F_cltID after the
    // update above.
    const qint64 a100 = dm.GetSQLInt("select F_ID from Sets where F_code = 'A100'");
    // Each accessory costs 10, so the totals are P1: 2 × 10 = 20 and P2: 4 × 10 = 40. P1 is saved
    // first, and the delete question expects its name 滤芯. Sorted by code, P1 comes before P2,
    // which the navigator test relies on.
    for (const auto &[code, name, amount] :
         {std::tuple{"P1", "滤芯", 2.0}, std::tuple{"P2", "皮带", 4.0}}) {
        AccessoryRecord r;
        r.code = QString::fromUtf8(code);
        r.name = QString::fromUtf8(name);
        r.amount = amount;
        r.price = 10;
        r.totalPrice = amount * 10;
        // std::nullopt as the last argument adds a new row; anotherUsersChangeIsNeverLost passes
        // an existing F_ID there to save over that row.
        QVERIFY(SaveAccessory(dm, r, a100, std::nullopt));
    }
    // The date 2023-04-05 and the name 说明书 reappear in the delete question and in the edit-mode
    // check of modesAndSummary.
    DocumentRecord document;
    document.fileDate = QDate(2023, 4, 5);
    document.fileName = QStringLiteral("说明书");
    QVERIFY(SaveDocument(dm, document, a100, std::nullopt));
    // These dictionary rows are exactly what listsAreRefilledOnEntering expects in the unit, file
    // type and keeper lists, before 箱 is added there.
    for (const auto &[category, name] :
         {std::pair{"unit", "个"}, std::pair{"unit", "套"}, std::pair{"filetype", "图纸"},
          std::pair{"useemp", "张三"}})
        QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_code (F_type, F_name) values (?, ?)",
                                           {category, QString::fromUtf8(name)})));
}

// A main-window fixture built over a database seeded by seedRegister unless another seed is
// passed; the empty-list test passes a seed that writes nothing.
struct Register : MainWindowFixture {
    explicit Register(const std::function<void(Database &)> &seed = seedRegister)
        : MainWindowFixture(seed) {}

    Database &dm() { return env.dm(); }
    // The record set behind the main item list; makeCurrent moves its current row.
    RecordSet &items() { return window->QryMain(); }
    // Finds a widget by object name anywhere under the main window; findChild yields null when no
    // child matches.
    template <typename T = QWidget> T *find(const char *name) {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    DataGrid *grid(int page) { return find<DataGrid>(page == AccessoriesPage ? "DBGridEh2" : "DBGridEh3"); }
    RecordSet &details(int page) { return *grid(page)->recordSet(); }
    // locate gives a negative index when the code is absent. QVERIFY then records the failure and
    // returns from this helper only.
    void makeCurrent(const QString &code) { QVERIFY(items().locate("F_code", code) >= 0); }
    // Only the list's current row is set; the page switch happens in the window's response to that
    // change.
    void showPage(int page) { find<QListWidget>("ListView1")->setCurrentRow(page); }
    // The value detail rows store as F_mainID for the item with this code.
    qint64 identityOf(const QString &code) {
        return dm().GetSQLInt(SqlStatement("select F_cltID from Sets where F_code = ?", {code}));
    }

    // Runs a command that opens an editor, with `steps` in the editor once its loop runs;
    // whatever the steps leave open is cancelled. False when the command opened no window. The
    // steps belong to this one command: they are dropped when it opened nothing.
    bool inEditor(const char *command, const std::function<void(QDialog *)> &steps) {
        // Set only inside the timer callback, which runs only while the command's modal editor is
        // executing.
        bool opened = false;
        // Zero-interval single-shot timer started before the trigger, so it is pending when the
        // editor's exec() loop starts and fires inside it. If trigger() returns without running an
        // event loop, the local timer is destroyed unfired and the steps never run.
        QTimer start;
        start.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, [&] {
            // Null when no modal widget is active, or when the active one is not a QDialog; then
            // the callback does nothing and opened stays false.
            auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            opened = true;
            // Runs when the steps return, including an early return from a failed QTest macro.
            // Rejecting the still-visible editor ends its loop so trigger() can return instead of
            // waiting forever.
            const auto cancelLeftOpen = qScopeGuard([editor] {
                if (editor->isVisible())
                    editor->reject();
            });
            // Key clicks and FocusedControl checks depend on the editor being the active window,
            // which can lag behind its becoming modal.
            QTRY_VERIFY(QApplication::activeWindow() == editor);
            steps(editor);
        });
        start.start(0);
        window->action(QString::fromLatin1(command))->trigger();
        // Read after trigger() returns, that is, after the editor has closed.
        return opened;
    }
};

// Aborts the whole run with qFatal rather than returning null, so every caller dereferences the
// result unchecked; a control renamed in an editor stops all tests at once.
template <typename T = QWidget> T *control(QWidget *editor, const char *name) {
    T *found = editor->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("the editor has no %s", name);
    return found;
}

// Replaces a box's text by typing, as the user would after selecting what is there.
void replaceText(QWidget *editor, const char *name, const QString &text) {
    QWidget *box = control(editor, name);
    QWidget *target = box;
    // A combo box's typed text lives in its line edit, so the select-all and delete keys go there,
    // while typeInto still receives the box itself.
    if (auto *list = qobject_cast<QComboBox *>(box))
        target = list->lineEdit();
    // Focus comes first so that whatever the editor does on entering a box happens before the keys
    // arrive.
    box->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    typeInto(box, text);
}

// Button1 is the button every test clicks to save; Button2 is the one clicked to cancel.
void clickOk(QWidget *editor) {
    QTest::mouseClick(control<QPushButton>(editor, "Button1"), Qt::LeftButton);
}

// The table and column are formatted into the SQL text, and only the value is bound. The map is
// empty unless exactly one row matches; for example, two rows with the same code give an empty map
// whose values are invalid. Keys are lower-cased so tests write f_name whatever case the schema
// uses.
QVariantMap rowWhere(Database &dm, const QString &table, const QString &column,
                     const QVariant &value) {
    const auto rows = dm.ReadRecords(SqlStatement(
        QStringLiteral("select * from %1 where %2 = ?").arg(table, column), {value}));
    QVariantMap row;
    if (!rows || rows->size() != 1)
        return row;
    for (int i = 0; i < rows->first().count(); ++i)
        row.insert(rows->first().fieldName(i).toLower(), rows->first().value(i));
    return row;
}

} // namespace

// Each private slot is a QtTest case; a slot ending in _data supplies the named rows its partner
// runs once each.
class TestDetailEditors : public QObject {
    Q_OBJECT

private slots:
    void emptyListsAnswerWithTheirMessages_data();
    void emptyListsAnswerWithTheirMessages();
    void modesAndSummary_data();
    void modesAndSummary();
    void newAccessoryIsSavedAndShown();
    void seriesOfNewRows_data();
    void seriesOfNewRows();
    void navigatorSavesTheRowShown();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void documentFileNamesTheDocument();
    void checksKeepTheWindowOpen_data();
    void checksKeepTheWindowOpen();
    void anotherUsersChangeIsNeverLost_data();
    void anotherUsersChangeIsNeverLost();
    void tooLongTextWritesNothing_data();
    void tooLongTextWritesNothing();
    void listsAreRefilledOnEntering();
    void keys();
    void commandsFollowThePage();
    void gridCommandsOnBothPages_data();
    void gridCommandsOnBothPages();
};

void TestDetailEditors::emptyListsAnswerWithTheirMessages_data() {
    // When true, the register is opened over an empty database, so no item is current.
    QTest::addColumn<bool>("noItems");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message"); // empty: nothing is shown
    // Checked only when message is not empty; the rows without a message put 0 here.
    QTest::addColumn<int>("kind");
    QTest::newRow("new accessory, no item") << true << int(AccessoriesPage) << "Action901"
                                            << "请先选择要增加配件信息的设备！" << int(MessInfo);
    QTest::newRow("new document, no item") << true << int(DocumentsPage) << "Action901"
                                           << "请先选择要增加文档信息的设备！" << int(MessInfo);
    QTest::newRow("edit accessory, none") << false << int(AccessoriesPage) << "Action902"
                                          << "此表为空，没有配件信息记录需要修改！"
                                          << int(MessError);
    QTest::newRow("edit document, none") << false << int(DocumentsPage) << "Action902"
                                         << "此表为空，没有文档信息记录需要修改！"
                                         << int(MessError);
    QTest::newRow("delete accessory, none")
        << false << int(AccessoriesPage) << "Action903" << "" << 0;
    QTest::newRow("delete document, none")
        << false << int(DocumentsPage) << "Action903" << "" << 0;
    QTest::newRow("delete with no item") << true << int(DocumentsPage) << "Action903" << "" << 0;
}

void TestDetailEditors::emptyListsAnswerWithTheirMessages() {
    QFETCH(bool, noItems);
    QFETCH(int, page);
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(int, kind);
    // The unary plus turns the capture-less lambda into a plain function pointer, so both branches
    // of the conditional have the same type as seedRegister.
    Register r(noItems ? +[](Database &) {} : seedRegister);
    if (!noItems)
        r.makeCurrent("B200");
    // The window must be active for the focus check after a refused 新增 to mean anything.
    r.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r.window.get()));
    r.showPage(page);
    QVERIFY(r.details(page).isEmpty());
    const QStringList accessoriesBefore = TableRows(r.dm(), "t_setREC");
    const QStringList documentsBefore = TableRows(r.dm(), "t_fileREC");
    // The steps fail if any editor opens at all, and the false result confirms no modal dialog was
    // found.
    QVERIFY(!r.inEditor(qPrintable(command), [](QDialog *) { QFAIL("no editor opens"); }));
    // Compares the whole list: exactly the expected message, or no message at all for the delete
    // rows.
    QCOMPARE(r.env.dialogs().messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QVERIFY(r.env.dialogs().wasShown(message, kind));
    // After a refused 新增, focus goes to DBGridEh1, the main item grid.
    if (command == "Action901")
        QCOMPARE(FocusedControl(), QStringLiteral("DBGridEh1"));
    QCOMPARE(TableRows(r.dm(), "t_setREC"), accessoriesBefore);
    QCOMPARE(TableRows(r.dm(), "t_fileREC"), documentsBefore);
}

void TestDetailEditors::modesAndSummary_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("summaryMemo");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("buildDateShown");
    QTest::newRow("new accessory") << int(AccessoriesPage) << "Action901" << "A100"
                                   << "frmSETrecEdit" << "Memo2" << "设备附件 - 新增" << false
                                   << true;
    QTest::newRow("new accessory, no build date")
        << int(AccessoriesPage) << "Action901" << "B200" << "frmSETrecEdit" << "Memo2"
        << "设备附件 - 新增" << false << false;
    QTest::newRow("edited accessory") << int(AccessoriesPage) << "Action902" << "A100"
                                      << "frmSETrecEdit" << "Memo2" << "设备附件 - 修改" << true
                                      << true;
    QTest::newRow("new document, no build date")
        << int(DocumentsPage) << "Action901" << "B200" << "frmFileRecEdit" << "Memo3"
        << "设备文档信息 - 新增" << false << false;
    QTest::newRow("edited document") << int(DocumentsPage) << "Action902" << "A100"
                                     << "frmFileRecEdit" << "Memo3" << "设备文档信息 - 修改"
                                     << true << true;
}

void TestDetailEditors::modesAndSummary() {
    QFETCH(int, page);
    QFETCH(QString, command);
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QString, summaryMemo);
    QFETCH(QString, caption);
    QFETCH(bool, editing);
    QFETCH(bool, buildDateShown);
    Register r;
    // A100 carries a build date, and B200's summary must show no 出厂日期 line, per buildDateShown.
    r.makeCurrent(item);
    r.showPage(page);
    QVERIFY(r.inEditor(qPrintable(command), [&](QDialog *editor) {
        QCOMPARE(editor->objectName(), name);
        QCOMPARE(editor->windowTitle(), caption);
        // CheckBox1 (连续新增) shows only in 新增 mode, and is checked when the editor opens in either
        // mode.
        QCOMPARE(control(editor, "CheckBox1")->isVisible(), !editing);
        QVERIFY(control<QCheckBox>(editor, "CheckBox1")->isChecked());
        // The record navigator shows only when editing.
        QCOMPARE(control(editor, "DBNavigator1")->isVisible(), editing);
        auto *summary = control<QPlainTextEdit>(editor, qPrintable(summaryMemo));
        QVERIFY(summary->isReadOnly());
        // The summary starts with an empty line; the second line is two blanks, 设备编号: and the item
        // code.
        const QStringList lines = summary->toPlainText().split('\n');
        QCOMPARE(lines.value(0), QString());
        QCOMPARE(lines.value(1), "  设备编号:" + item);
        QCOMPARE(lines.contains("  出厂日期:2019-03-04"), buildDateShown);
        // The build-date line is either present with A100's date or absent altogether; no empty
        // 出厂日期 line is allowed.
        QCOMPARE(lines.filter("出厂日期").isEmpty(), !buildDateShown);
        // Exactly one purchase line; both seeded items were bought in the 2020s, so it starts with
        // 20.
        QVERIFY(lines.filter(QRegularExpression("^  购置日期:20")).size() == 1);
        // A new document starts dated today; an edited one shows its stored name.
        if (page == DocumentsPage && !editing)
            QCOMPARE(control<QDateEdit>(editor, "dtpFileDate")->date(), QDate::currentDate());
        if (page == DocumentsPage && editing)
            QCOMPARE(control<QLineEdit>(editor, "edtFileName")->text(), QStringLiteral("说明书"));
        // Cancelling closes the editor without any message being shown.
        QTest::mouseClick(control<QPushButton>(editor, "Button2"), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
    }));
    QVERIFY(r.env.dialogs().messages.isEmpty());
}

// 2 → 5 × 3 = 15; quotes, percent signs and the note's blanks come back as typed.
void TestDetailEditors::newAccessoryIsSavedAndShown() {
    Register r;
    r.makeCurrent("A100");
    r.showPage(AccessoriesPage);
    QVERIFY(r.inEditor("Action901", [](QDialog *editor) {
        // The code is typed with blanks around it; the row is later found by the trimmed code Q'1,
        // while the note keeps its blanks.
        replaceText(editor, "edtCode", " Q'1 ");
        replaceText(editor, "edtName", "O'Brien \"滤网\" 100%");
        replaceText(editor, "edtSpec", "%_'");
        replaceText(editor, "cbbUnit", "个");
        replaceText(editor, "edtAddress", "上海");
        // The total follows each change: price 3 × amount 2 = 6, then amount 5 gives 3 × 5 = 15.
        replaceText(editor, "cePrice", "3");
        replaceText(editor, "rceAmount", "2");
        QCOMPARE(control<CurrencyEdit>(editor, "ceTotalPrice")->value(), 6.0);
        replaceText(editor, "rceAmount", "5");
        QCOMPARE(control<CurrencyEdit>(editor, "ceTotalPrice")->value(), 15.0);
        auto *note = control<QPlainTextEdit>(editor, "memo1");
        note->setFocus();
        typeInto(note, " 行1 ");
        QTest::keyClick(note, Qt::Key_Return);
        typeInto(note, "50%");
        // Unchecking 连续新增 makes the save close the editor instead of clearing it for another row.
        QTest::mouseClick(control<QCheckBox>(editor, "CheckBox1"), Qt::LeftButton);
        clickOk(editor);
        QVERIFY(!editor->isVisible());
    }));
    QVERIFY(r.env.dialogs().messages.isEmpty());
    const QVariantMap row = rowWhere(r.dm(), "t_setREC", "F_code", "Q'1");
    QCOMPARE(row.value("f_mainid").toLongLong(), r.identityOf("A100"));
    QCOMPARE(row.value("f_name").toString(), QStringLiteral("O'Brien \"滤网\" 100%"));
    QCOMPARE(row.value("f_spec").toString(), QStringLiteral("%_'"));
    QCOMPARE(row.value("f_unit").toString(), QStringLiteral("个"));
    QCOMPARE(row.value("f_price").toDouble(), 3.0);
    QCOMPARE(row.value("f_amount").toDouble(), 5.0);
    QCOMPARE(row.value("f_totalprice").toDouble(), 15.0);
    QCOMPARE(row.value("f_memo1").toString(), QStringLiteral(" 行1 \n50%"));
    // The grid is read again and shows the new row.
    QCOMPARE(r.details(AccessoriesPage).rowCount(), 3);
    QCOMPARE(r.details(AccessoriesPage).currentValue("F_ID"), row.value("f_id"));
    // The grid's visible row matches the record set's current row.
    QCOMPARE(r.grid(AccessoriesPage)->currentRow(), r.details(AccessoriesPage).currentRow());

    // Edited again, the row comes back as saved.
    QVERIFY(r.inEditor("Action902", [](QDialog *editor) {
        QCOMPARE(control<QLineEdit>(editor, "edtName")->text(),
                 QStringLiteral("O'Brien \"滤网\" 100%"));
        QCOMPARE(control<QPlainTextEdit>(editor, "memo1")->toPlainText(),
                 QStringLiteral(" 行1 \n50%"));
        QCOMPARE(control<CurrencyEdit>(editor, "ceTotalPrice")->value(), 15.0);
        clickOk(editor);
    }));
    // Saving without any change still raises f_stamp by one; the concurrency test relies on this
    // stamp.
    QCOMPARE(rowWhere(r.dm(), "t_setREC", "F_code", "Q'1").value("f_stamp").toLongLong(),
             row.value("f_stamp").toLongLong() + 1);
}

void TestDetailEditors::seriesOfNewRows_data() {
    QTest::addColumn<int>("page");
    // The box typed into for each row; first is the control that must hold focus after each save.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("accessories") << int(AccessoriesPage) << "edtName" << "edtCode"
                                 << "t_setREC" << "F_name";
    QTest::newRow("documents") << int(DocumentsPage) << "edtFileName" << "dtpFileDate"
                               << "t_fileREC" << "F_FileName";
}

// With 连续新增 the window stays open after each row, empty, the focus on its first field, and
// the grid shows each row as it is saved.
void TestDetailEditors::seriesOfNewRows() {
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, first);
    QFETCH(QString, table);
    QFETCH(QString, column);
    Register r;
    r.makeCurrent("B200");
    r.showPage(page);
    QList<qint64> shown;
    QVERIFY(r.inEditor("Action901", [&](QDialog *editor) {
        // CheckBox1 is left checked, so each save keeps the editor open in 新增 mode.
        for (const QString name : {"第一个", "第二个"}) {
            replaceText(editor, qPrintable(field), name);
            clickOk(editor);
            QVERIFY(editor->isVisible());
            QVERIFY(editor->windowTitle().endsWith(" - 新增"));
            QCOMPARE(control<QLineEdit>(editor, qPrintable(field))->text(), QString());
            QCOMPARE(FocusedControl(), first);
            // After each save the grid's current row is the new one; its F_ID finds that row in
            // the table below.
            shown << r.details(page).currentValue("F_ID").toLongLong();
        }
        QTest::mouseClick(control<QPushButton>(editor, "Button2"), Qt::LeftButton);
    }));
    QVERIFY(r.env.dialogs().messages.isEmpty());
    // B200 started with no details, so exactly the two typed rows are shown.
    QCOMPARE(r.details(page).rowCount(), 2);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(rowWhere(r.dm(), table, "F_ID", shown[0]).value(column.toLower()).toString(),
             QStringLiteral("第一个"));
    QCOMPARE(rowWhere(r.dm(), table, "F_ID", shown[1]).value(column.toLower()).toString(),
             QStringLiteral("第二个"));
    // The rows belong to the item that was current, B200.
    QCOMPARE(rowWhere(r.dm(), table, "F_ID", shown[1]).value("f_mainid").toLongLong(),
             r.identityOf("B200"));
}

// The navigator loads each row it moves to; the save writes the row shown, and the grid stays
// on it.
void TestDetailEditors::navigatorSavesTheRowShown() {
    Register r;
    r.makeCurrent("A100");
    r.showPage(AccessoriesPage);
    // Sorting by code puts P1 at row 0, so 修改 opens on P1 and nbNext goes to P2.
    r.grid(AccessoriesPage)->setSortSpec("F_code ASC");
    r.grid(AccessoriesPage)->setCurrentRow(0);
    const QVariantMap p1 = rowWhere(r.dm(), "t_setREC", "F_code", "P1");
    QVERIFY(r.inEditor("Action902", [&](QDialog *editor) {
        QCOMPARE(control<QLineEdit>(editor, "edtCode")->text(), QStringLiteral("P1"));
        // On the first of two rows, nbPrior is disabled; after one step, nbLast is disabled.
        QVERIFY(!control<QToolButton>(editor, "nbPrior")->isEnabled());
        QTest::mouseClick(control<QToolButton>(editor, "nbNext"), Qt::LeftButton);
        QCOMPARE(control<QLineEdit>(editor, "edtCode")->text(), QStringLiteral("P2"));
        QCOMPARE(control<CalcEdit>(editor, "rceAmount")->value(), 4.0);
        QVERIFY(!control<QToolButton>(editor, "nbLast")->isEnabled());
        replaceText(editor, "edtName", "新皮带");
        clickOk(editor);
        QVERIFY(!editor->isVisible());
    }));
    QCOMPARE(rowWhere(r.dm(), "t_setREC", "F_code", "P2").value("f_name").toString(),
             QStringLiteral("新皮带"));
    // P1 is untouched in every column, including f_stamp, although the editor loaded it first.
    QCOMPARE(rowWhere(r.dm(), "t_setREC", "F_code", "P1"), p1);
    QCOMPARE(r.details(AccessoriesPage).currentValue("F_code").toString(), QStringLiteral("P2"));
    // The grid reloaded after the save keeps the sort the test set.
    QCOMPARE(r.details(AccessoriesPage).orderBy(), QStringList{"F_code ASC"});
}

void TestDetailEditors::deleteAsksFirst_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("question");
    QTest::newRow("accessory") << int(AccessoriesPage) << "t_setREC"
                               << "真的要删除配件名称为 滤芯 配件记录吗？";
    QTest::newRow("document") << int(DocumentsPage) << "t_fileREC"
                              << "真的要删除当前2023-04-05日的文档记录吗？";
}

void TestDetailEditors::deleteAsksFirst() {
    QFETCH(int, page);
    QFETCH(QString, table);
    QFETCH(QString, question);
    Register r;
    r.makeCurrent("A100");
    r.showPage(page);
    // Sorted by F_ID, row 0 is the first detail saved for A100: 滤芯, or the only document.
    r.grid(page)->setSortSpec("F_ID ASC");
    r.grid(page)->setCurrentRow(0);
    const QStringList before = TableRows(r.dm(), table);
    const int shown = r.details(page).rowCount();

    // Scripted answers are consumed in order, one per question; this one refuses.
    r.env.dialogs().answers << MessNo;
    r.window->action("Action903")->trigger();
    QCOMPARE(r.env.dialogs().messageTexts(), QStringList{question});
    QVERIFY(r.env.dialogs().wasShown(question, MessQuestion));
    // A reflexive Enter keeps the row.
    QCOMPARE(r.env.dialogs().messages.first().defaultAnswer, int(MessNo));
    QCOMPARE(TableRows(r.dm(), table), before);

    r.env.dialogs().answers << MessYes;
    r.window->action("Action903")->trigger();
    // The removed row is expected first in TableRows' list, so the rest equals everything after
    // it.
    QCOMPARE(TableRows(r.dm(), table), before.mid(1));
    QCOMPARE(r.details(page).rowCount(), shown - 1);
    // No dialog was recorded as unexpected across both commands.
    QVERIFY(r.env.dialogs().unexpected.isEmpty());
}

// The chosen file is where the document is and names it, over a name typed before; 打开 opens
// it; a file that is not there, a path the column cannot hold and a cancelled dialog change
// nothing.
void TestDetailEditors::documentFileNamesTheDocument() {
    Register r;
    r.makeCurrent("B200");
    r.showPage(DocumentsPage);
    // The file name holds a blank, quotes and a percent sign, and must come back unchanged as the
    // document's name.
    const QString file = r.env.path("文档 'v2' 100%.pdf");
    // An empty file, so the path exists when 打开 checks it.
    QFile(file).open(QIODevice::WriteOnly);
    const QString missing = r.env.path("没有的.pdf");
    // 260 characters plus .pdf, longer than the location accepts; picking it shows a message
    // starting 所选文件的路径太长.
    const QString tooLong = r.env.path(QString(260, u'长') + ".pdf");
    ScriptedDialogs &dialogs = r.env.dialogs();
    QVERIFY(r.inEditor("Action901", [&](QDialog *editor) {
        auto *name = control<QLineEdit>(editor, "edtFileName");
        auto *location = control<PickEdit>(editor, "cbeAddress");
        replaceText(editor, "edtFileName", "手写的名称");

        // The queued answer for the next file dialog; picking it puts the full path in the
        // location and the file name, with its extension, over the name typed before.
        dialogs.fileNames << file;
        location->pickAction()->trigger();
        QCOMPARE(location->text(), file);
        QCOMPARE(name->text(), QStringLiteral("文档 'v2' 100%.pdf"));
        QCOMPARE(dialogs.askedTitles, QStringList{"选择文档文件"});

        // An empty answer acts as a cancelled dialog: the location stays as it was and no message
        // is shown.
        dialogs.fileNames << "";
        location->pickAction()->trigger();
        dialogs.fileNames << tooLong;
        location->pickAction()->trigger();
        QCOMPARE(location->text(), file);
        // Only the too-long path produced a message.
        QCOMPARE(dialogs.messageTexts().size(), 1);
        QVERIFY(dialogs.messageTexts().first().startsWith("所选文件的路径太长"));

        QTest::mouseClick(control<QPushButton>(editor, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(dialogs.openedUrls, QList<QUrl>{QUrl::fromLocalFile(file)});

        // The blanks around the missing path are not part of the name in the warning, and nothing
        // is opened.
        location->setText("  " + missing + " ");
        QTest::mouseClick(control<QPushButton>(editor, "BitBtn1"), Qt::LeftButton);
        QCOMPARE(dialogs.openedUrls.size(), 1);
        QVERIFY(dialogs.wasShown("没有找到文件“" + missing + "”。", MessWarning));

        // A web address, and a file written as an address, open as well.
        for (const QString &typed : {QStringLiteral("https://example.com/手册"),
                                     QUrl::fromLocalFile(file).toString()}) {
            location->setText(typed);
            QTest::mouseClick(control<QPushButton>(editor, "BitBtn1"), Qt::LeftButton);
        }
        QCOMPARE(dialogs.openedUrls, QList<QUrl>({QUrl::fromLocalFile(file),
                                                  QUrl("https://example.com/手册"),
                                                  QUrl::fromLocalFile(file)}));

        // The location is set back to the real file before saving; unchecking CheckBox1 makes the
        // save close the editor.
        location->setText(file);
        QTest::mouseClick(control<QCheckBox>(editor, "CheckBox1"), Qt::LeftButton);
        clickOk(editor);
    }));
    // B200 has only this document, so looking up by owner finds it.
    const QVariantMap row = rowWhere(r.dm(), "t_fileREC", "F_mainID", r.identityOf("B200"));
    QCOMPARE(row.value("f_filename").toString(), QStringLiteral("文档 'v2' 100%.pdf"));
    QCOMPARE(row.value("f_address").toString(), file);
    // The date is stored as yyyy-MM-dd text, and it is today because the new document kept its
    // default date.
    QCOMPARE(row.value("f_filedate").toString(), QDate::currentDate().toString("yyyy-MM-dd"));
    QVERIFY(dialogs.unexpected.isEmpty());
}

void TestDetailEditors::checksKeepTheWindowOpen_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no document name") << int(DocumentsPage) << "edtFileName" << ""
                                      << "文档名称不能为空！" << "edtFileName";
    QTest::newRow("blank document name") << int(DocumentsPage) << "edtFileName" << "   "
                                         << "文档名称不能为空！" << "edtFileName";
    QTest::newRow("negative price") << int(AccessoriesPage) << "cePrice" << "-3"
                                    << "“单价”不能为负数。" << "cePrice";
    // 0-2 is typed into the amount box, and the row expects it to come out negative.
    QTest::newRow("negative amount") << int(AccessoriesPage) << "rceAmount" << "0-2"
                                     << "“数量”不能为负数。" << "rceAmount";
}

void TestDetailEditors::checksKeepTheWindowOpen() {
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Register r;
    r.makeCurrent("A100");
    r.showPage(page);
    const QStringList before = TableRows(r.dm(), page == AccessoriesPage ? "t_setREC" : "t_fileREC");
    QVERIFY(r.inEditor("Action901", [&](QDialog *editor) {
        // A valid price goes in first, so on the amount row the price holds 1; on the price row
        // the next call replaces it.
        if (page == AccessoriesPage)
            replaceText(editor, "cePrice", "1");
        replaceText(editor, qPrintable(field), value);
        // Focus is on the button when the check fails, so the check itself must move focus to the
        // failing field that FocusedControl reports.
        control(editor, "Button1")->setFocus();
        clickOk(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(FocusedControl(), focus);
    }));
    QCOMPARE(r.env.dialogs().messageTexts(), QStringList{message});
    // Refused checks are shown as information, not as errors.
    QVERIFY(r.env.dialogs().wasShown(message, MessInfo));
    QCOMPARE(TableRows(r.dm(), page == AccessoriesPage ? "t_setREC" : "t_fileREC"), before);
}

void TestDetailEditors::anotherUsersChangeIsNeverLost_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("accessory") << int(AccessoriesPage) << "edtName"
                               << "该附件资料已被其他操作员修改，请重新打开后再修改。";
    QTest::newRow("document") << int(DocumentsPage) << "edtFileName"
                              << "该文档资料已被其他操作员修改，请重新打开后再修改。";
}

// A opens 修改 on a row; B, a second program on the same file, saves the row; A's save writes
// nothing, says why and keeps what A typed. Reopened, A saves over B's change.
void TestDetailEditors::anotherUsersChangeIsNeverLost() {
    QFETCH(int, page);
    QFETCH(QString, field);
    QFETCH(QString, message);
    Register r;
    r.makeCurrent("A100");
    r.showPage(page);
    // Row 0 is the row 修改 opens on; its F_ID identifies it to the second connection.
    r.grid(page)->setCurrentRow(0);
    const qint64 id = r.details(page).currentValue("F_ID").toLongLong();
    const QString table = page == AccessoriesPage ? "t_setREC" : "t_fileREC";
    const QString column = page == AccessoriesPage ? "f_name" : "f_filename";
    // A separate Database connection to the same file loads the row, changes its name and saves it
    // with its F_ID, which raises the stamp A's editor loaded.
    const auto otherUserSaves = [&] {
        Database other;
        QVERIFY(other.connectTo(r.env.databasePath()));
        RecordSet rows;
        QVERIFY(other.OpenQuerySQL(
            SqlStatement(QStringLiteral("select * from %1 where F_ID = ?").arg(table), {id}), rows));
        const qint64 owner = rows.value(0, "F_mainID").toLongLong();
        if (page == AccessoriesPage) {
            AccessoryRecord accessory = LoadAccessory(rows, 0);
            accessory.name = QStringLiteral("B 改的");
            QVERIFY(SaveAccessory(other, accessory, owner, id));
        } else {
            DocumentRecord document = LoadDocument(rows, 0);
            document.fileName = QStringLiteral("B 改的");
            QVERIFY(SaveDocument(other, document, owner, id));
        }
    };
    QVERIFY(r.inEditor("Action902", [&](QDialog *editor) {
        // B saves after A's editor has already loaded the row, so A still holds the old stamp.
        otherUserSaves();
        replaceText(editor, qPrintable(field), "A 改的");
        clickOk(editor);
        // The editor stays open and keeps A's text, so nothing typed is lost.
        QVERIFY(editor->isVisible());
        QCOMPARE(control<QLineEdit>(editor, qPrintable(field))->text(), QStringLiteral("A 改的"));
    }));
    QCOMPARE(r.env.dialogs().messageTexts(), QStringList{message});
    QVERIFY(r.env.dialogs().wasShown(message, MessWarning));
    // B's value survives A's refused save.
    QCOMPARE(rowWhere(r.dm(), table, "F_ID", id).value(column).toString(), QStringLiteral("B 改的"));

    // Requery and locate reload the row with B's stamp, so the next 修改 starts from B's version.
    r.details(page).requery();
    r.details(page).locate("F_ID", id);
    QVERIFY(r.inEditor("Action902", [&](QDialog *editor) {
        QCOMPARE(control<QLineEdit>(editor, qPrintable(field))->text(), QStringLiteral("B 改的"));
        replaceText(editor, qPrintable(field), "A 再改");
        clickOk(editor);
        QVERIFY(!editor->isVisible());
    }));
    QCOMPARE(rowWhere(r.dm(), table, "F_ID", id).value(column).toString(), QStringLiteral("A 再改"));

    // B deletes the row while A edits it: nothing is written, and A is told so, never given
    // the cause of an earlier refusal.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("CHECK constraint failed: length"));
    AccessoryRecord tooLong;
    tooLong.code = QString(51, u'长');
    // A 51-character code with owner 1 is refused, leaving an earlier refusal behind before the
    // delete case.
    QVERIFY(!SaveAccessory(r.dm(), tooLong, 1, std::nullopt));
    // Cleared so only the message from the deleted row counts below.
    r.env.dialogs().messages.clear();
    QVERIFY(r.inEditor("Action902", [&](QDialog *editor) {
        Database other;
        QVERIFY(other.connectTo(r.env.databasePath()));
        QVERIFY(page == AccessoriesPage ? DeleteAccessory(other, id) : DeleteDocument(other, id));
        clickOk(editor);
        QVERIFY(editor->isVisible());
    }));
    // The refusal for a deleted row uses the same "changed by another operator" message, not the
    // save-failed text.
    QCOMPARE(r.env.dialogs().messageTexts(), QStringList{message});
}

void TestDetailEditors::tooLongTextWritesNothing_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("field");
    // Both the box's maxLength and the column's limit in characters.
    QTest::addColumn<int>("width");
    // The field label the refusal message names.
    QTest::addColumn<QString>("caption");
    QTest::newRow("new accessory, code") << int(AccessoriesPage) << "Action901" << "edtCode" << 50
                                         << "配件编号";
    QTest::newRow("edited accessory, name") << int(AccessoriesPage) << "Action902" << "edtName"
                                            << 255 << "配件名称";
    QTest::newRow("new document, keeper") << int(DocumentsPage) << "Action901" << "cbbEmpName"
                                          << 50 << "管理人员";
    QTest::newRow("edited document, location") << int(DocumentsPage) << "Action902"
                                               << "cbeAddress" << 255 << "存放位置";
}

// The boxes stop at their columns' widths; past that limit, as a text from elsewhere would come,
// the database refuses it, the message names the field, and nothing is written.
void TestDetailEditors::tooLongTextWritesNothing() {
    QFETCH(int, page);
    QFETCH(QString, command);
    QFETCH(QString, field);
    QFETCH(int, width);
    QFETCH(QString, caption);
    Register r;
    r.makeCurrent("A100");
    r.showPage(page);
    // Row 0 is the row the 修改 rows edit.
    r.grid(page)->setCurrentRow(0);
    const QString table = page == AccessoriesPage ? "t_setREC" : "t_fileREC";
    const QStringList before = TableRows(r.dm(), table);
    // One character more than the column holds; for the code that is 51 characters.
    const QString text = QString(width, u'长') + u'X';
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("CHECK constraint failed: length"));
    QVERIFY(r.inEditor(qPrintable(command), [&](QDialog *editor) {
        // A document name is filled in so the empty-name check passes and the save reaches the
        // database.
        if (page == DocumentsPage)
            replaceText(editor, "edtFileName", "名称");
        QWidget *box = control(editor, qPrintable(field));
        auto *edit = qobject_cast<QLineEdit *>(box);
        if (auto *list = qobject_cast<QComboBox *>(box))
            edit = list->lineEdit();
        // The box is built with its column's width as its limit.
        QCOMPARE(edit->maxLength(), width);
        // setText cuts text to maxLength, so the limit is lifted to let width + 1 characters in.
        edit->setMaxLength(32767);
        edit->setText(text);
        clickOk(editor);
        QVERIFY(editor->isVisible());
        // The refused text stays in the box.
        QCOMPARE(edit->text(), text);
    }));
    // For the code row: the SaveFailed line, a newline, then 原因：“配件编号”的内容太长，最多 50 个字。
    const QString said =
        SaveFailed + QStringLiteral("\n原因：“%1”的内容太长，最多 %2 个字。").arg(caption).arg(width);
    QCOMPARE(r.env.dialogs().messageTexts(), QStringList{said});
    QVERIFY(r.env.dialogs().wasShown(said, MessError));
    QCOMPARE(TableRows(r.dm(), table), before);
}

// Each list is filled from its dictionary category when it is entered, with what was added
// since the window opened.
void TestDetailEditors::listsAreRefilledOnEntering() {
    Register r;
    r.makeCurrent("A100");
    const auto items = [](QComboBox *list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };
    r.showPage(AccessoriesPage);
    QVERIFY(r.inEditor("Action901", [&](QDialog *editor) {
        // 箱 is added after the editor has opened, so it shows only if entering the list reads the
        // dictionary again.
        QVERIFY(r.dm().ExecuteSQL("insert into t_code (F_type, F_name) values ('unit', '箱')"));
        auto *unit = control<QComboBox>(editor, "cbbUnit");
        unit->setFocus();
        QCOMPARE(items(unit), QStringList({"个", "套", "箱"}));
    }));
    r.showPage(DocumentsPage);
    QVERIFY(r.inEditor("Action901", [&](QDialog *editor) {
        auto *type = control<QComboBox>(editor, "cbbFileType");
        auto *keeper = control<QComboBox>(editor, "cbbEmpName");
        // Focusing each list in turn enters both before their items are compared.
        type->setFocus();
        keeper->setFocus();
        QCOMPARE(items(type), QStringList{"图纸"});
        QCOMPARE(items(keeper), QStringList{"张三"});
    }));
}

// Enter moves on as Tab does, past the date and the memos; Ctrl+S saves; Esc cancels.
void TestDetailEditors::keys() {
    Register r;
    r.makeCurrent("A100");
    r.showPage(AccessoriesPage);
    QVERIFY(r.inEditor("Action901", [](QDialog *editor) {
        QCOMPARE(FocusedControl(), QStringLiteral("edtCode"));
        // Return moves on from each control in this order, ending on CheckBox1.
        const QStringList order = {"edtName", "edtSpec", "cbbUnit", "edtAddress",
                                   "cePrice", "rceAmount", "ceTotalPrice", "CheckBox1"};
        for (const QString &next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(FocusedControl(), next);
        }
        // Escape from CheckBox1 closes the editor, and the 新增 is abandoned.
        QTest::keyClick(control(editor, "CheckBox1"), Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
    }));
    r.showPage(DocumentsPage);
    const int documents = r.dm().GetSQLInt("select count(*) from t_fileREC");
    QVERIFY(r.inEditor("Action901", [](QDialog *editor) {
        // The document editor opens with focus on its date.
        QCOMPARE(FocusedControl(), QStringLiteral("dtpFileDate"));
        auto *content = control<QPlainTextEdit>(editor, "memo1");
        content->setFocus();
        // Inside the content memo, Return inserts a newline instead of moving on.
        typeInto(content, "a");
        QTest::keyClick(content, Qt::Key_Return);
        typeInto(content, "b");
        QCOMPARE(content->toPlainText(), QStringLiteral("a\nb"));
        replaceText(editor, "edtFileName", "键盘");
        QTest::keyClick(control(editor, "edtFileName"), Qt::Key_Return);
        QCOMPARE(FocusedControl(), QStringLiteral("cbeAddress"));
        // Unchecking 连续新增 lets the Ctrl+S save close the editor, which the next line checks.
        QTest::mouseClick(control<QCheckBox>(editor, "CheckBox1"), Qt::LeftButton);
        QTest::keyClick(control(editor, "cbeAddress"), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor->isVisible());
    }));
    // Exactly one document is added by the Ctrl+S save.
    QCOMPARE(r.dm().GetSQLInt("select count(*) from t_fileREC"), documents + 1);
    QCOMPARE(rowWhere(r.dm(), "t_fileREC", "F_FileName", "键盘").value("f_memo1").toString(),
             QStringLiteral("a\nb"));
}

// New, edit and delete of pictures are not there yet: on that page they are disabled and say
// so, and come back on the other pages; on the notes page 删除 asks for a table. A double click
// on a detail grid edits its row.
// Every page offers new, edit and delete; only the pictures page offers 更名.
void TestDetailEditors::commandsFollowThePage() {
    Register r;
    r.makeCurrent("A100");
    const QStringList commands = {"Action901", "Action902", "Action903"};
    // Each page is reached from another page, so the commands' state is checked after each switch.
    for (int page : {int(PicturesPage), int(DocumentsPage), int(AccessoriesPage)}) {
        r.showPage(page);
        for (const QString &name : commands)
            QVERIFY2(r.window->action(name)->isEnabled(), qPrintable(name));
        // Action907 is 更名, shown only on the pictures page.
        QCOMPARE(r.window->action("Action907")->isVisible(), page == PicturesPage);
    }
    // On the notes page there is no table to delete from.
    r.showPage(3);
    r.window->action("Action903")->trigger();
    QVERIFY(r.env.dialogs().wasShown("请点击一下相关的表格。", MessInfo));
    r.showPage(DocumentsPage);
    DataGrid *documents = r.grid(DocumentsPage);
    bool opened = false;
    // Runs when the next modal dialog appears; it records whether that dialog is the document
    // editor.
    onModalDialog([&](QDialog *editor) {
        opened = editor->objectName() == "frmFileRecEdit";
    });
    const QPoint cell = documents->visualRect(documents->model()->index(0, 0)).center();
    // The first click selects the cell; the double click on it should open the editor for that
    // row.
    QTest::mouseClick(documents->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(documents->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(opened);
}

void TestDetailEditors::gridCommandsOnBothPages_data() {
    QTest::addColumn<int>("page");
    // The name under which cfg_Grid keeps this grid's saved settings.
    QTest::addColumn<QString>("layout");
    QTest::newRow("accessories") << int(AccessoriesPage) << "detail1";
    QTest::newRow("documents") << int(DocumentsPage) << "detail2";
}

// 排序..., 显示字段选择 and 保存当前网格 work on the grid of the page shown.
void TestDetailEditors::gridCommandsOnBothPages() {
    QFETCH(int, page);
    QFETCH(QString, layout);
    Register r;
    r.makeCurrent("A100");
    r.showPage(page);
    DataGrid *grid = r.grid(page);

    // Handles the sort dialog the next command opens: a double click on cell (0, 1) of its table,
    // then Button3.
    onModalDialog([](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("frmRowArrangeGl"));
        auto *table = control<QTableWidget>(dialog, "vle1");
        // The signal is emitted directly instead of clicking the cell's screen position.
        emit table->cellDoubleClicked(0, 1);
        QTest::mouseClick(control<QPushButton>(dialog, "Button3"), Qt::LeftButton);
    });
    r.window->action("Action904")->trigger();
    // The sort now starts with the grid's first column, matched without regard to case.
    QVERIFY2(grid->sortSpec().startsWith(grid->column(0).fieldName, Qt::CaseInsensitive),
             qPrintable(grid->sortSpec()));

    onModalDialog([](QDialog *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("FrmDispFieldXZ"));
        // Unchecking item 1 is expected to hide grid column 1.
        control<QListWidget>(dialog, "CheckListBox1")->item(1)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(control<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    });
    r.window->action("Action905")->trigger();
    QVERIFY(!grid->column(1).visible);

    // Answers 是 to the confirmation that 保存当前网格 asks first.
    r.env.dialogs().answers << MessYes;
    r.window->action("Action906")->trigger();
    QVERIFY(r.env.dialogs().wasShown("真的要保存当前网格设置吗？", MessQuestion));
    // The hidden column is saved as invisible under this grid's layout name.
    QCOMPARE(r.dm().GetSQLInt(SqlStatement(
                 "select count(*) from cfg_Grid where F_name = ? and F_FieldName = ? and "
                 "F_Visible = 0",
                 {layout, grid->column(1).fieldName})),
             1);
    // It is the only invisible column saved for this layout.
    QCOMPARE(r.dm().GetSQLInt(SqlStatement(
                 "select count(*) from cfg_Grid where F_name = ? and F_Visible = 0", {layout})),
             1);
}

// QTEST_MAIN creates the QApplication the widgets need and runs every test slot in turn.
QTEST_MAIN(TestDetailEditors)
#include "tst_detaileditors.moc"
