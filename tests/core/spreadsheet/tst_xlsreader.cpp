/*
 * Builds small .xls workbooks in memory, packs each into a compound file, writes it to a temporary
 * file and checks what the workbook reader returns. Record helpers make the BIFF records, the
 * stream builders join a globals part and one worksheet, and compoundFile places the stream in
 * ordinary or mini sectors. One table compares every cell of whole workbooks, another patches
 * finished files and expects an error naming the file and a reason, and a third checks built-in
 * format ids one by one.
 */
#include "core/spreadsheet/SheetReader.h"
#include "core/spreadsheet/SheetValues.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtEndian>

#include <cstring>

// A workbook built byte by byte here, so that each thing the .xls reader decides (split texts,
// RK numbers, formula results, date formats, the 1904 system, damaged containers) is in a file
// small enough to read in the test.

namespace {

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    // Fixes the byte order, so the files come out the same on any host.
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray f64(double value)
{
    // memcpy takes the double's bit pattern without a cast through unrelated pointer types; the
    // bits are then written low byte first.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

QByteArray utf16(const QString &text)
{
    // Each QChar gives two little-endian bytes with no terminator, so callers write the character
    // count themselves.
    QByteArray bytes;
    for (const QChar c : text)
        bytes += le16(c.unicode());
    return bytes;
}

QByteArray record(quint16 type, const QByteArray &payload)
{
    // A record is its type, then its payload length in 16 bits, then the payload.
    return le16(type) + le16(quint16(payload.size())) + payload;
}

QByteArray beginOfFile(quint16 kind)
{
    // Version, substream kind, then build fields. The payload is 16 bytes, so the record is 20
    // bytes long, which the encrypted case relies on.
    return record(0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6));
}

QByteArray endOfFile()
{
    return record(0x000A, {});
}

QByteArray cell(quint16 row, quint16 column, quint16 xf)
{
    // The six-byte row, column and XF prefix that each cell record here starts with.
    return le16(row) + le16(column) + le16(xf);
}

quint32 rkInteger(qint32 value)
{
    // An integer RK value: the number shifted left two bits with bit 1 set. For example 42 gives
    // 168 | 2 = 170. Also setting bit 0 asks for division by 100.
    return (quint32(value) << 2) | 0x02;
}

// Cell formats by XF index: General, built-in date 14, a custom 年月日 code, "0.00", elapsed
// time [h]:mm:ss, built-in date and time 22, the East-Asian built-in 31.
enum Xf : quint16 { General, BuiltInDate, CustomDate, TwoDecimals, ElapsedTime, DateAndTime, EastAsianDate };

// The shared strings, split over an SST and two CONTINUE records: the second string breaks
// inside its characters and goes on in two-byte characters after a new option byte; the third
// carries rich-text runs and phonetic data that the second CONTINUE splits.
QByteArray sharedStrings()
{
    // The string "Serial number 设备" declares 16 characters, but only the six one-byte characters
    // "Serial" fit here. The other ten, " number " and 设备, arrive in the CONTINUE that follows.
    const QByteArray first = le32(5) + le32(4)
        + le16(2) + char(0x01) + utf16(QString::fromUtf8("编号"))
        + le16(16) + char(0x00) + QByteArray("Serial");
    const QByteArray phonetic(10, '\x55');
    // The third string, "abc", carries two formatting runs of 4 bytes each and 10 phonetic bytes.
    // The reader must skip all of them, including the 6 phonetic bytes that start the next
    // CONTINUE, to reach "after".
    const QByteArray second = char(0x01) + utf16(QString::fromUtf8(" number 设备"))
        + le16(3) + char(0x0C) + le16(2) + le32(quint32(phonetic.size())) + QByteArray("abc") + QByteArray(8, '\x11')
        + phonetic.left(4);
    // This CONTINUE starts with plain phonetic bytes and no option byte, because the break falls
    // outside any string's characters.
    const QByteArray third = phonetic.mid(4) + le16(5) + char(0x00) + QByteArray("after");
    return record(0x00FC, first) + record(0x003C, second) + record(0x003C, third);
}

QByteArray sheetRecords(const QByteArray &moreCells)
{
    // Eight-byte formula results: the trailing ffff marks a non-number, and the first byte selects
    // text, boolean or error.
    const QByteArray stringResult = QByteArray::fromHex("000000000000ffff");
    const QByteArray trueResult = QByteArray::fromHex("010001000000ffff");
    const QByteArray errorResult = QByteArray::fromHex("020007000000ffff");
    const QByteArray formulaTail = le16(0) + le32(0) + le16(0);
    QByteArray sheet = beginOfFile(0x0010) + record(0x0200, le32(0) + le32(5) + le16(0) + le16(6) + le16(0));
    // Row 0 points at the shared strings by index: column n holds string n.
    for (quint16 column = 0; column < 4; ++column)
        sheet += record(0x00FD, cell(0, column, General) + le32(column));
    sheet += record(0x027E, cell(1, 0, General) + le32(rkInteger(42)));
    // 1234 shifted and flagged gives 4939; the low bit divides by 100, giving 12.34.
    sheet += record(0x027E, cell(1, 1, TwoDecimals) + le32(rkInteger(1234) | 0x01));  // 12.34, a hundredth
    // Three values in row 1, columns 2 to 4, each with its own XF. The last field is the last
    // column, 4. The two raw words have bit 0 clear, so they are the high halves of doubles. 0.5
    // under elapsed time is half a day, read as 12:00.
    sheet += record(0x00BD, le16(1) + le16(2) + le16(BuiltInDate) + le32(rkInteger(45000)) + le16(General)
                                + le32(0x3FF80000) + le16(ElapsedTime) + le32(0x3FE00000) + le16(4));  // 1.5, 0.5
    // A text result carries no text itself; the string record right after it holds the value.
    sheet += record(0x0006, cell(2, 0, General) + stringResult + formulaTail);
    sheet += record(0x0207, le16(4) + char(0x01) + utf16(QString::fromUtf8("公式结果")));
    sheet += record(0x0006, cell(2, 1, General) + f64(7.0) + formulaTail);
    sheet += record(0x0006, cell(2, 2, General) + trueResult + formulaTail);
    sheet += record(0x0006, cell(2, 3, General) + errorResult + formulaTail);
    // A boolean cell whose second byte is 0 holds the value false; in the next record the second
    // byte is 1, so it holds an error.
    sheet += record(0x0205, cell(2, 4, General) + char(0x00) + char(0x00));
    sheet += record(0x0205, cell(2, 5, General) + char(0x07) + char(0x01));  // #DIV/0!
    sheet += record(0x0204, cell(4, 0, General) + le16(2) + char(0x01) + utf16(QString::fromUtf8("标签")));
    // With the 1900 system, 45123 gives 2023-07-16 and the .75 in the next cell adds 18 hours.
    sheet += record(0x0203, cell(4, 1, CustomDate) + f64(45123));
    sheet += record(0x0203, cell(4, 2, DateAndTime) + f64(45123.75));
    sheet += record(0x0203, cell(4, 3, EastAsianDate) + f64(45000));
    // The expected rows end at column 4, so this blank and the error at column 5 show in no
    // compared value.
    sheet += record(0x0201, cell(4, 6, General));
    // A chart embedded in the sheet: its records are not the sheet's cells.
    sheet += beginOfFile(0x0020) + record(0x0203, cell(9, 9, General) + f64(99)) + endOfFile();
    return sheet + moreCells + endOfFile();
}

// The workbook stream: globals, then the one worksheet, with `moreCells` at its end.
QByteArray workbookStream(bool date1904, const QByteArray &moreCells = {})
{
    const QString customCode = QString::fromUtf8("yyyy\"年\"m\"月\"d\"日\"");
    // The custom code gets id 164, which the XF at index CustomDate refers to.
    QByteArray formats = record(0x041E, le16(164) + le16(quint16(customCode.size())) + char(0x01) + utf16(customCode));
    // One XF per format, in the Xf enum's order, so an XF index in a cell picks the matching
    // format id.
    for (const quint16 formatId : {0, 14, 164, 2, 46, 22, 31})
        formats += record(0x00E0, le16(0) + le16(formatId) + QByteArray(16, '\0'));
    // Built twice: every field has a fixed width, so the size with offset 0 equals the real size.
    // The second build stores that size as the sheet's offset, which is where the sheet records
    // begin.
    const auto globals = [&](quint32 sheetOffset) {
        return beginOfFile(0x0005) + record(0x0042, le16(1200)) + record(0x0022, le16(date1904 ? 1 : 0)) + formats
            + record(0x0085, le32(sheetOffset) + char(0) + char(0) + char(2) + char(0x01) + utf16(QString::fromUtf8("设备")))
            + record(0x0085, le32(0) + char(0) + char(2) + char(6) + char(0x00) + QByteArray("Chart1"))
            + sharedStrings() + endOfFile();
    };
    // With date1904 set, every date the test expects is 1462 days later: 45000 reads as
    // 2027-03-16.
    return globals(quint32(globals(0).size())) + sheetRecords(moreCells);
}

// An Excel 5/95 workbook stream: texts are bytes in the code page (936, GBK) without option
// flags, the sheet's name too.
QByteArray biff5WorkbookStream()
{
    // The shorter Excel 5 opening record, with no trailing eight bytes.
    const auto beginOfBiff5 = [](quint16 kind) {
        return record(0x0809, le16(0x0500) + le16(kind) + le16(0x096C) + le16(0x07C9));
    };
    const QByteArray sheetName = QByteArray::fromHex("c9e8b1b8");   // 设备
    const QByteArray label = QByteArray::fromHex("b1eac7a9");       // 标签
    const QByteArray formulaText = QByteArray::fromHex("b9abcabd");  // 公式
    const auto globals = [&](quint32 sheetOffset) {
        // The code-page record carries 936, which the reader needs to decode the byte texts.
        return beginOfBiff5(0x0005) + record(0x0042, le16(936))
            + record(0x00E0, le16(0) + le16(0) + QByteArray(12, '\0'))
            + record(0x00E0, le16(0) + le16(14) + QByteArray(12, '\0'))
            + record(0x0085, le32(sheetOffset) + char(0) + char(0) + char(sheetName.size()) + sheetName) + endOfFile();
    };
    const QByteArray sheet = beginOfBiff5(0x0010)
        + record(0x0204, cell(0, 0, General) + le16(quint16(label.size())) + label)
        + record(0x0203, cell(0, 1, BuiltInDate) + f64(45000))
        + record(0x0006, cell(0, 2, General) + QByteArray::fromHex("000000000000ffff") + le16(0) + le32(0) + le16(0))
        + record(0x0207, le16(quint16(formulaText.size())) + formulaText) + endOfFile();
    // Same two-pass offset as workbookStream.
    return globals(quint32(globals(0).size())) + sheet;
}

constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 NoEntry = 0xFFFFFFFF;
constexpr int SectorSize = 512;

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry(128, '\0');
    // The name goes in as UTF-16 at the start; the length field counts the terminator, so
    // "Workbook" gives 18, and an empty name gives 0.
    entry.replace(0, int(name.size()) * 2, utf16(name));
    entry.replace(0x40, 2, le16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2)));
    entry[0x42] = char(type);
    entry[0x43] = char(1);
    // No siblings; only the root points to a child, entry 1.
    entry.replace(0x44, 12, le32(NoEntry) + le32(NoEntry) + le32(child));
    entry.replace(0x74, 8, le32(start) + le32(size));
    return entry;
}

// A compound file holding `stream` under `name`: in 64-byte mini sectors when it is shorter
// than 4096 bytes, else in ordinary sectors. Sector 0 holds the allocation table, sector 1 the
// directory, sector 2 the mini table when there is one, the data the sectors after.
QByteArray compoundFile(const QByteArray &stream, const QString &name = QStringLiteral("Workbook"))
{
    const bool mini = stream.size() < 4096;
    QByteArray data = stream;
    QByteArray miniFat;
    if (mini) {
        // Pads to whole 64-byte mini sectors, then chains each to the next. A 100-byte stream gets
        // 28 zero bytes, two mini sectors and a table of 1 then EndOfChain.
        data.append(QByteArray((64 - data.size() % 64) % 64, '\0'));
        const quint32 count = quint32(data.size() / 64);
        for (quint32 i = 0; i < count; ++i)
            miniFat += le32(i + 1 < count ? i + 1 : EndOfChain);
        // Unused mini-table entries are 0xFF bytes, so they read as free.
        miniFat.append(QByteArray(SectorSize - miniFat.size(), '\xFF'));
    }
    // Pads to whole 512-byte sectors; in mini mode these sectors hold the mini stream itself.
    data.append(QByteArray((SectorSize - data.size() % SectorSize) % SectorSize, '\0'));
    const quint32 first = mini ? 3 : 2;
    const quint32 dataSectors = quint32(data.size() / SectorSize);
    QList<quint32> fat(SectorSize / 4, FreeSector);
    fat[0] = 0xFFFFFFFD;  // the table's own sector
    fat[1] = EndOfChain;
    if (mini)
        fat[2] = EndOfChain;
    for (quint32 i = 0; i < dataSectors; ++i)
        fat[first + i] = i + 1 < dataSectors ? first + i + 1 : EndOfChain;

    QByteArray header = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(16, '\0') + le16(0x3E) + le16(3)
        + le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0') + le32(0) + le32(1) + le32(1) + le32(0)
        + le32(4096) + le32(mini ? 2 : EndOfChain) + le32(mini ? 1 : 0) + le32(EndOfChain) + le32(0) + le32(0);
    // Pads the header to one full sector, so sector 0 starts at byte 512.
    header.append(QByteArray(SectorSize - header.size(), '\xFF'));
    QByteArray table;
    for (const quint32 next : fat)
        table += le32(next);
    // The root's start and size give the mini stream's sectors. The workbook entry starts at mini
    // sector 0 or at sector `first`, and it gives the stream's real, unpadded size.
    const QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, mini ? first : EndOfChain,
                                                mini ? quint32(data.size()) : 0)
        + directoryEntry(name, 2, NoEntry, mini ? 0 : first, quint32(stream.size()))
        + directoryEntry({}, 0, NoEntry, 0, 0) + directoryEntry({}, 0, NoEntry, 0, 0);
    return header + table + directory + miniFat + data;
}

// The stream made long enough for ordinary sectors; nothing reads past the sheet's end.
QByteArray inFullSectors(const QByteArray &stream)
{
    // The stream must be shorter than 5000 bytes. The zeros push it past 4096, so compoundFile
    // uses ordinary sectors.
    return stream + QByteArray(5000 - stream.size(), '\0');
}

QByteArray patched(QByteArray bytes, qsizetype at, const QByteArray &with)
{
    // Overwrites in place; the length stays the same.
    bytes.replace(at, with.size(), with);
    return bytes;
}

QDateTime at(int y, int mo, int d, int h, int mi)
{
    // Expected date-times are in UTC.
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

struct ReadOutcome {
    QStringList sheets;
    // Left empty when opening fails, so a test can tell a failed open from a read that returned no
    // rows.
    std::optional<QList<SheetRow>> rows;
    QString error;
};

ReadOutcome readWorkbook(const QByteArray &bytes)
{
    ReadOutcome outcome;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("built.xls"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        outcome.error = QStringLiteral("could not write the workbook");
        return outcome;
    }
    file.close();
    // Declared after `dir`, so the reader is destroyed before the temporary directory is removed.
    const auto reader = OpenWorkbook(path, &outcome.error);
    if (!reader)
        return outcome;
    outcome.sheets = reader->sheetNames();
    // Only sheet 0 is read.
    outcome.rows = reader->readRows(0, &outcome.error);
    return outcome;
}

} // namespace

// QTest columns and QFETCH need these types registered as metatypes.
Q_DECLARE_METATYPE(QList<SheetRow>)
Q_DECLARE_METATYPE(NumberFormatKind)

class XlsReaderTest : public QObject {
    Q_OBJECT

private slots:
    void handBuiltWorkbook_data();
    void handBuiltWorkbook();
    void damagedWorkbooks_data();
    void damagedWorkbooks();
    void builtInFormats_data();
    void builtInFormats();
};

void XlsReaderTest::handBuiltWorkbook_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<SheetRow>>("expected");
    const auto u = [](const char *text) { return QVariant(QString::fromUtf8(text)); };
    // Trailing QVariant() values are the empty columns the expected rows carry.
    const SheetRow texts{u("编号"), u("Serial number 设备"), u("abc"), u("after"), QVariant()};
    const SheetRow formulas{u("公式结果"), 7.0, true, QVariant(), false};
    // Row 3 has no records, so it is expected as five null values.
    const SheetRow empty(5);
    QTest::newRow("1900 system, in the mini stream")
        << compoundFile(workbookStream(false))
        << QList<SheetRow>{texts, {42.0, 12.34, QDate(2023, 3, 15), 1.5, QTime(12, 0)}, formulas, empty,
                           {u("标签"), QDate(2023, 7, 16), at(2023, 7, 16, 18, 0), QDate(2023, 3, 15), QVariant()}};
    QTest::newRow("Excel 5/95, texts in code page 936")
        << compoundFile(biff5WorkbookStream(), QStringLiteral("Book"))
        << QList<SheetRow>{{u("标签"), QDate(2023, 3, 15), u("公式")}};
    QTest::newRow("1904 system, in ordinary sectors")
        << compoundFile(inFullSectors(workbookStream(true)))
        << QList<SheetRow>{texts, {42.0, 12.34, QDate(2027, 3, 16), 1.5, QTime(12, 0)}, formulas, empty,
                           {u("标签"), QDate(2027, 7, 17), at(2027, 7, 17, 18, 0), QDate(2027, 3, 16), QVariant()}};
}

void XlsReaderTest::handBuiltWorkbook()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<SheetRow>, expected);
    const ReadOutcome outcome = readWorkbook(file);
    QVERIFY2(outcome.rows, qPrintable(outcome.error));
    QCOMPARE(outcome.sheets, QStringList{QString::fromUtf8("设备")});
    QCOMPARE(*outcome.rows, expected);
}

void XlsReaderTest::damagedWorkbooks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");
    const QByteArray stream = workbookStream(false);
    const QByteArray small = compoundFile(stream);
    const QByteArray large = compoundFile(inFullSectors(stream));
    // The reader must stop on this record no matter what follows it.
    const QByteArray passwordRecord = record(0x002F, le16(1) + QByteArray(52, '\0'));
    const QString damaged = QString::fromUtf8("文件结构异常");
    // The allocation table is sector 0 (at byte 512), the mini table sector 2 (at byte 1536).
    QTest::newRow("a loop in the allocation table")
        << patched(large, 512 + 4 * 3, le32(2)) << damaged;
    QTest::newRow("a loop in the mini table")
        << patched(small, 1536 + 4 * 1, le32(0)) << damaged;
    QTest::newRow("a chain into a sector past the table")
        << patched(large, 512 + 4 * 3, le32(5000)) << damaged;
    QTest::newRow("stream cut short with the file")
        << large.left(large.size() - 1024) << QString::fromUtf8("文件不完整");
    QTest::newRow("a sheet record longer than the stream")
        << compoundFile(stream.left(stream.size() - 10)) << QString::fromUtf8("文件已损坏或不完整");
    QTest::newRow("a value at the far corner of the sheet")
        << compoundFile(workbookStream(false, record(0x0203, cell(65535, 255, General) + f64(1))))
        << QString::fromUtf8("工作表过大");
    QTest::newRow("encrypted")
        << compoundFile(stream.left(20) + passwordRecord + stream.mid(20)) << QString::fromUtf8("密码保护");
    QTest::newRow("older than Excel 5")
        << compoundFile(patched(stream, 0, le16(0x0409))) << QString::fromUtf8("不支持Excel 5.0以前");
    QTest::newRow("another kind of compound document")
        << compoundFile(stream, QStringLiteral("WordDocument")) << QString::fromUtf8("没有Excel工作簿");
}

void XlsReaderTest::damagedWorkbooks()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    const ReadOutcome outcome = readWorkbook(file);
    QVERIFY(!outcome.rows);
    // Every failure message must name the file as well as give the reason.
    QVERIFY2(outcome.error.contains(QStringLiteral("built.xls")), qPrintable(outcome.error));
    QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
}

void XlsReaderTest::builtInFormats_data()
{
    QTest::addColumn<int>("formatId");
    QTest::addColumn<NumberFormatKind>("kind");
    QTest::newRow("0 General") << 0 << NumberFormatKind::Number;
    QTest::newRow("14 date") << 14 << NumberFormatKind::Date;
    QTest::newRow("20 h:mm") << 20 << NumberFormatKind::Time;
    QTest::newRow("22 date and time") << 22 << NumberFormatKind::DateTime;
    QTest::newRow("23 not a date") << 23 << NumberFormatKind::Number;
    QTest::newRow("27 年月") << 27 << NumberFormatKind::Date;
    QTest::newRow("33 时分秒") << 33 << NumberFormatKind::Time;
    QTest::newRow("36 年月") << 36 << NumberFormatKind::Date;
    QTest::newRow("37 accounting") << 37 << NumberFormatKind::Number;
    QTest::newRow("46 [h]:mm:ss") << 46 << NumberFormatKind::Time;
    QTest::newRow("49 text") << 49 << NumberFormatKind::Number;
    QTest::newRow("50 年月") << 50 << NumberFormatKind::Date;
    QTest::newRow("56 上午/下午时分秒") << 56 << NumberFormatKind::Time;
    QTest::newRow("58 月日") << 58 << NumberFormatKind::Date;
    QTest::newRow("59 Thai number") << 59 << NumberFormatKind::Number;
}

void XlsReaderTest::builtInFormats()
{
    QFETCH(int, formatId);
    QFETCH(NumberFormatKind, kind);
    // Checks each id on its own: date, time, date-time, or plain number for the ids that are
    // neither.
    QCOMPARE(BuiltInFormatKind(formatId), kind);
}

// Runs the tests with a core application only, with no GUI.
QTEST_GUILESS_MAIN(XlsReaderTest)
#include "tst_xlsreader.moc"
