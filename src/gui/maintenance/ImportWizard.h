#pragma once

#include "core/spreadsheet/EquipmentImport.h"
#include "core/spreadsheet/SheetReader.h"

#include <QDialog>

#include <memory>

class Database;
class ImportPreview;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class SheetTableModel;

// The spreadsheet import: four steps from a workbook to rows of a table. Preparation (the model
// workbook and the workbook to read), source (the sheet, shown as read), mapping (which sheet
// column feeds each offered field; the stored mapping is never changed) and preview (the rows to
// write, editable, with every value its field cannot take listed and the rows whose code needs a
// look marked). "完成" writes every row in one transaction and closes. Workbooks are opened
// through the opener it is handed.
class ImportWizard : public QDialog {
    Q_OBJECT
public:
    ImportWizard(Database &dm, const QString &table, WorkbookOpener opener,
                 QWidget *parent = nullptr);
    ~ImportWizard() override;

    int step() const { return m_step; }
    // How many rows the write added and updated; both 0 until it happened.
    const ImportWrite &written() const { return m_written; }

private:
    void buildPreparationPage();
    void buildSourcePage();
    void buildMappingPage();
    void buildPreviewPage();
    void buildLayout();

    void next();
    void back();
    void enterStep(int step);
    bool enterSource();
    void loadSheet(int index);
    void enterMapping();
    void enterPreview();
    void write();

    void openSample();
    void chooseWorkbook();
    QList<ImportField> mappingAsShown() const;
    QList<int> selectedPreviewRows() const;
    void fillSelectedRows();
    void deleteSelectedRows();
    void showChecks();
    void goToProblem(int entry);

    Database &m_dm;
    const QString m_table;
    WorkbookOpener m_opener;
    std::unique_ptr<SheetReader> m_workbook;
    QStringList m_headings;
    QList<SheetRow> m_sheetRows;
    QList<ImportField> m_mapping;
    int m_step = 0;
    int m_menuColumn = -1;
    ImportWrite m_written;

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *edtSamplePath = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *edtXlsFileName = nullptr;
    QPushButton *Button2 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QTableView *DBGridEh1 = nullptr;
    SheetTableModel *m_sheetModel = nullptr;
    QTableView *DBGrid2 = nullptr;
    QStandardItemModel *m_mappingModel = nullptr;
    QTableView *DBGridEh3 = nullptr;
    ImportPreview *m_preview = nullptr;
    QTableWidget *lvBadCells = nullptr;
    QLabel *lblCodeMarks = nullptr;
    QCheckBox *chkUpdateExisting = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
};

// Shows the import wizard for `table` modally. True when it wrote rows.
bool ShowImportWizard(Database &dm, WorkbookOpener opener, QWidget *parent = nullptr,
                      const QString &table = QStringLiteral("sets"));
