// The totals of the classified statistics over a small register: the period's open sides, the
// boundaries, stopped items, items without a start-of-use date, and group names with quotes.
#include "TestEnv.h"
#include "core/reports/ClassifiedStatistics.h"

#include <QSqlRecord>
#include <QTest>

namespace {

struct Item {
    const char *type;
    const char *dept;
    const char *status;
    const char *user;
    const char *begin; // nullptr: no start-of-use date
    double origin;
    double other;
    double total;
    // Written to F_useFlag; only the fifth row has it set, so that row counts only when a case
    // ticks the stopped option.
    bool stopped;
};

// Codes run 1 to 6 in this order. The first and third dates lie just inside the bounds an open
// period binds, 1900-08-14 and 3000-08-14, so they test the open sides; the last row has no date
// and appears in no group in any case.
const Item Items[] = {
    {"\\\\车床", "\\\\生产部", "在用", "张三", "1901-08-14", 100, 1, 101, false},
    {"\\\\车床", "\\\\生产部", "在用", "李四", "2026-03-01", 200, 2, 202, false},
    {"\\\\铣床", "\\\\行政部", "闲置", "张三", "2999-12-31", 50, 0.5, 50.5, false},
    {"\\\\铣床", "\\\\O'Brien's \"部门\"", "维修", "王五", "2026-03-31", 10, 0, 10, false},
    {"\\\\车床", "\\\\生产部", "报废", "张三", "2026-03-15", 7, 0, 7, true},
    {"\\\\钻床", "\\\\生产部", "在用", "赵六", nullptr, 1000, 0, 1000, false},
};

// The pre-increment gives codes 1..6. An absent begin date becomes a null QVariant so the column
// holds no date at all, and each insert is checked with QVERIFY.
void seed(Database &dm) {
    int code = 0;
    for (const Item &item : Items)
        QVERIFY(InsertItem(dm, {{"F_code", QString::number(++code)},
                                {"F_name", "设备"},
                                {"F_type", QString::fromUtf8(item.type)},
                                {"F_useDept", QString::fromUtf8(item.dept)},
                                {"F_useStatus", QString::fromUtf8(item.status)},
                                {"F_useEmp", QString::fromUtf8(item.user)},
                                {"F_beginDate", item.begin ? QVariant(item.begin) : QVariant()},
                                {"F_OriginValue", item.origin},
                                {"F_SZ1", item.other},
                                {"F_totalPrice", item.total},
                                {"F_useFlag", item.stopped}}));
}

// Each group as "name=count/origin/other/total", sorted.
QStringList totals(Database &dm, const ClassifiedStatistics::Input &input) {
    // A failed query yields the single entry "<failed>", so the comparison fails with a readable
    // list instead of dereferencing an empty result.
    const auto rows = dm.ReadRecords(ClassifiedStatistics::statement(input));
    if (!rows)
        return {"<failed>"};
    QStringList result;
    // Numbers go through toString, so a whole sum such as 300.0 reads "300" and 0.5 reads "0.5",
    // matching the expected strings.
    for (const QSqlRecord &row : *rows)
        result << QStringLiteral("%1=%2/%3/%4/%5")
                      .arg(row.value("F_name").toString(), row.value("F_num").toString(),
                           row.value("F_OriginValue").toString(), row.value("F_SZ1").toString(),
                           row.value("F_totalPrice").toString());
    // Sorting makes the comparison independent of the order in which the database returns the
    // groups.
    result.sort();
    return result;
}

using Dates = std::optional<QDate>;

} // namespace

class TestClassifiedStatistics : public QObject {
    Q_OBJECT

private slots:
    void totalsOverTheRegister_data();
    void totalsOverTheRegister();
    void statementBindsTheDatesAsStored();
    void captionsAndTitles();
};

// Dimension 0..3 selects type, department, status or user; a missing date is an open side. Trace
// of the first row: the stopped row and the undated row drop out, the two lathe rows give
// 2/300/3/303 and the two milling rows give 2/60/0.5/60.5.
void TestClassifiedStatistics::totalsOverTheRegister_data() {
    QTest::addColumn<int>("dimension");
    QTest::addColumn<Dates>("from");
    QTest::addColumn<Dates>("to");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QStringList>("expected");
    const Dates open;
    // Both sides open: 1901-08-14 and 2999-12-31 are in; the item without a date never is.
    QTest::newRow("types, open period") << 0 << open << open << false
        << QStringList({"\\\\车床=2/300/3/303", "\\\\铣床=2/60/0.5/60.5"});
    // Ticking stopped adds the fifth row (7/0/7) to the lathes: 3/307/3/310.
    QTest::newRow("stopped item ticked in") << 0 << open << open << true
        << QStringList({"\\\\车床=3/307/3/310", "\\\\铣床=2/60/0.5/60.5"});
    // Both ends of the period count.
    QTest::newRow("departments in March")
        << 1 << Dates(QDate(2026, 3, 1)) << Dates(QDate(2026, 3, 31)) << false
        << QStringList({"\\\\O'Brien's \"部门\"=1/10/0/10", "\\\\生产部=1/200/2/202"});
    // From 2026-03-02 with stopped ticked: the 2999, 03-31 and stopped 03-15 rows, one per status;
    // the 03-01 row falls just outside.
    QTest::newRow("statuses from a day on") << 2 << Dates(QDate(2026, 3, 2)) << open << true
        << QStringList({"报废=1/7/0/7", "维修=1/10/0/10", "闲置=1/50/0.5/50.5"});
    QTest::newRow("users up to a day") << 3 << open << Dates(QDate(2026, 3, 1)) << false
        << QStringList({"张三=1/100/1/101", "李四=1/200/2/202"});
    // A start after the end matches no row, so the result is an empty list, not "<failed>".
    QTest::newRow("nothing in the period") << 0 << Dates(QDate(2030, 1, 1))
        << Dates(QDate(2020, 1, 1)) << true << QStringList();
}

void TestClassifiedStatistics::totalsOverTheRegister() {
    QFETCH(int, dimension);
    QFETCH(Dates, from);
    QFETCH(Dates, to);
    QFETCH(bool, stopped);
    QFETCH(QStringList, expected);
    // A fresh environment per data row keeps the seeded rows from accumulating between cases.
    TestEnv env;
    seed(env.dm());
    QCOMPARE(totals(env.dm(), {dimension, from, to, stopped}), expected);
}

void TestClassifiedStatistics::statementBindsTheDatesAsStored() {
    using ClassifiedStatistics::statement;
    // With no dates the open bounds are bound as yyyy-MM-dd text, and leaving stopped unticked
    // adds the F_useFlag condition; ticking it in the dated statement removes the condition
    // entirely.
    SqlStatement open = statement({0, std::nullopt, std::nullopt, false});
    QCOMPARE(open.values, QVariantList({"1900-08-14", "3000-08-14"}));
    QVERIFY(open.text.contains("and F_useFlag = false "));
    QVERIFY(open.text.endsWith("group by F_type"));
    SqlStatement dated = statement({3, QDate(2026, 2, 1), QDate(2026, 2, 28), true});
    QCOMPARE(dated.values, QVariantList({"2026-02-01", "2026-02-28"}));
    QVERIFY(!dated.text.contains("F_useFlag"));
    QVERIFY(dated.text.startsWith("select F_useEmp as F_name,"));
    // A dimension the list does not have counts as the first.
    QVERIFY(statement({7, std::nullopt, std::nullopt, false}).text.endsWith("group by F_type"));
}

// Captions follow the dimension indexes 0..3 used by the statement, and the chart title joins the
// caption of its dimension with a fixed suffix.
void TestClassifiedStatistics::captionsAndTitles() {
    QStringList captions;
    for (int i = 0; i < 4; ++i)
        captions << ClassifiedStatistics::dimensionCaption(i);
    QCOMPARE(captions, QStringList({"设备类型", "使用部门", "设备状态", "使用人员"}));
    QCOMPARE(ClassifiedStatistics::chartTitle(3), QString("使用人员/设备数据分析图"));
}

QTEST_MAIN(TestClassifiedStatistics)
#include "tst_classifiedstatistics.moc"
