/*
 * Reads .xls workbooks. OpenXlsWorkbook loads the whole file and takes the "Workbook" or "Book"
 * stream out of the compound file. GlobalsReader then walks the globals records once, filling a
 * Workbook with sheet offsets, shared strings, a number-format kind per XF, the date system and
 * the code page. XlsReader keeps that Workbook, and each readRows call runs a fresh SheetParser
 * from the sheet's BOF offset. The parser turns cell records into QVariants and places them
 * through SheetBuilder, which also tracks the used range. BIFF5 text waits for the code page's
 * decoder; BIFF8 text is read as Unicode strings.
 */
#include "core/spreadsheet/XlsReader.h"

#include "core/spreadsheet/BiffRecords.h"
#include "core/spreadsheet/CompoundFile.h"
#include "core/spreadsheet/SheetValues.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <variant>

using namespace Biff;

namespace {

// Larger files are no workbook anybody means to import, and would be held in memory whole.
constexpr qint64 LargestXls = 512LL * 1024 * 1024;

// Translates in the "SheetReader" context, the same one every QT_TRANSLATE_NOOP marker in this
// file names, so the marked texts find their translations.
QString Words(const char *text)
{
    return QCoreApplication::translate("SheetReader", text);
}

QString NoWorkbookContent()
{
    return Words(QT_TRANSLATE_NOOP("SheetReader", "文件中找不到可读的Excel工作簿内容（可能已损坏，或由不兼容的程序生成）。"));
}

QString BrokenOrIncomplete()
{
    return Words(QT_TRANSLATE_NOOP("SheetReader", "文件已损坏或不完整。"));
}

// Used both when a BOUNDSHEET record cannot be read and when a sheet's offset does not lead to a
// BOF record.
QString BrokenSheetList()
{
    return Words(QT_TRANSLATE_NOOP("SheetReader", "工作表目录已损坏。"));
}

// The text decoder of a BIFF5 workbook's code page; BIFF8 texts carry their own encoding.
QStringDecoder CodePageDecoder(quint16 codePage)
{
    QByteArray name;
    switch (codePage) {
    case 367:
    case 20127:
        name = "US-ASCII";
        break;
    case 932:
        name = "Shift_JIS";
        break;
    case 936:
        name = "GBK";
        break;
    case 949:
        name = "EUC-KR";
        break;
    case 950:
        name = "Big5";
        break;
    case 1200:
        // Code pages 1200 and 65001 map to Qt's built-in encodings, so they skip the name lookup
        // below.
        return QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    case 10000:
    case 32768:
        name = "macintosh";
        break;
    case 32769:
        name = "windows-1252";
        break;
    case 65001:
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    default:
        // Any other page is looked up by name: 874 and 1250–1258 as "windows-N", the rest as
        // "IBMN". For example, 1251 gives "windows-1251" and 437 gives "IBM437". A name Qt does
        // not know yields an invalid decoder, which finish turns into a refusal.
        name = (codePage == 874 || (codePage >= 1250 && codePage <= 1258)) ? "windows-" + QByteArray::number(codePage)
                                                                          : "IBM" + QByteArray::number(codePage);
    }
    // Stateless, so each decode call starts fresh and one text's trailing bytes never run into the
    // next.
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    // If this Qt has no GBK codec, GB18030, a superset of it, is tried for 936.
    if (!decoder.isValid() && codePage == 936)
        decoder = QStringDecoder("GB18030", QStringDecoder::Flag::Stateless);
    return decoder;
}

struct SheetEntry {
    QString name;
    // Where the sheet's BOF record lies in the stream, as its BOUNDSHEET record gives it.
    quint32 offset = 0;
};

// What the workbook's globals say, once, for every sheet read after.
struct Workbook {
    // The whole workbook stream, kept for the reader's lifetime because every SheetParser starts
    // its cursor on it at a sheet's offset.
    QByteArray stream;
    bool biff8 = true;
    bool date1904 = false;
    // Stays at 1252 when the globals hold no CODEPAGE record.
    quint16 codePage = 1252;
    QList<SheetEntry> sheets;
    QList<QString> sharedStrings;
    QList<NumberFormatKind> cellFormats;  // by XF index
};

// Fills a Workbook from stream offset 0 up to the first EOF. Names and formats are held raw in its
// own lists until finish, since the code page they may need can come later.
class GlobalsReader {
public:
    explicit GlobalsReader(Workbook &book) : m_book(book) {}

    // Fills the workbook from its globals; the reason in words when they cannot be read.
    std::optional<QString> read(bool workbookStream)
    {
        RecordCursor cursor(m_book.stream, 0);
        Record record;
        // The first record must be a BOF; anything else, or an unreadable first record, is no
        // workbook.
        if (cursor.next(record) != RecordCursor::Step::Read)
            return NoWorkbookContent();
        if (record.type == BeginOfFileBiff2 || record.type == BeginOfFileBiff3 || record.type == BeginOfFileBiff4)
            return Words(QT_TRANSLATE_NOOP("SheetReader", "不支持Excel 5.0以前的旧版本格式，请在Excel中另存为Excel 97-2003工作簿（.xls）后再导入。"));
        if (record.type != BeginOfFile || record.size < 4)
            return NoWorkbookContent();
        const quint16 version = U16(record.data);
        // The BOF version decides the text encoding of the whole file. 0x0600 means BIFF8 and
        // 0x0500 means BIFF5. Any other version follows the stream name: "Workbook" is read as
        // BIFF8, "Book" as BIFF5.
        m_book.biff8 = version == 0x0600 || (version != 0x0500 && workbookStream);

        for (;;) {
            const RecordCursor::Step step = cursor.next(record);
            if (step == RecordCursor::Step::CutShort)
                return BrokenOrIncomplete();
            // Reading stops at the first EOF, leaving the later records to SheetParser. A stream
            // that ends without an EOF is accepted as it is.
            if (step == RecordCursor::Step::End || record.type == EndOfFile)
                break;
            if (const auto problem = readRecord(record, cursor))
                return problem;
        }
        return finish();
    }

private:
    std::optional<QString> readRecord(const Record &record, RecordCursor &cursor)
    {
        switch (record.type) {
        case FilePassword:
            // A workbook with a password is refused at once, before any later record is read.
            return Words(QT_TRANSLATE_NOOP("SheetReader", "工作簿有密码保护，请先取消密码后再导入。"));
        case CodePage:
            if (record.size >= 2)
                m_book.codePage = U16(record.data);
            break;
        case DateMode:
            // Any nonzero value selects the 1904 system. A record shorter than two bytes sets the
            // 1900 system.
            m_book.date1904 = record.size >= 2 && U16(record.data) != 0;
            break;
        case BoundSheet:
            return readSheetEntry(record);
        case Format:
            return readFormat(record);
        case ExtendedFormat:
            if (record.size < 4)
                return BrokenOrIncomplete();
            // XF records are appended in order, so a position in m_formatIds is the XF index that
            // cells carry. The format id sits at bytes 2–3.
            m_formatIds.append(U16(record.data + 2));
            break;
        case SharedStrings:
            return readSharedStrings(record, cursor);
        default:
            break;
        }
        return std::nullopt;
    }

    std::optional<QString> readSheetEntry(const Record &record)
    {
        // The record holds the sheet's offset at bytes 0–3, its kind at byte 5 and its name from
        // byte 6.
        if (record.size < 7)
            return BrokenSheetList();
        // Charts, macro sheets and modules hold no cells to import.
        if (record.data[5] != 0)
            return std::nullopt;
        ContinuedBytes name(record.data + 6, record.size - 6);
        RawSheet sheet{{}, {}, U32(record.data)};
        // A BIFF8 name is read as Unicode now; a BIFF5 name is kept as bytes until finish decodes
        // it.
        if (!(m_book.biff8 ? name.readUnicodeString(sheet.name, true) : name.readByteString(sheet.bytes, true)))
            return BrokenSheetList();
        m_sheets.append(sheet);
        return std::nullopt;
    }

    std::optional<QString> readFormat(const Record &record)
    {
        if (record.size < 3)
            return BrokenOrIncomplete();
        ContinuedBytes code(record.data + 2, record.size - 2);
        // The format id is at bytes 0–1, and the code follows from byte 2.
        RawFormat format{U16(record.data), {}, {}};
        if (!(m_book.biff8 ? code.readUnicodeString(format.code) : code.readByteString(format.bytes, true)))
            return BrokenOrIncomplete();
        m_formats.append(format);
        return std::nullopt;
    }

    std::optional<QString> readSharedStrings(const Record &record, RecordCursor &cursor)
    {
        if (record.size < 8)
            return BrokenOrIncomplete();
        ContinuedBytes strings(record.data + 8, record.size - 8);
        // The table may run past this record, so what continues it is gathered from the cursor
        // before any string is read.
        strings.appendContinues(cursor);
        // Each string takes three bytes at least: a count in the table beyond what the
        // records hold is damage, not a reason to reserve memory.
        const quint32 count = U32(record.data + 4);
        // The cap bounds the reservation by the stream's size. For example, a 3,000-byte stream
        // reserves at most 1,000 entries, whatever count claims.
        m_book.sharedStrings.reserve(std::min<qsizetype>(count, m_book.stream.size() / 3));
        QString text;
        for (quint32 i = 0; i < count; ++i) {
            // One unreadable string refuses the whole workbook; the table is never kept in part.
            if (!strings.readUnicodeString(text))
                return BrokenOrIncomplete();
            m_book.sharedStrings.append(text);
        }
        return std::nullopt;
    }

    // Runs after the last globals record, when the code page is final. BIFF5 names and codes are
    // decoded only here, and a code page Qt cannot decode refuses the file.
    std::optional<QString> finish()
    {
        QStringDecoder decoder;
        if (!m_book.biff8) {
            decoder = CodePageDecoder(m_book.codePage);
            if (!decoder.isValid())
                return Words(QT_TRANSLATE_NOOP("SheetReader", "文件中的文字编码无法识别。"));
        }
        for (RawSheet &sheet : m_sheets)
            m_book.sheets.append({m_book.biff8 ? sheet.name : QString(decoder.decode(sheet.bytes)), sheet.offset});
        // A workbook whose sheets were all skipped by kind counts as having no sheets.
        if (m_book.sheets.isEmpty())
            return Words(QT_TRANSLATE_NOOP("SheetReader", "工作簿中没有工作表。"));

        QHash<int, NumberFormatKind> custom;
        // QHash::insert replaces, so of two FORMAT records with the same id the later one counts.
        for (const RawFormat &format : m_formats)
            custom.insert(format.id, FormatCodeKind(m_book.biff8 ? format.code : QString(decoder.decode(format.bytes))));
        m_book.cellFormats.reserve(m_formatIds.size());
        for (const quint16 id : m_formatIds)
            m_book.cellFormats.append(custom.value(id, BuiltInFormatKind(id)));
        return std::nullopt;
    }

    // BIFF5 names and format codes wait for the code page, which may come after them.
    struct RawSheet {
        QString name;
        QByteArray bytes;
        quint32 offset;
    };
    struct RawFormat {
        quint16 id;
        QString code;
        QByteArray bytes;
    };

    Workbook &m_book;
    QList<RawSheet> m_sheets;
    QList<RawFormat> m_formats;
    // One format id per XF record, in record order; finish maps each to cellFormats at the same
    // index.
    QList<quint16> m_formatIds;
};

// The rows of one sheet, built cell by cell as the records come.
class SheetBuilder {
public:
    // A DIMENSION claiming more than LargestSheetCells reserves nothing and widens no row. For
    // example, 65,536 rows × 256 columns is 16,777,216 cells, so each row then grows only with its
    // own cells.
    SheetBuilder(qsizetype rowHint, qsizetype widthHint)
    {
        // Rows are made as wide as the sheet says at once, so that they are not grown cell by cell.
        if (rowHint * std::max<qsizetype>(widthHint, 1) <= LargestSheetCells) {
            m_rows.reserve(rowHint);
            m_rowHint = rowHint;
            m_width = widthHint;
        }
    }

    // False when the cell lies beyond the largest sheet this import takes. Empty texts and
    // error values are empty cells: they are not kept and leave the used range as it was.
    bool put(quint32 row, quint32 column, QVariant value)
    {
        if (!value.isValid()
            || (value.typeId() == QMetaType::QString && static_cast<const QString *>(value.constData())->isEmpty()))
            return true;
        if (row >= quint32(m_rows.size())) {
            // For example, with m_columns 9, row 999,999 gives 1,000,000 × 10 = 10,000,000 and is
            // still taken, while row 1,000,000 is refused. The +1 keeps the product nonzero before
            // any column is known.
            if ((qint64(row) + 1) * (m_columns + 1) > LargestSheetCells)
                return false;
            m_rows.resize(row + 1);
        }
        SheetRow &cells = m_rows[row];
        if (column >= quint32(cells.size())) {
            // The width test uses the rows made so far, so a wide cell placed early passes where
            // the same cell after many rows would not.
            if (qint64(m_rows.size()) * (qint64(column) + 1) > LargestSheetCells)
                return false;
            // Rows beyond the declared dimension grow with their cells, so that a wrong
            // dimension cannot make every row wide.
            cells.resize(std::max<qsizetype>(column + 1, row < m_rowHint ? m_width : 0));
        }
        cells[column] = std::move(value);
        m_usedRows = std::max<qsizetype>(m_usedRows, row + 1);
        // Kept apart from the rows' sizes, which include hint padding, so take knows the true
        // width.
        m_columns = std::max<qint64>(m_columns, column + 1);
        return true;
    }

    // The rows up to the last value, each as wide as the widest value's column: the used range,
    // known from the cells as they came, without a pass over every cell.
    QList<SheetRow> take()
    {
        // Drops rows after the last value and cuts or pads each row to m_columns, which removes
        // the empty tail that hint widening left. m_rows is moved out, so take serves once.
        m_rows.resize(m_usedRows);
        for (SheetRow &row : m_rows)
            row.resize(m_columns);
        return std::move(m_rows);
    }

private:
    QList<SheetRow> m_rows;
    qsizetype m_rowHint = 0;
    qsizetype m_width = 0;
    qint64 m_columns = 0;
    qsizetype m_usedRows = 0;
};

// Reads one sheet's substream. It is built afresh for each readRows, so the hints, the builder and
// any pending formula text always start empty.
class SheetParser {
public:
    // The decoder is XlsReader's own, shared by reference. It is only used for BIFF5.
    SheetParser(const Workbook &book, QStringDecoder &decoder) : m_book(book), m_decoder(decoder) {}

    // The rows of the sheet whose BOF record is at `offset`; the reason in words when it cannot be read.
    std::variant<QList<SheetRow>, QString> read(quint32 offset)
    {
        RecordCursor cursor(m_book.stream, offset);
        Record record;
        // The offset comes from BOUNDSHEET, so a bad one counts as a damaged sheet list.
        if (offset >= quint32(m_book.stream.size()) || cursor.next(record) != RecordCursor::Step::Read
            || record.type != BeginOfFile)
            return BrokenSheetList();
        int depth = 1;  // charts embedded in the sheet bring their own BOF and EOF
        for (;;) {
            const RecordCursor::Step step = cursor.next(record);
            if (step == RecordCursor::Step::CutShort)
                return BrokenOrIncomplete();
            // A stream that ends before the sheet's EOF keeps the cells read so far.
            if (step == RecordCursor::Step::End)
                break;
            // A nested BOF raises depth, and its records until the matching EOF are skipped. For
            // example, sheet BOF gives depth 1, chart BOF 2, chart EOF 1, and sheet EOF 0, which
            // stops the loop.
            if (record.type == BeginOfFile) {
                ++depth;
                continue;
            }
            if (record.type == EndOfFile) {
                if (--depth == 0)
                    break;
                continue;
            }
            if (depth > 1)
                continue;
            if (const auto problem = readRecord(record, cursor))
                return *problem;
        }
        // A sheet with no kept cell never built a SheetBuilder and gives no rows.
        return m_sheet ? m_sheet->take() : QList<SheetRow>();
    }

private:
    // DIMENSION comes before the cells; it only sizes what is reserved, the cells decide.
    void readDimension(const Record &record)
    {
        const uchar *d = record.data;
        if (m_book.biff8 && record.size >= 12) {
            // BIFF8 gives a 32-bit row count at bytes 4–7 and the width at 10–11. BIFF5 uses
            // 16-bit fields at 2–3 and 6–7. Both are capped before they size anything.
            m_rowHint = std::min<qsizetype>(U32(d + 4), 65536);
            m_widthHint = std::min<qsizetype>(U16(d + 10), 256);
        } else if (!m_book.biff8 && record.size >= 8) {
            m_rowHint = U16(d + 2);
            m_widthHint = std::min<qsizetype>(U16(d + 6), 256);
        }
    }

    std::optional<QString> readRecord(const Record &record, RecordCursor &cursor)
    {
        const uchar *d = record.data;
        // Every cell record starts with its row, column and XF index.
        const auto needs = [&](qsizetype size) { return record.size >= size; };
        switch (record.type) {
        case Dimension:
            readDimension(record);
            return std::nullopt;
        case Number:
            if (!needs(14))
                return BrokenOrIncomplete();
            // The XF index is at bytes 4–5 and the 8-byte float from byte 6.
            return put(U16(d), U16(d + 2), numberValue(F64(d + 6), U16(d + 4)));
        case Rk:
            if (!needs(10))
                return BrokenOrIncomplete();
            return put(U16(d), U16(d + 2), numberValue(RkValue(U32(d + 6)), U16(d + 4)));
        case MultipleRk: {
            if (!needs(6))
                return BrokenOrIncomplete();
            const quint16 row = U16(d);
            const quint16 first = U16(d + 2);
            // The entries take six bytes each from byte 4, with the XF first and the RK value in
            // the last four. For example, size 22 gives (22 − 6) / 6 = 2 cells, at columns first
            // and first + 1.
            const qsizetype count = (record.size - 6) / 6;
            for (qsizetype i = 0; i < count; ++i) {
                const uchar *cell = d + 4 + 6 * i;
                if (const auto problem = put(row, first + i, numberValue(RkValue(U32(cell + 2)), U16(cell))))
                    return problem;
            }
            return std::nullopt;
        }
        case SharedLabel: {
            if (!needs(10))
                return BrokenOrIncomplete();
            const quint32 index = U32(d + 6);
            // An index outside the table is damage, not an empty cell.
            if (index >= quint32(m_book.sharedStrings.size()))
                return BrokenOrIncomplete();
            return put(U16(d), U16(d + 2), m_book.sharedStrings[index]);
        }
        case Label:
        case RichString: {
            if (!needs(8))
                return BrokenOrIncomplete();
            ContinuedBytes text(d + 6, record.size - 6);
            const auto value = readText(text);
            if (!value)
                return BrokenOrIncomplete();
            return put(U16(d), U16(d + 2), *value);
        }
        case BoolOrError:
            if (!needs(8))
                return BrokenOrIncomplete();
            // An error value (#N/A, #DIV/0! …) is nothing to import.
            return put(U16(d), U16(d + 2), d[7] ? QVariant() : QVariant(d[6] != 0));
        case Formula:
            return readFormula(record);
        case FormulaString: {
            // A STRING record is used only while a text formula waits for it; any other is
            // ignored.
            if (!m_pendingString)
                return std::nullopt;
            const auto [row, column] = *m_pendingString;
            // Cleared before use, so a second STRING record cannot write the same cell again.
            m_pendingString.reset();
            ContinuedBytes text(d, record.size);
            text.appendContinues(cursor);
            const auto value = readText(text);
            if (!value)
                return BrokenOrIncomplete();
            return put(row, column, *value);
        }
        default:
            return std::nullopt;
        }
    }

    std::optional<QString> readFormula(const Record &record)
    {
        const uchar *d = record.data;
        if (record.size < 20)
            return BrokenOrIncomplete();
        const quint16 row = U16(d);
        const quint16 column = U16(d + 2);
        // Every new formula cancels a text result still waiting, so a STRING that never came
        // cannot land in a later formula's cell.
        m_pendingString.reset();
        // The cached result: a number, or after the marker 0xFFFF its kind in the first byte.
        if (U16(d + 12) != 0xFFFF)
            return put(row, column, numberValue(F64(d + 6), U16(d + 4)));
        switch (d[6]) {
        case 0:  // text, in the STRING record that follows
            m_pendingString = {row, column};
            return std::nullopt;
        case 1:
            return put(row, column, d[8] != 0);
        default:  // an error value, or empty text
            return std::nullopt;
        }
    }

    std::optional<QString> readText(ContinuedBytes &bytes)
    {
        if (m_book.biff8) {
            QString text;
            return bytes.readUnicodeString(text) ? std::optional<QString>(text) : std::nullopt;
        }
        QByteArray raw;
        return bytes.readByteString(raw) ? std::optional<QString>(m_decoder.decode(raw)) : std::nullopt;
    }

    QVariant numberValue(double number, quint16 xf) const
    {
        // An XF outside the table, or of Number kind, keeps the double. A serial that
        // SerialToDateValue rejects also stays a number. For example, 45000.5 with a DateTime XF
        // becomes a QDateTime at noon, while -1 stays -1.
        if (xf < m_book.cellFormats.size() && m_book.cellFormats[xf] != NumberFormatKind::Number) {
            const QVariant date = SerialToDateValue(number, m_book.cellFormats[xf], m_book.date1904);
            if (date.isValid())
                return date;
        }
        return number;
    }

    std::optional<QString> put(quint32 row, quint32 column, QVariant value)
    {
        // The builder is made at the first cell, so a DIMENSION record read before it has already
        // set the hints.
        if (!m_sheet)
            m_sheet.emplace(m_rowHint, m_widthHint);
        if (!m_sheet->put(row, column, std::move(value)))
            return SheetTooLarge();
        return std::nullopt;
    }

    const Workbook &m_book;
    QStringDecoder &m_decoder;
    std::optional<SheetBuilder> m_sheet;
    qsizetype m_rowHint = 0;
    qsizetype m_widthHint = 0;
    std::optional<std::pair<quint16, quint16>> m_pendingString;
};

class XlsReader final : public SheetReader {
public:
    XlsReader(QString path, Workbook book) : m_path(std::move(path)), m_book(std::move(book))
    {
        // Built once here for BIFF5; for BIFF8 the decoder stays default and is never used.
        if (!m_book.biff8)
            m_decoder = CodePageDecoder(m_book.codePage);
    }

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const SheetEntry &sheet : m_book.sheets)
            names.append(sheet.name);
        return names;
    }

    std::optional<QList<SheetRow>> readRows(int index, QString *error) override
    {
        const auto refuse = [&](const QString &reason) {
            if (error)
                *error = WorkbookRefusal(m_path, reason);
            return std::nullopt;
        };
        if (index < 0 || index >= m_book.sheets.size())
            return refuse(Words(QT_TRANSLATE_NOOP("SheetReader", "找不到该工作表。")));
        // Nothing is cached between calls: each one parses the sheet again from the stream.
        auto result = SheetParser(m_book, m_decoder).read(m_book.sheets[index].offset);
        if (const QString *problem = std::get_if<QString>(&result))
            return refuse(*problem);
        return std::get<QList<SheetRow>>(std::move(result));
    }

private:
    QString m_path;
    Workbook m_book;
    QStringDecoder m_decoder;
};

} // namespace

std::unique_ptr<SheetReader> OpenXlsWorkbook(const QString &path, QString *error)
{
    const auto refuse = [&](const QString &reason) { return RefuseWorkbook(error, path, reason); };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(Words(QT_TRANSLATE_NOOP("SheetReader", "文件不存在或无法打开。")));
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > LargestXls)
        return refuse(Words(QT_TRANSLATE_NOOP("SheetReader", "文件过大，不是可导入的表格。")));
    QString reason;
    const auto container = CompoundFile::parse(file.readAll(), &reason);
    if (!container)
        return refuse(reason);
    // Excel 97 and later name the stream "Workbook", Excel 5 and 95 "Book".
    const bool workbookStream = container->hasStream(u"Workbook");
    if (!workbookStream && !container->hasStream(u"Book"))
        return refuse(Words(QT_TRANSLATE_NOOP("SheetReader", "文件中没有Excel工作簿（可能是其他Office文档）。")));
    auto stream = container->readStream(workbookStream ? u"Workbook" : u"Book", &reason);
    if (!stream)
        return refuse(reason);
    Workbook book;
    book.stream = std::move(*stream);
    // The Workbook moves into a reader only after its globals have been read in full; any problem
    // refuses the file instead.
    if (const auto problem = GlobalsReader(book).read(workbookStream))
        return refuse(*problem);
    return std::make_unique<XlsReader>(path, std::move(book));
}
