// The database file: names in any letter case, text compared without case, widths, flags,
// numbers and dates enforced by the schema, seed rows, and what opening refuses.
#include "TestEnv.h"
#include "core/data/RecordSet.h"
#include "core/schema/Catalogues.h"
#include "core/schema/DatabaseFile.h"
#include "core/schema/Schema.h"
#include "core/app/Passwords.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

class TestSchema : public QObject {
    Q_OBJECT

private:
    // Binds values to the ? placeholders in order and returns the single integer GetSQLInt reads
    // back. With the default empty list, it suits statements that have no placeholders. Every
    // count in these tests goes through this helper.
    static int count(Database &dm, const QString &sql, const QVariantList &values = {}) {
        return dm.GetSQLInt(SqlStatement(sql, values));
    }

private slots:
    void tableNamesIgnoreLetterCase_data();
    void tableNamesIgnoreLetterCase();
    void textComparesWithoutLetterCase();
    void overLongTextIsRefusedAndNothingWritten_data();
    void overLongTextIsRefusedAndNothingWritten();
    void flagsAndNumbersAreNeverNull();
    void datesAreStoredAsText();
    void filtersUseIndexes_data();
    void filtersUseIndexes();
    void seedRows();
    void seededGridLayouts();
    void seededImportMapping();
    void openRefusesWhatIsNotARegister_data();
    void openRefusesWhatIsNotARegister();
    void createRefusesToReplaceAFile();
    void anOlderRegisterIsUpgradedWhenOpened();
    void theContactAddressIsWidenedKeepingTheRow();
};

// Each row gives one spelling to insert through and another to read through, both naming the same
// table. The letter case differs between the two spellings, and the rows cover Sets, t_setREC,
// t_wxREC, SysInfo and Limits.
void TestSchema::tableNamesIgnoreLetterCase_data() {
    QTest::addColumn<QString>("insertTable");
    QTest::addColumn<QString>("readTable");
    QTest::newRow("Sets/SETs") << "Sets" << "SETs";
    QTest::newRow("sets/Sets") << "sets" << "Sets";
    QTest::newRow("t_setREC/T_setREC") << "t_setREC" << "T_setREC";
    QTest::newRow("t_wxREC/t_WXrec") << "T_wxREC" << "t_WXrec";
    QTest::newRow("sysInfo/SysInfo") << "sysInfo" << "SysInfo";
    QTest::newRow("limits/Limits") << "limits" << "Limits";
}

void TestSchema::tableNamesIgnoreLetterCase() {
    QFETCH(QString, insertTable);
    QFETCH(QString, readTable);
    TestEnv env;
    // The count is taken before the insert, through the reading spelling, so seeded rows such as
    // SysInfo's one row or Limits' 36 rows do not upset the comparison.
    const int before = count(env.dm(), "select count(*) from " + readTable);
    // The row gets an explicit F_ID of 1000 so the last query can find exactly that row. The
    // column is written F_ID here and f_id in the read, so column names are tested for letter case
    // as well.
    QVERIFY(env.dm().ExecuteSQL(
        SqlStatement("insert into " + insertTable + " (F_ID) values (1000)", {})));
    // A rise of exactly one, read through the other spelling, shows both spellings reach one table
    // rather than two.
    QCOMPARE(count(env.dm(), "select count(*) from " + readTable), before + 1);
    QCOMPARE(count(env.dm(), "select count(*) from " + readTable + " where f_id = 1000"), 1);
}

void TestSchema::textComparesWithoutLetterCase() {
    TestEnv env;
    Database &dm = env.dm();
    // The seeded operator is stored as 'admin' (seedRows looks it up that way), so finding it by
    // "ADMIN" shows that = ignores letter case on OperList.
    QCOMPARE(count(dm, "select count(*) from OperList where F_Name = ?", {"ADMIN"}), 1);
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into Sets (F_code, F_name) values (?, ?)",
                                       {"a1", "Printer"})));
    // The row was stored with code "a1", so it must be found by "A1".
    QCOMPARE(count(dm, "select count(*) from SETs where F_code = ?", {"A1"}), 1);
    // LIKE also ignores letter case here: "%PRINT%" matches the stored "Printer".
    QCOMPARE(count(dm, "select count(*) from sets where F_name like ?", {"%PRINT%"}), 1);
    // A code that was never stored must count 0, so the case-blind match is not simply matching
    // every row.
    QCOMPARE(count(dm, "select count(*) from sets where F_code = ?", {"A2"}), 0);
}

// Each row names a text column and the most characters it may hold.
void TestSchema::overLongTextIsRefusedAndNothingWritten_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("width");
    QTest::newRow("equipment code") << "Sets" << "F_code" << 50;
    QTest::newRow("department path") << "Sets" << "F_useDept" << 50;
    QTest::newRow("type path") << "Sets" << "F_type" << 255;
    QTest::newRow("repair item name") << "t_wxREC" << "F_SETname" << 50;
    QTest::newRow("contact address") << "SysInfo" << "F_Name" << 255;
    QTest::newRow("stored password") << "OperList" << "F_PassWord" << 255;
}

// Widths count characters, not bytes: a full-width Chinese text of the column's width fits.
void TestSchema::overLongTextIsRefusedAndNothingWritten() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, width);
    TestEnv env;
    Database &dm = env.dm();
    // Table and column names cannot be bound, so arg puts them into the text; only the value is a
    // placeholder.
    const QString insert = QStringLiteral("insert into %1 (%2) values (?)").arg(table, column);
    const QString countRows = QStringLiteral("select count(*) from %1").arg(table);
    const int before = count(dm, countRows);

    // Exactly width characters must be accepted even though each of them takes more than one byte
    // in UTF-8. A byte-based limit would refuse this text.
    QVERIFY(dm.ExecuteSQL(SqlStatement(insert, {QString(width, QChar(0x8BBE))})));
    QCOMPARE(count(dm, countRows), before + 1);

    // One character over the width must be refused, even in plain Latin letters.
    QVERIFY(!dm.ExecuteSQL(SqlStatement(insert, {QString(width + 1, QLatin1Char('x'))})));
    // The count is unchanged, so the refused insert left no partial row.
    QCOMPARE(count(dm, countRows), before + 1);
    // The data module reports the refusal through its failure message of kind MessError, and
    // env.dialogs() must have recorded it.
    QVERIFY(env.dialogs().wasShown(QStringLiteral("操作失败，请检查数据连接... "), MessError));
}

void TestSchema::flagsAndNumbersAreNeverNull() {
    TestEnv env;
    Database &dm = env.dm();
    // This row names only F_code, so every other column takes its default.
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into Sets (F_code) values (?)", {"only-code"})));
    // This row passes explicit NULLs for the flag and the numbers. The checks below show they end
    // up the same as omitted values.
    QVERIFY(dm.ExecuteSQL(SqlStatement(
        "insert into Sets (F_code, F_useFlag, F_amount, F_price, F_cltID) values (?, ?, ?, ?, ?)",
        {"nulls", QVariant(), QVariant(), QVariant(), QVariant()})));
    // Both rows read false: an explicit NULL gives the same flag as leaving the column out.
    QCOMPARE(count(dm, "select count(*) from Sets where F_useFlag = false"), 2);
    // F_SZ5 is named in neither insert and F_cltID is NULL in one of them, yet all four numbers
    // read 0 on both rows.
    QCOMPARE(count(dm, "select count(*) from Sets where F_amount = 0 and F_price = 0 and "
                       "F_SZ5 = 0 and F_cltID = 0"),
             2);
    // A flag takes only true or false, so 5 is refused. The statement has no where, so the refusal
    // leaves both rows untouched, as the count of one true row below confirms.
    QVERIFY(!dm.ExecuteSQL(SqlStatement("update Sets set F_useFlag = 5")));
    // A bound true is accepted, and only on the row whose code is "nulls".
    QVERIFY(dm.ExecuteSQL(SqlStatement("update Sets set F_useFlag = ? where F_code = ?",
                                       {true, "nulls"})));
    QCOMPARE(count(dm, "select count(*) from Sets where F_useFlag = true"), 1);
}

void TestSchema::datesAreStoredAsText() {
    TestEnv env;
    Database &dm = env.dm();
    // A bound QDate and the Schema::NoDate text are both accepted.
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into Sets (F_code, F_buyDate, F_buildDate) "
                                       "values (?, ?, ?)",
                                       {"d1", QDate(2024, 3, 9), QString(Schema::NoDate)})));
    // The QDate comes back as ISO text, so 9 March 2024 reads "2024-03-09".
    QCOMPARE(dm.GetSQLValue(SqlStatement("select F_buyDate from Sets where F_code = 'd1'")),
             QStringLiteral("2024-03-09"));
    // Only d1 exists, and its NoDate build date sorts below Schema::FirstRealDate as text. This
    // lets "no date" be filtered out with a less-than comparison.
    QCOMPARE(count(dm, "select count(*) from Sets where F_buildDate < ?",
                   {QString(Schema::FirstRealDate)}),
             1);
    // A bound QDate compares against the stored ISO text: "2024-03-09" is at or after
    // "2024-03-01".
    QCOMPARE(count(dm, "select count(*) from Sets where F_buyDate >= ?", {QDate(2024, 3, 1)}), 1);
    // Day-first text with slashes is not in the stored form and is refused.
    QVERIFY(!dm.ExecuteSQL(
        SqlStatement("insert into Sets (F_code, F_buyDate) values (?, ?)", {"d2", "09/03/2024"})));
    // A value that carries a time of day is refused in a date column.
    QVERIFY(!dm.ExecuteSQL(SqlStatement("insert into t_wxREC (F_WXdate) values (?)",
                                        {QDateTime(QDate(2024, 3, 9), QTime(10, 0))})));
    // No row named d2 exists, so the refused insert wrote nothing.
    QCOMPARE(count(dm, "select count(*) from Sets where F_code = 'd2'"), 0);
}

// Each row gives a filter the application runs and the name of the index its query plan must
// mention.
void TestSchema::filtersUseIndexes_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("index");
    QTest::newRow("equipment code") << "select * from Sets where F_code = 'x'" << "ix_Sets_code";
    // After C++ unescaping, the SQL pattern is '\\a\%': a fixed leading text followed by %. That
    // fixed prefix is the form of LIKE that SQLite can turn into an index range on a type subtree.
    QTest::newRow("type subtree") << "select * from Sets where F_type like '\\\\a\\%'"
                                  << "ix_Sets_type";
    QTest::newRow("department") << "select * from Sets where F_useDept like '\\\\b%'"
                                << "ix_Sets_useDept";
    QTest::newRow("accessories") << "select * from t_setREC where F_mainID = 3"
                                 << "ix_setREC_mainID";
    QTest::newRow("repair period") << "select * from t_wxREC where F_WXdate >= '2024-01-01'"
                                   << "ix_wxREC_WXdate";
    QTest::newRow("grid layout") << "select * from cfg_Grid where F_name = 'setmain'"
                                 << "ix_Grid_name";
}

// The plan is asked for on the data module's own connection, so it reflects the schema the
// environment built.
void TestSchema::filtersUseIndexes() {
    QFETCH(QString, statement);
    QFETCH(QString, index);
    TestEnv env;
    QSqlQuery plan(env.dm().connection());
    QVERIFY(plan.exec("explain query plan " + statement));
    QString details;
    while (plan.next())
        details += plan.value(3).toString() + '\n';
    // On failure, the whole plan is printed.
    QVERIFY2(details.contains(index), qPrintable(details));
}

void TestSchema::seedRows() {
    TestEnv env;
    Database &dm = env.dm();
    // A new file holds exactly one SysInfo row and one operator.
    QCOMPARE(count(dm, "select count(*) from SysInfo"), 1);
    QCOMPARE(count(dm, "select count(*) from OperList"), 1);
    const QString stored = dm.GetSQLValue("select F_PassWord from OperList where F_Name = 'admin'");
    // The seeded operator's stored password matches the empty password and not its own name, so
    // the first sign-in uses an empty password.
    QVERIFY(CheckPass(QString(), stored));
    QVERIFY(!CheckPass(QStringLiteral("admin"), stored));

    // There are 36 permission rows, each flagged true, with no code repeated. Together these three
    // counts rule out duplicates and disabled seeds.
    QCOMPARE(count(dm, "select count(*) from Limits"), 36);
    QCOMPARE(count(dm, "select count(*) from Limits where F_flag = true"), 36);
    QCOMPARE(count(dm, "select count(distinct F_code) from Limits"), 36);
    // Two spot checks by code show that names went with the right codes.
    QCOMPARE(dm.GetSQLValue("select F_name from Limits where F_code = '501'"),
             QStringLiteral("导入合同资料"));
    QCOMPARE(dm.GetSQLValue("select F_name from Limits where F_code = '104'"),
             QStringLiteral("选项..."));
    // A new file carries the current Schema::Version, so opening it right away runs no upgrade.
    QCOMPARE(dm.GetSQLInt("PRAGMA user_version"), Schema::Version);
}

void TestSchema::seededGridLayouts() {
    TestEnv env;
    Database &dm = env.dm();
    // Each pair is a grid name and the number of columns seeded for it.
    const QList<QPair<QString, int>> expected = {
        {"setmain", 20}, {"detail1", 9},     {"detail2", 7},     {"wxrecgl", 13},
        {"dbrecgl", 12}, {"ysrecgl", 7},     {"wxdetailtj", 13}, {"dbdetailtj", 12},
        {"ysdetailtj", 7}};
    // For each grid, the column count, the count of distinct F_Order values and the highest
    // F_Order minus one must agree. For setmain, that is 20 rows, 20 different orders and a top
    // order of 19, so no two columns share a position.
    for (const auto &[grid, columns] : expected) {
        QCOMPARE(count(dm, "select count(*) from cfg_Grid where F_name = ?", {grid}), columns);
        QCOMPARE(count(dm, "select count(distinct F_Order) from cfg_Grid where F_name = ?",
                       {grid}),
                 columns);
        QCOMPARE(count(dm, "select max(F_Order) from cfg_Grid where F_name = ?", {grid}),
                 columns - 1);
    }
    // Column 0 of setmain carries the same caption that the import mapping gives F_code.
    QCOMPARE(dm.GetSQLValue("select F_Caption from cfg_Grid where F_name = 'setmain' and "
                            "F_Order = 0"),
             QStringLiteral("设备编号"));
    // Every seeded setmain column is 85 wide and every detail1 column is 80 wide.
    QCOMPARE(count(dm, "select count(*) from cfg_Grid where F_name = 'setmain' and F_Width = 85"),
             20);
    QCOMPARE(count(dm, "select count(*) from cfg_Grid where F_name = 'detail1' and F_Width = 80"),
             9);
    // The wxrecgl grid has footer type 1 on F_SETcode, carrying a fixed text, and footer type 2 on
    // F_WXprice.
    QCOMPARE(dm.GetSQLValue("select F_FooterValue from cfg_Grid where F_name = 'wxrecgl' and "
                            "F_FieldName = 'F_SETcode' and F_FooterType = 1"),
             QStringLiteral("合  计"));
    QCOMPARE(count(dm, "select count(*) from cfg_Grid where F_name = 'wxrecgl' and "
                       "F_FieldName = 'F_WXprice' and F_FooterType = 2"),
             1);
    // Those are the only two footer entries in all the seeded grids; every other row has
    // F_FooterType 0.
    QCOMPARE(count(dm, "select count(*) from cfg_Grid where F_FooterType <> 0"), 2);

    // Every seeded column names a real column of the grid's table.
    RecordSet layout;
    // All layout rows are fetched before rowCount is used to bound the loop.
    QVERIFY(dm.OpenQuerySQL("select F_name, F_FieldName from cfg_Grid", layout));
    layout.fetchAll();
    // Maps each grid to the table its rows come from. Two grids share each of t_wxREC, t_dbREC and
    // t_ysREC.
    const QMap<QString, QString> tableOf = {
        {"setmain", "Sets"},    {"detail1", "t_setREC"},   {"detail2", "t_fileREC"},
        {"wxrecgl", "t_wxREC"}, {"dbrecgl", "t_dbREC"},    {"ysrecgl", "t_ysREC"},
        {"wxdetailtj", "t_wxREC"}, {"dbdetailtj", "t_dbREC"}, {"ysdetailtj", "t_ysREC"}};
    for (int row = 0; row < layout.rowCount(); ++row) {
        const QString grid = layout.value(row, "F_name").toString();
        const QString field = layout.value(row, "F_FieldName").toString();
        QVERIFY2(count(dm, QString("select count(*) from pragma_table_info('%1') where name = ? "
                                       "collate nocase")
                               .arg(tableOf.value(grid)),
                       {field}) == 1,
                 qPrintable(grid + "." + field));
    }
}

void TestSchema::seededImportMapping() {
    TestEnv env;
    Database &dm = env.dm();
    // The rows offered for import into 'sets' are the ones with F_iFlag 1, and there must be at
    // least 20.
    const int rows = count(dm, "select count(*) from cfg_import where F_tablename = 'sets' and "
                               "F_iFlag = 1");
    QVERIFY(rows >= 20);
    // No row has F_Field and F_FieldName differing.
    QCOMPARE(count(dm, "select count(*) from cfg_import where F_Field <> F_FieldName"), 0);
    // Every S_Field must name a column that Sets really has.
    QCOMPARE(count(dm, "select count(*) from cfg_import c where not exists (select 1 from "
                       "pragma_table_info('Sets') p where p.name = c.S_Field)"),
             0);
    // No mapping row feeds F_ID or F_cltID, so the keys stay with the database.
    QCOMPARE(count(dm, "select count(*) from cfg_import where S_Field in ('F_ID', 'F_cltID')"),
             0);
    // Code is looked up by its sheet heading, which is the same caption the setmain grid shows at
    // column 0.
    QCOMPARE(dm.GetSQLValue("select F_FieldName from cfg_import where S_Field = 'F_code'"),
             QStringLiteral("设备编号"));
}

// content is written to the file first. foreignSql, when given, is then run on it as a SQLite
// database. The empty file stays zero bytes, the other database has only an unrelated table, and
// the newer one has a Sets table and user_version 999.
void TestSchema::openRefusesWhatIsNotARegister_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("foreignSql");
    QTest::newRow("text file") << QByteArray("this is not a database\n") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("other sqlite database") << QByteArray() << "create table notes (body text)";
    QTest::newRow("newer register") << QByteArray() << "create table Sets (F_ID integer); "
                                                        "pragma user_version = 999";
}

void TestSchema::openRefusesWhatIsNotARegister() {
    QFETCH(QByteArray, content);
    QFETCH(QString, foreignSql);
    // No register is created, so the data module starts with no connection.
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("zorbSETs.db");
    QVERIFY(WriteJunkFile(path, content));
    if (!foreignSql.isEmpty()) {
        // A connection named "foreign" builds the file without touching the data module's default
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // The text is split on ';' so each statement runs on its own. The "newer register" row is
        // two statements.
        for (const QString &statement : foreignSql.split(';'))
            QVERIFY(QSqlQuery(db).exec(statement));
        // The handle is closed and dropped before removeDatabase, because Qt expects no
        // QSqlDatabase object to still refer to a connection it removes.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("foreign");
    }
    // The bytes are taken before opening, so the comparison at the end can tell whether opening
    // wrote anything.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QString error;
    // Opening must fail, give a non-empty reason and leave the module disconnected.
    // isRegisterDatabase must agree with this refusal.
    QVERIFY(!env.dm().connectTo(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!env.dm().IsConnected());
    QVERIFY(!DatabaseFile::isRegisterDatabase(path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is byte for byte unchanged. For example, the empty file must not have been turned
    // into a new database.
    QCOMPARE(file.readAll(), before);
}

void TestSchema::createRefusesToReplaceAFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("data/zorbSETs.db");
    // Creating in a data folder must succeed and yield a file that isRegisterDatabase accepts.
    QVERIFY(DatabaseFile::create(path));
    QVERIFY(DatabaseFile::isRegisterDatabase(path));
    QString error;
    // A second create on the same path fails, and its reason names the path.
    QVERIFY(!DatabaseFile::create(path, &error));
    QVERIFY(error.contains(path));
    // The existing register survives the refused create, and no file with the .partial suffix is
    // left beside it.
    QVERIFY(DatabaseFile::isRegisterDatabase(path));
    QVERIFY(!QFile::exists(path + ".partial"));

    const QString missing = env.path("nowhere/zorbSETs.db");
    // Opening a path in a folder that does not exist fails and creates no file there.
    QVERIFY(!env.dm().connectTo(missing));
    QVERIFY(!QFile::exists(missing));
}

namespace {

// Opens the file at `path` on a connection of its own, past the data module and its upgrades,
// and runs `statements` on it: each must succeed.
void runRaw(const QString &path, const QStringList &statements) {
    {
        // db and query live in an inner block because removeDatabase("raw") needs every object
        // using the connection to be gone first. Since the name is fixed, calls must not overlap.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString &statement : statements)
            QVERIFY2(query.exec(statement), qPrintable(statement));
    }
    QSqlDatabase::removeDatabase("raw");
}

} // namespace

// A register of the first version (no change stamps) gains them when it is opened, step by step;
// its rows keep their data and start at stamp 0.
void TestSchema::anOlderRegisterIsUpgradedWhenOpened() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("old.db");
    // Starts from the current empty database and then takes it back to the first version's shape.
    TestEnv::copyEmptyDatabase(path);
    QStringList statements;
    // F_stamp is dropped from each of these ten tables.
    for (const char *table : {"Sets", "t_setREC", "t_fileREC", "t_imageREC", "t_wxREC", "t_dbREC",
                              "t_ysREC", "t_code", "OperList", "SysInfo"})
        statements << QStringLiteral("alter table %1 drop column F_stamp").arg(table);
    // Rows are inserted while no stamp column exists, and user_version is set to 1 so opening sees
    // a version-1 file.
    statements << "insert into Sets (F_code, F_name) values ('OLD1', '旧设备')"
               << "insert into t_wxREC (F_SETcode) values ('OLD1')" << "pragma user_version = 1";
    runRaw(path, statements);

    Database dm;
    // Opening runs the upgrades, bringing user_version to the current version.
    QVERIFY(dm.connectTo(path));
    QCOMPARE(dm.GetSQLInt("PRAGMA user_version"), Schema::Version);
    // The old row keeps its name, and its new stamp is 0, giving "旧设备/0".
    QCOMPARE(dm.GetSQLValue("select F_name || '/' || F_stamp from Sets where F_code = 'OLD1'"),
             QStringLiteral("旧设备/0"));
    // The stamp is an ordinary writable integer. Sets holds one row here, so adding 1 reads back
    // as 1.
    QVERIFY(dm.ExecuteSQL("update Sets set F_stamp = F_stamp + 1"));
    QCOMPARE(dm.GetSQLInt("select F_stamp from Sets"), 1);
    QCOMPARE(dm.GetSQLValue("select F_SETcode || '/' || F_stamp from t_wxREC"),
             QStringLiteral("OLD1/0"));
    // The count of rows with stamp 0 equals the count of all rows, so every operator row starts at
    // stamp 0.
    QCOMPARE(dm.GetSQLInt("select count(*) from OperList where F_stamp = 0"),
             dm.GetSQLInt("select count(*) from OperList"));
}

// A register of version 3 holds 10 characters of the company's address; opened, its SysInfo is
// made anew with room for 255, keeping the row and its change stamp.
void TestSchema::theContactAddressIsWidenedKeepingTheRow() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("v3.db");
    TestEnv::copyEmptyDatabase(path);
    // SysInfo is rebuilt with the version-3 definition, whose F_Name holds at most 10 characters.
    // Its one row has the non-default F_ID 7 and stamp 5, so the checks can tell they were kept
    // rather than reset.
    runRaw(path,
           {"drop table SysInfo",
            "create table SysInfo (F_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
            "F_Code TEXT COLLATE NOCASE CHECK (length(F_Code) <= 50), "
            "F_Name TEXT COLLATE NOCASE CHECK (length(F_Name) <= 10), "
            "F_BakPath TEXT COLLATE NOCASE CHECK (length(F_BakPath) <= 255), "
            "F_Manager TEXT, F_Phone TEXT, F_HandPhone TEXT, F_Email TEXT, F_Homepage TEXT, "
            "F_Enroler TEXT, F_Mem TEXT, F_stamp INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0)",
            "insert into SysInfo (F_ID, F_Code, F_Name, F_BakPath, F_Mem, F_stamp) "
            "values (7, '老公司', '短地址', '/srv/bak', '简介', 5)",
            "pragma user_version = 3"});

    Database dm;
    QVERIFY(dm.connectTo(path));
    QCOMPARE(dm.GetSQLInt("PRAGMA user_version"), Schema::Version);
    // All kept fields are joined into one text so a single comparison checks them. F_ID stays 7
    // and F_stamp stays 5 through the rebuild.
    QCOMPARE(dm.GetSQLValue("select F_ID || '|' || F_Code || '|' || F_Name || '|' || F_BakPath || "
                            "'|' || F_Mem || '|' || F_stamp from SysInfo"),
             QStringLiteral("7|老公司|短地址|/srv/bak|简介|5"));
    // 255 characters, far over the old limit of 10, now fit.
    const QString address(255, u'址');
    QVERIFY(dm.ExecuteSQL(SqlStatement("update SysInfo set F_Name = ?", {address})));
    QCOMPARE(dm.GetSQLValue("select F_Name from SysInfo"), address);
    // 256 characters are still refused, so the widened column keeps a limit.
    QVERIFY(!dm.ExecuteCounting(SqlStatement("update SysInfo set F_Name = ?", {address + u'长'})));
    // Exactly one object named like SysInfo remains, so the rebuild leaves no second copy of the
    // table behind.
    QCOMPARE(dm.GetSQLInt("select count(*) from sqlite_master where name like 'SysInfo%'"), 1);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
