/*
 * Shared building blocks for the event windows: a tool bar filled button by button, a grid bound
 * to the window's record set, four status panels, report buttons and list navigation. A subclass
 * builds in order: buttons first, then makeGrid, then buildStatusBar, which connects to the grid
 * makeGrid creates. Navigation goes by the beginning and end marks. A row change from outside
 * clears them, while moveTo guards its own moves with m_navigating. An application-wide event
 * filter turns bound keys into clicks on their tool buttons while this window has the keyboard and
 * no other modal window is up.
 */
#include "gui/events/EventGridWindow.h"

#include "core/app/UserDialogs.h"
#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "gui/dialogs/ColumnChooserDialog.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/GridExport.h"
#include "gui/widgets/GridLayouts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Besides disabling, this sets the unavailable property and a tool tip that wraps the button's own
// caption, so the tip names the command it stands for.
void MarkUnavailable(QToolButton *button) {
    button->setEnabled(false);
    button->setProperty("unavailable", true);
    button->setToolTip(QCoreApplication::translate("EventGridWindow", "%1（尚未提供）")
                           .arg(button->text()));
}

EventGridWindow::EventGridWindow(Database &dm, EventKind kind, const char *objectName,
                                 const QString &caption, QSize size, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_kind(kind), QryTable(new RecordSet(this)),
      m_toolBar(new QToolBar(this)), m_body(new QVBoxLayout(this)) {
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    resize(size);
    QryTable->setObjectName(QStringLiteral("QryTable"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(24, 24));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(2);
    m_body->addWidget(m_toolBar);
    // A row change made by anything but moveTo (a grid click, an editor's navigator, a requery)
    // clears both marks. The next prior or next then really moves instead of only switching
    // buttons.
    connect(QryTable, &RecordSet::currentRowChanged, this, [this] {
        if (!m_navigating)
            m_atBeginning = m_atEnd = false;
    });
    // The filter sits on the application, not the window, so a key reaches eventFilter before the
    // focused child sees it. The destructor removes it because qApp outlives the window.
    qApp->installEventFilter(this);
}

EventGridWindow::~EventGridWindow() { qApp->removeEventFilter(this); }

QToolButton *EventGridWindow::addButton(const char *name, const QString &caption, int icon) {
    auto *button = new QToolButton(m_toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    // The icon number is a QStyle::StandardPixmap passed as an int.
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::NoFocus);
    m_toolBar->addWidget(button);
    return button;
}

QToolButton *EventGridWindow::addPrintButtons(const char *printName, const char *designName,
                                              const char *exportName, const QString &exportTitle,
                                              const QList<ReportItem> &reports) {
    // A plain click runs the first report. With an empty list, reports.value(0) yields a default
    // item whose empty template name makes runReport do nothing. With two or more reports, the
    // button also gets a drop-down that offers every report for the same action.
    const auto withMenu = [this, &reports](QToolButton *button, ReportAction action) {
        connect(button, &QToolButton::clicked, this,
                [this, first = reports.value(0), action] { runReport(first, action); });
        if (reports.size() < 2)
            return;
        auto *menu = new QMenu(button);
        for (const ReportItem &report : reports)
            connect(menu->addAction(report.caption), &QAction::triggered, this,
                    [this, report, action] { runReport(report, action); });
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    };
    QToolButton *print =
        addButton(printName, tr("打印"), QStyle::SP_FileDialogDetailedView);
    withMenu(print, ReportAction::Preview);
    QToolButton *design = addButton(designName, tr("设置"), QStyle::SP_FileDialogInfoView);
    withMenu(design, ReportAction::Design);
    QToolButton *exporter = addButton(exportName, tr("导出"), QStyle::SP_DriveFDIcon);
    connect(exporter, &QToolButton::clicked, this,
            [this, exportTitle] { ExportGridToExcel(DBGridEh1, exportTitle, true); });
    // Only print and design depend on a presenter; export works on the grid alone, so it is left
    // out of the list updateReportButtons walks.
    m_reportButtons = {print, design};
    updateReportButtons();
    return exporter;
}

void EventGridWindow::setReportPresenter(ReportPresenter *presenter) {
    m_presenter = presenter;
    updateReportButtons();
}

void EventGridWindow::setReportsReady(bool ready) {
    m_reportsReady = ready;
    updateReportButtons();
}

// Without a presenter each button is marked unavailable. With one, readiness alone decides whether
// it is enabled, and the unavailable flag and tool tip are cleared.
void EventGridWindow::updateReportButtons() {
    for (QToolButton *button : std::as_const(m_reportButtons)) {
        if (!m_presenter) {
            MarkUnavailable(button);
            continue;
        }
        button->setEnabled(m_reportsReady);
        button->setProperty("unavailable", false);
        button->setToolTip(QString());
    }
}

// The reports read the window's records as frxDM; the period is written only into a preview.
void EventGridWindow::runReport(const ReportItem &report, ReportAction action) {
    if (!m_presenter || report.templateName.isEmpty())
        return;
    // Design never gets a period, even for a report whose item shows one.
    std::optional<ReportCatalogue::Period> period;
    if (report.showsPeriod && action == ReportAction::Preview)
        period = reportPeriod();
    ShowReport(*m_presenter, action,
               ReportCatalogue::recordsRequest(report.templateName, *QryTable, period),
               QryTable->isEmpty(), this);
}

void EventGridWindow::addSeparator() { m_toolBar->addSeparator(); }

void EventGridWindow::addNavigationButtons() {
    tbFirst = addButton("tbFirst", tr("首项"), QStyle::SP_MediaSkipBackward);
    tbPrior = addButton("tbPrior", tr("前项"), QStyle::SP_MediaSeekBackward);
    tbNext = addButton("tbNext", tr("后项"), QStyle::SP_MediaSeekForward);
    tbLast = addButton("tbLast", tr("末项"), QStyle::SP_MediaSkipForward);
    connect(tbFirst, &QToolButton::clicked, this, &EventGridWindow::first);
    connect(tbPrior, &QToolButton::clicked, this, &EventGridWindow::prior);
    connect(tbNext, &QToolButton::clicked, this, &EventGridWindow::next);
    connect(tbLast, &QToolButton::clicked, this, &EventGridWindow::last);
}

DataGrid *EventGridWindow::makeGrid(const QString &layoutName) {
    // DBGridEh1 stays null until this runs, so buildStatusBar, grid() and showCount depend on it.
    // The stored layout is loaded after the built-in columns, so it overrides them.
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(BuiltInGridColumns(layoutName));
    DBGridEh1->setRecordSet(QryTable);
    DBGridEh1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *fields = new QAction(tr("显示字段列表"), DBGridEh1);
    fields->setObjectName(QStringLiteral("N1"));
    connect(fields, &QAction::triggered, this, [this] { ShowFieldList(DBGridEh1); });
    auto *save = new QAction(tr("保存当前设置"), DBGridEh1);
    save->setObjectName(QStringLiteral("N2"));
    connect(save, &QAction::triggered, this, [this, layoutName] { saveLayout(layoutName); });
    DBGridEh1->addActions({fields, save});
    LoadGridLayout(m_dm, DBGridEh1, layoutName);
    return DBGridEh1;
}

void EventGridWindow::saveLayout(const QString &layoutName) {
    // Any answer but yes leaves the stored layout as it was.
    if (ShowMess(tr("真的要保存当前网格设置吗？"), MessQuestion) == MessYes)
        SaveGridLayout(m_dm, DBGridEh1, layoutName);
}

void EventGridWindow::buildStatusBar() {
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    // Four panels with indexes 0 to 3. showCount writes panel 2, and the last one, index 3, is
    // right-aligned and starts as 就绪.
    for (int width : {150, 150, 100, 50}) {
        auto *panel = new QLabel(bar);
        panel->setFixedWidth(width);
        bar->addWidget(panel);
        m_statusPanels << panel;
    }
    m_statusPanels.last()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusPanels.last()->setText(tr("就绪"));
    m_body->addWidget(bar);
    // Totals that arrive after a query refresh the count, but only once showCount has given a
    // caption to repeat.
    connect(DBGridEh1, &DataGrid::totalsChanged, this, [this] {
        if (!m_countCaption.isEmpty())
            showCount(m_countCaption);
    });
}

// A panel number out of range reads as empty text here and is ignored by setStatusPanel.
QString EventGridWindow::statusPanelText(int panel) const {
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels[panel]->text() : QString();
}

void EventGridWindow::setStatusPanel(int panel, const QString &text) {
    if (panel >= 0 && panel < m_statusPanels.size())
        m_statusPanels[panel]->setText(text);
}

void EventGridWindow::showCount(const QString &caption) {
    m_countCaption = caption;
    // A closed record set shows zero, for example 记录数：0.
    if (!QryTable->isActive()) {
        setStatusPanel(2, caption + QLatin1Char('0'));
        return;
    }
    // Until the record set has totals, the panel shows an ellipsis. The panel stays greyed while
    // the grid's totals are not final, so an older count reads as provisional.
    const bool known = QryTable->totals().has_value();
    setStatusPanel(2, caption + (known ? QString::number(DBGridEh1->totalRowCount())
                                       : QStringLiteral("…")));
    m_statusPanels[2]->setEnabled(DBGridEh1->totalsFinal());
}

void EventGridWindow::enableNavigation(bool enabled) {
    for (QToolButton *button : {tbFirst, tbPrior, tbNext, tbLast})
        button->setEnabled(enabled);
}

// Called after every open or requery. An empty list is at both ends at once, so both next and
// prior only switch buttons.
void EventGridWindow::listOpened() {
    m_atBeginning = true;
    m_atEnd = QryTable->isEmpty();
}

void EventGridWindow::moveTo(int row) {
    // The flag stops the currentRowChanged handler from clearing the marks the caller is about to
    // set.
    m_navigating = true;
    QryTable->setCurrentRow(row);
    m_navigating = false;
}

void EventGridWindow::first() {
    if (!QryTable->isEmpty())
        moveTo(0);
    m_atBeginning = true;
    m_atEnd = QryTable->isEmpty();
    // The buttons are set without asking the list, so next and last become enabled even on an
    // empty list.
    tbFirst->setEnabled(false);
    tbPrior->setEnabled(false);
    tbNext->setEnabled(true);
    tbLast->setEnabled(true);
}

// A step back from the first row only sets the mark; the step after it disables the buttons.
void EventGridWindow::prior() {
    if (m_atBeginning) {
        tbFirst->setEnabled(false);
        tbPrior->setEnabled(false);
    } else if (QryTable->currentRow() <= 0) {
        m_atBeginning = true;
    } else {
        moveTo(QryTable->currentRow() - 1);
        m_atEnd = false;
    }
    tbNext->setEnabled(true);
    tbLast->setEnabled(true);
}

void EventGridWindow::next() {
    if (m_atEnd) {
        tbLast->setEnabled(false);
        tbNext->setEnabled(false);
    } else {
        const int row = QryTable->currentRow() + 1;
        // A step past the rows fetched so far fetches one more batch before deciding. Only when
        // the row is still missing is the end mark set. For example, with 50 rows fetched and row
        // 49 current, row 50 exists if the batch brought any.
        if (row >= QryTable->rowCount() && QryTable->canFetchMore())
            QryTable->fetchMore();
        if (row < QryTable->rowCount()) {
            moveTo(row);
            m_atBeginning = false;
        } else {
            m_atEnd = true;
        }
    }
    tbFirst->setEnabled(true);
    tbPrior->setEnabled(true);
}

// The last row is wherever the final count says; reading every row to find it would take long.
void EventGridWindow::last() {
    // After waiting, rowCount() - 1 is taken as the last row. On an empty list no row is set, and
    // both marks end up true.
    if (QryTable->canFetchMore())
        QryTable->waitForTotals();
    if (!QryTable->isEmpty())
        moveTo(QryTable->rowCount() - 1);
    m_atEnd = true;
    m_atBeginning = QryTable->isEmpty();
    tbFirst->setEnabled(true);
    tbPrior->setEnabled(true);
    tbLast->setEnabled(false);
    tbNext->setEnabled(false);
}

void EventGridWindow::bindKeys(const QList<KeyBinding> &bindings) { m_keys = bindings; }

namespace {

// A text box keeps the keys it edits its text with.
bool isTextBox(const QWidget *widget) {
    // Only an editable QLineEdit counts. A read-only one, or any other widget, lets the window
    // take every bound key.
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    return false;
}

} // namespace

// The window sees its keys before the focused control. Navigation keys in a text box also move
// the cursor there; elsewhere (the grid) they only step the list, so one key is one step.
bool EventGridWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The filter sees the whole application, so only events aimed at a widget inside this window
    // are considered.
    if (!widget || widget->window() != this)
        return false;
    // A modal window other than this one, such as an editor or a message box, keeps its keys to
    // itself.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // A key its control leaves goes on to the control's parents; it was taken already.
    if (event == m_lastKey.event && key->timestamp() == m_lastKey.timestamp && m_lastKey.target &&
        widget != m_lastKey.target && widget->isAncestorOf(m_lastKey.target))
        return false;
    m_lastKey = {event, key->timestamp(), widget};
    // The keypad flag is dropped, so keypad Home, End and the page keys match the same bindings.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    for (const KeyBinding &binding : std::as_const(m_keys)) {
        if (binding.key != key->key() || binding.modifiers != modifiers)
            continue;
        const bool textBox = isTextBox(widget);
        if (textBox && binding.textBoxKeepsIt)
            return false;
        if (binding.button->isEnabled())
            binding.button->click();
        // In a text box the bound key still clicks, but it is passed on so the box also moves its
        // cursor. Elsewhere the key is consumed, even when a disabled button means no click
        // happened.
        return !textBox;
    }
    return false;
}
