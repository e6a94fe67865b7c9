// The pictures page of the main window and the picture window: thumbnails in row order, a
// missing and a damaged file, the picture commands with their messages, and the window's zoom,
// keys, loading, export and clearing.
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "core/app/AppPaths.h"
#include "core/data/RecordSet.h"
#include "core/register/PictureStore.h"
#include "gui/register/MainWindow.h"
#include "gui/register/PicturePage.h"
#include "gui/register/PictureWindow.h"
#include "gui/widgets/DataGrid.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlRecord>
#include <QTest>

namespace {

// Resolves a file name under the test data folder's "pictures/" directory, so every test uses the
// same fixture images.
QString picture(const QString &name) { return TestDataPath(QStringLiteral("pictures/") + name); }

// Message template for a picture that cannot be decoded, where %1 is the file path; the page adds
// a delete question after it, and the picture window shows it alone as an error.
constexpr const char *Damaged = "读取文件：%1时发生错误！\n该文件不是标准格式的文件，或者该文件已经被损坏！";

// Items 1 "A100" and 2 "B200"; A100 has the pictures "one" (PNG), "two" (JPEG) and "three"
// (GIF), B200 has none.
void seedItems(Database &dm) {
    // Inserts the two items first, so their F_IDs exist before pictures are attached to them.
    QVERIFY(InsertItem(dm, {{"F_code", "A100"}, {"F_name", "车床"}}));
    QVERIFY(InsertItem(dm, {{"F_code", "B200"}, {"F_name", "铣床"}}));
    // Sets each row's F_cltID to its own F_ID.
    QVERIFY(dm.ExecuteSQL("update Sets set F_cltID = F_ID"));
    // All three pictures go to A100 in this order, and that order (by F_ID) is what rowNames and
    // the page's captions are compared against.
    const qint64 a = dm.GetSQLInt(SqlStatement("select F_ID from Sets where F_code = 'A100'"));
    QVERIFY(AddPicture(dm, a, picture("hopper.png"), "one"));
    QVERIFY(AddPicture(dm, a, picture("Landscape_6.jpg"), "two"));
    QVERIFY(AddPicture(dm, a, picture("hopper.gif"), "three"));
}

// Main window fixture seeded by seedItems unless another seed is passed. Its helpers find the
// page's widgets by object name and read t_imageREC directly, so tests can check both the view and
// the stored rows after each command.
struct PictureFixture : MainWindowFixture {
    explicit PictureFixture(const std::function<void(Database &)> &seed = seedItems)
        : MainWindowFixture(seed) {}

    // ListView2 is the thumbnail list of the pictures page.
    QListWidget *view() { return window->findChild<QListWidget *>("ListView2"); }
    PicturePage *page() { return window->findChild<PicturePage *>("PicturePage"); }
    QAction *action(const char *name) { return window->action(name); }

    // Bound parameter, so the code is never spliced into the statement text.
    qint64 itemId(const QString &code) {
        return env.dm().GetSQLInt(SqlStatement("select F_ID from Sets where F_code = ?", {code}));
    }

    void showItem(const QString &code) {
        // locate returns a negative row when no item has the code, and moving the current record
        // is what makes the page show that item's pictures.
        QVERIFY(window->QryMain().locate("F_code", code) >= 0);
    }

    // Selects the pictures page and waits for its thumbnails.
    void showPictures() {
        // Row 1 of ListView1 selects the pictures page; thumbnails are built while events are
        // processed, so QTRY_VERIFY polls isBuilding until it turns false.
        window->findChild<QListWidget *>("ListView1")->setCurrentRow(1);
        QTRY_VERIFY(!page()->isBuilding());
    }

    QStringList captions() {
        QStringList all;
        for (int i = 0; i < view()->count(); ++i)
            all << view()->item(i)->text();
        return all;
    }

    // Renders the icon at 80x80 and tests the centre pixel: an item whose file is missing or
    // unreadable has a null or fully transparent icon, so hasThumbnail returns false for it.
    bool hasThumbnail(int index) {
        const QImage shown = view()->item(index)->icon().pixmap(80, 80).toImage();
        return !shown.isNull() && shown.pixelColor(40, 40).alpha() > 0;
    }

    // Exactly one item must carry the caption; a duplicate or missing caption fails the check with
    // the caption as message.
    void select(const QString &caption) {
        const auto found = view()->findItems(caption, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(caption));
        view()->setCurrentItem(found.first());
    }

    // Names in F_ID order, which is insertion order; a failed read yields an empty list through
    // value_or rather than an error.
    QStringList rowNames(const QString &code) {
        QStringList names;
        const auto records = env.dm().ReadRecords(
            SqlStatement("select F_fileName from t_imageREC where F_mainID = ? order by F_ID",
                         {itemId(code)}));
        for (const QSqlRecord &record : records.value_or(QList<QSqlRecord>()))
            names << record.value(0).toString();
        return names;
    }

    // Looks up by file name alone, so it assumes only one row holds that name.
    QString pathOf(const QString &name) {
        return env.dm().GetSQLValue(
            SqlStatement("select F_imagePath from t_imageREC where F_fileName = ?", {name}));
    }
};

// Types `text` into the value prompt and confirms; true when the prompt closed.
bool answerPrompt(QDialog *dialog, const QString &text) {
    // The prompt stays open when the name is refused, so a false return means the dialog rejected
    // the text and is still waiting.
    auto *edit = dialog->findChild<QLineEdit *>("edtCurValue");
    edit->setText(text);
    dialog->findChild<QPushButton *>("Button1")->click();
    return !dialog->isVisible();
}

} // namespace

class TestPicturePage : public QObject {
    Q_OBJECT
private slots:
    void thumbnailsFollowTheRowsAndSkipAMissingFile();
    void damagedFileIsOfferedForDeletion_data();
    void damagedFileIsOfferedForDeletion();
    void addAsksForASafeFreeName();
    void addWithoutAnItem();
    void commandsSayWhatIsMissing();
    void renameAndDeleteFromThePage();
    void refusedRenameSaysWhyAndKeepsTheFile();
    void editReplacesTheFile();
    void clearedPictureIsDeletedAfterAQuestion_data();
    void clearedPictureIsDeletedAfterAQuestion();

    void zoomLimitsAndPercentages();
    void keysAndLoading();
    void exportsJpegAndBmp();
};

// File "two" is removed before the page is shown. Its row still gets a caption in its place, only
// its icon stays empty, and a missing file raises no message at all.
void TestPicturePage::thumbnailsFollowTheRowsAndSkipAMissingFile() {
    PictureFixture f;
    QVERIFY(QFile::remove(f.pathOf("two")));
    f.showItem("A100");
    f.showPictures();
    QCOMPARE(f.captions(), (QStringList{"one", "two", "three"}));
    QVERIFY(f.hasThumbnail(0));
    QVERIFY(!f.hasThumbnail(1));
    QVERIFY(f.hasThumbnail(2));
    QVERIFY(f.env.dialogs().messages.isEmpty());
    QCOMPARE(f.view()->iconSize(), QSize(80, 80));

    // Another item shows its own pictures: none.
    f.showItem("B200");
    // Changing the current item rebuilds the page, so the test waits again before counting.
    QTRY_VERIFY(!f.page()->isBuilding());
    QCOMPARE(f.view()->count(), 0);
}

void TestPicturePage::damagedFileIsOfferedForDeletion_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(MessYes);
    QTest::newRow("no") << int(MessNo);
}

void TestPicturePage::damagedFileIsOfferedForDeletion() {
    // The answer is queued before the page is shown because the question is asked while the
    // thumbnails are being built.
    QFETCH(int, answer);
    PictureFixture f;
    const QString damaged = f.pathOf("two");
    // Overwrites file "two" with 14 bytes that the image reader cannot decode, so it is damaged
    // rather than missing.
    QVERIFY(WriteJunkFile(damaged, QByteArray("\xFF\xD8\xFF\xE0 cut short", 14)));
    f.env.dialogs().answers << answer;
    f.showItem("A100");
    f.showPictures();
    // The expected question is the damaged-file text with the real path substituted, followed by
    // the delete question on a new line.
    const QString question = QString::fromUtf8(Damaged).arg(damaged) +
                             QStringLiteral("\n是否删除当前图片文件?");
    QVERIFY(f.env.dialogs().wasShown(question, MessQuestion));
    QCOMPARE(f.env.dialogs().messages.size(), 1);
    // Yes removes both the row and the file; No keeps both, and the caption still appears without
    // a picture.
    if (answer == MessYes) {
        QCOMPARE(f.captions(), (QStringList{"one", "three"}));
        QCOMPARE(f.rowNames("A100"), (QStringList{"one", "three"}));
        QVERIFY(!QFileInfo::exists(damaged));
    } else {
        QCOMPARE(f.captions(), (QStringList{"one", "two", "three"}));
        QCOMPARE(f.rowNames("A100"), (QStringList{"one", "two", "three"}));
        QVERIFY(QFileInfo::exists(damaged));
    }
    // In either case the pictures around the damaged one still load their thumbnails.
    QVERIFY(f.hasThumbnail(0));
    QVERIFY(f.hasThumbnail(f.view()->count() - 1));
}

void TestPicturePage::addAsksForASafeFreeName() {
    PictureFixture f;
    f.showItem("B200");
    f.showPictures();
    // Queued answer for the file dialog that Action901 opens first.
    f.env.dialogs().fileNames << picture("Landscape_1.jpg");
    bool promptSeen = false;
    onModalDialog([&](QDialog *dialog) {
        promptSeen = true;
        QCOMPARE(dialog->objectName(), QStringLiteral("DLGeditCurList"));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("提示 "));
        QCOMPARE(dialog->findChild<QLabel *>("Label1")->text(), QStringLiteral("请输入图片的名称："));
        // The prompt is prefilled with the chosen file's base name, with no extension.
        QCOMPARE(dialog->findChild<QLineEdit *>("edtCurValue")->text(),
                 QStringLiteral("Landscape_1"));
        // A name with path separators is refused with a message, and the prompt stays open for
        // another try.
        QVERIFY(!answerPrompt(dialog, "../../outside"));
        QVERIFY(f.env.dialogs().messages.last().text.contains("不能用作文件名"));
        // "one" is accepted although A100 already has a picture of that name, since the check is
        // per item.
        QVERIFY(answerPrompt(dialog, "one"));
    });
    f.action("Action901")->trigger();
    QVERIFY(promptSeen);
    QTRY_VERIFY(!f.page()->isBuilding());
    // Item A100 has a picture "one" too; B200's is a file of its own.
    QCOMPARE(f.rowNames("B200"), QStringList{"one"});
    // Four files: A100's three plus the new one for B200, so B200's "one" did not overwrite A100's
    // file.
    const QStringList files = QDir(AppPaths::imagesFolder()).entryList(QDir::Files);
    QCOMPARE(files.size(), 4);
    QCOMPARE(f.captions(), QStringList{"one"});
    QVERIFY(f.hasThumbnail(0));

    // The same name again is refused in the prompt, with the extension the file would get.
    f.env.dialogs().fileNames << picture("Portrait_1.jpg");
    onModalDialog([&](QDialog *dialog) {
        // B200 now has "one", so the same name is refused and the exact existing-name message is
        // shown; reject then cancels the add without a new row.
        QVERIFY(!answerPrompt(dialog, "one"));
        QCOMPARE(f.env.dialogs().messages.last().text,
                 QStringLiteral("当前文件名已经存在，请更换图片名！"));
        dialog->reject();
    });
    f.action("Action901")->trigger();
    QCOMPARE(f.rowNames("B200"), QStringList{"one"});
    // unexpected collects dialogs that no queued answer covered, so it must stay empty.
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

void TestPicturePage::addWithoutAnItem() {
    // Empty seed, so no item is current; the add command stops at an info message before any name
    // prompt, which leaves askedTitles empty.
    PictureFixture f([](Database &) {});
    f.showPictures();
    f.action("Action901")->trigger();
    QVERIFY(f.env.dialogs().wasShown("请先选择要增加配件信息的设备！", MessInfo));
    QVERIFY(f.env.dialogs().askedTitles.isEmpty());
}

void TestPicturePage::commandsSayWhatIsMissing() {
    PictureFixture f;
    f.showItem("B200");
    f.showPictures();
    // B200 has no pictures, so each command reports an empty table as an error.
    const QList<std::pair<const char *, const char *>> empty = {
        {"Action902", "此表为空，没有配件图片需要修改！"},
        {"Action903", "此表为空，没有图片信息记录需要删除！"},
        {"Action907", "此表为空，没有配件图片名称需要修改！"}};
    for (const auto &[name, message] : empty) {
        f.action(name)->trigger();
        QVERIFY2(f.env.dialogs().wasShown(QString::fromUtf8(message), MessError), name);
    }
    f.showItem("A100");
    QTRY_VERIFY(!f.page()->isBuilding());
    // Clearing the selection and the current item together leaves no picture chosen even though
    // A100 has three.
    f.view()->clearSelection();
    f.view()->setCurrentItem(nullptr);
    // With pictures present but none chosen, each command asks for a choice at info level instead.
    const QList<std::pair<const char *, const char *>> unselected = {
        {"Action902", "没有图片选择，请选择需要修改的配件图片！"},
        {"Action903", "没有图片选择，请选择需要删除的配件图片！"},
        {"Action907", "没有图片选择，请选择需要更名的配件图片！"}};
    for (const auto &[name, message] : unselected) {
        f.action(name)->trigger();
        QVERIFY2(f.env.dialogs().wasShown(QString::fromUtf8(message), MessInfo), name);
    }
    // None of these refusals deleted a row.
    QCOMPARE(f.rowNames("A100").size(), 3);
}

// With the middle file missing, the pictures after it still rename and delete their own rows.
void TestPicturePage::renameAndDeleteFromThePage() {
    PictureFixture f;
    QVERIFY(QFile::remove(f.pathOf("two")));
    const QString threeFile = f.pathOf("three");
    f.showItem("A100");
    f.showPictures();

    f.select("three");
    onModalDialog([](QDialog *dialog) {
        QCOMPARE(dialog->findChild<QLineEdit *>("edtCurValue")->text(), QStringLiteral("three"));
        QVERIFY(answerPrompt(dialog, "三号"));
    });
    // Renaming changes the row and also renames the file on disk, keeping the original ".gif"
    // extension.
    f.action("Action907")->trigger();
    QCOMPARE(f.rowNames("A100"), (QStringList{"one", "two", "三号"}));
    QCOMPARE(f.captions(), (QStringList{"one", "two", "三号"}));
    QVERIFY(!QFileInfo::exists(threeFile));
    QVERIFY(QFileInfo::exists(f.pathOf("三号")));
    QVERIFY(f.pathOf("三号").endsWith("三号.gif"));

    f.select("三号");
    const QString renamedFile = f.pathOf("三号");
    // Two answers for two deletes: the first, No, keeps all three rows; the second, Yes, removes
    // the row and its file.
    f.env.dialogs().answers << MessNo << MessYes;
    f.action("Action903")->trigger();
    QVERIFY(f.env.dialogs().wasShown("真的要删除当前图片 “三号”吗？", MessQuestion));
    QCOMPARE(f.rowNames("A100").size(), 3);
    f.action("Action903")->trigger();
    QCOMPARE(f.rowNames("A100"), (QStringList{"one", "two"}));
    QCOMPARE(f.captions(), (QStringList{"one", "two"}));
    QVERIFY(!QFileInfo::exists(renamedFile));

    // The row whose file is missing goes as well.
    f.select("two");
    f.env.dialogs().answers << MessYes;
    f.action("Action903")->trigger();
    QCOMPARE(f.rowNames("A100"), QStringList{"one"});
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

// Another user's change, and a database that refuses the row, leave the file under its name;
// the refusal names its cause on a second line.
void TestPicturePage::refusedRenameSaysWhyAndKeepsTheFile() {
    PictureFixture f;
    const QString file = f.pathOf("one");
    f.showItem("A100");
    f.showPictures();
    const auto rename = [&f](const QString &name) {
        f.select("one");
        onModalDialog([name](QDialog *dialog) { QVERIFY(answerPrompt(dialog, name)); });
        f.action("Action907")->trigger();
    };
    // Raises every row's F_stamp, so the page's copy is stale and the rename fails the stamp check
    // with the other-operator warning.
    QVERIFY(f.env.dm().ExecuteSQL("update t_imageREC set F_stamp = F_stamp + 1"));
    rename("甲");
    QVERIFY(f.env.dialogs().wasShown("该图片资料已被其他操作员修改，请重新打开后再修改。",
                                     MessWarning));
    QCOMPARE(f.rowNames("A100"), (QStringList{"one", "two", "three"}));
    QCOMPARE(f.captions(), (QStringList{"one", "two", "three"}));
    QVERIFY(QFileInfo::exists(file));

    // Leaving and returning reloads the rows with their current stamps, so the next rename gets
    // past the stamp check.
    f.showItem("B200");
    f.showItem("A100"); // read again
    QTRY_VERIFY(!f.page()->isBuilding());
    // This trigger aborts any update on t_imageREC with a CHECK-constraint text; the window turns
    // it into the reason line shown on the error below.
    QVERIFY(f.env.dm().ExecuteSQL(
        "create trigger too_long before update on t_imageREC begin "
        "select raise(abort, 'CHECK constraint failed: length(F_imagePath) <= 255'); end"));
    rename("乙");
    QVERIFY(f.env.dialogs().wasShown(
        "保存失败，请检测数据库连接！\n原因：“图片文件路径”的内容太长，最多 255 个字。", MessError));
    QCOMPARE(f.rowNames("A100"), (QStringList{"one", "two", "three"}));
    QVERIFY(QFileInfo::exists(file));
    // Still three files, so no renamed copy is left behind after the refusal.
    QCOMPARE(QDir(AppPaths::imagesFolder()).entryList(QDir::Files).size(), 3);
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

void TestPicturePage::editReplacesTheFile() {
    PictureFixture f;
    const QString oldFile = f.pathOf("one");
    f.showItem("A100");
    f.showPictures();
    f.select("one");
    f.env.dialogs().fileNames << picture("Portrait_1.jpg");
    bool opened = false;
    // The picture window is modal; the handler loads the queued Portrait_1.jpg with ActAdd and
    // stores it with ActSave.
    onModalWindow(
        "frmImageDisp",
        [](QWidget *window) {
            window->findChild<QAction *>("ActAdd")->trigger();
            window->findChild<QAction *>("ActSave")->trigger();
        },
        &opened);
    // A double-click on the current thumbnail opens the picture window for that picture.
    emit f.view()->itemDoubleClicked(f.view()->currentItem());
    QVERIFY(opened);
    QTRY_VERIFY(!f.page()->isBuilding());
    QCOMPARE(f.rowNames("A100"), (QStringList{"one", "two", "three"}));
    const QString newFile = f.pathOf("one");
    // The new path ends in "_one.jpg", so the extension follows the replacement picture; the old
    // file is removed and the new one has the replacement's 1200x1800 size.
    QVERIFY(newFile.endsWith("_one.jpg"));
    QVERIFY(!QFileInfo::exists(oldFile));
    QCOMPARE(QImageReader(newFile).size(), QSize(1200, 1800));
    // The edited picture stays current at row 0 after the rebuild.
    QCOMPARE(f.view()->currentRow(), 0);
    QVERIFY(f.hasThumbnail(0));
}

void TestPicturePage::clearedPictureIsDeletedAfterAQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(MessYes);
    QTest::newRow("no") << int(MessNo);
}

void TestPicturePage::clearedPictureIsDeletedAfterAQuestion() {
    QFETCH(int, answer);
    PictureFixture f;
    const QString file = f.pathOf("two");
    f.showItem("A100");
    f.showPictures();
    f.select("two");
    // The answer is for the question asked after the cleared picture is saved.
    f.env.dialogs().answers << answer;
    bool opened = false;
    onModalWindow(
        "frmImageDisp",
        [](QWidget *window) {
            window->findChild<QAction *>("ActClear")->trigger();
            window->findChild<QAction *>("ActSave")->trigger();
        },
        &opened);
    // Action902 opens the same picture window as a double-click.
    f.action("Action902")->trigger();
    QVERIFY(opened);
    QVERIFY(f.env.dialogs().wasShown("图片已被清空，是否删除当前图片“two”？", MessQuestion));
    QTRY_VERIFY(!f.page()->isBuilding());
    if (answer == MessYes) {
        QCOMPARE(f.rowNames("A100"), (QStringList{"one", "three"}));
        QVERIFY(!QFileInfo::exists(file));
    } else {
        QCOMPARE(f.rowNames("A100"), (QStringList{"one", "two", "three"}));
        // On No, the row keeps its original path and the file stays on disk.
        QCOMPARE(f.pathOf("two"), file);
        QVERIFY(QFileInfo::exists(file));
    }
}

// From the actual size six steps of 放大 reach 1000% and fourteen of 缩小 from there 5%, each
// limit disabling its command and each step away from it enabling the other.
void TestPicturePage::zoomLimitsAndPercentages() {
    // The window works without a database; TestEnv still supplies the dialog answers.
    TestEnv env(TestEnv::WithoutDatabase);
    PictureWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("frmImageDisp"));
    QCOMPARE(window.windowTitle(), QStringLiteral("图像显示"));
    QVERIFY(window.loadFile(picture("hopper.png")));
    auto *panel = window.findChild<QWidget *>("Panel1");
    QAction *zoomIn = window.findChild<QAction *>("ActMax");
    QAction *zoomOut = window.findChild<QAction *>("ActMin");
    // Level 9 is 100%. Status field 3 shows the percentage, field 2 the picture's width x height,
    // and the panel takes the scaled size.
    QCOMPARE(window.zoomLevel(), 9);
    QCOMPARE(window.statusText(3), QStringLiteral("100%"));
    QCOMPARE(window.statusText(2), QStringLiteral("128x128"));
    QCOMPARE(panel->size(), QSize(128, 128));
    for (int step = 0; step < 6; ++step) {
        QVERIFY(zoomIn->isEnabled());
        zoomIn->trigger();
    }
    QCOMPARE(window.zoomLevel(), 15);
    QCOMPARE(window.statusText(3), QStringLiteral("1000%"));
    // 128 x 10 = 1280 at level 15.
    QCOMPARE(panel->size(), QSize(1280, 1280));
    QVERIFY(!zoomIn->isEnabled());
    // Percent shown after each step down from 1000%, ending at level 1.
    const QStringList expected = {"700%", "500%", "300%", "200%", "150%", "100%", "70%",
                                  "50%",  "30%",  "20%",  "15%",  "10%",  "7%",   "5%"};
    for (const QString &percent : expected) {
        QVERIFY(zoomOut->isEnabled());
        zoomOut->trigger();
        QCOMPARE(window.statusText(3), percent);
        QVERIFY(zoomIn->isEnabled());
    }
    QCOMPARE(window.zoomLevel(), 1);
    QVERIFY(!zoomOut->isEnabled());
    // 128 x 0.05 = 6.4, truncated.
    QCOMPARE(panel->size(), QSize(6, 6));
    // One step up from the lower limit enables zoom out again.
    zoomIn->trigger();
    QCOMPARE(window.statusText(3), QStringLiteral("7%"));
    QVERIFY(zoomOut->isEnabled());
}

void TestPicturePage::keysAndLoading() {
    TestEnv env(TestEnv::WithoutDatabase);
    PictureWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A photo stored on its side is shown upright.
    QVERIFY(window.loadFile(picture("Portrait_6.jpg")));
    // The size is reported upright, 1200x1800, and field 1 holds the path with native separators.
    QCOMPARE(window.statusText(2), QStringLiteral("1200x1800"));
    QCOMPARE(window.statusText(1), QDir::toNativeSeparators(picture("Portrait_6.jpg")));
    auto *box = window.findChild<QWidget *>("ScrollBox1");
    // After each ActMin (level 8), each of the three keys returns to 100%, level 9.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Slash}) {
        window.findChild<QAction *>("ActMin")->trigger();
        QCOMPARE(window.zoomLevel(), 8);
        QTest::keyClick(box, key);
        QCOMPARE(window.zoomLevel(), 9);
    }
    auto *vertical = window.findChild<QScrollArea *>("ScrollBox1")->verticalScrollBar();
    // At 100% the 1200x1800 picture is larger than the scroll box, so PageDown scrolls and PageUp
    // returns to the top.
    QTest::keyClick(box, Qt::Key_PageDown);
    QVERIFY(vertical->value() > 0);
    QTest::keyClick(box, Qt::Key_PageUp);
    QCOMPARE(vertical->value(), 0);

    // A damaged file is reported and the picture stays.
    env.dialogs().fileNames << picture("truncated_jpeg.jpg");
    window.findChild<QAction *>("ActAdd")->trigger();
    // A damaged file shows the template with its path as an error, and the previous picture, size
    // and path are kept.
    QVERIFY(env.dialogs().wasShown(QString::fromUtf8(Damaged).arg(picture("truncated_jpeg.jpg")),
                                   MessError));
    QCOMPARE(window.statusText(2), QStringLiteral("1200x1800"));
    QCOMPARE(window.currentPath(), picture("Portrait_6.jpg"));
    // PNG and GIF open.
    env.dialogs().fileNames << picture("hopper.gif");
    window.findChild<QAction *>("ActAdd")->trigger();
    QCOMPARE(window.currentPath(), picture("hopper.gif"));
    QCOMPARE(window.statusText(2), QStringLiteral("128x128"));

    // Full screen hides the toolbar; Escape restores the normal view with the window still shown.
    window.findChild<QAction *>("ActFull")->trigger();
    QVERIFY(window.isFullScreenView());
    QVERIFY(!window.findChild<QWidget *>("ToolBar1")->isVisible());
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!window.isFullScreenView());
    QVERIFY(window.isVisible());
    QVERIFY(window.findChild<QWidget *>("ToolBar1")->isVisible());

    // Clearing empties the path and reports size 0x0.
    window.findChild<QAction *>("ActClear")->trigger();
    QVERIFY(window.currentPath().isEmpty());
    QCOMPARE(window.statusText(2), QStringLiteral("0x0"));
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

void TestPicturePage::exportsJpegAndBmp() {
    TestEnv env(TestEnv::WithoutDatabase);
    PictureWindow window;
    QVERIFY(window.loadFile(picture("hopper.png")));
    // One file name is queued for each export, used in order.
    env.dialogs().fileNames << env.path("out.jpeg") << env.path("out.bmp") << env.path("out.gif");
    QAction *exportAction = window.findChild<QAction *>("ActExport");
    exportAction->trigger();
    // The ".jpeg" name is written as "out.jpg", in JPEG format at the picture's 128x128.
    QCOMPARE(QImageReader(env.path("out.jpg")).format(), QByteArray("jpeg"));
    QCOMPARE(QImageReader(env.path("out.jpg")).size(), QSize(128, 128));
    exportAction->trigger();
    QCOMPARE(QImageReader(env.path("out.bmp")).format(), QByteArray("bmp"));
    exportAction->trigger();
    // GIF output depends on whether this Qt build can write GIF: it is written when it can,
    // otherwise a warning suggests JPEG or BMP.
    if (QImageWriter::supportedImageFormats().contains("gif"))
        QCOMPARE(QImageReader(env.path("out.gif")).format(), QByteArray("gif"));
    else
        QVERIFY(env.dialogs().wasShown(
            "本系统不能写入 GIF 格式的图片，请输出为 JPEG 或 BMP 格式。", MessWarning));

    // With no picture loaded, export only reports that there is nothing to write.
    window.clearPicture();
    exportAction->trigger();
    QVERIFY(env.dialogs().wasShown("没有可以输出的图片。", MessInfo));
    QVERIFY(env.dialogs().unexpected.isEmpty());
}

QTEST_MAIN(TestPicturePage)
#include "tst_picturepage.moc"
