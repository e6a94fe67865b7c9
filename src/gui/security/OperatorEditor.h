#pragma once

#include <QDialog>

#include <optional>

class Database;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// An operator with its name, password, description, disabled flag and permissions, new or
// edited; the operator list opens it. The operator and its permissions are saved together. In
// edit mode the password boxes start empty (no stored password can be shown) and a pair left
// untouched keeps the stored password. A new operator's editor stays open for the next one.
class OperatorEditor : public QDialog {
    Q_OBJECT
public:
    enum class Mode { NewOperator = 0, EditOperator = 1 };

    OperatorEditor(Database &dm, QWidget *parent = nullptr);

    // Fills the editor for a new operator, or for the operator with key `id`, and shows it
    // modally. False when the operator to edit is gone (which has been said).
    bool ShowOperatorEditor(Mode mode, qint64 id = 0);

signals:
    // An operator was written; `id` is its key.
    void saved(qint64 id);

private:
    void buildLayout();
    QWidget *buildFields();
    QWidget *buildButtons();
    void FillOperatorEditor();
    bool loadOperator(qint64 id);
    void setAllPermissions(bool granted);
    void onPasswordEdited();
    bool passwordTouched() const;
    void onSave();
    bool checkFields();
    void refuseDuplicateName();
    void save();

    Database &m_dm;
    Mode m_mode = Mode::NewOperator;
    qint64 m_id = 0;
    qint64 m_stamp = 0;
    QString m_loadedName; // the edited operator's name before this edit

    QComboBox *cbbName = nullptr;
    QLineEdit *edtPassWord = nullptr;
    QLineEdit *edtRepPass = nullptr;
    QPlainTextEdit *Mem1 = nullptr;
    QListWidget *clbOperLimt = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *cbXtFlag = nullptr;
    QPushButton *m_selectAll = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};
