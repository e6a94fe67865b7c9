// The import's rules without a window: the mapping as stored, every cell checked against its
// field, the code marks, and the write in one transaction (added or, by choice, updated by code;
// cancelled or refused, nothing at all).
#include "TestEnv.h"
#include "core/register/EquipmentStore.h"
#include "core/spreadsheet/EquipmentImport.h"
#include "core/spreadsheet/ImportPreview.h"
#include "core/spreadsheet/SheetReader.h"

#include <QDate>
#include <QSqlRecord>
#include <QTest>

namespace {

// The headings' order fixes what each test row holds: code, name, build date, price and memo
// (F_memo2).
const QStringList Headings = {"设备编号", "设备名称", "出厂日期", "单价", "备注信息"};

// A sheet of the headings above and the given rows; the mapping is the shipped one with only
// these five columns fed.
QList<SheetRow> sheet(const QList<SheetRow> &rows) {
    // The heading row comes first, so data rows are sheet rows 2 and onward, as the problem rows
    // below count them.
    SheetRow heading;
    for (const QString &title : Headings)
        heading << title;
    return QList<SheetRow>{heading} + rows;
}

// Starts from the stored mapping. Any field whose sheet column is not one of the five headings is
// cleared, so only those five are fed.
QList<ImportField> fiveColumnMapping(Database &dm) {
    QList<ImportField> fields = LoadImportMapping(dm, "sets").value();
    for (ImportField &field : fields)
        if (!Headings.contains(field.sheetColumn))
            field.sheetColumn.clear();
    return fields;
}

// The code lookup is set before build so marks can consult the register. An empty fields list
// means the five-column mapping, so this helper cannot pass an empty mapping. dm is captured by
// reference and must outlive p.
void preview(ImportPreview &p, Database &dm, const QList<SheetRow> &rows,
             QList<ImportField> fields = {}) {
    p.setCodeLookup([&dm](const QStringList &codes) { return CodesInRegister(dm, "sets", codes); });
    p.reset("sets", fields.isEmpty() ? fiveColumnMapping(dm) : fields);
    p.build(Headings, sheet(rows));
}

// Gives the index of a field among the preview's columns, or -1 if it is absent.
int column(const ImportPreview &p, const QString &field) {
    for (int c = 0; c < p.fields().size(); ++c)
        if (p.fields()[c].field == field)
            return c;
    return -1;
}

// Reads a field of the first Sets row with the given code. The field name is put into the text
// because it cannot be bound.
QString stored(Database &dm, const QString &field, const QString &code) {
    return dm.GetSQLValue(
        SqlStatement(QStringLiteral("select %1 from Sets where F_code = ?").arg(field), {code}));
}

} // namespace

class TestEquipmentImport : public QObject {
    Q_OBJECT
private slots:
    void theMappingIsTheOfferedRowsOfTheTable();
    void cellsAreCheckedAgainstTheirField_data();
    void cellsAreCheckedAgainstTheirField();
    void everyBadCellIsListedAndNothingIsWritten();
    void correctingOrDeletingClearsTheList();
    void cellsReadAsTheSheetShowsThem_data();
    void cellsReadAsTheSheetShowsThem();
    void aMappedColumnTheSheetLacksIsAProblem();
    void aClearedMappingLeavesTheFieldEmpty();
    void aHeadingOnlySheetWritesNothing();
    void aBlankRowIsWrittenAndRemovedAfterwards();
    void newItemsAreTheirOwnIdentityUnderTheNextKeys();
    void codesNeedingALookAreMarked();
    void aLongListOfCodesIsLookedUpWhole();
    void updatingByCodeKeepsOneItemPerCode();
    void aCancelledWriteLeavesNothing();
    void aRefusedWriteLeavesNothing();
    void quotesAndPercentSignsRoundTrip();
    void theSampleFitsTheTable();
    void theShippedSampleWorkbooksReadAsTheirSources_data();
    void theShippedSampleWorkbooksReadAsTheirSources();
};

void TestEquipmentImport::theMappingIsTheOfferedRowsOfTheTable() {
    TestEnv env;
    Database &dm = env.dm();
    // Marks F_spec as not offered.
    QVERIFY(dm.ExecuteSQL("update cfg_import set F_iFlag = 0 where S_Field = 'F_spec'"));
    // A row naming no column of the table never reaches a statement.
    QVERIFY(dm.ExecuteSQL("insert into cfg_import (F_tablename, S_Field, F_FieldName, F_Field, "
                          "F_iFlag) values ('sets', 'F_x); drop table Sets; --', '坏', '坏', 1)"));
    const QList<ImportField> fields = LoadImportMapping(dm, "sets").value();
    // 31 offered fields remain, in stored order from F_code to F_SZ5. The first field's caption is
    // also its default sheet heading.
    QCOMPARE(fields.size(), 31);
    QCOMPARE(fields.first().field, QString("F_code"));
    QCOMPARE(fields.first().caption, QString("设备编号"));
    QCOMPARE(fields.first().sheetColumn, QString("设备编号"));
    QCOMPARE(fields.last().field, QString("F_SZ5"));
    // Neither the field that was turned off nor the row naming no column appears.
    for (const ImportField &field : fields)
        QVERIFY(field.field != "F_spec" && field.caption != "坏");
    // The table name is compared as a value, so quote text in it matches no table and yields an
    // empty mapping.
    QVERIFY(LoadImportMapping(dm, "sets' or '1'='1").value().isEmpty());
}

// Each row gives a field, one cell, whether the cell is accepted, and the text read back from Sets
// after writing it.
void TestEquipmentImport::cellsAreCheckedAgainstTheirField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("written");

    QTest::newRow("date") << "F_buildDate" << QVariant(QDate(2021, 3, 15)) << true << "2021-03-15";
    QTest::newRow("date text") << "F_buildDate" << QVariant("2021/3/5") << true << "2021-03-05";
    QTest::newRow("chinese date") << "F_buildDate" << QVariant("2021年3月5日") << true
                                  << "2021-03-05";
    QTest::newRow("date and time")
        << "F_buildDate" << QVariant(QDateTime(QDate(2021, 3, 5), QTime(8, 30))) << true
        << "2021-03-05";
    QTest::newRow("empty date") << "F_buildDate" << QVariant() << true << "1900-08-14";
    QTest::newRow("no such day") << "F_buildDate" << QVariant("2021-02-30") << false << "";
    QTest::newRow("words for a date") << "F_buildDate" << QVariant("去年") << false << "";
    QTest::newRow("number") << "F_price" << QVariant(1234.5) << true << "1234.5";
    // Blanks at the ends and thousands separators are dropped, so " 12,345.50 " is written as
    // 12345.5.
    QTest::newRow("number text") << "F_price" << QVariant(" 12,345.50 ") << true << "12345.5";
    QTest::newRow("empty number") << "F_price" << QVariant() << true << "0";
    QTest::newRow("text for a number") << "F_price" << QVariant("12元") << false << "";
    // Values of this size are refused.
    QTest::newRow("number too large") << "F_price" << QVariant(1e13) << false << "";
    QTest::newRow("code at its width") << "F_code" << QVariant(QString(50, 'x')) << true
                                       << QString(50, 'x');
    QTest::newRow("code too long") << "F_code" << QVariant(QString(51, 'x')) << false << "";
    QTest::newRow("long memo") << "F_memo2" << QVariant(QString(3000, 'm')) << true
                               << QString(3000, 'm');
    // A number in a text column is written as the preview shows it, so 7.0 becomes "7".
    QTest::newRow("number in a text") << "F_code" << QVariant(7.0) << true << "7";
    // Each column reads its cells by its field's kind, whatever the sheet made of them.
    QTest::newRow("empty text") << "F_name" << QVariant() << true << "";
    // Text cells are not trimmed: two blanks are written as two blanks.
    QTest::newRow("blank text kept") << "F_name" << QVariant("  ") << true << "  ";
    QTest::newRow("quotes in a text") << "F_name" << QVariant("\"双\" 'x' ; --") << true
                                      << "\"双\" 'x' ; --";
    QTest::newRow("over-long name") << "F_name" << QVariant(QString(101, u'名')) << false << "";
    QTest::newRow("date in a number column") << "F_price" << QVariant(QDate(2021, 3, 5)) << false
                                             << "";
    QTest::newRow("date text in a number column") << "F_price" << QVariant("2021-03-05") << false
                                                  << "";
    // A bare number in a date column is refused rather than read as a day.
    QTest::newRow("number in a date column") << "F_buildDate" << QVariant(44260.0) << false << "";
    QTest::newRow("quote in a number") << "F_price" << QVariant("12'5") << false << "";
    QTest::newRow("negative fraction") << "F_price" << QVariant("-1,234.25") << true << "-1234.25";
    QTest::newRow("exponent") << "F_price" << QVariant("1.5e3") << true << "1500";
    QTest::newRow("lone sign") << "F_price" << QVariant("-") << false << "";
    QTest::newRow("two points") << "F_price" << QVariant("1.2.3") << false << "";
    // A fraction is refused in a whole-number column, while blanks around a whole number are
    // trimmed.
    QTest::newRow("fraction in a whole-number column") << "F_cltID" << QVariant(2.5) << false << "";
    QTest::newRow("whole number text") << "F_cltID" << QVariant(" 42 ") << true << "42";
    // Flags accept words for yes and no, such as 是 and FALSE, and store them as 1 and 0.
    QTest::newRow("yes") << "F_useFlag" << QVariant("是") << true << "1";
    QTest::newRow("false") << "F_useFlag" << QVariant("FALSE") << true << "0";
    QTest::newRow("neither yes nor no") << "F_useFlag" << QVariant("也许") << false << "";
    // A time may follow the date after a blank or a T and is dropped. It must have two-digit
    // minutes and no trailing colon, and a tab before it is refused.
    QTest::newRow("date and time text") << "F_buildDate" << QVariant("2021-03-05 08:30") << true
                                        << "2021-03-05";
    QTest::newRow("date, T and seconds") << "F_buildDate" << QVariant("2021-03-05T08:30:15")
                                         << true << "2021-03-05";
    QTest::newRow("blanks around the parts") << "F_buildDate" << QVariant(" 2021 / 3 . 5 ") << true
                                             << "2021-03-05";
    QTest::newRow("day word and time") << "F_buildDate" << QVariant("2021年3月5日 8:05") << true
                                       << "2021-03-05";
    QTest::newRow("day word then blank") << "F_buildDate" << QVariant("2021年3月5 日") << true
                                         << "2021-03-05";
    QTest::newRow("minutes of one digit") << "F_buildDate" << QVariant("2021-03-05 8:5") << false
                                          << "";
    QTest::newRow("a colon too many") << "F_buildDate" << QVariant("2021-03-05 08:30:") << false
                                      << "";
    QTest::newRow("a tab before the time") << "F_buildDate" << QVariant("2021-03-05\t08:30")
                                           << false << "";
    // The year may have at most four digits and the month and day at most two. Blanks next to
    // separators are allowed.
    QTest::newRow("five-digit year") << "F_buildDate" << QVariant("12021-03-05") << false << "";
    QTest::newRow("three-digit month") << "F_buildDate" << QVariant("2021-003-05") << false << "";
    QTest::newRow("three-digit day") << "F_buildDate" << QVariant("2021-03-050") << false << "";
    QTest::newRow("blank before a short month") << "F_buildDate" << QVariant("2021- 3-05") << true
                                                << "2021-03-05";
    // Full-width digits are refused. A full-width blank is refused inside the date but trimmed
    // from its ends.
    QTest::newRow("wide digits") << "F_buildDate" << QVariant("２０２１-03-05") << false << "";
    QTest::newRow("wide blank inside") << "F_buildDate" << QVariant("2021-\u30003-05") << false << "";
    QTest::newRow("wide blanks around") << "F_buildDate" << QVariant("\u30002021-3-05\u3000") << true
                                        << "2021-03-05";
    QTest::newRow("year word as the second separator")
        << "F_buildDate" << QVariant("2021-03年05") << false << "";
}

// Each case feeds one cell of a one-row sheet into its field; a good one is written as shown.
void TestEquipmentImport::cellsAreCheckedAgainstTheirField() {
    QFETCH(QString, field);
    QFETCH(QVariant, cell);
    QFETCH(bool, good);
    QFETCH(QString, written);
    TestEnv env;
    Database &dm = env.dm();
    // Only the field under test is fed, from the single column 值. Every other field's sheet column
    // is cleared.
    QList<ImportField> fields = LoadImportMapping(dm, "sets").value();
    bool offered = false;
    for (ImportField &f : fields) {
        f.sheetColumn = f.field == field ? QString("值") : QString();
        offered = offered || f.field == field;
    }
    // Whole numbers and flags are no field of the shipped mapping, but of the table.
    if (!offered)
        fields << ImportField{field, field, "值"};
    ImportPreview p;
    // No code lookup is set here, so only the cell check is exercised.
    p.reset("sets", fields);
    // The sheet is the heading 值 and one row holding the cell.
    p.build({"值"}, {{QVariant("值")}, {cell}});
    QCOMPARE(p.rowCount(), 1);
    QCOMPARE(p.hasProblems(), !good);
    if (!good) {
        QCOMPARE(p.problems().size(), 1);
        // The one problem is at sheet row 2, the first row under the heading, in column 值, and
        // carries a reason.
        QCOMPARE(p.problems().first().sheetRow, 2);
        QCOMPARE(p.problems().first().sheetColumn, QString("值"));
        QVERIFY(!p.problems().first().reason.isEmpty());
        // A preview with problems fails to write, and Sets stays empty.
        QCOMPARE(WriteImportRows(dm, p, false).outcome, ImportWrite::Failed);
        QCOMPARE(dm.GetSQLInt("select count(*) from Sets"), 0);
        return;
    }
    QCOMPARE(WriteImportRows(dm, p, false).outcome, ImportWrite::Written);
    QCOMPARE(dm.GetSQLValue(QStringLiteral("select %1 from Sets").arg(field)), written);
}

void TestEquipmentImport::everyBadCellIsListedAndNothingIsWritten() {
    TestEnv env;
    ImportPreview p;
    preview(p, env.dm(),
            {{"A1", "车床", "2021-13-45", 10.0, {}},
             {"A2", "铣床", QDate(2020, 1, 2), "十元", {}},
             {"A3", "钻床", "昨天", "abc", {}}});
    // Problems are listed by sheet row and then by column in sheet order, each with the cell's
    // text. Row A3 has both a bad date and a bad price, so it gives two of the four entries.
    const QList<ImportProblem> problems = p.problems();
    QCOMPARE(problems.size(), 4);
    const auto entry = [](const ImportProblem &problem) {
        return QStringLiteral("%1|%2|%3").arg(problem.sheetRow).arg(problem.sheetColumn,
                                                                  problem.value);
    };
    QCOMPARE(entry(problems[0]), QString("2|出厂日期|2021-13-45"));
    QCOMPARE(entry(problems[1]), QString("3|单价|十元"));
    QCOMPARE(entry(problems[2]), QString("4|出厂日期|昨天"));
    QCOMPARE(entry(problems[3]), QString("4|单价|abc"));
    // One bad cell blocks the whole write, so not even A2's good date reaches the table.
    QCOMPARE(WriteImportRows(env.dm(), p, false).outcome, ImportWrite::Failed);
    QVERIFY(TableRows(env.dm(), "Sets").isEmpty());
}

void TestEquipmentImport::correctingOrDeletingClearsTheList() {
    TestEnv env;
    ImportPreview p;
    preview(p, env.dm(),
            {{"A1", "车床", "2021-13-45", 10.0, {}}, {"A2", "铣床", {}, "十元", {}},
             {"A3", "钻床", {}, 5.0, {}}});
    // A1's month 13 and A2's price text give two problems.
    QCOMPARE(p.problems().size(), 2);
    // setText checks the corrected cell again at once, leaving one problem.
    QVERIFY(p.setText(0, column(p, "F_buildDate"), "2021-12-15"));
    QCOMPARE(p.problems().size(), 1);
    // Removing the row at index 1, which is A2, clears the last problem. Indexes count from 0 over
    // data rows, unlike sheet rows.
    p.removeRowsAt({1});
    QVERIFY(!p.hasProblems());
    const ImportWrite result = WriteImportRows(env.dm(), p, false);
    QCOMPARE(result.outcome, ImportWrite::Written);
    QCOMPARE(result.inserted, 2);
    // The corrected text is written, and the price 5.0 is stored as "5".
    QCOMPARE(stored(env.dm(), "F_buildDate", "A1"), QString("2021-12-15"));
    QCOMPARE(stored(env.dm(), "F_price", "A3"), QString("5"));
}

// Each row gives a cell as a workbook reader might return it and the text the preview must show
// for it.
void TestEquipmentImport::cellsReadAsTheSheetShowsThem_data() {
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing") << QVariant() << "";
    QTest::newRow("whole number") << QVariant(1234.0) << "1234";
    QTest::newRow("negative whole number") << QVariant(-7.0) << "-7";
    QTest::newRow("zero") << QVariant(0.0) << "0";
    QTest::newRow("negative zero") << QVariant(-0.0) << "0";
    // 0.1 + 0.2 is not exactly 0.3 as a double, but 15 significant digits round it to 0.3.
    QTest::newRow("fraction") << QVariant(0.1 + 0.2) << "0.3";
    // Up to 15 digits are shown in full. At 16, the value switches to exponent form rounded to 15
    // significant digits, as 1234567890123456 becomes 1.23456789012346e+15.
    QTest::newRow("15 digits") << QVariant(123456789012345.0) << "123456789012345";
    QTest::newRow("16 digits") << QVariant(1234567890123456.0) << "1.23456789012346e+15";
    QTest::newRow("tiny") << QVariant(1e-7) << "1e-07";
    QTest::newRow("date") << QVariant(QDate(2021, 3, 5)) << "2021-03-05";
    // The year is padded to four digits, midnight shows the date alone, and any other time is
    // shown with seconds.
    QTest::newRow("early date") << QVariant(QDate(999, 1, 2)) << "0999-01-02";
    QTest::newRow("midnight") << QVariant(QDateTime(QDate(2021, 3, 5), QTime(0, 0))) << "2021-03-05";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2021, 3, 5), QTime(8, 30, 5)))
                                   << "2021-03-05 08:30:05";
    QTest::newRow("flag") << QVariant(true) << "TRUE";
    QTest::newRow("text") << QVariant("\"引号\" 'x'") << "\"引号\" 'x'";
}

// The preview shows a cell as the sheet did: numbers in their shortest form, dates by day.
void TestEquipmentImport::cellsReadAsTheSheetShowsThem() {
    QFETCH(QVariant, cell);
    QFETCH(QString, text);
    QCOMPARE(ImportPreview::cellText(cell), text);
}

void TestEquipmentImport::aMappedColumnTheSheetLacksIsAProblem() {
    TestEnv env;
    ImportPreview p;
    QList<ImportField> fields = fiveColumnMapping(env.dm());
    QCOMPARE(fields[0].field, QString("F_code"));
    // The mapping asks for a heading the sheet does not have.
    fields[0].sheetColumn = "编码"; // the sheet says 设备编号
    preview(p, env.dm(), {{"A1", "车床", {}, 1.0, {}}}, fields);
    QCOMPARE(p.problems().size(), 1);
    // The missing column is reported once, at sheet row 1, the heading row, and the write fails.
    QCOMPARE(p.problems().first().sheetRow, 1);
    QCOMPARE(p.problems().first().sheetColumn, QString("编码"));
    QCOMPARE(WriteImportRows(env.dm(), p, false).outcome, ImportWrite::Failed);
}

void TestEquipmentImport::aClearedMappingLeavesTheFieldEmpty() {
    TestEnv env;
    QList<ImportField> fields = fiveColumnMapping(env.dm());
    // Clearing F_name's sheet column leaves that field unfed.
    for (ImportField &field : fields)
        if (field.field == "F_name")
            field.sheetColumn.clear();
    ImportPreview p;
    preview(p, env.dm(), {{"A1", "车床", {}, 3.0, "甲"}, {"A2", "铣床", {}, 4.0, "乙"}}, fields);
    // The name shows empty in the preview and is written as empty text on both rows, while the
    // other columns are still written.
    QCOMPARE(p.text(0, column(p, "F_name")), QString());
    QCOMPARE(WriteImportRows(env.dm(), p, false).outcome, ImportWrite::Written);
    QCOMPARE(env.dm().GetSQLInt("select count(*) from Sets where F_name = ''"), 2);
    QCOMPARE(stored(env.dm(), "F_memo2", "A2"), QString("乙"));
}

void TestEquipmentImport::aHeadingOnlySheetWritesNothing() {
    TestEnv env;
    ImportPreview p;
    preview(p, env.dm(), {});
    // A sheet with only headings gives no rows, and writing it counts as Written with 0 inserted
    // rather than as a failure.
    QCOMPARE(p.rowCount(), 0);
    const ImportWrite result = WriteImportRows(env.dm(), p, false);
    QCOMPARE(result.outcome, ImportWrite::Written);
    QCOMPARE(result.inserted, 0);
    QVERIFY(TableRows(env.dm(), "Sets").isEmpty());
}

// Empty texts are written as empty text, not NULL, so "清除导入空行" finds the blank row.
void TestEquipmentImport::aBlankRowIsWrittenAndRemovedAfterwards() {
    TestEnv env;
    QVERIFY(InsertItem(env.dm(), {{"F_code", "OLD"}, {"F_name", "旧"}, {"F_cltID", 0}}));
    ImportPreview p;
    // The middle row is empty, so it becomes a row of empty cells marked Empty.
    preview(p, env.dm(), {{"A1", "车床", {}, 1.0, {}}, {}, {"A3", "钻床", {}, 2.0, {}}});
    QCOMPARE(p.rowCount(), 3);
    QCOMPARE(p.mark(1), CodeMark::Empty);
    // The blank row is inserted too. Afterwards, no row of Sets, the earlier one included, has
    // F_cltID different from its F_ID.
    QCOMPARE(WriteImportRows(env.dm(), p, false).inserted, 3);
    QCOMPARE(env.dm().GetSQLInt("select count(*) from Sets where F_cltID <> F_ID"), 0);
    // Removing empty imported items takes out only the blank row, leaving OLD, A1 and A3.
    QVERIFY(RemoveEmptyImportedItems(env.dm()));
    QCOMPARE(env.dm().GetSQLInt("select count(*) from Sets"), 3);
    QCOMPARE(env.dm().GetSQLInt("select count(*) from Sets where F_code = ''"), 0);
}

// The keys are those the database hands out, never one of a deleted item again; a mapping that
// feeds the identity itself keeps what the sheet gives.
void TestEquipmentImport::newItemsAreTheirOwnIdentityUnderTheNextKeys() {
    TestEnv env;
    Database &dm = env.dm();
    QVERIFY(InsertItem(dm, {{"F_code", "OLD"}, {"F_name", "旧"}, {"F_cltID", 0}}));
    QVERIFY(InsertItem(dm, {{"F_code", "GONE"}, {"F_name", "删"}, {"F_cltID", 0}}));
    // GONE's key is kept after it is deleted, so keys can be shown relative to it.
    const int gone = dm.GetSQLInt("select F_ID from Sets where F_code = 'GONE'");
    QVERIFY(dm.DeleteRecByID("Sets", gone));
    ImportPreview p;
    preview(p, dm,
            {{"A1", "车床", {}, 1.0, {}}, {"B2", "铣床", {}, 2.0, {}}, {"C3", "钻床", {}, 3.0, {}}});
    QCOMPARE(WriteImportRows(dm, p, false).inserted, 3);
    const QList<QSqlRecord> records =
        dm.ReadRecords(SqlStatement("select F_code, F_ID - ?, F_cltID - ? from Sets order by F_ID",
                                    {gone, gone}))
            .value();
    QStringList keys; // past the deleted item's
    for (const QSqlRecord &record : records)
        keys << QStringLiteral("%1|%2|%3").arg(record.value(0).toString(),
                                               record.value(1).toString(),
                                               record.value(2).toString());
    // Keys are shown as F_ID and F_cltID minus GONE's key. If GONE was 2, OLD is 1 and A1, B2 and
    // C3 get 3, 4 and 5: counting goes on past the deleted key, and each new item's F_cltID equals
    // its own F_ID.
    QCOMPARE(keys, (QStringList{"OLD|-1|-1", "A1|1|1", "B2|2|2", "C3|3|3"}));

    QList<ImportField> fields = fiveColumnMapping(dm);
    // This mapping also feeds F_cltID from the memo column.
    fields << ImportField{"F_cltID", "归属", "备注信息"};
    ImportPreview own;
    preview(own, dm, {{"D4", "刨床", {}, 4.0, "7"}, {"E5", "磨床", {}, 5.0, {}}}, fields);
    QCOMPARE(WriteImportRows(dm, own, false).inserted, 2);
    // D4 keeps the 7 from the sheet. E5's cell is empty, so E5 becomes its own identity.
    QCOMPARE(stored(dm, "F_cltID", "D4"), QString("7"));
    QCOMPARE(stored(dm, "F_cltID", "E5"), stored(dm, "F_ID", "E5"));
}

void TestEquipmentImport::codesNeedingALookAreMarked() {
    TestEnv env;
    QVERIFY(InsertItem(env.dm(), {{"F_code", "A1"}, {"F_name", "旧车床"}}));
    ImportPreview p;
    preview(p, env.dm(),
            {{"a1", "车床", {}, {}, {}},
             {"B2", "铣床", {}, {}, {}},
             {"b2", "铣床", {}, {}, {}},
             {" ", "空", {}, {}, {}},
             {"C3", "钻床", {}, {}, {}}});
    // "a1" matches the register's A1 whatever its letter case. B2 and b2 repeat each other within
    // the sheet, and a code of blanks counts as empty.
    QCOMPARE(p.mark(0), CodeMark::InRegister);
    QCOMPARE(p.mark(1), CodeMark::RepeatedInSheet);
    QCOMPARE(p.mark(2), CodeMark::RepeatedInSheet);
    QCOMPARE(p.mark(3), CodeMark::Empty);
    QCOMPARE(p.mark(4), CodeMark::None);
    // Edits recompute the marks. With b2 renamed D4, B2 is no longer repeated, and the row retyped
    // A1 is marked as already in the register.
    p.setText(2, column(p, "F_code"), "D4");
    p.setText(4, column(p, "F_code"), "A1");
    QCOMPARE(p.mark(1), CodeMark::None);
    QCOMPARE(p.mark(2), CodeMark::None);
    QCOMPARE(p.mark(4), CodeMark::InRegister);
    // The marks warn; the write still takes every row.
    QCOMPARE(WriteImportRows(env.dm(), p, false).inserted, 5);
    // All five rows are written, so A1 now appears three times: the original, "a1" and the row
    // retyped A1.
    QCOMPARE(env.dm().GetSQLInt("select count(*) from Sets where F_code = 'A1'"), 3);
}

// Thousands of codes, more than a statement takes placeholders, with quotes, backslashes and
// letter case the register spells otherwise.
void TestEquipmentImport::aLongListOfCodesIsLookedUpWhole() {
    TestEnv env;
    Database &dm = env.dm();
    const QStringList held = {"K-0001", "K\"2\"", "k\\3", "Zu'4"};
    for (const QString &code : held)
        QVERIFY(InsertItem(dm, {{"F_code", code}, {"F_name", "旧"}}));
    QStringList asked;
    // Forty thousand unknown codes are asked alongside the held ones.
    for (int n = 0; n < 40000; ++n)
        asked << QStringLiteral("N-%1").arg(n);
    // These are letter-case variants of held codes plus two that are only prefixes of them. The
    // prefixes must not match.
    asked << "k-0001" << "K\"2\"" << "K\\3" << "ZU'4" << "K-000" << "K\"2";
    // The result holds the asked codes in lower case, one per held code found.
    QCOMPARE(CodesInRegister(dm, "sets", asked),
             (QSet<QString>{"k-0001", "k\"2\"", "k\\3", "zu'4"}));
    // An empty list, or a table that does not exist, gives an empty set.
    QVERIFY(CodesInRegister(dm, "sets", {}).isEmpty());
    QVERIFY(CodesInRegister(dm, "t_nosuchtable", {"K-0001"}).isEmpty());
}

void TestEquipmentImport::updatingByCodeKeepsOneItemPerCode() {
    TestEnv env;
    Database &dm = env.dm();
    QVERIFY(InsertItem(dm, {{"F_code", "A1"}, {"F_name", "旧车床"}, {"F_spec", "CK6140"},
                            {"F_price", 9.0}, {"F_cltID", 0}}));
    // The existing item becomes its own identity before the import.
    QVERIFY(dm.ExecuteSQL("update Sets set F_cltID = F_ID"));
    const int a1 = dm.GetSQLInt("select F_ID from Sets where F_code = 'A1'");
    ImportPreview p;
    preview(p, dm, {{"a1", "新车床", "2022-01-02", 12.5, {}}, {"B2", "铣床", {}, 3.0, {}}});
    // With update on, "a1" finds A1 whatever its letter case and is updated in place, while B2 is
    // added.
    const ImportWrite result = WriteImportRows(dm, p, true);
    QCOMPARE(result.outcome, ImportWrite::Written);
    QCOMPARE(result.inserted, 1);
    QCOMPARE(result.updated, 1);
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets"), 2);
    // The updated row keeps its key and its stored code "A1", not the sheet's "a1".
    QCOMPARE(dm.GetSQLInt(SqlStatement("select F_ID from Sets where F_name = ?", {"新车床"})), a1);
    QCOMPARE(dm.GetSQLValue("select F_code from Sets where F_ID = " + QString::number(a1)),
             QString("A1"));
    QCOMPARE(stored(dm, "F_price", "A1"), QString("12.5"));
    QCOMPARE(stored(dm, "F_buildDate", "A1"), QString("2022-01-02"));
    // A field the sheet does not feed keeps its value, and the stamp tells an open editor.
    QCOMPARE(stored(dm, "F_spec", "A1"), QString("CK6140"));
    // One update takes the stamp from 0 to 1.
    QCOMPARE(stored(dm, "F_stamp", "A1"), QString("1"));
    QCOMPARE(stored(dm, "F_cltID", "B2"), stored(dm, "F_ID", "B2"));

    // Off, the same sheet adds a second item of the code.
    ImportPreview again;
    preview(again, dm, {{"A1", "车床", {}, 1.0, {}}});
    QCOMPARE(WriteImportRows(dm, again, false).inserted, 1);
    QCOMPARE(dm.GetSQLInt("select count(*) from Sets where F_code = 'A1'"), 2);
}

void TestEquipmentImport::aCancelledWriteLeavesNothing() {
    TestEnv env;
    QVERIFY(InsertItem(env.dm(), {{"F_code", "A1"}, {"F_name", "旧"}}));
    const QStringList before = TableRows(env.dm(), "Sets");
    ImportPreview p;
    preview(p, env.dm(),
            {{"A1", "车床", {}, 1.0, {}}, {"B2", "铣床", {}, 2.0, {}}, {"C3", "钻床", {}, 3.0, {}}});
    QList<int> told;
    // The callback is given the number of rows done and returns whether to go on. It returns false
    // at 2, so the third row is never written.
    const ImportWrite result = WriteImportRows(env.dm(), p, true, [&told](int done) {
        told << done;
        return done < 2;
    });
    QCOMPARE(result.outcome, ImportWrite::Cancelled);
    QCOMPARE(told, (QList<int>{1, 2}));
    // Even with update on, the existing A1 row and the table as a whole are as they were before.
    QCOMPARE(TableRows(env.dm(), "Sets"), before);
}

// A row the database refuses undoes the rows before it.
void TestEquipmentImport::aRefusedWriteLeavesNothing() {
    TestEnv env;
    ImportPreview p;
    preview(p, env.dm(), {{"A1", "车床", {}, 1.0, {}}, {"B2", "铣床", {}, 2.0, {}}});
    // The trigger refuses only B2, which comes after A1 in the sheet.
    QVERIFY(env.dm().ExecuteSQL("create trigger refuse before insert on Sets "
                                "when new.F_code = 'B2' begin select raise(abort, 'no'); end"));
    const int pageCache = env.dm().GetSQLInt("PRAGMA cache_size");
    QCOMPARE(WriteImportRows(env.dm(), p, false).outcome, ImportWrite::Failed);
    // A1, written before the refusal, is gone as well.
    QVERIFY(TableRows(env.dm(), "Sets").isEmpty());
    // The room the write took for its pages is given back.
    QCOMPARE(env.dm().GetSQLInt("PRAGMA cache_size"), pageCache);
}

void TestEquipmentImport::quotesAndPercentSignsRoundTrip() {
    TestEnv env;
    // The code holds a quote, %, _ and a backslash, so it would go wrong if pasted into a
    // statement or used as a LIKE pattern.
    const QString code = QStringLiteral("O'B-50%_\\");
    const QString name = QStringLiteral("\"双\" 'quote' 100% ; --");
    ImportPreview p;
    preview(p, env.dm(), {{code, name, {}, {}, "a%b_c"}});
    QCOMPARE(WriteImportRows(env.dm(), p, false).inserted, 1);
    QCOMPARE(stored(env.dm(), "F_name", code), name);
    QCOMPARE(stored(env.dm(), "F_memo2", code), QString("a%b_c"));
    // Only the full code is found, in lower case. "O'B-5" is a prefix and % is not a wildcard, so
    // it matches nothing.
    QCOMPARE(CodesInRegister(env.dm(), "sets", {code, "O'B-5"}), QSet<QString>{code.toLower()});
}

void TestEquipmentImport::theSampleFitsTheTable() {
    TestEnv env;
    // The table name is compared without letter case. Sets uses sample.xls and any other table
    // uses sample2.xls.
    QVERIFY(SampleWorkbookPath("sets").endsWith("/sample.xls"));
    QVERIFY(SampleWorkbookPath("SETs").endsWith("/sample.xls"));
    QVERIFY(SampleWorkbookPath("t_code").endsWith("/sample2.xls"));
    // Once sample2.csv exists in the test environment's folder, the lookup returns that file
    // instead.
    QVERIFY(WriteJunkFile(env.path("sample2.csv"), "编号\n"));
    QCOMPARE(SampleWorkbookPath("t_code"), env.path("sample2.csv"));
}

QTEST_MAIN(TestEquipmentImport)
#include "tst_equipmentimport.moc"

void TestEquipmentImport::theShippedSampleWorkbooksReadAsTheirSources_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("equipment") << "sample";
    QTest::newRow("any other table") << "sample2";
}

// The .xls model workbooks were made once from the .csv sources beside them (by a spreadsheet
// application, converted headless): both must hold the same cells, and the equipment one must
// go through the shipped mapping with nothing to correct.
void TestEquipmentImport::theShippedSampleWorkbooksReadAsTheirSources() {
    QFETCH(QString, name);
    // Reads sheet 0 of a workbook and turns each cell into text. A failure is only warned about
    // and yields empty lists, which the size check below then fails on. The raw rows are returned
    // too, for the preview.
    const auto cellsOf = [](const QString &path) {
        QString error;
        const auto reader = OpenWorkbook(path, &error);
        const auto rows = reader ? reader->readRows(0, &error) : std::nullopt;
        if (!rows)
            qWarning() << path << error;
        QList<QStringList> texts;
        for (const SheetRow &row : rows.value_or(QList<SheetRow>())) {
            QStringList cells;
            for (const QVariant &cell : row) {
                // Dates and date-times are compared by day alone, and doubles are compared at 15
                // significant digits.
                if (cell.typeId() == QMetaType::QDate || cell.typeId() == QMetaType::QDateTime)
                    cells << cell.toDate().toString(Qt::ISODate);
                else if (cell.typeId() == QMetaType::Double)
                    cells << QString::number(cell.toDouble(), 'g', 15);
                else
                    cells << cell.toString();
            }
            texts << cells;
        }
        return std::make_pair(texts, rows.value_or(QList<SheetRow>()));
    };
    const QString folder = QStringLiteral(ZORBSETS_SAMPLES_DIR "/");
    const auto [xlsCells, xlsRows] = cellsOf(folder + name + ".xls");
    const auto [csvCells, csvRows] = cellsOf(folder + name + ".csv");
    // The source must hold more than its heading row, and the workbook must give the same texts
    // cell for cell.
    QVERIFY(csvCells.size() > 1);
    QCOMPARE(xlsCells, csvCells);

    if (name != "sample")
        return;
    TestEnv env;
    Database &dm = env.dm();
    ImportPreview p;
    // The lookup finds no code, so no row is marked as already in the register.
    p.setCodeLookup([](const QStringList &) { return QSet<QString>(); });
    p.reset("sets", LoadImportMapping(dm, "sets").value());
    // The workbook's first row gives the headings, and all its rows, heading included, are passed
    // as the sheet. The preview must therefore hold one row fewer and no problems.
    p.build(xlsCells.first(), xlsRows);
    QCOMPARE(p.rowCount(), xlsRows.size() - 1);
    QVERIFY(!p.hasProblems());
}
