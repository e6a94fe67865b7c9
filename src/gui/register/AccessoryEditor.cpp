/*
 * Builds the accessory form on the shared detail dialog and supplies the hooks that dialog calls.
 * The constructor creates the fields and binds each one to its column. It then registers the unit
 * pick-list, wires price and amount to the amount due, and lays the fields out in pairs. It ends
 * with finishBuilding, which sets the keys, the mode and the size. From then on the base class
 * drives the form: clearFields and loadFields fill it through showRecord, checkFields and
 * saveFields read it back through fields(), and firstField says where the focus starts.
 */
#include "gui/register/AccessoryEditor.h"

#include "core/data/Database.h"
#include "gui/widgets/NumberEdits.h"
#include "gui/widgets/WidgetHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// The Kind passed to the base names the design objects and the table t_setREC, whose column widths
// limit the boxes. It also gives the new and edit titles, the message shown when another user
// changed the row, the caption function for save messages, and the smallest window size.
AccessoryEditor::AccessoryEditor(Database &dm, const RecordSet &items, RecordSet *accessories,
                                 QWidget *parent)
    : DetailEditor(dm, items, accessories,
                   {"frmSETrecEdit", "Memo2", "t_setREC", tr("设备附件 - 新增"),
                    tr("设备附件 - 修改"),
                    tr("该附件资料已被其他操作员修改，请重新打开后再修改。"),
                    &AccessoryFieldCaption, QSize(643, 423)},
                   parent) {
    edtCode = Named(new QLineEdit(this), "edtCode");
    edtName = Named(new QLineEdit(this), "edtName");
    edtSpec = Named(new QLineEdit(this), "edtSpec");
    cbbUnit = NewPickList(this, "cbbUnit");
    edtAddress = Named(new QLineEdit(this), "edtAddress");
    cePrice = Named(new CurrencyEdit(this), "cePrice");
    rceAmount = Named(new CalcEdit(this), "rceAmount");
    ceTotalPrice = Named(new CurrencyEdit(this), "ceTotalPrice");
    memo1 = Named(new QPlainTextEdit(this), "memo1");
    // The note is reached with the mouse; Tab and Enter pass it by.
    memo1->setFocusPolicy(Qt::ClickFocus);
    memo1->setTabChangesFocus(true);

    // Binding does two jobs. The column's width becomes the box's limit, and a problem that
    // CheckAccessory reports against that column moves the focus to this box.
    for (const auto &[box, column] :
         {std::pair<QWidget *, const char *>{edtCode, "F_code"}, {edtName, "F_name"},
          {edtSpec, "F_spec"}, {cbbUnit, "F_unit"}, {edtAddress, "F_address"},
          {cePrice, "F_price"}, {rceAmount, "F_amount"}, {ceTotalPrice, "F_totalprice"},
          {memo1, "F_memo1"}})
        bindColumn(box, column);
    // The unit list is not filled here; it is refilled from this statement each time the box is
    // entered.
    addPickList(cbbUnit, Database::PickListSql(QStringLiteral("unit")));
    // Each change of price or amount overwrites the amount due. A total typed by hand lasts only
    // until one of them changes again.
    connect(cePrice, &CurrencyEdit::valueChanged, this, &AccessoryEditor::computeTotalPrice);
    connect(rceAmount, &CalcEdit::valueChanged, this, &AccessoryEditor::computeTotalPrice);

    QGridLayout *grid = fieldGrid();
    // Each logical column takes two grid columns, the caption and then the field. A span of 2
    // covers the next pair too: place(2, 0, …, 2) puts the caption in grid column 0 and the field
    // across columns 1 to 3 (2*2-1 = 3).
    const auto place = [grid](int row, int column, const QString &caption, QWidget *field,
                              int span = 1) {
        grid->addWidget(CaptionFor(caption, field), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1, 1, span * 2 - 1);
    };
    place(0, 0, tr("配件编号："), edtCode);
    place(0, 1, tr("配件名称："), edtName);
    place(1, 0, tr("型号规格："), edtSpec);
    place(1, 1, tr("计量单位："), cbbUnit);
    place(2, 0, tr("产    地："), edtAddress, 2);
    place(3, 0, tr("单    价："), cePrice);
    place(3, 1, tr("数    量："), rceAmount);
    place(4, 0, tr("应收金额："), ceTotalPrice);
    place(5, 0, tr("备    注："), memo1, 2);
    // Only the note row grows when the window is taller than the fields need.
    grid->setRowStretch(5, 1);
    // The note is left out of the tab order because it takes focus only by click. finishBuilding
    // appends the strip's check box and buttons to this list.
    finishBuilding({edtCode, edtName, edtSpec, cbbUnit, edtAddress, cePrice, rceAmount,
                    ceTotalPrice});
}

// Clearing shows a default-constructed record, so the form and a fresh record agree.
void AccessoryEditor::clearFields() { showRecord(AccessoryRecord()); }

// The stamp returned here is kept by the base class. It comes back to saveFields so the save can
// detect a change made since loading.
qint64 AccessoryEditor::loadFields(const RecordSet &details, int row) {
    const AccessoryRecord record = LoadAccessory(details, row);
    showRecord(record);
    return record.stamp;
}

// The stored amount due comes after price and amount, so it wins over the one computed.
void AccessoryEditor::showRecord(const AccessoryRecord &record) {
    edtCode->setText(record.code);
    edtName->setText(record.name);
    edtSpec->setText(record.spec);
    // With no item selected, the edit text shows the stored unit whether or not the list holds it.
    cbbUnit->setCurrentIndex(-1);
    cbbUnit->setEditText(record.unit);
    edtAddress->setText(record.address);
    cePrice->setValue(record.price);
    rceAmount->setValue(record.amount);
    ceTotalPrice->setValue(record.totalPrice);
    memo1->setPlainText(record.memo1);
}

AccessoryRecord AccessoryEditor::fields() const {
    AccessoryRecord r;
    r.code = edtCode->text();
    r.name = edtName->text();
    r.spec = edtSpec->text();
    // currentText gives what is in the edit, typed or picked.
    r.unit = cbbUnit->currentText();
    r.address = edtAddress->text();
    r.price = cePrice->value();
    r.amount = rceAmount->value();
    r.totalPrice = ceTotalPrice->value();
    r.memo1 = memo1->toPlainText();
    return r;
}

std::optional<DetailProblem> AccessoryEditor::checkFields() const {
    return CheckAccessory(fields());
}

// The stamp is the one loaded with the row, or whatever the base holds for a new row.
// SaveAccessory compares it with the stored row when editId is set.
SaveResult AccessoryEditor::saveFields(qint64 owner, std::optional<qint64> editId, qint64 stamp) {
    AccessoryRecord record = fields();
    record.stamp = stamp;
    return SaveAccessory(dm(), record, owner, editId);
}

QWidget *AccessoryEditor::firstField() const { return edtCode; }

// For example, amount 3 at price 12.50 gives 37.50.
void AccessoryEditor::computeTotalPrice() {
    ceTotalPrice->setValue(rceAmount->value() * cePrice->value());
}
