// The operator login dialog and the permissions it applies to the main window's commands.
#include "GuiSteps.h"
#include "TestEnv.h"
#include "core/app/IniFile.h"
#include "core/app/AppSettings.h"
#include "core/schema/Catalogues.h"
#include "gui/security/CommandPermissions.h"
#include "gui/security/LoginDialog.h"
#include "core/app/Passwords.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// Object names of the five top-level menus, in menu-bar order. FakeHost builds them in this order
// and shownMenus reports them in it, so every expected menu list must follow the same order.
const QStringList MenuNames = {"mi100", "mi200", "mi300", "mi400", "mi500"};
// Text shown for each wrong password. failedPasswords expects it exactly three times: a fourth
// wrong password brings the final error instead.
const QString WrongPassword = QStringLiteral("用户名或密码不正确，请重新输入！");
// Question asked after a login as admin while admin's password is empty. Tests queue MessNo or
// MessYes in env.dialogs().answers before each such login to answer it.
const QString SetAdministratorPassword = QStringLiteral(
    "系统管理员“admin”的密码仍为空，任何人都可以用“admin”登录并拥有全部权限。\n现在设置密码吗？");

// Builds the object name of every catalogue permission in catalogue order; code "102", for
// example, gives "Action102". allowedCommands walks this order, so expected lists are sorted the
// same way whatever order the grants were made in.
QStringList governedCommands() {
    QStringList names;
    for (const auto &permission : Catalogues::permissions())
        names << QStringLiteral("Action") + QLatin1String(permission.code);
    return names;
}

// The six tool-bar commands Action901 to Action906. They are not catalogue permissions, yet the
// data rows show their allowance following the governed grants (granting 201, 203, 206 and 210
// allows 901, 903 and 906).
QStringList detailCommands() {
    QStringList names;
    for (int i = 901; i <= 906; ++i)
        names << QStringLiteral("Action%1").arg(i);
    return names;
}

// The main window as far as the login is concerned: the governed commands in their menus, the
// detail commands on a tool bar, and two commands no permission governs.
class FakeHost final : public LoginHost {
public:
    // The menus are created first because each governed command is placed by looking its menu up
    // by object name.
    FakeHost() {
        for (const QString &name : MenuNames)
            window.menuBar()->addMenu(name)->setObjectName(name);
        for (const auto &permission : Catalogues::permissions())
            add(menu(permission.menu), QStringLiteral("Action") + QLatin1String(permission.code),
                QString::fromUtf8(permission.caption));
        QToolBar *details = window.addToolBar(QStringLiteral("明细"));
        for (const QString &name : detailCommands())
            add(details, name, name);
        // N43 and N99 are in no catalogue entry. N43 sits in mi100 so tests can check that an
        // ungoverned command stays allowed but is hidden along with its menu.
        add(menu("mi100"), "N43", QStringLiteral("重新登录"));
        add(menu("mi500"), "N99", QStringLiteral("关于"));
    }

    // ShowLogin reaches the window whose commands it restricts through this.
    QWidget *commandWindow() override { return &window; }
    // Records every call, so tests can count the logins that reached the host and check that each
    // login time falls between timestamps taken around the login.
    void showOperator(const QString &name, const QDateTime &loginTime) override {
        shownOperators << name;
        loginTimes << loginTime;
    }

    // findChild searches recursively. Every action is parented to the window in add, so it is
    // found whatever menu or tool bar shows it, and the result is null when no action has that
    // name.
    QAction *action(const QString &name) const { return window.findChild<QAction *>(name); }
    QMenu *menu(const QString &name) const { return window.findChild<QMenu *>(name); }

    // The governed and detail commands that IsCommandAllowed lets run, in catalogue order.
    QStringList allowedCommands() const {
        QStringList allowed;
        // Governed commands come first, then detail commands, matching the concatenation the tests
        // expect.
        for (const QString &name : governedCommands() + detailCommands()) {
            if (IsCommandAllowed(action(name)))
                allowed << name;
        }
        return allowed;
    }
    // A menu counts as shown when its menuAction is visible, because the bar hides a menu through
    // that action.
    QStringList shownMenus() const {
        QStringList shown;
        for (const QString &name : MenuNames) {
            if (menu(name)->menuAction()->isVisible())
                shown << name;
        }
        return shown;
    }

    // Public so tests can show the window and pass it to SetLimits directly.
    QMainWindow window;
    QStringList shownOperators;
    QList<QDateTime> loginTimes;

private:
    // The action's parent is the window, not the holder, so action() finds it through the window
    // and it lives as long as the window does. The holder only displays it.
    void add(QWidget *holder, const QString &name, const QString &text) {
        auto *action = new QAction(text, &window);
        action->setObjectName(name);
        holder->addAction(action);
    }
};

// The password is stored through SavePass, so the dialog checks against the stored form. flag goes
// to F_Flag, which operatorsWhoCanLogIn sets to 1 for a disabled operator. A failing QVERIFY
// returns only from this helper: the test is marked failed, but the caller carries on.
void addOperator(TestEnv &env, const QString &name, const QString &password, int flag = 0) {
    QVERIFY(env.dm().ExecuteSQL(
        SqlStatement("insert into OperList (F_Name, F_PassWord, F_Flag) values (?, ?, ?)",
                     {name, SavePass(password), flag})));
}

// OperLimit rows name a permission by its caption, not its code. An unknown code gives an empty
// caption.
QString captionOf(const QString &code) {
    for (const auto &permission : Catalogues::permissions()) {
        if (code == QLatin1String(permission.code))
            return QString::fromUtf8(permission.caption);
    }
    return {};
}

// The operator need not exist in OperList. The test grants everything to "boss", who is never
// added, to check that rows for other names do not count.
void grant(TestEnv &env, const QString &name, const QStringList &codes) {
    for (const QString &code : codes)
        QVERIFY(env.dm().ExecuteSQL(
            SqlStatement("insert into OperLimit (F_OperName, F_lmtName) values (?, ?)",
                         {name, captionOf(code)})));
}

// "operator|operation" for each LogRec row, oldest first.
QStringList logEntries(TestEnv &env) {
    QStringList entries;
    // rows is optional. value_or turns a failed read into no rows, so a failed read looks like an
    // empty log.
    const auto rows =
        env.dm().ReadRecords("select F_EmpName, F_OperType from LogRec order by F_ID");
    for (const QSqlRecord &row : rows.value_or(QList<QSqlRecord>()))
        entries << row.value(0).toString() + QLatin1Char('|') + row.value(1).toString();
    return entries;
}

QString lastOperatorInConfig() {
    return AppSettings::ConfigFile().readString("Config", "CurOperName", "<none>");
}

// These helpers look up the dialog's widgets by their object names and return null if a name
// changes.
QComboBox *nameBox(LoginDialog &dialog) {
    return dialog.findChild<QComboBox *>("cbbOperName");
}
QLineEdit *passwordBox(LoginDialog &dialog) {
    return dialog.findChild<QLineEdit *>("edtPassWord");
}
QPushButton *button(LoginDialog &dialog, const char *name) {
    return dialog.findChild<QPushButton *>(name);
}

// mouseClick delivers the click directly, so by the time it returns the dialog has handled the
// attempt, including any message recorded by env.dialogs(). That is why callers can check
// FailedAttempts straight after.
void attempt(LoginDialog &dialog, const QString &name, const QString &password) {
    nameBox(dialog)->setEditText(name);
    passwordBox(dialog)->setText(password);
    QTest::mouseClick(button(dialog, "btnOk"), Qt::LeftButton);
}

using Steps = std::function<void(LoginDialog &)>;

// Runs the steps on the login dialog as soon as its modal loop is running. Steps that leave the
// dialog open (a failed check, say) are followed by 取消, so a failing test cannot hang.
void whenLoginOpens(const Steps &steps, bool &leftOpen, int triesLeft = 50) {
    // A zero timer fires only once an event loop runs, which is the modal loop inside ShowLogin.
    // If the dialog is not yet the active modal widget, the check is rescheduled, up to 50 more
    // times; after that the steps never run.
    QTimer::singleShot(0, [steps, &leftOpen, triesLeft] {
        auto *dialog = qobject_cast<LoginDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                whenLoginOpens(steps, leftOpen, triesLeft - 1);
            return;
        }
        steps(*dialog);
        // Cancelling a dialog that is still open lets the modal loop, and so ShowLogin, return.
        if (dialog->isVisible()) {
            leftOpen = true;
            button(*dialog, "btnCancel")->click();
        }
    });
}

// mode is cast to LoginMode: the data rows call 0 start-up and 1 a change of operator. If the
// steps leave the dialog open when they were expected to close it, or the reverse, qFail records a
// failure, but the result is still returned and checked.
LoginResult runLogin(TestEnv &env, FakeHost &host, int mode, const Steps &steps,
                     bool expectOpenAfterSteps = false) {
    bool leftOpen = false;
    whenLoginOpens(steps, leftOpen);
    const LoginResult result = ShowLogin(env.dm(), &host, static_cast<LoginMode>(mode));
    if (leftOpen != expectOpenAfterSteps)
        QTest::qFail(leftOpen ? "the steps left the login dialog open"
                              : "the steps closed the login dialog",
                     __FILE__, __LINE__);
    return result;
}

// Starts from an administrator logged in through the dialog, as a change of operator does.
void logInAsAdmin(TestEnv &env, FakeHost &host) {
    env.dialogs().answers << MessNo; // not now, to the offer of a password
    const LoginResult result =
        runLogin(env, host, 0, [](LoginDialog &dialog) { attempt(dialog, "admin", QString()); });
    // Admin's empty password brings the SetAdministratorPassword question, which the queued MessNo
    // declines.
    QCOMPARE(result, LoginResult::LoggedIn);
    QCOMPARE(AppSettings::CurrentOperator, QStringLiteral("admin"));
    // Clearing the messages leaves later checks with only those of the step under test.
    env.dialogs().messages.clear();
}

} // namespace

// Lets LoginResult be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LoginResult)

class TestLogin : public QObject {
    Q_OBJECT

private slots:
    void dialogLayout();
    void administratorSeesEverything();
    void operatorSeesOnlyGrantedCommands_data();
    void operatorSeesOnlyGrantedCommands();
    void hiddenCommandsCannotBeReached();
    void permissionsOnAPartialWindow();
    void failedPasswords_data();
    void failedPasswords();
    void passwordIsComparedExactly_data();
    void passwordIsComparedExactly();
    void nameProblemsDoNotCount_data();
    void nameProblemsDoNotCount();
    void operatorsWhoCanLogIn_data();
    void operatorsWhoCanLogIn();
    void lastOperatorAndEnterKey();
    void onlyCancelLeaves_data();
    void onlyCancelLeaves();
    void emptyAdministratorPasswordIsOffered();
};

void TestLogin::dialogLayout() {
    TestEnv env;
    // Built directly with no host rather than through ShowLogin, so it is never run modally; it is
    // only shown and then cancelled.
    LoginDialog dialog(env.dm(), nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmOperLogin"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("登录窗口"));
    QCOMPARE(dialog.minimumSize(), QSize(338, 223));
    QCOMPARE(dialog.maximumSize(), QSize(338, 223));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
    // With no close button and no system menu, only the dialog's own buttons can close it, as
    // onlyCancelLeaves relies on.
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(nameBox(dialog)->isEditable());
    QCOMPARE(passwordBox(dialog)->echoMode(), QLineEdit::Password);
    QCOMPARE(button(dialog, "btnOk")->text(), QStringLiteral("确定"));
    QCOMPARE(button(dialog, "btnCancel")->text(), QStringLiteral("取消"));
    auto *prompt = dialog.findChild<QLabel *>("lblPrompt");
    QCOMPARE(prompt->text(),
             QStringLiteral("请输入正确的操作员编号及密码，系统管理员“admin”，系统初始密码为空："));
    QVERIFY(prompt->wordWrap());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(prompt->palette().color(QPalette::WindowText), QColor(Qt::blue));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Up to 4 pixels of Manhattan distance from the screen centre are allowed, to cover rounding
    // when centring.
    QVERIFY((dialog.geometry().center() - screenCentre).manhattanLength() <= 4);
    QCOMPARE(dialog.mode, LoginMode::StartUp);
    QCOMPARE(dialog.FailedAttempts, 0);
    // The cancel button hides the dialog even when it is not running a modal loop.
    button(dialog, "btnCancel")->click();
    QVERIFY(!dialog.isVisible());
}

void TestLogin::administratorSeesEverything() {
    TestEnv env;
    FakeHost host;
    // Start from a window that shows nothing, so every command must be turned back on.
    SetLimits(env.dm(), &host.window, QString());
    QVERIFY(host.allowedCommands().isEmpty());

    const QDateTime before = QDateTime::currentDateTime();
    env.dialogs().answers << MessNo;
    const LoginResult result = runLogin(
        env, host, 0, [](LoginDialog &dialog) { attempt(dialog, "  Admin ", QString()); });
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(result, LoginResult::LoggedIn);
    QCOMPARE(host.allowedCommands(), governedCommands() + detailCommands());
    QCOMPARE(host.shownMenus(), MenuNames);
    QCOMPARE(AppSettings::CurrentOperator, QStringLiteral("Admin"));
    QCOMPARE(lastOperatorInConfig(), QStringLiteral("Admin"));
    QCOMPARE(host.shownOperators, QStringList({"Admin"}));
    QVERIFY(host.loginTimes[0] >= before);
    QVERIFY(host.loginTimes[0] <= after);
    QCOMPARE(env.dialogs().messageTexts(), QStringList({SetAdministratorPassword}));
    // A successful login writes nothing to LogRec; only failures are logged, as failedPasswords
    // shows.
    QVERIFY(logEntries(env).isEmpty());
}

void TestLogin::operatorSeesOnlyGrantedCommands_data() {
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QStringList>("granted");
    QTest::addColumn<QStringList>("expectedCommands");
    QTest::addColumn<QStringList>("expectedMenus");

    QTest::newRow("no permissions") << "clerk" << QStringList() << QStringList() << QStringList();
    QTest::newRow("file menu only")
        << "clerk" << QStringList({"102", "106"}) << QStringList({"Action102", "Action106"})
        << QStringList({"mi100"});
    // 201, 203, 206 and 210 bring along only the detail commands 901, 903 and 906, and no other
    // menu.
    QTest::newRow("editing commands and their detail twins")
        << "clerk" << QStringList({"201", "203", "206", "210"})
        << QStringList({"Action201", "Action203", "Action206", "Action210", "Action901",
                        "Action903", "Action906"})
        << QStringList({"mi200"});
    // The grants are listed out of order, but the expected commands are in catalogue order. The
    // typed name has a leading blank and capitals, yet it still matches clerk.
    QTest::newRow("three menus, name typed in capitals")
        << " CLERK" << QStringList({"505", "305", "401"})
        << QStringList({"Action305", "Action401", "Action505"})
        << QStringList({"mi300", "mi400", "mi500"});
}

// The window starts with everything on, as a previous administrator left it. Another operator
// holds every permission, so rows that are not the login operator's must not count.
void TestLogin::operatorSeesOnlyGrantedCommands() {
    QFETCH(QString, typedName);
    QFETCH(QStringList, granted);
    QFETCH(QStringList, expectedCommands);
    QFETCH(QStringList, expectedMenus);
    TestEnv env;
    FakeHost host;
    addOperator(env, "clerk", "pw");
    grant(env, "clerk", granted);
    // Gives boss every catalogue code, so any grant row that leaked into clerk's login would show
    // up.
    QStringList everything;
    for (const auto &permission : Catalogues::permissions())
        everything << QLatin1String(permission.code);
    grant(env, "boss", everything);

    const LoginResult result =
        runLogin(env, host, 0, [&](LoginDialog &dialog) { attempt(dialog, typedName, "pw"); });

    QCOMPARE(result, LoginResult::LoggedIn);
    QCOMPARE(host.allowedCommands(), expectedCommands);
    QCOMPARE(host.shownMenus(), expectedMenus);
    // Commands no permission governs are left alone; they go only with their menu.
    QVERIFY(IsCommandAllowed(host.action("N43")));
    // N43's visibility follows mi100: it is visible only in rows that grant a file-menu command.
    QCOMPARE(host.menu("mi100")->menuAction()->isVisible(), expectedMenus.contains("mi100"));

    // Nor can a forbidden command be run from code.
    QStringList ran;
    // Every command is triggered from code, and only those that actually emit triggered are
    // recorded. A forbidden command's trigger() must therefore emit nothing.
    for (const QString &name : governedCommands() + detailCommands()) {
        QAction *action = host.action(name);
        QObject::connect(action, &QAction::triggered, [&ran, name] { ran << name; });
        action->trigger();
    }
    QCOMPARE(ran, expectedCommands);
}

// Shortcuts are how a hidden command could still be reached: neither a forbidden command's own
// nor that of an ungoverned command in a hidden menu may fire.
void TestLogin::hiddenCommandsCannotBeReached() {
    TestEnv env;
    FakeHost host;
    // Action101 is not granted. N43 is ungoverned but lives in mi100, which stays hidden because
    // clerk has no file-menu grant. Action201 is granted, and Action902 is a detail command that
    // 201 does not bring, so only Action201 may fire.
    host.action("Action101")->setShortcut(QKeySequence("Ctrl+F1"));
    host.action("N43")->setShortcut(QKeySequence("Ctrl+F2"));
    host.action("Action201")->setShortcut(QKeySequence("Ctrl+F3"));
    host.action("Action902")->setShortcut(QKeySequence("Ctrl+F4"));
    QStringList ran;
    for (const char *name : {"Action101", "N43", "Action201", "Action902"})
        QObject::connect(host.action(name), &QAction::triggered, [&ran, name] { ran << name; });
    addOperator(env, "clerk", "pw");
    grant(env, "clerk", {"201"});
    QCOMPARE(runLogin(env, host, 0, [](LoginDialog &d) { attempt(d, "clerk", "pw"); }),
             LoginResult::LoggedIn);

    // Shortcuts are only dispatched to the active window, so the window is shown and activated
    // before the keys are sent.
    host.window.show();
    QApplication::setActiveWindow(&host.window);
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    for (int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
        QTest::keyClick(&host.window, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(ran, QStringList({"Action201"}));
}

// A window that has not built every command yet: what is missing is skipped, and menus and
// detail commands follow the permissions rather than the actions that happen to exist.
void TestLogin::permissionsOnAPartialWindow() {
    TestEnv env;
    grant(env, "clerk", {"102", "201"});
    // The window has no governed actions at all: only mi100 with the ungoverned miExit, and the
    // detail command Action901.
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu("文件");
    file->setObjectName("mi100");
    QAction *exit = file->addAction("退出系统");
    exit->setObjectName("miExit");
    QAction *detail = window.addToolBar("明细")->addAction("新增明细");
    detail->setObjectName("Action901");

    // The current operator and the name given to SetLimits are set together, as a login would
    // leave them.
    AppSettings::CurrentOperator = "clerk";
    SetLimits(env.dm(), &window, "clerk");
    // clerk's grant of 102 shows mi100 even though Action102 does not exist in this window.
    QVERIFY(file->menuAction()->isVisible());
    // The grant of 201 allows Action901 even though Action201 is absent.
    QVERIFY(IsCommandAllowed(detail));

    AppSettings::CurrentOperator = "nobody";
    SetLimits(env.dm(), &window, "nobody");
    QVERIFY(!file->menuAction()->isVisible());
    QVERIFY(!IsCommandAllowed(detail));

    // Blanks and capitals around the name still give the administrator's full access.
    AppSettings::CurrentOperator = " ADMIN ";
    SetLimits(env.dm(), &window, " ADMIN ");
    QVERIFY(file->menuAction()->isVisible());
    QVERIFY(IsCommandAllowed(detail));
    QVERIFY(IsCommandAllowed(exit));
    // A null action counts as not allowed.
    QVERIFY(!IsCommandAllowed(nullptr));
    // Missing actions are skipped silently, without any message.
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestLogin::failedPasswords_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("wrongTries");
    QTest::addColumn<bool>("thenRight");
    QTest::addColumn<LoginResult>("expectedResult");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QString>("finalMessage");

    // Wrong passwords below the limit leave nothing in the log and bring no final message.
    QTest::newRow("three wrong, then right")
        << 0 << QStringList({"clerk", "clerk", "clerk"}) << true << LoginResult::LoggedIn
        << QStringList() << QString();
    // Changing the typed name between tries does not reset the count. With nobody logged in yet,
    // the logged failure has an empty operator, and start-up ends with Terminate.
    QTest::newRow("four wrong at start-up, names changed between")
        << 0 << QStringList({"clerk", "admin", "clerk", "admin"}) << false << LoginResult::Terminate
        << QStringList({"|登录失败！"}) << "非法操作员!";
    // On a change of operator the failure is logged under the operator already logged in, admin,
    // and the result is Cancelled, not Terminate.
    QTest::newRow("four wrong on a change of operator")
        << 1 << QStringList({"clerk", "clerk", "clerk", "clerk"}) << false << LoginResult::Cancelled
        << QStringList({"admin|更换操作员失败！"}) << "更换操作员失败!";
}

void TestLogin::failedPasswords() {
    QFETCH(int, mode);
    QFETCH(QStringList, wrongTries);
    QFETCH(bool, thenRight);
    QFETCH(LoginResult, expectedResult);
    QFETCH(QStringList, expectedLog);
    QFETCH(QString, finalMessage);
    TestEnv env;
    FakeHost host;
    addOperator(env, "clerk", "secret");
    grant(env, "clerk", {"101"});
    // A change of operator needs an operator logged in first.
    if (mode == 1)
        logInAsAdmin(env, host);
    // Snapshots taken before the login let a failed login be checked for changing nothing.
    const QString operatorBefore = AppSettings::CurrentOperator;
    const QString configBefore = lastOperatorInConfig();
    const QStringList commandsBefore = host.allowedCommands();
    const qsizetype loginsBefore = host.shownOperators.size();

    const LoginResult result = runLogin(env, host, mode, [&](LoginDialog &dialog) {
        for (int i = 0; i < wrongTries.size(); ++i) {
            // "Secret" differs from clerk's "secret" only in case, and admin's password is empty,
            // so every one of these tries is wrong.
            attempt(dialog, wrongTries[i], "Secret");
            QCOMPARE(dialog.FailedAttempts, i + 1);
            // The fourth wrong password closes the dialog, so the checks on an open dialog must
            // stop here.
            if (!dialog.isVisible())
                return;
            // After each wrong password the password box is cleared and has the focus again, ready
            // for the next try.
            QVERIFY(passwordBox(dialog)->text().isEmpty());
            QCOMPARE(dialog.focusWidget(), passwordBox(dialog));
        }
        if (thenRight)
            attempt(dialog, "clerk", "secret");
    });

    QCOMPARE(result, expectedResult);
    QCOMPARE(logEntries(env), expectedLog);
    QList<int> kinds;
    QStringList texts;
    for (const auto &message : env.dialogs().messages) {
        texts << message.text;
        kinds << message.kind;
    }
    // Every row ends with exactly three wrong-password messages of kind MessInfo. In the four-try
    // rows the fourth try brings the final MessError message instead of a fourth wrong-password
    // message.
    QStringList expectedTexts(3, WrongPassword);
    QList<int> expectedKinds(3, MessInfo);
    if (!finalMessage.isEmpty()) {
        expectedTexts << finalMessage;
        expectedKinds << MessError;
    }
    QCOMPARE(texts, expectedTexts);
    QCOMPARE(kinds, expectedKinds);
    if (thenRight) {
        QCOMPARE(AppSettings::CurrentOperator, QStringLiteral("clerk"));
        // clerk was granted only 101, so the earlier administrator's commands are gone.
        QCOMPARE(host.allowedCommands(), QStringList({"Action101"}));
    } else {
        QCOMPARE(AppSettings::CurrentOperator, operatorBefore);
        QCOMPARE(lastOperatorInConfig(), configBefore);
        QCOMPARE(host.allowedCommands(), commandsBefore);
        QCOMPARE(host.shownOperators.size(), loginsBefore);
    }
}

void TestLogin::passwordIsComparedExactly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The stored password has blanks at both ends. Unlike the name, the password is compared
    // exactly: trimming it or changing its case is rejected.
    QTest::newRow("as stored") << " Pa55 word " << true;
    QTest::newRow("trimmed") << "Pa55 word" << false;
    QTest::newRow("lower case") << " pa55 word " << false;
    QTest::newRow("upper case") << " PA55 WORD " << false;
}

void TestLogin::passwordIsComparedExactly() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TestEnv env;
    FakeHost host;
    addOperator(env, "clerk", " Pa55 word ");

    const LoginResult result = runLogin(
        env, host, 1, [&](LoginDialog &dialog) { attempt(dialog, "clerk", typed); }, !accepted);

    QCOMPARE(result, accepted ? LoginResult::LoggedIn : LoginResult::Cancelled);
    QCOMPARE(AppSettings::CurrentOperator, accepted ? QStringLiteral("clerk") : QString());
    QCOMPARE(env.dialogs().messageTexts(), accepted ? QStringList() : QStringList(WrongPassword));
}

void TestLogin::nameProblemsDoNotCount_data() {
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("message");
    // An empty or blank name asks the user to select an operator. An unknown name, or one made of
    // quotes and a condition, gets the message for an operator that does not exist.
    QTest::newRow("empty") << ""
                           << "请选择用户！";
    QTest::newRow("blanks") << "   "
                            << "请选择用户！";
    QTest::newRow("unknown") << "nobody"
                             << "此操作员并不存在，请重新选择操作员！";
    QTest::newRow("quote") << "admin' or '1'='1"
                           << "此操作员并不存在，请重新选择操作员！";
}

// More name problems than wrong passwords are allowed, and the dialog still lets the operator in.
void TestLogin::nameProblemsDoNotCount() {
    QFETCH(QString, typedName);
    QFETCH(QString, message);
    TestEnv env;
    FakeHost host;
    // One more try than MaxFailedAttempts: if name problems counted as failures, the dialog would
    // close before admin could log in.
    const int tries = LoginDialog::MaxFailedAttempts + 1;
    env.dialogs().answers << MessNo;

    const LoginResult result = runLogin(env, host, 0, [&](LoginDialog &dialog) {
        for (int i = 0; i < tries; ++i)
            attempt(dialog, typedName, "anything");
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.FailedAttempts, 0);
        // After a name problem the focus returns to the name box, not the password.
        QCOMPARE(dialog.focusWidget(), nameBox(dialog));
        attempt(dialog, "admin", QString());
    });

    QCOMPARE(result, LoginResult::LoggedIn);
    // One message for each name problem, plus the administrator-password question at the end.
    QCOMPARE(env.dialogs().messages.size(), tries + 1);
    for (int i = 0; i < tries; ++i) {
        QCOMPARE(env.dialogs().messages[i].text, message);
        QCOMPARE(env.dialogs().messages[i].kind, int(MessInfo));
    }
    QCOMPARE(env.dialogs().messages.last().text, SetAdministratorPassword);
    QVERIFY(logEntries(env).isEmpty());
}

void TestLogin::operatorsWhoCanLogIn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("disabled");
    // Quotes in the name and password must survive being stored and compared. A disabled flag of 1
    // still lets the operator log in.
    QTest::newRow("quote in name and password") << "O'Brien"
                                                << "it's" << 0;
    QTest::newRow("disabled operator") << "张三"
                                       << "密码" << 1;
}

// Every named operator is offered, disabled ones too; an operator without a name is not.
void TestLogin::operatorsWhoCanLogIn() {
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, disabled);
    TestEnv env;
    FakeHost host;
    addOperator(env, name, password, disabled);
    // An operator with an empty name is inserted directly; it must not be offered.
    QVERIFY(env.dm().ExecuteSQL("insert into OperList (F_Name, F_PassWord) values ('', '')"));
    grant(env, name, {"304"});

    QStringList offered;
    const LoginResult result = runLogin(env, host, 0, [&](LoginDialog &dialog) {
        for (int i = 0; i < nameBox(dialog)->count(); ++i)
            offered << nameBox(dialog)->itemText(i);
        attempt(dialog, name, password);
    });

    // Both lists are sorted because the order of the offered names is not part of the check. admin
    // is offered even though it has no OperList row.
    offered.sort();
    QStringList expectedOffered = {"admin", name};
    expectedOffered.sort();
    QCOMPARE(offered, expectedOffered);
    QCOMPARE(result, LoginResult::LoggedIn);
    QCOMPARE(AppSettings::CurrentOperator, name);
    QCOMPARE(lastOperatorInConfig(), name);
    QCOMPARE(host.shownOperators, QStringList({name}));
    QCOMPARE(host.allowedCommands(), QStringList({"Action304"}));
}

// Enter moves from the name to the password and confirms there; the next opening offers the
// operator who logged in last and puts the cursor on the password.
void TestLogin::lastOperatorAndEnterKey() {
    TestEnv env;
    FakeHost host;
    addOperator(env, "clerk", "pw");

    const LoginResult first = runLogin(env, host, 0, [](LoginDialog &dialog) {
        // With no operator saved yet, the first opening shows an empty name with the focus on it.
        QCOMPARE(nameBox(dialog)->currentText(), QString());
        QCOMPARE(dialog.focusWidget(), nameBox(dialog));
        QTest::keyClicks(nameBox(dialog), "clerk");
        // Return in the name box moves the focus to the password without confirming the login.
        QTest::keyClick(nameBox(dialog), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.focusWidget(), passwordBox(dialog));
        QTest::keyClicks(passwordBox(dialog), "pw");
        QTest::keyClick(passwordBox(dialog), Qt::Key_Return);
    });
    QCOMPARE(first, LoginResult::LoggedIn);
    QCOMPARE(lastOperatorInConfig(), QStringLiteral("clerk"));

    // The key is written with different capitalisation from the one lastOperatorInConfig reads,
    // and the tests expect the reads that follow to find it.
    QVERIFY(AppSettings::ConfigFile().writeString("config", "CUROPERNAME", "admin"));
    const LoginResult second = runLogin(
        env, host, 1,
        [](LoginDialog &dialog) {
            QCOMPARE(nameBox(dialog)->currentText(), QStringLiteral("admin"));
            QCOMPARE(dialog.focusWidget(), passwordBox(dialog));
        },
        true);
    QCOMPARE(second, LoginResult::Cancelled);
    // Cancelling keeps the saved name and the current operator clerk.
    QCOMPARE(lastOperatorInConfig(), QStringLiteral("admin"));
    QCOMPARE(AppSettings::CurrentOperator, QStringLiteral("clerk"));
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestLogin::onlyCancelLeaves_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<LoginResult>("expectedResult");
    QTest::newRow("start-up") << 0 << LoginResult::Terminate;
    QTest::newRow("change of operator") << 1 << LoginResult::Cancelled;
}

// Esc, closing the window and reject() all leave the dialog up, even with a correct password
// typed; 取消 then leaves without changing anything.
void TestLogin::onlyCancelLeaves() {
    QFETCH(int, mode);
    QFETCH(LoginResult, expectedResult);
    TestEnv env;
    FakeHost host;
    addOperator(env, "clerk", "pw");
    if (mode == 1)
        logInAsAdmin(env, host);
    const QString operatorBefore = AppSettings::CurrentOperator;
    const QString configBefore = lastOperatorInConfig();
    const QStringList commandsBefore = host.allowedCommands();
    const qsizetype loginsBefore = host.shownOperators.size();

    const LoginResult result = runLogin(env, host, mode, [](LoginDialog &dialog) {
        nameBox(dialog)->setEditText("clerk");
        passwordBox(dialog)->setText("pw");
        // Escape is sent to the password box and to the dialog itself. close() must return false,
        // and reject() must leave the dialog showing.
        QTest::keyClick(passwordBox(dialog), Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.close());
        dialog.reject();
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(button(dialog, "btnCancel"), Qt::LeftButton);
    });

    QCOMPARE(result, expectedResult);
    QCOMPARE(AppSettings::CurrentOperator, operatorBefore);
    QCOMPARE(lastOperatorInConfig(), configBefore);
    QCOMPARE(host.allowedCommands(), commandsBefore);
    QCOMPARE(host.shownOperators.size(), loginsBefore);
    // Unlike a failed password, leaving with 取消 shows no message and writes no log row.
    QVERIFY(env.dialogs().messages.isEmpty());
    QVERIFY(logEntries(env).isEmpty());
}

// While the administrator's password is empty anyone may log in as the administrator, so each
// such login, at start-up or on a change of operator, offers the password window until a
// password is set; other operators' empty passwords and a set one ask nothing.
void TestLogin::emptyAdministratorPasswordIsOffered() {
    TestEnv env;
    FakeHost host;
    // clerk has an empty password, to show that only admin's empty password brings the question.
    addOperator(env, "clerk", QString());

    env.dialogs().answers << MessNo;
    QCOMPARE(runLogin(env, host, 0, [](LoginDialog &d) { attempt(d, "admin", QString()); }),
             LoginResult::LoggedIn);
    QCOMPARE(env.dialogs().messageTexts(), QStringList({SetAdministratorPassword}));
    // The question is asked as MessQuestion, so the queued answer decides it.
    QCOMPARE(env.dialogs().messages.first().kind, int(MessQuestion));

    env.dialogs().messages.clear();
    // Answering yes opens the password window, frmModPass. onModalWindow fills the new and the
    // confirming password with the same text and sets offered once it has done so.
    env.dialogs().answers << MessYes;
    bool offered = false;
    onModalWindow(
        "frmModPass",
        [](QWidget *window) {
            QTest::keyClicks(window->findChild<QLineEdit *>("edtNewPass"), "s3cret");
            QTest::keyClicks(window->findChild<QLineEdit *>("edtAdjustPass"), "s3cret");
            QTest::mouseClick(window->findChild<QPushButton *>("btnOk"), Qt::LeftButton);
        },
        &offered);
    // A leading blank and a capital still log in as admin on a change of operator, and the
    // question is asked again because the password is still empty.
    QCOMPARE(runLogin(env, host, 1, [](LoginDialog &d) { attempt(d, " Admin", QString()); }),
             LoginResult::LoggedIn);
    QVERIFY(offered);
    QCOMPARE(env.dialogs().messageTexts(),
             QStringList({SetAdministratorPassword, QStringLiteral("更改口令成功！")}));

    env.dialogs().messages.clear();
    // With admin's password now set, and for clerk's empty password, no question is asked.
    QCOMPARE(runLogin(env, host, 1, [](LoginDialog &d) { attempt(d, "admin", "s3cret"); }),
             LoginResult::LoggedIn);
    QCOMPARE(runLogin(env, host, 1, [](LoginDialog &d) { attempt(d, "clerk", QString()); }),
             LoginResult::LoggedIn);
    QVERIFY(env.dialogs().messages.isEmpty());
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

// QTEST_MAIN creates the QApplication that the widgets and the dialog's modal loop need.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
