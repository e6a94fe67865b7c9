#pragma once

#include "core/events/EventRecords.h"
#include "gui/events/EventEditorOpener.h"
#include "gui/events/EventGridWindow.h"

class CheckDateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// The list of one kind of event record (repairs, transfers or acceptances): filtered by a period,
// a search text on a chosen field and a name from the side list, with new, edit and delete
// through the editor it is handed. What differs between the kinds is data (EventWindowKinds,
// EventRecords).
class EventListWindow : public EventGridWindow {
    Q_OBJECT
public:
    // An empty opener leaves 新增 and 修改 unavailable.
    EventListWindow(Database &dm, EventKind kind, EventEditorOpener opener,
                    QWidget *parent = nullptr);

    // Composes the statement from every filter and reopens the list in the order of entry.
    void QueryRecords();
    // Refills the side list with the names of list type `listType` (0 for the first), with
    // "全部" first and selected; the grid keeps its rows.
    void FillItemList(int listType);
    // The filter as the controls hold it.
    EventRecords::ListFilter currentFilter() const;

protected:
    ReportCatalogue::Period reportPeriod() const override;

private:
    void buildToolBar();
    QWidget *buildFilterBar();
    QWidget *buildBody();
    void bindWindowKeys();
    void openEditor(EventEditMode mode);
    void newRecord();
    void editRecord();
    void deleteRecord();
    void reopenAfterSave(EventEditMode mode, const QVariant &savedId);
    void togglePanel();

    EventEditorOpener m_opener;
    bool m_fillingItems = false;

    QToolButton *tbNew = nullptr;
    QToolButton *tbEdit = nullptr;
    QToolButton *tbDel = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    CheckDateEdit *dtpFromDate = nullptr;
    CheckDateEdit *dtpToDate = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QWidget *pList = nullptr;
    QTableWidget *vleList = nullptr;
    QComboBox *cbbListType = nullptr;
    QPushButton *Button1 = nullptr;
};
