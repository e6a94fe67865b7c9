// The main window's 导出 commands: the equipment list and the detail page shown written to a
// workbook in the documents folder, read back cell by cell; the workbook opened and its place
// told; a long export cancelled from its progress window; a folder that cannot be written.
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "XlsxReadBack.h"
#include "core/data/RecordSet.h"
#include "gui/register/MainWindow.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/GridExport.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    void theListWithEveryColumnAndRow();
    void theDetailPageShown();
    void withoutASpreadsheetApplicationThePathIsTold();
    void aCancelledExportLeavesNoFile();
    void aFolderThatCannotBeWrittenIsTold();
};

namespace {

// Two items that cover the export's edge cases: quotes and a percent sign in a name, the codes
// "001" and "0020" with leading zeros, and a value of 0. The 1900-08-14 dates are checked below to
// produce no cell at all.
void seedItems(Database &dm) {
    QVERIFY(InsertItem(dm, {{"F_code", "001"},
                            {"F_name", "他说\"好\" 100%"},
                            {"F_spec", "隐藏的规格"},
                            {"F_OriginValue", 1234.5},
                            {"F_buyDate", "2024-03-05"},
                            {"F_beginDate", "1900-08-14"}}));
    QVERIFY(InsertItem(dm, {{"F_code", "0020"},
                            {"F_name", "数控车床"},
                            {"F_OriginValue", 0},
                            {"F_buyDate", "1900-08-14"}}));
    QVERIFY(dm.ExecuteSQL("update Sets set F_cltID = F_ID"));
}

// Sends every export to a fresh 文档 folder inside the test environment, so any workbook found there
// was written by the current test.
struct ExportFixture : MainWindowFixture {
    QString documents;

    explicit ExportFixture(const std::function<void(Database &)> &seed = seedItems)
        : MainWindowFixture(seed) {
        documents = env.path("文档");
        UseDocumentsFolder(documents);
    }

    DataGrid *grid(const char *name) { return window->findChild<DataGrid *>(name); }

    // The one workbook the last export wrote, read back.
    XlsxSheet onlyWorkbook() {
        // Any count other than one aborts with the names found, since the cell checks only make
        // sense against a single file.
        const QStringList files = FilesIn(documents);
        if (files.size() != 1)
            qFatal("expected one workbook, found: %s", qPrintable(files.join(", ")));
        QString error;
        const std::optional<XlsxSheet> sheet = ReadXlsx(QDir(documents).filePath(files[0]), &error);
        if (!sheet)
            qFatal("%s", qPrintable(error));
        return *sheet;
    }
};

// Collects the header texts of all columns in order, hidden ones included, for comparison with the
// sheet's first row.
QStringList titlesOf(const DataGrid *grid) {
    QStringList titles;
    for (const DataGridColumn &column : grid->columns())
        titles << column.title;
    return titles;
}

} // namespace

void TestGridExport::theListWithEveryColumnAndRow() {
    ExportFixture f;
    DataGrid *list = f.grid("DBGridEh1");
    // Hiding F_spec checks that the export still writes a column the user has hidden.
    const int spec = list->columnIndex("F_spec");
    list->setColumnVisible(spec, false);
    f.window->action("Action301")->trigger();

    const QStringList files = FilesIn(f.documents);
    QCOMPARE(files.size(), 1);
    // The file name is the sheet name followed by "_" and ends in ".xlsx".
    QVERIFY2(files[0].startsWith("设备管理资料_") && files[0].endsWith(".xlsx"),
             qPrintable(files[0]));
    const QString path = QDir(f.documents).filePath(files[0]);
    // After writing, the workbook is opened and its full native path is reported in an info
    // message.
    QCOMPARE(f.env.dialogs().openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(f.env.dialogs().wasShown("已导出到：\n" + QDir::toNativeSeparators(path), MessInfo));

    const XlsxSheet sheet = f.onlyWorkbook();
    QCOMPARE(sheet.name, QString("设备管理资料"));
    const int columns = list->columnCount();
    QCOMPARE(sheet.row(0, columns), titlesOf(list)); // the hidden 规格 included
    QCOMPARE(sheet.text(0, spec), QString("规格"));
    // Three rows: the header plus the two seeded items.
    QCOMPARE(sheet.rowCount, 3);
    RecordSet *records = list->recordSet();
    const int code = list->columnIndex("F_code");
    const int value = list->columnIndex("F_OriginValue");
    const int buyDate = list->columnIndex("F_buyDate");
    const int beginDate = list->columnIndex("F_beginDate");
    // Rows are matched by the code read from the record set, not by insertion order, because the
    // list may order them differently.
    for (int row = 0; row < 2; ++row) {
        const QString itemCode = records->value(row, "F_code").toString();
        QCOMPARE(sheet.text(row + 1, code), itemCode); // 001 keeps its zeros
        // Codes are written as text and values as numbers in the "0.00" format. cell() returns
        // null for a cell that was never written.
        QCOMPARE(sheet.cell(row + 1, code)->kind, QString("string"));
        QCOMPARE(sheet.cell(row + 1, value)->kind, QString("number"));
        QCOMPARE(sheet.cell(row + 1, value)->format, QString("0.00"));
        QVERIFY(!sheet.cell(row + 1, beginDate)); // never a real date
        if (itemCode == "001") {
            QCOMPARE(sheet.text(row + 1, list->columnIndex("F_name")), QString("他说\"好\" 100%"));
            QCOMPARE(sheet.text(row + 1, spec), QString("隐藏的规格"));
            QCOMPARE(sheet.text(row + 1, value).toDouble(), 1234.5);
            QCOMPARE(sheet.text(row + 1, buyDate), QString("2024-03-05"));
        } else {
            QVERIFY(!sheet.cell(row + 1, buyDate));
        }
    }
    QVERIFY(f.env.dialogs().unexpected.isEmpty());
}

void TestGridExport::theDetailPageShown() {
    ExportFixture f;
    Database &dm = f.env.dm();
    // Adds one accessory to the current item, then calls RefreshList so the detail grids show it.
    const int first = f.window->QryMain().currentValue("F_ID").toInt();
    QVERIFY(dm.ExecuteSQL(SqlStatement("insert into t_setREC (F_mainID, F_code, F_name, F_price) "
                                       "values (?, '007', '电源', 12.5)",
                                       {first})));
    f.window->RefreshList();
    auto *pages = f.window->findChild<QListWidget *>("ListView1");

    // Row 0 of ListView1 selects the accessory page. Action31 exports the detail page being shown
    // and names the sheet after it.
    pages->setCurrentRow(0);
    f.window->action("Action31")->trigger();
    XlsxSheet sheet = f.onlyWorkbook();
    QCOMPARE(sheet.name, QString("附件信息"));
    DataGrid *accessories = f.grid("DBGridEh2");
    QCOMPARE(sheet.row(0, accessories->columnCount()), titlesOf(accessories));
    QCOMPARE(sheet.rowCount, 2);
    QCOMPARE(sheet.text(1, accessories->columnIndex("F_code")), QString("007"));
    QCOMPARE(sheet.text(1, accessories->columnIndex("F_price")).toDouble(), 12.5);
    // Deleting the first workbook keeps onlyWorkbook's one-file rule for the second export.
    QVERIFY(QFile::remove(QDir(f.documents).filePath(FilesIn(f.documents)[0])));

    // No documents: the header row alone.
    pages->setCurrentRow(2);
    // Row 2 selects the document page; with no documents, only the header row is written.
    f.window->action("Action31")->trigger();
    sheet = f.onlyWorkbook();
    QCOMPARE(sheet.name, QString("文档信息"));
    DataGrid *documents = f.grid("DBGridEh3");
    QCOMPARE(sheet.rowCount, 1);
    QCOMPARE(sheet.row(0, documents->columnCount()), titlesOf(documents));
}

// With opening refused, the file is still written and its path is given in a single warning
// instead of the info message.
void TestGridExport::withoutASpreadsheetApplicationThePathIsTold() {
    ExportFixture f;
    f.env.dialogs().urlsOpen = false;
    f.window->action("Action301")->trigger();
    const QString path = QDir(f.documents).filePath(FilesIn(f.documents).value(0));
    QCOMPARE(f.env.dialogs().messages.size(), 1);
    QCOMPARE(f.env.dialogs().messages[0].kind, int(MessWarning));
    QVERIFY(f.env.dialogs().messages[0].text.endsWith(QDir::toNativeSeparators(path)));
    QCOMPARE(f.onlyWorkbook().rowCount, 3);
}

void TestGridExport::aCancelledExportLeavesNoFile() {
    // Long enough for the progress window to show.
    ExportFixture f([](Database &dm) {
        // printf('%05d') gives five-digit codes from 00001 to 01500, for 1500 items in all.
        QVERIFY(dm.ExecuteSQL("with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < 1500) insert into Sets (F_code, F_name) "
                              "select printf('%05d', i), '批量' from n"));
    });
    bool clicked = false;
    // The zero-interval timer keeps firing while the export runs. Once the progress window is
    // visible, the timer stops itself and clicks that window's push button, so cancel is pressed
    // exactly once.
    QTimer poll;
    connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *progress = f.window->findChild<QProgressDialog *>("ExportProgress");
        if (!progress || !progress->isVisible())
            return;
        poll.stop();
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    poll.start(0);
    f.window->action("Action301")->trigger();
    // This proves cancel was pressed while the export was running, not after it finished.
    QVERIFY(clicked);
    // A cancelled export leaves no file, no message and no opened link.
    QCOMPARE(FilesIn(f.documents), QStringList());
    QVERIFY(f.env.dialogs().messages.isEmpty());
    QVERIFY(f.env.dialogs().openedUrls.isEmpty());

    // Not cancelled, the same list is written whole.
    f.window->action("Action301")->trigger();
    const XlsxSheet sheet = f.onlyWorkbook();
    // 1501 rows means the header plus all 1500 items. Every code keeps its five characters, such
    // as "01500".
    QCOMPARE(sheet.rowCount, 1501);
    QCOMPARE(sheet.text(1500, f.grid("DBGridEh1")->columnIndex("F_code")).size(), 5);
}

// A plain file named "file" blocks making the 文档 folder under it. The export shows one error
// message and opens nothing.
void TestGridExport::aFolderThatCannotBeWrittenIsTold() {
    ExportFixture f;
    QVERIFY(WriteJunkFile(f.env.path("file"), "a file, not a folder"));
    UseDocumentsFolder(f.env.path("file/文档"));
    f.window->action("Action301")->trigger();
    QCOMPARE(f.env.dialogs().messages.size(), 1);
    QCOMPARE(f.env.dialogs().messages[0].kind, int(MessError));
    QVERIFY2(f.env.dialogs().messages[0].text.contains("无法在文件夹"),
             qPrintable(f.env.dialogs().messages[0].text));
    QVERIFY(f.env.dialogs().openedUrls.isEmpty());
    // ExportFolder still returns the chosen folder, even though it could not be written.
    QCOMPARE(ExportFolder(), f.env.path("file/文档"));
}

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
