/*
 * Opens an .xlsx workbook and reads its sheets into rows of QVariant values. OpenXlsxWorkbook
 * reads the package once. It follows the root relationships to the workbook part, then the
 * workbook's relationships to each sheet, the shared string table and the styles. It keeps the
 * sheet list, the strings, one number format kind per cell style and the 1904 date flag in an
 * XlsxReader. Each readRows call reopens the zip by its path and parses only the requested sheet
 * part, using that kept state to resolve shared-string indexes and turn styled serial numbers into
 * dates. Every part is unpacked through XlsxPackage, which caps its size and checks it.
 */
#include "core/spreadsheet/XlsxReader.h"

#include "core/spreadsheet/SheetValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>


namespace {

// A part larger than this is refused rather than unpacked: a damaged or hostile zip may claim
// any size.
constexpr qint64 LargestPart = 512LL * 1024 * 1024;

// A listed worksheet: the name the workbook shows for it and its part's path in the package,
// already resolved against the workbook part.
struct SheetEntry {
    QString name;
    QString part;
};

// Every element is matched by its local name, so that prefixed exports (`<x:c>`) read the same.
bool IsElement(const QXmlStreamReader &xml, QStringView name)
{
    return xml.isStartElement() && xml.name() == name;
}

// Resolves a relationship Target against the part that owns it. A leading slash means the package
// root; otherwise the target is taken from the owner's folder, and each "../" climbs one folder.
// With base "xl/workbook.xml", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", while
// "../docProps/app.xml" chops "xl/" to "" and gives "docProps/app.xml". An empty base, as for the
// root relationships, starts from the package root.
QString ResolvePart(const QString &base, const QString &target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString folder = base.left(base.lastIndexOf(u'/') + 1);
    QString rest = target;
    while (rest.startsWith(QLatin1String("../"))) {
        rest = rest.mid(3);
        folder.chop(1);
        folder = folder.left(folder.lastIndexOf(u'/') + 1);
    }
    return folder + rest;
}

// The column of a reference such as "AB12", from 0; -1 when it has none.
int ColumnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        // Letters count in base 26 with A as 1 and no zero. For "AB12", A gives 1 and B gives
        // 1*26+2 = 28, so 27 is returned; the digits are never read.
        column = column * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        // Past 16384, the most columns a sheet can have, the reference is treated as having no
        // column. This also keeps a long run of letters from overflowing the sum.
        if (column > 16384)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

// The parts of an .xlsx through minizip's unzip functions: the same zip library that
// libxlsxwriter writes with (a second copy of minizip in the process, as a wrapper library
// bundles, would take over libxlsxwriter's calls).
class XlsxPackage {
public:
    explicit XlsxPackage(const QString &path) : m_path(path) {}
    ~XlsxPackage() {
        if (m_zip)
            unzClose(m_zip);
    }
    XlsxPackage(const XlsxPackage &) = delete;
    XlsxPackage &operator=(const XlsxPackage &) = delete;

    bool open() {
        // QFile::encodeName turns the path into the local 8-bit file name that the C API takes.
        m_zip = unzOpen64(QFile::encodeName(m_path).constData());
        return m_zip != nullptr;
    }

    // Locating a part also makes it minizip's current file, so read() works on whichever part was
    // located last.
    bool has(const QString &part) { return locate(part); }

    // The part's bytes; nothing when it is missing, too large or fails its checksum.
    std::optional<QByteArray> read(const QString &part, QString *problem)
    {
        // read() first moves to the part, then checks the size its header claims, then unpacks it.
        // It fails when the part is missing, claims more than LargestPart, cannot be opened, or
        // turns out shorter or longer than claimed, and it writes a translated reason to
        // `problem`.
        if (!locate(part)) {
            *problem = QCoreApplication::translate("SheetReader", "缺少其中的“%1”部分。").arg(part);
            return std::nullopt;
        }
        unz_file_info64 info;
        // The claimed size is checked before anything is allocated, because the buffer below is
        // sized from it.
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > quint64(LargestPart)) {
            *problem = QCoreApplication::translate("SheetReader", "其中的“%1”部分过大或已损坏。").arg(part);
            return std::nullopt;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            *problem = QCoreApplication::translate("SheetReader", "其中的“%1”部分已损坏，无法解压。").arg(part);
            return std::nullopt;
        }
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        qsizetype done = 0;
        int got = 0;
        // Reads in chunks of at most 1 MiB until the buffer is full, the data ends (0) or an error
        // occurs (negative).
        while (done < bytes.size() &&
               (got = unzReadCurrentFile(m_zip, bytes.data() + done,
                                         unsigned(std::min<qsizetype>(bytes.size() - done, 1 << 20)))) > 0)
            done += got;
        char extra = 0;
        // A successful one-byte read past the claimed size means the stored data is longer than
        // its header says.
        const bool longer = done == bytes.size() && unzReadCurrentFile(m_zip, &extra, 1) > 0;
        // Closing checks the part's CRC once it was read to its end.
        const int closed = unzCloseCurrentFile(m_zip);
        // An empty part reads nothing, leaving got at 0, and passes when it closes cleanly.
        if (got < 0 || longer || done != bytes.size() || closed != UNZ_OK) {
            *problem = QCoreApplication::translate("SheetReader", "其中的“%1”部分已损坏或不完整。").arg(part);
            return std::nullopt;
        }
        return bytes;
    }

private:
    // Part names compare without regard to letter case, as the packages' writers differ.
    bool locate(const QString &part) {
        // Before open(), or after it failed, every part counts as missing.
        return m_zip && unzLocateFile(m_zip, part.toUtf8().constData(), 2) == UNZ_OK;
    }

    QString m_path;
    unzFile m_zip = nullptr;
};

// Relationship ids to parts, from a `_rels/….rels` part.
QHash<QString, QString> ReadRelationships(const QByteArray &xml, const QString &owner, QHash<QString, QString> *byType)
{
    // Returns Target by Id. When byType is given, it also fills it keyed by the last segment of
    // the Type URI, so ".../relationships/officeDocument" becomes "officeDocument". A later
    // duplicate Id or type replaces the earlier one. XML errors are not reported; the
    // relationships read up to that point are returned.
    QHash<QString, QString> targets;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!IsElement(reader, u"Relationship"))
            continue;
        const auto attributes = reader.attributes();
        const QString target = ResolvePart(owner, attributes.value(QLatin1String("Target")).toString());
        targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
        if (byType) {
            const QString type = attributes.value(QLatin1String("Type")).toString();
            byType->insert(type.mid(type.lastIndexOf(u'/') + 1), target);
        }
    }
    return targets;
}

// The text of the <t> elements under the current element, leaving out phonetic runs (<rPh>).
QString InnerText(QXmlStreamReader &reader)
{
    QString text;
    // depth counts the elements open below and including the starting one; phoneticDepth remembers
    // the depth of an open <rPh>, or is 0 outside one.
    int depth = 1, phoneticDepth = 0;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"t" && phoneticDepth == 0) {
                // The whole <t> is consumed here, so its end tag never reaches the depth count
                // below.
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            ++depth;
            if (reader.name() == u"rPh" && phoneticDepth == 0)
                phoneticDepth = depth;
        } else if (reader.isEndElement()) {
            // For <si><r><t>A</t></r><rPh><t>x</t></rPh></si>, the <t> inside <rPh> only counts
            // depth, and closing <rPh> back at depth 2 clears phoneticDepth, so the result is "A".
            if (depth == phoneticDepth)
                phoneticDepth = 0;
            --depth;
        }
    }
    return text;
}

QStringList ReadSharedStrings(const QByteArray &xml, QString *problem)
{
    // The position of each <si> is the index that cells of type "s" refer to.
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (IsElement(reader, u"si"))
            strings.append(InnerText(reader));
    }
    // On an XML error, the strings read so far are still returned, but the caller refuses the
    // workbook once `problem` is set.
    if (reader.hasError())
        *problem = QCoreApplication::translate("SheetReader", "共享文字表已损坏。");
    return strings;
}

QList<NumberFormatKind> ReadCellFormats(const QByteArray &xml)
{
    // Custom numFmt codes take priority over built-in ids. Only numFmt elements met before an xf
    // are used when that xf is looked up.
    QHash<int, NumberFormatKind> custom;
    QList<NumberFormatKind> cellFormats;
    QXmlStreamReader reader(xml);
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (IsElement(reader, u"numFmt")) {
            const auto attributes = reader.attributes();
            custom.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                          FormatCodeKind(attributes.value(QLatin1String("formatCode")).toString()));
        } else if (IsElement(reader, u"cellXfs")) {
            // xf elements outside cellXfs, such as those under cellStyleXfs, are skipped. This
            // keeps each entry's position equal to the s index that cells carry.
            inCellXfs = true;
        } else if (reader.isEndElement() && reader.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && IsElement(reader, u"xf")) {
            const int id = reader.attributes().value(QLatin1String("numFmtId")).toInt();
            cellFormats.append(custom.value(id, BuiltInFormatKind(id)));
        }
    }
    return cellFormats;
}

// Holds what OpenXlsxWorkbook gathered; the package itself is reopened by path on each readRows
// call.
class XlsxReader final : public SheetReader {
public:
    XlsxReader(QString path, QList<SheetEntry> sheets, QStringList strings, QList<NumberFormatKind> formats, bool date1904)
        : m_path(std::move(path)), m_sheets(std::move(sheets)), m_strings(std::move(strings)),
          m_formats(std::move(formats)), m_date1904(date1904) {}

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const SheetEntry &sheet : m_sheets)
            names.append(sheet.name);
        return names;
    }

    std::optional<QList<SheetRow>> readRows(int index, QString *error) override
    {
        // Each step runs only when no earlier step set `problem`. Any failure is wrapped by
        // WorkbookRefusal, and only when the caller passed `error`.
        QString problem;
        XlsxPackage package(m_path);
        if (index < 0 || index >= m_sheets.size())
            problem = QCoreApplication::translate("SheetReader", "找不到该工作表。");
        else if (!package.open())
            problem = QCoreApplication::translate("SheetReader", "文件已不能打开。");
        std::optional<QByteArray> xml;
        if (problem.isEmpty())
            xml = package.read(m_sheets[index].part, &problem);
        std::optional<QList<SheetRow>> rows;
        if (xml)
            rows = parseSheet(*xml, &problem);
        if (!rows && error)
            *error = WorkbookRefusal(m_path, problem);
        return rows;
    }

private:
    std::optional<QList<SheetRow>> parseSheet(const QByteArray &xml, QString *problem) const
    {
        // Rows and cells are placed by their r references, counted from 0. Gaps become empty rows
        // or invalid QVariants through resize.
        QList<SheetRow> rows;
        QXmlStreamReader reader(xml);
        int rowIndex = -1, column = -1;
        qint64 cells = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (IsElement(reader, u"row")) {
                const int number = reader.attributes().value(QLatin1String("r")).toInt();
                // A missing, zero or non-numeric r makes this the row after the previous one. For
                // example, <row r="3"> gives index 2, and the list is resized to 3 rows.
                rowIndex = number > 0 ? number - 1 : rowIndex + 1;
                column = -1;
                // 1048575 is the last row index a sheet can have. Stopping here leaves the check
                // after the loop to report the sheet as damaged.
                if (rowIndex > 1048575)
                    break;
                if (rows.size() <= rowIndex)
                    rows.resize(rowIndex + 1);
            } else if (IsElement(reader, u"c") && rowIndex >= 0) {
                const int referenced = ColumnOf(reader.attributes().value(QLatin1String("r")));
                // column is reset to -1 for each row, so an unreferenced first cell lands in
                // column 0 and each further one follows the previous.
                column = referenced >= 0 ? referenced : column + 1;
                QVariant value = readCell(reader);
                if (value.isValid()) {
                    SheetRow &row = rows[rowIndex];
                    if (row.size() <= column) {
                        // cells counts slots created, not values. A lone cell "E1" in an empty row
                        // adds 5 to the count.
                        cells += column + 1 - row.size();
                        if (cells > LargestSheetCells) {
                            *problem = SheetTooLarge();
                            return std::nullopt;
                        }
                        row.resize(column + 1);
                    }
                    row[column] = std::move(value);
                }
            }
        }
        if (reader.hasError() || rowIndex > 1048575) {
            *problem = QCoreApplication::translate("SheetReader", "工作表内容已损坏或不完整。");
            return std::nullopt;
        }
        // When TrimToUsedRange reports false, the sheet is refused as too large.
        if (!TrimToUsedRange(rows)) {
            *problem = SheetTooLarge();
            return std::nullopt;
        }
        return rows;
    }

    QVariant readCell(QXmlStreamReader &reader) const
    {
        // A missing s attribute reads as 0, so such a cell uses style 0.
        const auto attributes = reader.attributes();
        const QString type = attributes.value(QLatin1String("t")).toString();
        const int style = attributes.value(QLatin1String("s")).toInt();
        QString raw;
        // The cell is read up to its </c>; when several <v> or <is> elements appear, the last one
        // wins.
        bool hasValue = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement() && reader.name() == u"c")
                break;
            if (IsElement(reader, u"v")) {
                raw = reader.readElementText();
                hasValue = true;
            } else if (IsElement(reader, u"is")) {
                raw = InnerText(reader);
                hasValue = true;
            }
        }
        // A cell with neither <v> nor <is> is invalid, and parseSheet neither stores it nor counts
        // it.
        if (!hasValue)
            return {};
        if (type == u"s") {
            bool ok = false;
            const int index = raw.toInt(&ok);
            // A shared-string index that is not a number or is out of range gives an empty cell.
            return ok && index >= 0 && index < m_strings.size() ? QVariant(m_strings[index]) : QVariant();
        }
        if (type == u"inlineStr" || type == u"str" || type == u"e")
            return raw;
        if (type == u"b")
            return raw.trimmed() == u"1" || raw.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
        // An ISO date of up to 10 characters becomes a QDate; longer text becomes a QDateTime from
        // its first 19 characters, which leaves out fractions and zones.
        if (type == u"d")
            return raw.size() <= 10 ? QVariant(QDate::fromString(raw, Qt::ISODate))
                                    : QVariant(QDateTime::fromString(raw.left(19), Qt::ISODate));
        bool ok = false;
        const double number = raw.toDouble(&ok);
        // A value of no type that does not parse as a number is kept as text.
        if (!ok)
            return raw;
        // Without a known style, and so whenever the styles part was absent, the value is a plain
        // number. Otherwise SerialToDateValue decides from the format kind whether it becomes a
        // date.
        const NumberFormatKind kind = style >= 0 && style < m_formats.size() ? m_formats[style] : NumberFormatKind::Number;
        const QVariant date = SerialToDateValue(number, kind, m_date1904);
        return date.isValid() ? date : QVariant(number);
    }

    QString m_path;
    QList<SheetEntry> m_sheets;
    QStringList m_strings;
    QList<NumberFormatKind> m_formats;
    bool m_date1904;
};

} // namespace

std::unique_ptr<SheetReader> OpenXlsxWorkbook(const QString &path, QString *error)
{
    const auto refuse = [&](const QString &reason) { return RefuseWorkbook(error, path, reason); };
    XlsxPackage package(path);
    if (!package.open())
        return refuse(QCoreApplication::translate("SheetReader", "压缩包已损坏或不完整。"));
    QString problem;
    // The usual location, used when the root relationships are absent or name no officeDocument.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (package.has(QStringLiteral("_rels/.rels"))) {
        if (const auto rels = package.read(QStringLiteral("_rels/.rels"), &problem)) {
            QHash<QString, QString> byType;
            ReadRelationships(*rels, QString(), &byType);
            workbookPart = byType.value(QStringLiteral("officeDocument"), workbookPart);
        }
    }
    if (!package.has(workbookPart))
        return refuse(QCoreApplication::translate("SheetReader", "这不是Excel工作簿（压缩包中没有工作簿内容）。"));
    const auto workbook = package.read(workbookPart, &problem);
    // For "xl/workbook.xml" this builds "xl/_rels/workbook.xml.rels".
    const QString relsPart = ResolvePart(workbookPart, QStringLiteral("_rels/")) +
                             workbookPart.mid(workbookPart.lastIndexOf(u'/') + 1) + QStringLiteral(".rels");
    // The relationships are read only if the workbook was read, so `problem` holds the reason from
    // whichever read failed.
    const auto workbookRels = workbook ? package.read(relsPart, &problem) : std::nullopt;
    if (!workbook || !workbookRels)
        return refuse(problem);
    QHash<QString, QString> byType;
    const QHash<QString, QString> targets = ReadRelationships(*workbookRels, workbookPart, &byType);

    QList<SheetEntry> sheets;
    bool date1904 = false;
    QXmlStreamReader reader(*workbook);
    while (!reader.atEnd()) {
        reader.readNext();
        if (IsElement(reader, u"workbookPr")) {
            const auto value = reader.attributes().value(QLatin1String("date1904"));
            date1904 = value == u"1" || value == u"true";
        } else if (IsElement(reader, u"sheet")) {
            QString id;
            // The sheet's relationship id is matched by its local name "id", whatever prefix it is
            // written with. A sheet whose id has no relationship is left out.
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                if (attribute.name() == u"id")
                    id = attribute.value().toString();
            }
            // Chart sheets and dialog sheets have no cells to import.
            const QString part = targets.value(id);
            if (!part.isEmpty() && !part.contains(QLatin1String("chartsheets/")) && !part.contains(QLatin1String("dialogsheets/")))
                sheets.append({reader.attributes().value(QLatin1String("name")).toString(), part});
        }
    }
    if (reader.hasError())
        return refuse(QCoreApplication::translate("SheetReader", "工作簿目录已损坏。"));
    if (sheets.isEmpty())
        return refuse(QCoreApplication::translate("SheetReader", "工作簿中没有工作表。"));

    QStringList strings;
    // Shared strings and styles are optional. A missing part gives an empty list, but a part that
    // is present and cannot be read refuses the workbook.
    const QString stringsPart = byType.value(QStringLiteral("sharedStrings"));
    if (!stringsPart.isEmpty() && package.has(stringsPart)) {
        const auto xml = package.read(stringsPart, &problem);
        if (xml)
            strings = ReadSharedStrings(*xml, &problem);
        if (!problem.isEmpty())
            return refuse(problem);
    }
    QList<NumberFormatKind> formats;
    const QString stylesPart = byType.value(QStringLiteral("styles"));
    if (!stylesPart.isEmpty() && package.has(stylesPart)) {
        const auto xml = package.read(stylesPart, &problem);
        if (!xml)
            return refuse(problem);
        formats = ReadCellFormats(*xml);
    }
    return std::make_unique<XlsxReader>(path, sheets, strings, formats, date1904);
}
