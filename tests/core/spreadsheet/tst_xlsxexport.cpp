// The workbook an export writes, read back from its XML: header, cell kinds and formats, the
// no-date value, texts that must survive unchanged, and the file left behind (none) when the
// export is cancelled, the folder cannot be written or the disk fills up.
#include "TestEnv.h"
#include "XlsxReadBack.h"
#include "core/spreadsheet/XlsxExport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

class TestXlsxExport : public QObject {
    Q_OBJECT
private slots:
    void anEmptyListGivesTheHeaderOnly();
    void cells_data();
    void cells();
    void rowsFollowTheHeaderInOrder();
    void aDiscardedExportLeavesNoFile();
    void aFolderThatCannotBeWrittenIsNamed();
    void aFullDiskLeavesNoFile();
};

namespace {

XlsxSheet readBack(const QString &path) {
    QString error;
    const std::optional<XlsxSheet> sheet = ReadXlsx(path, &error);
    if (!sheet)
        qFatal("%s", qPrintable(error));
    return *sheet;
}

} // namespace

// Calls start and then finish with no addRow in between, which must still give one workbook
// holding the header row and nothing else.
void TestXlsxExport::anEmptyListGivesTheHeaderOnly() {
    TestEnv env(TestEnv::WithoutDatabase);
    // The file name and the sheet name are both Chinese, so non-ASCII text is covered in the path
    // as well as inside the workbook.
    const QString path = env.path("out/设备管理资料.xlsx"); // the folder is made
    XlsxExport workbook(path, QStringLiteral("设备管理资料"),
                        {{"设备编号", ""}, {"原值", "0.00"}, {"购置日期", "yyyy-mm-dd"}});
    QString error;
    QVERIFY2(workbook.start(&error), qPrintable(error));
    QVERIFY2(workbook.finish(&error), qPrintable(error));
    // Exactly one file must be in the folder, so no temporary or partial file may sit beside the
    // workbook once finish has returned.
    QCOMPARE(FilesIn(env.path("out")), QStringList{"设备管理资料.xlsx"});
    const XlsxSheet sheet = readBack(path);
    QCOMPARE(sheet.name, QString("设备管理资料"));
    // A rowCount of 1 is the header alone; row(0, 3) reads the first row across the three columns.
    QCOMPARE(sheet.rowCount, 1);
    QCOMPARE(sheet.row(0, 3), QStringList({"设备编号", "原值", "购置日期"}));
}

// Each row puts one value in column 1 under the column format given. It then names what the cell
// read back must be: its kind, its text and the number format attached to it. An empty kind means
// no cell may appear at all. An empty column format makes a text column, where even numbers and
// dates come back as strings.
void TestXlsxExport::cells_data() {
    QTest::addColumn<QString>("columnFormat");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("kind"); // empty: the cell stays empty
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("cellFormat");

    // The text number format. Every string cell is expected to carry it, even one under a column
    // declared 0.00.
    const QString text = QStringLiteral("@");
    QTest::newRow("code keeps its zeros") << "" << QVariant("001") << "string" << "001" << text;
    QTest::newRow("number in a text column") << "" << QVariant(12.5) << "string" << "12.5" << text;
    QTest::newRow("whole number in a text column") << "" << QVariant(qint64(7)) << "string" << "7" << text;
    QTest::newRow("date in a text column") << "" << QVariant("2024-03-05") << "string" << "2024-03-05" << text;
    // A date up to 1901-08-13 is expected to leave no cell, and 1901-08-14 is written. The rows on
    // both sides pin that boundary.
    QTest::newRow("no-date in a text column") << "" << QVariant("1900-08-14") << "" << "" << "";
    QTest::newRow("early date counts as none") << "" << QVariant("1901-08-13") << "" << "" << "";
    QTest::newRow("first real date") << "" << QVariant("1901-08-14") << "string" << "1901-08-14" << text;
    QTest::newRow("empty text") << "" << QVariant("") << "" << "" << "";
    // A null QVariant leaves no cell even under a number format, just as empty text does in a text
    // column.
    QTest::newRow("null") << "0.00" << QVariant() << "" << "" << "";
    // Quotes, ampersand and angle brackets must read back as the same characters. That holds only
    // if they are escaped when written into the sheet's XML.
    QTest::newRow("quotes and markup") << "" << QVariant("他说\"好\" & <b>'x'</b>")
                                      << "string" << "他说\"好\" & <b>'x'</b>" << text;
    QTest::newRow("percent") << "" << QVariant("100%") << "string" << "100%" << text;
    QTest::newRow("Chinese") << "" << QVariant("数控车床（二号）") << "string" << "数控车床（二号）" << text;
    // Blanks at both ends must survive, so a write that trimmed them fails this row.
    QTest::newRow("leading and trailing blanks") << "" << QVariant("  a b  ") << "string" << "  a b  " << text;
    QTest::newRow("money") << "0.00" << QVariant(1234.5) << "number" << "1234.5" << "0.00";
    QTest::newRow("grouped money") << "#,##0.00" << QVariant(1234567.25) << "number" << "1234567.25" << "#,##0.00";
    // Text that parses as a number becomes a number cell in a number column. It is compared by
    // value, so 12.50 matches 12.5.
    QTest::newRow("number stored as text") << "0.00" << QVariant("12.50") << "number" << "12.5" << "0.00";
    // Text that does not parse in a number column falls back to a string cell with the text
    // format, not to an empty cell.
    QTest::newRow("word in a number column") << "0.00" << QVariant("无") << "string" << "无" << text;
    // Excel's serial day: 2024-03-05 is 45356 days after 1899-12-30.
    QTest::newRow("date") << "yyyy-mm-dd" << QVariant("2024-03-05") << "number" << "45356" << "yyyy-mm-dd";
    QTest::newRow("Chinese date format") << "yyyy年m月d日" << QVariant("2024-03-05") << "number" << "45356" << "yyyy年m月d日";
    // A date under a number format still becomes a day serial, and it takes the yyyy-mm-dd format,
    // not the column's 0.00.
    QTest::newRow("date under a number format") << "0.00" << QVariant("2024-03-05") << "number" << "45356" << "yyyy-mm-dd";
    QTest::newRow("no-date in a date column") << "yyyy-mm-dd" << QVariant("1900-08-14") << "" << "" << "";
    // 40000 characters exceed the 32767 that one spreadsheet cell holds, so only the first 32767
    // are expected back.
    QTest::newRow("over-long text is cut to a cell's limit")
        << "" << QVariant(QString(40000, u'长')) << "string" << QString(32767, u'长') << text;
}

// Column 0 holds A1 in every row, so a broken row shows up apart from the value under test.
void TestXlsxExport::cells() {
    QFETCH(QString, columnFormat);
    QFETCH(QVariant, value);
    QFETCH(QString, kind);
    QFETCH(QString, written);
    QFETCH(QString, cellFormat);
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("cells.xlsx");
    // Column 0 has no format; only column 1 takes the format of the row.
    XlsxExport workbook(path, QStringLiteral("附件信息"), {{"编号", ""}, {"值", columnFormat}});
    QString error;
    QVERIFY2(workbook.start(&error), qPrintable(error));
    workbook.addRow({QVariant("A1"), value});
    QVERIFY2(workbook.finish(&error), qPrintable(error));

    const XlsxSheet sheet = readBack(path);
    // Row 1 is the first data row, since the header is row 0.
    QCOMPARE(sheet.text(1, 0), QString("A1"));
    const std::optional<XlsxCell> cell = sheet.cell(1, 1);
    if (kind.isEmpty()) {
        // If a cell exists where none should, its value is printed to show what was written.
        QVERIFY2(!cell, qPrintable(cell ? cell->value : QString()));
        return;
    }
    QVERIFY(cell);
    QCOMPARE(cell->kind, kind);
    // Numbers are compared as doubles, so another spelling of the same value, such as 45356.0 for
    // 45356, still matches.
    if (kind == u"number")
        QCOMPARE(cell->value.toDouble(), written.toDouble());
    else
        QCOMPARE(cell->value, written);
    QCOMPARE(cell->format, cellFormat);
}

// 600 rows check that count and order hold across a larger write. Only the first and last data
// rows are compared.
void TestXlsxExport::rowsFollowTheHeaderInOrder() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("rows.xlsx");
    XlsxExport workbook(path, QStringLiteral("设备维修记录资料"), {{"编号", ""}, {"费用", "0.00"}});
    QString error;
    QVERIFY(workbook.start(&error));
    for (int i = 0; i < 600; ++i)
        workbook.addRow({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), i * 1.5});
    QVERIFY(workbook.finish(&error));
    const XlsxSheet sheet = readBack(path);
    // 601 is the header plus 600 rows.
    QCOMPARE(sheet.rowCount, 601);
    QCOMPARE(sheet.row(1, 2), QStringList({"0000", "0"}));
    QCOMPARE(sheet.row(600, 2), QStringList({"0599", "898.5"}));
}

// Tests the two ways to abandon an export: an explicit discard, and destroying the object before
// finish. Neither may leave a file in the folder.
void TestXlsxExport::aDiscardedExportLeavesNoFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString folder = env.path("out");
    {
        XlsxExport workbook(folder + "/a.xlsx", QStringLiteral("设备管理资料"), {{"编号", ""}});
        // start takes a null error pointer without complaint.
        QVERIFY(workbook.start(nullptr));
        workbook.addRow({QVariant("001")});
        // discard comes after a row has been added. The finish that follows then reports failure.
        workbook.discard();
        QVERIFY(!workbook.finish(nullptr)); // nothing left to finish
    }
    {
        // Going away unfinished is a discard as well.
        XlsxExport workbook(folder + "/b.xlsx", QStringLiteral("设备管理资料"), {{"编号", ""}});
        QVERIFY(workbook.start(nullptr));
        workbook.addRow({QVariant("001")});
    }
    // This runs after both scopes have ended, so the second export's destructor has already run.
    QCOMPARE(FilesIn(folder), QStringList());
}

// Tests two unwritable targets: a path whose parent is an ordinary file, and a real folder made
// unwritable. start must fail for both, and its error must name the folder.
void TestXlsxExport::aFolderThatCannotBeWrittenIsNamed() {
    TestEnv env(TestEnv::WithoutDatabase);
    // A file where the folder should be: no user, root included, can write below it.
    QVERIFY(WriteJunkFile(env.path("blocked"), "not a folder"));
    XlsxExport workbook(env.path("blocked/a.xlsx"), QStringLiteral("设备管理资料"), {{"编号", ""}});
    QString error;
    QVERIFY(!workbook.start(&error));
    // The folder is looked for in native separators, as the user sees it.
    QVERIFY2(error.contains(QDir::toNativeSeparators(env.path("blocked"))), qPrintable(error));
    // After a failed start, finish fails too instead of writing anything.
    QVERIFY(!workbook.finish(nullptr));

    const QString folder = env.path("readonly");
    QVERIFY(QDir().mkpath(folder));
    UnwritablePath unwritable(folder);
    // isActive is false where the folder could not be made unwritable, and then the rest of the
    // slot is skipped rather than failed.
    if (!unwritable.isActive())
        QSKIP("this machine cannot make a folder unwritable");
    XlsxExport second(folder + "/a.xlsx", QStringLiteral("设备管理资料"), {{"编号", ""}});
    QVERIFY(!second.start(&error));
    QVERIFY(error.contains("无法在文件夹"));
    // The failed start leaves nothing behind in the folder.
    QCOMPARE(FilesIn(folder), QStringList());
}

// SmallDisk limits the space under the folder. When it cannot be set up, the slot is skipped.
void TestXlsxExport::aFullDiskLeavesNoFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString folder = env.path("small");
    SmallDisk disk(folder, 64);
    if (!disk.isActive())
        QSKIP("only root can mount a small disk");
    XlsxExport workbook(folder + "/big.xlsx", QStringLiteral("设备管理资料"), {{"备注", ""}});
    QString error;
    // start succeeds here, because the lack of space only shows once data is written. So the
    // failure is expected from finish.
    QVERIFY2(workbook.start(&error), qPrintable(error));
    // Random texts do not compress: far more than the disk holds.
    QRandomGenerator random(13);
    for (int i = 0; i < 2000; ++i) {
        QString text;
        for (int c = 0; c < 200; ++c)
            text += QChar(u'一' + random.bounded(2000));
        workbook.addRow({text});
    }
    QVERIFY(!workbook.finish(&error));
    QVERIFY2(error.contains("磁盘可能已满"), qPrintable(error));
    // Only .xlsx names are checked, so any other file in the folder does not count.
    QCOMPARE(FilesIn(folder).filter(".xlsx"), QStringList());
}

QTEST_GUILESS_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
