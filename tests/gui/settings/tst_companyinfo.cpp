// The company information window: loading and saving SysInfo with quotes and long addresses,
// the backup folder question, clearing, another user's change, and the homepage and mail links
// with the address test.
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/settings/CompanyInfoStore.h"
#include "gui/register/MainWindow.h"
#include "gui/settings/CompanyInfoWindow.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Shows a CompanyInfoWindow over the given database and waits until it is exposed, so that clicks
// and double-clicks reach visible widgets. Controls are looked up by object name, and click()
// expects the named button to exist.
struct Window {
    explicit Window(Database &dm) : window(dm) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QLineEdit *edit(const char *name) { return window.findChild<QLineEdit *>(name); }
    void click(const char *name) { window.findChild<QPushButton *>(name)->click(); }
    void doubleClick(const char *name) {
        QTest::mouseDClick(edit(name), Qt::LeftButton);
    }
    CompanyInfoWindow window;
};

// Reads one column of SysInfo through the same database the window writes to. The tests expect an
// empty QString for a column that no save has filled.
QString stored(Database &dm, const char *column) {
    return dm.GetSQLValue(SqlStatement(QStringLiteral("select %1 from SysInfo").arg(column)));
}

} // namespace

class TestCompanyInfo : public QObject {
    Q_OBJECT
private slots:
    void savesEveryFieldTrimmedWithQuotes();
    void aLongAddressFits();
    void aRegisterWithoutTheRowGetsOne();
    void loadShowsTheRowAndReloadDiscards();
    void missingBackupFolderIsAskedFor_data();
    void missingBackupFolderIsAskedFor();
    void folderThatCannotBeMadeStopsTheSave();
    void clearKeepsTheBackupFolder();
    void anotherUsersChangeIsNotOverwritten();
    void tooLongProfileIsRefusedAndNamed();
    void addressTest_data();
    void addressTest();
    void mailLinkOpensOnlyAnAddress();
    void homepageLink_data();
    void homepageLink();
    void mainWindowOpensTheWindow();
};

// Typed text with leading and trailing blanks, single and double quotes and a line break must
// reach SysInfo trimmed and otherwise unchanged. For example, "  O'Brien 设备公司 " is stored as
// "O'Brien 设备公司", and the profile loses only its trailing blank while keeping its inner newline.
void TestCompanyInfo::savesEveryFieldTrimmedWithQuotes() {
    TestEnv env;
    Window w(env.dm());
    QCOMPARE(w.window.windowTitle(), QStringLiteral("公司信息"));
    auto *pages = w.window.findChild<QTabWidget *>("PageControl1");
    QCOMPARE(pages->tabText(0), QStringLiteral("主要资料"));
    // The tab at index 2 must stay hidden in this window.
    QVERIFY(!pages->isTabVisible(2));
    typeInto(w.edit("edtCode"), "  O'Brien 设备公司 ");
    typeInto(w.edit("edtManager"), "王经理");
    typeInto(w.edit("edtPhone"), "010-1234");
    typeInto(w.edit("edtMovePhone"), "139");
    typeInto(w.edit("edtEnroler"), "李\"法人\"");
    w.window.findChild<QPlainTextEdit *>("Mem")->setPlainText("成立于'1998'年；\n专营设备。 ");
    w.click("BitBtn2");
    // An empty message list means the save showed no question, warning or error.
    QVERIFY(env.dialogs().messages.isEmpty());
    QCOMPARE(stored(env.dm(), "F_Code"), QStringLiteral("O'Brien 设备公司"));
    QCOMPARE(stored(env.dm(), "F_Manager"), QStringLiteral("王经理"));
    QCOMPARE(stored(env.dm(), "F_HandPhone"), QStringLiteral("139"));
    QCOMPARE(stored(env.dm(), "F_Enroler"), QStringLiteral("李\"法人\""));
    QCOMPARE(stored(env.dm(), "F_Mem"), QStringLiteral("成立于'1998'年；\n专营设备。"));
    // Saving must update the existing row rather than add a second one.
    QCOMPARE(env.dm().GetSQLInt("select count(*) from SysInfo"), 1);
    // A second save is the same user's, not taken for another's change.
    typeInto(w.edit("edtPhone"), "-5");
    w.click("BitBtn2");
    QVERIFY(env.dialogs().messages.isEmpty());
    QCOMPARE(stored(env.dm(), "F_Phone"), QStringLiteral("010-1234-5"));
}

void TestCompanyInfo::aLongAddressFits() {
    TestEnv env;
    Window w(env.dm());
    const QString address = QStringLiteral("北京市海淀区中关村大街二十七号中关村大厦十一层一一零八室");
    typeInto(w.edit("edtName"), address);
    w.click("BitBtn2");
    QVERIFY(env.dialogs().messages.isEmpty());
    QCOMPARE(stored(env.dm(), "F_Name"), address);
    // The edit itself must accept up to 255 characters, so a long address is not cut short while
    // it is typed.
    QCOMPARE(w.edit("edtName")->maxLength(), 255);
}

void TestCompanyInfo::aRegisterWithoutTheRowGetsOne() {
    TestEnv env;
    // With the row deleted, the window opens with nothing to load, and the first save has to
    // insert the row.
    QVERIFY(env.dm().ExecuteSQL("delete from SysInfo"));
    Window w(env.dm());
    typeInto(w.edit("edtCode"), "癸公司");
    w.click("BitBtn2");
    QVERIFY(env.dialogs().messages.isEmpty());
    QCOMPARE(env.dm().GetSQLInt("select count(*) from SysInfo"), 1);
    QCOMPARE(stored(env.dm(), "F_Code"), QStringLiteral("癸公司"));
    // Read back with its key, the next save changes that row.
    typeInto(w.edit("edtCode"), "甲");
    w.click("BitBtn2");
    // A second insert would make this count 2. The appended "甲" lands in the same row as "癸公司甲".
    QCOMPARE(env.dm().GetSQLInt("select count(*) from SysInfo"), 1);
    QCOMPARE(stored(env.dm(), "F_Code"), QStringLiteral("癸公司甲"));
}

// Values written straight to SysInfo must appear in the edits when the window opens. BitBtn3 then
// reloads from the database, dropping the unsaved "乙公司" without writing it.
void TestCompanyInfo::loadShowsTheRowAndReloadDiscards() {
    TestEnv env;
    QVERIFY(env.dm().ExecuteSQL("update SysInfo set F_Code = '甲公司', F_Email = 'a@b.com'"));
    Window w(env.dm());
    QCOMPARE(w.edit("edtCode")->text(), QStringLiteral("甲公司"));
    QCOMPARE(w.edit("edtEmail")->text(), QStringLiteral("a@b.com"));
    w.edit("edtCode")->setText("乙公司");
    w.click("BitBtn3");
    QCOMPARE(w.edit("edtCode")->text(), QStringLiteral("甲公司"));
    QCOMPARE(stored(env.dm(), "F_Code"), QStringLiteral("甲公司"));
}

// Three cases of the backup folder check on save. An answer of -1 means no reply is queued,
// because no question is expected.
void TestCompanyInfo::missingBackupFolderIsAskedFor_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("exists, no question") << true << -1 << true;
    QTest::newRow("missing, yes makes it") << false << int(MessYes) << true;
    QTest::newRow("missing, no saves nothing") << false << int(MessNo) << false;
}

void TestCompanyInfo::missingBackupFolderIsAskedFor() {
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    TestEnv env;
    const QString folder = env.path("backups/daily");
    if (exists)
        QVERIFY(QDir().mkpath(folder));
    // F_BakPath is set directly, so the window loads a folder it never shows. The save then checks
    // whether that folder exists.
    QVERIFY(env.dm().ExecuteSQL(SqlStatement("update SysInfo set F_BakPath = ?", {folder})));
    Window w(env.dm());
    typeInto(w.edit("edtCode"), "丙公司");
    if (answer >= 0)
        env.dialogs().answers << answer;
    w.click("BitBtn2");
    const QString question = "当前目录" + folder + " 不存在，是否创建！";
    // The question appears exactly when the folder was missing.
    QCOMPARE(env.dialogs().wasShown(question, MessQuestion), !exists);
    QVERIFY(env.dialogs().unexpected.isEmpty());
    QCOMPARE(QFileInfo(folder).isDir(), saved);
    // Answering no cancels the whole save, so F_Code stays empty. F_BakPath keeps the value set
    // above in every case.
    QCOMPARE(stored(env.dm(), "F_Code"), saved ? QStringLiteral("丙公司") : QString());
    QCOMPARE(stored(env.dm(), "F_BakPath"), folder);
}

// A plain file named "file" stands where a directory is needed, so making "file/backups" fails
// even after the user says yes. The error is shown, and nothing is saved.
void TestCompanyInfo::folderThatCannotBeMadeStopsTheSave() {
    TestEnv env;
    QVERIFY(WriteJunkFile(env.path("file"), "x"));
    const QString folder = env.path("file/backups");
    QVERIFY(env.dm().ExecuteSQL(SqlStatement("update SysInfo set F_BakPath = ?", {folder})));
    Window w(env.dm());
    typeInto(w.edit("edtCode"), "丁公司");
    env.dialogs().answers << MessYes;
    w.click("BitBtn2");
    QVERIFY(env.dialogs().wasShown("目录" + folder + "创建失败,请检测路径是否合法!", MessError));
    QCOMPARE(stored(env.dm(), "F_Code"), QString());
}

// The backup folder is not shown, so clearing the form must not drop it.
void TestCompanyInfo::clearKeepsTheBackupFolder() {
    TestEnv env;
    const QString folder = env.folder();
    QVERIFY(env.dm().ExecuteSQL(SqlStatement(
        "update SysInfo set F_BakPath = ?, F_Code = '戊公司', F_Mem = '简介'", {folder})));
    Window w(env.dm());
    // BitBtn1 empties only the shown fields; the database is not touched until BitBtn2.
    w.click("BitBtn1");
    QCOMPARE(w.edit("edtCode")->text(), QString());
    QVERIFY(w.window.findChild<QPlainTextEdit *>("Mem")->toPlainText().isEmpty());
    QCOMPARE(stored(env.dm(), "F_Code"), QStringLiteral("戊公司")); // nothing written yet
    // Saving the cleared form writes empty values for the shown fields. F_BakPath, held since
    // loading, is written back unchanged.
    w.click("BitBtn2");
    QVERIFY(env.dialogs().messages.isEmpty());
    QCOMPARE(stored(env.dm(), "F_Code"), QString());
    QCOMPARE(stored(env.dm(), "F_Mem"), QString());
    QCOMPARE(stored(env.dm(), "F_BakPath"), folder);
}

// A second connection changes the row after the window has loaded it. The save must then be
// refused with a warning, leaving the other connection's "庚公司" in the database and the unsaved
// "己公司" in the edit.
void TestCompanyInfo::anotherUsersChangeIsNotOverwritten() {
    TestEnv env;
    Window w(env.dm());
    typeInto(w.edit("edtCode"), "己公司");
    Database other;
    QVERIFY(other.connectTo(env.databasePath()));
    // Raising F_stamp by one is how this test marks the row as changed by someone else.
    QVERIFY(other.ExecuteSQL("update SysInfo set F_Code = '庚公司', F_stamp = F_stamp + 1"));
    w.click("BitBtn2");
    QVERIFY(env.dialogs().wasShown(
        "公司信息已被其他操作员修改，请按“修改”重新读取后再保存。", MessWarning));
    QCOMPARE(stored(env.dm(), "F_Code"), QStringLiteral("庚公司"));
    QCOMPARE(w.edit("edtCode")->text(), QStringLiteral("己公司"));
}

// A 256-character profile is one over the 255 named in the message. The save fails as a whole, the
// message names the field, F_Code stays empty, and the typed code stays in the form.
void TestCompanyInfo::tooLongProfileIsRefusedAndNamed() {
    TestEnv env;
    Window w(env.dm());
    typeInto(w.edit("edtCode"), "壬公司");
    w.window.findChild<QPlainTextEdit *>("Mem")->setPlainText(QString(256, u'简'));
    w.click("BitBtn2");
    QCOMPARE(env.dialogs().messageTexts(),
             QStringList{"保存失败，请检测数据库连接！\n原因：“公司简介”的内容太长，最多 255 个字。"});
    QCOMPARE(stored(env.dm(), "F_Code"), QString());
    QCOMPARE(w.edit("edtCode")->text(), QStringLiteral("壬公司"));
}

void TestCompanyInfo::addressTest_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ordinary") << "zhang.san@example.com" << true;
    QTest::newRow("three after the first stop") << "a_b-c@mail.qq.com" << true;
    QTest::newRow("two after the first stop") << "li@ab.cn" << false;
    QTest::newRow("blank") << "li si@example.com" << false;
    QTest::newRow("two stops in a row") << "li@example..com" << false;
    QTest::newRow("no at sign") << "example.com" << false;
    QTest::newRow("nothing before the at sign") << "@example.com" << false;
    QTest::newRow("short domain") << "li@a.b" << false;
    QTest::newRow("no stop in the domain") << "li@localhost" << false;
    QTest::newRow("Chinese") << "张三@example.com" << false;
    QTest::newRow("empty") << "" << false;
}

// Calls the checker directly, with no window involved.
void TestCompanyInfo::addressTest() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QCOMPARE(IsMailAddress(address), accepted);
}

void TestCompanyInfo::mailLinkOpensOnlyAnAddress() {
    TestEnv env;
    Window w(env.dm());
    w.edit("edtEmail")->setText("li si@example.com");
    w.doubleClick("edtEmail");
    QVERIFY(env.dialogs().openedUrls.isEmpty());
    QVERIFY(env.dialogs().messages.isEmpty());
    w.edit("edtEmail")->setText(" zhang@example.com ");
    w.doubleClick("edtEmail");
    QCOMPARE(env.dialogs().openedUrls,
             QList<QUrl>{QUrl("mailto:zhang@example.com?subject")});
}

void TestCompanyInfo::homepageLink_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("bare") << " www.example.com " << "http://www.example.com";
    QTest::newRow("with scheme") << "http://www.example.com/a" << "http://www.example.com/a";
    QTest::newRow("empty") << "  " << "";
}

void TestCompanyInfo::homepageLink() {
    QFETCH(QString, text);
    QFETCH(QString, opened);
    TestEnv env;
    Window w(env.dm());
    w.edit("edtHomepage")->setText(text);
    w.doubleClick("edtHomepage");
    if (opened.isEmpty())
        QVERIFY(env.dialogs().openedUrls.isEmpty());
    else
        QCOMPARE(env.dialogs().openedUrls, QList<QUrl>{QUrl(opened)});
}

// The main window's Action101 must open FrmUserInfo with the stored row loaded. The handler
// records edtCode and closes the window with BitBtn4, so the modal run ends and trigger() returns.
void TestCompanyInfo::mainWindowOpensTheWindow() {
    MainWindowFixture f([](Database &dm) {
        QVERIFY(dm.ExecuteSQL("update SysInfo set F_Code = '辛公司'"));
    });
    // onModalWindow sets this flag when the window appears, so it stays false if the action shows
    // nothing.
    bool opened = false;
    QString shown;
    onModalWindow("FrmUserInfo", [&shown](QWidget *window) {
        shown = window->findChild<QLineEdit *>("edtCode")->text();
        window->findChild<QPushButton *>("BitBtn4")->click();
    }, &opened);
    f.window->findChild<QAction *>("Action101")->trigger();
    QVERIFY(opened);
    QCOMPARE(shown, QStringLiteral("辛公司"));
}

QTEST_MAIN(TestCompanyInfo)
#include "tst_companyinfo.moc"
