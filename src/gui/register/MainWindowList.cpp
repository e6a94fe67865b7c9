// The main window's list, details and commands.
#include "gui/register/MainWindow.h"

#include "core/register/EquipmentFilter.h"
#include "core/register/EquipmentStore.h"
#include "core/app/AppPaths.h"
#include "core/data/Database.h"
#include "core/data/SaveFailure.h"
#include "gui/widgets/GridLayouts.h"
#include "core/app/AppSettings.h"
#include "core/data/RecordSet.h"
#include "gui/widgets/CodeTree.h"
#include "gui/dialogs/ColumnChooserDialog.h"
#include "gui/dialogs/SortOrderDialog.h"
#include "gui/security/CommandPermissions.h"
#include "gui/dialogs/TextPromptDialog.h"
#include "gui/settings/TreeCodeWindow.h"
#include "core/app/UserDialogs.h"
#include "gui/widgets/DataGrid.h"
#include "gui/register/PicturePage.h"
#include "core/spreadsheet/SheetReader.h"
#include "gui/maintenance/ImportWizard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Indexes of the detail tab pages in rpcList. selectDetailPage treats any index outside 0 to 3 as
// Accessories, and currentDetailGrid has a grid only for Accessories and Documents.
enum DetailPage { Accessories = 0, Pictures = 1, Documents = 2, Notes = 3 };

// Pick-list categories for FillItemList kinds 1 to 3, in the same order as ListCaptions, so kind 1
// reads index 0 of both arrays.
const char *const ListCategories[] = {"usestatus", "useemp", "operemp"};
// The captions are only marked for translation here; FillItemList translates them with tr when it
// sets the header.
const char *const ListCaptions[] = {QT_TRANSLATE_NOOP("MainWindow", "设备状态"),
                                    QT_TRANSLATE_NOOP("MainWindow", "使用人员"),
                                    QT_TRANSLATE_NOOP("MainWindow", "制单人员")};

// The path of the node a tree has selected, or nothing for the root or no selection.
QString selectedPath(const QTreeWidget *tree) {
    const QTreeWidgetItem *node = tree->currentItem();
    if (!node || node == tree->topLevelItem(0))
        return {};
    return NodeDataOf(node).NodeLikeCode;
}

// Keys typed into a text box edit the text there, even where the window takes them otherwise.
bool isTextInput(const QWidget *widget) {
    // A read-only line edit has no text to edit, so Delete, Ctrl+A and Ctrl+E there reach the
    // window's commands.
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    // Only an editable combo box holds typed text; a plain one lets the keys through to the
    // window.
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

// Gathers the filter from the search box, both trees, the stopped check box and the pick list.
// Each tree adds an empty path when its root or nothing is selected.
EquipmentFilter MainWindow::currentFilter() const {
    EquipmentFilter filter;
    filter.searchField = ComboBox1->currentIndex();
    filter.searchText = Edit1->text();
    filter.typePath = selectedPath(tvTree);
    filter.deptPath = selectedPath(tvTree1);
    filter.includeStopped = CheckBox1->isChecked();
    filter.listType = cbbListType->currentIndex();
    // Row 0 of the pick list is the all row that FillItemList adds first, so only rows from 1 set
    // a value. For example, row 0 leaves listValue unset.
    const int row = vleList->currentRow();
    if (row > 0 && vleList->item(row, 1))
        filter.listValue = vleList->item(row, 1)->text();
    return filter;
}

// The list is ordered by code unless the user sorted it otherwise. The order goes to the record
// set, not into the statement, so counting and summing the list never sorts it first.
void MainWindow::RefreshList() {
    // m_listSql keeps the statement of the filtered list; the report commands are given it when
    // they are created.
    m_listSql = currentFilter().statement(m_dm.dialect());
    if (DBGridEh1->sortSpec().isEmpty())
        m_qryMain->setOrderBy({QStringLiteral("F_code")});
    openList(m_listSql);
}

// The details follow through the record set's current row, which every open and locate sets.
void MainWindow::openList(const SqlStatement &statement) {
    // Opening replaces the rows; then the count label is updated, and the count may still be
    // pending at that point.
    m_dm.OpenQuerySQL(statement, *m_qryMain);
    showCount();
}

// Re-runs whatever statement is open, filtered or advanced, rather than building a new filter. It
// then returns to the item with the given id, as after an editor save or a bulk change.
void MainWindow::ReopenList(qint64 id) {
    openList(m_qryMain->statement());
    m_qryMain->locate(QStringLiteral("F_ID"), id);
}

// Until the count of a new list arrives, the last known figure stays, greyed ("…" when there is
// none yet).
void MainWindow::showCount() {
    // Before the first open there is nothing to count, and the label keeps its text.
    if (!m_qryMain->isActive())
        return;
    // totals() stays empty until the count has arrived; once it has, the grid's totalRowCount
    // gives the figure.
    const bool known = m_qryMain->totals().has_value();
    lblSETnum->setText(known ? tr("设备总数： %1 件 ").arg(DBGridEh1->totalRowCount())
                             : tr("设备总数： … 件 "));
    // The label is greyed while the grid's totals are not final, so a provisional figure shows
    // dimmed.
    lblSETnum->setEnabled(DBGridEh1->totalsFinal());
}

// Reopens all three detail queries for the F_ID of the main list's current row, and fills the memo
// from the same row.
void MainWindow::openDetails() {
    const QVariant id = m_qryMain->currentValue(QStringLiteral("F_ID"));
    m_dm.OpenQuerySQL(AccessoriesOf(id), *m_qryDetail1);
    m_dm.OpenQuerySQL(PicturesOf(id), *m_qryDetail2);
    m_dm.OpenQuerySQL(DocumentsOf(id), *m_qryDetail3);
    DBMemo1->setPlainText(m_qryMain->currentValue(QStringLiteral("F_memo2")).toString());
}

// Pictures are rebuilt only while their page shows; selectDetailPage rebuilds them when that page
// is opened later.
void MainWindow::onCurrentItemChanged() {
    openDetails();
    if (rpcList->currentIndex() == Pictures)
        m_picturePage->RebuildThumbnails();
}

void MainWindow::FillItemList(int kind) {
    // Kind is clamped to 1 to 3, so 0 reads the first category and 7 the last. For example, kind 2
    // gives index 1, the useemp list.
    const int index = qBound(1, kind, 3) - 1;
    // values is optional; when it is empty, the loop below adds no rows after the all row.
    const auto values = m_dm.PickListValues(Database::PickListSql(ListCategories[index]));
    // The flag stays true for the whole rebuild, including the list refresh below, and is cleared
    // only at the end.
    m_fillingItems = true;
    // Clearing the rows keeps the two columns; the header labels are reset for the new category.
    vleList->setRowCount(0);
    vleList->setHorizontalHeaderLabels({QString(), tr(ListCaptions[index])});
    const auto addRow = [this](const QString &key, const QString &value) {
        const int row = vleList->rowCount();
        vleList->insertRow(row);
        auto *keyItem = new QTableWidgetItem(key);
        // The key column can be selected but not edited; the value column keeps the default flags.
        keyItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        keyItem->setTextAlignment(Qt::AlignCenter);
        vleList->setItem(row, 0, keyItem);
        vleList->setItem(row, 1, new QTableWidgetItem(value));
    };
    // Row 0 is the all row with key 0, which currentFilter never turns into a value.
    addRow(QStringLiteral("0"), tr("全部"));
    // The all row is selected and the list refreshed before the other rows exist, so a new
    // category always starts with an unrestricted list. The other rows are numbered from 1.
    vleList->setCurrentCell(0, 1);
    RefreshList();
    for (int i = 0; values && i < values->size(); ++i)
        addRow(QString::number(i + 1), values->at(i));
    m_fillingItems = false;
}

// The advanced search button can be used only while a query callback is set; an empty callback
// disables it.
void MainWindow::setAdvancedQuery(AdvancedQuery query) {
    m_advancedQuery = std::move(query);
    SpeedButton2->setEnabled(static_cast<bool>(m_advancedQuery));
    SpeedButton2->setToolTip(QString());
}

// Releasing the button returns to the normal filtered list. Pressing it runs the callback, and its
// statement replaces the list until the button is released.
void MainWindow::toggleAdvancedSearch(bool down) {
    const auto paint = [this](const QColor &colour) {
        SpeedButton2->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    };
    if (!down) {
        paint(Qt::black);
        RefreshList();
        return;
    }
    // With no callback, a callback that gives nothing, or a blank statement, the button is
    // unchecked again, so it does not stay down without an advanced list.
    const std::optional<SqlStatement> statement =
        m_advancedQuery ? m_advancedQuery(this) : std::nullopt;
    if (!statement || statement->text.trimmed().isEmpty()) {
        SpeedButton2->setChecked(false);
        paint(Qt::black);
        return;
    }
    // Red marks that the list shows the advanced result; m_listSql keeps the filtered statement it
    // had.
    paint(Qt::red);
    openList(*statement);
}

// A page number out of range falls back to Accessories; for example, -1 or 9 shows page 0.
void MainWindow::selectDetailPage(int page) {
    if (page < 0 || page > Notes)
        page = Accessories;
    if (rpcList->currentIndex() != page)
        rpcList->setCurrentIndex(page);
    // CBdetail is hidden on the notes page, which returns before any command visibility changes,
    // so the commands stay as the last page set them.
    CBdetail->setVisible(page != Notes);
    // Accessories and Documents are the pages that have a grid.
    const bool listPage = page == Accessories || page == Documents;
    if (page == Notes)
        return;
    // The page shows its commands, but never one the operator's permissions hide.
    for (const auto &[detail, governing] : {std::pair{"Action904", "Action204"},
                                            std::pair{"Action905", "Action205"},
                                            std::pair{"Action906", "Action206"}}) {
        // Each detail command is visible only on a grid page while its governing command is
        // visible. Every command named here must be in m_actions.
        const bool permitted = m_actions.value(QString::fromLatin1(governing))->isVisible();
        m_actions.value(QString::fromLatin1(detail))->setVisible(listPage && permitted);
    }
    // Action31 follows the grid pages, and Action907 shows only on the pictures page; neither is
    // checked against a governing command.
    m_actions.value(QStringLiteral("Action31"))->setVisible(listPage);
    m_actions.value(QStringLiteral("Action907"))->setVisible(page == Pictures);
    // The page shows the current item's pictures, not those of the item it showed last.
    if (page == Pictures && m_shown)
        m_picturePage->RebuildThumbnails();
}

// Pictures and Notes have no grid, so sorting, choosing columns, saving the layout and exporting
// do nothing on those pages.
DataGrid *MainWindow::currentDetailGrid() const {
    switch (rpcList->currentIndex()) {
    case Accessories:
        return DBGridEh2;
    case Documents:
        return DBGridEh3;
    default:
        return nullptr;
    }
}

// A missing, hidden or disabled command is not run, so the visibility that permissions set also
// holds for keyboard shortcuts. It returns whether the command was triggered.
bool MainWindow::runCommand(const QString &name) {
    QAction *command = m_actions.value(name);
    if (!command || !command->isVisible() || !command->isEnabled())
        return false;
    command->trigger();
    return true;
}

void MainWindow::changeOperator(bool refresh) {
    // Shows the login dialog in change-operator mode; the list is read again only when asked.
    ShowLogin(m_dm, this, LoginMode::ChangeOperator, this);
    if (refresh)
        RefreshList();
}

// An empty list has no current item, so no question is asked.
void MainWindow::deleteCurrentItem() {
    if (m_qryMain->isEmpty())
        return;
    const QString name = m_qryMain->currentValue(QStringLiteral("F_Name")).toString();
    if (ShowMess(tr("删除当前设备资料，将删除当前设备所有的相关记录，\n"
                    "真的要删除当前设备“%1”的相关资料吗？")
                     .arg(name),
                 MessQuestion, MessNo) != MessYes)
        return;
    // Both F_cltID and F_ID of the current row are passed to DeleteEquipment. If it fails, the
    // list is left as it was.
    const qint64 identity = m_qryMain->currentValue(QStringLiteral("F_cltID")).toLongLong();
    const qint64 id = m_qryMain->currentValue(QStringLiteral("F_ID")).toLongLong();
    if (!DeleteEquipment(m_dm, identity, id)) {
        ShowMess(tr("操作失败，请检查连接..."), MessError);
        return;
    }
    RefreshList();
}

// Editing and copying need a current row; a new item does not. It returns false without a row,
// otherwise the editor's result.
bool MainWindow::openEquipmentEditor(EquipmentEditor::Mode mode, TreePicker picker) {
    if (mode != EquipmentEditor::Mode::NewItem && m_qryMain->currentRow() < 0)
        return false;
    // The editor works on the main record set, and each save reopens the list at the saved id
    // through ReopenList. The connection ends with the editor, which lives only for this call.
    EquipmentEditor editor(m_dm, m_qryMain, this);
    editor.setTreePicker(std::move(picker));
    connect(&editor, &EquipmentEditor::saved, this, &MainWindow::ReopenList);
    return editor.ShowEditor(mode);
}

void MainWindow::newItem() { openEquipmentEditor(EquipmentEditor::Mode::NewItem, treePicker()); }

// An empty list gets a message here, before openEquipmentEditor's silent row check.
void MainWindow::editItem() {
    if (m_qryMain->isEmpty()) {
        ShowMess(tr("此表为空，没有记录需要修改！"), MessError);
        return;
    }
    openEquipmentEditor(EquipmentEditor::Mode::EditItem, treePicker());
}

void MainWindow::copyItem() {
    if (m_qryMain->isEmpty()) {
        ShowMess(tr("设备记录是空，不能复制！"), MessInfo);
        return;
    }
    openEquipmentEditor(EquipmentEditor::Mode::CopyItem, treePicker());
}

// A cancelled sort dialog leaves the list in the order it had.
void MainWindow::sortList() {
    if (const auto spec = ChooseSortOrder(DBGridEh1, this))
        DBGridEh1->setSortSpec(*spec);
}

void MainWindow::chooseListColumns() { ShowFieldList(DBGridEh1); }

// The layout is saved under the key setmain, and only after the user confirms.
void MainWindow::saveListLayout() {
    if (ShowMess(tr("真的要保存当前网格设置吗？"), MessQuestion) == MessYes)
        SaveGridLayout(m_dm, DBGridEh1, QStringLiteral("setmain"));
}

void MainWindow::sortDetail() {
    if (DataGrid *grid = currentDetailGrid())
        if (const auto spec = ChooseSortOrder(grid, this))
            grid->setSortSpec(*spec);
}

void MainWindow::chooseDetailColumns() {
    if (DataGrid *grid = currentDetailGrid())
        ShowFieldList(grid);
}

// Accessories are saved under detail1 and Documents under detail2; without a grid, nothing is
// asked.
void MainWindow::saveDetailLayout() {
    DataGrid *grid = currentDetailGrid();
    if (!grid || ShowMess(tr("真的要保存当前网格设置吗？"), MessQuestion) != MessYes)
        return;
    SaveGridLayout(m_dm, grid,
                   grid == DBGridEh2 ? QStringLiteral("detail1") : QStringLiteral("detail2"));
}

// The imported items show in the list at once.
void MainWindow::importItems() {
    // OpenWorkbook is handed to the wizard as the function it opens workbooks with.
    if (ShowImportWizard(m_dm, &OpenWorkbook, this))
        RefreshList();
}

// Re-runs the open statement rather than the filter, so an advanced list stays advanced.
void MainWindow::removeEmptyImportedRows() {
    RemoveEmptyImportedItems(m_dm);
    openList(m_qryMain->statement());
}

// Each call makes a picker that opens the tree node chooser, letting the operator manage the tree
// only when MayManageTree allows it for that mode. The picker captures this, so it must not
// outlive the window.
TreePicker MainWindow::treePicker() {
    return [this](TreeMode mode, const QString &current) {
        return ChooseTreeNode(m_dm, mode, current,
                              MayManageTree(this, AppSettings::CurrentOperator, mode), this);
    };
}

// The list is refreshed too, because the filter reads its paths from the tree's selection, which
// the reload replaces. LoadCodeTree must leave a top-level root item.
void MainWindow::reloadTree(QTreeWidget *tree, const QString &caption, const QString &flag) {
    LoadCodeTree(m_dm, tree, caption, flag);
    tree->topLevelItem(0)->setExpanded(true);
    RefreshList();
}

// The tree is reloaded after the management window closes, whether or not anything changed.
void MainWindow::manageTypes() {
    ManageTreeCodes(m_dm, TreeMode::ManageTypes, this);
    reloadTree(tvTree, tr("设备类型"), QStringLiteral("type"));
}

void MainWindow::manageDepartments() {
    ManageTreeCodes(m_dm, TreeMode::ManageDepartments, this);
    reloadTree(tvTree1, tr("部门机构"), QStringLiteral("depttype"));
}

void MainWindow::changeSelectedTypes() {
    changeSelected(EquipmentPath::Type, tr("设备类型"), tr("真的要改变当前所选设备的设备类型吗？"),
                   tr("请选择需要更改设备类型的设备资料！"));
}

void MainWindow::changeSelectedDepartments() {
    changeSelected(EquipmentPath::Department, tr("使用部门"),
                   tr("真的要改变当前所选设备的使用部门吗？"),
                   tr("请选择需要更改使用部门的设备资料！"));
}

// The selection changes as a whole, in one transaction with progress: a value that does not fit,
// another user's save that keeps the register busy, or a cancel leaves every item as it was,
// and the user is told which.
void MainWindow::changeSelected(EquipmentPath column, const QString &caption,
                                const QString &question, const QString &nothingSelected) {
    // The question comes first, then the value. A blank or cancelled value stops before the
    // selection is even checked.
    if (ShowMess(question, MessQuestion) != MessYes)
        return;
    const QString value = AskText(caption, QString(), treePicker(), this);
    if (value.trimmed().isEmpty())
        return;
    // Rows are positions in the record set. Their F_ID values are taken now, so the change does
    // not depend on the grid afterwards.
    const QList<int> rows = DBGridEh1->selectedRows();
    if (rows.isEmpty()) {
        ShowMess(nothingSelected, MessInfo);
        return;
    }
    QVariantList ids;
    for (int row : rows)
        ids << m_qryMain->value(row, QStringLiteral("F_ID"));
    // The maximum is the number of ids. The callback reports how many are done and returns false
    // after a cancel, which stops SetEquipmentPaths.
    QProgressDialog progress(tr("正在更改所选设备资料 ..."), tr("取消"), 0, int(ids.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the change takes longer than 500 ms.
    progress.setMinimumDuration(500);
    QApplication::setOverrideCursor(Qt::WaitCursor); // the start may wait for another user
    const BulkChange result = SetEquipmentPaths(m_dm, column, value, ids, [&progress](int done) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    QApplication::restoreOverrideCursor();
    progress.reset();
    // The list is read again whatever the outcome, staying on the current item, so it shows what
    // the transaction left.
    ReopenList(m_qryMain->currentValue(QStringLiteral("F_ID")).toLongLong());
    switch (result.outcome) {
    case BulkChange::Changed:
        return;
    case BulkChange::Cancelled:
        ShowMess(tr("已取消，所选设备资料均未更改。"), MessInfo);
        return;
    case BulkChange::TooLong:
        // The count is the whole selection, since a value that is too long leaves every item
        // unchanged; for example, 12 selected reports 12.
        ShowMess(tr("有 %1 条设备资料未能更改，请检查所填内容是否过长！").arg(ids.size()),
                 MessWarning);
        return;
    case BulkChange::Locked:
    case BulkChange::Failed: {
        // A busy register, a read-only file or a full disk in words; else the database's own.
        const QString cause = SaveFailureCause(m_dm);
        ShowMess(tr("所选设备资料未能更改。") + QLatin1Char('\n') +
                     (cause.isEmpty() ? tr("原因：%1").arg(result.cause) : cause),
                 MessWarning);
        return;
    }
    }
}

void MainWindow::toggleNavigationPane(bool shown) {
    rpcSET->setVisible(shown);
    // The pane keeps its place on the left of the splitter.
    if (shown && m_mainSplitter->indexOf(rpcSET) != 0)
        m_mainSplitter->insertWidget(0, rpcSET);
}

// Tries the candidates in order and starts the first one found on the search path. If a found
// program fails to start, that is reported and no later candidate is tried.
void MainWindow::startDesktopTool(const QStringList &candidates, const QString &what) {
    for (const QString &candidate : candidates) {
        const QString program = QStandardPaths::findExecutable(candidate);
        if (program.isEmpty())
            continue;
        if (!UserDialogs::current().startProgram(program, {}))
            ShowMess(tr("无法启动%1“%2”。").arg(what, program), MessWarning);
        return;
    }
    ShowMess(tr("没有找到%1程序，请安装以下程序之一：%2。").arg(what, candidates.join(tr("、"))),
             MessInfo);
}

// Looks in the application folder first, then the working folder; a file found only in the working
// folder still opens.
void MainWindow::openHelpFile(const QString &name) {
    QString path = QDir(AppPaths::applicationFolder()).filePath(name);
    if (!QFileInfo::exists(path))
        path = QDir::current().filePath(name);
    if (!QFileInfo::exists(path)) {
        ShowMess(tr("没有找到文件“%1”。").arg(name), MessWarning);
        return;
    }
    UserDialogs::current().openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// The product name and version are trimmed and joined with one space before the description.
void MainWindow::showAbout() {
    ShowMess(AppSettings::ProductName().trimmed() + QLatin1Char(' ') +
                 AppSettings::ProductVersion().trimmed() +
                 tr("\n\n设备（固定资产）档案、维修、调拨、验收管理。"),
             MessInfo);
}

// The window previews keys: the list commands work whichever of its controls has the focus,
// but only while the operator may use them. Delete, Ctrl+A and Ctrl+E in a text box edit the
// text there.
bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses are handled, and none while a modal window is open, so dialogs keep their
    // own keys.
    if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget())
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys from widgets in other top-level windows are left alone.
    if (!widget || widget->window() != this)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad modifier is dropped, so the keypad's Delete acts like Delete.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        const QHash<int, QString> commandOfKey = {{Qt::Key_A, QStringLiteral("Action201")},
                                                  {Qt::Key_E, QStringLiteral("Action202")},
                                                  {Qt::Key_S, QStringLiteral("Action203")}};
        // Other Ctrl keys pass on. Ctrl+S goes to its command even inside a text box.
        if (!commandOfKey.contains(key->key()))
            return false;
        // A text box keeps its own Ctrl+A (select all) and Ctrl+E (end of line), as it keeps
        // Delete.
        if (key->key() != Qt::Key_S && isTextInput(widget))
            return false;
        // The key is consumed even when runCommand does nothing because the command is hidden or
        // disabled.
        runCommand(commandOfKey.value(key->key()));
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    // Escape closes the window from any of its controls.
    if (key->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Delete outside a text box runs the same command as Ctrl+S, and it is consumed even when that
    // command cannot run.
    if (key->key() == Qt::Key_Delete && !isTextInput(widget)) {
        runCommand(QStringLiteral("Action203"));
        return true;
    }
    return false;
}
