#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// What an expression reads while a report is made: the current row of each named data set, the
// sums of the band it stands in, the page and the day.
class ReportValues {
public:
    virtual ~ReportValues() = default;

    // An unknown data set or field gives an invalid value.
    virtual QVariant field(const QString &dataSet, const QString &field) const = 0;
    virtual double sum(const QString &dataSet, const QString &field) const = 0;
    virtual qint64 count(const QString &dataSet) const = 0;
    virtual int page() const = 0;
    virtual QString totalPages() const = 0;
    virtual int line() const = 0;
    virtual QDateTime now() const = 0;
};

// An object's text, read once into its literal pieces and its bracketed parts ("[frxMain.F_name]",
// "[Page]", "[Sum(frxDM.F_OriginValue)]"), so that a report of many rows only looks the values up.
// "[[" and "]]" stand for literal brackets; an unclosed "[" is literal text.
class ReportExpression {
public:
    struct Part {
        enum class Kind { Literal, Field, Date, Time, Page, TotalPages, Line, Sum, Count, Unknown };
        Kind kind = Kind::Literal;
        QString text; // Literal: the text
        QString dataSet;
        QString field;
    };

    ReportExpression() = default;
    explicit ReportExpression(const QString &text, const QString &displayFormat = {});

    QString evaluate(const ReportValues &values) const;

    const QList<Part> &parts() const { return m_parts; }
    bool uses(Part::Kind kind) const;
    bool isEmpty() const { return m_parts.isEmpty(); }

private:
    QString valueText(const Part &part, const ReportValues &values) const;

    QList<Part> m_parts;
    QString m_displayFormat;
};

// A value as an object shows it: a number or a date through `displayFormat` ("#,##0.00", "0",
// "yyyy-MM-dd", "yyyy年MM月dd日"), anything else, or with no format, as read.
QString FormatReportValue(const QVariant &value, const QString &displayFormat);

// A value as a number, for formats and sums: numbers, and texts that read as one; nothing for
// anything else (an empty field, a name).
std::optional<double> ReportNumber(const QVariant &value);
