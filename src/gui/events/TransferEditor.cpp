/*
 * Lays out the transfer editor on EventEditor's grid in two columns, with each old place beside
 * its new one. The three "old" controls are members because showItem fills them from the chosen
 * item after the base editor has shown it.
 */
#include "gui/events/TransferEditor.h"

#include "core/events/EventRecordStore.h"
#include "gui/widgets/PickEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

TransferEditor::TransferEditor(Database &dm, RecordSet &list, QWidget *parent)
    : EventEditor(dm, EventKind::Transfer, list, parent) {
    setObjectName(QStringLiteral("frmDBrecEdit"));
    auto *dbDate = dateField("F_DBdate", "dtpDBdate", tr("调拨日期："));
    auto *approver = pickList("F_PZemp", "cbbPZemp", tr("批准人员："), "pzemp");
    itemFields();
    auto *reason = memoField("F_memo1", "memo1", tr("调拨原因："), 58);
    reason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cbeOLDdept = departmentField("F_OLDdept", "cbeOLDdept", tr("原使用部门"));
    auto *newDept = departmentField("F_NewDept", "cbeNewDept", tr("现使用部门"));
    edtOLDaddress = textField("F_OLDaddress", "edtOLDaddress", tr("原安装地点"));
    auto *newAddress = textField("F_NewAddress", "edtNewAddress", tr("现安装地点"));
    cbbOLDemp = pickList("F_OLDemp", "cbbOLDemp", tr("原使用人员"), "useemp");
    auto *newEmp = pickList("F_NewEmp", "cbbNewEmp", tr("现使用人员"), "useemp");
    auto *remark = memoField("F_memo2", "Memo2", tr("备    注："), 64);

    place(0, 0, dbDate);
    place(0, 1, approver);
    place(1, 0, codeBox());
    place(1, 1, nameBox());
    place(2, 0, reason, 2);
    place(3, 0, cbeOLDdept);
    place(3, 1, newDept);
    place(4, 0, edtOLDaddress);
    place(4, 1, newAddress);
    place(5, 0, cbbOLDemp);
    place(5, 1, newEmp);
    place(6, 0, remark, 2);
    finish(QSize(610, 360));
}

QString TransferEditor::subject() const { return tr("设备调拨记录"); }

// Where the item is now is where it moves from; where it goes is the user's to say.
void TransferEditor::showItem(const EventItem *item) {
    // The base runs first so that its display of the item comes before the old fields are set.
    EventEditor::showItem(item);
    const EventItem none;
    // With no item, a default-constructed EventItem is used, so the old fields are emptied rather
    // than left over from an earlier item.
    const EventItem &now = item ? *item : none;
    cbeOLDdept->setText(now.useDept);
    edtOLDaddress->setText(now.address);
    // Clearing the index first means the person shows as edit text even when the name is not in
    // the list.
    cbbOLDemp->setCurrentIndex(-1);
    cbbOLDemp->setEditText(now.useEmp);
}
