#pragma once

#include "core/events/EventRecords.h"
#include "gui/dialogs/TreePicker.h"
#include "gui/events/EventGridWindow.h"

#include <QHash>

class QGridLayout;
class QGroupBox;

// The statistics of one kind of event record: the records that meet the conditions filled in, in
// date order, with their count. Nothing is listed until the first query; navigation, printing,
// design and export wait for it too. The conditions are the table of EventRecords.
class EventStatisticsWindow : public EventGridWindow {
    Q_OBJECT
public:
    // Departments (transfers) are chosen through `picker`; without one their buttons are
    // unavailable and the boxes take typed paths.
    EventStatisticsWindow(Database &dm, EventKind kind, TreePicker picker = {},
                          QWidget *parent = nullptr);

    void query();
    // The values of the conditions as the controls hold them, by control name.
    EventRecords::StatisticsInput conditions() const;

protected:
    ReportCatalogue::Period reportPeriod() const override;

private:
    void buildToolBar();
    QGroupBox *buildConditions();
    void addDateRow(QGridLayout *grid, int row, const EventRecords::StatisticsField &from,
                    const EventRecords::StatisticsField &to);
    QWidget *addTextControl(const EventRecords::StatisticsField &field, int departmentNumber);
    void refillDictionary(QWidget *control);

    TreePicker m_picker;
    QHash<QWidget *, QString> m_categories; // dictionary boxes and their categories
    QToolButton *tbQuery = nullptr;
    QList<QToolButton *> m_afterQuery; // navigation, print, design, export
};
