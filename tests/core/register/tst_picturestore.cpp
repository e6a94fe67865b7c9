// The picture store: files and rows kept in step through add, replace, rename and delete; files
// named per item; names that would leave the images folder; and nothing written when the file
// or the database refuses.
#include "TestEnv.h"
#include "core/app/AppPaths.h"
#include "core/data/Database.h"
#include "core/register/PictureStore.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTest>

namespace {

QString picture(const QString &name) { return TestDataPath(QStringLiteral("pictures/") + name); }

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<PictureRecord> rows(Database &dm) {
    QList<PictureRecord> all;
    const auto records = dm.ReadRecords(SqlStatement("select * from t_imageREC order by F_ID"));
    for (const QSqlRecord &record : records.value_or(QList<QSqlRecord>())) {
        PictureRecord row;
        row.id = record.value("F_ID").toLongLong();
        row.itemId = record.value("F_mainID").toLongLong();
        row.name = record.value("F_fileName").toString();
        row.path = record.value("F_imagePath").toString();
        row.extension = record.value("F_fileExt").toString();
        row.stamp = record.value("F_stamp").toLongLong();
        all << row;
    }
    return all;
}

QStringList imageFiles() {
    return QDir(AppPaths::imagesFolder())
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Everything below the test's folder, so that a file written outside images/ shows too.
QStringList allFiles(const QString &folder) {
    QStringList files;
    const QDir root(folder);
    for (const QFileInfo &info :
         root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            files << allFiles(info.filePath());
        else
            files << info.filePath();
    }
    return files;
}

bool refuseWritesTo(Database &dm, const char *event) {
    return dm.ExecuteSQL(SqlStatement(
        QStringLiteral("create trigger refuse_%1 before %1 on t_imageREC begin "
                       "select raise(abort, 'refused by the test'); end")
            .arg(QLatin1String(event))));
}

} // namespace

class TestPictureStore : public QObject {
    Q_OBJECT
private slots:
    void addCopiesTheFileAndWritesItsRow();
    void sameNameOnTwoItemsKeepsTwoFiles();
    void refusesUnsafeNames_data();
    void refusesUnsafeNames();
    void failedCopyWritesNoRow();
    void refusedRowLeavesNoFile();
    void existingFileIsReplacedOnlyWhenAsked();
    void renameMovesFileAndRow();
    void renameRefusals();
    void replaceTakesTheNewFileUnderTheSameName();
    void replaceAfterAnotherUsersChangeWritesNothing();
    void deleteRemovesFileAndRow();
    void refusedDeleteKeepsTheFile();
    void sharedLegacyFileStaysForTheOtherRow();
};

void TestPictureStore::addCopiesTheFileAndWritesItsRow() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 7, picture("hopper.png"), QStringLiteral("  O'Brien's 100% 泵 ")));
    const QList<PictureRecord> all = rows(env.dm());
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].itemId, 7);
    QCOMPARE(all[0].name, QStringLiteral("O'Brien's 100% 泵"));
    QCOMPARE(all[0].extension, QStringLiteral(".png"));
    QCOMPARE(all[0].path, PictureFilePath(7, QStringLiteral("O'Brien's 100% 泵"), ".png"));
    QVERIFY(all[0].path.startsWith(AppPaths::imagesFolder()));
    QCOMPARE(contents(all[0].path), contents(picture("hopper.png")));
}

// Named by the display name alone, the second item's picture would overwrite the first's and
// deleting either would delete both.
void TestPictureStore::sameNameOnTwoItemsKeepsTwoFiles() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 1, picture("hopper.png"), QStringLiteral("pump")));
    QVERIFY(AddPicture(env.dm(), 2, picture("hopper.gif"), QStringLiteral("pump")));
    const QList<PictureRecord> all = rows(env.dm());
    QCOMPARE(all.size(), 2);
    QVERIFY(all[0].path != all[1].path);
    QCOMPARE(imageFiles().size(), 2);
    QVERIFY(DeletePicture(env.dm(), all[0]));
    QCOMPARE(contents(all[1].path), contents(picture("hopper.gif")));
    QCOMPARE(rows(env.dm()).size(), 1);
    // A second picture of one item under a name it has is refused, as a file of that
    // extension; another extension makes another file.
    QCOMPARE(AddPicture(env.dm(), 2, picture("hopper.gif"), QStringLiteral("pump")).outcome,
             PictureChange::FileExists);
    QVERIFY(AddPicture(env.dm(), 2, picture("hopper.png"), QStringLiteral("pump")));
}

void TestPictureStore::refusesUnsafeNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../../escape";
    QTest::newRow("dots only") << "..";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("colon") << "c:x";
    QTest::newRow("quote") << "say \"hi\"";
    QTest::newRow("star and question") << "a*?";
    QTest::newRow("angle and pipe") << "<a|b>";
    QTest::newRow("control character") << "tab\there";
    QTest::newRow("hidden file") << ".hidden";
    QTest::newRow("trailing dot") << "pump.";
    QTest::newRow("over-long") << QString(51, QChar(u'泵'));
}

void TestPictureStore::refusesUnsafeNames() {
    QFETCH(QString, name);
    TestEnv env;
    const QStringList before = allFiles(env.folder());
    const PictureChange added = AddPicture(env.dm(), 3, picture("hopper.png"), name);
    QCOMPARE(added.outcome, PictureChange::UnsafeName);
    QVERIFY(!added.cause.isEmpty());
    QVERIFY(!PictureNameProblem(name).isEmpty());
    QCOMPARE(rows(env.dm()).size(), 0);
    QCOMPARE(allFiles(env.folder()), before);
}

void TestPictureStore::failedCopyWritesNoRow() {
    TestEnv env;
    // A folder where the file would go: the copy cannot be written.
    QVERIFY(QDir().mkpath(PictureFilePath(4, "pump", ".png")));
    const PictureChange blocked =
        AddPicture(env.dm(), 4, picture("hopper.png"), QStringLiteral("pump"), true);
    QCOMPARE(blocked.outcome, PictureChange::FileFailed);
    QVERIFY(!blocked.cause.isEmpty());
    // A source that is not there.
    QCOMPARE(AddPicture(env.dm(), 4, env.path("none.png"), QStringLiteral("other")).outcome,
             PictureChange::FileFailed);
    QCOMPARE(rows(env.dm()).size(), 0);
    // No images folder can be made where a file of that name is.
    QVERIFY(QDir(AppPaths::imagesFolder()).removeRecursively());
    QVERIFY(WriteJunkFile(env.path("images"), "in the way"));
    QCOMPARE(AddPicture(env.dm(), 4, picture("hopper.png"), QStringLiteral("pump")).outcome,
             PictureChange::FileFailed);
    QCOMPARE(rows(env.dm()).size(), 0);
}

void TestPictureStore::refusedRowLeavesNoFile() {
    TestEnv env;
    QVERIFY(refuseWritesTo(env.dm(), "insert"));
    QCOMPARE(AddPicture(env.dm(), 5, picture("hopper.png"), QStringLiteral("pump")).outcome,
             PictureChange::Refused);
    QVERIFY(imageFiles().isEmpty());
}

void TestPictureStore::existingFileIsReplacedOnlyWhenAsked() {
    TestEnv env;
    const QString target = PictureFilePath(6, "pump", ".png");
    QVERIFY(QDir().mkpath(AppPaths::imagesFolder()));
    QVERIFY(WriteJunkFile(target, "older picture"));
    QCOMPARE(AddPicture(env.dm(), 6, picture("hopper.png"), QStringLiteral("pump")).outcome,
             PictureChange::FileExists);
    QCOMPARE(contents(target), QByteArray("older picture"));
    QCOMPARE(rows(env.dm()).size(), 0);
    QVERIFY(AddPicture(env.dm(), 6, picture("hopper.png"), QStringLiteral("pump"), true));
    QCOMPARE(contents(target), contents(picture("hopper.png")));
    QCOMPARE(rows(env.dm()).size(), 1);
}

void TestPictureStore::renameMovesFileAndRow() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 8, picture("hopper.png"), QStringLiteral("pump")));
    const PictureRecord before = rows(env.dm()).first();
    QVERIFY(RenamePicture(env.dm(), before, QStringLiteral(" 新泵 ")));
    const PictureRecord after = rows(env.dm()).first();
    QCOMPARE(after.name, QStringLiteral("新泵"));
    QCOMPARE(after.path, PictureFilePath(8, QStringLiteral("新泵"), ".png"));
    QCOMPARE(after.stamp, before.stamp + 1);
    QVERIFY(!QFileInfo::exists(before.path));
    QCOMPARE(contents(after.path), contents(picture("hopper.png")));
    // The same name in other letters, or none, changes nothing.
    QCOMPARE(RenamePicture(env.dm(), after, QStringLiteral("新泵")).outcome,
             PictureChange::Unchanged);
    QCOMPARE(RenamePicture(env.dm(), after, QStringLiteral("  ")).outcome,
             PictureChange::Unchanged);
}

void TestPictureStore::renameRefusals() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 9, picture("hopper.png"), QStringLiteral("a")));
    QVERIFY(AddPicture(env.dm(), 9, picture("hopper.gif"), QStringLiteral("b")));
    QVERIFY(AddPicture(env.dm(), 9, picture("hopper.png"), QStringLiteral("c")));
    const QList<PictureRecord> all = rows(env.dm());
    const QStringList filesBefore = imageFiles();

    // "c" is taken by the same item's file with the same extension.
    QCOMPARE(RenamePicture(env.dm(), all[0], QStringLiteral("c")).outcome,
             PictureChange::FileExists);
    QCOMPARE(RenamePicture(env.dm(), all[0], QStringLiteral("../b")).outcome,
             PictureChange::UnsafeName);
    // Changed by another user since it was read: the file keeps its name too.
    QVERIFY(env.dm().ExecuteSQL(SqlStatement("update t_imageREC set F_stamp = F_stamp + 1 "
                                             "where F_ID = ?", {all[1].id})));
    QCOMPARE(RenamePicture(env.dm(), all[1], QStringLiteral("d")).outcome,
             PictureChange::ChangedMeanwhile);
    QCOMPARE(imageFiles(), filesBefore);
    // A file that is gone cannot be renamed; the row stays as it was.
    QVERIFY(QFile::remove(all[2].path));
    QCOMPARE(RenamePicture(env.dm(), all[2], QStringLiteral("e")).outcome,
             PictureChange::FileFailed);
    QCOMPARE(rows(env.dm())[2].name, QStringLiteral("c"));
    // The existence check uses the picture's own extension: "b" is a .gif, so a .png may take it.
    QVERIFY(RenamePicture(env.dm(), all[0], QStringLiteral("b")));
}

void TestPictureStore::replaceTakesTheNewFileUnderTheSameName() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 10, picture("hopper.png"), QStringLiteral("pump")));
    const PictureRecord before = rows(env.dm()).first();
    QVERIFY(ReplacePictureFile(env.dm(), before, picture("Landscape_1.jpg")));
    const PictureRecord after = rows(env.dm()).first();
    QCOMPARE(after.name, QStringLiteral("pump"));
    QCOMPARE(after.extension, QStringLiteral(".jpg"));
    QCOMPARE(after.path, PictureFilePath(10, "pump", ".jpg"));
    QCOMPARE(contents(after.path), contents(picture("Landscape_1.jpg")));
    QVERIFY(!QFileInfo::exists(before.path));
    QCOMPARE(imageFiles().size(), 1);
    // Its own file, in other letters, is no change.
    QCOMPARE(ReplacePictureFile(env.dm(), after, after.path.toUpper()).outcome,
             PictureChange::Unchanged);
}

void TestPictureStore::replaceAfterAnotherUsersChangeWritesNothing() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 11, picture("hopper.png"), QStringLiteral("pump")));
    const PictureRecord read = rows(env.dm()).first();
    QVERIFY(env.dm().ExecuteSQL("update t_imageREC set F_stamp = F_stamp + 1"));
    QCOMPARE(ReplacePictureFile(env.dm(), read, picture("hopper.gif")).outcome,
             PictureChange::ChangedMeanwhile);
    QCOMPARE(imageFiles(), QStringList{QStringLiteral("11_pump.png")});
    QCOMPARE(rows(env.dm()).first().path, read.path);
    QVERIFY(env.dm().ExecuteSQL("delete from t_imageREC"));
    QCOMPARE(ReplacePictureFile(env.dm(), read, picture("hopper.gif")).outcome,
             PictureChange::Gone);
}

void TestPictureStore::deleteRemovesFileAndRow() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 12, picture("hopper.png"), QStringLiteral("pump")));
    QVERIFY(AddPicture(env.dm(), 12, picture("hopper.png"), QStringLiteral("valve")));
    const QList<PictureRecord> all = rows(env.dm());
    QVERIFY(DeletePicture(env.dm(), all[0]));
    QCOMPARE(rows(env.dm()).size(), 1);
    QCOMPARE(imageFiles(), QStringList{QStringLiteral("12_valve.png")});
    // A file that is already gone does not keep the row.
    QVERIFY(QFile::remove(all[1].path));
    QVERIFY(DeletePicture(env.dm(), all[1]));
    QCOMPARE(rows(env.dm()).size(), 0);
}

void TestPictureStore::refusedDeleteKeepsTheFile() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 13, picture("hopper.png"), QStringLiteral("pump")));
    const PictureRecord row = rows(env.dm()).first();
    QVERIFY(refuseWritesTo(env.dm(), "delete"));
    QCOMPARE(DeletePicture(env.dm(), row).outcome, PictureChange::Refused);
    QCOMPARE(rows(env.dm()).size(), 1);
    QCOMPARE(imageFiles(), QStringList{QStringLiteral("13_pump.png")});
    QCOMPARE(contents(row.path), contents(picture("hopper.png")));
}

// Rows from before files were named per item may share a file; deleting one keeps the file
// for the other, and a row naming a file outside the images folder never deletes that file.
void TestPictureStore::sharedLegacyFileStaysForTheOtherRow() {
    TestEnv env;
    QVERIFY(AddPicture(env.dm(), 14, picture("hopper.png"), QStringLiteral("pump")));
    const PictureRecord first = rows(env.dm()).first();
    const QString outside = env.path("outside.png");
    QVERIFY(QFile::copy(picture("hopper.png"), outside));
    QVERIFY(env.dm().ExecuteSQL(SqlStatement(
        "insert into t_imageREC (F_mainID, F_imagePath, F_fileName, F_fileExt) values "
        "(15, ?, 'pump', '.png'), (16, ?, 'elsewhere', '.png')",
        {first.path, outside})));
    QVERIFY(DeletePicture(env.dm(), first));
    QVERIFY(QFileInfo::exists(first.path));
    const QList<PictureRecord> left = rows(env.dm());
    QVERIFY(DeletePicture(env.dm(), left[0]));
    QVERIFY(!QFileInfo::exists(first.path));
    QVERIFY(DeletePicture(env.dm(), left[1]));
    QVERIFY(QFileInfo::exists(outside));
    QCOMPARE(rows(env.dm()).size(), 0);
}

QTEST_MAIN(TestPictureStore)
#include "tst_picturestore.moc"
