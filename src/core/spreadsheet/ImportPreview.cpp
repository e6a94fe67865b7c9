/*
 * Turns the cells of a sheet into the preview's editable text table and checks each cell against
 * the type of the field it feeds. reset picks one FieldKind per column from the schema. build
 * reads the sheet rows into text and checks every cell, and setText, fill and removeRowsAt keep
 * those checks current as the user edits. Problems are stored per cell, and a row only gets a
 * problem list once it has a problem. After any change, recheckCodes marks every row again, asking
 * the code lookup about the new codes and keeping its answers in m_registerCodes, and boundValues
 * later turns each text into its written value with the same parsers the checks used.
 */
#include "core/spreadsheet/ImportPreview.h"

#include "core/data/NumberLimits.h"
#include "core/schema/Schema.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

using Type = Schema::ColumnType;

// Only '0' to '9', so the subtraction of u'0' below always yields 0 to 9.
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The ASCII digits from `at`, at least one and at most `most`, followed by no further digit; -1
// otherwise.
int asciiNumberAt(QStringView text, qsizetype &at, int most) {
    // Example: "2024-03" from 0 with most 4 gives 2024 and leaves `at` at 4, on the '-'; "20245"
    // gives -1 at the fifth digit, with `at` left at 4.
    int value = 0;
    int digits = 0;
    while (at < text.size() && isAsciiDigit(text[at])) {
        if (++digits > most)
            return -1;
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    return digits > 0 ? value : -1;
}

// The blanks a date may have between its parts: ASCII ones (a wide blank only around it).
bool isAsciiSpace(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// Moves `at` past ASCII blanks only; a caller sees whether any were skipped by comparing `at`
// before and after.
void skipSpaces(QStringView text, qsizetype &at) {
    while (at < text.size() && isAsciiSpace(text[at]))
        ++at;
}

// "h:mm" or "h:mm:ss" (one or two digits for the hour) from `at` to the end.
bool isTimeOfDay(QStringView text, qsizetype at) {
    // Reads between `least` and `most` digits from the shared `at`; stopping at `most` means
    // "123:45" reads "12" and then fails on the '3' where a colon is expected.
    const auto digits = [&](int least, int most) {
        int count = 0;
        while (at < text.size() && isAsciiDigit(text[at]) && count < most) {
            ++at;
            ++count;
        }
        return count >= least;
    };
    // Consumes one character whether or not it is a colon, so a failed call leaves `at` moved;
    // each caller returns false right after.
    const auto colon = [&] { return at < text.size() && text[at++] == u':'; };
    // Example: "9:05" passes with no seconds, "9:5" fails because minutes need exactly two digits,
    // and "9:05:07" passes through the second branch below.
    if (!digits(1, 2) || !colon() || !digits(2, 2))
        return false;
    return at == text.size() || (colon() && digits(2, 2) && at == text.size());
}

// What may follow the day: blanks, perhaps "日", then nothing or a time of day after a blank
// or a "T".
bool isDateEnding(QStringView text, qsizetype at) {
    // Example: after "2024-03-05 10:30", skipSpaces eats the blank, so the time starts at `at`
    // with the blank just behind it; after "2024-03-05T10:30" nothing is skipped and the 'T'
    // branch reads the time from at + 1.
    const qsizetype blanksFrom = at;
    skipSpaces(text, at);
    if (at == text.size())
        return true;
    // The last blank may itself be the one before the time.
    if (at > blanksFrom && text[at - 1] == u' ' && isTimeOfDay(text, at))
        return true;
    // `++at` runs only for a '日', so the last line then looks at the character after it, as the
    // blank in "5日 10:30"; for any other character it looks at that character itself.
    if (text[at] == u'日' && ++at == text.size())
        return true;
    return (text[at] == u' ' || text[at] == u'T') && isTimeOfDay(text, at + 1);
}

bool isDateSeparator(QChar c, char16_t word) {
    return c == u'-' || c == u'/' || c == u'.' || c == word;
}

// Dates as people type them into sheets: 2024-03-05, 2024/3/5, 2024.3.5, 2024年3月5日, each
// perhaps followed by a time of day. Read by hand rather than by a pattern: a sheet of dates has
// tens of thousands of them.
std::optional<QDate> parseDate(QStringView text) {
    // Example: "2024年3月5日" reads year 2024, '年', month 3, '月', day 5, and isDateEnding then
    // accepts the '日'. Blanks are allowed on both sides of each separator.
    text = text.trimmed();
    qsizetype at = 0;
    const int year = asciiNumberAt(text, at, 4);
    // The year must be exactly four digits from the first character: "24-3-5" fails on `at`, and
    // "02024-3-5" fails because five digits give -1.
    if (year < 0 || at != 4)
        return std::nullopt;
    skipSpaces(text, at);
    // The separators need not match each other: "2024年3-5" is read just as "2024-3-5" is.
    if (at >= text.size() || !isDateSeparator(text[at++], u'年'))
        return std::nullopt;
    skipSpaces(text, at);
    const int month = asciiNumberAt(text, at, 2);
    skipSpaces(text, at);
    if (month < 0 || at >= text.size() || !isDateSeparator(text[at++], u'月'))
        return std::nullopt;
    skipSpaces(text, at);
    const int day = asciiNumberAt(text, at, 2);
    if (day < 0 || !isDateEnding(text, at))
        return std::nullopt;
    // QDate rejects days the month lacks, so "2023-02-30" has the right shape and still gives
    // nothing.
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// yyyy-MM-dd, written directly: QDate::toString with a format goes through the locale.
QString isoDate(QDate date) {
    // Outside years 1 to 9999 the fixed four-digit layout does not fit, so Qt's formatter handles
    // those.
    const int year = date.year();
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Prefilled with '-', so only digits are written and the separators at positions 4 and 7 are
    // already in place.
    QString text(10, u'-');
    QChar *at = text.data();
    // Writes `digits` digits right to left, zero-padded, then steps over the next '-': year 2024
    // fills positions 0 to 3 and moves `at` to 5, and month 3 then writes "03" at 5 and 6.
    const auto put = [&at](int value, int digits) {
        for (int d = digits - 1; d >= 0; --d, value /= 10)
            at[d] = QChar(u'0' + value % 10);
        at += digits + 1;
    };
    put(year, 4);
    put(date.month(), 2);
    put(date.day(), 2);
    return text;
}

// Numbers as sheets show them: thousands separators and surrounding blanks are allowed. Plain
// decimals, by far the most frequent, are read without a locale (to the same nearest double).
std::optional<double> parseNumber(QStringView text) {
    // The fast path keeps ASCII digits, at most one point and a leading minus in `plain`, drops
    // commas, and gives up on anything else. Example: " 1,234.5 " becomes "1234.5" for from_chars;
    // "1.2.3" fails at the second point because std::exchange returns the earlier true; "1-2"
    // fails at the minus.
    text = text.trimmed();
    char plain[64];
    int length = 0;
    bool simple = !text.isEmpty();
    bool point = false;
    for (qsizetype i = 0; i < text.size() && simple; ++i) {
        const QChar c = text[i];
        if (c == u',')
            continue;
        // Text longer than the buffer, or with a non-ASCII character such as a full-width digit,
        // is left to the locale path.
        if (length == int(sizeof plain) || c.unicode() > 127)
            simple = false;
        else if (c == u'.')
            simple = !std::exchange(point, true);
        else
            simple = isAsciiDigit(c) || (c == u'-' && length == 0);
        if (simple)
            plain[length++] = char(c.unicode());
    }
    // Digits on both sides of the point: "5." and ".5" are left to the locale.
    const auto isDigitAt = [&](int i) { return i < length && plain[i] >= '0' && plain[i] <= '9'; };
    // Example: "5." fails the last-digit test and "-.5" fails the first-digit test, so both go on
    // to the locale.
    simple = simple && length > 0 && isDigitAt(length - 1) && isDigitAt(plain[0] == '-' ? 1 : 0);
    if (simple) {
        double value = 0;
        const auto [end, error] = std::from_chars(plain, plain + length, value);
        if (error == std::errc() && end == plain + length)
            return value;
    }
    // Whatever the fast path refused is read by the C locale, so the decimal point is always '.',
    // whatever the user's locale; commas are dropped here as well.
    QString withoutSeparators = text.toString();
    withoutSeparators.remove(QLatin1Char(','));
    bool ok = false;
    const double value = QLocale::c().toDouble(withoutSeparators, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Lower-cased after trimming, so the "TRUE" and "FALSE" that cellText writes for boolean cells
// read back as 1 and 0; an empty cell means no, and "-1" means yes.
std::optional<int> parseYesNo(const QString &text) {
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == u"0" || t == u"false" || t == u"否")
        return 0;
    if (t == u"1" || t == u"-1" || t == u"true" || t == u"是")
        return 1;
    return std::nullopt;
}

// Returned by reference for any cell of a row that has no problem list, so problemAt needs no
// temporary.
const QString NoProblem;

} // namespace

// What one kind of field makes of a cell's text: why it cannot take it (empty when it can) and
// the value written. Chosen once per column, so a cell is never looked at by its field's name.
struct ImportPreview::FieldKind {
    // Both are plain function pointers to the functions below; kindOf hands out one shared
    // instance per type.
    QString (*problem)(const ImportPreview::ColumnRule &rule, const QString &text);
    QVariant (*stored)(const QString &text);
};

namespace {

using Rule = ImportPreview::ColumnRule;

// The width is counted in UTF-16 code units, so a character outside the Basic Multilingual Plane
// counts as two.
QString textProblem(const Rule &rule, const QString &text) {
    if (text.size() > rule.width)
        return ImportPreview::tr("太长，最多 %1 个字").arg(rule.width);
    return {};
}

// A null QString, as an unfed cell gives, becomes an empty text, so the bound value is never NULL.
QVariant textStored(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

QString dateProblem(const Rule &, const QString &text) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (!trimmed.isEmpty() && !parseDate(trimmed))
        return ImportPreview::tr("不是日期（年-月-日）");
    return {};
}

// An empty cell stores Schema::NoDate as text; any other cell has already passed dateProblem, so
// the parse succeeds here.
QVariant dateStored(const QString &text) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return QString::fromLatin1(Schema::NoDate);
    const std::optional<QDate> date = parseDate(trimmed);
    // A cell that reads yyyy-MM-dd already, as the preview writes a sheet's dates, is its own
    // value.
    const auto isoShaped = [&text] {
        if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
            return false;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (!isAsciiDigit(text[i]))
                return false;
        return true;
    };
    // Example: "2024-03-05" is returned as it stands, while "2024/3/5" or "2024-03-05 10:30" are
    // rewritten by isoDate to "2024-03-05", dropping the time.
    if (date && isoShaped())
        return text;
    return isoDate(date.value_or(QDate()));
}

// An empty cell has no problem and is stored as 0. A whole-number field rejects any fraction
// ("3.0" passes, "3.5" does not), and NumberProblem, given the field's caption, then has the last
// word.
QString numberProblem(const Rule &rule, const QString &text, bool whole) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return {};
    const std::optional<double> number = parseNumber(trimmed);
    if (!number)
        return ImportPreview::tr("不是数字");
    if (whole && std::floor(*number) != *number)
        return ImportPreview::tr("不是整数");
    if (auto problem = NumberProblem(*number, rule.caption, NumberSign::Any))
        return *problem;
    return {};
}

QString fractionProblem(const Rule &rule, const QString &text) {
    return numberProblem(rule, text, false);
}

QString wholeNumberProblem(const Rule &rule, const QString &text) {
    return numberProblem(rule, text, true);
}

// Called only for cells that passed the check, so value_or(0) matters only for empty cells.
QVariant fractionStored(const QString &text) { return parseNumber(text).value_or(0); }

QVariant wholeNumberStored(const QString &text) {
    // An empty cell gives 0; the check has already made sure the number has no fraction.
    return qint64(parseNumber(text).value_or(0));
}

// A text parseYesNo does not know, such as "y", is reported as a problem instead of being taken as
// no.
QString yesNoProblem(const Rule &, const QString &text) {
    return parseYesNo(text) ? QString() : ImportPreview::tr("只能是“是”或“否”");
}

QVariant yesNoStored(const QString &text) { return parseYesNo(text).value_or(0); }

QString memoProblem(const Rule &, const QString &) { return {}; }

// The statics live for the whole program, so the pointers kept in ColumnRule stay valid; Memo, and
// any value the switch does not list, gets the kind that takes every text unchecked.
const ImportPreview::FieldKind *kindOf(Type type) {
    static const ImportPreview::FieldKind text{textProblem, textStored};
    static const ImportPreview::FieldKind memo{memoProblem, textStored};
    static const ImportPreview::FieldKind date{dateProblem, dateStored};
    static const ImportPreview::FieldKind fraction{fractionProblem, fractionStored};
    static const ImportPreview::FieldKind whole{wholeNumberProblem, wholeNumberStored};
    static const ImportPreview::FieldKind yesNo{yesNoProblem, yesNoStored};
    switch (type) {
    case Type::Text:
        return &text;
    case Type::Date:
        return &date;
    case Type::Float:
        return &fraction;
    case Type::Integer:
    case Type::AutoId:
        return &whole;
    case Type::YesNo:
        return &yesNo;
    case Type::Memo:
        break;
    }
    return &memo;
}

} // namespace

ImportPreview::ImportPreview(QObject *parent) : QAbstractTableModel(parent) {}

void ImportPreview::reset(const QString &table, const QList<ImportField> &fields) {
    // One model reset covers both the new columns and the emptied rows; the cached register
    // answers are dropped because they belong to the previous table.
    beginResetModel();
    m_table = table;
    m_fields = fields;
    m_rules.clear();
    m_codeColumn = -1;
    m_missingColumns.clear();
    m_rows.clear();
    m_registerCodes.clear();
    // With no schema entry for the table, every column falls back to Memo and accepts any text.
    const Schema::Table *schema = Schema::findTable(table);
    for (int c = 0; c < m_fields.size(); ++c) {
        Type type = Type::Memo;
        // Field names match schema columns regardless of letter case; if several match, the last
        // one wins, and a field with no match stays Memo.
        for (const Schema::Column &column : schema ? schema->columns : std::vector<Schema::Column>{})
            if (m_fields[c].field.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
                type = column.type;
        m_rules << ColumnRule{kindOf(type), Schema::textWidth(table, m_fields[c].field),
                              m_fields[c].caption};
        // recheckCodes marks rows by this column; while it is -1, no row is ever marked.
        if (m_fields[c].field.compare(QLatin1String("F_code"), Qt::CaseInsensitive) == 0)
            m_codeColumn = c;
    }
    endResetModel();
    // Tells listeners that problems and marks are now empty, since there are no rows.
    emit checked();
}

void ImportPreview::build(const QStringList &headings, const QList<SheetRow> &sheetRows,
                          const std::function<void(int)> &progress) {
    // Sheet columns are found by heading as the workbook provider found them: letter case
    // ignored, the first of equal headings.
    QList<int> sources;
    // A field whose heading the sheet lacks still counts as fed: it is recorded as missing, and
    // its cells read empty.
    bool anyFed = false;
    for (const ImportField &field : m_fields) {
        int source = -1;
        if (!field.sheetColumn.isEmpty()) {
            for (int h = 0; h < headings.size() && source < 0; ++h)
                if (headings[h].compare(field.sheetColumn, Qt::CaseInsensitive) == 0)
                    source = h;
            if (source < 0)
                m_missingColumns << field.sheetColumn;
            anyFed = true;
        }
        sources << source;
    }
    // The reset starts only once the sources are known; rows are rebuilt from scratch, so earlier
    // edits to the rows are lost.
    beginResetModel();
    m_rows.clear();
    const QVariant noCell;
    if (anyFed) {
        m_rows.reserve(sheetRows.size() - 1);
        // Row 0 of sheetRows is the heading; data row r is sheet row r + 1, because the heading is
        // sheet row 1.
        for (int r = 1; r < sheetRows.size(); ++r) {
            const SheetRow &cells = sheetRows[r];
            Row row;
            row.sheetRow = r + 1;
            row.cells.reserve(m_fields.size());
            for (int c = 0; c < m_fields.size(); ++c) {
                const int source = sources[c];
                // A row shorter than the heading, or an unfed field, gets the null QVariant, which
                // cellText turns into an empty text.
                row.cells << cellText(source >= 0 && source < cells.size() ? cells[source] : noCell);
                setProblem(row, c, checkCell(c, row.cells.last()));
            }
            m_rows << std::move(row);
            if (progress)
                progress(r);
        }
    }
    endResetModel();
    // Every code of the new rows goes to recheckCodes, so the lookup is asked about all of them in
    // one call.
    QStringList codes;
    if (m_codeColumn >= 0) {
        codes.reserve(m_rows.size());
        for (const Row &row : std::as_const(m_rows))
            codes << row.cells[m_codeColumn].trimmed();
    }
    recheckCodes(codes);
}

QString ImportPreview::cellText(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Double:
    case QMetaType::Float: {
        // Whole numbers, most of a sheet's, as integers: the same digits without the shortest
        // round-trip search. Beyond 15 digits the general form decides.
        const double number = value.toDouble();
        // Example: 42.0 becomes "42" and -7.0 becomes "-7"; 3.5 fails the trunc test and is
        // written with 15 significant digits by the C locale, so as "3.5" and never with a decimal
        // comma.
        if (std::fabs(number) < 1e15 && std::trunc(number) == number)
            return QString::number(qint64(number));
        return QLocale::c().toString(number, 'g', 15);
    }
    case QMetaType::QDate:
        return isoDate(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A date-time at midnight reads as a plain date, so such cells still match the isoShaped
        // test in dateStored.
        return moment.time() == QTime(0, 0)
                   ? isoDate(moment.date())
                   : moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        // Upper-case words, which parseYesNo reads back after lower-casing.
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        // Any other type uses QVariant's own conversion to text.
        return value.toString();
    }
}

QString ImportPreview::checkCell(int column, const QString &text) const {
    const ColumnRule &rule = m_rules[column];
    // Dispatches to the FieldKind that reset chose for this column; no field name is looked at per
    // cell.
    return rule.kind->problem(rule, text);
}

const QString &ImportPreview::problemAt(const Row &row, int column) {
    return row.problems.isEmpty() ? NoProblem : row.problems[column];
}

void ImportPreview::setProblem(Row &row, int column, QString problem) const {
    // A fine cell in a row without a list changes nothing, so a row with no problems never
    // allocates one. Once allocated, the list stays sized to every field even after all its
    // problems are cleared, and problemAt and hasProblems both handle that.
    if (problem.isEmpty() && row.problems.isEmpty())
        return;
    if (row.problems.isEmpty())
        row.problems.resize(m_fields.size());
    row.problems[column] = std::move(problem);
}

bool ImportPreview::setText(int row, int column, const QString &text) {
    // An index out of range returns false, and setData passes that on to the view.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return false;
    m_rows[row].cells[column] = text;
    setProblem(m_rows[row], column, checkCell(column, text));
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    // An edited code is the only one sent to the lookup, but every row is marked again, since the
    // change can start or end a repeat in another row.
    if (column == m_codeColumn)
        recheckCodes({text.trimmed()});
    else
        emit checked();
    return true;
}

void ImportPreview::fill(const QList<int> &rows, int column, const QString &text) {
    if (column < 0 || column >= m_fields.size())
        return;
    // Checked once for every row, since each of them gets the same text.
    const QString problem = checkCell(column, text);
    for (int row : rows) {
        if (row < 0 || row >= m_rows.size())
            continue;
        m_rows[row].cells[column] = text;
        setProblem(m_rows[row], column, problem);
    }
    // Announces the whole column rather than working out the span that `rows` covers.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, column), index(m_rows.size() - 1, column));
    // Only one code to look up however many rows got it; when more than one row was filled, the
    // repeat count marks each of them RepeatedInSheet unless the register holds the code.
    if (column == m_codeColumn)
        recheckCodes({text.trimmed()});
    else
        emit checked();
}

void ImportPreview::removeRowsAt(QList<int> rows) {
    // Removing from the highest index down keeps the lower indices valid, and std::unique needs
    // the sort to put duplicates side by side. Example: {2, 5, 2} becomes {5, 2}, and row 5 is
    // removed before row 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= m_rows.size())
            continue;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    // There are no new codes to look up, but a removal can end a repeat, so every row is marked
    // again.
    recheckCodes({});
}

// Asks the register only about codes it has not been asked about, then marks every row again
// against the register and the rest of the sheet.
void ImportPreview::recheckCodes(const QStringList &newCodes) {
    // With no code column, nothing is looked up or marked, but checked is still emitted.
    if (m_codeColumn >= 0) {
        QStringList unknown;
        for (const QString &code : newCodes)
            if (!code.isEmpty())
                unknown << code;
        // Answers are merged into the cache, which only reset clears; without a lookup, no code is
        // ever InRegister.
        if (m_lookup && !unknown.isEmpty())
            m_registerCodes.unite(m_lookup(unknown));
        QStringList keys;
        keys.reserve(m_rows.size());
        QHash<QString, int> inSheet;
        inSheet.reserve(m_rows.size());
        for (const Row &row : std::as_const(m_rows)) {
            // Keys are trimmed and lower-cased, so "A1 " and "a1" count as one code in the sheet
            // and match the register's lower-cased answers.
            keys << row.cells[m_codeColumn].trimmed().toLower();
            ++inSheet[keys.last()];
        }
        // One signal for the span of rows whose mark changed, not two for each.
        int firstChanged = -1;
        int lastChanged = -1;
        for (int r = 0; r < m_rows.size(); ++r) {
            const QString &code = keys[r];
            CodeMark mark = CodeMark::None;
            // The first test that holds decides: an empty code is Empty even if several rows share
            // it, and a code the register holds is InRegister before any repeat is counted.
            if (code.isEmpty())
                mark = CodeMark::Empty;
            else if (m_registerCodes.contains(code))
                mark = CodeMark::InRegister;
            else if (inSheet.value(code) > 1)
                mark = CodeMark::RepeatedInSheet;
            if (mark != m_rows[r].mark) {
                m_rows[r].mark = mark;
                if (firstChanged < 0)
                    firstChanged = r;
                lastChanged = r;
            }
        }
        if (firstChanged >= 0) {
            // The span can include rows whose mark did not change; the vertical header is
            // announced too, because it shows the '!' mark.
            emit dataChanged(index(firstChanged, 0), index(lastChanged, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, firstChanged, lastChanged);
        }
    }
    emit checked();
}

QList<ImportProblem> ImportPreview::problems() const {
    QList<ImportProblem> found;
    // Missing columns come first, at sheet row 1 (the heading), with no preview row or column and
    // an empty value.
    for (const QString &missing : m_missingColumns)
        found << ImportProblem{-1, -1, 1, missing, QString(), tr("工作表中没有这一列")};
    // A row without a problem list has size 0 and is skipped.
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_rows[r].problems.size(); ++c)
            if (!m_rows[r].problems[c].isEmpty())
                found << ImportProblem{r, c, m_rows[r].sheetRow, columnLabel(c), m_rows[r].cells[c],
                                       m_rows[r].problems[c]};
    return found;
}

bool ImportPreview::hasProblems() const {
    // True exactly when problems() would return a non-empty list, without building that list.
    if (!m_missingColumns.isEmpty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row &row) {
        return std::any_of(row.problems.begin(), row.problems.end(),
                           [](const QString &problem) { return !problem.isEmpty(); });
    });
}

// A problem is named by the sheet column the value came from; a field the sheet does not feed
// (filled in the preview) by its caption.
QString ImportPreview::columnLabel(int column) const {
    return m_fields[column].sheetColumn.isEmpty() ? m_fields[column].caption
                                                  : m_fields[column].sheetColumn;
}

QString ImportPreview::markText(CodeMark mark) {
    switch (mark) {
    case CodeMark::Empty:
        return tr("编号为空");
    case CodeMark::InRegister:
        return tr("编号已在设备资料中");
    case CodeMark::RepeatedInSheet:
        return tr("编号在表中重复");
    case CodeMark::None:
        break;
    }
    return {};
}

// Values follow the order of m_fields, which is also the order of fields() and of the preview's
// columns.
QVariantList ImportPreview::boundValues(int row) const {
    QVariantList values;
    values.reserve(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c)
        values << m_rules[c].kind->stored(m_rows[row].cells[c]);
    return values;
}

bool ImportPreview::isGiven(int row, int column) const {
    // A fed field counts even when its cell is empty, so an update writes that empty value over
    // the item's own; an unfed field counts only where the user typed something into this row.
    return !m_fields[column].sheetColumn.isEmpty() || !m_rows[row].cells[column].isEmpty();
}

int ImportPreview::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImportPreview::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant ImportPreview::data(const QModelIndex &index, int role) const {
    // An index outside the current rows or columns gives an empty QVariant.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return {};
    const Row &row = m_rows[index.row()];
    const QString &problem = problemAt(row, index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.cells[index.column()];
    case Qt::ToolTipRole:
        // A cell's own problem takes the place of the row's code mark in its tooltip; every other
        // cell of a marked row shows the mark.
        return problem.isEmpty() ? markText(row.mark) : problem;
    case Qt::BackgroundRole:
        // Red for a value that cannot be stored, yellow for the other cells of a marked row.
        if (!problem.isEmpty())
            return QColor(255, 190, 190);
        if (row.mark != CodeMark::None)
            return QColor(255, 240, 170);
        return {};
    default:
        return {};
    }
}

bool ImportPreview::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // Only edits are accepted, as text, so each one is checked by setText like any typed value.
    return setText(index.row(), index.column(), value.toString());
}

Qt::ItemFlags ImportPreview::flags(const QModelIndex &index) const {
    // Every cell is editable, including those of unfed fields, which is how the user fills them.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant ImportPreview::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_fields.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_fields[section].caption;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (section < 0 || section >= m_rows.size())
        return {};
    // The indicator column shows the sheet's row number, and a mark where the code needs a look.
    const CodeMark mark = m_rows[section].mark;
    // Example: sheet row 7 with a marked code shows "7 !", and an unmarked one shows just "7".
    if (role == Qt::DisplayRole)
        return mark == CodeMark::None ? QString::number(m_rows[section].sheetRow)
                                      : QStringLiteral("%1 !").arg(m_rows[section].sheetRow);
    if (role == Qt::ToolTipRole)
        return markText(mark);
    return {};
}
