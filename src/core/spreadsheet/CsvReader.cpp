/*
 * Turns a CSV file's bytes into a one-sheet reader. The bytes are decoded as UTF-8 or else
 * GB18030, then SplitCsv splits them into records and fields. CsvFieldValue types each field,
 * TrimToUsedRange trims the rows, and CsvReader keeps them in memory. CsvReader serves the rows
 * only for sheet index 0.
 */
#include "core/spreadsheet/CsvReader.h"

#include "core/spreadsheet/SheetValues.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

std::optional<QString> DecodeUtf8(const QByteArray &content)
{
    // Stateless decoding of the whole content at once means hasError also catches a sequence cut
    // off at the end.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(content);
    if (decoder.hasError())
        return std::nullopt;
    // The byte-order mark is removed only for UTF-8; GB18030 text is kept as decoded.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<QString> DecodeGb18030(const QByteArray &content)
{
    // When this Qt build has no GB18030 codec, the decoder is invalid and the content is refused.
    QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(content);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

class CsvReader final : public SheetReader {
public:
    CsvReader(QString name, QList<SheetRow> rows) : m_name(std::move(name)), m_rows(std::move(rows)) {}

    QStringList sheetNames() const override { return {m_name}; }

    std::optional<QList<SheetRow>> readRows(int index, QString *error) override
    {
        if (index != 0) {
            if (error)
                *error = QCoreApplication::translate("SheetReader", "找不到该工作表。");
            return std::nullopt;
        }
        // Returns the rows decoded when the file was opened; every call gets the same rows.
        return m_rows;
    }

private:
    QString m_name;
    QList<SheetRow> m_rows;
};

} // namespace

QList<QStringList> SplitCsv(QStringView text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    // fieldStarted records that the field already has content. A quote opens a quoted section only
    // at a field's start, so a"b keeps its quote as typed.
    bool quoted = false, fieldStarted = false;
    const auto endField = [&] {
        record.append(field);
        field.clear();
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        records.append(record);
        record.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote and a single one closes the
            // section. Text after the closing quote joins the same field, so "ab"c gives abc.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one break, and a lone CR or LF also ends a record. A blank line
            // therefore gives a record with one empty field.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // A last record without a closing line break is kept, and a trailing break adds no empty
    // record.
    if (fieldStarted || !field.isEmpty() || !record.isEmpty())
        endRecord();
    return records;
}

QVariant CsvFieldValue(const QString &field)
{
    if (field.isEmpty())
        return {};
    // An optional minus, up to 15 integer digits without a leading zero (0 itself allowed) and
    // optional decimals. So 123 and -0.5 become numbers, while 0123 and 1234567890123456 stay
    // text.
    static const QRegularExpression number(QStringLiteral(R"(^-?(0|[1-9][0-9]{0,14})(\.[0-9]+)?$)"));
    static const QRegularExpression dateTime(
        QStringLiteral(R"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    if (number.match(field).hasMatch())
        return field.toDouble();
    if (field.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (field.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto match = dateTime.match(field); match.hasMatch()) {
        // The pattern checks only digit counts, so a month of 13 matches but makes an invalid
        // QDate, and the field stays text.
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        if (!date.isValid())
            return field;
        if (match.captured(4).isEmpty())
            return date;
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        // Missing seconds read as 0 and the time is taken as UTC. An impossible time, such as hour
        // 25, keeps the field as text.
        return time.isValid() ? QVariant(QDateTime(date, time, QTimeZone::utc())) : QVariant(field);
    }
    return field;
}

std::unique_ptr<SheetReader> OpenCsvWorkbook(const QString &path, const QByteArray &content, QString *error)
{
    std::optional<QString> text = DecodeUtf8(content);
    if (!text)
        text = DecodeGb18030(content);
    // A NUL character refuses the content even when it decodes.
    if (!text || text->contains(QChar(0)))
        return RefuseWorkbook(error, path, QCoreApplication::translate("SheetReader",
            "既不是Excel工作簿，也不是UTF-8或GB18030编码的CSV文本文件。"));
    QList<SheetRow> rows;
    for (const QStringList &record : SplitCsv(*text)) {
        SheetRow row;
        row.reserve(record.size());
        for (const QString &field : record)
            row.append(CsvFieldValue(field));
        rows.append(row);
    }
    // A false result from TrimToUsedRange is reported as a sheet too large.
    if (!TrimToUsedRange(rows))
        return RefuseWorkbook(error, path, SheetTooLarge());
    // The sheet takes the file name without its last suffix, so archive.tar.csv gives archive.tar.
    return std::make_unique<CsvReader>(QFileInfo(path).completeBaseName(), rows);
}
