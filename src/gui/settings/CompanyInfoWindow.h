#pragma once

#include "core/settings/CompanyInfoStore.h"

#include <QDialog>

class Database;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The company's own data, the one row of SysInfo: name, contact details, a profile, and the
// backup folder, which the backup window maintains and this window only carries along. A
// double click opens the homepage in the browser and the mail address in the mail program.
class CompanyInfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompanyInfoWindow(Database &dm, QWidget *parent = nullptr);

    // Reads the row into the controls (on opening and by "修改").
    void loadInfo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field;
    static const QList<Field> &fields();

    QWidget *buildPage(int page);
    QWidget *buildButtons();
    void buildLayout();

    void clearControls();
    void saveInfo();
    // Whether the backup folder is there or was made at the user's word.
    bool backupFolderReady(const QString &folder);
    void openHomepage();
    void openMail();

    Database &m_dm;
    CompanyInfo m_loaded;
    QList<QLineEdit *> m_edits; // in the order of fields()
    QLineEdit *edtHomepage = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtBakPath = nullptr;
    QPlainTextEdit *Mem = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
};

// Opens the company information modally.
void EditCompanyInfo(Database &dm, QWidget *parent = nullptr);
