/*
 * Writes a rendered report to disk as PDF, one picture per page, HTML, semicolon-separated CSV,
 * plain text or an Excel workbook. ExportReport() adds the format's suffix and passes an ExportRun
 * to that format's writer. Each writer writes under temporary ".part" names held by StagedFiles
 * and calls pageDone() after each page so the caller can show progress or cancel. finish() renames
 * the temporary files to their real names only if the writer succeeded and nothing was cancelled;
 * otherwise the StagedFiles destructor removes them. The text formats share ReportTextRows(),
 * which groups text items into rows by position.
 */
#include "core/reports/ReportExport.h"

#include "core/reports/ReportPainter.h"
#include "core/spreadsheet/XlsxExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

// A non-null imageFormat is what marks a format as written one picture per page.
struct FormatTraits {
    ReportFormat format;
    const char *name;
    const char *suffix;
    const char *imageFormat; // for page pictures: the writer's name of the format
};

// clang-format off
const FormatTraits Formats[] = {
    {ReportFormat::Pdf,  QT_TRANSLATE_NOOP("ReportExport", "PDF 文件"),                    "pdf",  nullptr},
    {ReportFormat::Png,  QT_TRANSLATE_NOOP("ReportExport", "PNG 图片（每页一个文件）"),    "png",  "PNG"},
    {ReportFormat::Jpeg, QT_TRANSLATE_NOOP("ReportExport", "JPEG 图片（每页一个文件）"),   "jpg",  "JPEG"},
    {ReportFormat::Bmp,  QT_TRANSLATE_NOOP("ReportExport", "BMP 图片（每页一个文件）"),    "bmp",  "BMP"},
    {ReportFormat::Html, QT_TRANSLATE_NOOP("ReportExport", "HTML 网页"),                   "html", nullptr},
    {ReportFormat::Csv,  QT_TRANSLATE_NOOP("ReportExport", "CSV 文件（分号分隔）"),        "csv",  nullptr},
    {ReportFormat::Text, QT_TRANSLATE_NOOP("ReportExport", "纯文本文件"),                  "txt",  nullptr},
    {ReportFormat::Xlsx, QT_TRANSLATE_NOOP("ReportExport", "Excel 工作簿"),                "xlsx", nullptr},
};
// clang-format on

const FormatTraits &traitsOf(ReportFormat format) {
    // A linear search over the table; a format missing from the table gets the PDF row.
    for (const FormatTraits &traits : Formats) {
        if (traits.format == format)
            return traits;
    }
    return Formats[0];
}

// The existing suffix is compared in lower case. For example, "out.PDF" stays as it is, "a.jpeg"
// and "a.htm" are accepted, "out" becomes "out.pdf", and "a.txt" exported as CSV becomes
// "a.txt.csv".
QString withSuffix(const QString &path, ReportFormat format) {
    const QString suffix = QString::fromLatin1(traitsOf(format).suffix);
    const QString present = QFileInfo(path).suffix().toLower();
    if (present == suffix || (format == ReportFormat::Jpeg && present == QLatin1String("jpeg")) ||
        (format == ReportFormat::Html && present == QLatin1String("htm")))
        return path;
    return path + QLatin1Char('.') + suffix;
}

// Used when the folder cannot be created or the temporary file cannot be opened; the message names
// the folder, not the file.
QString cannotWriteIn(const QString &path) {
    return QCoreApplication::translate("ReportExport", "无法在文件夹“%1”中写入文件。")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

QString cannotWrite(const QString &path) {
    return QCoreApplication::translate("ReportExport", "无法写入文件“%1”，磁盘可能已满或不可写入。").arg(QDir::toNativeSeparators(path));
}

// The files of one export, each written under a temporary name beside its own. They take their
// names together once all are complete; whatever is not committed is removed.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;
    // Removes every temporary name still listed, whether it was opened or not. After a successful
    // commit the list is empty, so nothing is removed.
    ~StagedFiles() {
        for (const Entry &entry : std::as_const(m_entries))
            QFile::remove(entry.staged);
    }

    // The temporary name under which `target` is written.
    QString stage(const QString &target) {
        // For example, "report.pdf" is written as "report.pdf.part" in the same folder, so the
        // later rename stays within one file system.
        const Entry entry{target, target + QStringLiteral(".part")};
        m_entries << entry;
        return entry.staged;
    }

    // Opens the temporary file of `target` for writing; `error` says why not.
    std::optional<QString> open(QFile &file, const QString &target, QString *error) {
        const QString staged = stage(target);
        file.setFileName(staged);
        // Missing folders on the target's path are created first; a failure in either step gives
        // the same folder message.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) ||
            !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = cannotWriteIn(target);
            return std::nullopt;
        }
        return staged;
    }

    // Closes a file written through open(); false and `error` when not all of it reached the
    // disk.
    static bool close(QFile &file, const QString &target, QString *error) {
        // A failed write's error is cleared by the next write; what reached the disk is the
        // proof that all of it did.
        const qint64 sent = file.pos();
        // sent is the position before the flush. A file written with 1000 bytes that holds 600 on
        // disk after closing fails even when no error flag is left set.
        const bool written = file.error() == QFileDevice::NoError && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError ||
            QFileInfo(file.fileName()).size() != sent) {
            *error = cannotWrite(target);
            return false;
        }
        return true;
    }

    // Renames follow staging order and stop at the first failure, whose target is named in the
    // error. Names already renamed stay in place, and the destructor removes the temporary files
    // still listed.
    bool commit(QString *error) {
        for (const Entry &entry : std::as_const(m_entries)) {
            std::error_code failed;
            // Replaces a file of the same name in one step, unlike QFile::rename.
            std::filesystem::rename(std::filesystem::path(QFile::encodeName(entry.staged).toStdString()),
                                    std::filesystem::path(QFile::encodeName(entry.target).toStdString()),
                                    failed);
            if (failed) {
                *error = cannotWrite(entry.target);
                return false;
            }
        }
        // Clearing the list keeps the destructor away from the files that now carry their real
        // names.
        m_entries.clear();
        return true;
    }

    // finish() reads this before commit() because commit() empties the list.
    QStringList targets() const {
        QStringList result;
        for (const Entry &entry : m_entries)
            result << entry.target;
        return result;
    }

private:
    struct Entry {
        QString target;
        QString staged;
    };
    QList<Entry> m_entries;
};

// Passes a writer's output on to a file and remembers a write that failed: the file forgets
// the error at its next write, and the PDF engine stops writing after one without a word, so
// neither would tell of a full disk.
class CheckedOutput : public QIODevice {
public:
    // The device opens itself so that QPdfWriter can write to it at once.
    explicit CheckedOutput(QFile &file) : m_file(file) { open(QIODevice::WriteOnly); }
    bool failed() const { return m_failed; }
    // Declared sequential because it can only pass bytes on and cannot seek.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Once one write comes up short the flag stays set, however many later writes succeed.
    qint64 writeData(const char *data, qint64 size) override {
        const qint64 written = m_file.write(data, size);
        m_failed = m_failed || written != size;
        return written;
    }

private:
    QFile &m_file;
    bool m_failed = false;
};

// One export under way: its files, its progress and its outcome.
class ExportRun {
public:
    // Only references are kept, so the report and options must outlive the run.
    ExportRun(const RenderedReport &report, const ReportExportOptions &options)
        : report(report), options(options) {}

    // False when the user cancelled after this page.
    bool pageDone(int index) {
        // The callback gets the one-based count of pages done and the total; returning false marks
        // the run cancelled, and finish() then commits nothing.
        if (options.progress && !options.progress(index + 1, ReportPageCount(report))) {
            result.cancelled = true;
            return false;
        }
        return true;
    }

    // Returns false so that a writer can stop with "return run.fail(...)".
    bool fail(const QString &error) {
        result.error = error;
        return false;
    }

    // A cancelled or failed run returns without commit; its temporary files are removed when the
    // run, and with it its StagedFiles, goes out of scope.
    ReportExportResult finish(bool written) {
        if (written && !result.cancelled) {
            const QStringList targets = files.targets();
            if (files.commit(&result.error)) {
                result.written = true;
                result.files = targets;
            }
        }
        return result;
    }

    const RenderedReport &report;
    const ReportExportOptions &options;
    StagedFiles files;
    ReportExportResult result;
};

QPageLayout pageLayoutOf(const QSizeF &size) {
    // A page is described by its portrait size plus an orientation. For example, 297×210 mm
    // becomes a 210×297 page in landscape; FuzzyMatch lets a near-standard size count as that
    // standard size. Zero margins let the items cover the whole sheet.
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

bool writePdf(ExportRun &run, const QString &path) {
    QFile file;
    if (!run.files.open(file, path, &run.result.error))
        return false;
    CheckedOutput output(file);
    {
        // The writer and painter live in an inner scope so that the PDF is finished before the
        // file is closed and checked.
        QPdfWriter writer(&output);
        writer.setPageLayout(pageLayoutOf(run.report.pageSize));
        // 600 dots per inch sets how finely the painter's coordinates map onto the PDF page.
        writer.setResolution(600);
        writer.setTitle(run.report.title);
        writer.setCreator(QCoreApplication::applicationName());
        QPainter painter;
        if (!painter.begin(&writer))
            return run.fail(cannotWrite(path));
        const int pages = ReportPageCount(run.report);
        for (int page = 0; page < pages; ++page) {
            // The writer starts with one page, so a new page is asked for only before the second
            // and later pages.
            if (page > 0 && !writer.newPage())
                return run.fail(cannotWrite(path));
            ReportPainter(painter).paintItems(ReportPageAt(run.report, page));
            if (!run.pageDone(page))
                return false;
        }
        // Both checks are needed: end() reports painting errors, and output.failed() reports bytes
        // that never reached the file.
        if (!painter.end() || output.failed())
            return run.fail(cannotWrite(path));
    }
    return StagedFiles::close(file, path, &run.result.error);
}

QImage pagePicture(const RenderedReport &report, int page, int resolution) {
    // For example, a 210 mm width at 96 dpi gives 3.78 dots per mm and 794 pixels. qMax keeps a
    // zero-sized page at one pixel, and the dots-per-meter values (3780 here) record the
    // resolution in the file.
    const double dotsPerMm = resolution / 25.4;
    const QSize size(qMax(1, qRound(report.pageSize.width() * dotsPerMm)),
                     qMax(1, qRound(report.pageSize.height() * dotsPerMm)));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // A white fill is needed because the pixels of a new RGB32 image are not set.
    image.fill(Qt::white);
    QPainter painter(&image);
    ReportPainter(painter).paintPage(ReportPageAt(report, page), report.pageSize);
    return image;
}

// Text formats, and pictures once encoded: the whole content is made first, then written.
bool writeContent(ExportRun &run, const QString &path, const QByteArray &content) {
    // A short write closes the file and reports the target; otherwise close() checks what reached
    // the disk.
    QFile file;
    if (!run.files.open(file, path, &run.result.error))
        return false;
    if (file.write(content) != content.size()) {
        file.close();
        return run.fail(cannotWrite(path));
    }
    return StagedFiles::close(file, path, &run.result.error);
}

bool writePagePictures(ExportRun &run, const QString &path, ReportFormat format) {
    // The requested resolution is clamped, so 2000 dpi becomes 1200 and 10 dpi becomes 24.
    const int resolution = std::clamp(run.options.imageResolution, 24, 1200);
    const int pages = ReportPageCount(run.report);
    // One name per page, each staged in turn; a failure or cancel on page 3 leaves pages 1 and 2
    // uncommitted, so they are removed.
    const QStringList names = PagePictureFileNames(path, format, pages);
    for (int page = 0; page < pages; ++page) {
        // Encoded in memory: the PNG writer loses memory when the file under it fails.
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        if (!pagePicture(run.report, page, resolution)
                 .save(&buffer, traitsOf(format).imageFormat, 90))
            return run.fail(cannotWrite(names[page]));
        if (!writeContent(run, names[page], encoded) || !run.pageDone(page))
            return false;
    }
    return true;
}

// Every page's rows, in order; nothing when the user cancels.
std::optional<QList<QStringList>> allRows(ExportRun &run) {
    // Rows from each page are appended in order, and progress is reported once a page's rows are
    // taken.
    QList<QStringList> rows;
    const int pages = ReportPageCount(run.report);
    for (int page = 0; page < pages; ++page) {
        rows << ReportTextRows(ReportPageAt(run.report, page));
        if (!run.pageDone(page))
            return std::nullopt;
    }
    return rows;
}

// Each row becomes one CSV line ending in CRLF; rows from different pages are not separated.
bool writeCsv(ExportRun &run, const QString &path) {
    const auto rows = allRows(run);
    if (!rows)
        return false;
    // The byte order mark tells spreadsheet programs the file is UTF-8, so Chinese reads right.
    QByteArray content("\xEF\xBB\xBF");
    for (const QStringList &row : *rows)
        content += CsvLine(row).toUtf8() + "\r\n";
    return writeContent(run, path, content);
}

bool writePlainText(ExportRun &run, const QString &path) {
    const auto rows = allRows(run);
    if (!rows)
        return false;
    QStringList lines;
    for (const QStringList &row : *rows) {
        // Cells are joined by tabs, and a cell with line breaks splits its row. For example,
        // {"A","B\nC"} gives "A\tB" and "C". Lines with only white space are dropped.
        const QStringList rowLines = row.join(QLatin1Char('\t')).split(QLatin1Char('\n'));
        for (const QString &line : rowLines) {
            if (!line.trimmed().isEmpty())
                lines << line;
        }
    }
    QString text = lines.join(QLatin1Char('\n'));
    // The final newline is added only when some text remains, so an empty report gives an empty
    // file.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    return writeContent(run, path, text.toUtf8());
}

QString sheetNameOf(const QString &title) {
    QString name = title;
    // Removes the characters Excel refuses in sheet names and keeps at most 31 characters. For
    // example, "[Q1] list" becomes "Q1 list", and an empty result takes the translated default.
    for (const QChar forbidden : QStringLiteral("[]:*?/\\"))
        name.remove(forbidden);
    name = name.trimmed().left(31);
    return name.isEmpty() ? QCoreApplication::translate("ReportExport", "报表") : name;
}

bool writeXlsx(ExportRun &run, const QString &path) {
    const auto rows = allRows(run);
    if (!rows)
        return false;
    // The sheet is as wide as the longest row, and at least one column even with no rows.
    qsizetype width = 1;
    for (const QStringList &row : *rows)
        width = std::max(width, row.size());
    // The workbook's first row is the report's first row, so the sheet holds the rows as the
    // CSV file does.
    QList<ExportColumn> columns(width);
    if (!rows->isEmpty()) {
        for (qsizetype c = 0; c < rows->first().size(); ++c)
            columns[c].title = rows->first()[c];
    }
    // Staging the name registers it, so the workbook's temporary file is renamed by finish() or
    // removed on failure.
    const QString staged = run.files.stage(path);
    XlsxExport book(staged, sheetNameOf(run.report.title), columns);
    if (!book.start(&run.result.error))
        return false;
    for (qsizetype r = 1; r < rows->size(); ++r)
        book.addRow(QList<QVariant>((*rows)[r].cbegin(), (*rows)[r].cend()));
    // A failure in finish() replaces the workbook's own message with the generic write message for
    // the target.
    if (!book.finish(&run.result.error))
        return run.fail(cannotWrite(path));
    return true;
}

// A colour with alpha below 255 becomes #AARRGGBB and an opaque one becomes #RRGGBB.
QString cssColor(const QColor &color) {
    return color.name(color.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb);
}

// Two decimals and a unit, so 12.5 becomes "12.50mm".
QString mm(double value) {
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

// All framed sides share one width and colour; with no side framed, nothing is added.
QString htmlFrame(const ReportFrame &frame) {
    if (!frame.any())
        return {};
    const QString border = QStringLiteral("%1 solid %2").arg(mm(frame.width), cssColor(frame.color));
    QString css;
    if (frame.left)
        css += QStringLiteral("border-left:%1;").arg(border);
    if (frame.top)
        css += QStringLiteral("border-top:%1;").arg(border);
    if (frame.right)
        css += QStringLiteral("border-right:%1;").arg(border);
    if (frame.bottom)
        css += QStringLiteral("border-bottom:%1;").arg(border);
    return css;
}

QString htmlTextStyle(const RenderedItem &item) {
    // Single quotes are removed from the family name because it is placed inside single quotes in
    // the CSS.
    QString css = QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;")
                      .arg(QString(item.font.family).remove(QLatin1Char('\'')).toHtmlEscaped(),
                           QString::number(item.font.pointSize), cssColor(item.textColor));
    if (item.font.bold)
        css += QStringLiteral("font-weight:bold;");
    if (item.font.italic)
        css += QStringLiteral("font-style:italic;");
    if (item.font.underline)
        css += QStringLiteral("text-decoration:underline;");
    css += QStringLiteral("white-space:%1;").arg(item.wordWrap ? QStringLiteral("pre-wrap") : QStringLiteral("pre"));
    const Qt::Alignment align = item.alignment;
    // Right wins over centre, which wins over left.
    css += QStringLiteral("text-align:%1;")
               .arg(align & Qt::AlignRight     ? QStringLiteral("right")
                    : align & Qt::AlignHCenter ? QStringLiteral("center")
                                               : QStringLiteral("left"));
    // The item's div is a flex column (see writeHtml's stylesheet), so justify-content places the
    // text vertically.
    css += QStringLiteral("justify-content:%1;")
               .arg(align & Qt::AlignBottom    ? QStringLiteral("flex-end")
                    : align & Qt::AlignVCenter ? QStringLiteral("center")
                                               : QStringLiteral("flex-start"));
    return css;
}

// Positions and sizes are absolute in millimetres from the page's top left. A null image leaves
// the div empty, and rectangles show only their fill and frame.
QString htmlItem(const RenderedItem &item) {
    const QRectF r = item.rect;
    QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
    if (item.fillColor.isValid())
        style += QStringLiteral("background:%1;").arg(cssColor(item.fillColor));
    style += htmlFrame(item.frame);
    QString content;
    switch (item.kind) {
    case RenderedItem::Kind::Text:
        style += htmlTextStyle(item);
        content = item.text.toHtmlEscaped();
        break;
    case RenderedItem::Kind::Image: {
        if (item.image.isNull())
            break;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        item.image.save(&buffer, "PNG");
        // The picture is embedded as a base64 PNG, so the HTML file needs no companion files.
        // "contain" keeps the aspect ratio, and "fill" stretches the picture to the box.
        content = QStringLiteral("<img src=\"data:image/png;base64,%1\" style=\"object-fit:%2\">")
                      .arg(QString::fromLatin1(png.toBase64()),
                           item.keepAspectRatio ? QStringLiteral("contain") : QStringLiteral("fill"));
        break;
    }
    case RenderedItem::Kind::Rectangle:
    case RenderedItem::Kind::Line:
        break;
    }
    return QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, content);
}

// Plain millimetre numbers are used because the page's SVG view box is in millimetres. The line
// runs from the rect's top-left to its bottom-right, and it is black when no text colour is set.
QString htmlLine(const RenderedItem &item) {
    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" "
                          "stroke-width=\"%6\"/>\n")
        .arg(item.rect.left())
        .arg(item.rect.top())
        .arg(item.rect.right())
        .arg(item.rect.bottom())
        .arg(cssColor(item.textColor.isValid() ? item.textColor : QColor(Qt::black)))
        .arg(item.lineWidth);
}

bool writeHtml(ExportRun &run, const QString &path) {
    const QSizeF size = run.report.pageSize;
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1</title>\n<style>\n"
                       "body{margin:0;background:#fff}\n"
                       ".page{position:relative;overflow:hidden;margin:0 auto;"
                       "page-break-after:always;width:%2;height:%3}\n"
                       ".page>div{position:absolute;box-sizing:border-box;overflow:hidden;"
                       "display:flex;flex-direction:column;padding:0 0.5mm}\n"
                       ".page img{width:100%;height:100%}\n"
                       ".page>svg{position:absolute;left:0;top:0;pointer-events:none}\n"
                       "</style>\n</head>\n<body>\n")
                       .arg(run.report.title.toHtmlEscaped(), mm(size.width()), mm(size.height()));
    const int pages = ReportPageCount(run.report);
    // Each page is a fixed-size div, and page-break-after puts each page on its own sheet when
    // printed.
    for (int page = 0; page < pages; ++page) {
        html += QStringLiteral("<div class=\"page\" id=\"page%1\">\n").arg(page + 1);
        QString lines;
        for (const RenderedItem &item : ReportPageAt(run.report, page).items) {
            if (item.kind == RenderedItem::Kind::Line)
                lines += htmlLine(item);
            else
                html += htmlItem(item);
        }
        if (!lines.isEmpty()) {
            // The SVG comes after the page's divs, so lines are drawn over them. For a 210×297
            // page, the SVG is 210.00mm × 297.00mm with view box "0 0 210 297", so one user unit
            // is one millimetre.
            html += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">\n")
                        .arg(mm(size.width()), mm(size.height()))
                        .arg(size.width())
                        .arg(size.height()) +
                    lines + QStringLiteral("</svg>\n");
        }
        html += QStringLiteral("</div>\n");
        if (!run.pageDone(page))
            return false;
    }
    html += QStringLiteral("</body>\n</html>\n");
    return writeContent(run, path, html.toUtf8());
}

} // namespace

// The formats come in table order, which is PDF first.
QList<ReportFormat> ReportFormats() {
    QList<ReportFormat> result;
    for (const FormatTraits &traits : Formats)
        result << traits.format;
    return result;
}

QString ReportFormatName(ReportFormat format) {
    return QCoreApplication::translate("ReportExport", traitsOf(format).name);
}

QString ReportFormatSuffix(ReportFormat format) {
    return QString::fromLatin1(traitsOf(format).suffix);
}

// For example, the PDF filter is its translated name followed by "(*.pdf)".
QString ReportFormatFilter(ReportFormat format) {
    return QStringLiteral("%1 (*.%2)").arg(ReportFormatName(format), ReportFormatSuffix(format));
}

bool IsPagePictureFormat(ReportFormat format) {
    return traitsOf(format).imageFormat != nullptr;
}

// Page 1 keeps the name itself, and later pages add "_n" before the suffix. For example, "out/rep"
// as PNG with 3 pages gives out/rep.png, out/rep_2.png and out/rep_3.png. A page count of 0 still
// gives one name.
QStringList PagePictureFileNames(const QString &path, ReportFormat format, int pageCount) {
    const QString first = withSuffix(path, format);
    const QFileInfo info(first);
    const QString stem = info.dir().filePath(info.completeBaseName());
    QStringList names{first};
    for (int page = 2; page <= pageCount; ++page)
        names << QStringLiteral("%1_%2.%3").arg(stem).arg(page).arg(info.suffix());
    return names;
}

// Only text items count. The stable sort by top keeps items with the same top in page order.
QList<QStringList> ReportTextRows(const RenderedPage &page) {
    QList<const RenderedItem *> texts;
    for (const RenderedItem &item : page.items) {
        if (item.kind == RenderedItem::Kind::Text)
            texts << &item;
    }
    std::stable_sort(texts.begin(), texts.end(), [](const RenderedItem *a, const RenderedItem *b) {
        return a->rect.top() < b->rect.top();
    });
    QList<QStringList> rows;
    for (qsizetype first = 0; first < texts.size();) {
        // The row's line is the band of its topmost text; a text whose middle lies in it
        // belongs to the row, whatever its own height.
        const QRectF line = texts[first]->rect;
        qsizetype end = first + 1;
        // For example, a row starting with a text from 10 to 15 mm takes a text from 12 to 16 mm
        // (middle at 14) but not one from 14 to 20 mm (middle at 17).
        while (end < texts.size() && texts[end]->rect.center().y() <= line.bottom())
            ++end;
        // Within a row, cells run left to right, and ties keep their top-sorted order.
        QList<const RenderedItem *> cells(texts.begin() + first, texts.begin() + end);
        std::stable_sort(cells.begin(), cells.end(), [](const RenderedItem *a, const RenderedItem *b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList row;
        bool anyText = false;
        for (const RenderedItem *cell : cells) {
            row << cell->text;
            anyText = anyText || !cell->text.trimmed().isEmpty();
        }
        // A row whose cells are all blank is skipped, so the rows of different pages line up only
        // by their content.
        if (anyText)
            rows << row;
        first = end;
    }
    return rows;
}

QString CsvLine(const QStringList &values) {
    QStringList fields;
    for (const QString &value : values) {
        // A value is quoted only when it holds a semicolon, a quote or a line break, and inner
        // quotes are doubled. For example, a;b becomes "a;b", and say "hi" becomes "say ""hi""".
        const bool quoted = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')) ||
                            value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'));
        if (quoted)
            fields << QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
        else
            fields << value;
    }
    return fields.join(QLatin1Char(';'));
}

ReportExportResult ExportReport(const RenderedReport &report, ReportFormat format,
                                const QString &path, const ReportExportOptions &options) {
    ExportRun run(report, options);
    // The suffix is settled once here, so the staged and committed names match what
    // PagePictureFileNames would give for the same path.
    const QString target = withSuffix(path, format);
    bool written = false;
    switch (format) {
    case ReportFormat::Pdf:
        written = writePdf(run, target);
        break;
    case ReportFormat::Png:
    case ReportFormat::Jpeg:
    case ReportFormat::Bmp:
        written = writePagePictures(run, target, format);
        break;
    case ReportFormat::Html:
        written = writeHtml(run, target);
        break;
    case ReportFormat::Csv:
        written = writeCsv(run, target);
        break;
    case ReportFormat::Text:
        written = writePlainText(run, target);
        break;
    case ReportFormat::Xlsx:
        written = writeXlsx(run, target);
        break;
    }
    return run.finish(written);
}
