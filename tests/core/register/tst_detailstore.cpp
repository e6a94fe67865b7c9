// The accessories and documents of an item without a window: what is written and read back,
// the owner of new rows, the change stamp against a second user, the checks, the causes of a
// refusal, deletion and the item's summary.
#include "TestEnv.h"
#include "core/data/RecordSet.h"
#include "core/data/SaveFailure.h"
#include "core/register/DetailStore.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QTest>

namespace {

// Every column of one detail row by lower-case name; empty when there is no such row.
QVariantMap detailRow(Database &dm, const QString &table, qint64 id) {
    // Reads by F_ID with the key bound as a parameter and the table name put into the text. A
    // failed read and a read with no rows both give the empty map that callers test with
    // isEmpty().
    const auto rows =
        dm.ReadRecords(SqlStatement(QStringLiteral("select * from %1 where F_ID = ?").arg(table), {id}));
    QVariantMap row;
    if (!rows || rows->isEmpty())
        return row;
    // Copies only the first returned row. Field names are lower-cased so that checks such as
    // "f_mainid" find the column however the schema spells it.
    for (int i = 0; i < rows->first().count(); ++i)
        row.insert(rows->first().fieldName(i).toLower(), rows->first().value(i));
    return row;
}

// Counts every row of the table, so a refused save can be shown to have added nothing.
int rowsOf(Database &dm, const QString &table) {
    return dm.GetSQLInt(QStringLiteral("select count(*) from %1").arg(table));
}

// Texts with quotes, percent signs, wildcards, non-ASCII letters, surrounding spaces and a
// newline. The code's spaces are expected to be trimmed ("P'1") while memo1 is expected back
// exactly. The total, 15, equals the price 3 times the amount 5.
AccessoryRecord quotedAccessory() {
    AccessoryRecord r;
    r.code = QStringLiteral(" P'1 ");
    r.name = QStringLiteral("O'Brien \"滤芯\" 100%");
    r.spec = QStringLiteral("%_*?");
    r.unit = QStringLiteral("个");
    r.address = QStringLiteral("上海 'x'");
    r.price = 3;
    r.amount = 5;
    r.totalPrice = 15;
    r.memo1 = QStringLiteral("  第一行\n第二行 'q' 50%  ");
    return r;
}

// A document with only its date set, for tests where nothing but the row's existence matters.
DocumentRecord dated(const QDate &date) {
    DocumentRecord r;
    r.fileDate = date;
    return r;
}

// The row at `row` of the details of `owner`, as an editor loads it.
template <typename Record, typename Load>
Record loaded(Database &dm, const QString &table, qint64 id, Load load) {
    // Ends the whole test run through qFatal when the row cannot be read, because the load
    // function below is always handed index 0.
    RecordSet rows;
    if (!dm.OpenQuerySQL(
            SqlStatement(QStringLiteral("select * from %1 where F_ID = ?").arg(table), {id}), rows) ||
        rows.isEmpty())
        qFatal("no row %lld in %s", id, qPrintable(table));
    // Hands over the whole set and index 0, the same (rows, index) shape the load functions take.
    return load(rows, 0);
}

} // namespace

class TestDetailStore : public QObject {
    Q_OBJECT
private slots:
    void accessoryRoundTrips();
    void emptyAccessoryIsEmptyTextAndZeros();
    void documentRoundTrips();
    void newRowsHangOnTheirOwnerWhateverElseIsThere();
    void editWritesOnlyOverTheStampItLoaded_data();
    void editWritesOnlyOverTheStampItLoaded();
    void checks_data();
    void checks();
    void refusedSaveNamesTheField_data();
    void refusedSaveNamesTheField();
    void deleteRemovesOneRow();
    void summary_data();
    void summary();
    void ownerFallsBackToTheKey();
};

void TestDetailStore::accessoryRoundTrips() {
    TestEnv env;
    // Owner 7 and no id, so a new row is inserted. The returned id is then used to read that row
    // straight from the table.
    const SaveResult saved = SaveAccessory(env.dm(), quotedAccessory(), 7, std::nullopt);
    QCOMPARE(saved.status, SaveResult::Saved);
    const QVariantMap row = detailRow(env.dm(), "t_setREC", saved.id);
    QCOMPARE(row.value("f_mainid").toLongLong(), 7);
    // The surrounding spaces of " P'1 " are gone, but the quote inside stays.
    QCOMPARE(row.value("f_code").toString(), QStringLiteral("P'1"));
    QCOMPARE(row.value("f_name").toString(), QStringLiteral("O'Brien \"滤芯\" 100%"));
    QCOMPARE(row.value("f_spec").toString(), QStringLiteral("%_*?"));
    QCOMPARE(row.value("f_address").toString(), QStringLiteral("上海 'x'"));
    QCOMPARE(row.value("f_totalprice").toDouble(), 15.0);
    // The note is kept exactly as typed.
    QCOMPARE(row.value("f_memo1").toString(), QStringLiteral("  第一行\n第二行 'q' 50%  "));

    // Reads the row back through LoadAccessory rather than the raw columns, so both directions of
    // the mapping are checked.
    const AccessoryRecord back =
        loaded<AccessoryRecord>(env.dm(), "t_setREC", saved.id, &LoadAccessory);
    QCOMPARE(back.name, QStringLiteral("O'Brien \"滤芯\" 100%"));
    QCOMPARE(back.amount, 5.0);
    QCOMPARE(back.price, 3.0);
    QCOMPARE(back.unit, QStringLiteral("个"));
}

void TestDetailStore::emptyAccessoryIsEmptyTextAndZeros() {
    TestEnv env;
    // A default record: the count below is 1 only if every text was stored as '' and every number
    // as 0, since a NULL column never satisfies = ''.
    const SaveResult saved = SaveAccessory(env.dm(), AccessoryRecord(), 3, std::nullopt);
    QVERIFY(saved);
    QCOMPARE(env.dm().GetSQLInt(SqlStatement(
                 "select count(*) from t_setREC where F_ID = ? and F_code = '' and F_name = '' "
                 "and F_spec = '' and F_unit = '' and F_address = '' and F_memo1 = '' and "
                 "F_price = 0 and F_amount = 0 and F_totalprice = 0",
                 {saved.id})),
             1);
}

void TestDetailStore::documentRoundTrips() {
    TestEnv env;
    DocumentRecord r;
    r.fileDate = QDate(2023, 4, 5);
    r.fileType = QStringLiteral(" 说明书 ");
    r.empName = QStringLiteral("张三");
    r.fileName = QStringLiteral(" 手册 'v2' 100%.pdf ");
    r.address = QStringLiteral("/srv/文档/手册 'v2' 100%.pdf");
    r.memo1 = QStringLiteral(" 内容\n第二行 ");
    r.memo2 = QStringLiteral(" 备注 ");
    // Owner 11, new row.
    const SaveResult saved = SaveDocument(env.dm(), r, 11, std::nullopt);
    QVERIFY(saved);
    const QVariantMap row = detailRow(env.dm(), "t_fileREC", saved.id);
    QCOMPARE(row.value("f_mainid").toLongLong(), 11);
    // The date is stored as ISO text, so 5 April 2023 reads back as "2023-04-05".
    QCOMPARE(row.value("f_filedate").toString(), QStringLiteral("2023-04-05"));
    // Unlike the accessory's memo1, the document's texts are trimmed at both ends: " 内容\n第二行 "
    // becomes "内容\n第二行", and the inner newline stays.
    QCOMPARE(row.value("f_filetype").toString(), QStringLiteral("说明书"));
    QCOMPARE(row.value("f_filename").toString(), QStringLiteral("手册 'v2' 100%.pdf"));
    QCOMPARE(row.value("f_memo1").toString(), QStringLiteral("内容\n第二行"));
    QCOMPARE(row.value("f_memo2").toString(), QStringLiteral("备注"));

    const DocumentRecord back =
        loaded<DocumentRecord>(env.dm(), "t_fileREC", saved.id, &LoadDocument);
    QCOMPARE(back.fileDate, QDate(2023, 4, 5));
    QCOMPARE(back.address, r.address);
    QCOMPARE(back.empName, QStringLiteral("张三"));
}

// The key a new row gets is found through its provisional owner, never by guessing the
// largest: rows of other items, and keys freed by deletions, change nothing.
void TestDetailStore::newRowsHangOnTheirOwnerWhateverElseIsThere() {
    TestEnv env;
    Database &dm = env.dm();
    // Trace: a row for owner 1, a row for owner 2 that is then deleted, and another row for owner
    // 1. The third must get its own key, be owned by 1, and leave no row with a negative owner
    // behind.
    const SaveResult first = SaveAccessory(dm, quotedAccessory(), 1, std::nullopt);
    const SaveResult second = SaveAccessory(dm, AccessoryRecord(), 2, std::nullopt);
    QVERIFY(first && second);
    QVERIFY(DeleteAccessory(dm, second.id));
    const SaveResult third = SaveAccessory(dm, AccessoryRecord(), 1, std::nullopt);
    QVERIFY(third);
    QVERIFY(third.id != first.id);
    QCOMPARE(detailRow(dm, "t_setREC", third.id).value("f_mainid").toLongLong(), 1);
    QCOMPARE(dm.GetSQLInt("select count(*) from t_setREC where F_mainID < 0"), 0);
    // Exactly the first and third rows belong to owner 1.
    QCOMPARE(dm.GetSQLInt("select count(*) from t_setREC where F_mainID = 1"), 2);
}

void TestDetailStore::editWritesOnlyOverTheStampItLoaded_data() {
    QTest::addColumn<QString>("table");
    // Each data row runs the same conflict test against one of the two detail tables.
    QTest::newRow("accessory") << "t_setREC";
    QTest::newRow("document") << "t_fileREC";
}

// A edits a row; B, another user on the same file, saves it first. A's save writes nothing
// and says so; once reloaded, A saves. A row B deleted is not written either, and is told as a
// change of another user rather than as a failure of the database.
void TestDetailStore::editWritesOnlyOverTheStampItLoaded() {
    QFETCH(QString, table);
    TestEnv env;
    Database &a = env.dm();
    // A second connection on the same database file stands in as user B.
    Database b;
    QVERIFY(b.connectTo(env.databasePath()));
    const bool accessory = table == "t_setREC";
    // Builds a record with just a name and a stamp for owner 5. A document also needs a date. The
    // id chooses between insert (nullopt) and update.
    const auto save = [&](Database &dm, const QString &name, std::optional<qint64> id,
                          qint64 stamp) {
        if (accessory) {
            AccessoryRecord r;
            r.name = name;
            r.stamp = stamp;
            return SaveAccessory(dm, r, 5, id);
        }
        DocumentRecord r;
        r.fileDate = QDate(2024, 1, 2);
        r.fileName = name;
        r.stamp = stamp;
        return SaveDocument(dm, r, 5, id);
    };
    const QString nameColumn = accessory ? "f_name" : "f_filename";
    const SaveResult created = save(a, "原来", std::nullopt, 0);
    QVERIFY(created);
    const qint64 id = created.id;
    // The stamp as A loaded it, right after the insert.
    const qint64 stamp = detailRow(a, table, id).value("f_stamp").toLongLong();

    // B updates with the current stamp and succeeds, which raises the stored stamp.
    QCOMPARE(save(b, "B 改的", id, stamp).status, SaveResult::Saved);
    // A still holds the old stamp, so nothing is written and B's name stays.
    QCOMPARE(save(a, "A 改的", id, stamp).status, SaveResult::ChangedMeanwhile);
    QCOMPARE(detailRow(a, table, id).value(nameColumn).toString(), QStringLiteral("B 改的"));

    const qint64 reloaded = detailRow(a, table, id).value("f_stamp").toLongLong();
    // One successful save raises the stamp by exactly one.
    QCOMPARE(reloaded, stamp + 1);
    QCOMPARE(save(a, "A 再改", id, reloaded).status, SaveResult::Saved);
    QCOMPARE(detailRow(a, table, id).value(nameColumn).toString(), QStringLiteral("A 再改"));
    QCOMPARE(detailRow(a, table, id).value("f_mainid").toLongLong(), 5);

    QVERIFY(accessory ? DeleteAccessory(b, id) : DeleteDocument(b, id));
    // The stamp matches what A's last save left, but B has deleted the row. The result is still
    // ChangedMeanwhile, and the row count shows the update did not insert a new row.
    QCOMPARE(save(a, "没了", id, reloaded + 1).status, SaveResult::ChangedMeanwhile);
    QCOMPARE(rowsOf(a, table), 0);
}

void TestDetailStore::checks_data() {
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("column"); // empty: no problem
    QTest::addColumn<QString>("message");
    // A column of "" means CheckAccessory must find nothing.
    QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << "" << "";
    // 0.5 × 2.25 = 1.125: fractions pass.
    QTest::newRow("fractions") << 0.5 << 2.25 << 1.125 << "" << "";
    QTest::newRow("negative price") << -1.0 << 2.0 << 0.0 << "F_price" << "“单价”不能为负数。";
    QTest::newRow("negative amount") << 1.0 << -0.01 << 0.0 << "F_amount"
                                     << "“数量”不能为负数。";
    // The price and amount are fine, but a negative total is still refused: the total is checked
    // by itself.
    QTest::newRow("negative total typed over")
        << 1.0 << 1.0 << -5.0 << "F_totalprice" << "“应收金额”不能为负数。";
    // Price and amount are both negative, and only the price is named, so the price is checked
    // before the amount.
    QTest::newRow("price named first") << -1.0 << -1.0 << 1.0 << "F_price" << "“单价”不能为负数。";
}

void TestDetailStore::checks() {
    QFETCH(double, price);
    QFETCH(double, amount);
    QFETCH(double, total);
    QFETCH(QString, column);
    QFETCH(QString, message);
    AccessoryRecord r;
    r.price = price;
    r.amount = amount;
    r.totalPrice = total;
    const auto problem = CheckAccessory(r);
    // A problem is expected exactly when the row names a column.
    QCOMPARE(problem.has_value(), !column.isEmpty());
    if (problem) {
        QCOMPARE(problem->column, column);
        QCOMPARE(problem->message, message);
    }

    DocumentRecord document;
    // A null name and a spaces-only name are both reported as a missing file name.
    for (const QString &name : {QString(), QStringLiteral("   ")}) {
        document.fileName = name;
        const auto missing = CheckDocument(document);
        QVERIFY(missing);
        QCOMPARE(missing->column, QStringLiteral("F_FileName"));
        QCOMPARE(missing->message, QStringLiteral("文档名称不能为空！"));
    }
    document.fileName = QStringLiteral("x");
    QVERIFY(!CheckDocument(document));
}

void TestDetailStore::refusedSaveNamesTheField_data() {
    QTest::addColumn<bool>("accessory");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("cause");
    // All four cases are expected to name the field's caption and the 50-character limit.
    QTest::newRow("new accessory, code") << true << false << "原因：“配件编号”的内容太长，最多 50 个字。";
    QTest::newRow("edited accessory, code") << true << true << "原因：“配件编号”的内容太长，最多 50 个字。";
    QTest::newRow("new document, type") << false << false << "原因：“文档类型”的内容太长，最多 50 个字。";
    QTest::newRow("edited document, type") << false << true << "原因：“文档类型”的内容太长，最多 50 个字。";
}

void TestDetailStore::refusedSaveNamesTheField() {
    QFETCH(bool, accessory);
    QFETCH(bool, edit);
    QFETCH(QString, cause);
    TestEnv env;
    Database &dm = env.dm();
    const QString table = accessory ? "t_setREC" : "t_fileREC";
    // 51 characters, one over the limit the cause names.
    const QString tooLong(51, u'长');
    std::optional<qint64> id;
    // For the edit cases, a valid row is first saved under owner 1, so the over-long save is an
    // update of it.
    if (edit) {
        id = accessory ? SaveAccessory(dm, AccessoryRecord(), 1, std::nullopt).id
                       : SaveDocument(dm, dated(QDate(2024, 1, 1)), 1, std::nullopt).id;
        QVERIFY(*id > 0);
    }
    const int before = rowsOf(dm, table);
    // The refused statement logs a warning that QTest would otherwise report. The test also fails
    // if that warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("CHECK constraint failed: length"));
    SaveResult result;
    if (accessory) {
        AccessoryRecord r;
        r.code = tooLong;
        result = SaveAccessory(dm, r, 1, id);
        // The cause is built from dm's failure, with AccessoryFieldCaption turning the column into
        // the caption shown.
        QCOMPARE(SaveFailureCause(dm, &AccessoryFieldCaption), cause);
    } else {
        DocumentRecord r;
        r.fileDate = QDate(2024, 1, 1);
        r.fileName = QStringLiteral("名");
        r.fileType = tooLong;
        result = SaveDocument(dm, r, 1, id);
        QCOMPARE(SaveFailureCause(dm, &DocumentFieldCaption), cause);
    }
    QCOMPARE(result.status, SaveResult::Refused);
    // A refused insert adds no row, and a refused update leaves the count as it was.
    QCOMPARE(rowsOf(dm, table), before);
    // No row with a negative owner is left behind by the refused save.
    QCOMPARE(dm.GetSQLInt(SqlStatement(
                 QStringLiteral("select count(*) from %1 where F_mainID < 0").arg(table))),
             0);
}

void TestDetailStore::deleteRemovesOneRow() {
    TestEnv env;
    Database &dm = env.dm();
    // Two documents of owner 1, and only the second is deleted.
    const qint64 keep = SaveDocument(dm, dated(QDate(2024, 1, 1)), 1, std::nullopt).id;
    const qint64 gone = SaveDocument(dm, dated(QDate(2024, 1, 2)), 1, std::nullopt).id;
    QVERIFY(DeleteDocument(dm, gone));
    QCOMPARE(rowsOf(dm, "t_fileREC"), 1);
    QVERIFY(!detailRow(dm, "t_fileREC", keep).isEmpty());
    // The delete shows no message through the test's dialogs.
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestDetailStore::summary_data() {
    QTest::addColumn<QString>("buildDate");
    QTest::addColumn<bool>("shown");
    // Expected: a blank build date and the dates up to 1901-08-14 leave the line out, while
    // 1901-08-15 and later show it.
    QTest::newRow("real date") << "2019-03-04" << true;
    QTest::newRow("no date") << "1900-08-14" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("the first date, not above it") << "1901-08-14" << false;
    QTest::newRow("the day after") << "1901-08-15" << true;
}

void TestDetailStore::summary() {
    QFETCH(QString, buildDate);
    QFETCH(bool, shown);
    TestEnv env;
    QVERIFY(InsertItem(env.dm(), {{"F_code", "A'1"},
                                  {"F_name", "车床 100%"},
                                  {"F_type", "\\\\机床"},
                                  {"F_JScode", "J1"},
                                  {"F_spec", "S"},
                                  {"F_factory", "厂"},
                                  {"F_buildDate", buildDate},
                                  {"F_buyDate", "2020-05-06"},
                                  {"F_beginDate", "1900-08-14"},
                                  {"F_address", "1号楼"},
                                  {"F_useDept", "\\\\生产部"},
                                  {"F_useStatus", "在用"},
                                  {"F_useEmp", "张三"}}));
    RecordSet items;
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from Sets"), items));
    // The summary starts with an empty line. Each following line is two spaces, a label, a colon
    // and the stored value, with quotes, percent signs and backslashes kept.
    QStringList expected = {"",
                            "  设备编号:A'1",
                            "  设备名称:车床 100%",
                            "  设备类型:\\\\机床",
                            "  主机编号:J1",
                            "  设备规格:S",
                            "  制造厂家:厂"};
    // The build-date line sits between the factory and purchase lines only when it is shown.
    // F_beginDate never appears in the expected lines.
    if (shown)
        expected << "  出厂日期:" + buildDate;
    expected << "  购置日期:2020-05-06"
             << "  安装地点:1号楼"
             << "  使用部门:\\\\生产部"
             << "  设备状态:在用"
             << "  使用人员:张三";
    // Row 0 of the read set is summarised and compared line by line.
    QCOMPARE(EquipmentSummary(items, 0).split('\n'), expected);
}

void TestDetailStore::ownerFallsBackToTheKey() {
    TestEnv env;
    // Item A has no F_cltID, while B has 42.
    QVERIFY(InsertItem(env.dm(), {{"F_code", "A"}}));
    QVERIFY(InsertItem(env.dm(), {{"F_code", "B"}, {"F_cltID", 42}}));
    RecordSet items;
    // Sorted by code, so A is row 0 and B is row 1.
    QVERIFY(env.dm().OpenQuerySQL(SqlStatement("select * from Sets order by F_code"), items));
    // Without F_cltID, the owner of details is the item's own F_ID. With one, it is that value.
    QCOMPARE(DetailOwner(items, 0), items.value(0, "F_ID").toLongLong());
    QCOMPARE(DetailOwner(items, 1), 42);
}

QTEST_MAIN(TestDetailStore)
#include "tst_detailstore.moc"
