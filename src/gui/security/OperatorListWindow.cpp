/*
 * Shows the operators in a grid over a RecordSet, with the current row's description in a
 * read-only box beside it and buttons to add, edit and delete. RefreshOperators reopens the record
 * set through OpenOperatorList, with or without disabled operators as the check box says, makes a
 * row current and refreshes the description; each change to the list ends in it. Adding and
 * editing open an OperatorEditor whose saved signal is connected to RefreshOperators, so the list
 * reloads with the saved operator current. The administrator is refused for editing and deleting
 * before any editor or question.
 */
#include "gui/security/OperatorListWindow.h"

#include "core/app/UserDialogs.h"
#include "core/data/RecordSet.h"
#include "core/security/OperatorStore.h"
#include "gui/security/CommandPermissions.h"
#include "gui/security/OperatorEditor.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/WidgetHelpers.h"
#include "gui/widgets/WindowPlacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

OperatorListWindow::OperatorListWindow(Database &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm), m_list(new RecordSet(this)) {
    setObjectName(QStringLiteral("frmOperGl"));
    setWindowTitle(tr("操作员权限管理"));
    m_list->setObjectName(QStringLiteral("QryTable"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildList(), 1);
    layout->addWidget(buildButtons());
    connect(m_list, &RecordSet::currentRowChanged, this, &OperatorListWindow::showDescription);
    RefreshOperators();
    // Fixed at the layout's preferred size, but never smaller than 420 by 320.
    setFixedSize(sizeHint().expandedTo(QSize(420, 320)));
    CentreOnParent(this);
}

QWidget *OperatorListWindow::buildList() {
    auto *pane = new QWidget(this);
    DBGridEh1 = Named(new DataGrid(pane), "DBGridEh1");
    DataGridColumn name(QStringLiteral("F_Name"), tr("操作员"));
    name.width = 128;
    DBGridEh1->setColumns({name});
    DBGridEh1->setFooterVisible(false);
    DBGridEh1->setTitleSortEnabled(false);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setRecordSet(m_list);
    // A double-click does what 修改 does.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, &OperatorListWindow::editOperator);
    cbShowDisabled = Named(new QCheckBox(tr("显示禁用操作员"), pane), "cbShowDisabled");
    connect(cbShowDisabled, &QCheckBox::clicked, this,
            [this] { RefreshOperators(currentId()); });

    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(cbShowDisabled);
    return pane;
}

QWidget *OperatorListWindow::buildButtons() {
    auto *pane = new QWidget(this);
    DBMemo1 = Named(new QPlainTextEdit(pane), "DBMemo1");
    DBMemo1->setReadOnly(true);
    m_new = Named(new QPushButton(tr("新增"), pane), "btnNew");
    m_edit = Named(new QPushButton(tr("修改"), pane), "btnEdit");
    m_delete = Named(new QPushButton(tr("删除"), pane), "btnDelete");
    m_close = Named(new QPushButton(tr("关闭"), pane), "btnClose");
    connect(m_new, &QPushButton::clicked, this, &OperatorListWindow::newOperator);
    connect(m_edit, &QPushButton::clicked, this, &OperatorListWindow::editOperator);
    connect(m_delete, &QPushButton::clicked, this, &OperatorListWindow::deleteOperator);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(tr("其他描述"), pane);
    caption->setBuddy(DBMemo1);
    layout->addWidget(caption);
    layout->addWidget(DBMemo1, 1);
    for (QPushButton *button : {m_new, m_edit, m_delete, m_close}) {
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    return pane;
}

void OperatorListWindow::RefreshOperators(qint64 id) {
    OpenOperatorList(m_dm, *m_list, cbShowDisabled->isChecked());
    // A successful locate leaves the wanted row current; otherwise the first row, or -1 when the
    // list is empty. Id 0 always falls back to the first row.
    if (m_list->isEmpty() || id <= 0 || m_list->locate(QStringLiteral("F_ID"), id) < 0)
        m_list->setCurrentRow(m_list->isEmpty() ? -1 : 0);
    showDescription();
}

// Empty when there is no current row.
void OperatorListWindow::showDescription() {
    DBMemo1->setPlainText(m_list->currentRow() < 0
                              ? QString()
                              : m_list->currentValue(QStringLiteral("F_Mem")).toString());
}

QString OperatorListWindow::currentName() const {
    // Empty name and key 0 when there is no current row.
    return m_list->currentRow() < 0 ? QString()
                                    : m_list->currentValue(QStringLiteral("F_Name")).toString();
}

qint64 OperatorListWindow::currentId() const {
    return m_list->currentRow() < 0 ? 0
                                    : m_list->currentValue(QStringLiteral("F_ID")).toLongLong();
}

void OperatorListWindow::newOperator() {
    OperatorEditor editor(m_dm, this);
    // The editor stays open for several new operators, and each save reloads the list with that
    // operator current.
    connect(&editor, &OperatorEditor::saved, this, &OperatorListWindow::RefreshOperators);
    editor.ShowOperatorEditor(OperatorEditor::Mode::NewOperator);
}

void OperatorListWindow::editOperator() {
    if (m_list->isEmpty()) {
        ShowMess(tr("此表为空，没有记录需要修改！"), MessError);
        return;
    }
    // Checked by name before the editor opens, so the administrator's record is never loaded for
    // editing.
    if (IsAdministrator(currentName())) {
        ShowMess(tr("此用户为系统默认用户，不能修改和编辑！"), MessError);
        return;
    }
    OperatorEditor editor(m_dm, this);
    connect(&editor, &OperatorEditor::saved, this, &OperatorListWindow::RefreshOperators);
    if (!editor.ShowOperatorEditor(OperatorEditor::Mode::EditOperator, currentId()))
        RefreshOperators(); // it was deleted meanwhile
}

void OperatorListWindow::deleteOperator() {
    if (m_list->isEmpty())
        return;
    const QString name = currentName();
    if (IsAdministrator(name)) {
        ShowMess(tr("此用户为系统默认用户，不能删除！"), MessError);
        return;
    }
    if (ShowMess(tr("真的要删除当前操作员 \"%1\" 吗？").arg(name), MessQuestion) != MessYes)
        return;
    // The list is reloaded only when DeleteOperator reports success, and then the first row
    // becomes current.
    if (DeleteOperator(m_dm, currentId()))
        RefreshOperators();
}
