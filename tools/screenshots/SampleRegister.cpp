/*
 * Fills an open register with a fixed sample: type and department trees, code lists, 48 items
 * worked out from their index, a spare part for the first twelve items, grid footer settings, and
 * repairs and transfers. FillSampleRegister runs every insert inside one Transaction, stops at the
 * first statement that fails, and commits only when all of them succeeded.
 */
#include "SampleRegister.h"

#include "core/data/Database.h"

#include <QDate>
#include <QStringList>

namespace {

struct Node {
    const char *code;
    const char *name;
    // The node's full path, with ancestors joined by backslashes after a leading double backslash.
    // Items refer to their type and department by this path.
    const char *path;
};

const Node Types[] = {
    {"001", "电子设备", "\\\\电子设备"},
    {"001001", "计算机", "\\\\电子设备\\计算机"},
    {"001001001", "笔记本电脑", "\\\\电子设备\\计算机\\笔记本电脑"},
    {"001001002", "台式电脑", "\\\\电子设备\\计算机\\台式电脑"},
    {"001002", "打印设备", "\\\\电子设备\\打印设备"},
    {"002", "生产设备", "\\\\生产设备"},
    {"002001", "机床", "\\\\生产设备\\机床"},
    {"003", "办公家具", "\\\\办公家具"},
};

const Node Departments[] = {
    {"001", "生产部", "\\\\生产部"},   {"001001", "一车间", "\\\\生产部\\一车间"},
    {"001002", "二车间", "\\\\生产部\\二车间"}, {"002", "行政部", "\\\\行政部"},
    {"003", "财务部", "\\\\财务部"},
};

struct Model {
    const char *name;
    const char *spec;
    const char *factory;
    int type; // index into Types
    double price;
};

const Model Models[] = {
    {"联想笔记本电脑", "ThinkPad T14", "联想集团", 2, 6899},
    {"戴尔台式电脑", "OptiPlex 7090", "戴尔中国", 3, 5200},
    {"惠普激光打印机", "LaserJet M404", "惠普公司", 4, 2150},
    {"数控车床", "CK6140", "沈阳机床厂", 6, 86000},
    {"立式加工中心", "VMC850", "大连机床集团", 6, 235000},
    {"办公桌", "1600×800", "美克家具", 7, 1280},
    {"会议椅", "网布款", "美克家具", 7, 420},
};

const char *const Statuses[] = {"在用", "闲置", "维修", "报废"};
const char *const Users[] = {"张伟", "王芳", "李娜", "刘洋", "陈静"};

bool insertNodes(Database &dm, const Node *nodes, int count, const char *flag) {
    for (int i = 0; i < count; ++i) {
        if (!dm.ExecuteSQL(SqlStatement(
                QStringLiteral("insert into t_treecode (F_code, F_name, F_likecode, F_flag) "
                               "values (?, ?, ?, ?)"),
                {QString::fromUtf8(nodes[i].code), QString::fromUtf8(nodes[i].name),
                 QString::fromUtf8(nodes[i].path), QString::fromLatin1(flag)})))
            return false;
    }
    return true;
}

bool insertCodes(Database &dm, const char *category, const char *const *names, int count) {
    for (int i = 0; i < count; ++i) {
        if (!dm.ExecuteSQL(SqlStatement(
                QStringLiteral("insert into t_code (F_type, F_name) values (?, ?)"),
                {QString::fromLatin1(category), QString::fromUtf8(names[i])})))
            return false;
    }
    return true;
}

bool insertItem(Database &dm, int n) {
    // Models repeat every 7 items and departments step by 3 modulo 5, so item 4 gets model 4 and
    // department 12 % 5 = 2.
    const Model &model = Models[n % std::size(Models)];
    const Node &dept = Departments[(n * 3) % std::size(Departments)];
    // Purchase dates advance 37 days per item from the start date, and the amount cycles through
    // 1, 2, 3. Item 4 is bought 148 days after the start, in amount 2.
    const QDate bought = QDate(2019, 3, 1).addDays(n * 37);
    const double amount = 1 + n % 3;
    // Codes run from SB000001 to SB000048, taken from n + 1. When n % 4 == 0 the build date is the
    // fixed date text instead of 90 days before purchase. The status is entry 2 when n % 7 == 3,
    // otherwise entry 1 when n % 5 == 4, otherwise entry 0; n = 24 gives 2 because the first test
    // wins. F_OriginValue and F_totalprice both get amount × price, and F_useFlag is true for n =
    // 9, 19, 29 and 39.
    return dm.ExecuteSQL(SqlStatement(
        QStringLiteral("insert into Sets (F_code, F_name, F_type, F_spec, F_factory, F_buyDate, "
                       "F_buildDate, F_beginDate, F_useDept, F_useStatus, F_amount, F_unit, "
                       "F_price, F_OriginValue, F_totalprice, F_useEmp, F_Address, F_useFlag, "
                       "F_memo2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("SB%1").arg(n + 1, 6, 10, QLatin1Char('0')),
         QString::fromUtf8(model.name), QString::fromUtf8(Types[model.type].path),
         QString::fromUtf8(model.spec), QString::fromUtf8(model.factory),
         bought.toString(Qt::ISODate),
         n % 4 == 0 ? QStringLiteral("1900-08-14") : bought.addDays(-90).toString(Qt::ISODate),
         bought.addDays(7).toString(Qt::ISODate), QString::fromUtf8(dept.path),
         QString::fromUtf8(Statuses[n % 7 == 3 ? 2 : n % 5 == 4 ? 1 : 0]), amount,
         QStringLiteral("台"), model.price, amount * model.price, amount * model.price,
         QString::fromUtf8(Users[n % std::size(Users)]),
         QStringLiteral("%1号楼%2室").arg(1 + n % 3).arg(101 + n % 12), n % 10 == 9,
         QStringLiteral("资产卡片已建立。")}));
}

// Repairs of every third item and transfers of every fifth, dated this month, so the event
// windows open on them.
bool insertEvents(Database &dm) {
    static const char *const RepairTypes[] = {"故障维修", "日常保养"};
    // Repairs go to items whose F_ID is divisible by 3 and transfers to those divisible by 5. Each
    // is dated F_ID % 10 days into the current month, so F_ID 15 gets both, at offset 5. When F_ID
    // % 4 = 0 a repair gets the fixed finish date, an empty result and the first status text. The
    // repair price is 150 + 10·F_ID, so F_ID 12 costs 270. A transfer copies the department and
    // user unchanged into the new fields, so only the address changes.
    return insertCodes(dm, "wxtype", RepairTypes, std::size(RepairTypes)) &&
           dm.ExecuteSQL(QStringLiteral(
               "insert into t_wxREC (F_mainID, F_SETcode, F_SETname, F_WXdate, F_WXtype, "
               "F_WXfactory, F_memo1, F_XFdate, F_memo2, F_WXprice, F_STemp, F_PZemp, "
               "F_WXstatus) select F_ID, F_code, F_name, date('now', 'start of month', "
               "'+' || (F_ID % 10) || ' days'), case F_ID % 2 when 0 then '故障维修' else "
               "'日常保养' end, '厂家售后服务部', '运行时有异响', case when F_ID % 4 = 0 then "
               "'1900-08-14' else date('now', 'start of month', '+' || (F_ID % 10 + 1) || "
               "' days') end, case when F_ID % 4 = 0 then '' else '更换轴承并重新润滑' end, "
               "150 + F_ID * 10, F_useEmp, '李强', case when F_ID % 4 = 0 then '维修中' else "
               "'已修复' end from Sets where F_ID % 3 = 0")) &&
           dm.ExecuteSQL(QStringLiteral(
               "insert into t_dbREC (F_mainID, F_SETcode, F_SETname, F_DBdate, F_memo1, "
               "F_OldDept, F_OldAddress, F_OldEmp, F_NewDept, F_NewAddress, F_NewEmp, F_PZemp) "
               "select F_ID, F_code, F_name, date('now', 'start of month', '+' || (F_ID % 10) "
               "|| ' days'), '部门调整', F_useDept, F_Address, F_useEmp, F_useDept, '3号楼201室', "
               "F_useEmp, '李强' from Sets where F_ID % 5 = 0"));
}

} // namespace

bool FillSampleRegister(Database &dm) {
    Transaction transaction(dm);
    bool ok = insertNodes(dm, Types, std::size(Types), "type") &&
              insertNodes(dm, Departments, std::size(Departments), "depttype") &&
              insertCodes(dm, "usestatus", Statuses, std::size(Statuses)) &&
              insertCodes(dm, "useemp", Users, std::size(Users));
    // The && chains and the ok check in the loop stop at the first failure, so no later statement
    // runs on a half-filled register.
    for (int n = 0; ok && n < 48; ++n)
        ok = insertItem(dm, n);
    // F_cltID is set to each item's own F_ID only after all 48 rows exist and have their ids. The
    // two footer updates set type 2 on two value columns of the setmain grid and type 1, with a
    // label, on F_code.
    ok = ok && dm.ExecuteSQL(QStringLiteral("update Sets set F_cltID = F_ID")) &&
         dm.ExecuteSQL(QStringLiteral(
             "insert into t_setREC (F_mainID, F_code, F_name, F_spec, F_unit, F_amount, F_price, "
             "F_totalprice) select F_ID, 'PJ01', '电源适配器', '65W', '个', 1, 180, 180 from Sets "
             "where F_ID <= 12")) &&
         dm.ExecuteSQL(QStringLiteral(
             "update cfg_Grid set F_FooterType = 2 where F_name = 'setmain' and F_FieldName in "
             "('F_OriginValue', 'F_totalprice')")) &&
         dm.ExecuteSQL(QStringLiteral(
             "update cfg_Grid set F_FooterType = 1, F_FooterValue = '合  计' where F_name = "
             "'setmain' and F_FieldName = 'F_code'")) &&
         insertEvents(dm);
    return ok && transaction.commit();
}
