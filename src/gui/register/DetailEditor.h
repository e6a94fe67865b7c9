#pragma once

#include "core/data/SqlStatement.h"
#include "core/data/StampedUpdate.h"
#include "core/register/DetailStore.h"

#include <QDialog>
#include <QHash>

#include <optional>

class Database;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QPlainTextEdit;
class QPushButton;
class RecordNavigator;
class RecordSet;

// What the editors of an item's details share: the summary of the item on the left, the fields
// on the right (each editor its own), and the equipment editor's bottom strip (连续新增 for new
// rows, the navigator over the detail list in edit mode, 确定 and 取消); the keys of a form; the
// pick-lists refilled on entering; the boxes limited to their columns; the checks, the stamped
// save, and its messages. It says what it saved through `saved`; the window that opened it
// reopens its list.
class DetailEditor : public QDialog {
    Q_OBJECT
public:
    enum class Mode { NewRow, EditRow };

    // Prepares the window for the mode and shows it modally; editing needs a current row of
    // the detail list. True when at least one row was saved.
    bool ShowEditor(Mode mode);
    bool isEditMode() const { return m_isEditMode; }

signals:
    // A detail row was written; `id` is its key (F_ID).
    void saved(qint64 id);

protected:
    // What tells one kind of detail editor from another.
    struct Kind {
        const char *objectName;
        const char *summaryName; // the summary memo's design name
        const char *table;
        QString newTitle;
        QString editTitle;
        QString changedMeanwhile; // the message when another user changed the row
        QString (*fieldCaption)(const QString &column);
        QSize size;
    };

    // `items` is the equipment list whose current item owns the details; `details` the list of
    // its details the navigator steps through and whose current row is edited. Neither is owned.
    DetailEditor(Database &dm, const RecordSet &items, RecordSet *details, Kind kind,
                 QWidget *parent);

    // The grid the editor lays its fields out in, right of the summary.
    QGridLayout *fieldGrid() const { return m_fields; }
    // The column a box edits: its width limits the box, and a problem with the column puts the
    // focus there.
    void bindColumn(QWidget *box, const char *column);
    // A pick-list refilled from `statement` each time it is entered.
    void addPickList(QComboBox *box, const SqlStatement &statement);
    // Call once the fields are laid out: keys, the mode, empty fields, size and place.
    void finishBuilding(const QList<QWidget *> &tabOrder);

    Database &dm() const { return m_dm; }

    // Each editor's fields.
    virtual void clearFields() = 0;
    // Shows the row `row` of the detail list; returns the row's change stamp.
    virtual qint64 loadFields(const RecordSet &details, int row) = 0;
    virtual std::optional<DetailProblem> checkFields() const = 0;
    // Writes the fields: a new row of the item `owner`, or the row `editId` while it still
    // carries `stamp`.
    virtual SaveResult saveFields(qint64 owner, std::optional<qint64> editId, qint64 stamp) = 0;
    // Where the focus goes for the next of a series of new rows.
    virtual QWidget *firstField() const = 0;

private:
    void SetEditMode(bool edit);
    // The summary of the item the details belong to, down the left side.
    void FillEquipmentSummary();
    void loadCurrentRow();
    void onOk();
    void afterSave(qint64 id);

    Database &m_dm;
    const RecordSet &m_items;
    RecordSet *m_details;
    Kind m_kind;
    bool m_isEditMode = false;
    qint64 m_owner = 0;       // the identity new rows hang on
    qint64 m_target = 0;      // the key of the row edited
    qint64 m_loadedStamp = 0; // its change stamp as loaded
    bool m_saved = false;
    QHash<QString, QWidget *> m_columnBoxes; // by lower-case column name
    QHash<QComboBox *, SqlStatement> m_listSql;

    QPlainTextEdit *m_summary = nullptr;
    QGridLayout *m_fields = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    RecordNavigator *DBNavigator1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
