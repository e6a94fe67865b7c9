/*
 * Reads an .xlsx file by piping its XML members out of the zip with unzip and parsing them with
 * QXmlStreamReader. ReadXlsx needs both the workbook and the first sheet. The shared strings and
 * styles are optional; they become lists indexed by position, which the cells refer to by number.
 * UseDocumentsFolder and FilesIn are file helpers for checking where exports end up.
 */
#include "XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

std::optional<QByteArray> unzipMember(const QString &path, const QString &member, QString *error) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, member});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit ||
        unzip.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("unzip -p %1 %2 failed: %3")
                         .arg(path, member, QString::fromLocal8Bit(unzip.readAllStandardError()));
        return std::nullopt;
    }
    return unzip.readAllStandardOutput();
}

// A member a workbook may lack (no shared strings, say): empty then.
QByteArray optionalMember(const QString &path, const QString &member) {
    return unzipMember(path, member, nullptr).value_or(QByteArray());
}

// Column letters and row digits of a reference such as "AB12", both from 0.
QPair<int, int> cellPosition(QStringView reference) {
    int column = 0;
    int i = 0;
    while (i < reference.size() && reference[i].isLetter())
        column = column * 26 + (reference[i++].toUpper().unicode() - 'A' + 1);
    return {reference.mid(i).toInt() - 1, column - 1};
}

// The text of the element the reader stands on, its runs joined (<t>, <r><t>…).
QString textOf(QXmlStreamReader &xml) {
    QString text;
    const QString endName = xml.name().toString();
    // Reads up to the end tag with the same name as the start tag, so every <t> below the element
    // is joined, however deeply it sits inside runs.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == endName)
            break;
    }
    return text;
}

QStringList sharedStrings(const QString &path) {
    QStringList strings;
    QXmlStreamReader xml(optionalMember(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        // Each <si> adds exactly one entry, so a position in this list is the shared string index
        // that a cell's <v> holds.
        if (xml.isStartElement() && xml.name() == u"si")
            strings << textOf(xml);
    }
    return strings;
}

// The number format of every cell style, by the style's index.
QStringList styleFormats(const QString &path) {
    static const QMap<int, QString> builtIn = {{0, "General"}, {1, "0"},        {2, "0.00"},
                                               {3, "#,##0"},   {4, "#,##0.00"}, {9, "0%"},
                                               {10, "0.00%"},  {14, "m/d/yy"},  {49, "@"}};
    QMap<int, QString> custom;
    QStringList formats;
    QXmlStreamReader xml(optionalMember(path, QStringLiteral("xl/styles.xml")));
    // numFmt entries are collected wherever they appear, but an xf counts only inside cellXfs,
    // because cellStyleXfs also holds xf elements that have their own numbering.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt") {
            custom.insert(xml.attributes().value("numFmtId").toInt(),
                          xml.attributes().value("formatCode").toString());
        } else if (xml.isStartElement() && xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf") {
            const int id = xml.attributes().value("numFmtId").toInt();
            // The lookup happens as each xf is read, so it uses only the numFmt entries seen
            // earlier in the file. A custom format beats a built-in one with the same id, and an
            // id found in neither map gives "#" and the id, so 22 gives "#22".
            formats << custom.value(id, builtIn.value(id, QStringLiteral("#%1").arg(id)));
        }
    }
    return formats;
}

} // namespace

std::optional<XlsxCell> XlsxSheet::cell(int row, int column) const {
    const auto found = cells.constFind({row, column});
    if (found == cells.constEnd())
        return std::nullopt;
    return *found;
}

QString XlsxSheet::text(int row, int column) const {
    const std::optional<XlsxCell> found = cell(row, column);
    return found ? found->value : QString();
}

QStringList XlsxSheet::row(int row, int columns) const {
    QStringList texts;
    for (int c = 0; c < columns; ++c)
        texts << text(row, c);
    return texts;
}

std::optional<XlsxSheet> ReadXlsx(const QString &path, QString *error) {
    const std::optional<QByteArray> workbook =
        unzipMember(path, QStringLiteral("xl/workbook.xml"), error);
    // The sheet is read only if the workbook could be read, so `error` keeps the message of the
    // first failure.
    const std::optional<QByteArray> sheetXml =
        workbook ? unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"), error)
                 : std::nullopt;
    if (!sheetXml)
        return std::nullopt;
    XlsxSheet sheet;
    QXmlStreamReader names(*workbook);
    // The name comes from the first <sheet> entry, while the cells always come from sheet1.xml.
    while (!names.atEnd()) {
        names.readNext();
        if (names.isStartElement() && names.name() == u"sheet") {
            sheet.name = names.attributes().value("name").toString();
            break;
        }
    }
    const QStringList strings = sharedStrings(path);
    const QStringList formats = styleFormats(path);
    QXmlStreamReader xml(*sheetXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"c")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QPair<int, int> position = cellPosition(attributes.value("r"));
        const QString type = attributes.value("t").toString();
        XlsxCell cell;
        // A missing s attribute reads as 0, the first style. A style index past the end of the
        // list, or a file with no styles, gives General.
        cell.format = formats.value(attributes.value("s").toInt(), QStringLiteral("General"));
        if (type == u"inlineStr") {
            cell.kind = QStringLiteral("string");
            cell.value = textOf(xml);
        } else {
            // <v> holds the number, the truth value or the index of a shared string.
            QString value;
            // Scans up to this cell's end tag looking for <v>; a cell without one keeps an empty
            // value.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.isEndElement() && xml.name() == u"c")
                    break;
            }
            // Every type other than s and b, including a missing one, is recorded as number.
            cell.kind = type == u"s"   ? QStringLiteral("string")
                        : type == u"b" ? QStringLiteral("bool")
                                       : QStringLiteral("number");
            // For a shared string, <v> is an index, so 3 gives the fourth entry of strings; an
            // index beyond the list gives an empty text.
            cell.value = type == u"s" ? strings.value(value.toInt()) : value;
        }
        sheet.cells.insert(position, cell);
        // rowCount is one more than the highest row seen, so a sheet whose only cell is A5 has
        // rowCount 5.
        sheet.rowCount = qMax(sheet.rowCount, position.first + 1);
    }
    if (xml.hasError()) {
        if (error)
            *error = QStringLiteral("sheet XML: ") + xml.errorString();
        return std::nullopt;
    }
    return sheet;
}

void UseDocumentsFolder(const QString &folder) {
    // The file is written fresh on each call, so only the last folder set counts. It goes under
    // whatever XDG_CONFIG_HOME holds at the time of the call.
    const QString config = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    QDir().mkpath(config);
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    if (!dirs.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(dirs.fileName()));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(folder) + "\"\n");
}

QStringList FilesIn(const QString &folder) {
    // Hidden files are included and the names are sorted, so the list can be compared directly
    // with an expected one.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
