/*
 * Implements the equipment form, bound to the Sets table, and the helpers that open it from an
 * equipment chooser. The constructor creates the controls and lays out the rows and the bottom
 * strip. It then sets the tab order, wires the computed values, pick-lists, tree pickers and
 * buttons, and installs the key preview. It starts in new mode with cleared fields. setTreePicker
 * and SetFromSelectionDialog act on the next ShowEditor, which loads the list's current row or
 * clears the form and then blocks in exec. onOk checks the record with CheckEquipment and saves it
 * with the loaded stamp through SaveEquipment. afterSave keeps the new key and code, then either
 * closes or clears for another item. Amount times price gives the original value, and that plus
 * other costs gives the total.
 */
#include "gui/register/EquipmentEditor.h"
#include "gui/register/EquipmentChooser.h"

#include "core/schema/Schema.h"

#include "gui/widgets/EditorStrip.h"
#include "gui/widgets/FormKeys.h"


#include "core/register/EquipmentStore.h"
#include "core/data/Database.h"
#include "gui/widgets/WidgetHelpers.h"
#include "core/data/RecordSet.h"
#include "core/app/UserDialogs.h"
#include "gui/widgets/WindowPlacement.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/NumberEdits.h"
#include "gui/widgets/PickEdit.h"
#include "gui/widgets/RecordNavigator.h"
#include "gui/widgets/SaveReport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The grid has three label and field pairs a row; `pair` is the pair a field starts in and
// `pairs` how many it spans, labels of the spanned pairs included.
void place(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *field,
           int pairs = 1) {
    grid->addWidget(CaptionFor(caption, field), row, pair * 2);
    // For example, place(grid, 1, 0, …, 2) puts the caption in column 0 and the field across
    // columns 1 to 3.
    grid->addWidget(field, row, pair * 2 + 1, 1, pairs * 2 - 1);
}

} // namespace

// list may be null, as when adding from the selection dialog. The navigator then has no record
// set, and ShowEditor always starts a new item.
EquipmentEditor::EquipmentEditor(Database &dm, RecordSet *list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm), m_list(list) {
    setObjectName(QStringLiteral("frmSETedit"));
    // The controls must exist before the rows, the tab order and the wiring use them. The strip
    // must be built before setTabOrders and connectBehaviour, which use its check box, navigator
    // and buttons.
    createControls();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildRows());
    layout->addStretch(1);
    layout->addLayout(buildBottomStrip());
    setTabOrders();
    connectBehaviour();
    previewKeys();
    // With no picker yet, the pick buttons of type and department are disabled until a caller
    // supplies one.
    setTreePicker({});
    SetEditMode(false);
    clearFields();
    // The size is at least 699×469 in each direction; a larger size hint wins.
    setFixedSize(sizeHint().expandedTo(QSize(699, 469)));
    DispFormPos(this, 1);
}

void EquipmentEditor::createControls() {
    const auto list = [this](const char *name) { return NewPickList(this, name); };
    // Dates and memos are reached with the mouse; Tab and Enter pass them by.
    const auto date = [this](const char *name) {
        auto *edit = Named(new QDateEdit(this), name);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
    };
    // The date may be absent: ticked means a date is stored. Both the check box and the date take
    // focus by click only.
    const auto openDate = [this](const char *name) {
        auto *edit = Named(new CheckDateEdit(this), name);
        edit->checkBox()->setFocusPolicy(Qt::ClickFocus);
        edit->dateEdit()->setFocusPolicy(Qt::ClickFocus);
        return edit;
    };
    const auto memo = [this](const char *name) {
        auto *edit = Named(new QPlainTextEdit(this), name);
        edit->setFocusPolicy(Qt::ClickFocus);
        edit->setTabChangesFocus(true);
        // The memos have a fixed height, so the layout does not grow with their text.
        edit->setFixedHeight(52);
        return edit;
    };

    edtCode = Named(new QLineEdit(this), "edtCode");
    edtName = Named(new QLineEdit(this), "edtName");
    edtJScode = Named(new QLineEdit(this), "edtJScode");
    cbeType = Named(new PickEdit(this), "cbeType");
    edtSpec = Named(new QLineEdit(this), "edtSpec");
    edtFactory = Named(new QLineEdit(this), "edtFactory");
    dtpBuildDate = openDate("dtpBuildDate");
    dtpBuyDate = openDate("dtpBuyDate");
    rceAmount = Named(new CalcEdit(this), "rceAmount");
    cePrice = Named(new CurrencyEdit(this), "cePrice");
    cbbUnit = list("cbbUnit");
    ceOriginValue = Named(new CurrencyEdit(this), "ceOriginValue");
    ceSZ1 = Named(new CurrencyEdit(this), "ceSZ1");
    ceTotalPrice = Named(new CurrencyEdit(this), "ceTotalPrice");
    dtpBeginDate = date("dtpBeginDate");
    edtAddress = Named(new QLineEdit(this), "edtAddress");
    cbeUseDept = Named(new PickEdit(this), "cbeUseDept");
    cbbUseStatus = list("cbbUseStatus");
    memo1 = memo("memo1");
    cbbUseEmp = list("cbbUseEmp");
    cbbOperEmp = list("cbbOperEmp");
    Memo2 = memo("Memo2");
    dtpeditdate = date("dtpeditdate");
    cbUseFlag = Named(new QCheckBox(tr("是否停用"), this), "cbUseFlag");
    // This must come after the pick-lists are created, since it limits their line edits.
    limitToColumns();
}

// The caption the user sees for a column of the item, for messages; empty when there is none.
QString EquipmentEditor::fieldCaption(const QString &column) const {
    static const std::pair<const char *, const char *> captions[] = {
        {"F_code", QT_TRANSLATE_NOOP("EquipmentEditor", "设备编号")},
        {"F_name", QT_TRANSLATE_NOOP("EquipmentEditor", "设备名称")},
        {"F_jscode", QT_TRANSLATE_NOOP("EquipmentEditor", "主机编号")},
        {"F_type", QT_TRANSLATE_NOOP("EquipmentEditor", "设备类型")},
        {"F_spec", QT_TRANSLATE_NOOP("EquipmentEditor", "设备规格")},
        {"F_factory", QT_TRANSLATE_NOOP("EquipmentEditor", "制造厂家")},
        {"F_Address", QT_TRANSLATE_NOOP("EquipmentEditor", "安装地点")},
        {"F_useDept", QT_TRANSLATE_NOOP("EquipmentEditor", "使用部门")},
        {"F_unit", QT_TRANSLATE_NOOP("EquipmentEditor", "单位")},
        {"F_useStatus", QT_TRANSLATE_NOOP("EquipmentEditor", "设备状态")},
        {"F_useEmp", QT_TRANSLATE_NOOP("EquipmentEditor", "使用人员")},
        {"F_OperEmp", QT_TRANSLATE_NOOP("EquipmentEditor", "制单人员")}};
    // The match ignores case, so f_address finds the F_Address caption. An unknown column gives an
    // empty caption.
    for (const auto &[name, caption] : captions) {
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return tr(caption);
    }
    return {};
}

// A box takes no more characters than its column holds, so a text too long cannot be typed.
void EquipmentEditor::limitToColumns() {
    const std::pair<QLineEdit *, const char *> boxes[] = {
        {edtCode, "F_code"},       {edtName, "F_name"},
        {edtJScode, "F_jscode"},   {cbeType, "F_type"},
        {edtSpec, "F_spec"},       {edtFactory, "F_factory"},
        {edtAddress, "F_Address"}, {cbeUseDept, "F_useDept"},
        {cbbUnit->lineEdit(), "F_unit"}, {cbbUseStatus->lineEdit(), "F_useStatus"},
        {cbbUseEmp->lineEdit(), "F_useEmp"}, {cbbOperEmp->lineEdit(), "F_OperEmp"}};
    for (const auto &[box, column] : boxes) {
        // A width of 0 leaves the box unlimited.
        if (const int width = Schema::textWidth(QStringLiteral("Sets"), QLatin1String(column)))
            box->setMaxLength(width);
    }
}

QGridLayout *EquipmentEditor::buildRows() {
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(7);
    // Only the field columns 1, 3 and 5 take spare width; the caption columns keep their natural
    // width.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);

    place(grid, 0, 0, tr("设备编号："), edtCode);
    place(grid, 0, 1, tr("设备名称："), edtName);
    place(grid, 0, 2, tr("主机编号："), edtJScode);
    place(grid, 1, 0, tr("设备类型："), cbeType, 2);
    place(grid, 1, 2, tr("设备规格："), edtSpec);
    place(grid, 2, 0, tr("制造厂家："), edtFactory);
    place(grid, 2, 1, tr("出厂日期："), dtpBuildDate);
    place(grid, 2, 2, tr("购置日期："), dtpBuyDate);

    place(grid, 3, 0, tr("数    量："), rceAmount);
    // Price and unit share one field cell and split its width 3 to 2.
    auto *priceAndUnit = new QHBoxLayout;
    priceAndUnit->setSpacing(2);
    priceAndUnit->addWidget(cePrice, 3);
    priceAndUnit->addWidget(cbbUnit, 2);
    // The caption goes in column 2, the caption column of pair 1, and the price-and-unit cell in
    // column 3.
    grid->addWidget(CaptionFor(tr("单    价："), cePrice), 3, 2);
    grid->addLayout(priceAndUnit, 3, 3);
    // Pair 2 puts this caption in column 4 and the field in column 5.
    place(grid, 3, 2, tr("设备原值："), ceOriginValue);

    place(grid, 4, 0, tr("其他费用："), ceSZ1);
    place(grid, 4, 1, tr("金额合计："), ceTotalPrice);
    place(grid, 5, 0, tr("启用日期："), dtpBeginDate);
    place(grid, 5, 1, tr("安装地点："), edtAddress, 2);
    place(grid, 6, 0, tr("使用部门："), cbeUseDept, 2);
    place(grid, 6, 2, tr("设备状态："), cbbUseStatus);
    // Three pairs span columns 1 to 5, the whole width right of the caption.
    place(grid, 7, 0, tr("验收使用情况："), memo1, 3);
    place(grid, 8, 0, tr("使用人员："), cbbUseEmp);
    place(grid, 8, 1, tr("制单人员："), cbbOperEmp);
    place(grid, 9, 0, tr("备注信息："), Memo2, 3);
    place(grid, 10, 0, tr("编辑日期："), dtpeditdate);
    // The stop flag carries its own text, so it has no caption. It sits right-aligned in the last
    // field column.
    grid->addWidget(cbUseFlag, 10, 5, Qt::AlignRight);
    return grid;
}

QHBoxLayout *EquipmentEditor::buildBottomStrip() {
    const EditorStrip strip(this);
    CheckBox1 = strip.CheckBox1;
    DBNavigator1 = strip.DBNavigator1;
    Button1 = strip.Button1;
    Button2 = strip.Button2;
    return strip.layout;
}

void EquipmentEditor::setTabOrders() {
    // The dates and memos are left out because they take focus only by click. The chain ends with
    // the strip's check box and buttons.
    const QList<QWidget *> order = {
        edtCode,      edtName,   edtJScode,     cbeType,   edtSpec,      edtFactory, rceAmount,
        cePrice,      cbbUnit,   ceOriginValue, ceSZ1,     ceTotalPrice, edtAddress, cbeUseDept,
        cbbUseStatus, cbbUseEmp, cbbOperEmp,    cbUseFlag, CheckBox1,    Button1,    Button2};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void EquipmentEditor::connectBehaviour() {
    // The values chain in two steps. Amount 2 at price 1,500.00 gives an original value of
    // 3,000.00. Adding 200.00 other costs gives a total of 3,200.00. An original value typed by
    // hand also updates the total.
    connect(rceAmount, &CalcEdit::valueChanged, this, &EquipmentEditor::computeOriginValue);
    connect(cePrice, &CurrencyEdit::valueChanged, this, &EquipmentEditor::computeOriginValue);
    connect(ceOriginValue, &CurrencyEdit::valueChanged, this, &EquipmentEditor::computeTotalPrice);
    connect(ceSZ1, &CurrencyEdit::valueChanged, this, &EquipmentEditor::computeTotalPrice);

    // These lists are filled when entered, not here; previewKeys triggers the refill.
    m_listSql.insert(cbbUnit, UnitPickListSql());
    m_listSql.insert(cbbUseStatus, Database::PickListSql(QStringLiteral("usestatus")));
    m_listSql.insert(cbbUseEmp, Database::PickListSql(QStringLiteral("useemp")));
    m_listSql.insert(cbbOperEmp, Database::PickListSql(QStringLiteral("operemp")));

    // Each pick field asks the picker for its own kind of tree: types or departments.
    connect(cbeType, &PickEdit::pickRequested, this, [this] { pick(cbeType, TreeMode::ChooseType); });
    connect(cbeUseDept, &PickEdit::pickRequested, this,
            [this] { pick(cbeUseDept, TreeMode::ChooseDepartment); });

    // Without a list the navigator has nothing to step through.
    if (m_list)
        DBNavigator1->setRecordSet(m_list);
    connect(DBNavigator1, &RecordNavigator::moved, this, &EquipmentEditor::loadCurrentRow);
    connect(Button1, &QPushButton::clicked, this, &EquipmentEditor::onOk);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// The window sees every keystroke and every entry into a list before the control does.
void EquipmentEditor::previewKeys() {
    auto *keys = new FormKeys(this, Button1, Button2);
    // Only combos with a registered statement are refilled on entry.
    keys->onEntered([this](QWidget *control) {
        if (auto *box = qobject_cast<QComboBox *>(control); box && m_listSql.contains(box))
            refillList(box);
    });
    keys->watchControls();
}

void EquipmentEditor::setTreePicker(TreePicker picker) {
    m_picker = std::move(picker);
    // The pick buttons work only while a picker is set.
    cbeType->setPickEnabled(static_cast<bool>(m_picker));
    cbeUseDept->setPickEnabled(static_cast<bool>(m_picker));
}

void EquipmentEditor::SetFromSelectionDialog() {
    m_fromSelectionDialog = true;
    // Calling SetEditMode again applies the new flag, which hides both the "continue" check box
    // and the navigator whatever the mode.
    SetEditMode(m_isEditMode);
    clearFields();
}

void EquipmentEditor::SetEditMode(bool edit) {
    m_isEditMode = edit;
    setWindowTitle(edit ? tr("设备档案 - 修改") : tr("设备档案 - 新增"));
    CheckBox1->setVisible(!edit && !m_fromSelectionDialog);
    DBNavigator1->setVisible(edit && !m_fromSelectionDialog);
}

bool EquipmentEditor::ShowEditor(Mode mode) {
    // NewItem never loads a row. EditItem loads and edits the current row. Any other mode loads
    // the current row as the start of a new item, which is saved under a new key.
    const bool fromList = m_list && !m_fromSelectionDialog && mode != Mode::NewItem;
    SetEditMode(fromList && mode == Mode::EditItem);
    if (fromList)
        loadCurrentRow();
    else
        clearFields();
    // A new item, or a copy, gets its key from the database when it is saved.
    if (!m_isEditMode)
        m_target = 0;
    m_saved = false;
    // Cleared so that a cancelled opening reports no code.
    m_savedCode.clear();
    edtCode->setFocus();
    exec();
    return m_saved;
}

// Every field empty but the type, which stays for the next of a series of new items.
void EquipmentEditor::clearFields() {
    EquipmentRecord empty;
    // The type is read before showRecord overwrites the field, so it carries over to the next
    // item.
    empty.type = cbeType->text();
    empty.beginDate = QDate::currentDate();
    empty.editDate = QDate::currentDate();
    showRecord(empty);
}

void EquipmentEditor::loadCurrentRow() {
    // This also runs on each navigator move. The stamp is always taken, but the key only in edit
    // mode; for a copy ShowEditor then sets the target to 0.
    const EquipmentRecord loaded = LoadEquipment(*m_list, m_list->currentRow());
    m_loadedStamp = loaded.stamp;
    showRecord(loaded);
    if (m_isEditMode)
        m_target = m_list->currentValue(QStringLiteral("F_ID")).toLongLong();
}

// Original value and total come after amount, price and other costs, so the values stored win
// over the ones computed from them.
void EquipmentEditor::showRecord(const EquipmentRecord &record) {
    const QDate today = QDate::currentDate();
    // An absent date shows today but stays unticked, so fields() still reads it as absent.
    const auto showOpenDate = [&today](CheckDateEdit *edit, const std::optional<QDate> &date) {
        edit->setDate(date.value_or(today));
        edit->setChecked(date.has_value());
    };
    const auto showList = [](QComboBox *box, const QString &text) {
        box->setCurrentIndex(-1);
        box->setEditText(text);
    };
    edtCode->setText(record.code);
    edtName->setText(record.name);
    edtJScode->setText(record.jsCode);
    cbeType->setText(record.type);
    edtSpec->setText(record.spec);
    edtFactory->setText(record.factory);
    showOpenDate(dtpBuildDate, record.buildDate);
    showOpenDate(dtpBuyDate, record.buyDate);
    rceAmount->setValue(record.amount);
    cePrice->setValue(record.price);
    ceSZ1->setValue(record.otherCosts);
    ceOriginValue->setValue(record.originValue);
    ceTotalPrice->setValue(record.totalPrice);
    showList(cbbUnit, record.unit);
    // An invalid begin or edit date shows as today.
    dtpBeginDate->setDate(record.beginDate.isValid() ? record.beginDate : today);
    edtAddress->setText(record.address);
    cbeUseDept->setText(record.useDept);
    showList(cbbUseStatus, record.useStatus);
    memo1->setPlainText(record.memo1);
    showList(cbbUseEmp, record.useEmp);
    showList(cbbOperEmp, record.operEmp);
    Memo2->setPlainText(record.memo2);
    dtpeditdate->setDate(record.editDate.isValid() ? record.editDate : today);
    cbUseFlag->setChecked(record.stopped);
}

EquipmentRecord EquipmentEditor::fields() const {
    EquipmentRecord r;
    r.code = edtCode->text();
    r.name = edtName->text();
    r.jsCode = edtJScode->text();
    r.type = cbeType->text();
    r.spec = edtSpec->text();
    r.factory = edtFactory->text();
    r.buildDate = dtpBuildDate->checkedDate();
    r.buyDate = dtpBuyDate->checkedDate();
    r.amount = rceAmount->value();
    r.price = cePrice->value();
    r.unit = cbbUnit->currentText();
    r.originValue = ceOriginValue->value();
    r.otherCosts = ceSZ1->value();
    r.totalPrice = ceTotalPrice->value();
    r.beginDate = dtpBeginDate->date();
    r.address = edtAddress->text();
    r.useDept = cbeUseDept->text();
    r.useStatus = cbbUseStatus->currentText();
    r.memo1 = memo1->toPlainText();
    r.useEmp = cbbUseEmp->currentText();
    r.operEmp = cbbOperEmp->currentText();
    r.memo2 = Memo2->toPlainText();
    r.editDate = dtpeditdate->date();
    r.stopped = cbUseFlag->isChecked();
    return r;
}

// Overwrites a typed original value whenever amount or price changes. Its own change then
// recomputes the total.
void EquipmentEditor::computeOriginValue() {
    ceOriginValue->setValue(rceAmount->value() * cePrice->value());
}

void EquipmentEditor::computeTotalPrice() {
    ceTotalPrice->setValue(ceOriginValue->value() + ceSZ1->value());
}

// Runs the statement registered for this box in connectBehaviour.
void EquipmentEditor::refillList(QComboBox *box) { FillComboBySQL(m_dm, m_listSql.value(box), box); }

void EquipmentEditor::pick(PickEdit *field, TreeMode mode) {
    // The picker gets the mode and the current text, and its answer replaces the text. Without a
    // picker nothing happens.
    if (m_picker)
        field->setText(m_picker(mode, field->text()));
}

void EquipmentEditor::onOk() {
    // A target below 1 in edit mode means the current row of the list.
    if (m_isEditMode && m_target < 1 && m_list)
        m_target = m_list->currentValue(QStringLiteral("F_ID")).toLongLong();
    const EquipmentRecord record = fields();
    const std::optional<qint64> editId =
        m_isEditMode ? std::optional<qint64>(m_target) : std::nullopt;
    // The check is given the edit key as well as the record. A problem names a field, and
    // fieldWidget maps that field to the box that receives the focus.
    if (const auto problem = CheckEquipment(m_dm, record, editId)) {
        ShowMess(problem->message, MessInfo);
        fieldWidget(problem->field)->setFocus();
        return;
    }
    // The copy carries the stamp loaded with the row. For a new item it is whatever stamp was last
    // loaded; with no row loaded, it keeps its initial value.
    EquipmentRecord saved = record;
    saved.stamp = m_loadedStamp;
    QApplication::setOverrideCursor(Qt::WaitCursor); // the save may wait for another user's
    const EquipmentSave result = SaveEquipment(m_dm, saved, editId);
    QApplication::restoreOverrideCursor();
    // What the user typed stays in the form when nothing of it was written.
    if (ReportSave(m_dm, result, tr("该设备资料已被其他操作员修改，请重新打开后再修改。"),
                   [this](const QString &column) { return fieldCaption(column); }))
        afterSave(result.id, record.code.trimmed());
}

QWidget *EquipmentEditor::fieldWidget(EquipmentProblem::Field field) const {
    switch (field) {
    case EquipmentProblem::Name:
        return edtName;
    case EquipmentProblem::Code:
        return edtCode;
    case EquipmentProblem::Amount:
        return rceAmount;
    case EquipmentProblem::Price:
        return cePrice;
    case EquipmentProblem::OriginValue:
        return ceOriginValue;
    case EquipmentProblem::OtherCosts:
        return ceSZ1;
    case EquipmentProblem::TotalPrice:
        return ceTotalPrice;
    }
    // A field outside the cases falls back to the name box.
    return edtName;
}

void EquipmentEditor::afterSave(qint64 id, const QString &code) {
    m_saved = true;
    m_savedCode = code;
    // The target stays at the saved key when the window closes. When another item follows, it is
    // reset to 0.
    m_target = id;
    emit saved(id);
    // A series of new items is offered only when opened from the list, in new mode, with the box
    // ticked.
    const bool another = !m_fromSelectionDialog && !m_isEditMode && CheckBox1->isChecked();
    SetEditMode(false);
    if (!another) {
        accept();
        return;
    }
    clearFields();
    m_target = 0;
    edtCode->setFocus();
}

// The editor has no list and hides the "continue" box, so it saves at most one item. It returns
// that item's trimmed code, or nothing when the user cancels.
std::optional<QString> AddEquipmentFromSelection(Database &dm, TreePicker picker, QWidget *parent) {
    EquipmentEditor editor(dm, nullptr, parent);
    editor.setTreePicker(std::move(picker));
    editor.SetFromSelectionDialog();
    if (!editor.ShowEditor(EquipmentEditor::Mode::NewItem))
        return std::nullopt;
    return editor.savedCode();
}

// The chooser keeps a reference to dm, so the database must outlive it.
ItemChooser RegisterItemChooser(Database &dm, TreePicker picker) {
    return [&dm, picker](const QString &current, QWidget *over) {
        return ChooseEquipment(dm, current, over, [&dm, picker](QWidget *chooser) {
            // The add-new action opens the form over the chooser window; the code it returns is
            // not used here.
            AddEquipmentFromSelection(dm, picker, chooser);
        });
    };
}
