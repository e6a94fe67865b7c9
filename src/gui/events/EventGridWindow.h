#pragma once

#include "core/events/EventKind.h"
#include "core/reports/ReportCatalogue.h"
#include "gui/reports/ReportCommands.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class Database;
class DataGrid;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class RecordSet;
class ReportPresenter;

// What the event list and statistics windows share: a tool bar of captioned buttons, the grid
// over the window's record set with its layout menu, the four status panels, the navigation
// buttons and the keys the window takes before its controls.
class EventGridWindow : public QDialog {
    Q_OBJECT
public:
    ~EventGridWindow() override;

    RecordSet &records() const { return *QryTable; }
    DataGrid *grid() const { return DBGridEh1; }
    QString statusPanelText(int panel) const;

    // Shows the reports of 打印 and 设置; without one they are unavailable.
    void setReportPresenter(ReportPresenter *presenter);

protected:
    EventGridWindow(Database &dm, EventKind kind, const char *objectName, const QString &caption,
                    QSize size, QWidget *parent);

    // Building: the tool bar first, then the window's own rows, then the grid and status bar.
    QToolButton *addButton(const char *name, const QString &caption, int icon);
    // A report of the print and design buttons: its caption in their menus (with more than
    // one report), its template, and whether its preview shows the window's period.
    struct ReportItem {
        QString caption;
        QString templateName;
        bool showsPeriod;
    };
    // Print, design and export; returns the export button, which writes the grid to a workbook
    // under `exportTitle`. A click on print or design runs the first report.
    QToolButton *addPrintButtons(const char *printName, const char *designName,
                                 const char *exportName, const QString &exportTitle,
                                 const QList<ReportItem> &reports);
    // The period the window's date pickers hold, for the reports that show it.
    virtual ReportCatalogue::Period reportPeriod() const = 0;
    // Whether print and design may be used yet (with a presenter); they may unless told.
    void setReportsReady(bool ready);
    void addSeparator();
    void addNavigationButtons();
    DataGrid *makeGrid(const QString &layoutName);
    void buildStatusBar();
    QVBoxLayout *body() const { return m_body; }
    QToolBar *toolBar() const { return m_toolBar; }

    // A key the window takes before the focused control, when its button is enabled.
    struct KeyBinding {
        int key;
        Qt::KeyboardModifiers modifiers;
        QToolButton *button;
        bool textBoxKeepsIt; // a text box uses it for editing its text
    };
    void bindKeys(const QList<KeyBinding> &bindings);
    // Opening the list puts it at its beginning (and, when empty, at its end as well).
    void listOpened();
    void setStatusPanel(int panel, const QString &text);
    // The shown count: the last known one greyed until the count of the list as it is arrives.
    void showCount(const QString &caption);
    void enableNavigation(bool enabled);

    bool eventFilter(QObject *watched, QEvent *event) override;

    Database &m_dm;
    const EventKind m_kind;
    RecordSet *QryTable;
    DataGrid *DBGridEh1 = nullptr;
    QToolButton *tbFirst = nullptr;
    QToolButton *tbPrior = nullptr;
    QToolButton *tbNext = nullptr;
    QToolButton *tbLast = nullptr;
    QToolButton *tbExit = nullptr;

private:
    void first();
    void prior();
    void next();
    void last();
    void moveTo(int row);
    void saveLayout(const QString &layoutName);
    void runReport(const ReportItem &report, ReportAction action);
    void updateReportButtons();

    QToolBar *m_toolBar;
    ReportPresenter *m_presenter = nullptr;
    bool m_reportsReady = true;
    QList<QToolButton *> m_reportButtons; // print and design
    QVBoxLayout *m_body;
    QList<QLabel *> m_statusPanels;
    QList<KeyBinding> m_keys;
    struct SeenKey {
        const QEvent *event = nullptr;
        quint64 timestamp = 0;
        QPointer<QWidget> target;
    };
    SeenKey m_lastKey;
    QString m_countCaption; // empty until the first count is shown
    // The beginning- and end-of-list marks the navigation buttons go by: set by opening, by
    // first and last, and by a step beyond either end; cleared by any other move.
    bool m_atBeginning = true;
    bool m_atEnd = true;
    bool m_navigating = false;
};

// Marks a command whose window comes later: in its place, disabled, saying so.
void MarkUnavailable(QToolButton *button);
