// The repair, transfer and acceptance editors driven over a list of their table, as their list
// windows open them: what each mode shows and saves, 连续新增, the navigator, the item and
// department choosers, the pick-lists, the checks, another user's change, and the transfer's
// move of its item (together with its record or not at all, and only by the latest transfer).
#include "GuiSteps.h"
#include "EventRows.h"
#include "TestEnv.h"
#include "core/data/RecordSet.h"
#include "core/events/EventRecordStore.h"
#include "gui/events/EventEditor.h"
#include "gui/events/EventEditors.h"
#include "gui/register/EquipmentEditor.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/NumberEdits.h"
#include "gui/widgets/PickEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Expected text of the error box when a save fails. The refused-save tests compare against it,
// alone or followed by a second line that gives the cause.
const QString SaveFailed = QStringLiteral("保存失败，请检测数据库连接！");
// Expected text of the box shown when the name field is empty. Every no-name row of
// checksBeforeSaving expects it, for all three kinds.
const QString NoName = QStringLiteral("当前设备名称不能为空！");

// A text control of an editor and the column it fills.
struct TextField {
    // objectName of the widget inside the editor. control() and textOf() look it up with
    // findChild.
    const char *control;
    // Column as the table declares it. TableRecords rows are keyed in lower case, so the tests
    // call toLower() on it before reading a row.
    const char *column;
};

// What the tests need to know of each kind's editor.
struct KindUnderTest {
    // Table the kind's list is opened on, and that rows() and addRecord read back.
    QString table;
    // Window-title prefix. The editor appends " - 新增" or " - 修改" to it, depending on the mode.
    QString caption;
    // Date control that takes focus when the editor opens, and again after a 连续新增 save.
    const char *dateControl;
    // Column that addRecord fills with the record's date, and that the tests read back after a
    // save.
    const char *dateColumn;
    // Every free-text control of the kind, each paired with its column. The repair's cost and
    // completion date are left out because they are not text.
    QList<TextField> texts;
};

// Each table is built once, on first use, and returned by reference, so callers may keep the
// reference. Acceptance, and any value not in the switch, falls through to the acceptance entry.
const KindUnderTest &kindUnderTest(EventKind kind) {
    static const KindUnderTest repair{
        "t_wxREC", "设备维修记录", "dtpWXdate", "F_WXdate",
        {{"cbbWXtype", "F_WXtype"}, {"cbbWXfactory", "F_WXfactory"}, {"cbeSETcode", "F_SETcode"},
         {"edtSETname", "F_SETname"}, {"memo1", "F_memo1"}, {"memo2", "F_memo2"},
         {"cbbSTemp", "F_STemp"}, {"cbbPZemp", "F_PZemp"}, {"Memo3", "F_memo3"},
         {"cbbWXstatus", "F_WXstatus"}}};
    static const KindUnderTest transfer{
        "t_dbREC", "设备调拨记录", "dtpDBdate", "F_DBdate",
        {{"cbbPZemp", "F_PZemp"}, {"cbeSETcode", "F_SETcode"}, {"edtSETname", "F_SETname"},
         {"memo1", "F_memo1"}, {"cbeOLDdept", "F_OLDdept"}, {"cbeNewDept", "F_NewDept"},
         {"edtOLDaddress", "F_OLDaddress"}, {"edtNewAddress", "F_NewAddress"},
         {"cbbOLDemp", "F_OLDemp"}, {"cbbNewEmp", "F_NewEmp"}, {"Memo2", "F_memo2"}}};
    static const KindUnderTest acceptance{
        "t_ysREC", "设备验收记录", "dtpYSdate", "F_YSdate",
        {{"cbeSETcode", "F_SETcode"}, {"edtSETname", "F_SETname"},
         {"cbbOLDstatus", "F_OLDstatus"}, {"cbbNewStatus", "F_NewStatus"},
         {"cbbYSemp", "F_YSemp"}, {"Memo1", "F_Memo1"}}};
    switch (kind) {
    case EventKind::Repair:
        return repair;
    case EventKind::Transfer:
        return transfer;
    case EventKind::Acceptance:
        break;
    }
    return acceptance;
}

// What a test types into a text control: quotes, a percent sign and blanks to trim.
QString typedText(const char *control) {
    // For "memo1" this gives " memo1 '5%' \"q\" ". A saved row must hold the trimmed form "memo1
    // '5%' \"q\"", so quotes and the percent sign reach the database unescaped while the outer
    // blanks do not.
    return QStringLiteral(" %1 '5%' \"q\" ").arg(QLatin1String(control));
}

// Each fixture starts from two items and five pick-list codes. A100 carries a department, user and
// address for the transfer tests. B200's name holds double quotes. The two "wxtype" rows are what
// listsAreRefilledOnEntering counts before adding a third.
void seed(Database &dm) {
    // The C string "\\\\生产部" holds two literal backslashes before the department name. The
    // department fields elsewhere use the same form.
    QVERIFY(InsertItem(dm, {{"F_code", "A100"},
                            {"F_name", "A1车床"},
                            {"F_useDept", "\\\\生产部"},
                            {"F_useEmp", "张三"},
                            {"F_address", "一号楼"}}));
    QVERIFY(InsertItem(dm, {{"F_code", "B200"}, {"F_name", "B2 \"钻床\""}}));
    for (const auto &[category, name] :
         {std::pair{"wxtype", "大修"}, std::pair{"wxtype", "小修"}, std::pair{"pzemp", "王经理"},
          std::pair{"useemp", "李四"}, std::pair{"ysstatus", "合格"}})
        QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_code (F_type, F_name) values (?, ?)",
                                           {category, QString::fromUtf8(name)})));
}


// Returns the first row TableRecords yields for Sets, or an empty map when the table is empty. The
// callers compare or read A100's columns through it.
QVariantMap itemA100(Database &dm) {
    const QList<QVariantMap> items = TableRecords(dm, "Sets");
    return items.isEmpty() ? QVariantMap() : items.first();
}

// One register, a list of one kind's records, and the editor run over it.
struct Fixture {
    // Members are built in declaration order, so env already has a database when the body seeds it
    // and opens the list.
    explicit Fixture(EventKind eventKind) : kind(eventKind) {
        seed(env.dm());
        reopen();
    }
    void reopen() {
        // F_ID order makes list rows follow insertion order. That lets setCurrentRow(0) or
        // setCurrentRow(1) pick a known record.
        list.setOrderBy({"F_ID ASC"});
        QVERIFY(env.dm().OpenQuerySQL(
            SqlStatement(QStringLiteral("select * from %1").arg(kindUnderTest(kind).table)), list));
    }
    // Stores a record with the given texts (others empty) through the store, as another window
    // would have, and reopens the list.
    qint64 addRecord(const QString &name, const QDate &date = QDate(2024, 1, 10),
                     const QVariantMap &more = {}) {
        // Only the date, the code A100 and the name are set here. Any other column comes from
        // `more`, which may also override those three.
        EventRecord record;
        record.setValue(kindUnderTest(kind).dateColumn, date);
        record.setValue("F_SETcode", "A100");
        record.setValue("F_SETname", name);
        for (auto it = more.begin(); it != more.end(); ++it)
            record.setValue(it.key(), it.value());
        // QVERIFY returns from the function it expands in, on failure, and this function returns a
        // value. The lambda gives it a void function to leave.
        [&] { QVERIFY(SaveEventRecord(env.dm(), kind, record, std::nullopt)); }();
        reopen();
        // New records get increasing F_IDs, so the largest is the one just stored.
        return env.dm().GetSQLValue(QStringLiteral("select max(F_ID) from %1").arg(table())).toLongLong();
    }
    QString table() const { return kindUnderTest(kind).table; }
    QList<QVariantMap> rows() { return TableRecords(env.dm(), table()); }

    // Opens the editor and runs `steps` in it once it is shown; whatever the steps leave open
    // is cancelled. True when the editor saved something.
    bool run(EventEditMode mode, const std::function<void(EventEditor &)> &steps) {
        // The editor is owned here and outlives the modal ShowEditor call. The pickers are
        // installed before it is shown, so its pick actions find them.
        const std::unique_ptr<EventEditor> editor = CreateEventEditor(env.dm(), kind, list);
        editor->setEquipmentPicker(equipmentPicker);
        editor->setTreePicker(treePicker);
        return runOpened([&] { return editor->ShowEditor(mode); }, steps);
    }

    // The same for an editor that `open` creates and shows.
    bool runOpened(const std::function<bool()> &open,
                   const std::function<void(EventEditor &)> &steps) {
        // Reset for each run, so a test reads leftOpen for its own editor only.
        leftOpen = false;
        // open() blocks in the dialog's modal loop, so the steps are queued to run inside that
        // loop once it is spinning.
        QTimer::singleShot(0, qApp, [this, steps] {
            auto *shown = qobject_cast<EventEditor *>(QApplication::activeModalWidget());
            QVERIFY2(shown, "the editor did not open");
            // The guard also runs when a QVERIFY or QCOMPARE in the steps returns early. A failed
            // step then still closes the dialog and lets open() return, and leftOpen records that
            // the steps did not close it themselves.
            const auto cancelLeftOpen = qScopeGuard([&] {
                if (shown->isVisible()) {
                    leftOpen = true;
                    shown->reject();
                }
            });
            // A dialog of an active window counts as active before the desktop has activated it.
            QTRY_VERIFY(QApplication::activeWindow() == shown);
            // Steps run only after activation, because key clicks and focus checks depend on the
            // dialog being the active window.
            steps(*shown);
        });
        // Returns whatever the editor's show call returns. run() documents that result as true
        // when the editor saved something.
        return open();
    }

    // Set by the constructor and read through kindUnderTest for the table, caption and controls.
    EventKind kind;
    TestEnv env;
    RecordSet list;
    // Empty unless a test assigns one before run(). run() passes it to each editor it opens.
    EquipmentPicker equipmentPicker;
    TreePicker treePicker;
    // Set by the runOpened guard when the steps left the editor visible and it had to reject it.
    bool leftOpen = false;
};

// A template returning a pointer cannot use QVERIFY, so a missing control ends the whole run with
// qFatal instead of yielding null.
template <typename T = QWidget> T *control(EventEditor &editor, const char *name) {
    T *found = editor.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("the editor has no %s", name);
    return found;
}

// Reads the displayed text of a combo box, a plain-text memo or a line edit, in that order of
// checks.
QString textOf(EventEditor &editor, const char *name) {
    QWidget *widget = control(editor, name);
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return memo->toPlainText();
    return qobject_cast<QLineEdit *>(widget)->text();
}

// Replaces a control's text by typing, as a user does after selecting what is there.
void retype(EventEditor &editor, const char *name, const QString &text) {
    // For a combo box the keys go to its line edit, where Ctrl+A selects the current text. The
    // typed text still goes to the outer widget.
    QWidget *widget = control(editor, name);
    QWidget *target = widget;
    if (auto *box = qobject_cast<QComboBox *>(widget))
        target = box->lineEdit();
    widget->setFocus();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Delete);
    typeInto(widget, text);
}

void click(EventEditor &editor, const char *name) {
    // The visibility and enabled check makes a hidden or disabled button fail the test. A mouse
    // click on such a button would otherwise do nothing, silently.
    QAbstractButton *button = control<QAbstractButton>(editor, name);
    QVERIFY2(button->isVisible() && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Focus often sits on a Qt-internal child, such as the line edit inside a QDateEdit named
// "qt_spinbox_lineedit". Walking up to the first ancestor with a name of its own yields the
// control's objectName, and an empty string when nothing has focus.
QString focusedControl() {
    for (QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_"))
            return widget->objectName();
    }
    return {};
}


} // namespace

class TestEventEditors : public QObject {
    Q_OBJECT

private slots:
    void modes_data();
    void modes();
    void newRecordSavesEveryField_data() { AddEventKindRows(); }
    void newRecordSavesEveryField();
    void editSavesBackWhatItLoaded_data() { AddEventKindRows(); }
    void editSavesBackWhatItLoaded();
    void repairCompletionDate();
    void continuousAdd_data();
    void continuousAdd();
    void navigatorSavesTheRecordShown_data() { AddEventKindRows(); }
    void navigatorSavesTheRecordShown();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void anotherUsersChangeIsNeverLost_data() { AddEventKindRows(); }
    void anotherUsersChangeIsNeverLost();
    void choosingTheItem_data() { AddEventKindRows(); }
    void choosingTheItem();
    void transferMovesItsItemOrNothing();
    void refusedSaveNamesItsCause_data() { AddEventKindRows(); }
    void refusedSaveNamesItsCause();
    void entryPointOpensTheKindWithTheRegistersChooser_data() { AddEventKindRows(); }
    void entryPointOpensTheKindWithTheRegistersChooser();
    void olderTransferLeavesTheItemAlone();
    void departmentsAreChosenFromTheTree();
    void listsAreRefilledOnEntering();
    void boxesTakeNoMoreThanTheirColumnHolds();
    void keys();
};

// Each editor appears twice, once per mode. The row names combine the expected objectName with
// "new" or "edit".
void TestEventEditors::modes_data() {
    QTest::addColumn<EventKind>("kind");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("objectName");
    for (const auto &[kind, name] : {std::pair{EventKind::Repair, "frmWXrecEdit"},
                                     std::pair{EventKind::Transfer, "frmDBrecEdit"},
                                     std::pair{EventKind::Acceptance, "frmYSrecEdit"}}) {
        QTest::addRow("%s new", name) << kind << false << name;
        QTest::addRow("%s edit", name) << kind << true << name;
    }
}

void TestEventEditors::modes() {
    QFETCH(EventKind, kind);
    QFETCH(bool, edit);
    QFETCH(QString, objectName);
    Fixture f(kind);
    // Two records, with the second made current, so edit mode must show the current row ("第二") and
    // not the first.
    f.addRecord("第一");
    f.addRecord("第二");
    f.list.setCurrentRow(1);
    const auto before = f.rows();
    const bool saved = f.run(edit ? EventEditMode::Edit : EventEditMode::New, [&](EventEditor &e) {
        QCOMPARE(e.objectName(), objectName);
        QCOMPARE(e.windowTitle(), kindUnderTest(kind).caption + (edit ? " - 修改" : " - 新增"));
        // CheckBox1 (连续新增) shows only in new mode, yet starts checked in both modes. The navigator
        // shows only in edit mode.
        QCOMPARE(control(e, "CheckBox1")->isVisible(), !edit);
        QVERIFY(control<QCheckBox>(e, "CheckBox1")->isChecked());
        QCOMPARE(control(e, "DBNavigator1")->isVisible(), edit);
        QCOMPARE(textOf(e, "edtSETname"), edit ? QStringLiteral("第二") : QString());
        QCOMPARE(control<QDateEdit>(e, kindUnderTest(kind).dateControl)->date(),
                 edit ? QDate(2024, 1, 10) : QDate::currentDate());
        QCOMPARE(focusedControl(), QString::fromLatin1(kindUnderTest(kind).dateControl));
        // Button2 cancels. The checks below confirm that nothing was saved, that the steps closed
        // the editor themselves, and that the table is unchanged.
        click(e, "Button2");
    });
    QVERIFY(!saved);
    QVERIFY(!f.leftOpen);
    QCOMPARE(f.rows(), before);

    // An edit of an empty list opens nothing.
    QVERIFY(f.env.dm().ExecuteSQL(SqlStatement(QStringLiteral("delete from %1").arg(f.table()))));
    f.reopen();
    const std::unique_ptr<EventEditor> editor = CreateEventEditor(f.env.dm(), kind, f.list);
    // With no current record, edit mode returns false from ShowEditor. No steps are queued here.
    QVERIFY(!editor->ShowEditor(EventEditMode::Edit));
}

void TestEventEditors::newRecordSavesEveryField() {
    QFETCH(EventKind, kind);
    Fixture f(kind);
    const KindUnderTest &k = kindUnderTest(kind);
    QVERIFY(f.run(EventEditMode::New, [&](EventEditor &e) {
        // Unticking 连续新增 makes the save close the editor, which the check after Button1 relies on.
        control<QCheckBox>(e, "CheckBox1")->setChecked(false);
        control<QDateEdit>(e, k.dateControl)->setDate(QDate(2023, 12, 31));
        for (const TextField &text : k.texts)
            typeInto(control(e, text.control), typedText(text.control));
        if (kind == EventKind::Repair)
            retype(e, "ceWXprice", "1234.5678");
        click(e, "Button1");
        QVERIFY(!e.isVisible());
    }));
    const QList<QVariantMap> rows = f.rows();
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    for (const TextField &text : k.texts)
        QCOMPARE(row.value(QString(text.column).toLower()).toString(),
                 typedText(text.control).trimmed());
    QCOMPARE(row.value(QString(k.dateColumn).toLower()).toString(), QStringLiteral("2023-12-31"));
    if (kind == EventKind::Repair) {
        // The completion date was never ticked. It is stored as the no-date value named in
        // repairCompletionDate's comment.
        QCOMPARE(row.value("f_xfdate").toString(), QStringLiteral("1900-08-14"));
        QCOMPARE(row.value("f_wxprice").toDouble(), 1234.5678);
    }
    // Only a transfer moves its item (here: no item has the code typed).
    QCOMPARE(itemA100(f.env.dm()).value("f_stamp").toLongLong(), qint64(0));
}

// Opened on a record with every field, the editor shows it and an unchanged save writes it back
// as it was; a changed field is written.
void TestEventEditors::editSavesBackWhatItLoaded() {
    QFETCH(EventKind, kind);
    Fixture f(kind);
    const KindUnderTest &k = kindUnderTest(kind);
    // A record with every text field filled as newRecordSavesEveryField would store it, already
    // trimmed. The editor must display exactly these texts.
    QVariantMap every;
    for (const TextField &text : k.texts)
        every.insert(text.column, QString(typedText(text.control)).trimmed());
    if (kind == EventKind::Repair) {
        every.insert("F_XFdate", QDate(2024, 2, 2));
        // A cost of 0 checks that a zero value round-trips unchanged, rather than being written as
        // empty.
        every.insert("F_WXprice", 0.0);
    }
    const qint64 id = f.addRecord("", QDate(2024, 1, 10), every);
    // Snapshot of the row as stored, stamp included. The unchanged save must reproduce it with
    // only f_stamp raised to 1.
    const QVariantMap stored = f.rows().first();
    QVERIFY(f.run(EventEditMode::Edit, [&](EventEditor &e) {
        for (const TextField &text : k.texts)
            QCOMPARE(textOf(e, text.control), typedText(text.control).trimmed());
        click(e, "Button1");
    }));
    QVariantMap expected = stored;
    expected.insert("f_stamp", qlonglong(1));
    QCOMPARE(f.rows().first(), expected);

    // As the list window does after a save, the list is read again, raised stamp and all.
    f.reopen();
    f.list.setCurrentRow(0);
    QVERIFY(f.run(EventEditMode::Edit, [&](EventEditor &e) {
        // Quote and percent characters check that a changed name is written literally.
        retype(e, "edtSETname", "改 'x%'");
        control<QDateEdit>(e, k.dateControl)->setDate(QDate(2024, 5, 6));
        click(e, "Button1");
        QVERIFY(!e.isVisible());
    }));
    const QVariantMap changed = f.rows().first();
    QCOMPARE(changed.value("f_id").toLongLong(), id);
    QCOMPARE(changed.value("f_setname").toString(), QStringLiteral("改 'x%'"));
    QCOMPARE(changed.value(QString(k.dateColumn).toLower()).toString(), QStringLiteral("2024-05-06"));
    // Still one row: an edit updates the record in place and never inserts.
    QCOMPARE(f.rows().size(), 1);
}

// An open completion date is stored as the no-date value and shown unticked on today; a ticked
// one is stored as picked. A cost of 0 is stored as 0.
void TestEventEditors::repairCompletionDate() {
    Fixture f(EventKind::Repair);
    // An invalid QDate stands for "no completion date". The check below shows the value it is
    // stored as.
    f.addRecord("修", QDate(2024, 1, 10), {{"F_XFdate", QDate()}});
    QCOMPARE(f.rows().first().value("f_xfdate").toString(), QStringLiteral("1900-08-14"));
    QVERIFY(f.run(EventEditMode::Edit, [&](EventEditor &e) {
        auto *done = control<CheckDateEdit>(e, "dtpXFdate");
        QVERIFY(!done->isChecked());
        QCOMPARE(done->date(), QDate::currentDate());
        // Clicking the check box ticks it. The date set next is then saved rather than the no-date
        // value.
        QTest::mouseClick(done->checkBox(), Qt::LeftButton);
        done->setDate(QDate(2024, 1, 20));
        click(e, "Button1");
    }));
    QCOMPARE(f.rows().first().value("f_xfdate").toString(), QStringLiteral("2024-01-20"));
    // addRecord never set a cost, and the save stores 0 for it.
    QCOMPARE(f.rows().first().value("f_wxprice").toDouble(), 0.0);

    // Re-read so the list carries the stamp raised by the previous save.
    f.reopen();
    f.list.setCurrentRow(0);
    QVERIFY(f.run(EventEditMode::Edit, [&](EventEditor &e) {
        auto *done = control<CheckDateEdit>(e, "dtpXFdate");
        QVERIFY(done->isChecked());
        QCOMPARE(done->date(), QDate(2024, 1, 20));
        // Unticking discards the shown date on save, and the column goes back to the no-date
        // value.
        QTest::mouseClick(done->checkBox(), Qt::LeftButton);
        click(e, "Button1");
    }));
    QCOMPARE(f.rows().first().value("f_xfdate").toString(), QStringLiteral("1900-08-14"));
}

// With 连续新增 the editor stays open after a save, ready for the next record: everything reset,
// but the repair's 维修描述.
void TestEventEditors::continuousAdd_data() {
    // One row per kind, naming the text control that survives a 连续新增 save.
    QTest::addColumn<EventKind>("kind");
    QTest::addColumn<QString>("kept"); // the field that keeps its text; none when empty
    QTest::newRow("repair") << EventKind::Repair << "memo2";
    QTest::newRow("transfer") << EventKind::Transfer << "";
    QTest::newRow("acceptance") << EventKind::Acceptance << "";
}

void TestEventEditors::continuousAdd() {
    QFETCH(EventKind, kind);
    QFETCH(QString, kept);
    Fixture f(kind);
    const KindUnderTest &k = kindUnderTest(kind);
    // CheckBox1 is left checked, as it opens, so each save keeps the editor open for the next
    // record.
    QVERIFY(f.run(EventEditMode::New, [&](EventEditor &e) {
        control<QDateEdit>(e, k.dateControl)->setDate(QDate(2020, 1, 1));
        for (const TextField &text : k.texts)
            typeInto(control(e, text.control), typedText(text.control));
        if (kind == EventKind::Repair) {
            retype(e, "ceWXprice", "9");
            // Ticks the completion date. The check after the save expects it unticked again.
            QTest::mouseClick(control<CheckDateEdit>(e, "dtpXFdate")->checkBox(), Qt::LeftButton);
        }
        click(e, "Button1");
        QVERIFY(e.isVisible());
        QCOMPARE(e.windowTitle(), k.caption + " - 新增");
        QCOMPARE(focusedControl(), QString::fromLatin1(k.dateControl));
        QCOMPARE(control<QDateEdit>(e, k.dateControl)->date(), QDate::currentDate());
        for (const TextField &text : k.texts)
            QCOMPARE(textOf(e, text.control),
                     text.control == kept ? typedText(text.control) : QString());
        if (kind == EventKind::Repair) {
            QCOMPARE(control<CurrencyEdit>(e, "ceWXprice")->value(), 0.0);
            QVERIFY(!control<CheckDateEdit>(e, "dtpXFdate")->isChecked());
        }
        typeInto(control(e, "edtSETname"), "第二个");
        click(e, "Button1");
        // The second save also leaves the editor open. Button2 then closes it, and run still
        // returns true because records were saved.
        QVERIFY(e.isVisible());
        click(e, "Button2");
    }));
    const QList<QVariantMap> rows = f.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].value("f_setname").toString(), QStringLiteral("第二个"));
    for (const TextField &text : k.texts) {
        if (QString(text.column) != "F_SETname")
            QCOMPARE(rows[1].value(QString(text.column).toLower()).toString(),
                     text.control == kept ? typedText(text.control).trimmed() : QString(""));
    }
}

// The navigator moves the list and shows its record, dropping what was typed; the save writes
// the record shown.
void TestEventEditors::navigatorSavesTheRecordShown() {
    QFETCH(EventKind, kind);
    Fixture f(kind);
    f.addRecord("一");
    const qint64 second = f.addRecord("二");
    f.addRecord("三");
    f.list.setCurrentRow(0);
    QVERIFY(f.run(EventEditMode::Edit, [&](EventEditor &e) {
        QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("一"));
        // At the first row nbFirst is disabled, as nbNext is at the last.
        QVERIFY(!control(e, "nbFirst")->isEnabled());
        // Typed and never saved: moving with the navigator drops it, so row one keeps "一".
        retype(e, "edtSETname", "丢掉");
        click(e, "nbLast");
        QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("三"));
        QVERIFY(!control(e, "nbNext")->isEnabled());
        click(e, "nbPrior");
        QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("二"));
        retype(e, "edtSETname", "二改");
        click(e, "Button1");
    }));
    QStringList names;
    for (const QVariantMap &row : f.rows())
        names << row.value("f_setname").toString();
    QCOMPARE(names, QStringList({"一", "二改", "三"}));
    // After the save the list stays on the record the navigator showed, here the second one.
    QCOMPARE(f.list.currentValue("F_ID").toLongLong(), second);
}

// Each row gives the name to type, a cost (empty means the cost box is not touched, since only the
// repair editor has one), the expected message and the control expected to hold focus afterwards.
void TestEventEditors::checksBeforeSaving_data() {
    QTest::addColumn<EventKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A name of blanks only counts as no name, as "  " and " " show.
    QTest::newRow("repair, no name") << EventKind::Repair << "  " << "5" << NoName << "edtSETname";
    QTest::newRow("transfer, no name") << EventKind::Transfer << "" << "" << NoName << "edtSETname";
    QTest::newRow("acceptance, no name") << EventKind::Acceptance << " " << "" << NoName << "edtSETname";
    QTest::newRow("repair, negative cost")
        << EventKind::Repair << "名" << "-1" << "“维修费用”不能为负数。" << "ceWXprice";
}

void TestEventEditors::checksBeforeSaving() {
    QFETCH(EventKind, kind);
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f(kind);
    // New mode with CheckBox1 left checked. A failed check must keep the editor open, move focus
    // to the offending field and keep the code typed.
    const bool saved = f.run(EventEditMode::New, [&](EventEditor &e) {
        typeInto(control(e, "cbeSETcode"), "A100");
        typeInto(control(e, "edtSETname"), name);
        if (!price.isEmpty())
            retype(e, "ceWXprice", price);
        click(e, "Button1");
        QVERIFY(e.isVisible());
        QCOMPARE(focusedControl(), focus);
        QCOMPARE(textOf(e, "cbeSETcode"), QStringLiteral("A100"));
        click(e, "Button2");
    });
    QVERIFY(!saved);
    // The check message is informational (MessInfo), unlike a database failure, which shows
    // MessError.
    QVERIFY(f.env.dialogs().wasShown(message, MessInfo));
    QVERIFY(f.rows().isEmpty());
}

// A opens 修改 on a record; B, another program on the same file, changes it first. A's save then
// writes nothing, says why and keeps what A typed.
void TestEventEditors::anotherUsersChangeIsNeverLost() {
    QFETCH(EventKind, kind);
    Fixture f(kind);
    const qint64 id = f.addRecord("原来的");
    // Each kind's warning names its own kind of record.
    static const QMap<EventKind, QString> messages = {
        {EventKind::Repair, "该维修记录已被其他操作员修改，请重新打开后再修改。"},
        {EventKind::Transfer, "该调拨记录已被其他操作员修改，请重新打开后再修改。"},
        {EventKind::Acceptance, "该验收记录已被其他操作员修改，请重新打开后再修改。"}};
    const bool saved = f.run(EventEditMode::Edit, [&](EventEditor &e) {
        // A second connection to the same database file plays the other user. It writes between
        // A's load and A's save.
        Database other;
        QVERIFY(other.connectTo(f.env.databasePath()));
        RecordSet theirs;
        QVERIFY(other.OpenQuerySQL(
            SqlStatement(QStringLiteral("select * from %1").arg(f.table())), theirs));
        // Row 0 of the other user's list is the record A has open, since the table holds only it.
        EventRecord record = LoadEventRecord(kind, theirs, 0);
        record.setValue("F_SETname", "B 改的");
        // Saving with the record's id updates it in place, which changes the row under A's editor.
        QVERIFY(SaveEventRecord(other, kind, record, id));

        retype(e, "edtSETname", "A 改的");
        click(e, "Button1");
        QVERIFY(e.isVisible());
        QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("A 改的"));
        click(e, "Button2");
    });
    QVERIFY(!saved);
    // On failure QVERIFY2 prints every message that was shown, so a wrong or missing warning can
    // be seen.
    QVERIFY2(f.env.dialogs().wasShown(messages.value(kind), MessWarning),
             qPrintable(f.env.dialogs().messageTexts().join(" | ")));
    QCOMPARE(f.rows().first().value("f_setname").toString(), QStringLiteral("B 改的"));
}

// The chooser's code fills the code and looks the name up (for a transfer also where the item
// is now); a cancelled chooser looks the code in the box up again; an unknown code clears the
// name. Nothing else changes.
void TestEventEditors::choosingTheItem() {
    QFETCH(EventKind, kind);
    Fixture f(kind);
    QString chosen;
    QStringList offered;
    // The fake chooser records the code it was offered. It returns `chosen`, or a null `chosen`
    // gives back the offered code as a cancelled chooser would. QString::isNull separates that
    // null value from an empty code.
    f.equipmentPicker = [&](const QString &current) {
        offered << current;
        return chosen.isNull() ? current : chosen;
    };
    const bool transfer = kind == EventKind::Transfer;
    f.run(EventEditMode::New, [&](EventEditor &e) {
        auto *code = control<PickEdit>(e, "cbeSETcode");
        QVERIFY(code->pickAction()->isEnabled());
        // New department and user are typed first, so the checks can show a chosen item fills only
        // the old-location fields.
        if (transfer) {
            typeInto(control(e, "cbeNewDept"), "\\\\新部门");
            typeInto(control(e, "cbbNewEmp"), "新人");
        }
        chosen = "A100";
        code->pickAction()->trigger();
        QCOMPARE(code->text(), QStringLiteral("A100"));
        QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("A1车床"));
        if (transfer) {
            QCOMPARE(textOf(e, "cbeOLDdept"), QStringLiteral("\\\\生产部"));
            QCOMPARE(textOf(e, "cbbOLDemp"), QStringLiteral("张三"));
            QCOMPARE(textOf(e, "edtOLDaddress"), QStringLiteral("一号楼"));
            QCOMPARE(textOf(e, "cbeNewDept"), QStringLiteral("\\\\新部门"));
            QCOMPARE(textOf(e, "cbbNewEmp"), QStringLiteral("新人"));
        }

        // Cancelled: the code in the box is looked up again, over a name typed by hand.
        retype(e, "edtSETname", "手写");
        // Null again, so the chooser "cancels" and returns the box's code A100. The lookup then
        // replaces the hand-typed name.
        chosen = QString();
        code->pickAction()->trigger();
        QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("A1车床"));

        // A code with no item: the name, and for a transfer the old department, are cleared.
        chosen = "NONE";
        code->pickAction()->trigger();
        QCOMPARE(code->text(), QStringLiteral("NONE"));
        QCOMPARE(textOf(e, "edtSETname"), QString());
        if (transfer)
            QCOMPARE(textOf(e, "cbeOLDdept"), QString());

        // A code typed by hand is not looked up.
        retype(e, "cbeSETcode", "B200");
        QCOMPARE(textOf(e, "edtSETname"), QString());
        click(e, "Button2");
    });
    // Three triggers: an empty box, then A100 twice (the cancel and the unknown code). Retyping
    // B200 opens no chooser and looks nothing up.
    QCOMPARE(offered, QStringList({"", "A100", "A100"}));
}

// A transfer saved puts its item where it goes, in the same transaction: when the item cannot be
// changed, the transfer is not recorded either, and the editor keeps what was typed.
void TestEventEditors::transferMovesItsItemOrNothing() {
    Fixture f(EventKind::Transfer);
    // Every trigger chooses A100, the item seeded with a department, user and address.
    f.equipmentPicker = [](const QString &) { return QStringLiteral("A100"); };
    const auto fill = [](EventEditor &e) {
        control<PickEdit>(e, "cbeSETcode")->pickAction()->trigger();
        typeInto(control(e, "cbeNewDept"), "\\\\维修部");
        typeInto(control(e, "cbbNewEmp"), "王'五");
        typeInto(control(e, "edtNewAddress"), "二号楼 50%");
    };

    // An SQLite trigger that aborts any update of Sets makes the item move fail after the transfer
    // row is ready. Both then have to be rolled back together.
    QVERIFY(f.env.dm().ExecuteSQL("create trigger refuse before update on Sets "
                                  "begin select raise(abort, 'refused'); end"));
    const QVariantMap before = itemA100(f.env.dm());
    // With 连续新增 on, a failed save leaves the editor open, and the typed new department is still
    // shown.
    QVERIFY(!f.run(EventEditMode::New, [&](EventEditor &e) {
        fill(e);
        click(e, "Button1");
        QVERIFY(e.isVisible());
        QCOMPARE(textOf(e, "cbeNewDept"), QStringLiteral("\\\\维修部"));
        click(e, "Button2");
    }));
    QVERIFY(f.env.dialogs().wasShown(SaveFailed, MessError));
    QVERIFY(f.rows().isEmpty());
    // The item is compared whole against its earlier state, stamp included, so no part of the move
    // is left behind.
    QCOMPARE(itemA100(f.env.dm()), before);

    QVERIFY(f.env.dm().ExecuteSQL("drop trigger refuse"));
    QStringList moved;
    QVERIFY(f.run(EventEditMode::New, [&](EventEditor &e) {
        // The signal fires once per moved item, with its code, and only after a save that
        // succeeded.
        QObject::connect(&e, &EventEditor::itemMoved, [&](const QString &code) { moved << code; });
        control<QCheckBox>(e, "CheckBox1")->setChecked(false);
        fill(e);
        click(e, "Button1");
    }));
    QCOMPARE(moved, QStringList({"A100"}));
    const QVariantMap item = itemA100(f.env.dm());
    QCOMPARE(item.value("f_usedept").toString(), QStringLiteral("\\\\维修部"));
    QCOMPARE(item.value("f_useemp").toString(), QStringLiteral("王'五"));
    QCOMPARE(item.value("f_address").toString(), QStringLiteral("二号楼 50%"));
    // The item's stamp rises from 0 to 1 with the move.
    QCOMPARE(item.value("f_stamp").toLongLong(), qint64(1));
    const QVariantMap record = f.rows().first();
    // The old location is taken from the item as it was before the move, not from anything typed.
    QCOMPARE(record.value("f_olddept").toString(), QStringLiteral("\\\\生产部"));
    QCOMPARE(record.value("f_oldemp").toString(), QStringLiteral("张三"));
    QCOMPARE(record.value("f_oldaddress").toString(), QStringLiteral("一号楼"));

    // Deleting the transfer leaves the item where it went.
    QVERIFY(f.env.dm().DeleteRecByID("T_DBrec", record.value("f_id").toLongLong()));
    QCOMPARE(itemA100(f.env.dm()).value("f_usedept").toString(), QStringLiteral("\\\\维修部"));
}

// A save the database refuses says why on a second line, naming the field by its label; the
// editor stays open with what was typed and nothing is written.
void TestEventEditors::refusedSaveNamesItsCause() {
    QFETCH(EventKind, kind);
    Fixture f(kind);
    // The database's own words for a text longer than its column.
    QVERIFY(f.env.dm().ExecuteSQL(SqlStatement(
        QStringLiteral("create trigger refuse before insert on %1 begin select "
                       "raise(abort, 'CHECK constraint failed: length(F_SETname) <= 50'); end")
            .arg(f.table()))));
    QVERIFY(!f.run(EventEditMode::New, [&](EventEditor &e) {
        typeInto(control(e, "edtSETname"), "名 'x'");
        click(e, "Button1");
        QVERIFY(e.isVisible());
        QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("名 'x'"));
        click(e, "Button2");
    }));
    // The cause follows the generic failure text after a newline, and the column is named by its
    // label with the length taken from the constraint.
    QVERIFY2(f.env.dialogs().wasShown(SaveFailed + "\n原因：“设备名称”的内容太长，最多 50 个字。",
                                      MessError),
             qPrintable(f.env.dialogs().messageTexts().join(" | ")));
    QVERIFY(f.rows().isEmpty());
}

// What the list windows call opens the kind's editor with the register's item chooser.
void TestEventEditors::entryPointOpensTheKindWithTheRegistersChooser() {
    QFETCH(EventKind, kind);
    Fixture f(kind);
    static const QMap<EventKind, QString> names = {{EventKind::Repair, "frmWXrecEdit"},
                                                   {EventKind::Transfer, "frmDBrecEdit"},
                                                   {EventKind::Acceptance, "frmYSrecEdit"}};
    bool chooserOpened = false;
    // runOpened is used because OpenEventEditor creates and shows the editor itself. Passing the
    // register's own chooser, not a fake, lets the test drive the real choosing dialog.
    const bool saved = f.runOpened(
        [&] { return OpenEventEditor(f.env.dm(), {}, RegisterItemChooser(f.env.dm(), {}), kind,
                                           EventEditMode::New, f.list); },
        [&](EventEditor &e) {
            QCOMPARE(e.objectName(), names.value(kind));
            // Registers the steps for the chooser dialog before the pick action opens it, and sets
            // chooserOpened when that dialog appears.
            onModalWindow("DLGsetXZ", [](QWidget *chooser) {
                typeInto(chooser->findChild<QWidget *>("edtCode"), "B2");
                QTest::mouseClick(chooser->findChild<QPushButton *>("BitBtn3"), Qt::LeftButton);
                QTest::mouseClick(chooser->findChild<QPushButton *>("BitBtn1"), Qt::LeftButton);
            }, &chooserOpened);
            control<PickEdit>(e, "cbeSETcode")->pickAction()->trigger();
            // The chooser's result fills the code, and the name is read from the register's row
            // for B200.
            QCOMPARE(textOf(e, "cbeSETcode"), QStringLiteral("B200"));
            QCOMPARE(textOf(e, "edtSETname"), QStringLiteral("B2 \"钻床\""));
            click(e, "Button2");
        });
    QVERIFY(chooserOpened);
    QVERIFY(!saved);
}

// Saving an older transfer again changes that record only: the item stays where the latest
// transfer put it.
void TestEventEditors::olderTransferLeavesTheItemAlone() {
    Fixture f(EventKind::Transfer);
    // Each addRecord saves a transfer through the store, and each one moves A100. The second,
    // dated later, leaves it in "二月".
    f.addRecord("A1车床", QDate(2024, 1, 10), {{"F_NewDept", "一月"}});
    f.addRecord("A1车床", QDate(2024, 2, 10), {{"F_NewDept", "二月"}});
    QCOMPARE(itemA100(f.env.dm()).value("f_usedept").toString(), QStringLiteral("二月"));
    // Row 0 is the January transfer, the older of the two.
    f.list.setCurrentRow(0);
    QVERIFY(f.run(EventEditMode::Edit, [&](EventEditor &e) {
        retype(e, "cbeNewDept", "一月改");
        click(e, "Button1");
    }));
    QCOMPARE(f.rows().first().value("f_newdept").toString(), QStringLiteral("一月改"));
    // Only the latest transfer decides where the item is, so editing the older one leaves A100 in
    // "二月".
    QCOMPARE(itemA100(f.env.dm()).value("f_usedept").toString(), QStringLiteral("二月"));
}

void TestEventEditors::departmentsAreChosenFromTheTree() {
    Fixture f(EventKind::Transfer);
    QList<QPair<TreeMode, QString>> asked;
    f.run(EventEditMode::New, [&](EventEditor &e) {
        // Without a tree the buttons are unavailable.
        e.setTreePicker({});
        QVERIFY(!control<PickEdit>(e, "cbeNewDept")->pickAction()->isEnabled());
        // This picker returns the current text unchanged, and "\\\\行政部" only when the box is
        // empty. So the old department keeps "旧" and the empty new department receives the chosen
        // one.
        e.setTreePicker([&](TreeMode mode, const QString &current) {
            asked << qMakePair(mode, current);
            return current.isEmpty() ? QStringLiteral("\\\\行政部") : current;
        });
        typeInto(control(e, "cbeOLDdept"), "旧");
        control<PickEdit>(e, "cbeOLDdept")->pickAction()->trigger();
        control<PickEdit>(e, "cbeNewDept")->pickAction()->trigger();
        QCOMPARE(textOf(e, "cbeOLDdept"), QStringLiteral("旧"));
        QCOMPARE(textOf(e, "cbeNewDept"), QStringLiteral("\\\\行政部"));
        click(e, "Button2");
    });
    // Both boxes ask in department mode and pass their current text: "旧" for the old department,
    // empty for the new.
    QCOMPARE(asked, (QList<QPair<TreeMode, QString>>{{TreeMode::ChooseDepartment, "旧"},
                                                     {TreeMode::ChooseDepartment, ""}}));
}

// A pick-list is read again each time it is entered, so names added meanwhile are offered; the
// text in the box stays.
void TestEventEditors::listsAreRefilledOnEntering() {
    Fixture f(EventKind::Repair);
    f.run(EventEditMode::New, [&](EventEditor &e) {
        auto *type = control<QComboBox>(e, "cbbWXtype");
        type->setFocus();
        // Two entries: the two "wxtype" codes seeded, read when the box gained focus.
        QCOMPARE(type->count(), 2);
        typeInto(type, "自填");
        // Focus leaves the box before the code is added, so the refill on the next entry is what
        // picks it up.
        control(e, "edtSETname")->setFocus();
        QVERIFY(f.env.dm().ExecuteSQL("insert into t_code (F_type, F_name) values ('wxtype', '保养')"));
        type->setFocus();
        QStringList names;
        for (int i = 0; i < type->count(); ++i)
            names << type->itemText(i);
        // Sorted, because the test checks which names are offered, not their order.
        names.sort();
        QCOMPARE(names, QStringList({"保养", "大修", "小修"}));
        QCOMPARE(type->currentText(), QStringLiteral("自填"));
        click(e, "Button2");
    });
}

// Boxes take no more than their column holds; memos are not limited.
void TestEventEditors::boxesTakeNoMoreThanTheirColumnHolds() {
    Fixture f(EventKind::Transfer);
    f.run(EventEditMode::New, [&](EventEditor &e) {
        // Limits follow the columns: 255 for the name, 50 for department and user boxes, whether a
        // line edit or a combo box's edit.
        QCOMPARE(control<QLineEdit>(e, "edtSETname")->maxLength(), 255);
        QCOMPARE(control<QLineEdit>(e, "cbeNewDept")->maxLength(), 50);
        QCOMPARE(control<QComboBox>(e, "cbbNewEmp")->lineEdit()->maxLength(), 50);
        typeInto(control(e, "edtSETname"), "名");
        // Sixty characters typed, and the box keeps the first 50.
        typeInto(control(e, "cbbPZemp"), QString(60, u'批'));
        QCOMPARE(textOf(e, "cbbPZemp").size(), qsizetype(50));
        click(e, "Button1");
        // CheckBox1 stays checked, so the editor is still open after the save and Button2 closes
        // it. The run's result is not checked.
        click(e, "Button2");
    });
    QCOMPARE(f.rows().first().value("f_pzemp").toString(), QString(50, u'批'));
}

// Enter moves on but for a new line in a memo; Ctrl+S saves; Esc cancels.
void TestEventEditors::keys() {
    Fixture f(EventKind::Acceptance);
    QVERIFY(f.run(EventEditMode::New, [&](EventEditor &e) {
        control<QCheckBox>(e, "CheckBox1")->setChecked(false);
        typeInto(control(e, "cbeSETcode"), "A100");
        // Return in a single-line field moves focus on, here from the code box to the name field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusedControl(), QStringLiteral("edtSETname"));
        typeInto(control(e, "edtSETname"), "名");
        auto *memo = control<QPlainTextEdit>(e, "Memo1");
        typeInto(memo, "a");
        // In the memo, Return inserts a line break and focus stays in the memo.
        QTest::keyClick(memo, Qt::Key_Return);
        typeInto(memo, "b");
        QCOMPARE(focusedControl(), QStringLiteral("Memo1"));
        // With 连续新增 unticked, Ctrl+S saves and closes, as Button1 would.
        QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!e.isVisible());
    }));
    QCOMPARE(f.rows().first().value("f_memo1").toString(), QStringLiteral("a\nb"));
    QVERIFY(!f.run(EventEditMode::New, [&](EventEditor &e) {
        typeInto(control(e, "edtSETname"), "不存");
        // Escape closes without saving. leftOpen then being false shows the key, not the guard,
        // closed the editor.
        QTest::keyClick(control(e, "edtSETname"), Qt::Key_Escape);
        QVERIFY(!e.isVisible());
    }));
    QVERIFY(!f.leftOpen);
    // Only the Ctrl+S record exists, so the cancelled "不存" was not written.
    QCOMPARE(f.rows().size(), 1);
}

// Creates the QApplication the widgets need and runs each private slot, with its _data rows where
// it has them.
QTEST_MAIN(TestEventEditors)
#include "tst_eventeditors.moc"
