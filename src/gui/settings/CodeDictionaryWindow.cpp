/*
 * Edits the names of code entries one category at a time. Each tab selects a category.
 * CodeEntryModel holds that category's rows plus any unsaved changes, and the grid shows them
 * through CodeEntryDelegate. writeChanges sends the model's batch to WriteCodeBatch. setEditing
 * switches between browsing and editing: it enables one set of actions or the other, locks the
 * tabs and makes the model editable. openPage reloads the model from the database after every
 * cancel, delete, tab change and refresh, and after each accepted save; this discards whatever the
 * model held unsaved.
 */
#include "gui/settings/CodeDictionaryWindow.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "core/schema/Schema.h"
#include "core/settings/CodeDictionaryStore.h"
#include "gui/settings/CodeEntryModel.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/FormKeys.h"
#include "gui/widgets/GridPrinter.h"
#include "gui/widgets/SaveReport.h"
#include "gui/widgets/StatusPanels.h"
#include "gui/widgets/WindowPlacement.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These messages are only marked for translation here; tr() translates them in this class's
// context where they are shown.
const char *const NothingToEdit =
    QT_TRANSLATE_NOOP("CodeDictionaryWindow", "此表为空，没有记录需要修改！");
const char *const NothingToDelete =
    QT_TRANSLATE_NOOP("CodeDictionaryWindow", "此表是空表，不需要删除！");
const char *const ChangedMeanwhile = QT_TRANSLATE_NOOP(
    "CodeDictionaryWindow", "该代码已被其他操作员修改，请重新打开后再修改。");

// The width of the name column, reused for the printed column and for the grid's minimum width.
constexpr int NameColumnWidth = 208;
// showStatus fills exactly this many panels, and does nothing if AddStatusPanels made a different
// number.
constexpr int StatusPanelCount = 4;

} // namespace

// The name editor of the grid, limited to the column's width; the window posts or drops the
// open editor when it saves or cancels.
class CodeEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The editor is limited to the width of t_code.F_name and remembered, so that post and drop
    // can act on the cell still open.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        auto *editor =
            qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        // If the base editor is not a QLineEdit, the cast yields null: no limit is set, and post
        // and drop later find no editor.
        if (editor)
            editor->setMaxLength(Schema::textWidth(QStringLiteral("t_code"),
                                                   QStringLiteral("F_name")));
        m_editor = editor;
        return editor;
    }

    void post() { finish(true); }
    void drop() { finish(false); }

private:
    // commitData makes the view call setData with the editor's text before the editor closes;
    // RevertModelCache closes it without writing anything.
    void finish(bool keep) {
        QWidget *editor = m_editor;
        // Cleared first, so a second post or drop with no new editor returns at once.
        m_editor = nullptr;
        if (!editor)
            return;
        if (keep)
            emit commitData(editor);
        emit closeEditor(editor, keep ? NoHint : RevertModelCache);
    }

    // Mutable because createEditor is const. A QPointer turns null once the view deletes the
    // editor widget, so finish never uses a destroyed editor.
    mutable QPointer<QWidget> m_editor;
};

// The model and delegate are built in the initializer list because buildGrid, called from
// buildLayout, attaches them to the grid.
CodeDictionaryWindow::CodeDictionaryWindow(Database &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_dm(dm),
      m_model(new CodeEntryModel(this)), m_delegate(new CodeEntryDelegate(this)) {
    setObjectName(QStringLiteral("FrmCodeMan"));
    setWindowTitle(tr("选项设置..."));
    buildLayout();
    auto *keys = new FormKeys(this, nullptr);
    keys->watchControls();
    // Sets the browsing state of every action before the first page is read. showStatus at its end
    // needs the panels that buildLayout has already made.
    setEditing(false);
    openPage();
}

QToolBar *CodeDictionaryWindow::buildToolBar() {
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each action gets its shortcut and handler, and its tool button gets the same object name as
    // the action itself.
    const auto action = [this, bar](const char *name, const QString &text, const QKeySequence &key,
                                     void (CodeDictionaryWindow::*handler)()) {
        auto *created = bar->addAction(text);
        created->setObjectName(QLatin1String(name));
        created->setShortcut(key);
        connect(created, &QAction::triggered, this, handler);
        bar->widgetForAction(created)->setObjectName(QLatin1String(name));
        return created;
    };
    tbNew = action("tbNew", tr("新增"), QKeySequence(Qt::CTRL | Qt::Key_A),
                   &CodeDictionaryWindow::newEntry);
    tbEdit = action("tbEdit", tr("修改"), QKeySequence(Qt::CTRL | Qt::Key_E),
                    &CodeDictionaryWindow::editEntries);
    tbDel = action("tbDel", tr("删除"), QKeySequence(Qt::Key_Delete),
                   &CodeDictionaryWindow::deleteEntry);
    bar->addSeparator();
    tbSave = action("tbSave", tr("保存"), QKeySequence(Qt::CTRL | Qt::Key_S),
                    &CodeDictionaryWindow::saveChanges);
    // Escape is bound to both Cancel and Exit. setEditing keeps only one of them enabled, Cancel
    // while editing and Exit while browsing, so the key never has two targets.
    tbCancel = action("tbCancel", tr("取消"), QKeySequence(Qt::Key_Escape),
                      &CodeDictionaryWindow::cancelChanges);
    bar->addSeparator();
    tbPrint = action("tbPrint", tr("打印"), {}, &CodeDictionaryWindow::printList);
    tbRefresh = action("tbRefresh", tr("刷新"), {}, &CodeDictionaryWindow::openPage);
    bar->addSeparator();
    tbExit = action("tbExit", tr("退出"), QKeySequence(Qt::Key_Escape), &QDialog::reject);
    return bar;
}

// The pages hold nothing: the tab chosen says which category the grid shows.
QTabWidget *CodeDictionaryWindow::buildPages() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setDocumentMode(true);
    // One tab per category, in CodeCategories order. category() maps the current tab back to its
    // category through the page's object name.
    for (const CodeCategory &category : CodeCategories()) {
        auto *page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(category.pageName));
        // A zero height, with the Maximum size policy below, shrinks the tab widget to its tab
        // bar.
        page->setMaximumHeight(0);
        PageControl1->addTab(page, tr(category.caption));
    }
    PageControl1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The index argument of currentChanged is dropped; openPage reads the category from the
    // current tab itself.
    connect(PageControl1, &QTabWidget::currentChanged, this, &CodeDictionaryWindow::openPage);
    return PageControl1;
}

QTableView *CodeDictionaryWindow::buildGrid() {
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    DBGridEh1->setItemDelegate(m_delegate);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing start an edit, but only while the model's flags report items as
    // editable, which is only in editing mode.
    DBGridEh1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    DBGridEh1->horizontalHeader()->setDefaultSectionSize(NameColumnWidth);
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);
    DBGridEh1->setMinimumSize(NameColumnWidth + 60, 300);
    // showStatus takes no arguments, so the signal's indices are dropped and the panel reads the
    // current row itself.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CodeDictionaryWindow::showStatus);
    // Lets eventFilter see key presses on the grid, for the Down-arrow append.
    DBGridEh1->installEventFilter(this);
    return DBGridEh1;
}

QStatusBar *CodeDictionaryWindow::buildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    m_statusPanels = AddStatusPanels(StatusBar1, StatusPanelCount);
    return StatusBar1;
}

void CodeDictionaryWindow::buildLayout() {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildPages());
    layout->addWidget(buildGrid(), 1);
    layout->addWidget(buildStatusBar());
    // SetFixedSize makes the window take its layout's size hint and refuse resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CodeDictionaryWindow::category() const {
    // The page's object name, set from CodeCategory::pageName in buildPages, is what
    // CategoryOfPage maps back to a category.
    return CategoryOfPage(PageControl1->currentWidget()->objectName());
}

QString CodeDictionaryWindow::pageCaption() const {
    return PageControl1->tabText(PageControl1->currentIndex());
}

// Also the refresh: the page is read anew, whatever was shown.
void CodeDictionaryWindow::openPage() {
    m_model->setTitle(pageCaption());
    const std::optional<QList<CodeEntry>> entries = ReadCodeEntries(m_dm, category());
    // A failed read gives an empty grid rather than the rows shown before.
    m_model->load(entries.value_or(QList<CodeEntry>()));
    // The first row becomes current, so the status panels and delete have a row to use. An empty
    // page leaves no current index.
    if (m_model->rowCount() > 0)
        DBGridEh1->setCurrentIndex(m_model->index(0, 0));
    showStatus();
}

void CodeDictionaryWindow::setEditing(bool editing) {
    m_editing = editing;
    for (QAction *browsing : {tbNew, tbEdit, tbDel, tbExit, tbRefresh, tbPrint})
        browsing->setEnabled(!editing);
    tbSave->setEnabled(editing);
    tbCancel->setEnabled(editing);
    // Tabs are locked while editing for two reasons. A tab change runs openPage, which would
    // discard the unsaved rows. writeChanges also writes to the category of the current tab.
    PageControl1->setEnabled(!editing);
    // Outside editing mode, setData refuses changes and flags omits ItemIsEditable.
    m_model->setEditable(editing);
    showStatus();
}

void CodeDictionaryWindow::showStatus() {
    if (m_statusPanels.size() != StatusPanelCount)
        return;
    m_statusPanels[0]->setText(pageCaption());
    m_statusPanels[1]->setText(tr("共 %1 条").arg(m_model->rowCount()));
    // The row is -1 when none is current, which leaves the panel empty. Otherwise the panel counts
    // from 1, so row 0 shows as 1.
    const int row = DBGridEh1->currentIndex().row();
    m_statusPanels[2]->setText(row >= 0 ? tr("第 %1 条").arg(row + 1) : QString());
    m_statusPanels[3]->setText(m_editing ? tr("编辑中：Ctrl+S 保存  Esc 取消")
                                         : tr("浏览：Ctrl+A 新增  Ctrl+E 修改"));
}

// While editing, Down on the last row adds a row below it, as in any editable grid.
bool CodeDictionaryWindow::eventFilter(QObject *watched, QEvent *event) {
    // On an empty grid the current row is -1 and rowCount() - 1 is also -1, so Down there appends
    // the first row. With three rows, Down on row 2 appends row 3.
    if (watched == DBGridEh1 && m_editing && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier &&
        DBGridEh1->currentIndex().row() == m_model->rowCount() - 1) {
        appendRow();
        // The event is consumed, so the view does not also move the cursor.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CodeDictionaryWindow::newEntry() {
    // Editing is switched on first, because the view opens the new cell only if the model already
    // reports it as editable.
    setEditing(true);
    appendRow();
}

void CodeDictionaryWindow::appendRow() {
    // appendEntry returns the number of the new last row, for example 3 when three rows existed.
    const QModelIndex added = m_model->index(m_model->appendEntry(), 0);
    DBGridEh1->setCurrentIndex(added);
    DBGridEh1->setFocus();
    DBGridEh1->edit(added);
    showStatus();
}

void CodeDictionaryWindow::editEntries() {
    if (m_model->rowCount() == 0) {
        ShowMess(tr(NothingToEdit), MessError);
        return;
    }
    setEditing(true);
    DBGridEh1->setFocus();
}

void CodeDictionaryWindow::deleteEntry() {
    const int row = DBGridEh1->currentIndex().row();
    if (m_model->rowCount() == 0 || row < 0) {
        ShowMess(tr(NothingToDelete), MessInfo);
        return;
    }
    const QString question = tr("真的要删除 ") + u'"' + pageCaption() + u'"' +
                             m_model->entry(row).name + tr("吗？");
    if (ShowMess(question, MessQuestion, MessNo) == MessNo)
        return;
    // Delete is enabled only while browsing. By then load has cleared the pending removals, and
    // setData refuses edits, so the batch written holds only this row's removal.
    m_model->removeEntry(row);
    writeChanges();
    // A refused deletion shows the row again: nothing was deleted.
    openPage();
}

// The open cell is posted first; every change of the page is then written in one go. When that
// is refused the window stays in editing mode with everything the user typed.
void CodeDictionaryWindow::saveChanges() {
    // Posted before writeChanges, so the text in the open cell is in the model when batch() is
    // read.
    m_delegate->post();
    if (!writeChanges())
        return;
    setEditing(false);
    openPage();
}

void CodeDictionaryWindow::cancelChanges() {
    // The open editor closes with RevertModelCache, so its text never reaches the model; openPage
    // then drops every other change.
    m_delegate->drop();
    setEditing(false);
    openPage();
}

bool CodeDictionaryWindow::writeChanges() {
    // Writes to the current tab's category. Tabs are locked while editing, so this is the category
    // the rows were read from.
    const SaveResult result = WriteCodeBatch(m_dm, category(), m_model->batch());
    const QString caption = pageCaption();
    // The callable gives ReportSave the page caption for the F_name column, matched without regard
    // to case, and an empty string for any other column.
    return ReportSave(m_dm, result, tr(ChangedMeanwhile), [caption](const QString &column) {
        return column.compare(QLatin1String("F_name"), Qt::CaseInsensitive) == 0 ? caption
                                                                                  : QString();
    });
}

// The printed list is the page as stored, which in browsing mode is what the grid shows.
void CodeDictionaryWindow::printList() {
    RecordSet records;
    // The list is read from the database ordered by F_ID, so unsaved edits in the grid are not
    // printed.
    records.setOrderBy({QStringLiteral("F_ID")});
    // If the query fails, nothing is printed and no message is shown here.
    if (!m_dm.OpenQuerySQL(CodeEntriesSql(category()), records))
        return;
    // A hidden grid built only to hand PrintGrid one named column of the grid's width.
    DataGrid grid(this);
    grid.hide();
    grid.setRecordSet(&records);
    DataGridColumn name(QStringLiteral("F_name"), pageCaption());
    name.width = NameColumnWidth;
    grid.setColumns({name});
    grid.setFooterVisible(false);
    // The title starts with the model's header text, which openPage set to the page caption
    // through setTitle.
    PrintGrid(&grid, DBGridEh1->model()->headerData(0, Qt::Horizontal).toString() + tr("设置"), 1,
              QStringLiteral("date"), QString());
}

void ManageCodeDictionary(Database &dm, QWidget *parent) {
    // The window lives on the stack: exec runs it modally, and it is destroyed when exec returns.
    CodeDictionaryWindow window(dm, parent);
    // adjustSize runs first, so the window has its final size before it is centred.
    window.adjustSize();
    CentreOnParent(&window);
    window.exec();
}
