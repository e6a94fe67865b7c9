/*
 * Builds the statistics window for one event kind: a tool bar, a box of conditions laid out from
 * EventRecords::statisticsFields, and a grid that a query fills. conditions() reads the controls
 * back by their names, and query() turns that input into a statement through EventRecords.
 * reportPeriod() gives the reports the first pair of dates. Dictionary boxes are kept with their
 * category in m_categories, so entering one refills it from the database. The navigation and
 * report buttons gathered in m_afterQuery start disabled, and the first query enables them.
 */
#include "gui/events/EventStatisticsWindow.h"

#include "core/data/Database.h"
#include "core/data/RecordSet.h"
#include "gui/events/EventWindowKinds.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/FormKeys.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

using EventRecords::StatisticsField;

namespace {

// Translates in the EventStatisticsWindow context, the context the kind table marks its statistics
// captions in, so those captions and the field labels find their translations.
QString label(const char *text) { return QCoreApplication::translate("EventStatisticsWindow", text); }

// Each text condition takes two grid columns, one for the label and one for the control, so a full
// row spans eight columns; a date row spans all eight.
constexpr int ControlsPerRow = 4;

} // namespace

EventStatisticsWindow::EventStatisticsWindow(Database &dm, EventKind kind, TreePicker picker,
                                             QWidget *parent)
    : EventGridWindow(dm, kind, eventWindowKind(kind).statisticsName,
                      label(eventWindowKind(kind).statisticsCaption), {789, 542}, parent),
      m_picker(std::move(picker)) {
    // buildToolBar fills m_afterQuery, and the loop at the end of this constructor disables that
    // set, so it has to run first.
    buildToolBar();
    body()->addWidget(buildConditions());
    body()->addWidget(makeGrid(QString::fromLatin1(eventWindowKind(kind).statisticsLayout)), 1);
    DBGridEh1->setFooterVisible(false);
    DBGridEh1->setMemoMarkersEnabled(false);
    buildStatusBar();
    constexpr auto None = Qt::NoModifier;
    // Ctrl+Q runs the query and Escape closes the window; Page Up, Page Down, Home and End step
    // through the rows with the navigation buttons.
    bindKeys({{Qt::Key_Q, Qt::ControlModifier, tbQuery, false},
              {Qt::Key_Escape, None, tbExit, false},
              {Qt::Key_PageUp, None, tbPrior, false},
              {Qt::Key_PageDown, None, tbNext, false},
              {Qt::Key_End, None, tbLast, false},
              {Qt::Key_Home, None, tbFirst, false}});
    auto *keys = new FormKeys(this, nullptr, nullptr);
    // The handler is set before watchControls, so every watched control reports its entry to
    // refillDictionary.
    keys->onEntered([this](QWidget *control) { refillDictionary(control); });
    keys->watchControls();
    // Nothing is listed, and nothing can be stepped through, until the first query.
    for (QToolButton *button : m_afterQuery)
        button->setEnabled(false);
}

void EventStatisticsWindow::buildToolBar() {
    tbQuery = addButton("tbQuery", tr("查询"), QStyle::SP_FileDialogContentsView);
    addSeparator();
    addNavigationButtons();
    addSeparator();
    const QString caption = label(eventWindowKind(m_kind).statisticsCaption);
    QToolButton *exporter =
        addPrintButtons("tbPrint", "tbSet", "tbExpert", caption,
                        {{caption, QString::fromLatin1(ReportCatalogue::eventReports(m_kind).statistics),
                          true}});
    // The reports stay unavailable until query() enables them.
    setReportsReady(false);
    addSeparator();
    tbExit = addButton("tbExit", tr("退出"), QStyle::SP_DialogCloseButton);
    // The export button returned by addPrintButtons joins the navigation buttons in the set that
    // query() enables.
    m_afterQuery = {tbFirst, tbPrior, tbNext, tbLast, exporter};
    connect(tbQuery, &QToolButton::clicked, this, &EventStatisticsWindow::query);
    connect(tbExit, &QToolButton::clicked, this, &QDialog::close);
}

QGroupBox *EventStatisticsWindow::buildConditions() {
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    box->setFixedHeight(eventWindowKind(m_kind).conditionHeight);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    const std::vector<StatisticsField> &fields = EventRecords::statisticsFields(m_kind);
    int row = 0;
    int column = 0;
    int departments = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        const StatisticsField &field = fields[i];
        // A FromDate field and the field after it make one date row. A FromDate that is the last
        // field falls through and gets a text control.
        if (field.kind == StatisticsField::FromDate && i + 1 < fields.size()) {
            addDateRow(grid, row++, field, fields[i + 1]);
            // Skips the To field, which the date row has already placed.
            ++i;
            continue;
        }
        if (field.kind == StatisticsField::Department)
            ++departments;
        grid->addWidget(new QLabel(label(field.label), box), row, column * 2);
        // departments counts the department fields seen so far, and departments + 1 names the
        // chooser button. The first department's button becomes SpeedButton2 and the second
        // SpeedButton3; for the other kinds the number is ignored.
        grid->addWidget(addTextControl(field, departments + 1), row, column * 2 + 1);
        // After four controls, the next one starts a new row at column 0.
        if (++column == ControlsPerRow) {
            column = 0;
            ++row;
        }
    }
    return box;
}

void EventStatisticsWindow::addDateRow(QGridLayout *grid, int row, const StatisticsField &from,
                                       const StatisticsField &to) {
    auto *line = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    line->addWidget(new QLabel(label(from.label) + tr("自")));
    for (const StatisticsField *field : {&from, &to}) {
        if (field == &to)
            line->addWidget(new QLabel(label(to.label)));
        auto *picker = new CheckDateEdit(this);
        picker->setObjectName(QString::fromLatin1(field->control));
        // The From picker starts at the first of the current month and the To picker at today.
        // Both start unticked, so no date limits the query until one is ticked.
        picker->setDate(field == &from ? QDate(today.year(), today.month(), 1) : today);
        picker->setChecked(false);
        line->addWidget(picker);
    }
    line->addStretch(1);
    grid->addLayout(line, row, 0, 1, ControlsPerRow * 2);
}

QWidget *EventStatisticsWindow::addTextControl(const StatisticsField &field,
                                               int departmentNumber) {
    const QString name = QString::fromLatin1(field.control);
    if (field.kind == StatisticsField::Dictionary) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setEditable(true);
        // The box can be typed in, but typing adds no item, so a typed value stays only as edit
        // text.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Registering the box with its category is what lets refillDictionary act on it.
        m_categories.insert(combo, QString::fromLatin1(field.category));
        return combo;
    }
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    if (field.kind != StatisticsField::Department)
        return edit;
    // A department is a path of the department tree, chosen with the button beside the box.
    auto *holder = new QWidget(this);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(1);
    auto *choose = new QToolButton(holder);
    choose->setObjectName(QStringLiteral("SpeedButton%1").arg(departmentNumber));
    choose->setText(QStringLiteral("…"));
    line->addWidget(edit, 1);
    line->addWidget(choose);
    // Without a picker, the chooser is marked unavailable and the box takes a typed path.
    if (!m_picker) {
        MarkUnavailable(choose);
        return holder;
    }
    connect(choose, &QToolButton::clicked, this, [this, edit] {
        // The picker receives the current text, and its result replaces that text.
        edit->setText(m_picker(TreeMode::ChooseDepartment, edit->text()));
    });
    return holder;
}

// Each dictionary box offers the names of its category as they are when it is entered, and
// keeps what it holds.
void EventStatisticsWindow::refillDictionary(QWidget *control) {
    auto *combo = qobject_cast<QComboBox *>(control);
    // Entry can be reported for the line edit inside an editable combo box, so the parent is tried
    // as the combo.
    if (!combo && control)
        combo = qobject_cast<QComboBox *>(control->parentWidget());
    if (!combo || !m_categories.contains(combo))
        return;
    // The typed text is saved before clear() and put back afterwards. setCurrentIndex(-1) keeps
    // any list item from replacing it. When no names come back, the list stays empty.
    const QString text = combo->currentText();
    const auto names = m_dm.PickListValues(Database::PickListSql(m_categories.value(combo)));
    combo->clear();
    if (names)
        combo->addItems(*names);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

// The period is the first pair of dates among the conditions.
ReportCatalogue::Period EventStatisticsWindow::reportPeriod() const {
    const std::vector<StatisticsField> &fields = EventRecords::statisticsFields(m_kind);
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        if (fields[i].kind != StatisticsField::FromDate)
            continue;
        const auto dateOf = [this](const StatisticsField &field) -> std::optional<QDate> {
            // A picker that is missing or unticked gives no date, so that end of the period stays
            // open.
            const auto *picker = findChild<CheckDateEdit *>(QString::fromLatin1(field.control));
            return picker ? picker->checkedDate() : std::nullopt;
        };
        return {dateOf(fields[i]), dateOf(fields[i + 1])};
    }
    // With no FromDate followed by another field, the period is open at both ends.
    return {};
}

EventRecords::StatisticsInput EventStatisticsWindow::conditions() const {
    EventRecords::StatisticsInput input;
    for (const StatisticsField &field : EventRecords::statisticsFields(m_kind)) {
        const QString name = QString::fromLatin1(field.control);
        // findChild searches all descendants, so a department box inside its holder widget is
        // still found by its name.
        QObject *control = findChild<QObject *>(name);
        if (const auto *date = qobject_cast<const CheckDateEdit *>(control)) {
            // An unticked date is left out of the input. Combo boxes and line edits are always put
            // in, even when empty.
            if (const auto day = date->checkedDate())
                input.insert(name, *day);
        } else if (const auto *combo = qobject_cast<const QComboBox *>(control)) {
            input.insert(name, combo->currentText());
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
            input.insert(name, edit->text());
        }
    }
    return input;
}

void EventStatisticsWindow::query() {
    for (QToolButton *button : m_afterQuery)
        button->setEnabled(true);
    setReportsReady(true);
    // The order is set before the statement is opened, so the first listing is already sorted.
    QryTable->setOrderBy(EventRecords::statisticsOrder(m_kind));
    m_dm.OpenQuerySQL(EventRecords::statisticsStatement(m_dm.dialect(), m_kind, conditions()),
                      *QryTable);
    // listOpened runs after the open so the grid sees the new rows before showCount reports their
    // number.
    listOpened();
    showCount(tr("记录数/"));
}
