/*
 * Holds the form machinery the event editors share. A kind's constructor binds each control to a
 * column through field(), which records a Binding of column, control and right-aligned buddy
 * label; place() puts them in the grid and finish() wraps it, adds the bottom strip, chains tab
 * order in binding order and starts in new mode. ShowEditor then loads the list's current row or
 * clears the fields and runs modally. Values pass between controls and an EventRecord through
 * valueOf and showValue, chosen by control type, and onOk checks, saves and reports the outcome.
 */
#include "gui/events/EventEditor.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/data/SaveFailure.h"
#include "core/events/EventRecordStore.h"
#include "core/schema/Schema.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/FormKeys.h"
#include "gui/widgets/NumberEdits.h"
#include "gui/widgets/PickEdit.h"
#include "gui/widgets/RecordNavigator.h"
#include "gui/widgets/WidgetHelpers.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only marked for translation here; tr() translates it where the refused save is reported.
const char *const SaveFailed = QT_TRANSLATE_NOOP("EventEditor", "保存失败，请检测数据库连接！");

// The message for a record another user changed or deleted since it was loaded.
QString changedMeanwhile(EventKind kind) {
    switch (kind) {
    case EventKind::Repair:
        return EventEditor::tr("该维修记录已被其他操作员修改，请重新打开后再修改。");
    case EventKind::Transfer:
        return EventEditor::tr("该调拨记录已被其他操作员修改，请重新打开后再修改。");
    case EventKind::Acceptance:
        return EventEditor::tr("该验收记录已被其他操作员修改，请重新打开后再修改。");
    }
    return {};
}

// A control's value as the store takes it: text, a date (an invalid one when an open date is
// unticked) or an amount.
QVariant valueOf(const QWidget *control) {
    // An open date is tested first: unticked, it gives an invalid QDate rather than the date it
    // shows.
    if (auto *open = qobject_cast<const CheckDateEdit *>(control))
        return open->checkedDate().value_or(QDate());
    if (auto *date = qobject_cast<const QDateEdit *>(control))
        return date->date();
    if (auto *money = qobject_cast<const QDoubleSpinBox *>(control))
        return money->value();
    if (auto *list = qobject_cast<const QComboBox *>(control))
        return list->currentText();
    if (auto *memo = qobject_cast<const QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    // Any other kind of control gives an invalid QVariant.
    return {};
}

// Shows a value in a control; a date that is not one shows today (unticked, for an open date).
void showValue(QWidget *control, const QVariant &value) {
    // An empty QVariant, as clearFields passes, converts to an invalid date, so a cleared date
    // field shows today.
    const QDate date = value.toDate().isValid() ? value.toDate() : QDate::currentDate();
    if (auto *open = qobject_cast<CheckDateEdit *>(control)) {
        open->setDate(date);
        open->setChecked(value.toDate().isValid());
    } else if (auto *day = qobject_cast<QDateEdit *>(control)) {
        day->setDate(date);
    } else if (auto *money = qobject_cast<QDoubleSpinBox *>(control)) {
        money->setValue(value.toDouble());
    } else if (auto *list = qobject_cast<QComboBox *>(control)) {
        // Index -1 first, so no entry stays selected; the stored text is then shown even when it
        // is not one of the list's entries.
        list->setCurrentIndex(-1);
        list->setEditText(value.toString());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        memo->setPlainText(value.toString());
    } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
        box->setText(value.toString());
    }
}

// A label's text without its colon and padding: "备    注：" is the field "备注".
QString captionOf(const QString &label) {
    QString caption = label;
    caption.remove(u'：').remove(u' ');
    return caption;
}

} // namespace

// The frame has a title bar and a close button only, and is fixed in size on Windows; the grid
// exists from the start so the kind's constructor can place fields before finish() gives it a
// parent.
EventEditor::EventEditor(Database &dm, EventKind kind, RecordSet &list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm), m_kind(kind), m_list(list), m_grid(new QGridLayout) {
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(7);
}

void EventEditor::bindField(QWidget *control, const char *column, const char *name,
                            const QString &label) {
    control->setObjectName(QString::fromLatin1(name));
    auto *caption = new QLabel(label, this);
    caption->setBuddy(control);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is placed later, by place(); fieldCaption reads its text back, and binding order
    // is the tab order and decides which field takes the first focus.
    m_bindings.append({QString::fromLatin1(column), control, caption});
}

// Linear search by pointer; nullptr for a control never bound.
const EventEditor::Binding *EventEditor::bindingOf(const QWidget *control) const {
    for (const Binding &binding : m_bindings) {
        if (binding.control == control)
            return &binding;
    }
    return nullptr;
}

QComboBox *EventEditor::pickList(const char *column, const char *name, const QString &label,
                                 const char *category) {
    auto *box = field(new QComboBox(this), column, name, label);
    box->setEditable(true);
    // Names outside the list are welcome, but typing one does not add it to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The query is only stored: the box is refilled each time it is entered, so new dictionary
    // entries appear without reopening the window.
    m_listSql.insert(box, Database::PickListSql(QString::fromLatin1(category)));
    return box;
}

QDateEdit *EventEditor::dateField(const char *column, const char *name, const QString &label) {
    auto *edit = field(new QDateEdit(this), column, name, label);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QPlainTextEdit *EventEditor::memoField(const char *column, const char *name, const QString &label,
                                       int height) {
    auto *memo = field(new QPlainTextEdit(this), column, name, label);
    // Tab leaves the memo instead of typing a tab character.
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(height);
    return memo;
}

QLineEdit *EventEditor::textField(const char *column, const char *name, const QString &label) {
    return field(new QLineEdit(this), column, name, label);
}

PickEdit *EventEditor::departmentField(const char *column, const char *name, const QString &label) {
    auto *box = field(new PickEdit(this), column, name, label);
    // Kept so setTreePicker can enable or disable every department button together.
    m_departmentBoxes.append(box);
    connect(box, &PickEdit::pickRequested, this, [this, box] { chooseDepartment(box); });
    return box;
}

void EventEditor::itemFields() {
    cbeSETcode = field(new PickEdit(this), "F_SETcode", "cbeSETcode", tr("设备编号："));
    edtSETname = textField("F_SETname", "edtSETname", tr("设备名称："));
    // The name is what the record is known by in the lists; it stands out.
    QPalette aqua = edtSETname->palette();
    aqua.setColor(QPalette::Base, QColor(0, 255, 255));
    edtSETname->setPalette(aqua);
    connect(cbeSETcode, &PickEdit::pickRequested, this, &EventEditor::chooseEquipment);
}

// Each pair takes two grid columns: the label at 2*pair and the field from 2*pair+1 across
// 2*pairs-1 columns; place(4, 0, remark, 2) puts the label in column 0 and the memo across columns
// 1 to 3.
void EventEditor::place(int row, int pair, QWidget *control, int pairs) {
    const Binding *binding = bindingOf(control);
    Q_ASSERT(binding);
    m_grid->addWidget(binding->label, row, pair * 2);
    m_grid->addWidget(control, row, pair * 2 + 1, 1, pairs * 2 - 1);
}

void EventEditor::finish(const QSize &clientSize) {
    // Odd columns hold the fields, so only they stretch and the labels keep their width.
    for (int column = 1; column < m_grid->columnCount(); column += 2)
        m_grid->setColumnStretch(column, 1);
    auto *fieldsBox = new QGroupBox(this);
    fieldsBox->setLayout(m_grid);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fieldsBox, 1);
    buildBottomStrip(layout);
    for (int i = 1; i < m_bindings.size(); ++i)
        setTabOrder(m_bindings[i - 1].control, m_bindings[i].control);
    // A kind must bind at least one field before finish(), as last() here and first() in
    // ShowEditor take one for granted.
    setTabOrder(m_bindings.last().control, CheckBox1);
    setTabOrder(CheckBox1, Button1);
    setTabOrder(Button1, Button2);
    limitToColumns();
    connectBehaviour();
    previewKeys();
    // Both pickers start empty, so the chooser and department buttons stay unavailable until the
    // owner supplies them.
    setEquipmentPicker({});
    setTreePicker({});
    SetEditMode(false);
    clearFields();
    // expandedTo takes the larger of each dimension, so the kind's size is a minimum the layout
    // can exceed.
    setFixedSize(sizeHint().expandedTo(clientSize));
    DispFormPos(this, 1);
}

// 连续新增 and the navigator share their place: one is for new records, the other for editing.
void EventEditor::buildBottomStrip(QVBoxLayout *layout) {
    auto *box = new QGroupBox(this);
    box->setFixedHeight(50);
    CheckBox1 = new QCheckBox(tr("连续新增"), box);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Ticked by default: a new record is followed by another until the user unticks it.
    CheckBox1->setChecked(true);
    DBNavigator1 = new RecordNavigator(box);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    Button1 = new QPushButton(tr("确定"), box);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(tr("取消"), box);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *strip = new QHBoxLayout(box);
    strip->addWidget(CheckBox1);
    strip->addWidget(DBNavigator1);
    strip->addStretch(1);
    strip->addWidget(Button1);
    strip->addWidget(Button2);
    layout->addWidget(box);
}

// A box takes no more characters than its column holds, so a text too long cannot be typed.
void EventEditor::limitToColumns() {
    const QString table = EventTableOf(m_kind).table;
    for (const Binding &binding : m_bindings) {
        // A pick-list's text lives in its line edit; dates, amounts and memos have no line edit
        // and are skipped.
        QLineEdit *box = qobject_cast<QLineEdit *>(binding.control);
        if (auto *list = qobject_cast<QComboBox *>(binding.control))
            box = list->lineEdit();
        if (!box)
            continue;
        // A width of 0 sets no limit.
        if (const int width = Schema::textWidth(table, binding.column))
            box->setMaxLength(width);
    }
}

// The caption the user sees for a column, for the cause of a refused save.
QString EventEditor::fieldCaption(const QString &column) const {
    for (const Binding &binding : m_bindings) {
        // Compared without case, since the column named by a refusal need not match the case of
        // the binding.
        if (binding.column.compare(column, Qt::CaseInsensitive) == 0)
            return captionOf(binding.label->text());
    }
    return {};
}

void EventEditor::connectBehaviour() {
    DBNavigator1->setRecordSet(&m_list);
    // Each move overwrites every field from the new row, so text typed and not saved is lost.
    connect(DBNavigator1, &RecordNavigator::moved, this, &EventEditor::loadCurrentRow);
    connect(Button1, &QPushButton::clicked, this, &EventEditor::onOk);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// The window sees every keystroke and every entry into a list before the control does.
void EventEditor::previewKeys() {
    auto *keys = new FormKeys(this, Button1, Button2);
    keys->onEntered([this](QWidget *control) {
        // Only lists made by pickList have a query; other combo boxes are left as they are.
        if (auto *box = qobject_cast<QComboBox *>(control); box && m_listSql.contains(box))
            FillComboBySQL(m_dm, m_listSql.value(box), box);
    });
    keys->watchControls();
}

void EventEditor::setEquipmentPicker(EquipmentPicker picker) {
    m_equipmentPicker = std::move(picker);
    cbeSETcode->setPickEnabled(static_cast<bool>(m_equipmentPicker));
}

void EventEditor::setTreePicker(TreePicker picker) {
    m_treePicker = std::move(picker);
    for (PickEdit *box : std::as_const(m_departmentBoxes))
        box->setPickEnabled(static_cast<bool>(m_treePicker));
}

void EventEditor::SetEditMode(bool edit) {
    m_isEditMode = edit;
    // finish() runs inside the kind's constructor, where subject() already reaches the kind's
    // override.
    setWindowTitle(subject() + (edit ? tr(" - 修改") : tr(" - 新增")));
    CheckBox1->setVisible(!edit);
    DBNavigator1->setVisible(edit);
}

bool EventEditor::ShowEditor(EventEditMode mode) {
    const bool edit = mode == EventEditMode::Edit;
    if (edit) {
        // An edit of an empty list returns false without showing the window.
        if (m_list.isEmpty())
            return false;
        // With no current row, the edit starts on the first.
        if (m_list.currentRow() < 0)
            m_list.setCurrentRow(0);
    }
    SetEditMode(edit);
    if (edit)
        loadCurrentRow();
    else
        clearFields();
    // Reset for each showing; afterSave sets it, and it stays true through a series of new
    // records.
    m_saved = false;
    m_bindings.first().control->setFocus();
    exec();
    return m_saved;
}

// Every field as for a new record, but those kept for the next of a series.
void EventEditor::clearFields() {
    // By default nothing is kept, so every field clears; a kind may keep some across a series.
    const QList<QWidget *> kept = keptForNext();
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!kept.contains(binding.control))
            showValue(binding.control, QVariant());
    }
    // A stamp of 0 goes with a record that was not loaded.
    m_loadedStamp = 0;
}

void EventEditor::loadCurrentRow() {
    const EventRecord record = LoadEventRecord(m_kind, m_list, m_list.currentRow());
    // The stamp read with the row is put into each record entered, so the save can tell whether
    // the row changed since.
    m_loadedStamp = record.stamp;
    showRecord(record);
}

void EventEditor::showRecord(const EventRecord &record) {
    for (const Binding &binding : std::as_const(m_bindings))
        showValue(binding.control, record.value(binding.column));
}

EventRecord EventEditor::enteredRecord() const {
    EventRecord record;
    for (const Binding &binding : m_bindings)
        record.setValue(binding.column, valueOf(binding.control));
    record.stamp = m_loadedStamp;
    return record;
}

// A code chosen, or one already in the box when the chooser is cancelled, looks its item up
// again; a code typed by hand is not looked up.
void EventEditor::chooseEquipment() {
    if (!m_equipmentPicker)
        return;
    const QString code = m_equipmentPicker(cbeSETcode->text()).trimmed();
    // An empty result leaves both the code and the name untouched.
    if (code.isEmpty())
        return;
    cbeSETcode->setText(code);
    const std::optional<EventItem> item = ItemForEvent(m_dm, code);
    // When no item has the code, the name is cleared.
    showItem(item ? &*item : nullptr);
}

void EventEditor::showItem(const EventItem *item) {
    edtSETname->setText(item ? item->name : QString());
}

void EventEditor::chooseDepartment(PickEdit *box) {
    if (m_treePicker)
        box->setText(m_treePicker(TreeMode::ChooseDepartment, box->text()));
}

void EventEditor::onOk() {
    const EventRecord record = enteredRecord();
    // After the message, focus moves to the field whose column the check named, matched without
    // case.
    if (const auto problem = CheckEventRecord(m_kind, record)) {
        ShowMess(problem->message, MessInfo);
        for (const Binding &binding : std::as_const(m_bindings)) {
            if (binding.column.compare(problem->column, Qt::CaseInsensitive) == 0)
                binding.control->setFocus();
        }
        return;
    }
    // The record saved is the one the list shows now: the navigator may have moved it.
    const std::optional<qint64> editId =
        m_isEditMode ? std::optional(m_list.currentValue(QStringLiteral("F_ID")).toLongLong())
                     : std::nullopt;
    QApplication::setOverrideCursor(Qt::WaitCursor); // the save may wait for another user's
    const EventSave result = SaveEventRecord(m_dm, m_kind, record, editId);
    QApplication::restoreOverrideCursor();
    switch (result.status) {
    case EventSave::Saved:
        // A new record reports key 0, as the saved signal promises.
        afterSave(editId.value_or(0), result.itemMoved);
        return;
    case EventSave::ChangedMeanwhile:
        // What the user typed stays in the form; nothing of it was written.
        ShowMess(changedMeanwhile(m_kind), MessWarning);
        return;
    case EventSave::Refused: {
        // Column names in the failure are turned into the captions the user sees on the form.
        const QString cause = SaveFailureCause(
            m_dm, [this](const QString &column) { return fieldCaption(column); });
        // The cause, when there is one, follows the general message on its own line.
        ShowMess(cause.isEmpty() ? tr(SaveFailed) : tr(SaveFailed) + QLatin1Char('\n') + cause,
                 MessError);
        return;
    }
    }
}

void EventEditor::afterSave(qint64 id, bool itemWasMoved) {
    m_saved = true;
    emit saved(id);
    if (itemWasMoved)
        emit itemMoved(cbeSETcode->text().trimmed());
    // Read before SetEditMode(false) clears m_isEditMode: an edit always closes after its save,
    // and a new record goes on only while 连续新增 is ticked.
    const bool another = !m_isEditMode && CheckBox1->isChecked();
    SetEditMode(false);
    if (!another) {
        accept();
        return;
    }
    // Clearing resets the stamp to 0, so the next save of the series is a new record again.
    clearFields();
    m_bindings.first().control->setFocus();
}
