/*
 * Implements the dialog shared by the editors of an item's details. The constructor builds the
 * read-only item summary, the field grid and the bottom strip, and wires the navigator and
 * buttons. A subclass then binds its boxes, adds pick-lists and calls finishBuilding once.
 * ShowEditor runs the dialog modally for a new row or for the current row of the detail list. onOk
 * checks and saves through the subclass, using the key and stamp that loadCurrentRow kept.
 * afterSave then either closes the dialog or clears it for another new row. m_columnBoxes and
 * m_listSql connect column names and pick-lists to their boxes.
 */
#include "gui/register/DetailEditor.h"

#include "core/app/UserDialogs.h"
#include "core/data/RecordSet.h"
#include "core/schema/Schema.h"
#include "gui/widgets/EditorStrip.h"
#include "gui/widgets/FormKeys.h"
#include "gui/widgets/RecordNavigator.h"
#include "gui/widgets/SaveReport.h"
#include "gui/widgets/WidgetHelpers.h"
#include "gui/widgets/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The window has only a title and a close button, and a fixed size.
DetailEditor::DetailEditor(Database &dm, const RecordSet &items, RecordSet *details, Kind kind,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dm(dm), m_items(items), m_details(details), m_kind(std::move(kind)) {
    setObjectName(QString::fromLatin1(m_kind.objectName));
    m_summary = Named(new QPlainTextEdit(this), m_kind.summaryName);
    m_summary->setReadOnly(true);
    m_summary->setFocusPolicy(Qt::NoFocus);
    m_summary->setFixedWidth(200);
    m_fields = new QGridLayout;
    m_fields->setHorizontalSpacing(6);
    m_fields->setVerticalSpacing(7);

    const EditorStrip strip(this);
    CheckBox1 = strip.CheckBox1;
    DBNavigator1 = strip.DBNavigator1;
    // The navigator steps through the detail list itself, and each move reloads the form from the
    // new current row.
    DBNavigator1->setRecordSet(m_details);
    Button1 = strip.Button1;
    Button2 = strip.Button2;
    connect(DBNavigator1, &RecordNavigator::moved, this, &DetailEditor::loadCurrentRow);
    connect(Button1, &QPushButton::clicked, this, &DetailEditor::onOk);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *body = new QHBoxLayout;
    body->addWidget(m_summary);
    auto *right = new QVBoxLayout;
    right->addLayout(m_fields);
    right->addStretch(1);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(strip.layout);
}

// A box takes no more characters than its column holds, so a text too long cannot be typed.
void DetailEditor::bindColumn(QWidget *box, const char *column) {
    const QString name = QString::fromLatin1(column);
    // Keys are stored in lower case because onOk lowers the problem's column before lookup, so
    // case never decides a match.
    m_columnBoxes.insert(name.toLower(), box);
    auto *line = qobject_cast<QLineEdit *>(box);
    // An editable combo is limited through its line edit. A box with no line edit, such as a memo,
    // stays bound for focusing but gets no length limit.
    if (auto *list = qobject_cast<QComboBox *>(box))
        line = list->lineEdit();
    if (!line)
        return;
    // A width of 0 leaves the box unlimited.
    if (const int width = Schema::textWidth(QString::fromLatin1(m_kind.table), name))
        line->setMaxLength(width);
}

void DetailEditor::addPickList(QComboBox *box, const SqlStatement &statement) {
    m_listSql.insert(box, statement);
}

void DetailEditor::finishBuilding(const QList<QWidget *> &tabOrder) {
    QList<QWidget *> order = tabOrder;
    // The strip's controls close the chain, and each widget is linked to the next in list order.
    order << CheckBox1 << Button1 << Button2;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The window sees every keystroke and every entry into a list before the control does.
    auto *keys = new FormKeys(this, Button1, Button2);
    // Only combos registered with addPickList are refilled when entered; other combos keep their
    // items.
    keys->onEntered([this](QWidget *control) {
        if (auto *box = qobject_cast<QComboBox *>(control); box && m_listSql.contains(box))
            FillComboBySQL(m_dm, m_listSql.value(box), box);
    });
    keys->watchControls();
    // The form starts in new-row mode with cleared fields before the size is taken. The size is at
    // least Kind.size in each direction: a hint of 600×450 with a Kind size of 643×423 gives
    // 643×450.
    SetEditMode(false);
    clearFields();
    setFixedSize(sizeHint().expandedTo(m_kind.size));
    DispFormPos(this, 1);
}

void DetailEditor::SetEditMode(bool edit) {
    m_isEditMode = edit;
    setWindowTitle(edit ? m_kind.editTitle : m_kind.newTitle);
    // "Continue adding" makes sense only for new rows; the navigator only when editing.
    CheckBox1->setVisible(!edit);
    DBNavigator1->setVisible(edit);
}

bool DetailEditor::ShowEditor(Mode mode) {
    const bool edit = mode == Mode::EditRow;
    // Editing without a detail list or with no current row returns false without showing the
    // window.
    if (edit && (!m_details || m_details->currentRow() < 0))
        return false;
    FillEquipmentSummary();
    // The owner is read from the item list's current row on every opening, so new rows hang on the
    // item current at that moment.
    m_owner = DetailOwner(m_items, m_items.currentRow());
    SetEditMode(edit);
    if (edit)
        loadCurrentRow();
    else
        clearFields();
    // Reset here so that the result reports only this opening. Once afterSave sets it, it stays
    // true even if the user later cancels.
    m_saved = false;
    firstField()->setFocus();
    exec();
    return m_saved;
}

void DetailEditor::FillEquipmentSummary() {
    m_summary->setPlainText(EquipmentSummary(m_items, m_items.currentRow()));
}

void DetailEditor::loadCurrentRow() {
    const int row = m_details->currentRow();
    // The key and stamp are taken from the row the form shows. This runs again on every navigator
    // move, so onOk always saves against the row on screen.
    m_target = m_details->value(row, QStringLiteral("F_ID")).toLongLong();
    m_loadedStamp = loadFields(*m_details, row);
}

void DetailEditor::onOk() {
    if (const auto problem = checkFields()) {
        ShowMess(problem->message, MessInfo);
        // A column no box was bound to leaves the focus where it is.
        if (QWidget *box = m_columnBoxes.value(problem->column.toLower()))
            box->setFocus();
        return;
    }
    // No editId means a new row of m_owner is inserted.
    const std::optional<qint64> editId =
        m_isEditMode ? std::optional<qint64>(m_target) : std::nullopt;
    QApplication::setOverrideCursor(Qt::WaitCursor); // the save may wait for another user's
    const SaveResult result = saveFields(m_owner, editId, m_loadedStamp);
    QApplication::restoreOverrideCursor();
    // What the user typed stays in the form when nothing of it was written.
    if (ReportSave(m_dm, result, m_kind.changedMeanwhile, m_kind.fieldCaption))
        afterSave(result.id);
}

void DetailEditor::afterSave(qint64 id) {
    m_saved = true;
    emit saved(id);
    // Only a new row with the check box ticked keeps the window open; a save in edit mode always
    // closes it.
    const bool another = !m_isEditMode && CheckBox1->isChecked();
    SetEditMode(false);
    if (!another) {
        accept();
        return;
    }
    // m_owner is kept, so the next new row goes to the same item.
    clearFields();
    firstField()->setFocus();
}
