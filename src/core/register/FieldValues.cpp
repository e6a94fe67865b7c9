/*
 * Turns editor values into their stored form and back: texts trimmed and never NULL, and dates as
 * yyyy-MM-dd text or NULL.
 */
#include "core/register/FieldValues.h"

#include <QRandomGenerator>

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

QString StoredText(const QString &value) { return UntrimmedText(value.trimmed()); }

QString UntrimmedText(const QString &value) {
    return value.isNull() ? QStringLiteral("") : value;
}

QDate StoredDate(const QVariant &value) {
    return QDate::fromString(value.toString().left(10), DateFormat);
}

QVariant DateValue(const QDate &date) {
    return date.isValid() ? QVariant(date.toString(DateFormat))
                          : QVariant(QMetaType::fromType<QString>());
}

qint64 ProvisionalIdentity() {
    // Shifting off two bits keeps the value below 2^62, so negating it and subtracting one gives a
    // number from -1 down to -2^62 without overflow.
    return -qint64(QRandomGenerator::system()->generate64() >> 2) - 1;
}
