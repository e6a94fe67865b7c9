/*
 * One list window for one event kind: a tool bar of record commands, a filter row, a side list of
 * values for a chosen list type, and the grid. Every filter change reruns QueryRecords: search
 * text, either date, the query button or a side-list row. QueryRecords rebuilds the statement from
 * the filter controls and reopens the window's record set. New and edit go through the opener the
 * window is given. After a save or a delete the list is requeried in entry order and the right row
 * made current. Captions, layouts and reports come from the kind's table and the report catalogue.
 */
#include "gui/events/EventListWindow.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "gui/events/EventWindowKinds.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/FormKeys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The kind's texts are translated under this window's context, so they share its translations.
QString listText(const char *text) { return QCoreApplication::translate("EventListWindow", text); }

} // namespace

EventListWindow::EventListWindow(Database &dm, EventKind kind, EventEditorOpener opener,
                                 QWidget *parent)
    : EventGridWindow(dm, kind, eventWindowKind(kind).listName,
                      listText(eventWindowKind(kind).listCaption), {751, 530}, parent),
      m_opener(std::move(opener)) {
    // Order matters: buildBody creates the grid that buildStatusBar connects to, and
    // bindWindowKeys needs the buttons buildToolBar made.
    buildToolBar();
    body()->addWidget(buildFilterBar());
    body()->addWidget(buildBody(), 1);
    buildStatusBar();
    bindWindowKeys();
    (new FormKeys(this, nullptr, nullptr))->watchControls();

    // Opening: the current month, the stored layout, the first list type, the list.
    const QDate today = QDate::currentDate();
    // The range starts on the first of this month. For example, the 17th gives the 1st to the
    // 17th.
    dtpFromDate->setDate(QDate(today.year(), today.month(), 1));
    dtpToDate->setDate(today);
    // The side list is filled before the first query, so the filter sees row 0 (全部) and list type
    // 0.
    FillItemList(0);
    QueryRecords();

    // These are connected after the initial dates are set, so those settings start no queries
    // through them.
    connect(Edit1, &QLineEdit::textChanged, this, &EventListWindow::QueryRecords);
    connect(dtpFromDate, &CheckDateEdit::changed, this, &EventListWindow::QueryRecords);
    connect(dtpToDate, &CheckDateEdit::changed, this, &EventListWindow::QueryRecords);
}

ReportCatalogue::Period EventListWindow::reportPeriod() const {
    return {dtpFromDate->checkedDate(), dtpToDate->checkedDate()};
}

void EventListWindow::buildToolBar() {
    tbNew = addButton("tbNew", tr("新增"), QStyle::SP_FileIcon);
    tbEdit = addButton("tbEdit", tr("修改"), QStyle::SP_FileDialogContentsView);
    tbDel = addButton("tbDel", tr("删除"), QStyle::SP_TrashIcon);
    addSeparator();
    addNavigationButtons();
    addSeparator();
    const EventWindowKind &texts = eventWindowKind(m_kind);
    const ReportCatalogue::EventReports &reports = ReportCatalogue::eventReports(m_kind);
    // The first print entry is the list report and its preview shows the period; the second is the
    // form report, without one.
    addPrintButtons("tbPrint", "tbset", "ToolButton1", listText(texts.listExportTitle),
                    {{listText(texts.printItems[0]), QString::fromLatin1(reports.list), true},
                     {listText(texts.printItems[1]), QString::fromLatin1(reports.form), false}});
    addSeparator();
    tbExit = addButton("tbExit", tr("退出"), QStyle::SP_DialogCloseButton);

    connect(tbNew, &QToolButton::clicked, this, &EventListWindow::newRecord);
    connect(tbEdit, &QToolButton::clicked, this, &EventListWindow::editRecord);
    connect(tbDel, &QToolButton::clicked, this, &EventListWindow::deleteRecord);
    connect(tbExit, &QToolButton::clicked, this, &QDialog::close);
    // Only new and edit need the opener. Delete goes through EventRecords and stays usable.
    if (!m_opener) {
        MarkUnavailable(tbNew);
        MarkUnavailable(tbEdit);
    }
}

QWidget *EventListWindow::buildFilterBar() {
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    // The side-list toggle exists only for kinds whose table asks for it.
    if (eventWindowKind(m_kind).panelToggle) {
        SpeedButton2 = new QToolButton(bar);
        SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
        SpeedButton2->setAutoRaise(true);
        SpeedButton2->setArrowType(Qt::LeftArrow);
        SpeedButton2->setToolTip(tr("显示或隐藏左边的列表"));
        connect(SpeedButton2, &QToolButton::clicked, this, &EventListWindow::togglePanel);
        row->addWidget(SpeedButton2);
    }
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(EventRecords::searchTypeCaptions(m_kind));
    // No search type is chosen at first, so currentFilter passes -1 until the user picks one.
    ComboBox1->setCurrentIndex(-1);
    Edit1 = new QLineEdit(bar);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    dtpFromDate = new CheckDateEdit(bar);
    dtpFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    dtpFromDate->setChecked(true);
    dtpToDate = new CheckDateEdit(bar);
    dtpToDate->setObjectName(QStringLiteral("dtpToDate"));
    dtpToDate->setChecked(true);
    SpeedButton1 = new QPushButton(tr("查询"), bar);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, &EventListWindow::QueryRecords);

    row->addWidget(new QLabel(tr("查询类型："), bar));
    row->addWidget(ComboBox1);
    row->addWidget(new QLabel(tr("查询内容："), bar));
    row->addWidget(Edit1, 1);
    row->addWidget(new QLabel(tr("日  期：自"), bar));
    row->addWidget(dtpFromDate);
    row->addWidget(new QLabel(tr("至"), bar));
    row->addWidget(dtpToDate);
    row->addWidget(SpeedButton1);
    return bar;
}

QWidget *EventListWindow::buildBody() {
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    pList = new QWidget(splitter);
    pList->setObjectName(QStringLiteral("pList"));
    auto *side = new QVBoxLayout(pList);
    side->setContentsMargins(0, 0, 0, 0);
    // Column 0 holds the number and column 1 the name the filter reads.
    vleList = new QTableWidget(0, 2, pList);
    vleList->setObjectName(QStringLiteral("vleList"));
    vleList->verticalHeader()->hide();
    vleList->setColumnWidth(0, 29);
    vleList->horizontalHeader()->setStretchLastSection(true);
    vleList->setSelectionBehavior(QAbstractItemView::SelectRows);
    vleList->setSelectionMode(QAbstractItemView::SingleSelection);
    vleList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cbbListType = new QComboBox(pList);
    cbbListType->setObjectName(QStringLiteral("cbbListType"));
    cbbListType->addItems(EventRecords::listTypeCaptions(m_kind));
    Button1 = new QPushButton(tr("刷新列表"), pList);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    side->addWidget(vleList, 1);
    side->addWidget(cbbListType);
    side->addWidget(Button1);

    // FillItemList moves the current cell while it rebuilds the rows. The flag keeps those moves
    // from starting queries.
    connect(vleList, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_fillingItems)
            QueryRecords();
    });
    // A new list type refills the side list. The refresh button does the same for the current type
    // and ignores -1.
    connect(cbbListType, &QComboBox::currentIndexChanged, this, &EventListWindow::FillItemList);
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (cbbListType->currentIndex() >= 0)
            FillItemList(cbbListType->currentIndex());
    });

    splitter->addWidget(pList);
    splitter->addWidget(makeGrid(QString::fromLatin1(eventWindowKind(m_kind).listLayout)));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({135, 616});
    // A double-click edits only when the edit button is enabled, so a window without an opener
    // ignores it.
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] {
        if (tbEdit->isEnabled())
            editRecord();
    });
    return splitter;
}

void EventListWindow::bindWindowKeys() {
    constexpr auto None = Qt::NoModifier;
    // Ctrl+A, Ctrl+E and Delete are left to an editable text box. Escape and the navigation keys
    // act from anywhere in the window.
    bindKeys({{Qt::Key_A, Qt::ControlModifier, tbNew, true},
              {Qt::Key_E, Qt::ControlModifier, tbEdit, true},
              {Qt::Key_Escape, None, tbExit, false},
              {Qt::Key_PageUp, None, tbPrior, false},
              {Qt::Key_PageDown, None, tbNext, false},
              {Qt::Key_End, None, tbLast, false},
              {Qt::Key_Home, None, tbFirst, false},
              {Qt::Key_Delete, None, tbDel, true}});
}

EventRecords::ListFilter EventListWindow::currentFilter() const {
    EventRecords::ListFilter filter;
    filter.from = dtpFromDate->checkedDate();
    filter.to = dtpToDate->checkedDate();
    filter.searchType = ComboBox1->currentIndex();
    filter.searchText = Edit1->text();
    filter.listType = cbbListType->currentIndex();
    const int row = vleList->currentRow();
    // Row 0 is 全部 and gives no value, so only rows from 1 on narrow the list. No current row, -1,
    // gives none either.
    if (row > 0 && vleList->item(row, 1))
        filter.listValue = vleList->item(row, 1)->text();
    return filter;
}

// Every query returns the rows to the order they were entered in, whatever a title click did.
void EventListWindow::QueryRecords() {
    // The order is set before the statement is opened, so it applies to this open.
    QryTable->setOrderBy(EventRecords::listOrder());
    m_dm.OpenQuerySQL(EventRecords::listStatement(m_dm.dialect(), m_kind, currentFilter()), *QryTable);
    // Opening resets the navigation marks, and the count panel restarts from the new record set.
    listOpened();
    showCount(tr("记录数："));
}

void EventListWindow::FillItemList(int listType) {
    // A list type without a statement for its names leaves the side list untouched.
    const auto statement = EventRecords::listTypeNames(m_kind, listType);
    if (!statement)
        return;
    m_fillingItems = true;
    vleList->setRowCount(0);
    vleList->setHorizontalHeaderLabels({QString(), cbbListType->itemText(listType)});
    const auto addRow = [this](const QString &number, const QString &name) {
        const int row = vleList->rowCount();
        vleList->insertRow(row);
        auto *numberItem = new QTableWidgetItem(number);
        numberItem->setTextAlignment(Qt::AlignCenter);
        vleList->setItem(row, 0, numberItem);
        vleList->setItem(row, 1, new QTableWidgetItem(name));
    };
    // Row 0 is made current before the names are added, so a query during the fill would see no
    // list value.
    addRow(QStringLiteral("0"), tr("全部"));
    vleList->setCurrentCell(0, 1);
    // Without values only 全部 remains. Values are numbered from 1, so the third name gets 3.
    if (const auto names = m_dm.PickListValues(*statement)) {
        for (int i = 0; i < names->size(); ++i)
            addRow(QString::number(i + 1), names->at(i));
    }
    // Only a direct call with a different type changes the combo. Its signal then runs this again
    // for the same type, which finds the index already matching.
    if (cbbListType->currentIndex() != listType)
        cbbListType->setCurrentIndex(listType);
    m_fillingItems = false;
}

void EventListWindow::newRecord() { openEditor(EventEditMode::New); }

void EventListWindow::editRecord() {
    if (QryTable->isEmpty()) {
        ShowMess(tr("此表为空，没有记录需要修改！"), MessError);
        return;
    }
    openEditor(EventEditMode::Edit);
}

void EventListWindow::openEditor(EventEditMode mode) {
    // Without an opener, or when nothing was saved, the list stays as it is.
    if (!m_opener || !m_opener(m_kind, mode, *QryTable, this))
        return;
    // The editor's navigator may have moved on: the record saved last is the current one.
    reopenAfterSave(mode, QryTable->currentValue(QStringLiteral("F_ID")));
}

// After a save the list shows the saved record: the edited one where it is, a new one last.
void EventListWindow::reopenAfterSave(EventEditMode mode, const QVariant &savedId) {
    QryTable->setOrderBy(EventRecords::listOrder());
    QryTable->requery();
    listOpened();
    // An edit locates the saved record by F_ID. A new record goes to the last row after waiting
    // for the totals, so the last fetched row is the true last one.
    if (mode == EventEditMode::Edit) {
        QryTable->locate(QStringLiteral("F_ID"), savedId);
    } else if (!QryTable->isEmpty()) {
        if (QryTable->canFetchMore())
            QryTable->waitForTotals();
        QryTable->setCurrentRow(QryTable->rowCount() - 1);
    }
    showCount(tr("记录数："));
}

void EventListWindow::deleteRecord() {
    if (QryTable->isEmpty())
        return;
    const QString name = QryTable->currentValue(QStringLiteral("F_SETname")).toString();
    const QString question =
        tr("真的要删除当前设备") + name + listText(eventWindowKind(m_kind).deleteEnding);
    // The question defaults to no, so pressing Enter does not delete.
    if (ShowMess(question, MessQuestion, MessNo) != MessYes)
        return;
    const qint64 id = QryTable->currentValue(QStringLiteral("F_ID")).toLongLong();
    // A delete that fails leaves the list as it was, without a requery.
    if (!EventRecords::deleteRecord(m_dm, m_kind, id))
        return;
    QryTable->setOrderBy(EventRecords::listOrder());
    QryTable->requery();
    listOpened();
    showCount(tr("记录数："));
}

void EventListWindow::togglePanel() { pList->setHidden(!pList->isHidden()); }
