/*
 * Checks a typed number against NumberLimit and the field's sign rule, returning the user's
 * message, or nothing when it can be stored.
 */
#include "core/data/NumberLimits.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

std::optional<QString> NumberProblem(double value, const QString &field, NumberSign sign) {
    // NaN and infinity fail here as out of range, since the comparison alone would let NaN
    // through.
    if (!std::isfinite(value) || std::fabs(value) > NumberLimit)
        return QCoreApplication::translate("NumberLimits", "“%1”超出了允许的范围，最多为 %2。")
            .arg(field, QLocale(QLocale::Chinese, QLocale::China).toString(NumberLimit, 'f', 2));
    // Checked after range, so a huge negative value gets the range message.
    if (sign == NumberSign::NotNegative && value < 0)
        return QCoreApplication::translate("NumberLimits", "“%1”不能为负数。").arg(field);
    return std::nullopt;
}
