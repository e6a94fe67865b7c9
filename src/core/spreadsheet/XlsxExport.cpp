#include "core/spreadsheet/XlsxExport.h"

#include "core/schema/Schema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <utility>

namespace {

// Excel's text format: what is typed into such a cell later stays text as well.
const char *const TextFormat = "@";
const char *const DefaultDateFormat = "yyyy-mm-dd";
constexpr qsizetype MaxCellText = 32767;

bool isNumber(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A number format that shows a date rather than a number ("yyyy-mm-dd", "yyyy年m月d日").
bool isDateFormat(const QString &format) {
    return !format.contains(QLatin1Char('0')) && !format.contains(QLatin1Char('#')) &&
           (format.contains(QLatin1Char('y'), Qt::CaseInsensitive) ||
            format.contains(QLatin1Char('d'), Qt::CaseInsensitive));
}

// The text of a value; a text is taken as it is, past QVariant's general conversion, which is
// a noticeable part of writing a cell.
const QString &shownText(const QVariant &value, QString &converted) {
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(value.constData());
    converted = value.toString();
    return converted;
}

QByteArray utf8(const QString &text) {
    return text.toUtf8();
}

} // namespace

struct XlsxExport::Workbook {
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *text = nullptr;
    // By column: the format of numbers and of dates; none for a text column.
    QList<lxw_format *> numbers;
    QList<lxw_format *> dates;
    QStringEncoder encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    QByteArray cellBytes;

    ~Workbook() {
        if (book)
            workbook_close(book);
    }

    // A cell's text as the library takes it, at most as long as a cell holds (the library
    // writes nothing for a longer one). One buffer serves every cell: a workbook has millions.
    const char *cellText(QStringView text) {
        text = text.left(MaxCellText);
        cellBytes.resize(text.size() * 3 + 1); // the most UTF-8 takes for UTF-16
        char *end = encoder.appendToBuffer(cellBytes.data(), text);
        *end = '\0';
        return cellBytes.constData();
    }

    lxw_format *format(const QString &numberFormat) {
        lxw_format *format = workbook_add_format(book);
        format_set_num_format(format, utf8(numberFormat).constData());
        return format;
    }
};

XlsxExport::XlsxExport(QString path, QString sheetName, QList<ExportColumn> columns)
    : m_path(std::move(path)), m_partPath(m_path + QStringLiteral(".part")),
      m_sheetName(std::move(sheetName)), m_columns(std::move(columns)) {}

XlsxExport::~XlsxExport() {
    discard();
}

bool XlsxExport::start(QString *error) {
    // The library opens the file only when the workbook is closed; a folder that cannot take
    // it is found out now, before the user waits for every row.
    const QString folder = QFileInfo(m_path).absolutePath();
    QFile probe(m_partPath);
    if (!QDir().mkpath(folder) || !probe.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QCoreApplication::translate("XlsxExport", "无法在文件夹“%1”中写入文件。")
                         .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    probe.close();
    probe.remove();

    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    const QByteArray partName = QFile::encodeName(m_partPath);
    auto book = std::make_unique<Workbook>();
    book->book = workbook_new_opt(partName.constData(), &options);
    if (book->book)
        book->sheet = workbook_add_worksheet(book->book, utf8(m_sheetName).constData());
    if (!book->sheet) {
        book.reset(); // closing writes the file, which is of no use now
        QFile::remove(m_partPath);
        if (error)
            *error =
                QCoreApplication::translate("XlsxExport", "无法建立工作表“%1”。").arg(m_sheetName);
        return false;
    }
    book->text = book->format(QString::fromLatin1(TextFormat));
    for (const ExportColumn &column : std::as_const(m_columns)) {
        const QString format = column.numberFormat.trimmed();
        book->numbers << (format.isEmpty() ? nullptr : book->format(format));
        book->dates << (format.isEmpty()
                            ? nullptr
                            : book->format(isDateFormat(format)
                                               ? format
                                               : QString::fromLatin1(DefaultDateFormat)));
    }
    m_book = std::move(book);
    for (int c = 0; c < m_columns.size(); ++c)
        worksheet_write_string(m_book->sheet, 0, lxw_col_t(c), utf8(m_columns[c].title).constData(),
                               nullptr);
    m_nextRow = 1;
    return true;
}

void XlsxExport::addRow(const QList<QVariant> &values) {
    if (!m_book)
        return;
    for (int c = 0; c < m_columns.size() && c < values.size(); ++c)
        writeCell(c, values[c]);
    ++m_nextRow;
}

void XlsxExport::writeCell(int column, const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return;
    lxw_worksheet *sheet = m_book->sheet;
    const lxw_row_t row = m_nextRow;
    const lxw_col_t col = lxw_col_t(column);
    lxw_format *numberFormat = m_book->numbers[column];
    if (numberFormat && isNumber(value)) {
        worksheet_write_number(sheet, row, col, value.toDouble(), numberFormat);
        return;
    }
    // As the grid shows a value without a display format.
    QString converted;
    const QString &text = shownText(value, converted);
    if (text.isEmpty() || IsNoDateText(text))
        return;
    if (numberFormat) {
        const QDate date =
            text.size() == 10 ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
        if (date.isValid()) {
            lxw_datetime when = {date.year(), date.month(), date.day(), 0, 0, 0};
            worksheet_write_datetime(sheet, row, col, &when, m_book->dates[column]);
            return;
        }
        bool numeric = false;
        const double number = QLocale::c().toDouble(text.trimmed(), &numeric);
        if (numeric) {
            worksheet_write_number(sheet, row, col, number, numberFormat);
            return;
        }
    }
    worksheet_write_string(sheet, row, col, m_book->cellText(text), m_book->text);
}

bool XlsxExport::finish(QString *error) {
    if (!m_book)
        return false;
    lxw_workbook *book = std::exchange(m_book->book, nullptr);
    m_book.reset();
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR || !QFile::rename(m_partPath, m_path)) {
        QFile::remove(m_partPath);
        if (error) {
            *error = QCoreApplication::translate("XlsxExport",
                                                 "无法写入文件“%1”，磁盘可能已满或不可写入。")
                         .arg(QDir::toNativeSeparators(m_path));
        }
        return false;
    }
    return true;
}

void XlsxExport::discard() {
    if (!m_book)
        return;
    // The library has no way to drop a workbook unwritten: it is written and removed.
    m_book.reset();
    QFile::remove(m_partPath);
}
