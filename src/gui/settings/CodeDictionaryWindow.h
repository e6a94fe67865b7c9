#pragma once

#include <QDialog>

class CodeEntryDelegate;
class CodeEntryModel;
class Database;
class QAction;
class QLabel;
class QStatusBar;
class QTableView;
class QTabWidget;
class QToolBar;

// The code dictionary: one page per category of t_code. The user browses a category, or edits
// it (renames, adds rows) and saves every change of the page at once; a save that another
// user's change or the database refuses keeps the user's changes in the grid and says why.
class CodeDictionaryWindow : public QDialog {
    Q_OBJECT
public:
    explicit CodeDictionaryWindow(Database &dm, QWidget *parent = nullptr);

    // The category of the page shown.
    QString category() const;
    bool isEditing() const { return m_editing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolBar *buildToolBar();
    QTabWidget *buildPages();
    QTableView *buildGrid();
    QStatusBar *buildStatusBar();
    void buildLayout();

    QString pageCaption() const;
    void openPage();
    void setEditing(bool editing);
    void showStatus();

    void newEntry();
    // Appends an empty row and opens its cell for the name.
    void appendRow();
    void editEntries();
    void deleteEntry();
    void saveChanges();
    void cancelChanges();
    void printList();
    // Writes what the page holds; false (and the reason told) when nothing was written.
    bool writeChanges();

    Database &m_dm;
    bool m_editing = false;
    CodeEntryModel *m_model = nullptr;
    CodeEntryDelegate *m_delegate = nullptr;

    QAction *tbNew = nullptr;
    QAction *tbEdit = nullptr;
    QAction *tbDel = nullptr;
    QAction *tbSave = nullptr;
    QAction *tbCancel = nullptr;
    QAction *tbPrint = nullptr;
    QAction *tbRefresh = nullptr;
    QAction *tbExit = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QList<QLabel *> m_statusPanels;
};

// Opens the code dictionary modally.
void ManageCodeDictionary(Database &dm, QWidget *parent = nullptr);
