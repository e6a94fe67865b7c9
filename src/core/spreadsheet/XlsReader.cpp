#include "core/spreadsheet/XlsReader.h"

#include "core/spreadsheet/SheetValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QFile>

#include <freexl.h>

namespace {

QString FreeXlProblem(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QCoreApplication::translate("SheetReader", "文件不存在或无法打开。");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QCoreApplication::translate("SheetReader", "内存不足。");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QCoreApplication::translate("SheetReader", "文件中没有Excel工作簿（可能是其他Office文档）。");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QCoreApplication::translate("SheetReader", "文件中的文字编码无法识别。");
    case FREEXL_CRAFTED_FILE:
        return QCoreApplication::translate("SheetReader", "文件结构异常，已拒绝读取。");
    default:
        return QCoreApplication::translate("SheetReader", "文件已损坏或不完整（第%1号读取错误）。").arg(-code);
    }
}

// FreeXL reports date-formatted numbers as text in ISO form, the workbook's date system applied.
QVariant DateCellValue(int type, const char *text)
{
    const QString value = QString::fromUtf8(text);
    switch (type) {
    case FREEXL_CELL_DATE:
        return QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(value, QStringLiteral("HH:mm:ss"));
    default:
        return QDateTime(QDate::fromString(value.left(10), QStringLiteral("yyyy-MM-dd")),
                         QTime::fromString(value.mid(11, 8), QStringLiteral("HH:mm:ss")), QTimeZone::utc());
    }
}

QVariant CellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cell.value.text_value ? QVariant(QString::fromUtf8(cell.value.text_value)) : QVariant();
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? DateCellValue(cell.type, cell.value.text_value) : QVariant();
    default:
        return {};
    }
}

class XlsReader final : public SheetReader {
public:
    XlsReader(const void *handle, QString path, QStringList names)
        : m_handle(handle), m_path(std::move(path)), m_names(std::move(names)) {}
    ~XlsReader() override { freexl_close(m_handle); }
    XlsReader(const XlsReader &) = delete;
    XlsReader &operator=(const XlsReader &) = delete;

    QStringList sheetNames() const override { return m_names; }

    std::optional<QList<SheetRow>> readRows(int index, QString *error) override
    {
        unsigned int rowCount = 0;
        unsigned short columnCount = 0;
        if (index < 0 || index >= m_names.size()
            || freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK
            || freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK) {
            if (error)
                *error = WorkbookRefusal(m_path, QCoreApplication::translate("SheetReader", "找不到该工作表。"));
            return std::nullopt;
        }
        if (qint64(rowCount) * columnCount > LargestSheetCells) {
            if (error)
                *error = WorkbookRefusal(m_path, SheetTooLarge());
            return std::nullopt;
        }
        QList<SheetRow> rows;
        rows.reserve(rowCount);
        for (unsigned int r = 0; r < rowCount; ++r) {
            SheetRow row(columnCount);
            for (unsigned short c = 0; c < columnCount; ++c) {
                FreeXL_CellValue cell;
                const int result = freexl_get_cell_value(m_handle, r, c, &cell);
                if (result != FREEXL_OK) {
                    if (error)
                        *error = WorkbookRefusal(m_path, FreeXlProblem(result));
                    return std::nullopt;
                }
                row[c] = CellValue(cell);
            }
            rows.append(row);
        }
        TrimToUsedRange(rows);  // within the limit checked above
        return rows;
    }

private:
    const void *m_handle;
    QString m_path;
    QStringList m_names;
};

} // namespace

std::unique_ptr<SheetReader> OpenXlsWorkbook(const QString &path, QString *error)
{
    const auto refuse = [&](const QString &reason) { return RefuseWorkbook(error, path, reason); };
    const void *handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (opened != FREEXL_OK) {
        freexl_close(handle);
        return refuse(FreeXlProblem(opened));
    }
    unsigned int version = 0, sheetCount = 0;
    freexl_get_info(handle, FREEXL_BIFF_VERSION, &version);
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    if (version != FREEXL_BIFF_VER_5 && version != FREEXL_BIFF_VER_8) {
        freexl_close(handle);
        if (version == FREEXL_UNKNOWN)
            return refuse(QCoreApplication::translate("SheetReader", "文件中找不到可读的Excel工作簿内容（可能已损坏，或由不兼容的程序生成）。"));
        return refuse(QCoreApplication::translate("SheetReader", "不支持Excel 5.0以前的旧版本格式，请在Excel中另存为Excel 97-2003工作簿（.xls）后再导入。"));
    }
    unsigned int password = FREEXL_BIFF_PLAIN;
    freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password);
    if (password == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(handle);
        return refuse(QCoreApplication::translate("SheetReader", "工作簿有密码保护，请先取消密码后再导入。"));
    }
    QStringList names;
    for (unsigned int i = 0; i < sheetCount; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name) {
            freexl_close(handle);
            return refuse(QCoreApplication::translate("SheetReader", "工作表目录已损坏。"));
        }
        names.append(QString::fromUtf8(name));
    }
    if (names.isEmpty()) {
        freexl_close(handle);
        return refuse(QCoreApplication::translate("SheetReader", "工作簿中没有工作表。"));
    }
    return std::make_unique<XlsReader>(handle, path, names);
}
