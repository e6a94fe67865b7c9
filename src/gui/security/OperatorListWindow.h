#pragma once

#include <QDialog>

class Database;
class DataGrid;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class RecordSet;

// The operators and their descriptions, with 新增, 修改 and 删除 through the operator editor.
// The administrator "admin" can be neither edited nor deleted here.
class OperatorListWindow : public QDialog {
    Q_OBJECT
public:
    OperatorListWindow(Database &dm, QWidget *parent = nullptr);

    // Reopens the list (disabled operators only while asked for) and makes `id` current.
    void RefreshOperators(qint64 id = 0);
    RecordSet &QryTable() const { return *m_list; }

private:
    QWidget *buildList();
    QWidget *buildButtons();
    void showDescription();
    QString currentName() const;
    qint64 currentId() const;
    void newOperator();
    void editOperator();
    void deleteOperator();

    Database &m_dm;
    RecordSet *m_list;
    DataGrid *DBGridEh1 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QCheckBox *cbShowDisabled = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_close = nullptr;
};
