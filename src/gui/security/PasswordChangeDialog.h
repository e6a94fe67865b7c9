#pragma once

#include <QDialog>

class Database;
class QLineEdit;
class QPushButton;

// The logged-in operator changes their own password: the old one, the new one and its
// repetition. Both buttons close the dialog whatever came of their action. The new password is
// stored exactly as typed, and so it is compared with its repetition exactly: a blank typed in
// one box only is a mismatch, never a password the operator cannot type again.
class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    PasswordChangeDialog(Database &dm, const QString &operatorName, QWidget *parent = nullptr);

    // True once a new password has been stored.
    bool changed() const { return m_changed; }

private:
    void buildLayout();
    void onOk();
    void changePassword();

    Database &m_dm;
    QString m_operator;
    bool m_changed = false;
    QLineEdit *edtOldPass = nullptr;
    QLineEdit *edtNewPass = nullptr;
    QLineEdit *edtAdjustPass = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
