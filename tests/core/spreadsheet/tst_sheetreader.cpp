/*
 * Tests the spreadsheet reader by opening legacy binary workbooks, zipped XML workbooks and CSV
 * text, then checking sheet names, cell values, row widths and the error words given for files it
 * refuses. Helpers build inputs in place: writeZip packs entries with minizip, writeXlsx turns a
 * list of rows into a minimal zipped workbook, and asCsv turns the same rows into CSV text, so one
 * expected table can be compared across every format. firstSheet and refusedWhileReading wrap
 * OpenWorkbook followed by readRows, the order every test uses. The last slots call the
 * format-code classifier and the serial-to-date conversion directly.
 */
#include "core/spreadsheet/SheetReader.h"
#include "core/spreadsheet/SheetValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <minizip/zip.h>


#ifndef ZORBSETS_TESTDATA_DIR
#error "ZORBSETS_TESTDATA_DIR must name the shared test data folder"
#endif

namespace {

// A zip of the named entries, deflated, written with minizip as the program's packages are.
bool writeZip(const QString &path, const QList<std::pair<QString, QByteArray>> &entries) {
    // APPEND_STATUS_CREATE starts a new archive at `path`; a null handle means the file could not
    // be created.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    // Once one step fails, `ok` short-circuits the rest, so later entries are not written, though
    // the loop still runs to its end.
    for (const auto &[name, bytes] : entries) {
        ok = ok &&
             zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0,
                                   nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    // The archive is closed even after a failed entry so the handle is released; the result is
    // true only if every entry and the close succeeded.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

QString workbook(const QString &name)
{
    // The data folder macro and the subfolder join as adjacent string literals at compile time,
    // e.g. name "a.xls" gives <data folder>/spreadsheets/a.xls.
    return QStringLiteral(ZORBSETS_TESTDATA_DIR "/spreadsheets/") + name;
}

QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    // An unreadable or missing file yields an empty array, which the tests then meet as an empty
    // input rather than as a failure here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // A short write counts as failure, so a test never runs on a copy truncated by accident.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    // Expected date-times are in UTC; QDateTime equality compares instants, so the reader's values
    // must carry a matching zone to compare equal.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// Cell A1 of easyexcel__t01.xls: the instructions merged across the first row.
const QString t01Instructions = QString::fromUtf8(R"(
紧密产品同步执行导入模板
1、材质：必填，
2、等级：选填，
3、标准号：必填，如果是非标，输入非标即可，最长50个字符
4、规格：如果直径和长度都有，以*或者/分隔，样式是直径*长度或者直接/长度，只有单个直径其他不需要此符号
5、品名必填，最长50个字符
6、表面处理：必填，
7、计量单位：必填，系统类型参考：支、千支、只、个、根、条、公斤。
8、单重：选填，数值，小数最多三位
9、牙型：选填，目前是全牙、半牙、带齿、不带齿
10、品牌：选填
11、印记：选填，可目前只支持文字，图片请使用系统进行修改
12、包装单位：选填，系统提供类型参考：箱、盒、袋、捆、扎、包。
13、包装数量：选填
Tips：
（1）*为必填项，文件大小5MB以内。
（2）所属标准号、材质、等级、表面处理、品名、规格、牙型、品牌与已有信息相匹配，填写错误将无法导入；这几类不做任何导入修改
（3）填写规则和示例内容不得删除，删除后将无法正确导入。)").mid(1);

// Rows of easyexcel__t01.xls as a spreadsheet application shows them.
QList<SheetRow> t01Rows()
{
    // Eighteen columns, one per heading; only column 0 holds the merged instruction text, the rest
    // of the merged range reads as blank. That text drops, through mid(1), the line break that
    // follows the raw-string opener.
    SheetRow first(18);
    first[0] = t01Instructions;
    SheetRow headings;
    for (const char *heading : {"材质*", "等级", "标准号*", "规格*", "品名*", "表面处理*", "计量单位*", "单重", "牙型",
                                "品牌", "印记", "一级包装单位", "一级包装数", "二级包装单位", "二级包装数",
                                "三级包装单位", "三级包装数", "备注"})
        headings.append(QString::fromUtf8(heading));
    SheetRow sample;
    // Twelve texts fill columns 0 to 11; the number 200 then lands in column 12, the same cell
    // realWorkbooks checks at row 2, column 12.
    for (const char *text : {"Q235(碳钢)", "HV200", "DIN9021", "M6", "加大平垫圈", "达克罗", "千支", "5.5千克", "半牙",
                             "通润春（TRC）", "WT8", "箱"})
        sample.append(QString::fromUtf8(text));
    sample.append(200.0);
    // Pads with invalid values to the width of 18, since the reader returns every row as wide as
    // the sheet.
    sample.resize(18);
    return {first, headings, sample};
}

double serialOf(const QVariant &value, bool date1904)
{
    // In the 1900 system day 0 is 1899-12-30, so 2020-01-01 gives 43831; in the 1904 system
    // 2000-01-01 gives 35064, matching the serialDates rows.
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    if (value.typeId() == QMetaType::QDate)
        return epoch.daysTo(value.toDate());
    const QDateTime dateTime = value.toDateTime();
    // The time adds a fraction of a day: 01:01:01 is 3661000 ms, about 0.042373 of 86400000.
    return epoch.daysTo(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

QString columnName(int column)
{
    // Bijective base 26: column 0 is A, 25 is Z, 26 recurses on 0 to give AA, and 27 gives AB.
    const QChar letter(char16_t(u'A' + column % 26));
    return column < 26 ? QString(letter) : columnName(column / 26 - 1) + letter;
}

QString xmlText(const QString &text)
{
    // Escapes markup characters such as & and < so any cell text stays well-formed XML.
    return text.toHtmlEscaped();
}

// A minimal .xlsx of `rows`, as another program would write it: texts through the shared string
// table, numbers and dates as numbers with a date style, every element with `prefix`.
bool writeXlsx(const QString &path, const QList<SheetRow> &rows, bool date1904, const QString &prefix,
               const QString &ownSheetData = {})
{
    // A prefix such as "x:" loses its colon to declare xmlns:x; an empty prefix declares the
    // default namespace instead.
    const QString ns = prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix.chopped(1);
    const QString main = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    QStringList strings;
    QString cells;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        cells += QStringLiteral("<%1row r=\"%2\">").arg(prefix).arg(r + 1);
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QVariant &value = rows[r][c];
            const QString ref = columnName(int(c)) + QString::number(r + 1);
            // Invalid values are left out of the sheet entirely, so blank cells exist only as gaps
            // in the references.
            if (!value.isValid())
                continue;
            if (value.typeId() == QMetaType::QString) {
                // The shared-string index is taken before the append, so the first text gets 0,
                // the second 1, and so on.
                cells += QStringLiteral("<%1c r=\"%2\" t=\"s\"><%1v>%3</%1v></%1c>").arg(prefix, ref).arg(strings.size());
                strings.append(value.toString());
            } else if (value.typeId() == QMetaType::Double) {
                // Seventeen significant digits print any double so that parsing it back gives the
                // same value.
                cells += QStringLiteral("<%1c r=\"%2\"><%1v>%3</%1v></%1c>").arg(prefix, ref, QString::number(value.toDouble(), 'g', 17));
            } else {
                // Style 1 points at the second cellXfs entry, built-in number format 14, a date;
                // style 2 points at custom format 164 with date and time. Any type not handled
                // above is written this way.
                const int style = value.typeId() == QMetaType::QDate ? 1 : 2;
                cells += QStringLiteral("<%1c r=\"%2\" s=\"%3\"><%1v>%4</%1v></%1c>")
                             .arg(prefix, ref).arg(style).arg(serialOf(value, date1904), 0, 'g', 17);
            }
        }
        cells += QStringLiteral("</%1row>").arg(prefix);
    }
    // Hand-written sheet data replaces the generated rows whole; the shared string table is still
    // built from `rows`, which callers pass empty in that case.
    if (!ownSheetData.isEmpty())
        cells = ownSheetData;
    QString shared;
    for (const QString &text : strings)
        shared += QStringLiteral("<%1si><%1t xml:space=\"preserve\">%2</%1t></%1si>").arg(prefix, xmlText(text));
    const QString relNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
    const QString docRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
    // The package root relates to the workbook, and the workbook to its sheet, shared strings and
    // styles. The styles target is an absolute path while the others are relative, so dates come
    // back as dates only if the reader resolves both forms.
    const QList<std::pair<QString, QString>> parts = {
        {QStringLiteral("[Content_Types].xml"),
         QStringLiteral("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")},
        {QStringLiteral("_rels/.rels"),
         QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
             .arg(relNs, docRel)},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                        "<Relationship Id=\"rId2\" Type=\"%2/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                        "<Relationship Id=\"rId3\" Type=\"%2/styles\" Target=\"/xl/styles.xml\"/></Relationships>")
             .arg(relNs, docRel)},
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<%1workbook %2=\"%3\" xmlns:r=\"%4\"><%1workbookPr date1904=\"%5\"/><%1sheets>"
                        "<%1sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></%1sheets></%1workbook>")
             .arg(prefix, ns, main, docRel, date1904 ? QStringLiteral("1") : QStringLiteral("0"))},
        {QStringLiteral("xl/styles.xml"),
         QStringLiteral("<%1styleSheet %2=\"%3\"><%1numFmts count=\"1\"><%1numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot; hh:mm:ss\"/></%1numFmts>"
                        "<%1cellXfs count=\"3\"><%1xf numFmtId=\"0\"/><%1xf numFmtId=\"14\"/><%1xf numFmtId=\"164\"/></%1cellXfs></%1styleSheet>")
             .arg(prefix, ns, main)},
        {QStringLiteral("xl/sharedStrings.xml"),
         QStringLiteral("<%1sst %2=\"%3\">%4</%1sst>").arg(prefix, ns, main, shared)},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         QStringLiteral("<%1worksheet %2=\"%3\"><%1sheetData>%4</%1sheetData></%1worksheet>").arg(prefix, ns, main, cells)},
    };
    QList<std::pair<QString, QByteArray>> entries;
    for (const auto &[name, content] : parts)
        entries.append({name, content.toUtf8()});
    // Every part is stored as UTF-8 bytes and deflated by writeZip.
    return writeZip(path, entries);
}

QString csvField(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        // Texts are always quoted with inner quotes doubled, so commas and line breaks inside them
        // survive; e.g. say "hi" becomes "say ""hi""".
        return u'"' + value.toString().replace(u'"', QStringLiteral("\"\"")) + u'"';
    case QMetaType::Double:
        // Fifteen significant digits keep stored values such as 1.1111 from printing with binary
        // noise.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        // Blank cells, and any type not listed, become an empty field.
        return {};
    }
}

QString asCsv(const QList<SheetRow> &rows)
{
    QString text;
    for (const SheetRow &row : rows) {
        QStringList fields;
        for (const QVariant &value : row)
            fields.append(csvField(value));
        // Rows end with CR LF; the csvText rows cover a bare LF.
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text;
}

// Opens `path` and reads its first sheet; fails the test with the reader's words otherwise.
QList<SheetRow> firstSheet(const QString &path)
{
    QString error;
    // A null reader means the file was refused at opening; the warning puts the reason in the test
    // log.
    const auto reader = OpenWorkbook(path, &error);
    if (!reader) {
        qWarning() << error;
        return {};
    }
    // A failed read gives an empty list, so the caller's comparison fails with the expected rows
    // in view.
    return reader->readRows(0, &error).value_or(QList<SheetRow>());
}

// Whether a file is refused somewhere between opening it and reading its last sheet; `error`
// gets the words of the refusal.
bool refusedWhileReading(const QString &path, QString *error)
{
    const auto reader = OpenWorkbook(path, error);
    if (!reader)
        return true;
    // Every sheet is read, not just the first, because damage may lie in any of them; the first
    // failure ends the walk with `error` set.
    for (int sheet = 0; sheet < reader->sheetNames().size(); ++sheet) {
        if (!reader->readRows(sheet, error))
            return true;
    }
    // Reaching here means the file opened and every sheet read, which cutWorkbooksNeverCrash
    // accepts as an outcome.
    return false;
}

// A cell to check: zero-based row and column, and the value expected there, where an invalid
// QVariant means a blank cell.
struct KnownCell {
    int row;
    int column;
    QVariant value;
};

} // namespace

// Registers the types used as test-data columns so QTest can store and fetch them.
Q_DECLARE_METATYPE(QList<SheetRow>)
Q_DECLARE_METATYPE(QList<KnownCell>)
Q_DECLARE_METATYPE(NumberFormatKind)

class SheetReaderTest : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills the table that its namesake then runs once per row.
    void sameSheetFromEveryKind_data();
    void sameSheetFromEveryKind();
    void realWorkbooks_data();
    void realWorkbooks();
    void refusedFiles_data();
    void refusedFiles();
    void cutWorkbooksNeverCrash();
    void sparseAndOversizedSheets();
    void csvText_data();
    void csvText();
    void formatCodes_data();
    void formatCodes();
    void serialDates_data();
    void serialDates();
};

void SheetReaderTest::sameSheetFromEveryKind_data()
{
    QTest::addColumn<QString>("xlsFile");
    QTest::addColumn<QList<SheetRow>>("expected");
    QTest::addColumn<bool>("date1904");
    // The first sheet of each legacy file is the reference; the same rows are then written as
    // zipped XML and CSV and must read back unchanged.
    QTest::newRow("texts, numbers, blanks, a merged multi-line cell")
        << QStringLiteral("easyexcel__t01.xls") << t01Rows() << false;
    QTest::newRow("dates in the 1904 system")
        << QStringLiteral("poi__1904DateWindowing.xls") << QList<SheetRow>{{QDate(2000, 1, 1), QDate(2000, 1, 1)}} << true;
}

void SheetReaderTest::sameSheetFromEveryKind()
{
    QFETCH(QString, xlsFile);
    QFETCH(QList<SheetRow>, expected);
    QFETCH(bool, date1904);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The legacy file is checked first, so a mismatch there is not blamed on the written copies.
    QCOMPARE(firstSheet(workbook(xlsFile)), expected);

    // Once with the default namespace and once with every element prefixed x:, so the rows must
    // come back the same whichever way elements are named.
    for (const QString &prefix : {QString(), QStringLiteral("x:")}) {
        const QString xlsx = dir.filePath(QStringLiteral("sheet%1.xlsx").arg(prefix.isEmpty() ? 1 : 2));
        QVERIFY(writeXlsx(xlsx, expected, date1904, prefix));
        QCOMPARE(firstSheet(xlsx), expected);
    }

    const QString text = asCsv(expected);
    // The UTF-8 byte-order mark; the reader must drop it or the first text would start with it.
    const QByteArray bom("\xEF\xBB\xBF");
    const QList<std::pair<QString, QByteArray>> csvFiles = {
        {QStringLiteral("utf8.csv"), text.toUtf8()},
        {QStringLiteral("utf8bom.csv"), bom + text.toUtf8()},
        {QStringLiteral("gb18030.csv"), QStringEncoder("GB18030").encode(text)},
    };
    for (const auto &[name, bytes] : csvFiles) {
        QVERIFY(writeBytes(dir.filePath(name), bytes));
        QCOMPARE(firstSheet(dir.filePath(name)), expected);
    }
}

void SheetReaderTest::realWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QList<KnownCell>>("cells");
    // Turns UTF-8 literals into text values, keeping QString apart from numbers in the
    // expectations.
    const auto u = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    // Each row gives a file, its sheet names in order, the sheet to read and cells whose values
    // are known. Times without a date are expected as QTime, dates without a time as QDate.
    QTest::newRow("BIFF8, dates with Chinese formats")
        << QStringLiteral("easyexcel__dataformat.xls") << QStringList{"Sheet1", "Sheet2", "Sheet3"} << 0
        << QList<KnownCell>{{0, 0, u("date")}, {1, 0, at(2020, 1, 1, 1, 1, 1)}, {2, 0, QTime(1, 1, 1)},
                            {3, 0, QDate(2020, 1, 1)}, {4, 1, u("2020年1月1日")}, {1, 4, 1.1111}};
    // Blanks, booleans, formula results and texts that look like numbers or truth values sit side
    // by side; the text "true" differs from the boolean true.
    QTest::newRow("BIFF8, mixed cell types, formula results")
        << QStringLiteral("easyexcel__converter03.xls") << QStringList{"Sheet1", "Sheet2", "Sheet3"} << 0
        << QList<KnownCell>{{0, 0, u("大数的布尔")}, {1, 8, u("true")}, {1, 12, at(2020, 1, 1, 1, 1, 1)},
                            {1, 1, 1.0}, {1, 33, u("测试")}, {1, 0, true}, {1, 34, QVariant()}, {1, 35, 2.0},
                            {1, 36, u("1测试")}, {1, 37, at(2020, 1, 1, 1, 1, 1)}};
    QTest::newRow("BIFF8, sheet names beyond ASCII, dates and times")
        << QStringLiteral("xlrd__Formate.xls")
        << QStringList{QString::fromUtf8("Blätt1"), QString::fromUtf8("ÖÄÜ"), QString::fromUtf8("Blätt3"), "Formate"} << 0
        << QList<KnownCell>{{0, 0, u("Huber")}, {0, 1, QDate(1907, 7, 3)}, {3, 1, QTime(6, 34)}, {6, 1, 0.974}};
    QTest::newRow("BIFF8, merged instruction row")
        << QStringLiteral("easyexcel__t01.xls") << QStringList{QString::fromUtf8("产品数据")} << 0
        << QList<KnownCell>{{1, 0, u("材质*")}, {1, 17, u("备注")}, {0, 1, QVariant()}, {2, 12, 200.0}};
    QTest::newRow("BIFF8 without summary streams")
        << QStringLiteral("poi__61287.xls") << QStringList{QString::fromUtf8("第一页")} << 0
        << QList<KnownCell>{{0, 0, u("资产负债表")}, {4, 3, u("编制日期：2017-06-30")}, {5, 0, u("资   产")}};
    QTest::newRow("BIFF8, code page 936, long blank tail")
        << QStringLiteral("poi__19599-2.xls") << QStringList{QString::fromUtf8("汇总"), QString::fromUtf8("订阅上行列表")} << 0
        << QList<KnownCell>{{0, 0, u("“家家e”业务统计月报")}, {3, 0, 1.0}, {3, 1, u("家家e业务用户")}};
    QTest::newRow("BIFF5")
        << QStringLiteral("poi__testEXCEL_95.xls") << QStringList{"Feuil1", "Feuil2", "Feuil3"} << 0
        << QList<KnownCell>{{0, 0, u("Sample Excel Worksheet - Numbers and their Squares")}, {3, 1, u("Number")},
                            {5, 1, 1.0}};
    QTest::newRow("BIFF8, 1904 date system")
        << QStringLiteral("poi__1904DateWindowing.xls") << QStringList{"Sheet1", "Sheet2", "Sheet3"} << 0
        << QList<KnownCell>{{0, 0, QDate(2000, 1, 1)}, {0, 1, QDate(2000, 1, 1)}};
    QTest::newRow("xlsx, shared strings and dates")
        << QStringLiteral("easyexcel__demo.xlsx") << QStringList{"Sheet1", "Sheet2"} << 1
        << QList<KnownCell>{{0, 1, u("日期标题")}, {1, 0, u("表2字符串0")}, {1, 1, at(2020, 1, 1, 1, 1, 1)}, {10, 2, 10.0}};
    // Rows 4 and 5 both expect 00:00:01, as serial times are rounded to the whole second.
    QTest::newRow("xlsx, inline string, times rounded to the second")
        << QStringLiteral("easyexcel__t05.xlsx") << QStringList{QString::fromUtf8("模板")} << 0
        << QList<KnownCell>{{0, 0, u("日期时间标题")}, {1, 0, at(2023, 1, 1, 0, 0, 0)}, {4, 0, at(2023, 1, 1, 0, 0, 1)},
                            {5, 0, at(2023, 1, 1, 0, 0, 1)}};
    QTest::newRow("xlsx with ns2: prefixes and a wrong dimension")
        << QStringLiteral("easyexcel__t04.xlsx") << QStringList{QString::fromUtf8("工作表1")} << 0
        << QList<KnownCell>{{0, 0, u("序号")}, {0, 7, u("水机")}, {1, 0, 1.0}, {1, 1, 11.0},
                            {1, 3, u("A1JB037FPHA03224400489")}, {1, 6, u("1111111111111111111111")}};
    QTest::newRow("xlsx, shared and inline strings, formulas")
        << QStringLiteral("poi__InlineStrings.xlsx") << QStringList{"Sheet1", "Sheet2", "Sheet3"} << 0
        << QList<KnownCell>{{0, 2, u("Inline Strings")}, {1, 0, 12.0}, {1, 1, u("A")}, {1, 2, u("1st Inline String")},
                            {2, 3, 44.0}};
    // CSV sheets are named after the file without its extension.
    QTest::newRow("UTF-8 CSV with a byte-order mark")
        << QStringLiteral("easyexcel__demo.csv") << QStringList{"easyexcel__demo"} << 0
        << QList<KnownCell>{{0, 0, u("字符串标题")}, {1, 0, u("字符串0")}, {1, 1, at(2020, 1, 1, 1, 1, 0)}, {1, 2, 1.0}};
    QTest::newRow("GBK CSV")
        << QStringLiteral("genropy__test_Enc_GB2312.csv") << QStringList{"genropy__test_Enc_GB2312"} << 0
        << QList<KnownCell>{{0, 2, u("città")}, {1, 0, 1.0}, {1, 1, u("王伟")}, {4, 3, u("经济特区城市")}};
}

void SheetReaderTest::realWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(QStringList, sheets);
    QFETCH(int, sheet);
    QFETCH(QList<KnownCell>, cells);
    QString error;
    const auto reader = OpenWorkbook(workbook(file), &error);
    // qPrintable shows the reader's own words on failure.
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->sheetNames(), sheets);
    const auto rows = reader->readRows(sheet, &error);
    QVERIFY2(rows, qPrintable(error));
    for (const KnownCell &cell : cells) {
        // Guards the at() below, which must not be reached with a row past the end.
        QVERIFY2(cell.row < rows->size(), qPrintable(QStringLiteral("row %1 missing").arg(cell.row)));
        const SheetRow &row = rows->at(cell.row);
        // value() gives an invalid QVariant past the row's end, so a blank expectation also holds
        // for a column beyond the sheet's width.
        QCOMPARE(row.value(cell.column), cell.value);
    }
    // Every row as wide as the sheet, and no empty rows after the last value.
    for (const SheetRow &row : *rows)
        QCOMPARE(row.size(), rows->first().size());
    // An empty sheet skips the check; otherwise the last row must hold at least one valid value,
    // meaning trailing blank rows were dropped.
    if (!rows->isEmpty())
        QVERIFY(std::any_of(rows->last().cbegin(), rows->last().cend(), [](const QVariant &v) { return v.isValid(); }));
    // The other sheets need only read without error.
    for (int other = 0; other < sheets.size(); ++other)
        QVERIFY2(reader->readRows(other, &error), qPrintable(error));
}

void SheetReaderTest::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");
    // Damaged inputs are made from good files so that only the damage differs.
    const QByteArray xls = readBytes(workbook(QStringLiteral("easyexcel__dataformat.xls")));
    const QByteArray xlsx = readBytes(workbook(QStringLiteral("easyexcel__demo.xlsx")));
    QByteArray badSectorSize = xls;
    // Overwrites one byte of the binary file's header with 0x7f.
    badSectorSize[0x1e] = char(0x7f);
    QByteArray garbledZip = xlsx;
    // XORs every seventh byte between offsets 2000 and 6000 with 0x5a, damaging data inside the
    // archive while its start stays intact.
    for (qsizetype i = 2000; i < 6000; i += 7)
        garbledZip[i] = char(garbledZip[i] ^ 0x5a);
    const QByteArray picture = readBytes(QStringLiteral(ZORBSETS_TESTDATA_DIR "/pictures/hopper.png"));
    QByteArray otherZip;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.zip"));
        // A well-formed zip whose only entry is word/document.xml, so it opens as an archive but
        // holds no workbook parts.
        writeZip(path, {{QStringLiteral("word/document.xml"), QByteArray("<document/>")}});
        otherZip = readBytes(path);
    }

    // An empty reason is contained in any string, so rows with QString() check only that the file
    // is refused and its name is in the message.
    QTest::newRow("empty") << QByteArray() << "empty.xls" << QString::fromUtf8("文件是空的");
    QTest::newRow("xls cut in half") << xls.left(xls.size() / 2) << "half.xls" << QString();
    QTest::newRow("xls cut inside its header") << xls.left(300) << "header.xls" << QString();
    QTest::newRow("xls with a damaged header") << badSectorSize << "damaged.xls" << QString();
    QTest::newRow("xlsx cut in half") << xlsx.left(xlsx.size() / 2) << "half.xlsx" << QString::fromUtf8("压缩包已损坏");
    QTest::newRow("xlsx with garbled parts") << garbledZip << "garbled.xlsx" << QString::fromUtf8("损坏");
    QTest::newRow("a zip of another kind") << otherZip << "other.xlsx" << QString::fromUtf8("这不是Excel工作簿");
    QTest::newRow("a picture named .xls") << picture << "picture.xls" << QString::fromUtf8("既不是Excel工作簿");
}

void SheetReaderTest::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    QVERIFY(writeBytes(path, content));
    QString error;
    // The refusal may come at opening or at any sheet's read.
    QVERIFY(refusedWhileReading(path, &error));
    // The message must name the file and also contain the expected reason.
    QVERIFY2(error.contains(fileName), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void SheetReaderTest::cutWorkbooksNeverCrash()
{
    // Cut at many places, each workbook is either read or refused in words; under the sanitizer
    // build this also shows no read goes beyond what the file holds.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Every file in the shared spreadsheet folder is cut, whatever its format.
    const QStringList files = QDir(QStringLiteral(ZORBSETS_TESTDATA_DIR "/spreadsheets")).entryList(QDir::Files);
    // At least 14 files must be found, so a missing or empty data folder cannot let the loop pass
    // with nothing done.
    QVERIFY(files.size() >= 14);
    for (const QString &file : files) {
        const QByteArray bytes = readBytes(workbook(file));
        for (const int percent : {3, 25, 50, 75, 97}) {
            // The percent is prefixed to the name so the copy keeps its original extension.
            const QString path = dir.filePath(QStringLiteral("%1-%2").arg(percent).arg(file));
            // Integer cut: a 10000-byte file at 3 percent keeps its first 300 bytes.
            QVERIFY(writeBytes(path, bytes.left(bytes.size() * percent / 100)));
            QString error;
            // Reading successfully is allowed; a refusal must come with words.
            if (refusedWhileReading(path, &error))
                QVERIFY2(!error.isEmpty(), qPrintable(path));
        }
    }
    QString error;
    // A path that does not exist and a folder are each refused at opening with their own message.
    QVERIFY(!OpenWorkbook(dir.filePath(QStringLiteral("missing.xls")), &error));
    QVERIFY(error.contains(QString::fromUtf8("文件不存在")));
    QVERIFY(!OpenWorkbook(dir.path(), &error));
    QVERIFY(error.contains(QString::fromUtf8("文件夹")));
}

void SheetReaderTest::sparseAndOversizedSheets()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Rows and cells without their reference follow the one before; references may skip.
    const QString sparse = dir.filePath(QStringLiteral("sparse.xlsx"));
    // Row 2 starts at C2, whose inline text joins the runs ab and c but leaves out the phonetic
    // run x; the next cell has no reference and so is D2, a boolean 1. The next row has no
    // reference and becomes row 3, starting at A3 with a formula text, then B3 with an error value
    // kept as its text.
    QVERIFY(writeXlsx(sparse, {}, false, QString(),
                      QStringLiteral("<row r=\"2\"><c r=\"C2\" t=\"inlineStr\"><is><r><t>ab</t></r><r><t>c</t></r>"
                                     "<rPh><t>x</t></rPh></is></c><c t=\"b\"><v>1</v></c></row>"
                                     "<row><c t=\"str\"><v>f</v></c><c r=\"B3\" t=\"e\"><v>#DIV/0!</v></c></row>")));
    // Row 1 is absent from the data but still returned, blank; all rows are four wide because
    // column D holds the rightmost value.
    const QList<SheetRow> expected = {{QVariant(), QVariant(), QVariant(), QVariant()},
                                      {QVariant(), QVariant(), QStringLiteral("abc"), true},
                                      {QStringLiteral("f"), QStringLiteral("#DIV/0!"), QVariant(), QVariant()}};
    QCOMPARE(firstSheet(sparse), expected);

    const QString corner = dir.filePath(QStringLiteral("corner.xlsx"));
    // A1 plus the cell at column XFD, the 16384th, in row 1048576, so the sheet would span 1048576
    // rows of 16384 cells; the reader must refuse it instead of filling that grid.
    QVERIFY(writeXlsx(corner, {}, false, QString(),
                      QStringLiteral("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                     "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>")));
    QString error;
    QVERIFY(refusedWhileReading(corner, &error));
    QVERIFY2(error.contains(QString::fromUtf8("工作表过大")), qPrintable(error));
}

void SheetReaderTest::csvText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<SheetRow>>("expected");
    const auto u = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    // Quoted fields hold a comma, doubled quotes and a bare LF, and the records end with CR LF.
    QTest::newRow("quotes, separators and line breaks inside quotes")
        << QByteArray("code,name\r\n\"A,1\",\"say \"\"hi\"\"\nagain\"\r\n")
        << QList<SheetRow>{{u("code"), u("name")}, {u("A,1"), u("say \"hi\"\nagain")}};
    // Leading zeros and digits beyond a double's precision stay text; plain decimals become
    // numbers.
    QTest::newRow("codes keep leading zeros and long digits")
        << QByteArray("0012,1234567890123456789,-3.5,0.25\n")
        << QList<SheetRow>{{u("0012"), u("1234567890123456789"), -3.5, 0.25}};
    // Lines are "a,,", empty, ",b", empty, ",,": the inner empty line stays as a blank row, the
    // trailing ones go, and width is two because b in column 1 is the rightmost value, cutting the
    // third field of "a,,".
    QTest::newRow("empty rows inside kept, after the last value dropped")
        << QByteArray("a,,\n\n,b\n\n,,\n")
        << QList<SheetRow>{{u("a"), QVariant()}, {QVariant(), QVariant()}, {QVariant(), u("b")}};
    // 2024-02-29 is a real leap day and becomes a date, 2024-02-30 is not and stays text; truth
    // words match in either case; the last line has no line end.
    QTest::newRow("no line end after the last row, dates and truth values")
        << QByteArray("2024-02-29,2024/3/1 8:05,TRUE,false,2024-02-30")
        << QList<SheetRow>{{QDate(2024, 2, 29), at(2024, 3, 1, 8, 5, 0), true, false, u("2024-02-30")}};
    // No byte-order mark, and the first two bytes do not form a UTF-8 sequence, so the reader must
    // fall back to GB18030.
    QTest::newRow("GB18030 without a mark")
        << QByteArray("\xc9\xe8\xb1\xb8,\"\xb1\xe0\xba\xc5\"\n")
        << QList<SheetRow>{{u("设备"), u("编号")}};
}

void SheetReaderTest::csvText()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<SheetRow>, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A .txt file is read as CSV here, and its single sheet takes the file's base name, list.
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QVERIFY(writeBytes(path, content));
    QString error;
    const auto reader = OpenWorkbook(path, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->sheetNames(), QStringList{"list"});
    QCOMPARE(reader->readRows(0, &error).value_or(QList<SheetRow>()), expected);
}

void SheetReaderTest::formatCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<NumberFormatKind>("kind");
    const auto row = [](const char *code, NumberFormatKind kind) {
        QTest::newRow(code) << QString::fromUtf8(code) << kind;
    };
    // Quoted literal text is ignored; the date letters outside the quotes decide the kind.
    row("yyyy\"年\"m\"月\"d\"日\"", NumberFormatKind::Date);
    // Bracketed sections such as locale and numeral-style tags do not change the kind.
    row("[DBNum1][$-804]yyyy\"年\"m\"月\"d\"日\"", NumberFormatKind::Date);
    row("[$-409]mmm-yy", NumberFormatKind::Date);
    row("上午/下午h\"时\"mm\"分\"", NumberFormatKind::Time);
    // Elapsed hours in brackets, and mm beside a colon, count as time parts rather than months.
    row("[h]:mm:ss", NumberFormatKind::Time);
    row("mm:ss", NumberFormatKind::Time);
    row("yyyy\"年\"m\"月\"d\"日\" h:mm:ss", NumberFormatKind::DateTime);
    // Currency signs, colour sections and several ;-separated sections holding only quoted text
    // stay numbers.
    row("\"¥\"#,##0.00;[Red]\"¥\"-#,##0.00", NumberFormatKind::Number);
    row("\"是\";\"是\";\"否\"", NumberFormatKind::Number);
    row("0.00E+00", NumberFormatKind::Number);
    // The quoted word days has date letters, yet the code is a number.
    row("#,##0\\ \"days\"", NumberFormatKind::Number);
    // The general format written in capitals is a number too.
    row("GENERAL", NumberFormatKind::Number);
}

void SheetReaderTest::formatCodes()
{
    QFETCH(QString, code);
    QFETCH(NumberFormatKind, kind);
    QCOMPARE(FormatCodeKind(code), kind);
}

void SheetReaderTest::serialDates_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QVariant>("expected");
    // Serial 1 is the first day of 1900; serial 60 stands for a 29 February 1900 that never
    // existed, so 59 is 28 February and 61 is 1 March.
    QTest::newRow("first day of 1900") << 1.0 << false << QVariant(QDate(1900, 1, 1));
    QTest::newRow("before the day 1900 never had") << 59.0 << false << QVariant(QDate(1900, 2, 28));
    QTest::newRow("after it") << 61.0 << false << QVariant(QDate(1900, 3, 1));
    // 35064 days after 1904-01-01 is 2000-01-01.
    QTest::newRow("1904 system") << 35064.0 << true << QVariant(QDate(2000, 1, 1));
    // The remaining 1e-9 of a day is about 86 microseconds; rounded to the second it reaches
    // midnight, giving the next day.
    QTest::newRow("just short of midnight rounds up") << 43831.999999999 << false << QVariant(QDate(2020, 1, 2));
    // Serials below zero give an invalid value rather than a date.
    QTest::newRow("negative is no date") << -1.0 << false << QVariant();
}

void SheetReaderTest::serialDates()
{
    QFETCH(double, serial);
    QFETCH(bool, date1904);
    QFETCH(QVariant, expected);
    // The Date kind asks for a date-only result.
    QCOMPARE(SerialToDateValue(serial, NumberFormatKind::Date, date1904), expected);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(SheetReaderTest)
#include "tst_sheetreader.moc"
