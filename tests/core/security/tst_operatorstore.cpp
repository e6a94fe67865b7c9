// The operator store without windows: the operator and its permissions saved as one, names
// without regard to letter case, renames taking the permissions along, the stored password kept
// unless a new one is given, and saves over another user's change refused.
#include "TestEnv.h"
#include "core/app/Passwords.h"
#include "core/security/OperatorStore.h"

#include <QSqlRecord>
#include <QTest>

namespace {

// "name|permission" of every OperLimit row, sorted.
QStringList grants(Database &dm) {
    // A failed read gives an empty list through value_or. Sorting makes the result independent of
    // insert order, so the expected lists are written already sorted.
    QStringList rows;
    const auto records = dm.ReadRecords("select F_OperName, F_lmtName from OperLimit");
    for (const QSqlRecord &row : records.value_or(QList<QSqlRecord>()))
        rows << row.value(0).toString() + QLatin1Char('|') + row.value(1).toString();
    rows.sort();
    return rows;
}

// A new operator with no id. The password is always "pw", so only name and permissions vary
// between tests.
OperatorRecord newOperator(const QString &name, const QStringList &permissions) {
    OperatorRecord record;
    record.name = name;
    record.password = QStringLiteral("pw");
    record.permissions = permissions;
    return record;
}

} // namespace

class TestOperatorStore : public QObject {
    Q_OBJECT

private slots:
    void renames_data();
    void renames();
    void nameTakenWhateverTheCase();
    void passwordKeptUnlessGiven();
    void staleStampWritesNothing();
};

void TestOperatorStore::renames_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("expected");
    // The rows cover a different name, the same name in another letter case, and the unchanged
    // name. In each case both permissions must end up under the name just saved.
    QTest::newRow("another name") << "boss" << QStringList({"boss|导出", "boss|新增"});
    QTest::newRow("letter case only") << "Clerk" << QStringList({"Clerk|导出", "Clerk|新增"});
    QTest::newRow("same name") << "clerk" << QStringList({"clerk|导出", "clerk|新增"});
}

void TestOperatorStore::renames() {
    QFETCH(QString, newName);
    QFETCH(QStringList, expected);
    TestEnv env;
    // An empty id saves a new operator together with its two permissions.
    const OperatorSave first = SaveOperator(env.dm(), newOperator("clerk", {"新增", "导出"}), {});
    QVERIFY(first);
    std::optional<OperatorRecord> loaded = LoadOperator(env.dm(), first.id);
    QVERIFY(loaded);
    QVERIFY(!loaded->password); // never read back
    // Permissions come back in the order they were given.
    QCOMPARE(loaded->permissions, QStringList({"新增", "导出"}));
    loaded->name = newName;
    // Saving under the loaded id renames the operator. No grant is left under the old name, even
    // when only the letter case changed.
    QCOMPARE(SaveOperator(env.dm(), *loaded, first.id).status, OperatorSave::Saved);
    QCOMPARE(grants(env.dm()), expected);
}

void TestOperatorStore::nameTakenWhateverTheCase() {
    TestEnv env;
    // "ADMIN" is taken because the seeded operator is 'admin'; nullopt means no operator is
    // excluded from the check.
    QVERIFY(OperatorNameTaken(env.dm(), "ADMIN", std::nullopt));
    const QStringList before = TableRows(env.dm(), "OperList");
    // "Admin" is refused as taken. The operator table and the grant table are both left as they
    // were, so nothing of the refused save is written.
    QCOMPARE(SaveOperator(env.dm(), newOperator("Admin", {"导出"}), {}).status,
             OperatorSave::NameTaken);
    QCOMPARE(TableRows(env.dm(), "OperList"), before);
    QVERIFY(grants(env.dm()).isEmpty());
    // The seeded operator is the only row, so this reads its id without a where.
    const qint64 admin = env.dm().GetSQLInt("select F_ID from OperList");
    // With its own id excluded, an operator may keep its name in another letter case.
    QVERIFY(!OperatorNameTaken(env.dm(), "Admin", admin));
}

void TestOperatorStore::passwordKeptUnlessGiven() {
    TestEnv env;
    // Saved with password "pw". The stored hash is kept to compare after the next save.
    const OperatorSave saved = SaveOperator(env.dm(), newOperator("clerk", {}), {});
    QVERIFY(saved);
    const QString hash = env.dm().GetSQLValue("select F_PassWord from OperList where F_Name = 'clerk'");
    // A loaded record has no password, so saving it after changing only the description leaves the
    // stored hash as it was.
    OperatorRecord record = *LoadOperator(env.dm(), saved.id);
    record.description = QStringLiteral("说明");
    QVERIFY(SaveOperator(env.dm(), record, saved.id));
    QCOMPARE(env.dm().GetSQLValue("select F_PassWord from OperList where F_Name = 'clerk'"), hash);
    record = *LoadOperator(env.dm(), saved.id);
    // An empty text is still a given password. Saving it stores the hash of the empty password,
    // unlike the record left with none.
    record.password = QString();
    QVERIFY(SaveOperator(env.dm(), record, saved.id));
    QVERIFY(CheckPass(QString(), env.dm().GetSQLValue(
                                     "select F_PassWord from OperList where F_Name = 'clerk'")));
}

void TestOperatorStore::staleStampWritesNothing() {
    TestEnv env;
    const OperatorSave saved = SaveOperator(env.dm(), newOperator("clerk", {"导出"}), {});
    // This copy keeps the stamp read at load time. The save of fresh below moves the stored stamp
    // on, which makes this copy stale.
    const OperatorRecord stale = *LoadOperator(env.dm(), saved.id);
    OperatorRecord fresh = stale;
    fresh.description = QStringLiteral("先保存");
    QVERIFY(SaveOperator(env.dm(), fresh, saved.id));
    const QStringList before = TableRows(env.dm(), "OperList");
    OperatorRecord late = stale;
    late.name = QStringLiteral("renamed");
    late.permissions = {};
    // The stale copy renames and drops all permissions, but is refused. Neither the operator row
    // nor its grant changes.
    QCOMPARE(SaveOperator(env.dm(), late, saved.id).status, OperatorSave::ChangedMeanwhile);
    QCOMPARE(TableRows(env.dm(), "OperList"), before);
    QCOMPARE(grants(env.dm()), QStringList({"clerk|导出"}));
    QVERIFY(env.dm().ExecuteSQL(SqlStatement("delete from OperList where F_ID = ?", {saved.id})));
    // Once the row is gone, saving under its id gives the same ChangedMeanwhile status.
    QCOMPARE(SaveOperator(env.dm(), late, saved.id).status, OperatorSave::ChangedMeanwhile);
}

QTEST_MAIN(TestOperatorStore)
#include "tst_operatorstore.moc"
