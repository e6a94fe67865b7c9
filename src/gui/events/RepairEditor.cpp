/*
 * Lays out the repair editor on the EventEditor grid. Each field is first created and bound to its
 * column and control, then placed by row and column with an optional span, and finish sizes the
 * form. subject names the record in the editor's messages. keptForNext hands over the repair
 * description so that it is not cleared between new records.
 */
#include "gui/events/RepairEditor.h"

#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/NumberEdits.h"
#include "gui/widgets/PickEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

RepairEditor::RepairEditor(Database &dm, RecordSet &list, QWidget *parent)
    : EventEditor(dm, EventKind::Repair, list, parent) {
    setObjectName(QStringLiteral("frmWXrecEdit"));
    auto *wxDate = dateField("F_WXdate", "dtpWXdate", tr("送修日期："));
    auto *type = pickList("F_WXtype", "cbbWXtype", tr("维修类型："), "wxtype");
    auto *factory = pickList("F_WXfactory", "cbbWXfactory", tr("维修厂商："), "wxfactory");
    itemFields();
    auto *fault = memoField("F_memo1", "memo1", tr("故障描述："), 58);
    fault->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A CheckDateEdit lets the completion date stay unset while a repair is open.
    auto *xfDate = field(new CheckDateEdit(this), "F_XFdate", "dtpXFdate", tr("修复日期："));
    // memo2 is kept as a member because keptForNext returns it; the other fields are only needed
    // here.
    memo2 = memoField("F_memo2", "memo2", tr("维修描述："), 42);
    auto *price = field(new CurrencyEdit(this), "F_WXprice", "ceWXprice", tr("维修费用："));
    // The cost shows four decimals behind a yuan prefix.
    price->setDecimals(4);
    price->setPrefix(tr("￥"));
    auto *applicant = pickList("F_STemp", "cbbSTemp", tr("申请人员："), "stemp");
    auto *approver = pickList("F_PZemp", "cbbPZemp", tr("批准人员："), "pzemp");
    auto *remark = memoField("F_memo3", "Memo3", tr("备    注："), 42);
    auto *status = pickList("F_WXstatus", "cbbWXstatus", tr("维修状态："), "usestatus");

    place(0, 0, wxDate);
    place(0, 1, type);
    place(0, 2, factory);
    place(1, 0, codeBox());
    // The name spans two columns, so row 1 lines up with the three columns of row 0.
    place(1, 1, nameBox(), 2);
    place(2, 0, fault, 3);
    place(3, 0, xfDate);
    place(4, 0, memo2, 3);
    place(5, 0, price);
    place(5, 1, applicant);
    place(5, 2, approver);
    place(6, 0, remark, 3);
    place(7, 0, status);
    finish(QSize(610, 382));
}

QString RepairEditor::subject() const { return tr("设备维修记录"); }

QList<QWidget *> RepairEditor::keptForNext() const { return {memo2}; }
