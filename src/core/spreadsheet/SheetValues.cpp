#include "core/spreadsheet/SheetValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

NumberFormatKind BuiltInFormatKind(int formatId)
{
    // 27–36 and 50–58 are the East-Asian built-ins (年月日, 时分秒 and their era forms), whose
    // codes the workbook need not store.
    if ((formatId >= 14 && formatId <= 17) || (formatId >= 27 && formatId <= 31) || formatId == 36
        || (formatId >= 50 && formatId <= 54) || formatId == 57 || formatId == 58)
        return NumberFormatKind::Date;
    if ((formatId >= 18 && formatId <= 21) || (formatId >= 32 && formatId <= 35) || (formatId >= 45 && formatId <= 47)
        || formatId == 55 || formatId == 56)
        return NumberFormatKind::Time;
    if (formatId == 22)
        return NumberFormatKind::DateTime;
    return NumberFormatKind::Number;
}

namespace {

bool IsElapsedTimeBracket(const QString &inside)
{
    const QString lower = inside.toLower();
    return !lower.isEmpty()
        && std::all_of(lower.cbegin(), lower.cend(), [](QChar c) { return c == u'h' || c == u'm' || c == u's'; });
}

} // namespace

NumberFormatKind FormatCodeKind(const QString &code)
{
    // Only the first section decides: the others are for negative numbers, zero and text.
    bool date = false, time = false, month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == u';')
            break;
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (IsElapsedTimeBracket(code.mid(i + 1, end < 0 ? -1 : end - i - 1)))
                time = true;
            i = end < 0 ? code.size() : end;
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    // An m beside hours or seconds counts minutes, otherwise months.
    if (month && !time)
        date = true;
    if (date && time)
        return NumberFormatKind::DateTime;
    if (date)
        return NumberFormatKind::Date;
    return time ? NumberFormatKind::Time : NumberFormatKind::Number;
}

QVariant SerialToDateValue(double serial, NumberFormatKind kind, bool date1904)
{
    if (kind == NumberFormatKind::Number || !std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    const qint64 seconds = std::llround(serial * 86400.0);
    qint64 days = seconds / 86400;
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // The 1900 system counts a 29 February 1900 that never was: serials before it are a day
        // further from 30 December 1899 than later ones.
        if (days < 60)
            ++days;
        date = QDate(1899, 12, 30).addDays(days);
    }
    switch (kind) {
    case NumberFormatKind::Date:
        return date;
    case NumberFormatKind::Time:
        return time;
    default:
        // Without a zone, so that no daylight-saving gap moves a time written in the sheet.
        return QDateTime(date, time, QTimeZone::utc());
    }
}

bool TrimToUsedRange(QList<SheetRow> &rows)
{
    const auto isEmpty = [](const QVariant &v) {
        // Looked at in place: a copy of every text would cost more than the rest of the pass.
        return !v.isValid()
            || (v.typeId() == QMetaType::QString && static_cast<const QString *>(v.constData())->isEmpty());
    };
    qsizetype width = 0;
    qsizetype height = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = rows[r].size() - 1; c >= 0; --c) {
            if (isEmpty(rows[r][c]))
                continue;
            width = std::max(width, c + 1);
            height = r + 1;
            break;
        }
    }
    if (qint64(width) * height > LargestSheetCells)
        return false;
    rows.resize(height);
    for (SheetRow &row : rows) {
        for (QVariant &value : row) {
            if (isEmpty(value))
                value = QVariant();
        }
        row.resize(width);
    }
    return true;
}

QString SheetTooLarge()
{
    return QCoreApplication::translate("SheetReader", "工作表过大（超过一千万个单元格），无法导入。");
}

QString WorkbookRefusal(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("SheetReader", "无法读取“%1”：%2").arg(QFileInfo(path).fileName(), reason);
}

std::nullptr_t RefuseWorkbook(QString *error, const QString &path, const QString &reason)
{
    if (error)
        *error = WorkbookRefusal(path, reason);
    return nullptr;
}
