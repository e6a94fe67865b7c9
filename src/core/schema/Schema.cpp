/*
 * Defines every table and index of the register once, in lazily built static lists, and turns them
 * into SQLite statements. Column helpers fill the table list, columnDefinition renders one column
 * with its type, collation and checks, and createTableStatement and createStatements assemble
 * whole statements from those. findTable and textWidth look definitions up case-insensitively by
 * name. DatabaseFile builds new files from createStatements, and its upgrades reuse
 * columnDefinition and createTableStatement, so a table rebuilt by an upgrade gets exactly its
 * current definition.
 */
#include "core/schema/Schema.h"

namespace Schema {

namespace {

using T = ColumnType;

// Only Text columns carry a width; the other helpers leave it at its default, and columnDefinition
// reads the width only for Text.
Column text(const char *name, int width) { return {name, T::Text, width}; }
Column memo(const char *name) { return {name, T::Memo}; }
Column real(const char *name) { return {name, T::Float}; }
Column date(const char *name) { return {name, T::Date}; }
Column yesNo(const char *name) { return {name, T::YesNo}; }
Column integer(const char *name) { return {name, T::Integer}; }
// Every table's first column is this key, so each row has an F_ID assigned by SQLite.
Column key() { return {"F_ID", T::AutoId}; }

// The order of tables here is the order of their CREATE statements in createStatements.
std::vector<Table> buildTables() {
    return {
        {"Sets",
         {key(),
          text("F_code", 50),
          text("F_name", 100),
          text("F_type", 255),
          text("F_spec", 50),
          text("F_jscode", 50),
          text("F_factory", 255),
          date("F_buildDate"),
          text("F_buildCode", 50),
          date("F_buyDate"),
          real("F_OriginValue"),
          date("F_beginDate"),
          text("F_Address", 255),
          text("F_useDept", 50),
          text("F_useStatus", 50),
          real("F_amount"),
          text("F_unit", 50),
          real("F_price"),
          real("F_totalprice"),
          memo("F_memo1"),
          text("F_useEmp", 50),
          memo("F_memo2"),
          yesNo("F_useFlag"),
          text("F_OperEmp", 50),
          date("F_editDate"),
          integer("F_cltID"),
          text("F_ZF1", 50),
          text("F_ZF2", 50),
          text("F_ZF3", 50),
          text("F_ZF4", 50),
          text("F_ZF5", 50),
          real("F_SZ1"),
          real("F_SZ2"),
          real("F_SZ3"),
          real("F_SZ4"),
          real("F_SZ5"),
          integer(StampColumn)}},
        {"t_setREC",
         {key(), integer("F_mainID"), text("F_code", 50), text("F_name", 255),
          text("F_spec", 255), text("F_address", 255), text("F_unit", 50), real("F_amount"),
          real("F_price"), real("F_totalprice"), memo("F_memo1"), integer(StampColumn)}},
        {"t_fileREC",
         {key(), integer("F_mainID"), date("F_FileDate"), text("F_FileType", 50),
          text("F_FileName", 255), text("F_empName", 50), text("F_address", 255),
          memo("F_memo1"), memo("F_memo2"), integer(StampColumn)}},
        {"t_imageREC",
         {key(), integer("F_mainID"), text("F_FileName", 50), text("F_imagePath", 255),
          text("F_FileExt", 50), integer(StampColumn)}},
        {"t_wxREC",
         {key(), integer("F_mainID"), text("F_SETcode", 50), text("F_SETname", 50),
          date("F_WXdate"), text("F_WXtype", 50), text("F_WXfactory", 255), memo("F_memo1"),
          date("F_XFdate"), memo("F_memo2"), real("F_WXprice"), text("F_STemp", 50),
          text("F_PZemp", 50), memo("F_memo3"), text("F_WXstatus", 50),
          integer(StampColumn)}},
        {"t_dbREC",
         {key(), integer("F_mainID"), text("F_SETcode", 50), text("F_SETname", 255),
          date("F_DBdate"), text("F_DBreason", 255), text("F_OldDept", 50),
          text("F_OldAddress", 255), text("F_OldEmp", 50), text("F_NewDept", 50),
          text("F_NewAddress", 255), text("F_NewEmp", 50), text("F_PZemp", 50),
          memo("F_memo1"), memo("F_Memo2"), integer(StampColumn)}},
        {"t_ysREC",
         {key(), integer("F_mainID"), text("F_SETcode", 50), text("F_SETname", 255),
          date("F_YSdate"), text("F_OldStatus", 50), text("F_NewStatus", 50),
          text("F_YSemp", 50), memo("F_memo1"), integer(StampColumn)}},
        {"t_code", {key(), text("F_type", 50), text("F_name", 100), integer(StampColumn)}},
        // A department path must fit Sets.F_useDept and a type path Sets.F_type.
        {"t_treecode",
         {key(), text("F_code", 60), text("F_name", 100), text("F_likecode", 255),
          text("F_flag", 20)}},
        {"cfg_Grid",
         {key(), text("F_name", 50), text("F_FieldName", 50), text("F_Caption", 100),
          integer("F_Width"), yesNo("F_Visible"), yesNo("F_ReadOnly"),
          text("F_DisplayFormat", 50), text("F_FooterValue", 100), integer("F_FooterType"),
          integer("F_Alignment"), integer("F_Order")}},
        {"cfg_import",
         {key(), text("F_tablename", 50), text("S_Field", 50), text("F_FieldName", 100),
          text("F_Field", 100), integer("F_iFlag")}},
        {"OperList",
         {key(), text("F_Name", 50), text("F_PassWord", 255), memo("F_Mem"), yesNo("F_Flag"),
          yesNo("F_xtFlag"), integer(StampColumn)}},
        {"Limits", {key(), text("F_code", 10), text("F_name", 50), yesNo("F_flag")}},
        {"OperLimit", {key(), text("F_OperName", 50), text("F_lmtName", 50)}},
        {"SysInfo",
         {key(), text("F_Code", 50), text("F_Name", 255), text("F_BakPath", 255),
          text("F_Manager", 50), text("F_Phone", 50), text("F_HandPhone", 50),
          text("F_Email", 255), text("F_Homepage", 255), text("F_Enroler", 50),
          text("F_Mem", 255), integer(StampColumn)}},
        {"LogRec",
         {key(), text("F_EmpName", 50), text("F_OperType", 100), text("F_OperDate", 10),
          text("F_OperTime", 8)}},
    };
}

// What the filters, joins and detail queries look up.
std::vector<Index> buildIndexes() {
    // The third field is placed verbatim between the parentheses of CREATE INDEX, so a composite
    // index lists its columns comma-separated in one string.
    return {
        {"ix_Sets_code", "Sets", "F_code"},
        {"ix_Sets_type", "Sets", "F_type"},
        {"ix_Sets_useDept", "Sets", "F_useDept"},
        {"ix_Sets_cltID", "Sets", "F_cltID"},
        {"ix_setREC_mainID", "t_setREC", "F_mainID"},
        {"ix_fileREC_mainID", "t_fileREC", "F_mainID"},
        {"ix_imageREC_mainID", "t_imageREC", "F_mainID"},
        {"ix_wxREC_SETcode", "t_wxREC", "F_SETcode"},
        {"ix_wxREC_WXdate", "t_wxREC", "F_WXdate"},
        {"ix_dbREC_SETcode", "t_dbREC", "F_SETcode"},
        {"ix_dbREC_DBdate", "t_dbREC", "F_DBdate"},
        {"ix_ysREC_SETcode", "t_ysREC", "F_SETcode"},
        {"ix_ysREC_YSdate", "t_ysREC", "F_YSdate"},
        {"ix_code_type", "t_code", "F_type"},
        {"ix_treecode_flag_code", "t_treecode", "F_flag, F_code"},
        {"ix_Grid_name", "cfg_Grid", "F_name, F_FieldName"},
        {"ix_import_table", "cfg_import", "F_tablename"},
        {"ix_OperList_name", "OperList", "F_Name"},
        {"ix_OperLimit_oper", "OperLimit", "F_OperName"},
    };
}

} // namespace

// Built on the first call and kept for the program's life, so the pointers that findTable returns
// stay valid.
const std::vector<Table> &tables() {
    static const std::vector<Table> all = buildTables();
    return all;
}

const std::vector<Index> &indexes() {
    static const std::vector<Index> all = buildIndexes();
    return all;
}

// Matches names regardless of letter case ("sysinfo" finds SysInfo) and returns nullptr when no
// table matches.
const Table *findTable(const QString &name) {
    for (const Table &table : tables()) {
        if (name.compare(QLatin1String(table.name), Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

// Text compares without regard to letter case, as operators and codes always have; a text longer
// than its column, a date that is not "yyyy-MM-dd" or a flag other than 0/1 makes the statement
// fail instead of being stored; numbers and flags written as NULL (or not at all) become 0.
int textWidth(const QString &table, const QString &column) {
    // An unknown table gives 0, the same as a column without a width.
    const Table *found = findTable(table);
    if (!found)
        return 0;
    // For example, ("sets", "f_code") gives 50, while ("Sets", "F_memo1") gives 0 because a Memo
    // column has no width.
    for (const Column &candidate : found->columns) {
        if (column.compare(QLatin1String(candidate.name), Qt::CaseInsensitive) == 0)
            return candidate.type == ColumnType::Text ? candidate.width : 0;
    }
    return 0;
}

// For example, text("F_code", 50) becomes "F_code TEXT COLLATE NOCASE CHECK (length(F_code) <=
// 50)", and the width is placed in the CHECK clause.
QString columnDefinition(const Column &column) {
    const QString name = QString::fromLatin1(column.name);
    switch (column.type) {
    case ColumnType::AutoId:
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Text:
        return QStringLiteral("%1 TEXT COLLATE NOCASE CHECK (length(%1) <= %2)")
            .arg(name)
            .arg(column.width);
    case ColumnType::Memo:
        return name + QStringLiteral(" TEXT COLLATE NOCASE");
    case ColumnType::Float:
        // With NOT NULL ON CONFLICT REPLACE, an explicit NULL is replaced by the default 0, so the
        // insert or update still succeeds.
        return name + QStringLiteral(" REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0");
    case ColumnType::Integer:
        return name + QStringLiteral(" INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0");
    // An empty string or NULL is accepted as "no date"; otherwise each place must hold a digit in
    // the pattern's range, so "2023-05-07" passes and "7.5.2023" fails.
    case ColumnType::Date:
        return QStringLiteral("%1 TEXT CHECK (%1 IS NULL OR %1 = '' OR "
                              "%1 GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]')")
            .arg(name);
    case ColumnType::YesNo:
        return QStringLiteral("%1 INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0 "
                              "CHECK (%1 IN (0, 1))")
            .arg(name);
    }
    // Reached only when the type is not among the cases handled above; the column is then declared
    // by its name alone, with no type.
    return name;
}

// For example, a table "t_code" with columns F_ID and F_type becomes "CREATE TABLE t_code (" with
// one definition per line, the definitions separated by ",\n    ".
QString createTableStatement(const Table &table) {
    QStringList columns;
    for (const Column &column : table.columns)
        columns << columnDefinition(column);
    return QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
        .arg(QString::fromLatin1(table.name), columns.join(QStringLiteral(",\n    ")));
}

// All tables come before any index because an index needs its table to exist; writeSchema runs the
// statements in this order inside one transaction.
QStringList createStatements() {
    QStringList statements;
    for (const Table &table : tables())
        statements << createTableStatement(table);
    for (const Index &index : indexes()) {
        statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(QString::fromLatin1(index.name), QString::fromLatin1(index.table),
                               QString::fromLatin1(index.columns));
    }
    return statements;
}

} // namespace Schema

// Called for every text cell drawn, so a plain character test rather than a pattern.
bool IsNoDateText(const QString &text) {
    // A text shorter than ten characters, or one without dashes at positions 4 and 7, is not a
    // date and gives false.
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return false;
    // The eight digit positions of "yyyy-MM-dd" are checked; the dashes were already checked
    // above.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!text[i].isDigit())
            return false;
    }
    // Only the first ten characters are compared, so a date followed by a time still counts. The
    // parts are zero-padded and of fixed width, so string order equals calendar order, and true
    // means the date lies before Schema::FirstRealDate.
    return QStringView(text).left(10) < QLatin1String(Schema::FirstRealDate);
}
