/*
 * Chooses the reader for a workbook file from its first bytes. A compound-file signature goes to
 * the .xls reader, a zip signature to the .xlsx reader, and anything else is read whole as CSV.
 * Every refusal goes through RefuseWorkbook, so the caller gets null and `error` gets translated
 * words.
 */
#include "core/spreadsheet/SheetReader.h"

#include "core/spreadsheet/CsvReader.h"
#include "core/spreadsheet/SheetValues.h"
#include "core/spreadsheet/XlsReader.h"
#include "core/spreadsheet/XlsxReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// Larger text files are no sheet anybody means to import, and would be held in memory whole.
constexpr qint64 LargestCsv = 256LL * 1024 * 1024;

} // namespace

std::unique_ptr<SheetReader> OpenWorkbook(const QString &path, QString *error)
{
    const auto refuse = [&](const char *reason) {
        return RefuseWorkbook(error, path, QCoreApplication::translate("SheetReader", reason));
    };
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists())
        return refuse(QT_TRANSLATE_NOOP("SheetReader", "文件不存在。"));
    if (!info.isFile())
        return refuse(QT_TRANSLATE_NOOP("SheetReader", "这是一个文件夹，不是文件。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QT_TRANSLATE_NOOP("SheetReader", "文件无法打开（可能没有读取权限，或正被其他程序独占）。"));
    if (file.size() == 0)
        return refuse(QT_TRANSLATE_NOOP("SheetReader", "文件是空的。"));

    // The kind is told by the content, since a renamed file keeps its own.
    static const QByteArray oleSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");
    static const QByteArray zipSignature("PK\x03\x04", 4);
    // peek leaves the read position at the start, so readAll below still returns the whole file. A
    // file shorter than eight bytes gives a shorter head that matches neither full signature.
    const QByteArray head = file.peek(8);
    if (head.startsWith(oleSignature))
        return OpenXlsWorkbook(path, error);
    if (head.startsWith(zipSignature))
        return OpenXlsxWorkbook(path, error);
    // A head that starts like either signature but not fully is taken as a damaged workbook rather
    // than passed to the CSV reader as text.
    if (head.startsWith(oleSignature.left(4)) || head.startsWith("PK"))
        return refuse(QT_TRANSLATE_NOOP("SheetReader", "文件已损坏或不完整。"));
    if (file.size() > LargestCsv)
        return refuse(QT_TRANSLATE_NOOP("SheetReader", "文件过大，不是可导入的表格。"));
    return OpenCsvWorkbook(path, file.readAll(), error);
}
