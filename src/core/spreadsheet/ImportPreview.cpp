#include "core/spreadsheet/ImportPreview.h"

#include "core/data/NumberLimits.h"
#include "core/schema/Schema.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using Type = Schema::ColumnType;

// Dates as people type them into sheets: 2024-03-05, 2024/3/5, 2024.3.5, 2024年3月5日, each
// perhaps followed by a time of day.
std::optional<QDate> parseDate(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// Numbers as sheets show them: thousands separators and surrounding blanks are allowed.
std::optional<double> parseNumber(const QString &text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<int> parseYesNo(const QString &text) {
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == u"0" || t == u"false" || t == u"否")
        return 0;
    if (t == u"1" || t == u"-1" || t == u"true" || t == u"是")
        return 1;
    return std::nullopt;
}

} // namespace

ImportPreview::ImportPreview(QObject *parent) : QAbstractTableModel(parent) {}

void ImportPreview::reset(const QString &table, const QList<ImportField> &fields) {
    beginResetModel();
    m_table = table;
    m_fields = fields;
    m_types.clear();
    m_widths.clear();
    m_codeColumn = -1;
    m_missingColumns.clear();
    m_rows.clear();
    m_registerCodes.clear();
    const Schema::Table *schema = Schema::findTable(table);
    for (int c = 0; c < m_fields.size(); ++c) {
        Type type = Type::Memo;
        for (const Schema::Column &column : schema ? schema->columns : std::vector<Schema::Column>{})
            if (m_fields[c].field.compare(QLatin1String(column.name), Qt::CaseInsensitive) == 0)
                type = column.type;
        m_types << int(type);
        m_widths << Schema::textWidth(table, m_fields[c].field);
        if (m_fields[c].field.compare(QLatin1String("F_code"), Qt::CaseInsensitive) == 0)
            m_codeColumn = c;
    }
    endResetModel();
    emit checked();
}

void ImportPreview::build(const QStringList &headings, const QList<SheetRow> &sheetRows,
                          const std::function<void(int)> &progress) {
    // Sheet columns are found by heading as the workbook provider found them: letter case
    // ignored, the first of equal headings.
    QList<int> sources;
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
    beginResetModel();
    m_rows.clear();
    if (anyFed) {
        for (int r = 1; r < sheetRows.size(); ++r) {
            Row row;
            row.sheetRow = r + 1;
            for (int c = 0; c < m_fields.size(); ++c) {
                const int source = sources[c];
                const QVariant value = source >= 0 && source < sheetRows[r].size()
                                           ? sheetRows[r][source]
                                           : QVariant();
                row.cells << cellText(value);
                row.problems << checkCell(c, row.cells.last());
            }
            m_rows << row;
            if (progress)
                progress(r);
        }
    }
    endResetModel();
    QStringList codes;
    if (m_codeColumn >= 0)
        for (const Row &row : std::as_const(m_rows))
            codes << row.cells[m_codeColumn].trimmed();
    recheckCodes(codes);
}

QString ImportPreview::cellText(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale::c().toString(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.toString(moment.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                            : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return value.toString();
    }
}

QString ImportPreview::checkCell(int column, const QString &text) const {
    const QString trimmed = text.trimmed();
    switch (Type(m_types[column])) {
    case Type::Text:
        if (text.size() > m_widths[column])
            return tr("太长，最多 %1 个字").arg(m_widths[column]);
        return {};
    case Type::Date:
        if (!trimmed.isEmpty() && !parseDate(trimmed))
            return tr("不是日期（年-月-日）");
        return {};
    case Type::Float:
    case Type::Integer:
    case Type::AutoId: {
        if (trimmed.isEmpty())
            return {};
        const std::optional<double> number = parseNumber(trimmed);
        if (!number)
            return tr("不是数字");
        if (Type(m_types[column]) != Type::Float && std::floor(*number) != *number)
            return tr("不是整数");
        if (auto problem = NumberProblem(*number, m_fields[column].caption, NumberSign::Any))
            return *problem;
        return {};
    }
    case Type::YesNo:
        return parseYesNo(text) ? QString() : tr("只能是“是”或“否”");
    case Type::Memo:
        return {};
    }
    return {};
}

QVariant ImportPreview::storedValue(int column, const QString &text) const {
    const QString trimmed = text.trimmed();
    switch (Type(m_types[column])) {
    case Type::Text:
    case Type::Memo:
        return text.isNull() ? QStringLiteral("") : text;
    case Type::Date:
        if (trimmed.isEmpty())
            return QString::fromLatin1(Schema::NoDate);
        return parseDate(trimmed).value_or(QDate()).toString(QStringLiteral("yyyy-MM-dd"));
    case Type::Float:
        return parseNumber(trimmed).value_or(0);
    case Type::Integer:
    case Type::AutoId:
        return qint64(parseNumber(trimmed).value_or(0));
    case Type::YesNo:
        return parseYesNo(text).value_or(0);
    }
    return text;
}

bool ImportPreview::setText(int row, int column, const QString &text) {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return false;
    m_rows[row].cells[column] = text;
    m_rows[row].problems[column] = checkCell(column, text);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    if (column == m_codeColumn)
        recheckCodes({text.trimmed()});
    else
        emit checked();
    return true;
}

void ImportPreview::fill(const QList<int> &rows, int column, const QString &text) {
    if (column < 0 || column >= m_fields.size())
        return;
    const QString problem = checkCell(column, text);
    for (int row : rows) {
        if (row < 0 || row >= m_rows.size())
            continue;
        m_rows[row].cells[column] = text;
        m_rows[row].problems[column] = problem;
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, column), index(m_rows.size() - 1, column));
    if (column == m_codeColumn)
        recheckCodes({text.trimmed()});
    else
        emit checked();
}

void ImportPreview::removeRowsAt(QList<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= m_rows.size())
            continue;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }
    recheckCodes({});
}

// Asks the register only about codes it has not been asked about, then marks every row again
// against the register and the rest of the sheet.
void ImportPreview::recheckCodes(const QStringList &newCodes) {
    if (m_codeColumn >= 0) {
        QStringList unknown;
        for (const QString &code : newCodes)
            if (!code.isEmpty())
                unknown << code;
        if (m_lookup && !unknown.isEmpty())
            m_registerCodes.unite(m_lookup(unknown));
        QHash<QString, int> inSheet;
        for (const Row &row : std::as_const(m_rows))
            ++inSheet[row.cells[m_codeColumn].trimmed().toLower()];
        for (int r = 0; r < m_rows.size(); ++r) {
            const QString code = m_rows[r].cells[m_codeColumn].trimmed().toLower();
            CodeMark mark = CodeMark::None;
            if (code.isEmpty())
                mark = CodeMark::Empty;
            else if (m_registerCodes.contains(code))
                mark = CodeMark::InRegister;
            else if (inSheet.value(code) > 1)
                mark = CodeMark::RepeatedInSheet;
            if (mark != m_rows[r].mark) {
                m_rows[r].mark = mark;
                emit dataChanged(index(r, 0), index(r, columnCount() - 1));
                emit headerDataChanged(Qt::Vertical, r, r);
            }
        }
    }
    emit checked();
}

QList<ImportProblem> ImportPreview::problems() const {
    QList<ImportProblem> found;
    for (const QString &missing : m_missingColumns)
        found << ImportProblem{-1, -1, 1, missing, QString(), tr("工作表中没有这一列")};
    for (int r = 0; r < m_rows.size(); ++r)
        for (int c = 0; c < m_fields.size(); ++c)
            if (!m_rows[r].problems[c].isEmpty())
                found << ImportProblem{r, c, m_rows[r].sheetRow, columnLabel(c), m_rows[r].cells[c],
                                       m_rows[r].problems[c]};
    return found;
}

bool ImportPreview::hasProblems() const {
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

QVariantList ImportPreview::boundValues(int row) const {
    QVariantList values;
    for (int c = 0; c < m_fields.size(); ++c)
        values << storedValue(c, m_rows[row].cells[c]);
    return values;
}

bool ImportPreview::isGiven(int row, int column) const {
    return !m_fields[column].sheetColumn.isEmpty() || !m_rows[row].cells[column].isEmpty();
}

int ImportPreview::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImportPreview::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant ImportPreview::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_fields.size())
        return {};
    const Row &row = m_rows[index.row()];
    const QString &problem = row.problems[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.cells[index.column()];
    case Qt::ToolTipRole:
        return problem.isEmpty() ? markText(row.mark) : problem;
    case Qt::BackgroundRole:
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
    return setText(index.row(), index.column(), value.toString());
}

Qt::ItemFlags ImportPreview::flags(const QModelIndex &index) const {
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
    if (role == Qt::DisplayRole)
        return mark == CodeMark::None ? QString::number(m_rows[section].sheetRow)
                                      : QStringLiteral("%1 !").arg(m_rows[section].sheetRow);
    if (role == Qt::ToolTipRole)
        return markText(mark);
    return {};
}
