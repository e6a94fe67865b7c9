/*
 * Parses an object's text once into literal runs and bracketed parts, then, on each evaluate,
 * looks every part up through a ReportValues and turns it into text. ParseBracketed sorts a
 * bracket's contents into fixed words, Sum or Count aggregates, or data-set.field references.
 * Anything it cannot read stays Unknown and evaluates to empty text. Values reach the page through
 * FormatReportValue, which chooses number formatting, date formatting or plain text from the
 * letters of the display format and the type of the value. ReportNumber is also what the renderer
 * sums with, so a text that reads as a number is both summed and number-formatted.
 */
#include "core/reports/ReportExpression.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using Part = ReportExpression::Part;
using Kind = ReportExpression::Part::Kind;

// "frxMain.F_name" or frxMain."F_name": the data set and the field, or nothing.
bool SplitField(QStringView text, Part &part) {
    // The first dot splits, so "a.b.c" gives set "a" and field "b.c". No dot, or a leading dot
    // (".F_name"), means there is no data-set name and no field.
    const qsizetype dot = text.indexOf(u'.');
    if (dot <= 0)
        return false;
    QStringView field = text.mid(dot + 1).trimmed();
    // Quotes are stripped only when both ends carry one. The size check keeps a lone '"' from
    // counting as both ends.
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2);
    // "frxMain." and "frxMain.\"\"" name no field.
    if (field.isEmpty())
        return false;
    part.dataSet = text.left(dot).trimmed().toString();
    part.field = field.toString();
    return true;
}

Part ParseBracketed(QStringView inner) {
    static const struct {
        const char16_t *name;
        Kind kind;
    } kWords[] = {{u"Date", Kind::Date},
                  {u"Time", Kind::Time},
                  {u"Page", Kind::Page},
                  {u"TotalPages", Kind::TotalPages},
                  {u"Line", Kind::Line}};
    // Fixed words match case-insensitively after trimming, so "[ page ]" is Page.
    const QStringView text = inner.trimmed();
    Part part;
    part.kind = Kind::Unknown;
    for (const auto &word : kWords)
        if (text.compare(QStringView(word.name), Qt::CaseInsensitive) == 0) {
            part.kind = word.kind;
            return part;
        }

    // Anchored and greedy: "Sum(frxDM.F_x)" captures "Sum" and "frxDM.F_x". DotMatchesEverything
    // lets the argument span line breaks.
    static const QRegularExpression aggregate(QStringLiteral(R"(^(sum|count)\s*\((.*)\)$)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch match = aggregate.match(text); match.hasMatch()) {
        const QStringView argument = match.capturedView(2).trimmed();
        if (match.capturedView(1).compare(u"sum", Qt::CaseInsensitive) == 0) {
            // A Sum whose argument is not set.field, or a Count with nothing inside, returns as
            // Unknown rather than being tried as a field.
            if (SplitField(argument, part))
                part.kind = Kind::Sum;
        } else if (!argument.isEmpty()) {
            // Count(frxDM) counts rows; Count(frxDM.F_x) is read the same way.
            const qsizetype dot = argument.indexOf(u'.');
            // "frxDM.F_x" gives dataSet "frxDM" and drops the field.
            part.dataSet = (dot < 0 ? argument : argument.left(dot)).trimmed().toString();
            part.kind = Kind::Count;
        }
        return part;
    }
    // "frxMain.F_name" becomes Field; a bare "Foo" with no dot stays Unknown.
    if (SplitField(text, part))
        part.kind = Kind::Field;
    return part;
}

bool IsDateFormat(const QString &format) {
    // One of these letters anywhere marks a date format, so "yyyy年MM月dd日" is one, and so is any
    // format whose surrounding text holds, say, an 'h' or an 's'.
    static const QString dateLetters = QStringLiteral("yMdhHms");
    return std::any_of(format.cbegin(), format.cend(),
                       [](QChar c) { return dateLetters.contains(c); });
}

bool IsNumberFormat(const QString &format) {
    // Date letters win over digits: "0" and "#,##0.00" are number formats, "yyyy-MM-dd" is not,
    // even though it has no '0'.
    return !IsDateFormat(format) && (format.contains(u'0') || format.contains(u'#'));
}

// Dates come from SQLite as text: "2024-03-05", "2024-03-05 14:30:00", "2024-03-05T14:30:00".
QDateTime DateTimeOf(const QVariant &value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString().trimmed();
    // The 11th character, which follows "yyyy-MM-dd", is set to 'T', so "2024-03-05 14:30:00"
    // parses as the ISO "2024-03-05T14:30:00".
    if (text.size() > 10) {
        QString iso = text;
        iso[10] = u'T';
        if (const QDateTime dateTime = QDateTime::fromString(iso, Qt::ISODate); dateTime.isValid())
            return dateTime;
    }
    // Date-only texts such as "2024/3/5" start at midnight. A text none of these formats reads
    // gives an invalid date-time.
    for (const QString &format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d")})
        if (const QDate date = QDate::fromString(text, format); date.isValid())
            return date.startOfDay();
    return {};
}

QString PlainText(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 significant digits hide binary noise: 0.1 + 0.2 shows "0.3", not
        // "0.30000000000000004".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return value.toString();
    }
}

// "#,##0.00" and its kin: the '0's after the point are always shown, the '#'s when not zero; a
// ',' before the point groups thousands; the '0's before it are the least count of digits.
// Text before and after the number pattern ("¥#,##0.00元") is kept.
QString FormatNumber(double number, const QString &format) {
    static const QString patternChars = QStringLiteral("#0,.");
    qsizetype first = 0;
    while (first < format.size() && !patternChars.contains(format[first]))
        ++first;
    qsizetype last = format.size() - 1;
    while (last >= first && !patternChars.contains(format[last]))
        --last;
    // The pattern spans the first to the last of "#0,.": in "¥#,##0.00元" that is "#,##0.00", with
    // "¥" kept before it and "元" after.
    const QString pattern = format.mid(first, last - first + 1);
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView integerPattern =
        QStringView(pattern).left(point < 0 ? pattern.size() : point);
    const QStringView decimalPattern =
        point < 0 ? QStringView() : QStringView(pattern).mid(point + 1);
    // "#,##0.0#" gives 1 to 2 decimals, at least 1 integer digit, grouped.
    const int minDecimals = int(decimalPattern.count(u'0'));
    const int maxDecimals = minDecimals + int(decimalPattern.count(u'#'));
    const int minDigits = int(integerPattern.count(u'0'));
    const bool grouped = integerPattern.contains(u',');

    // Halves away from zero, as a bookkeeper rounds (printf would give 2 for 2.5).
    const double scale = std::pow(10.0, maxDecimals);
    // The sign is taken off before rounding and put back at the end. For example, 2.5 with "0"
    // gives round(2.5) = 3.
    QString digits =
        QString::number(std::round(std::abs(number) * scale) / scale, 'f', maxDecimals);
    qsizetype dot = digits.indexOf(u'.');
    if (dot >= 0) {
        qsizetype end = digits.size();
        // Zeros beyond the least decimals are dropped: with "0.0#", 1.50 becomes "1.5". With
        // "0.##", 2.00 becomes "2", and the point goes too.
        while (end - dot - 1 > minDecimals && digits[end - 1] == u'0')
            --end;
        if (end - dot - 1 == 0)
            end = dot;
        digits.truncate(end);
    }
    dot = digits.indexOf(u'.');
    QString integer = dot < 0 ? digits : digits.left(dot);
    const QString decimals = dot < 0 ? QString() : digits.mid(dot);
    while (integer.size() < minDigits)
        integer.prepend(u'0');
    if (grouped)
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, u',');
    // The sign shows only if a nonzero digit survives rounding, so -0.004 with "0.00" prints
    // "0.00".
    const bool negative = number < 0 && std::any_of(digits.cbegin(), digits.cend(),
                                                    [](QChar c) { return c >= u'1' && c <= u'9'; });
    // -1234.5 with "¥#,##0.00元" gives "¥-1,234.50元".
    return format.left(first) + (negative ? QStringLiteral("-") : QString()) + integer + decimals +
           format.mid(last + 1);
}

} // namespace

std::optional<double> ReportNumber(const QVariant &value) {
    // A null value, such as an empty column, gives nothing even when it is typed as a number.
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        // The text is trimmed before reading, so " 12.5 " counts as a number. A text that reads as
        // infinity or NaN does not.
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString FormatReportValue(const QVariant &value, const QString &displayFormat) {
    if (!value.isValid() || value.isNull())
        return {};
    if (displayFormat.isEmpty())
        return PlainText(value);
    // A number format applies only to values that read as numbers. A date format applies only to
    // values that do not, so 20240305 with "yyyy-MM-dd" prints plainly.
    if (IsNumberFormat(displayFormat)) {
        if (const auto number = ReportNumber(value))
            return FormatNumber(*number, displayFormat);
    } else if (IsDateFormat(displayFormat) && !ReportNumber(value)) {
        if (const QDateTime dateTime = DateTimeOf(value); dateTime.isValid())
            return dateTime.toString(displayFormat);
    }
    // Any value its format does not fit, such as "abc" with "#,##0", falls back to plain text.
    return PlainText(value);
}

ReportExpression::ReportExpression(const QString &text, const QString &displayFormat)
    : m_displayFormat(displayFormat) {
    QString literal;
    // exchange empties the buffer, so each literal run becomes exactly one part and no part is
    // ever empty. "Page [Page] of [TotalPages]" yields Literal, Page, Literal and TotalPages.
    auto flushLiteral = [&] {
        if (!literal.isEmpty())
            m_parts << Part{Kind::Literal, std::exchange(literal, QString()), {}, {}};
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        // The doubled test comes first, so "[[Page]]" is the literal text "[Page]".
        if ((c == u'[' || c == u']') && doubled) {
            literal += c;
            i += 2;
            continue;
        }
        if (c == u'[') {
            // The first ']' closes the bracket, so brackets do not nest: "[a[b]c]" reads the
            // bracket "a[b" and then the literal "c]".
            const qsizetype close = text.indexOf(u']', i + 1);
            if (close < 0) {
                // "a [b" stays the single literal "a [b".
                literal += QStringView(text).mid(i);
                break;
            }
            flushLiteral();
            m_parts << ParseBracketed(QStringView(text).mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        literal += c;
        ++i;
    }
    flushLiteral();
}

bool ReportExpression::uses(Part::Kind kind) const {
    return std::any_of(m_parts.cbegin(), m_parts.cend(),
                       [kind](const Part &part) { return part.kind == kind; });
}

QString ReportExpression::evaluate(const ReportValues &values) const {
    // A single part skips the concatenation. An empty expression gives empty text.
    if (m_parts.size() == 1)
        return valueText(m_parts.front(), values);
    QString text;
    for (const Part &part : m_parts)
        text += valueText(part, values);
    return text;
}

QString ReportExpression::valueText(const Part &part, const ReportValues &values) const {
    switch (part.kind) {
    case Kind::Literal:
        return part.text;
    case Kind::Field:
        return FormatReportValue(values.field(part.dataSet, part.field), m_displayFormat);
    case Kind::Date:
        // The date uses the display format only when that is a date format, and "yyyy-MM-dd"
        // otherwise. Time always uses "hh:mm:ss".
        return FormatReportValue(values.now().date(),
                                 IsDateFormat(m_displayFormat) ? m_displayFormat : QString());
    case Kind::Time:
        return values.now().time().toString(QStringLiteral("hh:mm:ss"));
    case Kind::Page:
        return QString::number(values.page());
    case Kind::TotalPages:
        return values.totalPages();
    case Kind::Line:
        return QString::number(values.line());
    case Kind::Sum:
        return FormatReportValue(values.sum(part.dataSet, part.field), m_displayFormat);
    case Kind::Count:
        // Counts ignore the display format.
        return QString::number(values.count(part.dataSet));
    case Kind::Unknown:
        break;
    }
    return {};
}
