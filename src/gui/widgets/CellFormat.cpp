/*
 * Turns a cell value into its shown text. Null values become empty, numbers follow the numeric
 * part of a non-blank display format, and text that the schema reports as a no-date value becomes
 * empty. Numbers are printed in the C locale, so the point and group separator do not follow the
 * user's locale.
 */
#include "gui/widgets/CellFormat.h"

#include "core/schema/Schema.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

struct NumberFormat {
    bool valid = false;
    int decimals = 0;
    bool grouped = false;
};

// Only the numeric part of a format matters here ("0.00", "#,##0.00", "0.00元", ",0.##").
NumberFormat parseNumberFormat(const QString &format) {
    // Example: in "#,##0.00元" the match is "#,##0.00" and group 1 is ".00", so decimals is 3 − 1 =
    // 2 and grouped is true.
    static const QRegularExpression numeric(QStringLiteral("[#0,]*[#0](\\.[#0]+)?"));
    const QRegularExpressionMatch match = numeric.match(format);
    if (!match.hasMatch())
        return {};
    NumberFormat result;
    result.valid = true;
    result.grouped = match.captured(0).contains(QLatin1Char(','));
    result.decimals = match.captured(1).isEmpty() ? 0 : int(match.captured(1).size()) - 1;
    return result;
}

QString formatNumber(double number, const QString &displayFormat) {
    const NumberFormat format = parseNumberFormat(displayFormat);
    // A format without a numeric part prints up to 15 significant digits.
    if (!format.valid)
        return QString::number(number, 'g', 15);
    QLocale locale = QLocale::c();
    if (!format.grouped)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    else
        locale.setNumberOptions({});
    return locale.toString(number, 'f', format.decimals);
}

} // namespace

QString FormatCellValue(const QVariant &value, const QString &displayFormat) {
    if (value.isNull())
        return {};
    const int type = value.typeId();
    const bool numeric = type == QMetaType::Double || type == QMetaType::Int ||
                         type == QMetaType::LongLong || type == QMetaType::Float ||
                         type == QMetaType::UInt || type == QMetaType::ULongLong;
    if (numeric)
        return displayFormat.trimmed().isEmpty() ? value.toString()
                                                 : formatNumber(value.toDouble(), displayFormat);
    const QString text = value.toString();
    if (IsNoDateText(text))
        return {};
    return text;
}
