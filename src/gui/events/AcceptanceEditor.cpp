/*
 * Builds the acceptance editor's form: the acceptance date, the item's code and name, the old and
 * new acceptance status and the acceptor, each status and the acceptor a pick-list of a
 * code-dictionary category, and a remark; EventEditor does the loading, saving and navigation.
 */
#include "gui/events/AcceptanceEditor.h"

#include "gui/widgets/PickEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

AcceptanceEditor::AcceptanceEditor(Database &dm, RecordSet &list, QWidget *parent)
    : EventEditor(dm, EventKind::Acceptance, list, parent) {
    setObjectName(QStringLiteral("frmYSrecEdit"));
    // Fields are bound in tab order, so the date comes first and takes the focus whenever the
    // window opens.
    auto *ysDate = dateField("F_YSdate", "dtpYSdate", tr("验收日期："));
    itemFields();
    auto *oldStatus = pickList("F_OLDstatus", "cbbOLDstatus", tr("原验收状态："), "ysstatus");
    auto *newStatus = pickList("F_NewStatus", "cbbNewStatus", tr("现验收状态："), "ysstatus");
    auto *acceptedBy = pickList("F_YSemp", "cbbYSemp", tr("验收人员："), "useemp");
    auto *remark = memoField("F_Memo1", "Memo1", tr("备    注："), 68);
    remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    place(0, 0, ysDate);
    place(1, 0, codeBox());
    place(1, 1, nameBox());
    place(2, 0, oldStatus);
    place(3, 0, newStatus);
    place(3, 1, acceptedBy);
    // The remark spans two label-and-field pairs, the grid's full width.
    place(4, 0, remark, 2);
    finish(QSize(610, 384));
}

QString AcceptanceEditor::subject() const { return tr("设备验收记录"); }
