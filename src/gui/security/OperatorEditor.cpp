/*
 * Builds and runs the modal dialog that adds or edits one operator: name, password pair,
 * description, disabled flag, a hidden flag and a checkable list of permissions.
 * ShowOperatorEditor sets the mode and key, empties the fields through FillOperatorEditor, loads
 * the stored record when editing, then runs the dialog. 保存 goes through checkFields and then save,
 * which builds an OperatorRecord, hands it to SaveOperator and reports the outcome through
 * ReportSave. The stamp read by loadOperator is kept in m_stamp and sent back with the save. After
 * a good save the editor emits saved, then closes when editing or empties itself for the next new
 * operator.
 */
#include "gui/security/OperatorEditor.h"

#include "core/app/AppSettings.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/schema/Schema.h"
#include "core/security/OperatorStore.h"
#include "gui/security/PasswordBox.h"
#include "gui/widgets/FormKeys.h"
#include "gui/widgets/SaveReport.h"
#include "gui/widgets/WidgetHelpers.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Applied after the layout is built, so the layout can neither grow nor shrink the dialog.
const QSize EditorSize(629, 413);

// Gives ReportSave the caption for a column named in a save result: F_Name, in any letter case, is
// 用户名称; any other column gets an empty string.
QString fieldCaption(const QString &column) {
    if (column.compare(QLatin1String("F_Name"), Qt::CaseInsensitive) == 0)
        return QCoreApplication::translate("OperatorEditor", "用户名称");
    return {};
}

} // namespace

// Without a close box the editor is left only through 关闭 (or Esc, which presses it) and, after
// an edit, 保存.
OperatorEditor::OperatorEditor(Database &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm) {
    setObjectName(QStringLiteral("FrmLimitGl"));
    setWindowTitle(tr("操作员"));
    buildLayout();
    // FormKeys is given 保存 and 关闭; the callback refills the name pick list each time the name box
    // is entered, so the list reflects the current data rather than what it held when the dialog
    // opened.
    auto *keys = new FormKeys(this, m_save, m_close);
    keys->onEntered([this](QWidget *control) {
        // Both the combo and its line edit are checked because focus can land on either of them.
        if (control == cbbName || control == cbbName->lineEdit())
            FillComboBySQL(m_dm, Database::PickListSql(QStringLiteral("empname")), cbbName);
    });
    keys->watchControls();
    setFixedSize(EditorSize);
    CentreOnParent(this);
}

void OperatorEditor::buildLayout() {
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFields(), 1);
    layout->addWidget(buildButtons());
}

QWidget *OperatorEditor::buildFields() {
    auto *fields = new QWidget(this);
    // The typed name is limited to the width the schema gives OperList.F_Name.
    cbbName = NewPickList(fields, "cbbName");
    cbbName->lineEdit()->setMaxLength(Schema::textWidth(QStringLiteral("OperList"),
                                                        QStringLiteral("F_Name")));
    edtPassWord = NewPasswordBox(fields, "edtPassWord");
    edtRepPass = NewPasswordBox(fields, "edtRepPass");
    // Editing either box clears both placeholders (see onPasswordEdited).
    for (QLineEdit *box : {edtPassWord, edtRepPass})
        connect(box, &QLineEdit::textEdited, this, &OperatorEditor::onPasswordEdited);
    Mem1 = Named(new QPlainTextEdit(fields), "Mem1");
    clbOperLimt = Named(new QListWidget(fields), "clbOperLimt");
    // Two columns of permissions, filled top to bottom.
    clbOperLimt->setFlow(QListView::TopToBottom);
    clbOperLimt->setWrapping(true);
    clbOperLimt->setResizeMode(QListView::Adjust);
    // Each cell is 150 by 22; with TopToBottom flow and wrapping, items fill one column and then
    // wrap into the next, and Adjust redoes this when the list is resized.
    clbOperLimt->setGridSize(QSize(150, 22));

    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(CaptionFor(tr("用户名称："), cbbName), 0, 0);
    grid->addWidget(cbbName, 0, 1);
    grid->addWidget(CaptionFor(tr("初始密码："), edtPassWord), 1, 0);
    grid->addWidget(edtPassWord, 1, 1);
    grid->addWidget(CaptionFor(tr("密码确认："), edtRepPass), 2, 0);
    grid->addWidget(edtRepPass, 2, 1);
    grid->addWidget(CaptionFor(tr("详细描述："), Mem1), 3, 0, Qt::AlignTop);
    grid->addWidget(Mem1, 3, 1);
    auto *limitsCaption = new QLabel(tr("权限属性："), fields);
    limitsCaption->setBuddy(clbOperLimt);
    grid->addWidget(limitsCaption, 0, 2);
    // The list runs down rows 1 to 3 beside the fields; column 2 stretches twice as much as the
    // fields' column.
    grid->addWidget(clbOperLimt, 1, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    return fields;
}

QWidget *OperatorEditor::buildButtons() {
    auto *strip = new QWidget(this);
    CheckBox1 = Named(new QCheckBox(tr("用户禁用"), strip), "CheckBox1");
    // Hidden, but loaded and saved like the other fields, so the stored flag goes through an edit
    // unchanged.
    cbXtFlag = Named(new QCheckBox(strip), "cbXtFlag");
    cbXtFlag->hide();
    m_selectAll = Named(new QPushButton(tr("全选"), strip), "btnSelectAll");
    m_clear = Named(new QPushButton(tr("清除"), strip), "btnClear");
    m_save = Named(new QPushButton(tr("保存"), strip), "btnSave");
    m_close = Named(new QPushButton(tr("关闭"), strip), "btnClose");
    // No button is auto-default, so Enter in a field never presses 保存 or any other button by
    // itself.
    for (QPushButton *button : {m_selectAll, m_clear, m_save, m_close})
        button->setAutoDefault(false);
    connect(m_selectAll, &QPushButton::clicked, this, [this] { setAllPermissions(true); });
    connect(m_clear, &QPushButton::clicked, this, [this] { setAllPermissions(false); });
    connect(m_save, &QPushButton::clicked, this, &OperatorEditor::onSave);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(CheckBox1);
    row->addWidget(cbXtFlag);
    row->addStretch();
    for (QPushButton *button : {m_selectAll, m_clear, m_save, m_close})
        row->addWidget(button);
    return strip;
}

bool OperatorEditor::ShowOperatorEditor(Mode mode, qint64 id) {
    // Mode and key are set first because FillOperatorEditor reads m_mode for the placeholders and
    // save reads both. True only means the dialog was shown, not that anything was saved.
    m_mode = mode;
    m_id = id;
    FillOperatorEditor();
    if (mode == Mode::EditOperator && !loadOperator(id))
        return false;
    cbbName->setFocus();
    exec();
    return true;
}

// Empties every field and lists the permissions offered, none of them ticked.
void OperatorEditor::FillOperatorEditor() {
    // The list is rebuilt from OfferedPermissions each time, so ticks from the previous operator
    // never carry over.
    clbOperLimt->clear();
    for (const QString &name : OfferedPermissions(m_dm)) {
        auto *item = new QListWidgetItem(name, clbOperLimt);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    cbbName->setEditText(QString());
    for (QLineEdit *box : {edtPassWord, edtRepPass}) {
        box->clear();
        // Clearing the modified flags resets passwordTouched for this opening.
        box->setModified(false);
        box->setPlaceholderText(m_mode == Mode::EditOperator ? tr("不修改") : QString());
    }
    Mem1->clear();
    CheckBox1->setChecked(false);
    cbXtFlag->setChecked(false);
    // A new operator is saved with stamp 0.
    m_stamp = 0;
}

bool OperatorEditor::loadOperator(qint64 id) {
    const std::optional<OperatorRecord> record = LoadOperator(m_dm, id);
    if (!record) {
        // The operator is gone: the warning is shown here and the caller is told through
        // ShowOperatorEditor's false.
        ShowMess(OperatorChangedMeanwhile(), MessWarning);
        return false;
    }
    cbbName->setEditText(record->name);
    // Kept for the rename check in save, since the name box may be changed before saving.
    m_loadedName = record->name;
    Mem1->setPlainText(record->description);
    CheckBox1->setChecked(record->disabled);
    cbXtFlag->setChecked(record->xtFlag);
    for (int i = 0; i < clbOperLimt->count(); ++i) {
        QListWidgetItem *item = clbOperLimt->item(i);
        // Matched by exact text; a stored permission not among those offered has no item, so it is
        // not shown and save does not write it back.
        item->setCheckState(record->permissions.contains(item->text()) ? Qt::Checked
                                                                        : Qt::Unchecked);
    }
    m_stamp = record->stamp;
    return true;
}

void OperatorEditor::setAllPermissions(bool granted) {
    for (int i = 0; i < clbOperLimt->count(); ++i)
        clbOperLimt->item(i)->setCheckState(granted ? Qt::Checked : Qt::Unchecked);
}

// Once either box is typed in, the pair is the new password, empty or not.
void OperatorEditor::onPasswordEdited() {
    for (QLineEdit *box : {edtPassWord, edtRepPass})
        box->setPlaceholderText(QString());
}

bool OperatorEditor::passwordTouched() const {
    // A new operator always writes the password, even an empty one; when editing, only a pair the
    // user has typed in counts. Example: edit, leave both boxes alone, save: record.password stays
    // at its default.
    return m_mode == Mode::NewOperator || edtPassWord->isModified() || edtRepPass->isModified();
}

void OperatorEditor::onSave() {
    if (checkFields())
        save();
}

bool OperatorEditor::checkFields() {
    const QString name = cbbName->currentText().trimmed();
    if (name.isEmpty()) {
        ShowMess(tr("操作员名称不能为空！"), MessInfo);
        cbbName->setFocus();
        return false;
    }
    // Compared as they will be stored: untrimmed.
    if (passwordTouched() && edtRepPass->text() != edtPassWord->text()) {
        ShowMess(tr("验正码不正确，请重新确认输入！"), MessInfo);
        edtRepPass->setFocus();
        return false;
    }
    // When editing, the operator's own key is passed so its current name does not count as a
    // duplicate of itself.
    const std::optional<qint64> self =
        m_mode == Mode::EditOperator ? std::optional<qint64>(m_id) : std::nullopt;
    if (OperatorNameTaken(m_dm, name, self)) {
        refuseDuplicateName();
        return false;
    }
    return true;
}

void OperatorEditor::refuseDuplicateName() {
    ShowMess(tr("操作员名称重复，请重新输入！"), MessInfo);
    cbbName->setFocus();
}

void OperatorEditor::save() {
    OperatorRecord record;
    record.name = cbbName->currentText().trimmed();
    // Left at its default when untouched, which is how the stored password is kept.
    if (passwordTouched())
        record.password = edtPassWord->text();
    record.description = Mem1->toPlainText();
    record.disabled = CheckBox1->isChecked();
    record.xtFlag = cbXtFlag->isChecked();
    for (int i = 0; i < clbOperLimt->count(); ++i) {
        if (clbOperLimt->item(i)->checkState() == Qt::Checked)
            record.permissions << clbOperLimt->item(i)->text();
    }
    record.stamp = m_stamp;
    const bool editing = m_mode == Mode::EditOperator;

    QApplication::setOverrideCursor(Qt::WaitCursor); // hashing, and perhaps another user's save
    const OperatorSave result =
        SaveOperator(m_dm, record, editing ? std::optional<qint64>(m_id) : std::nullopt);
    QApplication::restoreOverrideCursor();
    // checkFields already looked, but SaveOperator can still report the name as taken, which is
    // refused the same way.
    if (result.status == OperatorSave::NameTaken) {
        refuseDuplicateName();
        return;
    }
    // ChangedMeanwhile passes through; otherwise the result's truth picks Saved or Refused, and
    // its id goes with it.
    const SaveResult reported{result.status == OperatorSave::ChangedMeanwhile
                                  ? SaveResult::ChangedMeanwhile
                              : result ? SaveResult::Saved
                                       : SaveResult::Refused,
                              result.id};
    // What the user typed stays when nothing of it was written.
    if (!ReportSave(m_dm, reported, OperatorChangedMeanwhile(), fieldCaption))
        return;
    // The logged-in operator renamed: the session goes on under the new name, to which its
    // permissions, its log entries and its password change now belong.
    if (editing && m_loadedName.compare(AppSettings::CurrentOperator, Qt::CaseInsensitive) == 0)
        AppSettings::CurrentOperator = record.name;
    // Emitted before the editor closes or empties, so the list can reload with the saved key while
    // the editor still exists.
    emit saved(result.id);
    if (editing) {
        accept();
        return;
    }
    // Mode stays NewOperator, so the emptied editor takes the next operator.
    FillOperatorEditor();
    cbbName->setFocus();
}
