#pragma once

#include "core/data/SqlStatement.h"
#include "core/events/EventKind.h"
#include "gui/dialogs/TreePicker.h"
#include "gui/events/EventEditorOpener.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class Database;
class EventRecord;
class PickEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordNavigator;
class RecordSet;
struct EventItem;

// Chooses an item of the register for an event: given the code the box holds, the chosen
// item's code, or that code when nothing was chosen.
using EquipmentPicker = std::function<QString(const QString &current)>;

// What the repair, transfer and acceptance editors share: new and edit mode over the list of
// their table, the navigator, 连续新增, the item chooser with the name lookup, pick-lists
// refilled on entry, the keys, and the save with its checks and messages. A kind's editor
// creates and lays out its fields and binds each to its column; the rest is done here.
class EventEditor : public QDialog {
    Q_OBJECT
public:
    // `list` is an open list of the kind's table: an edit starts on its current row, the
    // navigator moves it. It is not owned, and not reopened here.
    EventEditor(Database &dm, EventKind kind, RecordSet &list, QWidget *parent = nullptr);

    EventKind kind() const { return m_kind; }
    void setEquipmentPicker(EquipmentPicker picker);
    // Where the department buttons choose from; without one they are unavailable.
    void setTreePicker(TreePicker picker);

    // Prepares the window for the mode and shows it modally. True when at least one record was
    // saved. An edit of an empty list opens nothing.
    bool ShowEditor(EventEditMode mode);
    bool isEditMode() const { return m_isEditMode; }

signals:
    // A record was written: its key in edit mode, 0 for a new one (the list's last row once
    // reopened).
    void saved(qint64 id);
    // A transfer put its item in a new place.
    void itemMoved(const QString &code);

protected:
    // The window's caption before " - 新增" or " - 修改".
    virtual QString subject() const = 0;
    // Fills the fields an item chosen by its code supplies; nothing when no item has the code.
    virtual void showItem(const EventItem *item);
    // The fields that stay for the next of a series of new records.
    virtual QList<QWidget *> keptForNext() const { return {}; }

    // Building, in the kind's constructor: the fields in tab order, each bound to its column
    // with its label, then finish() with the grid they are laid out in.
    QGridLayout *fieldGrid() const { return m_grid; }
    template <typename Widget> Widget *field(Widget *control, const char *column, const char *name,
                                            const QString &label) {
        bindField(control, column, name, label);
        return control;
    }
    // A pick-list of one code-dictionary category, refilled each time it is entered.
    QComboBox *pickList(const char *column, const char *name, const QString &label,
                        const char *category);
    QDateEdit *dateField(const char *column, const char *name, const QString &label);
    QPlainTextEdit *memoField(const char *column, const char *name, const QString &label,
                              int height);
    QLineEdit *textField(const char *column, const char *name, const QString &label);
    // A department path, typed or chosen from the department tree.
    PickEdit *departmentField(const char *column, const char *name, const QString &label);
    // The item's code (with the chooser's button) and its name.
    void itemFields();
    PickEdit *codeBox() const { return cbeSETcode; }
    QLineEdit *nameBox() const { return edtSETname; }
    // Places a bound field and its label in the grid; `pairs` label-and-field pairs wide.
    void place(int row, int pair, QWidget *control, int pairs = 1);
    void finish(const QSize &clientSize);

private:
    struct Binding {
        QString column;
        QWidget *control;
        QLabel *label;
    };
    void bindField(QWidget *control, const char *column, const char *name, const QString &label);
    const Binding *bindingOf(const QWidget *control) const;
    void buildBottomStrip(class QVBoxLayout *layout);
    void connectBehaviour();
    void previewKeys();
    void limitToColumns();
    QString fieldCaption(const QString &column) const;

    void SetEditMode(bool edit);
    void clearFields();
    void loadCurrentRow();
    void showRecord(const EventRecord &record);
    EventRecord enteredRecord() const;
    void chooseEquipment();
    void chooseDepartment(PickEdit *box);

    void onOk();
    void afterSave(qint64 id, bool itemWasMoved);

    Database &m_dm;
    const EventKind m_kind;
    RecordSet &m_list;
    EquipmentPicker m_equipmentPicker;
    TreePicker m_treePicker;
    QGridLayout *m_grid;
    QList<Binding> m_bindings;
    QList<PickEdit *> m_departmentBoxes;
    QHash<QComboBox *, SqlStatement> m_listSql;
    bool m_isEditMode = false;
    bool m_saved = false;
    qint64 m_loadedStamp = 0;

    PickEdit *cbeSETcode = nullptr;
    QLineEdit *edtSETname = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    RecordNavigator *DBNavigator1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
