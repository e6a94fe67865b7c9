// The statements of the event lists and statistics: each filter alone and together, bound values
// that keep quotes and percent signs, prefix against contains, and department subtrees.
#include "EventListRows.h"
#include "TestEnv.h"
#include "core/data/RecordSet.h"
#include "core/events/EventRecords.h"

#include <QTest>

namespace {

using EventRecords::ListFilter;

// Runs the statement and returns one field per row, ordered by F_ID so the list follows insertion
// order. A failed query returns the single entry "<failed>", so a failure can never pass as the
// empty list that some checks expect.
QStringList column(Database &dm, const SqlStatement &statement, const char *field) {
    RecordSet rows;
    rows.setOrderBy({QStringLiteral("F_ID")});
    if (!dm.OpenQuerySQL(statement, rows))
        return {QStringLiteral("<failed>")};
    return fieldValues(rows, field);
}

// Inserts one transfer row whose name is the code with a fixed prefix. Every row gets the same old
// employee 张三 and new employee 张三丰, and the prefix checks in statisticsPrefixAndContains depend on
// that pair.
bool insertTransfer(Database &dm, const QString &code, const QString &date,
                    const QString &oldDept, const QString &newDept, const QString &reason) {
    return dm.ExecuteSQL(SqlStatement(
        "insert into t_dbREC (F_SETcode, F_SETname, F_DBdate, F_OldDept, F_NewDept, F_memo1, "
        "F_OldEmp, F_NewEmp) values (?, ?, ?, ?, ?, ?, ?, ?)",
        {code, QStringLiteral("设备") + code, date, oldDept, newDept, reason,
         QStringLiteral("张三"), QStringLiteral("张三丰")}));
}

} // namespace

class TestEventRecords : public QObject {
    Q_OBJECT

private slots:
    void listStatement_data();
    void listStatement();
    void listFiltersSelectRows();
    void statisticsStatement_data();
    void statisticsStatement();
    void statisticsDepartmentCoversItsSubtreeOnly();
    void statisticsPrefixAndContains();
    void listTypesNameTheirDictionary();
    void deleteTouchesOnlyTheRecord();
};

// Each row gives a kind and a list filter, then the exact statement text with its trailing blank
// and the values bound to its placeholders, in order.
void TestEventRecords::listStatement_data() {
    QTest::addColumn<EventKind>("kind");
    QTest::addColumn<ListFilter>("filter");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QVariantList>("expectedValues");

    // A default filter adds nothing to the "(1=1)" base and binds no values.
    QTest::newRow("repair, nothing") << EventKind::Repair << ListFilter()
                                     << "select * from t_wxREC where (1=1) " << QVariantList();
    // With both ends set, the date column gets two clauses, lower bound first, and the dates are
    // bound as ISO text. List statements prefix the date column with "+".
    ListFilter period;
    period.from = QDate(2026, 12, 1);
    period.to = QDate(2026, 12, 13);
    QTest::newRow("transfer, period")
        << EventKind::Transfer << period
        << "select * from t_dbREC where (1=1) and +F_DBdate >= ? and +F_DBdate <= ? "
        << QVariantList{"2026-12-01", "2026-12-13"};
    // The start is left unset, so only the upper-bound clause appears.
    ListFilter endOnly;
    endOnly.to = QDate(2026, 1, 31);
    QTest::newRow("acceptance, end only")
        << EventKind::Acceptance << endOnly
        << "select * from t_ysREC where (1=1) and +F_YSdate <= ? " << QVariantList{"2026-01-31"};
    // Search type 1 on a repair searches the name. The text " O'B% " is trimmed to "O'B%", its
    // percent becomes "!%" under the '!' escape, and it is wrapped as "%O'B!%%" for a contains
    // match. The quote stays as typed because it is bound, not inlined.
    ListFilter search;
    search.searchType = 1;
    search.searchText = " O'B% ";
    QTest::newRow("repair, name contains, quote and percent")
        << EventKind::Repair << search
        << "select * from t_wxREC where (1=1) and F_SETname like ? escape '!' "
        << QVariantList{"%O'B!%%"};
    // Empty search text still adds the clause. Its pattern "%%" matches any non-null code.
    ListFilter emptySearch;
    emptySearch.searchType = 0;
    QTest::newRow("repair, code with empty text still applies")
        << EventKind::Repair << emptySearch
        << "select * from t_wxREC where (1=1) and F_SETcode like ? escape '!' "
        << QVariantList{"%%"};
    // The same code search is a prefix match ("SB1%") for a transfer, and below it is a contains
    // match ("%SB1%") for an acceptance. The kind decides the match style.
    ListFilter transferCode;
    transferCode.searchType = 0;
    transferCode.searchText = "SB1";
    QTest::newRow("transfer, code is a prefix")
        << EventKind::Transfer << transferCode
        << "select * from t_dbREC where (1=1) and F_SETcode like ? escape '!' "
        << QVariantList{"SB1%"};
    ListFilter acceptanceCode = transferCode;
    QTest::newRow("acceptance, code contains")
        << EventKind::Acceptance << acceptanceCode
        << "select * from t_ysREC where (1=1) and F_SETcode like ? escape '!' "
        << QVariantList{"%SB1%"};
    // List type 2 on a transfer compares the new user by equality. The value is bound as given,
    // with its quote and no escaping.
    ListFilter listed;
    listed.listType = 2;
    listed.listValue = QStringLiteral("张'三");
    QTest::newRow("transfer, new user from the list")
        << EventKind::Transfer << listed
        << "select * from t_dbREC where (1=1) and F_NewEmp = ? " << QVariantList{"张'三"};
    // Every clause together comes out in this order: dates, then the search clause (type 4 is
    // F_memo3 for a repair), then the list clause (type 4 is F_WXstatus).
    ListFilter all = period;
    all.searchType = 4;
    all.searchText = "坏";
    all.listType = 4;
    all.listValue = QStringLiteral("已修复");
    QTest::newRow("repair, all together")
        << EventKind::Repair << all
        << "select * from t_wxREC where (1=1) and +F_WXdate >= ? and +F_WXdate <= ? "
           "and F_memo3 like ? escape '!' and F_WXstatus = ? "
        << QVariantList{"2026-12-01", "2026-12-13", "%坏%", "已修复"};
    // Search and list types beyond each kind's range add no clause, even when a list value is set.
    ListFilter outOfRange;
    outOfRange.searchType = 9;
    outOfRange.listType = 7;
    outOfRange.listValue = QStringLiteral("x");
    QTest::newRow("acceptance, types that are not there")
        << EventKind::Acceptance << outOfRange << "select * from t_ysREC where (1=1) "
        << QVariantList();
}

void TestEventRecords::listStatement() {
    QFETCH(EventKind, kind);
    QFETCH(ListFilter, filter);
    QFETCH(QString, expectedText);
    QFETCH(QVariantList, expectedValues);
    const SqlStatement statement = EventRecords::listStatement(SqlDialect::sqlite(), kind, filter);
    QCOMPARE(statement.text, expectedText);
    QCOMPARE(statement.values, expectedValues);
    // Placeholders and bound values must pair one to one. None of the expected texts contains a
    // literal '?', so this count is exact.
    QCOMPARE(statement.text.count('?'), statement.values.size());
}

// The statements run: the end day is inside the period, and typed quotes and percent signs
// match themselves.
void TestEventRecords::listFiltersSelectRows() {
    // Four repair rows around the period: the day before it, its first day, its last day and the
    // day after. They are inserted with texts that test escaping, and the completion date is given
    // as a fixed literal.
    TestEnv env;
    const QList<QStringList> rows = {{"R1", "2026-11-30", "普通"},
                                     {"R2", "2026-12-01", "O'Brien"},
                                     {"R3", "2026-12-13", "100% 坏"},
                                     {"R4", "2026-12-14", "100 坏"}};
    for (const QStringList &row : rows)
        QVERIFY(env.dm().ExecuteSQL(SqlStatement(
            "insert into t_wxREC (F_SETcode, F_SETname, F_WXdate, F_memo1, F_XFdate) values "
            "(?, ?, ?, ?, '1900-08-14')",
            {row[0], row[0], row[1], row[2]})));
    // Both period ends are inclusive, so only R2 (first day) and R3 (last day) are returned. The
    // dates are compared as ISO text, whose order matches date order.
    ListFilter filter;
    filter.from = QDate(2026, 12, 1);
    filter.to = QDate(2026, 12, 13);
    QCOMPARE(column(env.dm(), EventRecords::listStatement(SqlDialect::sqlite(), EventKind::Repair, filter), "F_SETcode"),
             QStringList({"R2", "R3"}));
    // The filter is reset so the dates do not carry over. Search type 2 on a repair searches
    // F_memo1, which holds row[2]. The escaped "100%" matches the literal percent, so only R3 is
    // returned. Left unescaped it would also match R4's "100 坏".
    filter = ListFilter();
    filter.searchType = 2;
    filter.searchText = "100%";
    QCOMPARE(column(env.dm(), EventRecords::listStatement(SqlDialect::sqlite(), EventKind::Repair, filter), "F_SETcode"),
             QStringList({"R3"}));
    // A typed quote is bound, not inlined, so it matches R2's text as itself.
    filter.searchText = "O'B";
    QCOMPARE(column(env.dm(), EventRecords::listStatement(SqlDialect::sqlite(), EventKind::Repair, filter), "F_SETcode"),
             QStringList({"R2"}));
}

// Statistics input pairs control names with texts or dates. Controls the statement does not use
// are ignored.
void TestEventRecords::statisticsStatement_data() {
    QTest::addColumn<EventKind>("kind");
    QTest::addColumn<EventRecords::StatisticsInput>("input");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QVariantList>("expectedValues");

    // A blank-only text counts as unused. Statistics statements are written with "Where".
    QTest::newRow("repair, nothing used")
        << EventKind::Repair << EventRecords::StatisticsInput{{"edtSETname", "  "}}
        << "select * from t_wxREC Where (1=1) " << QVariantList();
    // The entries are listed in reverse, yet the clauses come out in one fixed order. Date pairs
    // come first. "cbb" fields match by prefix ("大%"), "edt" fields by contains after trimming ("
    // 车床 " becomes "%车床%").
    QTest::newRow("repair, every condition in its order")
        << EventKind::Repair
        << EventRecords::StatisticsInput{{"edtMemo2", "换"},
                                         {"edtMemo1", "坏"},
                                         {"cbbPZemp", "李"},
                                         {"cbbWXfactory", "厂"},
                                         {"cbbSTemp", "王"},
                                         {"edtSETname", " 车床 "},
                                         {"cbbWXstatus", "已"},
                                         {"cbbWXtype", "大"},
                                         {"dtpToDate1", QDate(2026, 2, 1)},
                                         {"dtpFromDate1", QDate(2026, 1, 2)},
                                         {"dtpToDate", QDate(2026, 1, 31)},
                                         {"dtpFromDate", QDate(2026, 1, 1)}}
        << "select * from t_wxREC Where (1=1) and F_WXdate >= ? and F_WXdate <= ? "
           "and F_XFdate >= ? and F_XFdate <= ? and F_WXtype like ? escape '!' "
           "and F_WXstatus like ? escape '!' and F_SETname like ? escape '!' "
           "and F_STemp like ? escape '!' and F_WXfactory like ? escape '!' "
           "and F_PZemp like ? escape '!' and F_memo1 like ? escape '!' "
           "and F_memo2 like ? escape '!' "
        << QVariantList{"2026-01-01", "2026-01-31", "2026-01-02", "2026-02-01", "大%", "已%",
                        "%车床%", "王%", "厂%", "李%", "%坏%", "%换%"};
    // An old department matches itself or its subtree: the path itself by equality, or the path
    // plus a backslash and "%". Backslashes are not escaped. "1%" becomes "%1!%%".
    QTest::newRow("transfer, department subtree and contains")
        << EventKind::Transfer
        << EventRecords::StatisticsInput{{"edtOLDdept", "\\\\生产部"},
                                         {"edtOLDaddress", "1%"},
                                         {"cbbNewEmp", "张'"}}
        << "select * from t_dbREC Where (1=1) and (+F_OLDdept = ? or +F_OLDdept like ? "
           "escape '!') and F_OLDaddress like ? escape '!' and F_NewEmp like ? escape '!' "
        << QVariantList{"\\\\生产部", "\\\\生产部\\%", "%1!%%", "张'%"};
    // An invalid date leaves its bound out, so only the upper bound on F_YSdate remains.
    QTest::newRow("acceptance, date and statuses")
        << EventKind::Acceptance
        << EventRecords::StatisticsInput{{"dtpToDate", QDate(2026, 3, 3)},
                                         {"dtpFromDate", QDate()},
                                         {"cbbNewStatus", "合"},
                                         {"edtMemo1", "箱"}}
        << "select * from t_ysREC Where (1=1) and F_YSdate <= ? "
           "and F_NewStatus like ? escape '!' and F_memo1 like ? escape '!' "
        << QVariantList{"2026-03-03", "合%", "%箱%"};
}

void TestEventRecords::statisticsStatement() {
    QFETCH(EventKind, kind);
    QFETCH(EventRecords::StatisticsInput, input);
    QFETCH(QString, expectedText);
    QFETCH(QVariantList, expectedValues);
    const SqlStatement statement =
        EventRecords::statisticsStatement(SqlDialect::sqlite(), kind, input);
    QCOMPARE(statement.text, expectedText);
    QCOMPARE(statement.values, expectedValues);
}

// T3's old department shares T1's text but has no separator after it. The subtree pattern
// therefore leaves it out, while T2, a child of T1's department, is included.
void TestEventRecords::statisticsDepartmentCoversItsSubtreeOnly() {
    TestEnv env;
    QVERIFY(insertTransfer(env.dm(), "T1", "2026-01-01", "\\\\生产部", "\\\\行政部", "搬迁"));
    QVERIFY(insertTransfer(env.dm(), "T2", "2026-01-02", "\\\\生产部\\一车间", "\\\\行政部", ""));
    QVERIFY(insertTransfer(env.dm(), "T3", "2026-01-03", "\\\\生产部门", "\\\\生产部", ""));
    // Builds a one-entry input for the given control and returns the codes of the matching
    // transfers.
    const auto codes = [&env](const char *control, const QString &path) {
        return column(env.dm(),
                      EventRecords::statisticsStatement(SqlDialect::sqlite(), EventKind::Transfer,
                                                        {{QLatin1String(control), path}}),
                      "F_SETcode");
    };
    QCOMPARE(codes("edtOLDdept", "\\\\生产部"), QStringList({"T1", "T2"}));
    QCOMPARE(codes("edtOLDdept", "\\\\生产部\\一车间"), QStringList({"T2"}));
    // edtNewDept filters on the new department, and only T3 moved into that department.
    QCOMPARE(codes("edtNewDept", "\\\\生产部"), QStringList({"T3"}));
    // A blank department adds no clause, so every transfer is returned.
    QCOMPARE(codes("edtNewDept", " "), QStringList({"T1", "T2", "T3"}));
}

// T1's reason has 搬 inside it but not at the start, while T2's reason starts with it. Both rows
// share the fixed employees from insertTransfer.
void TestEventRecords::statisticsPrefixAndContains() {
    TestEnv env;
    QVERIFY(insertTransfer(env.dm(), "T1", "2026-01-01", "", "", "因搬迁"));
    QVERIFY(insertTransfer(env.dm(), "T2", "2026-01-02", "", "", "搬迁"));
    const auto codes = [&env](const char *control, const QString &text) {
        return column(env.dm(),
                      EventRecords::statisticsStatement(SqlDialect::sqlite(), EventKind::Transfer,
                                                        {{QLatin1String(control), text}}),
                      "F_SETcode");
    };
    QCOMPARE(codes("edtMemo1", "搬"), QStringList({"T1", "T2"})); // reasons contain
    QCOMPARE(codes("cbbOLDemp", "张"), QStringList({"T1", "T2"}));  // people begin with
    // No old employee begins with 三. An empty list, not "<failed>", shows that the query ran.
    QCOMPARE(codes("cbbOLDemp", "三"), QStringList());
    QCOMPARE(codes("cbbNewEmp", "张三丰"), QStringList({"T1", "T2"}));
    // The old employee 张三 is shorter than 张三丰, so a prefix match on it fails.
    QCOMPARE(codes("cbbOLDemp", "张三丰"), QStringList());
}

void TestEventRecords::listTypesNameTheirDictionary() {
    QCOMPARE(EventRecords::listTypeCaptions(EventKind::Acceptance),
             QStringList({"原验收状态", "现验收状态", "验收人员"}));
    QCOMPARE(EventRecords::searchTypeCaptions(EventKind::Transfer).size(), 8);
    // For a repair, list type 4 yields a lookup whose bound values name "usestatus". Transfer type
    // 3 yields nothing.
    const auto names = EventRecords::listTypeNames(EventKind::Repair, 4);
    QVERIFY(names);
    QCOMPARE(names->values, QVariantList{"usestatus"});
    QVERIFY(!EventRecords::listTypeNames(EventKind::Transfer, 3));
}

// Deleting a transfer leaves the item where the transfer put it.
void TestEventRecords::deleteTouchesOnlyTheRecord() {
    TestEnv env;
    QVERIFY(InsertItem(env.dm(), {{"F_code", "T1"}, {"F_useDept", "\\\\行政部"}}));
    QVERIFY(insertTransfer(env.dm(), "T1", "2026-01-01", "\\\\生产部", "\\\\行政部", ""));
    // Only one transfer exists, so the highest F_ID is its key.
    const qint64 id = env.dm().GetSQLInt("select max(F_ID) from t_dbREC");
    QVERIFY(EventRecords::deleteRecord(env.dm(), EventKind::Transfer, id));
    QCOMPARE(env.dm().GetSQLInt("select count(*) from t_dbREC"), 0);
    // The item keeps the department set before deletion, so deleting a transfer does not undo its
    // move.
    QCOMPARE(env.dm().GetSQLValue("select F_useDept from Sets where F_code = 'T1'"),
             QString("\\\\行政部"));
}

// The tests need no GUI, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestEventRecords)
#include "tst_eventrecords.moc"
