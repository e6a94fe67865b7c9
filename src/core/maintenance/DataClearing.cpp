/*
 * Lists the groups of data the clearing window can empty: each has a check box name, a caption to
 * translate, and one delete statement. The chosen groups run together through
 * Database::ExecuteAll.
 */
#include "core/maintenance/DataClearing.h"

#include "core/data/Database.h"

#include <QCoreApplication>

namespace DataClearing {

const QList<Group> &groups() {
    // The list is built once, on the first call. The indexes that callers pass refer to this
    // order.
    static const QList<Group> all = {
        {"CheckBox1", QT_TRANSLATE_NOOP("DataClearWindow", "设备档案资料"), "delete from Sets"},
        {"CheckBox2", QT_TRANSLATE_NOOP("DataClearWindow", "附件信息"), "delete from t_setREC"},
        {"CheckBox3", QT_TRANSLATE_NOOP("DataClearWindow", "图片信息"), "delete from t_imageREC"},
        {"CheckBox4", QT_TRANSLATE_NOOP("DataClearWindow", "文档信息"), "delete from t_fileREC"},
        {"CheckBox5", QT_TRANSLATE_NOOP("DataClearWindow", "设备维修"), "delete from t_wxREC"},
        {"CheckBox6", QT_TRANSLATE_NOOP("DataClearWindow", "设备调拨"), "delete from t_dbREC"},
        {"CheckBox7", QT_TRANSLATE_NOOP("DataClearWindow", "设备验收"), "delete from t_ysREC"},
        {"CheckBox8", QT_TRANSLATE_NOOP("DataClearWindow", "设备类型"),
         "delete from t_treecode where F_flag = 'type'"},
        {"CheckBox9", QT_TRANSLATE_NOOP("DataClearWindow", "部门机构分类"),
         "delete from t_treecode where F_flag = 'depttype'"},
        {"CheckBox10", QT_TRANSLATE_NOOP("DataClearWindow", "选项代码"), "delete from t_code"},
    };
    return all;
}

bool clear(Database &dm, const QList<int> &groupIndexes) {
    QList<SqlStatement> statements;
    // Walking groups() rather than groupIndexes makes the statements run in list order, whatever
    // order the indexes arrive in. Duplicate or out-of-range indexes add nothing.
    for (int index = 0; index < groups().size(); ++index) {
        if (groupIndexes.contains(index))
            statements << SqlStatement(QString::fromLatin1(groups()[index].statement));
    }
    return dm.ExecuteAll(statements);
}

} // namespace DataClearing
