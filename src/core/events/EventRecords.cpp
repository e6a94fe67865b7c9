/*
 * Builds the SQL text and bound values for the repair, transfer and acceptance windows from one
 * constant table per kind, which statementsOf picks by EventKind. Both listStatement and
 * statisticsStatement start from "select * from <table> where (1=1) " and append "and …" clauses,
 * so each condition can be added or skipped on its own. Captions are only marked for translation
 * in the table and are translated when read. Indexes coming from the windows are range-checked
 * before use. Ordering is supplied separately by listOrder and statisticsOrder.
 */
#include "core/events/EventRecords.h"

#include "core/data/Database.h"

#include <QCoreApplication>

namespace EventRecords {

namespace {

constexpr TextMatch Starts = TextMatch::BeginsWith;
constexpr TextMatch Anywhere = TextMatch::Contains;
using F = StatisticsField;

// One entry of a list window's search-type box: the caption shown, the column the search text is
// matched against, and whether the text must begin the value or may appear anywhere in it.
struct SearchType {
    const char *caption;
    const char *column;
    TextMatch match;
};

// One entry of a list window's list-type box. category names the dictionary whose names are
// offered through Database::PickListSql; column is compared for equality with the chosen name.
struct ListType {
    const char *caption;
    const char *category;
    const char *column;
};

// What differs between the three kinds of record, as far as statements go.
struct KindStatements {
    const char *table;
    const char *dateColumn;
    std::vector<SearchType> searchTypes;
    std::vector<ListType> listTypes;
    std::vector<StatisticsField> statistics;
    // Columns the statistics are ordered by, in order of precedence.
    std::vector<const char *> statisticsOrder;
};

// Both macros leave the literal unchanged and only mark it for translation. CAPTION text is
// translated later by translated() in the same "EventRecords" context, so the two contexts must
// stay equal.
#define CAPTION(text) QT_TRANSLATE_NOOP("EventRecords", text)
#define LABEL(text) QT_TRANSLATE_NOOP("EventStatisticsWindow", text)

// The table is a function-local static built on the first call. It is indexed by the enum's
// integer value, so its entries must stay in EventKind order, and kind must be one of the three
// kinds.
const KindStatements &statementsOf(EventKind kind) {
    // In the order of EventKind.
    static const KindStatements kinds[] = {{
        "t_wxREC",
        "F_WXdate",
        {{CAPTION("设备编号"), "F_SETcode", Anywhere},
         {CAPTION("设备名称"), "F_SETname", Anywhere},
         {CAPTION("故障描述"), "F_memo1", Anywhere},
         {CAPTION("维修描述"), "F_memo2", Anywhere},
         {CAPTION("备    注"), "F_memo3", Anywhere}},
        {{CAPTION("维修类型"), "wxtype", "F_wxtype"},
         {CAPTION("维修厂商"), "wxfactory", "F_wxFactory"},
         {CAPTION("申请人员"), "stemp", "F_STemp"},
         {CAPTION("批准人员"), "pzemp", "F_PZemp"},
         {CAPTION("维修状态"), "usestatus", "F_WXstatus"}},
        {{"dtpFromDate", LABEL("维修日期："), "F_WXdate", F::FromDate, Starts, ""},
         {"dtpToDate", LABEL("至"), "F_WXdate", F::ToDate, Starts, ""},
         {"dtpFromDate1", LABEL("修复日期："), "F_XFdate", F::FromDate, Starts, ""},
         {"dtpToDate1", LABEL("至"), "F_XFdate", F::ToDate, Starts, ""},
         {"cbbWXtype", LABEL("维修类型："), "F_WXtype", F::Dictionary, Starts, "wxtype"},
         {"cbbWXstatus", LABEL("维修状态："), "F_WXstatus", F::Dictionary, Starts, "usestatus"},
         {"edtSETname", LABEL("设备名称："), "F_SETname", F::Text, Anywhere, ""},
         {"cbbSTemp", LABEL("申请人员："), "F_STemp", F::Dictionary, Starts, "stemp"},
         {"cbbWXfactory", LABEL("维修厂商："), "F_WXfactory", F::Dictionary, Starts, "wxfactory"},
         {"cbbPZemp", LABEL("批准人员："), "F_PZemp", F::Dictionary, Starts, "pzemp"},
         {"edtMemo1", LABEL("故障描述："), "F_memo1", F::Text, Anywhere, ""},
         {"edtMemo2", LABEL("维修描述："), "F_memo2", F::Text, Anywhere, ""}},
        {"F_WXdate", "F_XFdate"},
    }, {
        "t_dbREC",
        "F_DBdate",
        {{CAPTION("设备编号"), "F_SETcode", Starts},
         {CAPTION("设备名称"), "F_SETname", Anywhere},
         {CAPTION("调拨原因"), "F_memo1", Anywhere},
         {CAPTION("原使用部门"), "F_OLDdept", Anywhere},
         {CAPTION("原安装地点"), "F_OLDaddress", Anywhere},
         {CAPTION("现使用部门"), "F_NewDept", Anywhere},
         {CAPTION("现安装地点"), "F_NewAddress", Anywhere},
         {CAPTION("备注"), "F_memo2", Anywhere}},
        {{CAPTION("批准人员"), "pzemp", "F_PZemp"},
         {CAPTION("原使用人员"), "useemp", "F_OLDemp"},
         {CAPTION("现使用人员"), "useemp", "F_NewEmp"}},
        {{"dtpFromDate", LABEL("调拨日期："), "F_DBdate", F::FromDate, Starts, ""},
         {"dtpToDate", LABEL("至"), "F_DBdate", F::ToDate, Starts, ""},
         {"edtMemo1", LABEL("调拨原因："), "F_memo1", F::Text, Anywhere, ""},
         {"edtSETname", LABEL("设备名称："), "F_SETname", F::Text, Anywhere, ""},
         {"edtOLDdept", LABEL("原使用部门："), "F_OLDdept", F::Department, Starts, ""},
         {"cbbOLDemp", LABEL("原使用人员："), "F_OLDemp", F::Dictionary, Starts, "useemp"},
         {"edtOLDaddress", LABEL("原安装地点："), "F_OLDaddress", F::Text, Anywhere, ""},
         {"edtNewDept", LABEL("现使用部门："), "F_NewDept", F::Department, Starts, ""},
         {"cbbNewEmp", LABEL("现使用人员："), "F_NewEmp", F::Dictionary, Starts, "useemp"},
         {"edtNewAddress", LABEL("现安装地点："), "F_NewAddress", F::Text, Anywhere, ""}},
        {"F_DBdate"},
    }, {
        "t_ysREC",
        "F_YSdate",
        {{CAPTION("设备编号"), "F_SETcode", Anywhere},
         {CAPTION("设备名称"), "F_SETname", Anywhere},
         {CAPTION("备    注 "), "F_memo1", Anywhere}},
        {{CAPTION("原验收状态"), "ysstatus", "F_OLDstatus"},
         {CAPTION("现验收状态"), "ysstatus", "F_NewStatus"},
         {CAPTION("验收人员"), "useemp", "F_YSemp"}},
        {{"dtpFromDate", LABEL("验收日期："), "F_YSdate", F::FromDate, Starts, ""},
         {"dtpToDate", LABEL("至"), "F_YSdate", F::ToDate, Starts, ""},
         {"cbbOLDstatus", LABEL("原验收状态："), "F_OLDstatus", F::Dictionary, Starts, "ysstatus"},
         {"cbbNewStatus", LABEL("现验收状态："), "F_NewStatus", F::Dictionary, Starts, "ysstatus"},
         {"edtSETname", LABEL("设备名称："), "F_SETname", F::Text, Anywhere, ""},
         {"cbbYSemp", LABEL("验收人员："), "F_YSemp", F::Dictionary, Starts, "useemp"},
         {"edtMemo1", LABEL("备注说明："), "F_memo1", F::Text, Anywhere, ""}},
        {"F_YSdate"},
    }};
    return kinds[static_cast<int>(kind)];
}

#undef CAPTION
#undef LABEL

// Gives the fixed-width text form the stored dates use. Zero-padded month and day make text order
// agree with day order.
QString isoDate(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Dates are stored as yyyy-MM-dd text, so comparing the texts compares the days; a record dated
// on the end day is inside the period.
void addDateBound(SqlStatement &sql, const QString &column, const char *comparison,
                  const std::optional<QDate> &date) {
    // An absent date and an invalid date both add nothing. An unticked statistics control reaches
    // this as an invalid QDate through QVariant::toDate.
    if (date && date->isValid())
        sql.add(QStringLiteral("and %1 %2 ? ").arg(column, QLatin1String(comparison)),
                {isoDate(*date)});
}

// Copies the condition's text and its values together, so the placeholders and the bound values
// stay in the same order.
void append(SqlStatement &sql, const SqlStatement &condition) {
    sql.add(condition.text, condition.values);
}

// Uses the "EventRecords" context, the one CAPTION marks the strings under.
QStringList translated(const std::vector<const char *> &captions) {
    QStringList result;
    for (const char *caption : captions)
        result << QCoreApplication::translate("EventRecords", caption);
    return result;
}

} // namespace

QString tableName(EventKind kind) { return QString::fromLatin1(statementsOf(kind).table); }

QStringList searchTypeCaptions(EventKind kind) {
    std::vector<const char *> captions;
    for (const SearchType &type : statementsOf(kind).searchTypes)
        captions.push_back(type.caption);
    return translated(captions);
}

QStringList listTypeCaptions(EventKind kind) {
    std::vector<const char *> captions;
    for (const ListType &type : statementsOf(kind).listTypes)
        captions.push_back(type.caption);
    return translated(captions);
}

// An index outside the kind's list types gives nullopt. Otherwise it returns the pick-list
// statement for that entry's category; for example, list type 1 of the transfer kind gives the
// category "useemp".
std::optional<SqlStatement> listTypeNames(EventKind kind, int listType) {
    const auto &types = statementsOf(kind).listTypes;
    if (listType < 0 || listType >= int(types.size()))
        return std::nullopt;
    return Database::PickListSql(QString::fromLatin1(types[size_t(listType)].category));
}

// The list is read in the order of entry. Walking the records in that order and stopping once a
// screen is full shows the first rows at once, however wide the period; reading a wide period
// through the date index means fetching and sorting all of it first, several times slower. So
// the period is kept away from that index.
SqlStatement listStatement(const SqlDialect &dialect, EventKind kind, const ListFilter &filter) {
    const KindStatements &statements = statementsOf(kind);
    SqlStatement sql(QStringLiteral("select * from %1 where (1=1) ")
                         .arg(QLatin1String(statements.table)));
    // The dialect wraps the date column so the database does not choose the date index. Both date
    // bounds below compare against this wrapped expression, not the bare column.
    const QString date = dialect.withoutIndex(QLatin1String(statements.dateColumn));
    addDateBound(sql, date, ">=", filter.from);
    addDateBound(sql, date, "<=", filter.to);
    // A searchType of -1, or any value past the end, adds no search condition. A valid search type
    // always appends its LikeCondition, even when the trimmed text is empty.
    if (filter.searchType >= 0 && filter.searchType < int(statements.searchTypes.size())) {
        const SearchType &type = statements.searchTypes[size_t(filter.searchType)];
        append(sql, LikeCondition(QLatin1String(type.column), filter.searchText.trimmed(),
                                  type.match));
    }
    // The list type is ignored unless a name was chosen. The name is bound as a value, never
    // spliced into the text.
    if (filter.listValue && filter.listType >= 0 &&
        filter.listType < int(statements.listTypes.size()))
        sql.add(QStringLiteral("and %1 = ? ")
                    .arg(QLatin1String(statements.listTypes[size_t(filter.listType)].column)),
                {*filter.listValue});
    return sql;
}

// F_ID gives the order of entry. Only this column is returned, whatever the kind.
QStringList listOrder() { return {QStringLiteral("F_ID")}; }

const std::vector<StatisticsField> &statisticsFields(EventKind kind) {
    return statementsOf(kind).statistics;
}

SqlStatement statisticsStatement(const SqlDialect &dialect, EventKind kind,
                                 const StatisticsInput &input) {
    const KindStatements &statements = statementsOf(kind);
    SqlStatement sql(QStringLiteral("select * from %1 Where (1=1) ")
                         .arg(QLatin1String(statements.table)));
    // Fields are visited in table order, so the clauses and their bound values appear in that
    // order. A repair's "from" and "to" fields each add their own bound.
    for (const StatisticsField &field : statements.statistics) {
        // A control missing from input yields an invalid QVariant. It then converts to an invalid
        // date, which adds no bound, or to an empty string.
        const QVariant value = input.value(QLatin1String(field.control));
        const QString column = QLatin1String(field.column);
        switch (field.kind) {
        case F::FromDate:
        case F::ToDate:
            // Both ends are inclusive. With from and to set to the same day, that day's records
            // match.
            addDateBound(sql, column, field.kind == F::FromDate ? ">=" : "<=", value.toDate());
            break;
        case F::Text:
        case F::Dictionary:
            append(sql, TextMatchCondition(column, value.toString(), field.match));
            break;
        case F::Department:
            // A department covers the departments below it, never a sibling whose name merely
            // begins the same way.
            if (const QString path = value.toString().trimmed(); !path.isEmpty())
                append(sql, TreePathCondition(dialect, column, path));
            break;
        }
    }
    return sql;
}

// Converts the kind's column list into a QStringList, keeping the table's order.
QStringList statisticsOrder(EventKind kind) {
    QStringList order;
    for (const char *column : statementsOf(kind).statisticsOrder)
        order << QString::fromLatin1(column);
    return order;
}

// Deletes by id from the kind's table through the data module. The result is DeleteRecByID's
// result, passed through unchanged.
bool deleteRecord(Database &dm, EventKind kind, qint64 id) {
    return dm.DeleteRecByID(tableName(kind), id);
}

} // namespace EventRecords
