// The operator list, the operator editor and the password change, driven by their design names:
// new and edited operators with their permissions, duplicate names in any letter case, an
// operator without permissions, a rename taking its permissions along, one transaction for the
// operator and its permissions, the password pair compared as stored, the untouched pair kept,
// another user's change refused, and the two commands of the main window.
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/app/AppSettings.h"
#include "core/app/Passwords.h"
#include "core/data/RecordSet.h"
#include "core/security/OperatorStore.h"
#include "gui/register/MainWindow.h"
#include "gui/security/OperatorEditor.h"
#include "gui/security/OperatorListWindow.h"
#include "gui/security/PasswordChangeDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// These texts are compared with the messages the dialog recorder caught. SaveFailed is only
// checked as the start of an error message, because the database's reason may follow it.
const QString Duplicate = QStringLiteral("操作员名称重复，请重新输入！");
const QString Mismatch = QStringLiteral("验正码不正确，请重新确认输入！");
const QString SaveFailed = QStringLiteral("保存失败，请检测数据库连接！");
const QString ChangedMeanwhile =
    QStringLiteral("该操作员资料已被其他操作员修改，请重新打开后再修改。");

// Inserts an operator row directly, without going through the editor. The password goes through
// SavePass so that CheckPass can verify it later, and F_xtFlag is 1 for every row made here.
// Returns 0 when the insert fails; otherwise returns the F_ID found by the exact name.
qint64 addOperator(Database &dm, const QString &name, const QString &password,
                   const QString &description = QString(), bool disabled = false) {
    // F_Flag receives `disabled`. Passing true creates an operator that the list hides until
    // cbShowDisabled is ticked.
    if (!dm.ExecuteSQL(SqlStatement(
            "insert into OperList (F_Name, F_PassWord, F_Mem, F_Flag, F_xtFlag) "
            "values (?, ?, ?, ?, 1)",
            {name, SavePass(password), description, disabled})))
        return 0;
    return dm.GetSQLInt(SqlStatement("select F_ID from OperList where F_Name = ?", {name}));
}

// Permission rows are keyed by operator name only, so they can exist for a name that has no
// OperList row. operatorWithoutPermissions and renameTakesPermissionsAlong rely on this to leave
// rows behind for a deleted operator. A failing QVERIFY returns from this helper only: the test is
// marked failed, but the caller keeps running.
void grant(Database &dm, const QString &name, const QStringList &permissions) {
    for (const QString &permission : permissions)
        QVERIFY(dm.ExecuteSQL(SqlStatement(
            "insert into OperLimit (F_OperName, F_lmtName) values (?, ?)", {name, permission})));
}

// The permissions stored under exactly this name, sorted.
QStringList permissionsUnder(Database &dm, const QString &name) {
    QStringList names;
    // `collate binary` makes the name match case sensitive here, so rows under "boss" and "Boss"
    // are counted apart, even where the editor treats the two names as equal.
    const auto rows = dm.ReadRecords(SqlStatement(
        "select F_lmtName from OperLimit where F_OperName = ? collate binary order by F_lmtName",
        {name}));
    // A failed read gives an empty list, the same result as an operator with no permissions.
    for (const QSqlRecord &row : rows.value_or(QList<QSqlRecord>()))
        names << row.value(0).toString();
    return names;
}

// Reads the hash stored under the exact-case name. Tests either compare it with a copy read
// earlier, to see whether the password column changed, or pass it to CheckPass.
QString storedHash(Database &dm, const QString &name) {
    return dm.GetSQLValue(
        SqlStatement("select F_PassWord from OperList where F_Name = ? collate binary", {name}));
}

// Finds a control by object name anywhere under `window`. A name that is not found logs a warning
// and returns null, so a renamed control shows up as that warning followed by a null use.
template <typename T> T *child(QWidget *window, const char *name) {
    auto *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// Clicks by mouse, so the button's clicked handler runs just as it does for a user.
void click(QWidget *window, const char *button) {
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Each permission must appear exactly once in the list, matched by its whole text. If a name is
// found 0 or 2 times, QCOMPARE fails and returns from this helper, and the remaining names stay
// unticked.
void tick(QWidget *editor, const QStringList &permissions) {
    auto *list = child<QListWidget>(editor, "clbOperLimt");
    for (const QString &permission : permissions) {
        const auto found = list->findItems(permission, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        found.first()->setCheckState(Qt::Checked);
    }
}

// Returns the checked texts sorted, so comparisons do not depend on list order. For example,
// ticked items 新增 and 导出 come back as {导出, 新增}, as untouchedPasswordIsKept expects.
QStringList ticked(QWidget *editor) {
    QStringList names;
    auto *list = child<QListWidget>(editor, "clbOperLimt");
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            names << list->item(i)->text();
    }
    names.sort();
    return names;
}

// Types an operator into the editor: its name, and the password pair unless `password` is null.
void fillEditor(QWidget *editor, const QString &name, const QString &password,
                const QString &repeated) {
    // The name box is editable. Its line edit is cleared first, so that when editing, the typed
    // name replaces the operator name already shown.
    auto *box = child<QComboBox>(editor, "cbbName");
    box->lineEdit()->clear();
    typeInto(box, name);
    // QString() and QString("") differ here. Only the null string skips both password boxes, which
    // leaves the stored password in place. An empty non-null string still goes on to the typing
    // below.
    if (password.isNull())
        return;
    typeInto(child<QLineEdit>(editor, "edtPassWord"), password);
    typeInto(child<QLineEdit>(editor, "edtRepPass"), repeated);
}

// Runs `steps` in the operator editor that clicking `button` of the list opens, then leaves it.
void inEditor(OperatorListWindow &list, const char *button,
              const std::function<void(QWidget *)> &steps) {
    // Set by onModalWindow when the editor appears. It is checked after the click, so a button
    // that opens nothing fails the test.
    bool opened = false;
    // Registered before the click because the editor is modal. The click does not return until the
    // editor closes, so the steps must already be waiting.
    onModalWindow(QStringLiteral("FrmLimitGl"),
                  [&](QWidget *editor) {
                      steps(editor);
                      // An accepted edit save has already closed the editor. Steps that leave it
                      // open, such as a refused save or 新增 keeping it for the next operator, are
                      // closed here so that the click can return.
                      if (editor->isVisible())
                          click(editor, "btnClose");
                  },
                  &opened);
    click(&list, button);
    QVERIFY(opened);
}

void selectOperator(OperatorListWindow &list, const QString &name) {
    // locate returns a negative row when no listed operator has the name. The row it moves to
    // becomes the current row that btnEdit and btnDelete act on.
    QVERIFY(list.QryTable().locate(QStringLiteral("F_Name"), name) >= 0);
}

// Reads only the rows the list currently holds, in their order. A disabled operator appears only
// while cbShowDisabled is ticked.
QStringList listedNames(OperatorListWindow &list) {
    QStringList names;
    for (int row = 0; row < list.QryTable().rowCount(); ++row)
        names << list.QryTable().value(row, QStringLiteral("F_Name")).toString();
    return names;
}

} // namespace

// Every slot builds its own TestEnv, so rows and recorded messages never carry over from one test
// to the next. AppSettings::CurrentOperator belongs to the class rather than to a TestEnv, so
// renameTakesPermissionsAlong clears it at its end.
class TestOperators : public QObject {
    Q_OBJECT

private slots:
    void newOperatorsOneAfterAnother();
    void duplicateNames_data();
    void duplicateNames();
    void operatorWithoutPermissions();
    void untouchedPasswordIsKept();
    void passwordPairInEditor_data();
    void passwordPairInEditor();
    void renameTakesPermissionsAlong();
    void operatorAndPermissionsRollBackTogether();
    void secondUsersChangeIsRefused();
    void administratorAndEmptyList();
    void deleteAsks();
    void disabledOperators();
    void passwordChange_data();
    void passwordChange();
    void passwordChangeOfMissingOperator();
    void staleStampRefusesPasswordStore();
    void mainWindowCommands();
};

// 新增 keeps the editor open for the next operator; each is saved with its own permissions and
// its password exactly as typed, blanks included.
void TestOperators::newOperatorsOneAfterAnother() {
    TestEnv env;
    OperatorListWindow list(env.dm());
    QCOMPARE(list.windowTitle(), QStringLiteral("操作员权限管理"));
    // A fresh TestEnv already holds the admin operator, and the list opens showing only that row.
    QCOMPARE(listedNames(list), QStringList({"admin"}));

    inEditor(list, "btnNew", [&](QWidget *editor) {
        QCOMPARE(editor->objectName(), QStringLiteral("FrmLimitGl"));
        QCOMPARE(editor->size(), QSize(629, 413));
        // A new operator starts with all 36 permission entries listed and none of them ticked.
        QCOMPARE(child<QListWidget>(editor, "clbOperLimt")->count(), 36);
        QVERIFY(ticked(editor).isEmpty());
        // Blanks around the name are trimmed, since the list shows 张三. The password keeps its
        // trailing blank, as the hash checks at the end show.
        fillEditor(editor, QStringLiteral(" 张三 "), QStringLiteral("pw "), QStringLiteral("pw "));
        // The memo contains double quotes, which must reach the database unchanged. The list's
        // DBMemo1 shows the memo once 张三 is selected.
        typeInto(child<QPlainTextEdit>(editor, "Mem1"), QStringLiteral("仓库\"管理\""));
        tick(editor, {"新增", "设备维修"});
        click(editor, "btnSave");
        // A save started from 新增 keeps the editor open and empties the name, the password and the
        // ticks, ready for the next operator.
        QVERIFY(editor->isVisible());
        QCOMPARE(child<QComboBox>(editor, "cbbName")->currentText(), QString());
        QVERIFY(child<QLineEdit>(editor, "edtPassWord")->text().isEmpty());
        QVERIFY(ticked(editor).isEmpty());

        // QString("") is not null, so fillEditor types into both password boxes. The stored hash
        // then matches an empty password, which CheckPass(QString(), …) confirms.
        fillEditor(editor, QStringLiteral("clerk"), QString(""), QString(""));
        // Select all ticks all 36 entries, and clear unticks them all. That leaves 导出 as clerk's
        // only permission.
        click(editor, "btnSelectAll");
        QCOMPARE(ticked(editor).size(), 36);
        click(editor, "btnClear");
        tick(editor, {"导出"});
        click(editor, "btnSave");
    });

    QVERIFY(env.dialogs().messages.isEmpty());
    QCOMPARE(listedNames(list), QStringList({"admin", "张三", "clerk"}));
    // The last operator saved becomes the list's current row.
    QCOMPARE(list.QryTable().currentValue("F_Name").toString(), QStringLiteral("clerk"));
    QVERIFY(CheckPass(QStringLiteral("pw "), storedHash(env.dm(), "张三")));
    // The trailing blank belongs to the password, so "pw" without it does not match.
    QVERIFY(!CheckPass(QStringLiteral("pw"), storedHash(env.dm(), "张三")));
    QVERIFY(CheckPass(QString(), storedHash(env.dm(), "clerk")));
    QCOMPARE(permissionsUnder(env.dm(), "张三"), QStringList({"新增", "设备维修"}));
    QCOMPARE(permissionsUnder(env.dm(), "clerk"), QStringList({"导出"}));
    selectOperator(list, "张三");
    QCOMPARE(child<QPlainTextEdit>(&list, "DBMemo1")->toPlainText(),
             QStringLiteral("仓库\"管理\""));
}

void TestOperators::duplicateNames_data() {
    QTest::addColumn<QString>("edited"); // empty: a new operator
    QTest::addColumn<QString>("typed");
    // These rows run against admin, clerk and boss. Differences in letter case or surrounding
    // blanks do not make a new name, and a rename may not take another operator's name.
    QTest::newRow("new Admin") << "" << "Admin";
    QTest::newRow("new ADMIN with blanks") << "" << "  ADMIN ";
    QTest::newRow("new Clerk") << "" << "Clerk";
    QTest::newRow("rename to admin") << "clerk" << "aDmin";
    QTest::newRow("rename to another's name") << "clerk" << "BOSS";
}

// Names compare without regard to case; a refused name saves nothing and keeps the input.
void TestOperators::duplicateNames() {
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    TestEnv env;
    addOperator(env.dm(), "clerk", "pw");
    addOperator(env.dm(), "boss", "pw");
    grant(env.dm(), "clerk", {"新增"});
    const QStringList before = TableRows(env.dm(), "OperList");
    const QStringList limitsBefore = TableRows(env.dm(), "OperLimit");
    OperatorListWindow list(env.dm());
    // Only renames need a selected row. An empty `edited` opens the editor through 新增.
    if (!edited.isEmpty())
        selectOperator(list, edited);

    inEditor(list, edited.isEmpty() ? "btnNew" : "btnEdit", [&](QWidget *editor) {
        // A null password leaves the password boxes alone, so only the name and the 导出 tick are
        // new.
        fillEditor(editor, typed, QString(), QString());
        tick(editor, {"导出"});
        click(editor, "btnSave");
        // After the refusal, the name stays exactly as typed, with its case and blanks, and focus
        // returns to the name box.
        QVERIFY(editor->isVisible());
        QCOMPARE(child<QComboBox>(editor, "cbbName")->currentText(), typed);
        QCOMPARE(editor->focusWidget(), child<QComboBox>(editor, "cbbName"));
    });

    QVERIFY(env.dialogs().wasShown(Duplicate, MessInfo));
    // TableRows takes whole tables, so any write, even a lone permission row for 导出, shows up as a
    // difference.
    QCOMPARE(TableRows(env.dm(), "OperList"), before);
    QCOMPARE(TableRows(env.dm(), "OperLimit"), limitsBefore);
}

// No tick, no permission rows, not even those a deleted operator of that name left behind.
void TestOperators::operatorWithoutPermissions() {
    TestEnv env;
    grant(env.dm(), "temp", {"新增", "删除"}); // an operator "temp" was deleted
    OperatorListWindow list(env.dm());
    inEditor(list, "btnNew", [&](QWidget *editor) {
        // Temp differs from the leftover rows' name only by case. OperLimit ends up empty, so the
        // save removes the rows under temp and writes none, because nothing is ticked.
        fillEditor(editor, "Temp", "t", "t");
        click(editor, "btnSave");
    });
    QVERIFY(env.dialogs().messages.isEmpty());
    QVERIFY(env.dm().GetSQLInt("select count(*) from OperList where F_Name = 'Temp'") == 1);
    QCOMPARE(env.dm().GetSQLInt("select count(*) from OperLimit"), 0);
}

// The boxes start empty: the stored password is never shown and, left alone, stays.
void TestOperators::untouchedPasswordIsKept() {
    TestEnv env;
    // The operator starts disabled and with a memo. Only the memo is edited; the flag, F_xtFlag
    // and the permissions must come back unchanged.
    const qint64 id = addOperator(env.dm(), "clerk", "secret", "旧", true);
    grant(env.dm(), "clerk", {"新增", "导出"});
    const QString hash = storedHash(env.dm(), "clerk");
    OperatorListWindow list(env.dm());
    // A disabled operator is listed only while cbShowDisabled is ticked, so clerk could not be
    // selected otherwise.
    child<QCheckBox>(&list, "cbShowDisabled")->click();
    selectOperator(list, "clerk");

    inEditor(list, "btnEdit", [&](QWidget *editor) {
        QCOMPARE(child<QComboBox>(editor, "cbbName")->currentText(), QStringLiteral("clerk"));
        QVERIFY(child<QLineEdit>(editor, "edtPassWord")->text().isEmpty());
        QVERIFY(child<QLineEdit>(editor, "edtRepPass")->text().isEmpty());
        // CheckBox1 shows the stored disabled flag.
        QVERIFY(child<QCheckBox>(editor, "CheckBox1")->isChecked());
        QCOMPARE(ticked(editor), QStringList({"导出", "新增"}));
        auto *memo = child<QPlainTextEdit>(editor, "Mem1");
        QCOMPARE(memo->toPlainText(), QStringLiteral("旧"));
        memo->selectAll();
        typeInto(memo, QStringLiteral("新"));
        click(editor, "btnSave");
        QVERIFY(!editor->isVisible());
    });

    QVERIFY(env.dialogs().messages.isEmpty());
    // Compared with the hash read before the edit. The password boxes were never typed into, so
    // the password column must not be rewritten.
    QCOMPARE(storedHash(env.dm(), "clerk"), hash);
    QCOMPARE(env.dm().GetSQLValue(SqlStatement("select F_Mem from OperList where F_ID = ?", {id})),
             QStringLiteral("新"));
    // F_xtFlag, set to 1 by addOperator, survives the editor's save.
    QCOMPARE(env.dm().GetSQLInt(SqlStatement("select F_xtFlag from OperList where F_ID = ?", {id})),
             1);
    QCOMPARE(permissionsUnder(env.dm(), "clerk"), QStringList({"导出", "新增"}));
}

void TestOperators::passwordPairInEditor_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<bool>("accepted");
    // Rows that are accepted store the typed password. Refused rows show Mismatch and leave
    // OperList as it was.
    QTest::newRow("same") << "new" << "new" << true;
    QTest::newRow("same with a trailing blank") << "new " << "new " << true;
    QTest::newRow("blank in one only") << "new " << "new" << false;
    QTest::newRow("letter case") << "New" << "new" << false;
    // Typing only the repetition still counts as touching the pair, and an empty password does not
    // match "new".
    QTest::newRow("only the repetition typed") << "" << "new" << false;
}

// A touched pair is compared exactly as it will be stored.
void TestOperators::passwordPairInEditor() {
    QFETCH(QString, password);
    QFETCH(QString, repeated);
    QFETCH(bool, accepted);
    TestEnv env;
    addOperator(env.dm(), "clerk", "old");
    const QStringList before = TableRows(env.dm(), "OperList");
    OperatorListWindow list(env.dm());
    selectOperator(list, "clerk");

    inEditor(list, "btnEdit", [&](QWidget *editor) {
        typeInto(child<QLineEdit>(editor, "edtPassWord"), password);
        typeInto(child<QLineEdit>(editor, "edtRepPass"), repeated);
        click(editor, "btnSave");
        // An accepted pair closes the editor. A refused pair keeps it open, with focus in the
        // repetition box.
        QCOMPARE(editor->isVisible(), !accepted);
        if (!accepted)
            QCOMPARE(editor->focusWidget(), child<QLineEdit>(editor, "edtRepPass"));
    });

    if (accepted) {
        QVERIFY(env.dialogs().messages.isEmpty());
        // Checked against the password exactly as typed, so for one row the trailing blank is part
        // of it.
        QVERIFY(CheckPass(password, storedHash(env.dm(), "clerk")));
    } else {
        QVERIFY(env.dialogs().wasShown(Mismatch, MessInfo));
        QCOMPARE(TableRows(env.dm(), "OperList"), before);
    }
}

// The permissions go with the new name; rows a deleted operator left under it are replaced.
void TestOperators::renameTakesPermissionsAlong() {
    TestEnv env;
    addOperator(env.dm(), "clerk", "pw");
    grant(env.dm(), "clerk", {"新增", "导出"});
    grant(env.dm(), "boss", {"系统数据清理"}); // left by a deleted "boss"
    addOperator(env.dm(), "other", "pw");
    grant(env.dm(), "other", {"统计"});
    AppSettings::CurrentOperator = "CLERK"; // logged in as clerk, typed in capitals
    OperatorListWindow list(env.dm());
    selectOperator(list, "clerk");

    // Boss differs from the leftover boss rows only by case. The expected result is clerk's
    // permissions under Boss and nothing left under boss.
    inEditor(list, "btnEdit", [&](QWidget *editor) {
        fillEditor(editor, "Boss", QString(), QString());
        click(editor, "btnSave");
    });
    // The session goes on as the renamed operator, with its permissions.
    QCOMPARE(AppSettings::CurrentOperator, QStringLiteral("Boss"));
    QVERIFY(env.dm().HasPermission(
        env.dm().GetSQLValue(SqlStatement("select F_code from Limits where F_name = ?", {"导出"}))));

    QVERIFY(env.dialogs().messages.isEmpty());
    // Nothing is left under the old name or under the lowercase leftover name. collate binary in
    // permissionsUnder keeps boss and Boss apart.
    QVERIFY(permissionsUnder(env.dm(), "clerk").isEmpty());
    QVERIFY(permissionsUnder(env.dm(), "boss").isEmpty());
    QCOMPARE(permissionsUnder(env.dm(), "Boss"), QStringList({"导出", "新增"}));
    // Another operator's rows are not touched by the rename.
    QCOMPARE(permissionsUnder(env.dm(), "other"), QStringList({"统计"}));
    // The rename typed no password, so the stored password moves with the row.
    QVERIFY(CheckPass("pw", storedHash(env.dm(), "Boss")));
    QCOMPARE(list.QryTable().currentValue("F_Name").toString(), QStringLiteral("Boss"));

    // Renaming someone else leaves the session alone.
    selectOperator(list, "other");
    inEditor(list, "btnEdit", [&](QWidget *editor) {
        fillEditor(editor, "other2", QString(), QString());
        click(editor, "btnSave");
    });
    QCOMPARE(permissionsUnder(env.dm(), "other2"), QStringList({"统计"}));
    QCOMPARE(AppSettings::CurrentOperator, QStringLiteral("Boss"));
    // CurrentOperator outlives TestEnv, so it is cleared here and does not affect later tests.
    AppSettings::CurrentOperator.clear();
}

// A permission row the database refuses takes the operator's row back with it; the editor says
// why and keeps what was typed.
void TestOperators::operatorAndPermissionsRollBackTogether() {
    TestEnv env;
    addOperator(env.dm(), "clerk", "pw");
    grant(env.dm(), "clerk", {"新增"});
    // The trigger aborts every insert into OperLimit, so any save that has to write a permission
    // row fails.
    QVERIFY(env.dm().ExecuteSQL("create trigger refuse_limits before insert on OperLimit "
                                "begin select raise(abort, 'refused'); end"));
    const QStringList before = TableRows(env.dm(), "OperList");
    const QStringList limitsBefore = TableRows(env.dm(), "OperLimit");
    OperatorListWindow list(env.dm());

    inEditor(list, "btnNew", [&](QWidget *editor) {
        fillEditor(editor, "newcomer", "pw", "pw");
        tick(editor, {"导出"});
        click(editor, "btnSave");
        // The failed save keeps the editor open with the name as it was typed.
        QVERIFY(editor->isVisible());
        QCOMPARE(child<QComboBox>(editor, "cbbName")->currentText(), QStringLiteral("newcomer"));
    });
    selectOperator(list, "clerk");
    // No ticks are changed, but the rename must rewrite clerk's 新增 row under the new name. The
    // trigger refuses that, so the renamed OperList row must be undone as well.
    inEditor(list, "btnEdit", [&](QWidget *editor) {
        fillEditor(editor, "renamed", QString(), QString());
        click(editor, "btnSave");
        QVERIFY(editor->isVisible());
    });

    // Each of the two failed saves gives one error. Each message starts with SaveFailed, and
    // whatever the database reported may follow it.
    QCOMPARE(env.dialogs().messages.size(), 2);
    for (const auto &message : env.dialogs().messages) {
        QCOMPARE(message.kind, int(MessError));
        QVERIFY2(message.text.startsWith(SaveFailed), qPrintable(message.text));
    }
    // Neither newcomer nor the rename remains: the operator row was taken back together with its
    // permissions.
    QCOMPARE(TableRows(env.dm(), "OperList"), before);
    QCOMPARE(TableRows(env.dm(), "OperLimit"), limitsBefore);
}

// Another user saved the operator after the editor opened: nothing is written, the editor
// stays with the input and says so.
void TestOperators::secondUsersChangeIsRefused() {
    TestEnv env;
    addOperator(env.dm(), "clerk", "pw");
    grant(env.dm(), "clerk", {"新增"});
    OperatorListWindow list(env.dm());
    selectOperator(list, "clerk");
    QStringList afterOther;
    QStringList limitsAfterOther;

    inEditor(list, "btnEdit", [&](QWidget *editor) {
        // A second connection to the same database file acts as another user. Its save runs while
        // this editor is already open on the row.
        Database other;
        QVERIFY(other.connectTo(env.databasePath()));
        OperatorRecord changed = *LoadOperator(other, list.QryTable().currentValue("F_ID").toLongLong());
        changed.description = QStringLiteral("另一用户");
        changed.permissions = {QStringLiteral("统计")};
        // After this save, clerk's row holds the other user's memo and its permissions are just
        // 统计. The snapshots taken next are what the refused save must leave in place.
        QVERIFY(SaveOperator(other, changed, list.QryTable().currentValue("F_ID").toLongLong()));
        afterOther = TableRows(env.dm(), "OperList");
        limitsAfterOther = TableRows(env.dm(), "OperLimit");

        fillEditor(editor, "clerk2", "x", "x");
        tick(editor, {"导出"});
        click(editor, "btnSave");
        QVERIFY(editor->isVisible());
        QCOMPARE(child<QComboBox>(editor, "cbbName")->currentText(), QStringLiteral("clerk2"));
    });

    // Shown as a warning, not an error. Both tables still equal what the other user saved.
    QVERIFY(env.dialogs().wasShown(ChangedMeanwhile, MessWarning));
    QCOMPARE(TableRows(env.dm(), "OperList"), afterOther);
    QCOMPARE(TableRows(env.dm(), "OperLimit"), limitsAfterOther);
    // The other user's 统计 replaced 新增. Neither the editor's 导出 nor the rename to clerk2 was
    // written.
    QCOMPARE(permissionsUnder(env.dm(), "clerk"), QStringList({"统计"}));
}

void TestOperators::administratorAndEmptyList() {
    TestEnv env;
    OperatorListWindow list(env.dm());
    // admin is the built-in operator, which the list refuses to edit or delete.
    selectOperator(list, "admin");
    // An editor opened against the rule is closed again, and noted.
    bool opened = false;
    // A zero-delay timer runs inside any modal loop the edit click might start. If an editor opens
    // against the rule, it is recorded in `opened` and closed so that the test can go on.
    QTimer::singleShot(0, qApp, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    click(&list, "btnEdit");
    // Both refusals show an error message instead of acting, and the admin row stays.
    click(&list, "btnDelete");
    QVERIFY(env.dialogs().wasShown("此用户为系统默认用户，不能修改和编辑！", MessError));
    QVERIFY(env.dialogs().wasShown("此用户为系统默认用户，不能删除！", MessError));
    QCOMPARE(env.dm().GetSQLInt("select count(*) from OperList"), 1);

    // With every operator deleted, admin included, the list is reloaded to an empty table.
    QVERIFY(env.dm().ExecuteSQL("delete from OperList"));
    list.RefreshOperators();
    env.dialogs().messages.clear();
    click(&list, "btnEdit");
    // Runs the pending timer if no modal loop ran it, so `opened` is final before it is checked.
    QCoreApplication::processEvents();
    QVERIFY(env.dialogs().wasShown("此表为空，没有记录需要修改！", MessError));
    QVERIFY(!opened);
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

// The question names the operator; its permission rows stay for a later operator's save to
// replace.
void TestOperators::deleteAsks() {
    TestEnv env;
    addOperator(env.dm(), "clerk", "pw");
    grant(env.dm(), "clerk", {"新增"});
    OperatorListWindow list(env.dm());
    selectOperator(list, "clerk");
    // Answers are taken in order. The first delete is answered No and keeps clerk; the second is
    // answered Yes.
    env.dialogs().answers << MessNo << MessYes;
    click(&list, "btnDelete");
    QCOMPARE(listedNames(list), QStringList({"admin", "clerk"}));
    click(&list, "btnDelete");
    QVERIFY(env.dialogs().wasShown("真的要删除当前操作员 \"clerk\" 吗？", MessQuestion));
    QCOMPARE(listedNames(list), QStringList({"admin"}));
    QCOMPARE(env.dm().GetSQLInt("select count(*) from OperList where F_Name = 'clerk'"), 0);
    // Deleting removes only the OperList row. 新增 stays under clerk until a later save under that
    // name replaces it.
    QCOMPARE(permissionsUnder(env.dm(), "clerk"), QStringList({"新增"}));
}

void TestOperators::disabledOperators() {
    TestEnv env;
    addOperator(env.dm(), "clerk", "pw", "在用");
    addOperator(env.dm(), "gone", "pw", "已离职", true);
    OperatorListWindow list(env.dm());
    // gone is disabled and missing from the default list.
    QCOMPARE(listedNames(list), QStringList({"admin", "clerk"}));
    auto *box = child<QCheckBox>(&list, "cbShowDisabled");
    QVERIFY(!box->isChecked());
    box->click();
    QCOMPARE(listedNames(list), QStringList({"admin", "clerk", "gone"}));
    selectOperator(list, "gone");
    QCOMPARE(child<QPlainTextEdit>(&list, "DBMemo1")->toPlainText(), QStringLiteral("已离职"));
    // Unticking CheckBox1 saves gone as enabled.
    inEditor(list, "btnEdit", [](QWidget *editor) {
        QVERIFY(child<QCheckBox>(editor, "CheckBox1")->isChecked());
        child<QCheckBox>(editor, "CheckBox1")->click();
        click(editor, "btnSave");
    });
    // With the box unticked again, gone is still listed because it is no longer disabled.
    box->click();
    QCOMPARE(listedNames(list), QStringList({"admin", "clerk", "gone"}));
}

void TestOperators::passwordChange_data() {
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored"); // the password that logs in afterwards
    // Each row gives the single message and its kind, and `stored` is the password that checks
    // afterwards. A `stored` of "old" means nothing was written.
    QTest::newRow("changed") << "old" << "new" << "new" << "更改口令成功！" << int(MessInfo)
                             << "new";
    QTest::newRow("trailing blank in both") << "old" << "new " << "new " << "更改口令成功！"
                                            << int(MessInfo) << "new ";
    // The new password and its repetition are compared as typed, so a blank in only one of them is
    // refused and old stays.
    QTest::newRow("trailing blank in one") << "old" << "new " << "new" << "新口令错误，不能更改！"
                                           << int(MessInfo) << "old";
    QTest::newRow("empty new password") << "old" << "" << "" << "更改口令成功！" << int(MessInfo)
                                        << "";
    // The old password must match exactly: "Old" and "old " are both refused with a warning.
    QTest::newRow("wrong old password") << "Old" << "new" << "new" << "旧口令输入错误，不能更改！"
                                        << int(MessWarning) << "old";
    QTest::newRow("old password with a blank") << "old " << "new" << "new"
                                               << "旧口令输入错误，不能更改！" << int(MessWarning)
                                               << "old";
}

// Both buttons close the dialog; the new password is stored exactly as typed, and so compared.
void TestOperators::passwordChange() {
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    QFETCH(int, kind);
    QFETCH(QString, stored);
    TestEnv env;
    // Stored as Clerk but opened as clerk, so the dialog finds the operator regardless of case.
    // The label shows the name as it was passed in, followed by a blank.
    addOperator(env.dm(), "Clerk", "old");
    PasswordChangeDialog dialog(env.dm(), "clerk");
    QCOMPARE(dialog.objectName(), QStringLiteral("frmModPass"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("更改密码"));
    QCOMPARE(child<QLabel>(&dialog, "lblOperator")->text(), QStringLiteral("当前操作员：clerk "));
    bool opened = false;
    // Registered before exec, which blocks until the dialog closes.
    onModalWindow(QStringLiteral("frmModPass"),
                  [&](QWidget *window) {
                      typeInto(child<QLineEdit>(window, "edtOldPass"), oldPassword);
                      typeInto(child<QLineEdit>(window, "edtNewPass"), newPassword);
                      typeInto(child<QLineEdit>(window, "edtAdjustPass"), repeated);
                      click(window, "btnOk");
                  },
                  &opened);
    dialog.exec();
    QVERIFY(opened);
    QVERIFY(!dialog.isVisible());
    // Exactly one message per run, whether the change succeeded or was refused.
    QCOMPARE(env.dialogs().messageTexts(), QStringList({message}));
    QCOMPARE(env.dialogs().messages.first().kind, kind);
    QVERIFY(CheckPass(stored, storedHash(env.dm(), "Clerk")));
    // changed() is true only when the stored password is no longer "old". The empty new password
    // counts as a change.
    QCOMPARE(dialog.changed(), stored != QLatin1String("old"));
}

// Another user deleted the operator: nothing to change and nothing to say.
void TestOperators::passwordChangeOfMissingOperator() {
    TestEnv env;
    // nobody has no OperList row, like an operator another user has deleted.
    PasswordChangeDialog dialog(env.dm(), "nobody");
    bool opened = false;
    onModalWindow(QStringLiteral("frmModPass"),
                  [&](QWidget *window) {
                      typeInto(child<QLineEdit>(window, "edtNewPass"), "x");
                      typeInto(child<QLineEdit>(window, "edtAdjustPass"), "x");
                      // Ctrl+S submits from the keyboard, with the old-password box left empty.
                      QTest::keyClick(child<QLineEdit>(window, "edtAdjustPass"), Qt::Key_S,
                                      Qt::ControlModifier);
                  },
                  &opened);
    dialog.exec();
    QVERIFY(opened);
    QVERIFY(!dialog.isVisible());
    // There is no message at all, not even the wrong-old-password warning, yet the dialog still
    // closes.
    QVERIFY(env.dialogs().messages.isEmpty());
}

// A password written over another user's change of the row is not stored.
void TestOperators::staleStampRefusesPasswordStore() {
    TestEnv env;
    addOperator(env.dm(), "clerk", "old");
    // Found by the name in capitals. The loaded record reflects the row as it is now, before the
    // stamp changes.
    const std::optional<OperatorPassword> loaded = LoadOperatorPassword(env.dm(), "CLERK");
    QVERIFY(loaded);
    // Raising F_stamp acts as another user's save between loading and storing.
    QVERIFY(env.dm().ExecuteSQL("update OperList set F_stamp = F_stamp + 1"));
    // The store is refused with ChangedMeanwhile, and the old password still checks.
    QCOMPARE(StoreOperatorPassword(env.dm(), *loaded, "new").status, SaveResult::ChangedMeanwhile);
    QVERIFY(CheckPass("old", storedHash(env.dm(), "clerk")));
}

// 更改密码 and 用户权限 open their windows for the operator logged in.
void TestOperators::mainWindowCommands() {
    // The fixture first runs the setup on the database, granting clerk the two permissions the
    // commands need, then opens the main window logged in as clerk.
    MainWindowFixture f(
        [](Database &dm) {
            addOperator(dm, "clerk", "pw");
            grant(dm, "clerk", {"更改密码", "用户权限"});
        },
        "clerk");
    // Both commands are enabled for clerk, who holds both permissions.
    for (const char *name : {"Action102", "Action103"})
        QVERIFY(f.window->action(QString::fromLatin1(name))->isEnabled());
    bool listOpened = false;
    // Action103 opens the operator list, named frmOperGl. Closing it lets trigger return.
    onModalWindow(QStringLiteral("frmOperGl"),
                  [](QWidget *window) { click(window, "btnClose"); }, &listOpened);
    f.window->action("Action103")->trigger();
    QVERIFY(listOpened);

    bool passwordOpened = false;
    onModalWindow(QStringLiteral("frmModPass"),
                  [](QWidget *window) {
                      // The password dialog opens for the logged-in operator, whose name appears
                      // in its label followed by a blank.
                      QCOMPARE(child<QLabel>(window, "lblOperator")->text(),
                               QStringLiteral("当前操作员：clerk "));
                      click(window, "btnCancel");
                  },
                  &passwordOpened);
    f.window->action("Action102")->trigger();
    QVERIFY(passwordOpened);
    QVERIFY(f.env.dialogs().messages.isEmpty());
}

QTEST_MAIN(TestOperators)
#include "tst_operators.moc"
