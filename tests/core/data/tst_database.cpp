// The data module's services and the shared helpers: results, messages, neutral values after
// errors, and user text that reaches the database unchanged.
#include "TestEnv.h"
#include "core/app/AppSettings.h"
#include "core/data/DirectStatement.h"
#include "core/data/RecordSet.h"
#include "core/imaging/JpegCodec.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {
// The failure text the data module shows for a failed statement or read; the trailing space is
// part of the text the exact comparisons expect.
const QString OperationFailed = QStringLiteral("操作失败，请检查数据连接... ");

// Items numbered 1 … count: `values` gives the value of each of `columns` from the number i.
bool InsertNumberedItems(Database &dm, int count, const QString &columns, const QString &values) {
    // A recursive common table expression counts i from 1 up to the bound count, and the insert
    // turns each i into one row, so a count of 3 with printf('E%05d', i) gives E00001, E00002 and
    // E00003. Only the count is bound; columns and values are pasted into the statement as SQL.
    return dm.ExecuteSQL(SqlStatement(
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "insert into Sets (%1) select %2 from n")
            .arg(columns, values),
        {count}));
}
} // namespace

// The tests that touch the database each build their own TestEnv, so dialogs recorded by one test
// are not seen by the next; a slot with a _data twin runs once per row of that table.
class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void aDamagedListIsReportedNotShortened_data();
    void aDamagedListIsReportedNotShortened();
    void userTextRoundTrips_data();
    void userTextRoundTrips();
    void executeReportsFailures();
    void deleteByKey();
    void singleValues();
    void openQueryAndLocate();
    void walkingEveryRowInTheListsOrder();
    void walkingGivesTheValuesTheListShows();
    void walkingLetsOthersSaveAndContinuesAfterTheLastRow_data();
    void walkingLetsOthersSaveAndContinuesAfterTheLastRow();
    void directStatementReadsAsQtDoes_data();
    void directStatementReadsAsQtDoes();
    void fillComboSkipsBlankNames();
    void fillComboKeepsTheBoxAfterAnError();
    void writeLog();
    void hasPermission();
    void transactionRollsBackUnlessCommitted();
    void reportDateText_data();
    void reportDateText();
    void enableNavButtons();
    void isJpegFile_data();
    void isJpegFile();
    void loadJpegToBitmap();
    void drawBevel_data();
    void drawBevel();
};

// Each row holds text that would change meaning if pasted into SQL or a LIKE pattern: quotes, the
// % and _ wildcards, backslashes, statement text, non-ASCII characters and the empty string.
void TestDatabase::userTextRoundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("single quotes") << "O'Brien's ''lathe''";
    QTest::newRow("double quotes") << "\"quoted\" name";
    QTest::newRow("percent and underscore") << "100%_done %";
    QTest::newRow("backslashes") << "\\\\机床\\车床\\";
    QTest::newRow("statement text") << "x'); delete from Sets; --";
    QTest::newRow("chinese") << "数控车床（一号）";
    QTest::newRow("empty") << "";
}

void TestDatabase::userTextRoundTrips() {
    QFETCH(QString, text);
    TestEnv env;
    Database &dm = env.dm();
    // Bound as a parameter, the text must come back unchanged when read by key, must match itself
    // with =, and must leave exactly one row in the table, with no dialog shown.
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into Sets (F_code, F_name) values (?, ?)",
                                       {"k1", text})));
    QCOMPARE(dm.GetSQLValue(SqlStatement("select F_name from Sets where F_code = ?", {"k1"})),
             text);
    QCOMPARE(dm.GetSQLInt(SqlStatement("select count(*) from Sets where F_name = ?", {text})), 1);
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets"), 1);
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestDatabase::executeReportsFailures() {
    TestEnv env;
    Database &dm = env.dm();
    // A statement against a missing table returns false, shows the generic failure once as an
    // error, and leaves its cause in lastError().
    QVERIFY(!dm.ExecuteSQL("update NoSuchTable set F_x = 1"));
    QCOMPARE(env.dialogs().messages.size(), 1);
    QVERIFY(env.dialogs().wasShown(OperationFailed, MessError));
    QVERIFY(!dm.lastError().isEmpty());
}

void TestDatabase::deleteByKey() {
    TestEnv env;
    Database &dm = env.dm();
    // Two rows give two keys; the smaller one belongs to A, so deleting it must leave only B.
    QVERIFY(dm.ExecuteSQL("insert into t_wxREC (F_SETcode) values ('A'), ('B')"));
    const int first = dm.GetSQLInt("select min(F_ID) from t_wxREC");
    // The table name is passed here in a different letter case than the one it was created with.
    QVERIFY(dm.DeleteRecByID("T_WXrec", first));
    QCOMPARE(dm.GetSQLInt("select count(*) from t_wxREC"), 1);
    QCOMPARE(dm.GetSQLValue("select F_SETcode from t_wxREC"), QStringLiteral("B"));

    // A key that matches no row still counts as success, deletes nothing and shows nothing.
    QVERIFY(dm.DeleteRecByID("t_wxREC", 999999));
    QCOMPARE(dm.GetSQLInt("select count(*) from t_wxREC"), 1);
    QVERIFY(env.dialogs().messages.isEmpty());

    // A table argument that carries extra SQL returns false and deletes nothing, like a missing
    // table; the count stays 1.
    QVERIFY(!dm.DeleteRecByID("t_wxREC where 1=1 or F_ID", 1));
    QVERIFY(!dm.DeleteRecByID("NoSuchTable", 1));
    QCOMPARE(dm.GetSQLInt("select count(*) from t_wxREC"), 1);
    // Each failed delete shows its own message, so two failures give the delete-specific text
    // twice.
    QCOMPARE(env.dialogs().messageTexts(),
             QStringList({"删除操作失败，请检查数据连接... ", "删除操作失败，请检查数据连接... "}));
}

void TestDatabase::singleValues() {
    TestEnv env;
    Database &dm = env.dm();
    // On an empty table Max gives NULL, which GetSQLInt reads as 0, and a select that finds no row
    // reads as an empty string.
    QCOMPARE(dm.GetSQLInt("select Max(F_ID) from SETs"), 0);
    QCOMPARE(dm.GetSQLValue("select F_name from Sets"), QString());
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into Sets (F_code, F_amount) values (?, ?)",
                                       {"001", 2.5})));
    QCOMPARE(dm.GetSQLValue("select F_code from Sets"), QStringLiteral("001"));
    QCOMPARE(dm.GetSQLValue("select F_name from Sets"), QString()); // null reads as empty
    QCOMPARE(dm.GetSQLInt("select F_cltID from Sets"), 0);
    QVERIFY(dm.GetSQLInt("select Max(F_ID) from sets") > 0);
    // A lookup that finds no row gives 0 without a dialog; the quote in the bound name stays part
    // of the value.
    QCOMPARE(dm.GetSQLInt(SqlStatement("select F_ID from OperList where F_name = ?",
                                       {"no'body"})),
             0);
    QVERIFY(env.dialogs().messages.isEmpty());

    // A failing statement gives the same neutral values as an empty result, but also shows the
    // generic failure, once per call.
    QCOMPARE(dm.GetSQLValue("select nothing from nowhere"), QString());
    QCOMPARE(dm.GetSQLInt("select nothing from nowhere"), 0);
    QCOMPARE(env.dialogs().messageTexts(), QStringList({OperationFailed, OperationFailed}));
}

void TestDatabase::openQueryAndLocate() {
    TestEnv env;
    Database &dm = env.dm();
    // 600 rows are more than the record set reads at first, so rowCount stays below 600 until more
    // rows are fetched.
    for (int i = 0; i < 600; ++i)
        QVERIFY(dm.ExecuteSQL(SqlStatement("insert into Sets (F_code) values (?)",
                                           {QString::asprintf("E%04d", i)})));
    RecordSet records;
    // The spy expects at least two row changes: one when the query opens on row 0 and one from the
    // successful locate.
    QSignalSpy moved(&records, &RecordSet::currentRowChanged);
    QVERIFY(dm.OpenQuerySQL(SqlStatement("select * from Sets where F_code like ? order by F_code",
                                         {"E%"}),
                            records));
    QCOMPARE(records.currentRow(), 0);
    // Field names are matched without regard to letter case: f_code, F_CODE and F_code all find
    // the same column.
    QCOMPARE(records.currentValue("f_code").toString(), QStringLiteral("E0000"));
    QVERIFY(records.rowCount() < 600); // rows arrive as they are needed
    // Codes are ordered by F_code, so E0555 is row 555; locate reads further rows as needed to
    // reach it, while a failed locate returns -1 and keeps the current row.
    QCOMPARE(records.locate("F_CODE", "E0555"), 555);
    QCOMPARE(records.currentRow(), 555);
    QCOMPARE(records.locate("F_code", "missing"), -1);
    QCOMPARE(records.currentRow(), 555);
    QVERIFY(moved.count() >= 2);

    QVERIFY(dm.ExecuteSQL("delete from Sets where F_code >= 'E0010'"));
    // records.statement() reruns the same statement with its bound pattern; after deleting codes
    // from E0010 upwards, fetchAll leaves exactly E0000 to E0009.
    QVERIFY(dm.OpenQuerySQL(records.statement(), records));
    records.fetchAll();
    QCOMPARE(records.rowCount(), 10);
    QVERIFY(env.dialogs().messages.isEmpty());

    // A failed open leaves the record set inactive with no current row (-1) and shows the
    // open-specific failure text.
    QVERIFY(!dm.OpenQuerySQL("select * from NoSuchTable", records));
    QVERIFY(!records.isActive());
    QCOMPARE(records.currentRow(), -1);
    QVERIFY(env.dialogs().wasShown("打开操作失败，请检查数据连接... ", MessError));
}

// An export walks every row without holding them: past the first screen, past one read block,
// in the list's order, and only the fields asked for.
void TestDatabase::walkingEveryRowInTheListsOrder() {
    TestEnv env;
    Database &dm = env.dm();
    // One read block plus 300 rows, so the walk has to read a second block.
    const int items = RecordSet::WalkBlockSize + 300;
    QVERIFY(InsertNumberedItems(dm, items, "F_code, F_name", "printf('E%05d', i), 'x' || i"));
    RecordSet records;
    // The order set on the record set governs the walk, so with F_code DESC the highest code, E
    // followed by items, comes first and E00001 last.
    QVERIFY(records.setOrderBy({"F_code DESC"}));
    QVERIFY(dm.OpenQuerySQL(SqlStatement("select * from Sets where F_name like ?", {"x%"}),
                            records));
    QStringList codes;
    bool nullsForUnknown = true;
    // values holds one entry per requested name, in the order asked; a name the list lacks gives a
    // null value and does not stop the walk.
    QVERIFY(records.walkRows({"f_code", "F_noSuchField"}, [&](const QList<QVariant> &values) {
        codes << values[0].toString();
        nullsForUnknown = nullsForUnknown && values[1].isNull();
        return true;
    }));
    QCOMPARE(codes.size(), items);
    QCOMPARE(codes.first(), QString::asprintf("E%05d", items));
    QCOMPARE(codes.last(), QStringLiteral("E00001"));
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    QCOMPARE(codes, sorted);
    QVERIFY(nullsForUnknown);
    QVERIFY(records.rowCount() < items); // walked, not kept

    int visited = 0;
    // Returning false from the callback ends the walk early, yet walkRows still returns true: the
    // tenth call returns false, so visited is exactly 10.
    QVERIFY(records.walkRows({"F_code"}, [&](const QList<QVariant> &) { return ++visited < 10; }));
    QCOMPARE(visited, 10);

    // A short list that is held whole is walked from what is held.
    QVERIFY(dm.OpenQuerySQL(SqlStatement("select * from Sets where F_code < ?", {"E00004"}),
                            records));
    codes.clear();
    QVERIFY(records.walkRows({"F_code"}, [&](const QList<QVariant> &values) {
        codes << values[0].toString();
        return true;
    }));
    // Codes below E00004 are E00001 to E00003, and they still come out descending, because the
    // order set earlier carries over to the reopened list.
    QCOMPARE(codes, QStringList({"E00003", "E00002", "E00001"}));
    QVERIFY(env.dialogs().messages.isEmpty());
}

// A walk reads straight through SQLite; what it hands on must be what the grid shows of the
// same row: the same types (a null text, 64-bit integers, doubles) and the same values.
void TestDatabase::walkingGivesTheValuesTheListShows() {
    TestEnv env;
    Database &dm = env.dm();
    // WalkBlockSize plus 40 rows, so the walk crosses a block boundary and some values come from a
    // second read.
    const int items = RecordSet::WalkBlockSize + 40;
    // Every fifth name is NULL and every seventh memo is the empty string, so null and empty text
    // are both compared; for example, i = 35 gives both. Price i*1.25 is a fractional double and
    // F_cltID i*3 an integer.
    QVERIFY(InsertNumberedItems(
        dm, items, "F_code, F_name, F_price, F_cltID, F_buyDate, F_memo1",
        "printf('W%05d', i), case when i % 5 = 0 then null else '车床' || i end, i * 1.25, i * 3, "
        "printf('2024-%02d-%02d', i % 12 + 1, i % 28 + 1), "
        "case when i % 7 = 0 then '' else 'memo ''quoted'' ' || i end"));
    RecordSet records;
    QVERIFY(records.setOrderBy({"F_code DESC"}));
    QVERIFY(dm.OpenQuerySQL("select * from Sets", records));
    // After waitForTotals the record set holds all items, so records.value(row, …) can read any
    // row the walk reaches.
    QVERIFY(records.waitForTotals());
    QCOMPARE(records.rowCount(), items);
    const QStringList fields = {"F_code", "F_name", "F_price", "F_cltID", "F_buyDate", "F_memo1"};
    int row = 0;
    QString mismatch;
    QVERIFY(records.walkRows(fields, [&](const QList<QVariant> &values) {
        for (int i = 0; i < fields.size() && mismatch.isEmpty(); ++i) {
            const QVariant shown = records.value(row, fields[i]);
            // Type, equality and nullness are checked separately, because QVariant equality alone
            // treats an int and a qint64 of the same number, or a null and an empty string, as
            // equal.
            if (values[i].typeId() != shown.typeId() || values[i] != shown ||
                values[i].isNull() != shown.isNull())
                mismatch = QStringLiteral("row %1 %2: walked %3, shown %4")
                               .arg(row)
                               .arg(fields[i], values[i].toString(), shown.toString());
        }
        ++row;
        // Returning false at the first mismatch stops the walk, so the message names the first
        // field that differs.
        return mismatch.isEmpty();
    }));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(row, items);
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestDatabase::walkingLetsOthersSaveAndContinuesAfterTheLastRow_data() {
    QTest::addColumn<QStringList>("order");
    // An item that sorts before every other one in that order.
    QTest::addColumn<QString>("firstCode");
    QTest::addColumn<QVariant>("firstName");
    // noName is a null string, which SQLite sorts before any text in ascending order, while "zz"
    // sorts before the names n0 to n6 in descending order.
    const QVariant noName(QMetaType::fromType<QString>());
    QTest::newRow("code") << QStringList{"F_code"} << "A" << QVariant("x");
    QTest::newRow("code downwards") << QStringList{"F_code DESC"} << "Z" << QVariant("x");
    QTest::newRow("name with ties and nulls, by key") << QStringList{"F_name"} << "Z" << noName;
    QTest::newRow("name then code") << QStringList{"F_name", "F_code"} << "A" << noName;
    QTest::newRow("name then code downwards")
        << QStringList{"F_name DESC", "F_code DESC"} << "A" << QVariant("zz");
}

// Another user saves while an export walks the list: right away, since no read lock is held
// between the walk's reads, and without rows of the list coming twice or being skipped
// (continuing by position would skip as many rows as were deleted before it, and repeat as
// many as were added).
void TestDatabase::walkingLetsOthersSaveAndContinuesAfterTheLastRow() {
    QFETCH(QStringList, order);
    QFETCH(QString, firstCode);
    QFETCH(QVariant, firstName);
    TestEnv env;
    Database &dm = env.dm();
    // Two read blocks plus 500 rows: the deletes land at the end of the first block and the
    // inserts at the end of the second, each just before a new read.
    const int items = 2 * RecordSet::WalkBlockSize + 500;
    // Names repeat and every third one is missing, so the order has ties and nulls.
    QVERIFY(InsertNumberedItems(dm, items, "F_code, F_name",
                                "printf('E%05d', i), case when i % 3 = 0 then null "
                                "else 'n' || (i % 7) end"));
    RecordSet records;
    QVERIFY(records.setOrderBy(order));
    QVERIFY(dm.OpenQuerySQL("select * from Sets", records));
    QTRY_VERIFY(records.totalsFinal());

    const QString otherName = QStringLiteral("other user");
    // The guard runs after the block below has ended, when the QSqlDatabase and the queries using
    // it are gone, because removeDatabase expects no live handle to the connection.
    auto removeOther = qScopeGuard([&] { QSqlDatabase::removeDatabase(otherName); });
    {
        // A second connection, with its own name, to the same file plays the other user; the busy
        // timeout lets its writes wait up to 1000 ms for a lock instead of failing at once.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", otherName);
        other.setDatabaseName(env.databasePath());
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=1000");
        QVERIFY(other.open());
        // save prepares the statement, binds the values in order and runs it on the other
        // connection; it returns false if either the prepare or the exec fails.
        const auto save = [&other](const QString &text, const QVariantList &values) {
            QSqlQuery query(other);
            bool ok = query.prepare(text);
            for (const QVariant &value : values)
                query.addBindValue(value);
            return ok && query.exec();
        };
        QList<qint64> walked;
        QList<qint64> deleted;
        bool saved = true;
        QVERIFY(records.walkRows({"F_ID"}, [&](const QList<QVariant> &values) {
            walked << values[0].toLongLong();
            if (walked.size() == 10) // in the middle of a block
                saved = saved &&
                        save("update Sets set F_memo1 = 'seen' where F_ID = ?", {walked.first()});
            if (walked.size() == RecordSet::WalkBlockSize) { // rows already walked go
                // Rows at walk positions 0, 100, 200, 300 and 400 are deleted; continuing by
                // position would then skip five rows that were never walked.
                for (int i = 0; i < 5; ++i)
                    deleted << walked[i * 100];
                for (qint64 id : std::as_const(deleted))
                    saved = saved && save("delete from Sets where F_ID = ?", {id});
            }
            if (walked.size() == 2 * RecordSet::WalkBlockSize) { // rows come before the walk
                // The five added rows sort before the walk's current place, so continuing by
                // position would hand five walked rows out again.
                for (int i = 0; i < 5; ++i)
                    saved = saved && save("insert into Sets (F_code, F_name) values (?, ?)",
                                          {firstCode + QString::number(i), firstName});
            }
            return true;
        }));
        // Every write made from inside the callback must have succeeded within the busy timeout.
        QVERIFY(saved);
        // Deleted rows had already been walked and the added rows sort behind the walk's place, so
        // a walk with no skip and no repeat hands out exactly the original number of items.
        QCOMPARE(walked.size(), items);

        // The list now, in its order, less what was added; the walk, less what was deleted.
        QSqlQuery now(other);
        // The expected order ends with F_ID in the direction of the last key, which the test takes
        // as the tie-break for equal names and nulls; for example, F_name DESC, F_code DESC
        // becomes F_name DESC, F_code DESC, F_ID DESC.
        QVERIFY(now.exec(QStringLiteral("select F_ID, F_code from Sets order by ") +
                         order.join(", ") +
                         (order.last().endsWith("DESC") ? ", F_ID DESC" : ", F_ID")));
        QList<qint64> expected;
        while (now.next()) {
            // Added rows are recognised by the firstCode prefix, A or Z, which no E code starts
            // with.
            if (!now.value(1).toString().startsWith(firstCode))
                expected << now.value(0).toLongLong();
        }
        QCOMPARE(expected.size(), items - deleted.size());
        QList<qint64> walkedAndKept;
        for (qint64 id : std::as_const(walked)) {
            if (!deleted.contains(id))
                walkedAndKept << id;
        }
        // Comparing whole lists checks order and membership at once.
        QCOMPARE(walkedAndKept, expected);
    }
    QVERIFY(env.dialogs().messages.isEmpty());
}

// The rows cover the QVariant kinds a statement may bind, including bool, unsigned, dates and
// bytes, and they tell a null string apart from no value at all.
void TestDatabase::directStatementReadsAsQtDoes_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("int") << QVariant(42);
    QTest::newRow("bool") << QVariant(true);
    QTest::newRow("64-bit") << QVariant(qint64(1) << 40);
    QTest::newRow("unsigned") << QVariant(uint(4000000000u));
    QTest::newRow("double") << QVariant(2.5);
    QTest::newRow("whole double") << QVariant(3.0);
    QTest::newRow("text") << QVariant(QStringLiteral("数控车床 'x' \"y\""));
    QTest::newRow("empty text") << QVariant(QString(""));
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("no value") << QVariant();
    QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3));
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29));
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 30, 5, 12)));
}

// A value bound and read back, and its storage class, come out of a direct read as out of
// QSqlQuery.
void TestDatabase::directStatementReadsAsQtDoes() {
    QFETCH(QVariant, value);
    TestEnv env;
    // Binding the value twice returns it in column 0 and its SQLite storage class, through typeof,
    // in column 1.
    const SqlStatement statement("select ?, typeof(?)", {value, value});
    QSqlQuery query(env.dm().connection());
    // QSqlQuery with PrepareAndBind on the same connection gives the reference result the direct
    // read must equal.
    QVERIFY(PrepareAndBind(query, statement) && query.exec() && query.next());
    DirectStatement direct(env.dm().connection());
    QVERIFY(direct.prepare(statement));
    QVERIFY(direct.next());
    QCOMPARE(direct.columnCount(), 2);
    for (int column = 0; column < 2; ++column) {
        QCOMPARE(direct.value(column).typeId(), query.value(column).typeId());
        QCOMPARE(direct.value(column), query.value(column));
        QCOMPARE(direct.value(column).isNull(), query.value(column).isNull());
    }
    // The statement yields one row only; a second next() returns false without setting an error.
    QVERIFY(!direct.next());
    QVERIFY(!direct.error().isValid());

    // prepare fails and sets a valid error both for a missing table and for a statement with more
    // placeholders than values, here two ? against one value.
    QVERIFY(!direct.prepare(SqlStatement("select ? from NoSuchTable", {value})));
    QVERIFY(direct.error().isValid());
    QVERIFY(!direct.prepare(SqlStatement("select ?, ?", {value})));
    QVERIFY(direct.error().isValid());
}

void TestDatabase::fillComboSkipsBlankNames() {
    TestEnv env;
    Database &dm = env.dm();
    // The bound unit names include a name of spaces only, an empty name and a NULL, plus one name
    // of another type; only 台 and " 套 " may reach the box, spaces kept as stored, and the stale
    // item must be gone.
    QVERIFY(dm.ExecuteSQL(SqlStatement(
        "insert into t_code (F_type, F_name) values ('unit', ?), ('unit', ?), ('unit', ?), "
        "('unit', ?), ('unit', null), ('wxtype', ?)",
        {"台", "   ", "", " 套 ", "外修"})));
    QComboBox combo;
    combo.addItem("stale");
    FillComboBySQL(dm, Database::PickListSql("unit"), &combo);
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    // The items are sorted before comparing, because this test does not check the order of the
    // list.
    items.sort();
    QCOMPARE(items, QStringList({" 套 ", "台"}));

    QComboBox editable;
    editable.setEditable(true);
    // The typed text must survive the refill, even though it is not one of the new items.
    editable.setEditText("typed");
    FillComboBySQL(dm, Database::PickListSql("wxtype"), &editable);
    QCOMPARE(editable.count(), 1);
    QCOMPARE(editable.itemText(0), QStringLiteral("外修"));
    QCOMPARE(editable.currentText(), QStringLiteral("typed"));
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestDatabase::fillComboKeepsTheBoxAfterAnError() {
    TestEnv env;
    QComboBox combo;
    combo.addItems({"a", "b"});
    // A plain string serves as the statement; when it fails, the generic failure is shown and the
    // two old items stay.
    FillComboBySQL(env.dm(), "select F_name from NoSuchTable", &combo);
    QCOMPARE(combo.count(), 2);
    QVERIFY(env.dialogs().wasShown(OperationFailed, MessError));
}

void TestDatabase::writeLog() {
    TestEnv env;
    Database &dm = env.dm();
    // CurrentOperator is program-wide state that WriteLog reads for the operator name, so each
    // entry records whatever value was set just before it.
    AppSettings::CurrentOperator = QString(); // nobody has logged in yet
    dm.WriteLog("登录失败！");
    AppSettings::CurrentOperator = "O'Neil";
    dm.WriteLog("更换操作员失败！");
    RecordSet log;
    QVERIFY(dm.OpenQuerySQL("select * from LogRec order by F_ID", log));
    log.fetchAll();
    QCOMPARE(log.rowCount(), 2);
    // Nobody is the empty name, not NULL: a search for F_EmpName = '' finds the row.
    QCOMPARE(dm.GetSQLInt("select count(*) from LogRec where F_EmpName = ''"), 1);
    QCOMPARE(dm.GetSQLInt("select count(*) from LogRec where F_EmpName is null"), 0);
    QCOMPARE(log.value(0, "F_OperType").toString(), QStringLiteral("登录失败！"));
    QCOMPARE(log.value(1, "F_EmpName").toString(), QStringLiteral("O'Neil"));
    // Today's date is stored as yyyy-MM-dd text and the time as hh:mm:ss, so both are checked by
    // parsing the strings back.
    QCOMPARE(log.value(1, "F_OperDate").toString(),
             QDate::currentDate().toString("yyyy-MM-dd"));
    QVERIFY(QTime::fromString(log.value(1, "F_OperTime").toString(), "hh:mm:ss").isValid());

    // The log never interrupts the user, even when it cannot be written.
    QVERIFY(dm.ExecuteSQL("drop table LogRec"));
    dm.WriteLog("登录失败！");
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestDatabase::hasPermission() {
    TestEnv env;
    Database &dm = env.dm();
    // The right is stored for d'Arcy and asked for as D'ARCY, so the operator name is matched
    // without regard to case, quote included; 201 is granted and 203 is not.
    QVERIFY(dm.ExecuteSQL(SqlStatement(
        "insert into OperLimit (F_OperName, F_lmtName) values (?, ?), (?, ?)",
        {"d'Arcy", "新增", "other", "删除"})));
    AppSettings::CurrentOperator = "D'ARCY";
    QVERIFY(dm.HasPermission("201"));
    QVERIFY(!dm.HasPermission("203"));
    // A code that carries SQL text is treated as a plain value and grants nothing.
    QVERIFY(!dm.HasPermission("201' or '1'='1"));
    AppSettings::CurrentOperator = "nobody";
    QVERIFY(!dm.HasPermission("201"));
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestDatabase::transactionRollsBackUnlessCommitted() {
    TestEnv env;
    Database &dm = env.dm();
    {
        // The second insert fails on a 51-character code; leaving the scope without commit() also
        // rolls back the first insert, so Sets ends up empty.
        Transaction transaction(dm);
        QVERIFY(transaction.isActive());
        QVERIFY(dm.ExecuteSQL("insert into Sets (F_code) values ('kept-not')"));
        QVERIFY(!dm.ExecuteSQL(SqlStatement("insert into Sets (F_code) values (?)",
                                            {QString(51, 'x')})));
    }
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets"), 0);
    {
        // After commit() both inserts, into two tables, remain once the scope ends.
        Transaction transaction(dm);
        QVERIFY(dm.ExecuteSQL("insert into Sets (F_code) values ('kept')"));
        QVERIFY(dm.ExecuteSQL("insert into t_setREC (F_mainID) values (1)"));
        QVERIFY(transaction.commit());
    }
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets"), 1);
    QCOMPARE(dm.GetSQLInt("select count(*) from t_setREC"), 1);
}

void TestDatabase::reportDateText_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("expected");
    // An invalid QDate stands for an open end; dates that are set print as a four-digit year with
    // zero-padded month and day.
    QTest::newRow("both open") << QDate() << QDate() << "统计日期：自 启用系统 至 记帐最后一天";
    QTest::newRow("from only") << QDate(2024, 3, 9) << QDate()
                               << "统计日期：自 2024年03月09日 至 记帐最后一天";
    QTest::newRow("to only") << QDate() << QDate(2024, 12, 31)
                             << "统计日期：自 启用系统 至 2024年12月31日";
    QTest::newRow("both") << QDate(2023, 1, 1) << QDate(2023, 1, 31)
                          << "统计日期：自 2023年01月01日 至 2023年01月31日";
}

void TestDatabase::reportDateText() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, expected);
    // asOptional maps an invalid date to std::nullopt, so the data table can write QDate() for an
    // open bound.
    const auto asOptional = [](const QDate &d) {
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    };
    QCOMPARE(Database::GetReportDateText(asOptional(from), asOptional(to)), expected);
}

void TestDatabase::enableNavButtons() {
    QWidget form;
    // tbset in lower case checks the case-blind lookup; tbNext and tbset are QActions and the rest
    // are tool buttons, since both kinds carry an enabled property.
    QStringList names = {"tbFirst", "tbPrior", "tbNext", "tbLast", "tbPrint", "tbset", "tbExpert"};
    QList<QObject *> controls;
    for (const QString &name : names) {
        QObject *control = nullptr;
        if (name == "tbNext" || name == "tbset")
            control = new QAction(&form); // commands may stand under the name too
        else
            control = new QToolButton(&form);
        control->setObjectName(name);
        controls << control;
    }
    EnableNavButtons(&form, false);
    for (QObject *control : controls)
        QVERIFY2(!control->property("enabled").toBool(), qPrintable(control->objectName()));
    EnableNavButtons(&form, true);
    for (QObject *control : controls)
        QVERIFY(control->property("enabled").toBool());

    // Without tbPrint the walk stops there: the four before it change, the two after do not.
    delete controls.takeAt(4);
    EnableNavButtons(&form, false);
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(controls[i]->property("enabled").toBool(), i >= 4);
}

void TestDatabase::isJpegFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    // Only the final extension counts, compared without case, and only jpg and jpeg qualify; a
    // folder named x.jpg or a bare name jpg does not.
    QTest::newRow("jpg") << "a.jpg" << true;
    QTest::newRow("JPEG upper") << "/x/照片.JPEG" << true;
    QTest::newRow("Jpg mixed") << "b.Jpg" << true;
    QTest::newRow("png") << "c.png" << false;
    QTest::newRow("jpg in folder only") << "/x.jpg/picture" << false;
    QTest::newRow("no extension") << "jpg" << false;
    QTest::newRow("jfif") << "d.jfif" << false;
}

void TestDatabase::isJpegFile() {
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(IsJpegFile(name), expected);
}

void TestDatabase::loadJpegToBitmap() {
    QImage bitmap;
    // With 8 as the third argument the result is 225 by 150; with 3, at the end, the load fails.
    QVERIFY(LoadJpegToBitmap(TestDataPath("pictures/Landscape_1.jpg"), bitmap, 8));
    QCOMPARE(bitmap.size(), QSize(225, 150));
    QVERIFY(LoadJpegToBitmap(TestDataPath("pictures/app13-multiple.jpg"), bitmap));
    QCOMPARE(bitmap.size(), QSize(256, 160));

    // Each failing load, whether truncated, of another format or missing, returns false and leaves
    // the bitmap equal to the last good image.
    const QImage before = bitmap;
    for (const char *bad : {"pictures/truncated_jpeg.jpg", "pictures/hopper.png",
                            "pictures/hopper.gif", "pictures/no-such-file.jpg"}) {
        QVERIFY2(!LoadJpegToBitmap(TestDataPath(bad), bitmap), bad);
        QCOMPARE(bitmap, before);
    }
    QVERIFY(!LoadJpegToBitmap(TestDataPath("pictures/Landscape_1.jpg"), bitmap, 3));
}

void TestDatabase::drawBevel_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    // Style 1 draws white top and left edges and grey bottom and right edges; any other value,
    // here 2 or 0, swaps the two colours.
    QTest::newRow("raised") << 1 << QColor(Qt::white) << QColor(128, 128, 128);
    QTest::newRow("sunken") << 2 << QColor(128, 128, 128) << QColor(Qt::white);
    QTest::newRow("any other is sunken") << 0 << QColor(128, 128, 128) << QColor(Qt::white);
}

void TestDatabase::drawBevel() {
    QFETCH(int, style);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);
    // A black background tells pixels the frame leaves undrawn apart from both white and grey.
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        DrawBevel(painter, 2, 3, 10, 8, style); // frame (2,3)-(12,11)
    }
    const auto at = [&](int x, int y) { return QColor(canvas.pixel(x, y)); };
    // The corners show where each colour's lines end: the top right corner belongs to the first
    // colour and the bottom left corner to the second.
    QCOMPARE(at(7, 3), topLeft);       // top edge
    QCOMPARE(at(2, 7), topLeft);       // left edge
    QCOMPARE(at(2, 3), topLeft);       // top left corner
    QCOMPARE(at(12, 3), topLeft);      // top right corner, where the frame starts
    QCOMPARE(at(7, 11), bottomRight);  // bottom edge
    QCOMPARE(at(12, 7), bottomRight);  // right edge
    QCOMPARE(at(2, 11), bottomRight);  // bottom left corner
    QCOMPARE(at(12, 11), bottomRight); // bottom right corner
    // Pixels inside the frame and one pixel beyond its right and bottom edges stay black, so the
    // frame is one pixel wide and ends at left+width and top+height.
    QCOMPARE(at(7, 7), QColor(Qt::black));
    QCOMPARE(at(13, 7), QColor(Qt::black));
    QCOMPARE(at(7, 12), QColor(Qt::black));
}

// Pages of the table overwritten: the list reads what it can, and the user is told that the file
// is damaged instead of being shown a shorter list as if it were all.
void TestDatabase::aDamagedListIsReportedNotShortened_data() {
    // The same damage is checked once by reading the whole list and once by walking it.
    QTest::addColumn<bool>("walked");
    QTest::newRow("read whole") << false;
    QTest::newRow("walked") << true;
}

void TestDatabase::aDamagedListIsReportedNotShortened() {
    QFETCH(bool, walked);
    TestEnv env;
    // 3000 rows with a 200-character memo each spread the table over many pages, so overwriting
    // the second half of the file hits table data.
    QVERIFY(InsertNumberedItems(env.dm(), 3000, "F_code, F_name, F_memo1",
                                "printf('D%05d', i), '设备', printf('%0200d', i)"));
    // The environment's connection is closed before the file is overwritten; a new Database then
    // opens the damaged file.
    env.dm().disconnect();
    {
        QFile file(env.databasePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The overwrite starts at half the file size rounded down to a multiple of 4096 and fills
        // the rest with one repeated byte; a 1000000-byte file, for example, is overwritten from
        // 499712 on.
        const qint64 from = file.size() / 2 / 4096 * 4096;
        QVERIFY(file.seek(from));
        QVERIFY(file.write(QByteArray(file.size() - from, char(0xA5))) > 0);
    }
    Database dm;
    QVERIFY(dm.connectTo(env.databasePath()));
    RecordSet list;
    int rows = 0;
    // If OpenQuerySQL itself fails on the damage, rows stays 0; in every case exactly one message
    // must have been shown.
    if (dm.OpenQuerySQL("select * from Sets", list)) {
        if (walked) {
            list.waitForTotals();
            env.dialogs().messages.clear(); // the count may find the damage first
            // walkRows must return false when it meets damaged pages, rather than end as though
            // the list were complete.
            QVERIFY(!list.walkRows({"F_code", "F_memo1"}, [&rows](const QList<QVariant> &) {
                ++rows;
                return true;
            }));
        } else {
            list.fetchAll();
            rows = list.rowCount();
        }
    }
    const QStringList said = env.dialogs().messageTexts();
    // Exactly one message, beginning with the damaged-file text and naming a cause, and fewer than
    // 3000 rows read.
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().startsWith(QStringLiteral("数据库文件已损坏")), qPrintable(said.first()));
    QVERIFY(said.first().contains(QStringLiteral("原因：")));
    QVERIFY(rows < 3000);
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
