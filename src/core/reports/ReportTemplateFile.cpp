/*
 * Converts a ReportTemplate to and from XML text and reads or writes that text as a file. Writing
 * emits a report element carrying a version and the title, one page element, then one band element
 * per band holding one element per object, each with font and frame children; enum values are
 * written as names taken from the lookup tables. Reading runs TemplateReader over the same tree:
 * it skips elements it does not know, keeps defaults for missing attributes, and stops at the
 * first value it cannot use. fromXml turns that stop into a message with the file name and line.
 * read tells a missing file apart from one that cannot be opened, and write saves through
 * QSaveFile.
 */
#include "core/reports/ReportTemplateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStorageInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The format's version; a reader skips what it does not know, so a later file still opens.
constexpr int kFormatVersion = 1;

// Each table pairs an enum value with its name in the file, and the order of entries matters:
// NameOf falls back to the first entry, and choice lists the names in this order in its error
// message.
template <typename Enum> using NameTable = std::initializer_list<std::pair<Enum, const char *>>;

const NameTable<ReportBandKind> kBandKinds = {
    {ReportBandKind::ReportTitle, "reportTitle"},
    {ReportBandKind::PageHeader, "pageHeader"},
    {ReportBandKind::ColumnHeader, "columnHeader"},
    {ReportBandKind::GroupHeader, "groupHeader"},
    {ReportBandKind::MasterData, "masterData"},
    {ReportBandKind::DetailData, "detailData"},
    {ReportBandKind::GroupFooter, "groupFooter"},
    {ReportBandKind::ReportSummary, "reportSummary"},
    {ReportBandKind::PageFooter, "pageFooter"},
};
const NameTable<ReportObjectKind> kObjectKinds = {
    {ReportObjectKind::Text, "text"},           {ReportObjectKind::Line, "line"},
    {ReportObjectKind::Rectangle, "rectangle"}, {ReportObjectKind::Picture, "picture"},
    {ReportObjectKind::Barcode, "barcode"},
};
const NameTable<BarcodeKind> kBarcodeKinds = {
    {BarcodeKind::Code128, "code128"},
    {BarcodeKind::QrCode, "qr"},
};
const NameTable<Qt::Alignment> kHorizontal = {
    {Qt::AlignLeft, "left"},
    {Qt::AlignHCenter, "center"},
    {Qt::AlignRight, "right"},
    {Qt::AlignJustify, "justify"},
};
const NameTable<Qt::Alignment> kVertical = {
    {Qt::AlignTop, "top"},
    {Qt::AlignVCenter, "center"},
    {Qt::AlignBottom, "bottom"},
};

// A value that matches no entry is written as the table's first name; for example, an alignment
// with no vertical flag masks to 0, matches nothing in kVertical, and is written as "top",
// although reading a missing valign gives AlignVCenter.
template <typename Enum> QString NameOf(const NameTable<Enum> &table, Enum value) {
    for (const auto &[entry, name] : table)
        if (entry == value)
            return QString::fromLatin1(name);
    return QString::fromLatin1(table.begin()->second);
}

// Matching ignores case, so "MasterData" reads as masterData; a null result means the element is
// treated as unknown by readBand, or the value is reported as invalid by choice.
template <typename Enum>
std::optional<Enum> ValueOf(const NameTable<Enum> &table, QStringView name) {
    for (const auto &[entry, entryName] : table)
        if (name.compare(QLatin1StringView(entryName), Qt::CaseInsensitive) == 0)
            return entry;
    return std::nullopt;
}

// Writes the shortest text that reads back to the same double, so 0.2 is written as "0.2" and 10
// as "10".
QString Number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
QString Flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
// Opaque colours are written as #RRGGBB and others as #AARRGGBB, so that a translucent colour
// keeps its alpha when color() reads it back with QColor::fromString.
QString ColorName(const QColor &color) {
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// ---- writing ----

void WriteFont(QXmlStreamWriter &xml, const ReportFont &font) {
    // The element is written empty, so the attributes that follow attach to it and it is closed
    // with no children.
    xml.writeEmptyElement(QStringLiteral("font"));
    xml.writeAttribute(QStringLiteral("family"), font.family);
    xml.writeAttribute(QStringLiteral("size"), Number(font.pointSize));
    xml.writeAttribute(QStringLiteral("bold"), Flag(font.bold));
    xml.writeAttribute(QStringLiteral("italic"), Flag(font.italic));
    xml.writeAttribute(QStringLiteral("underline"), Flag(font.underline));
}

void WriteFrame(QXmlStreamWriter &xml, const ReportFrame &frame) {
    xml.writeEmptyElement(QStringLiteral("frame"));
    xml.writeAttribute(QStringLiteral("left"), Flag(frame.left));
    xml.writeAttribute(QStringLiteral("top"), Flag(frame.top));
    xml.writeAttribute(QStringLiteral("right"), Flag(frame.right));
    xml.writeAttribute(QStringLiteral("bottom"), Flag(frame.bottom));
    xml.writeAttribute(QStringLiteral("width"), Number(frame.width));
    xml.writeAttribute(QStringLiteral("color"), ColorName(frame.color));
}

void WriteObject(QXmlStreamWriter &xml, const ReportObject &object) {
    // The element name is the object kind, and readBand maps it back through kObjectKinds; any
    // object element written under another name would be skipped on reading.
    xml.writeStartElement(NameOf(kObjectKinds, object.kind));
    // name, format and fill are left out when they are empty or invalid; on reading, a missing
    // attribute gives back the empty string or the invalid colour.
    if (!object.name.isEmpty())
        xml.writeAttribute(QStringLiteral("name"), object.name);
    xml.writeAttribute(QStringLiteral("x"), Number(object.geometry.x()));
    xml.writeAttribute(QStringLiteral("y"), Number(object.geometry.y()));
    xml.writeAttribute(QStringLiteral("width"), Number(object.geometry.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(object.geometry.height()));
    xml.writeAttribute(QStringLiteral("text"), object.text);
    if (!object.displayFormat.isEmpty())
        xml.writeAttribute(QStringLiteral("format"), object.displayFormat);
    // Alignment is split into a horizontal part and a vertical part, each written by name; flags
    // that are in neither table are not written.
    xml.writeAttribute(QStringLiteral("align"),
                       NameOf(kHorizontal, object.alignment & Qt::AlignHorizontal_Mask));
    xml.writeAttribute(QStringLiteral("valign"),
                       NameOf(kVertical, object.alignment & Qt::AlignVertical_Mask));
    xml.writeAttribute(QStringLiteral("wordWrap"), Flag(object.wordWrap));
    xml.writeAttribute(QStringLiteral("color"), ColorName(object.textColor));
    if (object.fillColor.isValid())
        xml.writeAttribute(QStringLiteral("fill"), ColorName(object.fillColor));
    xml.writeAttribute(QStringLiteral("lineWidth"), Number(object.lineWidth));
    // The type is written only for barcodes; any other kind is read back with the default Code128.
    if (object.kind == ReportObjectKind::Barcode)
        xml.writeAttribute(QStringLiteral("type"), NameOf(kBarcodeKinds, object.barcodeKind));
    xml.writeAttribute(QStringLiteral("keepAspectRatio"), Flag(object.keepAspectRatio));
    // Font and frame are written as child elements only after every attribute, because attributes
    // must come straight after the start element.
    WriteFont(xml, object.font);
    WriteFrame(xml, object.frame);
    xml.writeEndElement();
}

// kind is always written because the reader requires it; name, dataSet and groupExpression are
// left out when they are empty.
void WriteBand(QXmlStreamWriter &xml, const ReportBand &band) {
    xml.writeStartElement(QStringLiteral("band"));
    xml.writeAttribute(QStringLiteral("kind"), NameOf(kBandKinds, band.kind));
    if (!band.name.isEmpty())
        xml.writeAttribute(QStringLiteral("name"), band.name);
    xml.writeAttribute(QStringLiteral("height"), Number(band.height));
    if (!band.dataSet.isEmpty())
        xml.writeAttribute(QStringLiteral("dataSet"), band.dataSet);
    if (!band.groupExpression.isEmpty())
        xml.writeAttribute(QStringLiteral("groupExpression"), band.groupExpression);
    xml.writeAttribute(QStringLiteral("startNewPage"), Flag(band.startNewPage));
    xml.writeAttribute(QStringLiteral("columns"), QString::number(band.columns));
    xml.writeAttribute(QStringLiteral("columnGap"), Number(band.columnGap));
    for (const ReportObject &object : band.objects)
        WriteObject(xml, object);
    xml.writeEndElement();
}

// ---- reading ----

// Reads one document; a value it cannot use stops it with a message at the line it is on.
class TemplateReader {
public:
    // The reader works only on the given bytes; it opens no file.
    explicit TemplateReader(const QByteArray &content) : m_xml(content) {}

    // The root element must be "report". Only its title is read, not its version. The page and
    // band children are read in file order, so bands keep the designer's order. The loop ends at
    // the root's end tag, or at the first fail(), because after an error readNextStartElement
    // returns false.
    ReportTemplate read() {
        ReportTemplate report;
        if (!m_xml.readNextStartElement())
            return report;
        // On the wrong root, the template built so far is returned with no bands, and fromXml
        // reports the error instead of using it.
        if (m_xml.name() != u"report") {
            m_xml.raiseError(QCoreApplication::translate(
                "ReportTemplateFile", "这不是报表模板（最外层的元素应为 report）"));
            return report;
        }
        report.title = m_xml.attributes().value("title"_L1).toString();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"page")
                readPage(report.page);
            else if (m_xml.name() == u"band")
                report.bands << readBand();
            else
                m_xml.skipCurrentElement();
        }
        return report;
    }

    bool hasError() const { return m_xml.hasError(); }
    QString errorString() const { return m_xml.errorString(); }
    qint64 lineNumber() const { return m_xml.lineNumber(); }

private:
    // Width and height must be positive and default to the current paper size when missing. A
    // missing orientation means portrait, and any value other than portrait or landscape is an
    // error. Margins accept any finite number.
    void readPage(ReportPageSetup &page) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        page.paperSize = {positive(attributes, "width"_L1, page.paperSize.width()),
                          positive(attributes, "height"_L1, page.paperSize.height())};
        const QStringView orientation = attributes.value("orientation"_L1);
        if (orientation == u"landscape")
            page.landscape = true;
        else if (orientation.isEmpty() || orientation == u"portrait")
            page.landscape = false;
        else
            fail(QCoreApplication::translate("ReportTemplateFile",
                                             "页面方向“%1”应为 portrait 或 landscape")
                     .arg(orientation));
        page.margins = {number(attributes, "left"_L1, page.margins.left()),
                        number(attributes, "top"_L1, page.margins.top()),
                        number(attributes, "right"_L1, page.margins.right()),
                        number(attributes, "bottom"_L1, page.margins.bottom())};
        // This moves the reader past the page's end tag, skipping any children, so that the
        // caller's next readNextStartElement finds the next sibling instead of descending into
        // page.
        m_xml.skipCurrentElement();
    }

    ReportBand readBand() {
        ReportBand band;
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // kind is required: when it is missing, the error is raised but MasterData is still
        // returned, and the whole read is then discarded by fromXml.
        band.kind = choice(attributes, "kind"_L1, kBandKinds, band.kind, true);
        band.name = attributes.value("name"_L1).toString();
        band.height = number(attributes, "height"_L1, band.height);
        band.dataSet = attributes.value("dataSet"_L1).toString();
        band.groupExpression = attributes.value("groupExpression"_L1).toString();
        band.startNewPage = flag(attributes, "startNewPage"_L1, band.startNewPage);
        // columns is read as a positive number and then rounded, so "2.6" gives 3 columns.
        band.columns = qRound(positive(attributes, "columns"_L1, band.columns));
        band.columnGap = number(attributes, "columnGap"_L1, band.columnGap);
        while (m_xml.readNextStartElement()) {
            // Only child elements named after an object kind become objects; anything else, such
            // as a stray font element at band level, is skipped along with its children.
            if (const auto kind = ValueOf(kObjectKinds, m_xml.name()))
                band.objects << readObject(*kind);
            else
                m_xml.skipCurrentElement();
        }
        return band;
    }

    // Geometry values default to 0 and are not required to be positive. A missing fill gives an
    // invalid colour, meaning transparent. type is parsed for every kind, so an unknown type
    // raises an error even on a text object.
    ReportObject readObject(ReportObjectKind kind) {
        ReportObject object;
        object.kind = kind;
        const QXmlStreamAttributes attributes = m_xml.attributes();
        object.name = attributes.value("name"_L1).toString();
        object.geometry =
            QRectF(number(attributes, "x"_L1, 0), number(attributes, "y"_L1, 0),
                   number(attributes, "width"_L1, 0), number(attributes, "height"_L1, 0));
        object.text = attributes.value("text"_L1).toString();
        object.displayFormat = attributes.value("format"_L1).toString();
        // The two halves default independently: align="right" with no valign gives AlignRight |
        // AlignVCenter.
        object.alignment =
            choice(attributes, "align"_L1, kHorizontal, Qt::Alignment(Qt::AlignLeft), false) |
            choice(attributes, "valign"_L1, kVertical, Qt::Alignment(Qt::AlignVCenter), false);
        object.wordWrap = flag(attributes, "wordWrap"_L1, object.wordWrap);
        object.textColor = color(attributes, "color"_L1, object.textColor);
        object.fillColor = color(attributes, "fill"_L1, QColor());
        object.lineWidth = number(attributes, "lineWidth"_L1, object.lineWidth);
        object.barcodeKind =
            choice(attributes, "type"_L1, kBarcodeKinds, object.barcodeKind, false);
        object.keepAspectRatio = flag(attributes, "keepAspectRatio"_L1, object.keepAspectRatio);
        // font and frame start from the object's defaults, so each missing attribute keeps its
        // default value; a second font element is applied on top of the first.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"font")
                readFont(object.font);
            else if (m_xml.name() == u"frame")
                readFrame(object.frame);
            else
                m_xml.skipCurrentElement();
        }
        return object;
    }

    void readFont(ReportFont &font) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        // family is replaced only when the attribute is present; family="" sets an empty family.
        if (attributes.hasAttribute("family"_L1))
            font.family = attributes.value("family"_L1).toString();
        font.pointSize = positive(attributes, "size"_L1, font.pointSize);
        font.bold = flag(attributes, "bold"_L1, font.bold);
        font.italic = flag(attributes, "italic"_L1, font.italic);
        font.underline = flag(attributes, "underline"_L1, font.underline);
        m_xml.skipCurrentElement();
    }

    void readFrame(ReportFrame &frame) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        frame.left = flag(attributes, "left"_L1, frame.left);
        frame.top = flag(attributes, "top"_L1, frame.top);
        frame.right = flag(attributes, "right"_L1, frame.right);
        frame.bottom = flag(attributes, "bottom"_L1, frame.bottom);
        frame.width = number(attributes, "width"_L1, frame.width);
        frame.color = color(attributes, "color"_L1, frame.color);
        m_xml.skipCurrentElement();
    }

    // Only the first fault is told: once the reader has an error it reads nothing more.
    void fail(const QString &message) {
        // Once raiseError is called, every later readNextStartElement returns false, which unwinds
        // each nested loop up to read().
        if (!m_xml.hasError())
            m_xml.raiseError(message);
    }

    // A missing attribute gives the fallback with no error. A present value is trimmed and parsed
    // with the C locale, so " 12.5 " is accepted while "12,5", "inf" and "nan" raise an error and
    // give the fallback.
    double number(const QXmlStreamAttributes &attributes, QLatin1StringView name, double fallback) {
        if (!attributes.hasAttribute(name))
            return fallback;
        const QStringView text = attributes.value(name);
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value))
            return value;
        fail(QCoreApplication::translate("ReportTemplateFile", "属性 %1 的值“%2”不是数字")
                 .arg(name, text));
        return fallback;
    }

    // The fallback is checked too, so callers must pass a positive fallback. For example, size="0"
    // parses as 0, fails the check, raises an error and returns the previous point size.
    double positive(const QXmlStreamAttributes &attributes, QLatin1StringView name,
                    double fallback) {
        const double value = number(attributes, name, fallback);
        if (value > 0)
            return value;
        fail(QCoreApplication::translate("ReportTemplateFile", "属性 %1 的值应大于零").arg(name));
        return fallback;
    }

    // Only the exact strings true, false, 1 and 0 are accepted; "True" or "yes" raises an error.
    bool flag(const QXmlStreamAttributes &attributes, QLatin1StringView name, bool fallback) {
        if (!attributes.hasAttribute(name))
            return fallback;
        const QStringView text = attributes.value(name);
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
        fail(QCoreApplication::translate("ReportTemplateFile", "属性 %1 的值“%2”应为 true 或 false")
                 .arg(name, text));
        return fallback;
    }

    // Any text that QColor::fromString accepts is allowed, including colour names and #RGB or
    // #AARRGGBB forms; an empty value is invalid and raises an error.
    QColor color(const QXmlStreamAttributes &attributes, QLatin1StringView name,
                 const QColor &fallback) {
        if (!attributes.hasAttribute(name))
            return fallback;
        const QColor value = QColor::fromString(attributes.value(name));
        if (value.isValid())
            return value;
        fail(QCoreApplication::translate("ReportTemplateFile", "属性 %1 的值“%2”不是颜色")
                 .arg(name, attributes.value(name)));
        return fallback;
    }

    // A missing required attribute raises an error, and so does any value not found in the table.
    // The message lists every allowed name in table order, for example "left, center, right,
    // justify" for align.
    template <typename Enum>
    Enum choice(const QXmlStreamAttributes &attributes, QLatin1StringView name,
                const NameTable<Enum> &table, Enum fallback, bool required) {
        if (!attributes.hasAttribute(name)) {
            if (required)
                fail(QCoreApplication::translate("ReportTemplateFile", "缺少属性 %1").arg(name));
            return fallback;
        }
        if (const auto value = ValueOf(table, attributes.value(name)))
            return *value;
        QStringList names;
        for (const auto &entry : table)
            names << QString::fromLatin1(entry.second);
        fail(QCoreApplication::translate("ReportTemplateFile", "属性 %1 的值“%2”应为以下之一：%3")
                 .arg(name, attributes.value(name), names.join(QStringLiteral(", "))));
        return fallback;
    }

    QXmlStreamReader m_xml;
};

// This picks the most specific reason in a fixed order: the folder does not exist, then free space
// is below the content size plus 4096 bytes, then an open failure in a folder that is not
// writable, and otherwise the file's own errorString. The folder check comes first because the
// later checks assume the folder exists.
QString WriteFailure(const QString &path, const QFileDevice &file, qint64 bytes) {
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo folder(QFileInfo(path).absolutePath());
    QString reason;
    if (!folder.isDir())
        reason = QCoreApplication::translate("ReportTemplateFile", "文件夹不存在");
    else if (QStorageInfo(folder.absoluteFilePath()).bytesAvailable() < bytes + 4096)
        reason = QCoreApplication::translate("ReportTemplateFile", "磁盘已满");
    else if (file.error() == QFileDevice::OpenError && !folder.isWritable())
        reason = QCoreApplication::translate("ReportTemplateFile", "没有写入权限");
    else
        reason = file.errorString();
    return QCoreApplication::translate("ReportTemplateFile", "无法保存报表模板“%1”：%2")
        .arg(name, reason);
}

} // namespace

// Output is indented by two spaces. The page element is always written with every attribute,
// including the paper size as given for portrait, while the orientation is stored separately.
QByteArray ReportTemplateFile::toXml(const ReportTemplate &report) {
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("report"));
    xml.writeAttribute(QStringLiteral("version"), QString::number(kFormatVersion));
    xml.writeAttribute(QStringLiteral("title"), report.title);

    const ReportPageSetup &page = report.page;
    xml.writeEmptyElement(QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("width"), Number(page.paperSize.width()));
    xml.writeAttribute(QStringLiteral("height"), Number(page.paperSize.height()));
    xml.writeAttribute(QStringLiteral("orientation"),
                       page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    xml.writeAttribute(QStringLiteral("left"), Number(page.margins.left()));
    xml.writeAttribute(QStringLiteral("top"), Number(page.margins.top()));
    xml.writeAttribute(QStringLiteral("right"), Number(page.margins.right()));
    xml.writeAttribute(QStringLiteral("bottom"), Number(page.margins.bottom()));

    for (const ReportBand &band : report.bands)
        WriteBand(xml, band);
    xml.writeEndElement();
    xml.writeEndDocument();
    return content;
}

// On error the partly read template is dropped and result.report stays default-constructed. The
// message gives the file name with native separators and the line where the reader stopped.
ReportTemplateRead ReportTemplateFile::fromXml(const QByteArray &xml, const QString &fileName) {
    ReportTemplateRead result;
    TemplateReader reader(xml);
    ReportTemplate report = reader.read();
    if (reader.hasError()) {
        result.error =
            QCoreApplication::translate("ReportTemplateFile", "报表模板“%1”第 %2 行有错误：%3")
                .arg(QDir::toNativeSeparators(fileName))
                .arg(reader.lineNumber())
                .arg(reader.errorString());
        return result;
    }
    result.report = std::move(report);
    return result;
}

// A file that does not exist sets missing with no error text, so a caller can still show the
// report without a template; a file that exists but cannot be opened sets error.
ReportTemplateRead ReportTemplateFile::read(const QString &path) {
    if (!QFileInfo::exists(path)) {
        ReportTemplateRead result;
        result.missing = true;
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportTemplateRead result;
        result.error = QCoreApplication::translate("ReportTemplateFile", "无法读取报表模板“%1”：%2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    // The file name passed on is used only in fromXml's error message.
    return fromXml(file.readAll(), path);
}

// All three steps must succeed: open, a write of the full content size, and commit. The target
// file is replaced only by the commit. error may be null, in which case no reason is given.
bool ReportTemplateFile::write(const QString &path, const ReportTemplate &report, QString *error) {
    const QByteArray content = toXml(report);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    // An uncommitted QSaveFile leaves the old file as it was.
    if (error)
        *error = WriteFailure(path, file, content.size());
    return false;
}
