/*
 * Runs a tabbed import wizard that rebuilds each step's page on entry. The source step opens a
 * workbook through the injected opener and reads one sheet into m_sheetRows and m_headings. The
 * mapping step loads the stored field mapping into an editable grid. The preview step builds an
 * ImportPreview from the headings, the rows and the mapping as edited. SheetTableModel and the
 * column delegate keep pointers to the wizard's m_headings and m_sheetRows, so those members must
 * stay alive and be reassigned only before show() is called again. The final step writes through
 * WriteImportRows and closes the wizard on success.
 */
#include "gui/maintenance/ImportWizard.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/SaveFailure.h"
#include "core/spreadsheet/ImportPreview.h"
#include "gui/dialogs/TextPromptDialog.h"
#include "gui/widgets/WidgetHelpers.h"
#include "gui/widgets/WindowPlacement.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>

// The chosen sheet as read: its first row as the column titles, the rest as rows.
class SheetTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Only pointers are kept; the lists belong to the wizard, and the reset makes every attached
    // view reread them after they are refilled.
    void show(const QStringList *headings, const QList<SheetRow> *rows) {
        beginResetModel();
        m_headings = headings;
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override {
        // Sheet row 0 is the heading and is not counted: a sheet of 5 rows shows 4, and an empty
        // sheet shows 0 rather than -1.
        return parent.isValid() || !m_rows ? 0 : int(std::max<qsizetype>(m_rows->size() - 1, 0));
    }
    int columnCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() || !m_headings ? 0 : int(m_headings->size());
    }
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // Model row r is sheet row r+1, past the heading. Rows can be shorter than the widest row,
        // so missing cells display as empty.
        const SheetRow &row = (*m_rows)[index.row() + 1];
        return index.column() < row.size() ? ImportPreview::cellText(row[index.column()])
                                           : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 2; // the sheet's own row number
        return section < columnCount() ? (*m_headings)[section] : QString();
    }

private:
    const QStringList *m_headings = nullptr;
    const QList<SheetRow> *m_rows = nullptr;
};

namespace {

// The mapping grid's second column: a sheet column picked from the list of headings, or typed,
// or cleared.
class SheetColumnDelegate : public QStyledItemDelegate {
public:
    // The headings are read through the pointer each time an editor opens, so the list always
    // reflects the sheet loaded last.
    SheetColumnDelegate(const QStringList *headings, QObject *parent)
        : QStyledItemDelegate(parent), m_headings(headings) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override {
        auto *combo = new QComboBox(parent);
        // Editable so a name missing from the list can be typed; NoInsert keeps typed text out of
        // the offered list.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The leading empty item lets the user clear a mapping by choosing it.
        combo->addItem(QString());
        combo->addItems(*m_headings);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        // Trimmed before storing, so an entry of only spaces becomes empty, which means no sheet
        // column.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText().trimmed());
    }

private:
    const QStringList *m_headings;
};

// The values equal the tab indices, because the pages are added in this order and enterStep uses
// m_step as the tab index.
enum Step { Preparation = 0, Source = 1, Mapping = 2, Preview = 3, Write = 4 };

QLabel *wrappedLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The explanation groups of the mapping and preview pages.
QGroupBox *explanation(const QStringList &lines, QWidget *parent) {
    auto *group = new QGroupBox(QCoreApplication::translate("ImportWizard", "说明"), parent);
    auto *layout = new QVBoxLayout(group);
    for (const QString &line : lines)
        layout->addWidget(wrappedLabel(line, group));
    return group;
}

} // namespace

ImportWizard::ImportWizard(Database &dm, const QString &table, WorkbookOpener opener,
                           QWidget *parent)
    : QDialog(parent), m_dm(dm), m_table(table), m_opener(std::move(opener)) {
    setObjectName(QStringLiteral("frmExcelImport"));
    setWindowTitle(tr("Excel 数据导入"));
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    buildPreparationPage();
    buildSourcePage();
    buildMappingPage();
    buildPreviewPage();
    buildLayout();
    edtSamplePath->setText(SampleWorkbookPath(m_table));
    resize(760, 560);
    setFixedSize(size());
    CentreOnScreen(this);
    // Entering the first step hides every other tab and disables "上一步".
    enterStep(Preparation);
}

// A cell editor still open commits into the preview as the grid goes, after this window's own
// part is gone; the preview must not call back then.
ImportWizard::~ImportWizard() { m_preview->disconnect(this); }

void ImportWizard::buildPreparationPage() {
    auto *page = Named(new QWidget, "TabSheet1");
    edtSamplePath = Named(new QLineEdit(page), "edtSamplePath");
    edtSamplePath->setReadOnly(true);
    Button1 = Named(new QPushButton(tr("打开"), page), "Button1");
    edtXlsFileName = Named(new QLineEdit(page), "edtXlsFileName");
    Button2 = Named(new QPushButton(tr("打开"), page), "Button2");
    connect(Button1, &QPushButton::clicked, this, &ImportWizard::openSample);
    connect(Button2, &QPushButton::clicked, this, &ImportWizard::chooseWorkbook);

    auto *layout = new QVBoxLayout(page);
    auto *welcome = new QLabel(tr("欢迎使用檀昕数据导入向导"), page);
    QFont font = welcome->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    welcome->setFont(font);
    layout->addWidget(welcome);
    layout->addSpacing(24);
    layout->addWidget(new QLabel(tr("您可以参考以下模版来制做导入源文件"), page));
    auto *sample = new QHBoxLayout;
    sample->addWidget(edtSamplePath, 1);
    sample->addWidget(Button1);
    layout->addLayout(sample);
    layout->addSpacing(24);
    layout->addWidget(new QLabel(tr("请选择要导入的Excel源文件"), page));
    auto *workbook = new QHBoxLayout;
    workbook->addWidget(edtXlsFileName, 1);
    workbook->addWidget(Button2);
    layout->addLayout(workbook);
    layout->addStretch();
    PageControl1->addTab(page, tr("数据准备"));
}

void ImportWizard::buildSourcePage() {
    auto *page = Named(new QWidget, "TabSheet2");
    ComboBox1 = Named(new QComboBox(page), "ComboBox1");
    // activated fires only on the user's choice, not on setCurrentIndex, so enterSource loads the
    // first sheet itself.
    connect(ComboBox1, &QComboBox::activated, this, &ImportWizard::loadSheet);
    DBGridEh1 = Named(new QTableView(page), "DBGridEh1");
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->horizontalHeader()->setDefaultSectionSize(75);
    m_sheetModel = new SheetTableModel(this);
    DBGridEh1->setModel(m_sheetModel);

    auto *layout = new QVBoxLayout(page);
    auto *sheet = new QHBoxLayout;
    sheet->addWidget(new QLabel(tr("请选择一个表名："), page));
    sheet->addWidget(ComboBox1, 1);
    layout->addLayout(sheet);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(new QLabel(tr("以上是要导入的数据，请检查是否有误！"), page));
    PageControl1->addTab(page, tr("源文件"));
}

void ImportWizard::buildMappingPage() {
    auto *page = Named(new QWidget, "TabSheet3");
    DBGrid2 = Named(new QTableView(page), "DBGrid2");
    m_mappingModel = new QStandardItemModel(0, 2, this);
    m_mappingModel->setHorizontalHeaderLabels({tr("源字段名"), tr("对应的Excel字段")});
    DBGrid2->setModel(m_mappingModel);
    DBGrid2->setItemDelegateForColumn(1, new SheetColumnDelegate(&m_headings, DBGrid2));
    DBGrid2->horizontalHeader()->setDefaultSectionSize(180);
    DBGrid2->verticalHeader()->hide();

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(explanation({tr("源字段名"), tr("是指在本系统资料中显示的字段名称（中文）"),
                                   tr("对应的Excel字段"),
                                   tr("是指在Excel表格中显示的第一行名称（中文）"),
                                   tr("请从对应的Excel字段列表中选择相对应的项目来，"),
                                   tr("匹配源字段；若没有对应的源字段，请把该源字段"),
                                   tr("清为空白即可。")},
                                  page));
    PageControl1->addTab(page, tr("对应字段"));
}

void ImportWizard::buildPreviewPage() {
    auto *page = Named(new QWidget, "TabSheet4");
    m_preview = new ImportPreview(this);
    // The closure captures this, so code checks always query the wizard's own database and table.
    m_preview->setCodeLookup(
        [this](const QStringList &codes) { return CodesInRegister(m_dm, m_table, codes); });
    // Each recheck of the preview refreshes the problem list, the code-mark counts and the finish
    // button through showChecks.
    connect(m_preview, &ImportPreview::checked, this, &ImportWizard::showChecks);
    DBGridEh3 = Named(new QTableView(page), "DBGridEh3");
    DBGridEh3->setModel(m_preview);
    DBGridEh3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh3->horizontalHeader()->setDefaultSectionSize(75);
    DBGridEh3->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *menu = Named(new QMenu(this), "PopupMenu1");
    auto *fill = Named(menu->addAction(tr("批量修改当前所选列")), "N1");
    auto *remove = Named(menu->addAction(tr("删除当前指定所选行")), "N2");
    connect(fill, &QAction::triggered, this, &ImportWizard::fillSelectedRows);
    connect(remove, &QAction::triggered, this, &ImportWizard::deleteSelectedRows);
    // menu->exec blocks, so m_menuColumn holds the clicked column only while an action runs from
    // the menu and is -1 again afterwards.
    connect(DBGridEh3, &QWidget::customContextMenuRequested, this, [this, menu](QPoint at) {
        m_menuColumn = DBGridEh3->indexAt(at).column();
        menu->exec(DBGridEh3->viewport()->mapToGlobal(at));
        m_menuColumn = -1;
    });

    lvBadCells = Named(new QTableWidget(0, 4, page), "lvBadCells");
    lvBadCells->setHorizontalHeaderLabels({tr("行"), tr("列"), tr("值"), tr("原因")});
    lvBadCells->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBadCells->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvBadCells->verticalHeader()->hide();
    lvBadCells->horizontalHeader()->setStretchLastSection(true);
    lvBadCells->setMaximumHeight(110);
    // A double-click on a problem entry moves the preview's current cell to that problem.
    connect(lvBadCells, &QTableWidget::cellDoubleClicked, this,
            [this](int entry, int) { goToProblem(entry); });
    lblCodeMarks = Named(new QLabel(page), "lblCodeMarks");
    chkUpdateExisting =
        Named(new QCheckBox(tr("编号已在设备资料中的行更新该设备，不再新增"), page),
              "chkUpdateExisting");

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGridEh3, 1);
    layout->addWidget(lvBadCells);
    layout->addWidget(lblCodeMarks);
    layout->addWidget(chkUpdateExisting);
    layout->addWidget(explanation(
        {tr("以上表格处于预览状态，未正式导入数据库中"), tr("你可以在些表格中将各项补充完整"),
         tr("要批量修改时，请先把鼠标移动在左边的固定列上，当鼠标变为黑箭头时，再配合CTRL或SHIFT键"),
         tr("来选择要修改的行，然后右键点击要修改的某列，在弹出的对话框中输入要修改的值即可。"),
         tr("对于不需要导入的行（系统中不允许导入空行，如果出现空行，可以选中空行），然后删除。")},
        page));
    PageControl1->addTab(page, tr("结果预览"));
}

void ImportWizard::buildLayout() {
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();
    Button3 = Named(new QPushButton(tr("上一步"), this), "Button3");
    Button4 = Named(new QPushButton(tr("下一步"), this), "Button4");
    Button5 = Named(new QPushButton(tr("取  消"), this), "Button5");
    // Enter commits a cell of the preview; it must never press "完成" as well.
    for (QPushButton *button : {Button3, Button4, Button5})
        button->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, &ImportWizard::back);
    connect(Button4, &QPushButton::clicked, this, &ImportWizard::next);
    connect(Button5, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addWidget(Button5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
}

// From the preview step this enters Write, which writes and leaves m_step at Preview.
void ImportWizard::next() { enterStep(m_step + 1); }

// Clamped so "上一步" can never step below the first page.
void ImportWizard::back() { enterStep(std::max(m_step - 1, 0)); }

// Each step is entered from scratch, whichever way the user comes to it.
void ImportWizard::enterStep(int step) {
    m_step = step;
    switch (step) {
    case Source:
        // A failed open restores the preparation step and returns before the tabs change, so the
        // user stays on the first page.
        if (!enterSource()) {
            m_step = Preparation;
            return;
        }
        break;
    case Mapping:
        enterMapping();
        break;
    case Preview:
        enterPreview();
        break;
    case Write:
        write();
        // Returns before the tab update: write() decides whether the wizard closes or stays on the
        // preview.
        return;
    default:
        break;
    }
    // Only the current step's tab is visible, so tabs cannot be clicked to skip steps.
    for (int page = 0; page < PageControl1->count(); ++page)
        PageControl1->setTabVisible(page, page == m_step);
    PageControl1->setCurrentIndex(m_step);
    Button3->setEnabled(m_step != Preparation);
    Button4->setText(m_step == Preview ? tr("完成") : tr("下一步"));
    // "完成" is enabled on the preview only while the preview lists no problems.
    Button4->setEnabled(m_step != Preview || !m_preview->hasProblems());
}

bool ImportWizard::enterSource() {
    const QString path = edtXlsFileName->text().trimmed();
    QString error;
    std::unique_ptr<SheetReader> workbook =
        QFileInfo(path).isFile() && m_opener ? m_opener(path, &error) : nullptr;
    // A workbook with no sheets counts as unopenable.
    if (!workbook || workbook->sheetNames().isEmpty()) {
        QString message = tr("请选择要导入的excel源文件！");
        if (!error.isEmpty())
            message += QLatin1Char('\n') + tr("原因：") + error;
        ShowMess(message, MessInfo);
        return false;
    }
    // The previous workbook is replaced only on success; loadSheet reads m_workbook, so it must
    // never run before a successful enterSource.
    m_workbook = std::move(workbook);
    ComboBox1->clear();
    ComboBox1->addItems(m_workbook->sheetNames());
    ComboBox1->setCurrentIndex(0);
    // Called directly because setCurrentIndex does not emit activated.
    loadSheet(0);
    return true;
}

// A sheet that cannot be read is shown empty, with the reader's reason.
void ImportWizard::loadSheet(int index) {
    QString error;
    std::optional<QList<SheetRow>> rows = m_workbook->readRows(index, &error);
    if (!rows) {
        ShowMess(tr("工作表“%1”不能读取。").arg(ComboBox1->itemText(index)) + QLatin1Char('\n') +
                     tr("原因：") + error,
                 MessWarning);
        // An unreadable sheet continues as an empty list, giving no rows and no headings.
        rows.emplace();
    }
    m_sheetRows = std::move(*rows);
    // Unnamed columns are called F1, F2, … after their place, as the workbook provider named them.
    m_headings.clear();
    // value(0) yields an empty row for an empty sheet, so every column then gets an F name.
    const SheetRow heading = m_sheetRows.value(0);
    int columns = 0;
    // The column count is the widest row, not the heading: a 3-cell heading with one 5-cell data
    // row gives the 3 titles plus "F4" and "F5".
    for (const SheetRow &row : std::as_const(m_sheetRows))
        columns = std::max(columns, int(row.size()));
    for (int c = 0; c < columns; ++c) {
        const QString title = c < heading.size() ? ImportPreview::cellText(heading[c]).trimmed()
                                                 : QString();
        m_headings << (title.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : title);
    }
    // Refreshes the source grid and also the list the mapping delegate offers, since both read
    // m_headings.
    m_sheetModel->show(&m_headings, &m_sheetRows);
}

void ImportWizard::enterMapping() {
    // A failed load leaves an empty mapping and an empty grid. Grid rows follow m_mapping's order,
    // which mappingAsShown relies on.
    m_mapping = LoadImportMapping(m_dm, m_table).value_or(QList<ImportField>());
    m_mappingModel->removeRows(0, m_mappingModel->rowCount());
    for (const ImportField &field : std::as_const(m_mapping)) {
        auto *caption = new QStandardItem(field.caption);
        caption->setEditable(false);
        m_mappingModel->appendRow({caption, new QStandardItem(field.sheetColumn)});
    }
}

// Overlays the grid's edits on a copy, row by row; m_mapping itself is never changed, so
// re-entering the mapping step shows the stored mapping again.
QList<ImportField> ImportWizard::mappingAsShown() const {
    QList<ImportField> fields = m_mapping;
    for (int row = 0; row < fields.size() && row < m_mappingModel->rowCount(); ++row)
        fields[row].sheetColumn = m_mappingModel->item(row, 1)->text().trimmed();
    return fields;
}

void ImportWizard::enterPreview() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One step per data row, with at least 1 so the bar never gets a maximum of 0.
    ProgressBar1->setMaximum(std::max<int>(int(m_sheetRows.size()) - 1, 1));
    ProgressBar1->setValue(1);
    ProgressBar1->show();
    // Reset before build, so the preview uses the mapping as currently shown, including unsaved
    // edits.
    m_preview->reset(m_table, mappingAsShown());
    m_preview->build(m_headings, m_sheetRows, [this](int row) {
        // Updates the bar only when the reported row is a multiple of 256, which keeps repaint
        // cost low on large sheets.
        if (row % 256 == 0)
            ProgressBar1->setValue(row);
    });
    ProgressBar1->setValue(ProgressBar1->maximum());
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    const QList<ImportProblem> problems = m_preview->problems();
    // The message names only the first problem; the full list is shown by showChecks.
    if (!problems.isEmpty())
        ShowMess(tr("字段“%1”出错，导入失败！").arg(problems.first().sheetColumn), MessError);
}

void ImportWizard::showChecks() {
    const QList<ImportProblem> problems = m_preview->problems();
    lvBadCells->setRowCount(int(problems.size()));
    for (int entry = 0; entry < problems.size(); ++entry) {
        const ImportProblem &problem = problems[entry];
        const QStringList texts = {QString::number(problem.sheetRow), problem.sheetColumn,
                                   problem.value, problem.reason};
        for (int c = 0; c < texts.size(); ++c)
            lvBadCells->setItem(entry, c, new QTableWidgetItem(texts[c]));
    }
    lvBadCells->setVisible(!problems.isEmpty());

    // Rows are counted per code mark, indexed by the mark's integer value.
    int marks[4] = {};
    for (int row = 0; row < m_preview->rowCount(); ++row)
        ++marks[int(m_preview->mark(row))];
    QStringList counts;
    // Only these three marks are reported; rows with any other mark are counted but never shown.
    for (CodeMark mark : {CodeMark::Empty, CodeMark::InRegister, CodeMark::RepeatedInSheet})
        if (marks[int(mark)] > 0)
            counts << tr("%1 %2 行").arg(ImportPreview::markText(mark)).arg(marks[int(mark)]);
    lblCodeMarks->setText(counts.isEmpty() ? QString()
                                           : tr("请核对标有“!”的行：") + counts.join(tr("，")));
    // Button4 is touched only on the preview step, since the other steps use it as "下一步".
    if (m_step == Preview)
        Button4->setEnabled(problems.isEmpty());
}

void ImportWizard::goToProblem(int entry) {
    const QList<ImportProblem> problems = m_preview->problems();
    // Entries out of range, or not tied to a preview row, are ignored.
    if (entry < 0 || entry >= problems.size() || problems[entry].previewRow < 0)
        return;
    DBGridEh3->setCurrentIndex(
        m_preview->index(problems[entry].previewRow, problems[entry].column));
    DBGridEh3->setFocus();
}

// Rows count as selected when chosen whole, through the indicator column.
QList<int> ImportWizard::selectedPreviewRows() const {
    QList<int> rows;
    for (const QModelIndex &index : DBGridEh3->selectionModel()->selectedRows())
        rows << index.row();
    // Sorted so the fill and remove calls get ascending rows whatever order the user selected them
    // in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ImportWizard::fillSelectedRows() {
    const QList<int> rows = selectedPreviewRows();
    if (rows.isEmpty()) {
        ShowMess(tr("请选中要更新的行，前面的固定行显示为箭头，") + QLatin1Char('\n') +
                     tr("表示选中行！"),
                 MessInfo);
        return;
    }
    // The column under the right-click, else the current cell's column; -1 when neither exists.
    const int column = m_menuColumn >= 0 ? m_menuColumn : DBGridEh3->currentIndex().column();
    if (column < 0)
        return;
    TextPromptDialog prompt(TextPromptDialog::Kind::Value, this);
    prompt.setWindowTitle(tr("批量修改当前列"));
    prompt.SetValuePrompt(tr("请输入要填写的字段值："));
    const QString value = prompt.AskValue(QString());
    // An empty answer changes nothing, so this cannot blank a column.
    if (!value.isEmpty())
        m_preview->fill(rows, column, value);
}

void ImportWizard::deleteSelectedRows() {
    const QList<int> rows = selectedPreviewRows();
    if (rows.isEmpty()) {
        const int current = DBGridEh3->currentIndex().row();
        // With no whole rows selected, only the current row is deleted after confirmation; No is
        // the default answer.
        if (current >= 0 && ShowMess(tr("真的要删除当前行吗？"), MessQuestion, MessNo) == MessYes)
            m_preview->removeRowsAt({current});
        return;
    }
    if (ShowMess(tr("真的要删除当前选中的多行数据吗？"), MessQuestion, MessNo) != MessNo) {
        // The selection is cleared before the rows are removed.
        DBGridEh3->clearSelection();
        m_preview->removeRowsAt(rows);
    }
}

// A refused or cancelled write keeps the preview as it is, so the user can correct and write
// again.
void ImportWizard::write() {
    // Set first so every outcome, including a refusal, leaves the wizard on the preview step.
    m_step = Preview;
    // Problems block the write even if the finish button was somehow enabled.
    if (m_preview->hasProblems())
        return;
    QProgressDialog progress(tr("正在导入 ..."), tr("取消"), 0, m_preview->rowCount(), this);
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only if writing lasts longer than 500 ms.
    progress.setMinimumDuration(500);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportWrite result = WriteImportRows(m_dm, *m_preview, chkUpdateExisting->isChecked(),
                                               [&progress](int done) {
                                                   // The bar moves every 64 rows; the return value
                                                   // tells the writer to keep going until the user
                                                   // cancels.
                                                   if (done % 64 == 0)
                                                       progress.setValue(done);
                                                   return !progress.wasCanceled();
                                               });
    QApplication::restoreOverrideCursor();
    progress.reset();
    switch (result.outcome) {
    case ImportWrite::Written: {
        // m_written is set only here, so written() stays zero on cancel or failure and
        // ShowImportWizard returns false.
        m_written = result;
        QString count = tr("共写入 %1 行。").arg(result.inserted + result.updated);
        // The insert/update breakdown is shown only when at least one row was updated.
        if (result.updated > 0)
            count = tr("共写入 %1 行：新增 %2 行，更新 %3 行。")
                        .arg(result.inserted + result.updated)
                        .arg(result.inserted)
                        .arg(result.updated);
        ShowMess(tr("导入非常成功，请检查资料表核对！") + QLatin1Char('\n') + count, MessInfo);
        accept();
        return;
    }
    case ImportWrite::Cancelled:
        ShowMess(tr("已取消导入，没有写入任何资料。"), MessInfo);
        return;
    case ImportWrite::Failed: {
        QHash<QString, QString> captions;
        for (const ImportField &field : m_preview->fields())
            captions.insert(field.field.toLower(), field.caption);
        const QString cause = SaveFailureCause(
            m_dm, [&captions](const QString &column) { return captions.value(column.toLower()); });
        ShowMess(tr("导入失败，请联系管理人员.....") +
                     (cause.isEmpty() ? QString() : QLatin1Char('\n') + cause),
                 MessError);
        return;
    }
    }
}

void ImportWizard::openSample() {
    const QString path = edtSamplePath->text();
    // Existence is checked first so a missing sample gives a message rather than an open request.
    if (QFileInfo::exists(path))
        UserDialogs::current().openUrl(QUrl::fromLocalFile(path));
    else
        ShowMess(tr("例子Excel文件不存在，请检查！"), MessInfo);
}

// Besides .xls, the readers take .xlsx and .csv workbooks, so the filter offers them too.
void ImportWizard::chooseWorkbook() {
    const QString path = UserDialogs::current().openFileName(
        tr("请选择excel源文件"), QFileInfo(edtXlsFileName->text().trimmed()).absolutePath(),
        tr("Excel文件(*.xls *.xlsx *.csv)"));
    // A cancelled dialog returns an empty path and keeps the previous choice.
    if (!path.isEmpty())
        edtXlsFileName->setText(path);
}

bool ShowImportWizard(Database &dm, WorkbookOpener opener, QWidget *parent, const QString &table) {
    ImportWizard wizard(dm, table, std::move(opener), parent);
    wizard.exec();
    // True only if rows were inserted or updated; a cancel, a failure or closing the wizard all
    // give false.
    return wizard.written().inserted + wizard.written().updated > 0;
}
