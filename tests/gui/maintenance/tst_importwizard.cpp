// The import wizard driven by its design names over workbooks a stand-in reader serves: a
// refused workbook, the four steps to the write and its count, a cleared mapping, a heading-only
// sheet, the batch fill and the deletion in the preview, bad values listed and blocking "完成",
// the code marks, and the update of items by code.
#include "GuiSteps.h"
#include "TestEnv.h"
#include "core/spreadsheet/ImportPreview.h"
#include "gui/maintenance/ImportWizard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QStringEncoder>
#include <QTest>

namespace {

const SheetRow Heading = {"设备编号", "设备名称", "出厂日期", "单价", "设备状态"};

// A workbook of named sheets, each its rows as a reader would give them.
class StandInWorkbook : public SheetReader {
public:
    explicit StandInWorkbook(QList<std::pair<QString, QList<SheetRow>>> sheets)
        : m_sheets(std::move(sheets)) {}
    QStringList sheetNames() const override {
        QStringList names;
        for (const auto &sheet : m_sheets)
            names << sheet.first;
        return names;
    }
    std::optional<QList<SheetRow>> readRows(int index, QString *) override {
        return m_sheets.value(index).second;
    }

private:
    QList<std::pair<QString, QList<SheetRow>>> m_sheets;
};

struct Wizard {
    // Wraps the given data rows under the Heading row as one sheet named "设备", so the wizard's
    // data row 1 is sheet row 2. Tables default to "sets".
    explicit Wizard(const QList<SheetRow> &rows, const QString &table = "sets")
        : Wizard(QList<std::pair<QString, QList<SheetRow>>>{{"设备", QList<SheetRow>{Heading} + rows}},
                 table) {}
    Wizard(QList<std::pair<QString, QList<SheetRow>>> sheets, const QString &table)
        : window(env.dm(), table, [sheets](const QString &, QString *) {
              return std::make_unique<StandInWorkbook>(sheets);
          }) {
        // The path must name an existing file, because the first test shows a missing file stops
        // the wizard at step 0 before any reader is asked. The bytes written here are never read.
        WriteJunkFile(env.path("设备.xls"), "stand-in");
        window.show();
    }

    // Over workbooks as the program reads them.
    explicit Wizard(WorkbookOpener opener) : window(env.dm(), "sets", std::move(opener)) {
        window.show();
    }

    // Fails the whole run at once with the control's name, rather than leaving a test to
    // dereference a null pointer later.
    template <typename T> T *find(const char *name) {
        T *control = window.findChild<T *>(name);
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    // Button4 is the button that moves forward. At step 3 its text is "完成" and the same click
    // writes.
    void next() { QTest::mouseClick(find<QPushButton>("Button4"), Qt::LeftButton); }
    // An empty argument means the default workbook written by the constructor. The click moves
    // from step 0 to step 1.
    void toSource(const QString &file = {}) {
        find<QLineEdit>("edtXlsFileName")->setText(file.isEmpty() ? env.path("设备.xls") : file);
        next();
    }
    // Rows 1..n of the sheet, to the preview, with only the five headings above mapped.
    void toPreview(const QString &file = {}) {
        toSource(file);
        next();
        // Column 1 of the mapping holds the sheet column for each field. Default mappings name
        // columns such as "设备类型" that these sheets lack, and theStepsLeadToTheWriteAndItsCount
        // shows such a column blocks step 3 with an error. Clearing them keeps the preview free of
        // that error.
        QAbstractItemModel *mapping = find<QTableView>("DBGrid2")->model();
        for (int row = 0; row < mapping->rowCount(); ++row) {
            const QModelIndex sheetColumn = mapping->index(row, 1);
            if (!Heading.contains(sheetColumn.data().toString()))
                mapping->setData(sheetColumn, QString());
        }
        next();
    }
    QTableView *preview() { return find<QTableView>("DBGridEh3"); }
    // Returns -1 when no column has the caption. An index built from it is invalid, so data() on
    // it gives an empty value.
    int previewColumn(const QString &caption) {
        QAbstractItemModel *model = preview()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == caption)
                return c;
        return -1;
    }
    // Ctrl+click on the indicator column, as a user adds a row to the selection.
    void selectRow(int row) {
        // sectionViewportPosition is only meaningful for a section in view, so the row is scrolled
        // into sight first. For example, a row at viewport y 120 with height 30 is clicked at y
        // 135, half the header's width across.
        preview()->scrollTo(preview()->model()->index(row, 0));
        QHeaderView *indicator = preview()->verticalHeader();
        QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(indicator->width() / 2, indicator->sectionViewportPosition(row) +
                                                             indicator->sectionSize(row) / 2));
    }
    // F2 on the cell, the text typed over its value, Enter; false when no editor opened.
    bool editCell(const QModelIndex &cell, const QString &text) {
        // QApplication::focusWidget only reports a widget in the active window. Without activation
        // the editor would not be found and the method would return false.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        preview()->setCurrentIndex(cell);
        preview()->setFocus();
        QTest::keyClick(preview(), Qt::Key_F2);
        // The editor that F2 opens takes the focus, so it is found through focusWidget rather than
        // through the view.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        return true;
    }
    // Unlike find, this returns null when the action is absent, so a misspelt name fails at the
    // trigger call.
    QAction *menuCommand(const char *name) { return find<QMenu>("PopupMenu1")->findChild<QAction *>(name); }
    // Each entry joins one row's cells with '|', such as "3|出厂日期|2021-13-45|…", so tests can match
    // on a prefix. Every cell is taken to hold an item.
    QStringList badCells() {
        auto *list = find<QTableWidget>("lvBadCells");
        QStringList entries;
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < list->columnCount(); ++c)
                texts << list->item(r, c)->text();
            entries << texts.join('|');
        }
        return entries;
    }
    // Counts every row in Sets, including rows a test inserted before the import.
    int items() { return env.dm().GetSQLInt("select count(*) from Sets"); }

    // env is declared before window, so it is built first and window's initializer can use
    // env.dm(). Reordering these two members would hand the wizard a database not yet constructed.
    TestEnv env;
    ImportWizard window;
};

// The fixed success text. Each write appends a line with its count, as in Success + "\n共写入 3 行。".
const QString Success = QStringLiteral("导入非常成功，请检查资料表核对！");

} // namespace

class TestImportWizard : public QObject {
    Q_OBJECT
private slots:
    void aRefusedWorkbookKeepsTheFirstStep();
    void theStepsLeadToTheWriteAndItsCount();
    void aClearedMappingLeavesTheFieldEmpty();
    void aHeadingOnlySheetWritesNothing();
    void fillingFiveSelectedRowsChangesExactlyThose();
    void aBadDateIsListedAndBlocksTheWrite();
    void enterInACellNeverWritesAndAnOpenEditorClosesSafely();
    void duplicateCodesAreMarkedAndStillWritten();
    void theUpdateOptionChangesTheItemOfTheCode();
    void theSamplePathFitsTheTable();
    void aRealWorkbookIsImported();
};

void TestImportWizard::aRefusedWorkbookKeepsTheFirstStep() {
    TestEnv env;
    // This opener refuses every file and fills the reason. The reason appears in the message only
    // once the wizard gets as far as asking the reader.
    ImportWizard wizard(env.dm(), "sets", [](const QString &, QString *error) {
        *error = QStringLiteral("文件已截断");
        return std::unique_ptr<SheetReader>();
    });
    wizard.show();
    // The bytes written do not matter here, since the opener refuses whatever it is given.
    QVERIFY(WriteJunkFile(env.path("坏.xls"), "PK\x03\x04"));
    auto *fileName = wizard.findChild<QLineEdit *>("edtXlsFileName");
    auto *next = wizard.findChild<QPushButton *>("Button4");
    // A file that does not exist gets the bare prompt, without a reason line.
    fileName->setText(env.path("不在.xls"));
    next->click();
    QCOMPARE(wizard.step(), 0);
    QVERIFY(env.dialogs().wasShown("请选择要导入的excel源文件！", MessInfo));

    // The surrounding blanks are dropped: the message carries the opener's reason, so the trimmed
    // path was found and handed to the reader.
    fileName->setText("  " + env.path("坏.xls") + " ");
    next->click();
    QCOMPARE(wizard.step(), 0);
    QCOMPARE(env.dialogs().messages.last().text,
             QString("请选择要导入的excel源文件！\n原因：文件已截断"));
    // At step 0 the back button is disabled and only the first tab is shown.
    QVERIFY(!wizard.findChild<QPushButton *>("Button3")->isEnabled());
    QVERIFY(wizard.findChild<QTabWidget *>("PageControl1")->isTabVisible(0));
    QVERIFY(!wizard.findChild<QTabWidget *>("PageControl1")->isTabVisible(1));
}

void TestImportWizard::theStepsLeadToTheWriteAndItsCount() {
    // The cells mix a QDate, doubles and texts. "1,200.5" with a thousands separator is later
    // stored as 1200.5, and "2020/1/2" as "2020-01-02".
    Wizard w({{"A1", "车床", QDate(2021, 3, 15), 186000.0, "在用"},
              {"A2", "铣床", {}, "1,200.5", {}},
              {"A3", "钻床", "2020/1/2", 3.0, "在用"}});
    w.toSource();
    QCOMPARE(w.window.step(), 1);
    QCOMPARE(w.find<QComboBox>("ComboBox1")->currentText(), QString("设备"));
    // Three rows, not four: the heading row is shown as column captions rather than data.
    QCOMPARE(w.find<QTableView>("DBGridEh1")->model()->rowCount(), 3);
    QCOMPARE(w.find<QTableView>("DBGridEh1")->model()->headerData(1, Qt::Horizontal).toString(),
             QString("设备名称"));
    QVERIFY(w.find<QPushButton>("Button3")->isEnabled());
    w.next();
    QCOMPARE(w.window.step(), 2);
    // The stored mapping: every offered field with its default sheet column.
    QAbstractItemModel *mapping = w.find<QTableView>("DBGrid2")->model();
    // The mapping lists 32 fields. The first maps to the sheet column of the same name, and the
    // field column cannot be edited.
    QCOMPARE(mapping->rowCount(), 32);
    QCOMPARE(mapping->index(0, 0).data().toString(), QString("设备编号"));
    QCOMPARE(mapping->index(0, 1).data().toString(), QString("设备编号"));
    QVERIFY(!(mapping->flags(mapping->index(0, 0)) & Qt::ItemIsEditable));

    // Back and forth rebuilds: a sheet column the sheet lacks is named in the wizard's message.
    w.next();
    QCOMPARE(w.window.step(), 3);
    QVERIFY(w.env.dialogs().wasShown("字段“设备类型”出错，导入失败！", MessError));
    QVERIFY(!w.find<QPushButton>("Button4")->isEnabled());
    // Both a mouse click and click() on Button3 go back one step. Going forward again rebuilds
    // step 2 over the same mapping model, which the loop below edits.
    QTest::mouseClick(w.find<QPushButton>("Button3"), Qt::LeftButton);
    QCOMPARE(w.window.step(), 2);
    w.find<QPushButton>("Button3")->click();
    QCOMPARE(w.window.step(), 1);
    w.next();
    QCOMPARE(w.window.step(), 2);
    for (int row = 0; row < mapping->rowCount(); ++row)
        if (!Heading.contains(mapping->index(row, 1).data().toString()))
            mapping->setData(mapping->index(row, 1), QString());
    w.next();
    QCOMPARE(w.window.step(), 3);
    QCOMPARE(w.find<QPushButton>("Button4")->text(), QString("完成"));
    QVERIFY(w.find<QPushButton>("Button4")->isEnabled());
    // The progress bar stays hidden until the write starts.
    QVERIFY(!w.find<QWidget>("ProgressBar1")->isVisible());
    QCOMPARE(w.preview()->model()->rowCount(), 3);
    QCOMPARE(w.items(), 0); // nothing before "完成"

    // The click on "完成" writes all three rows, reports the count, and closes the dialog as
    // accepted.
    w.next();
    QCOMPARE(w.env.dialogs().messages.last().text, Success + "\n共写入 3 行。");
    QVERIFY(!w.window.isVisible());
    QCOMPARE(w.window.result(), int(QDialog::Accepted));
    QCOMPARE(w.items(), 3);
    QCOMPARE(w.env.dm().GetSQLValue("select F_price from Sets where F_code = 'A2'"),
             QString("1200.5"));
    QCOMPARE(w.env.dm().GetSQLValue("select F_buildDate from Sets where F_code = 'A3'"),
             QString("2020-01-02"));
    // Every written row has F_cltID equal to its own F_ID.
    QCOMPARE(w.env.dm().GetSQLInt("select count(*) from Sets where F_cltID = F_ID"), 3);
    QVERIFY(w.env.dialogs().unexpected.isEmpty());
}

void TestImportWizard::aClearedMappingLeavesTheFieldEmpty() {
    Wizard w({{"A1", "车床", {}, 1.0, "在用"}, {"A2", "铣床", {}, 2.0, "在用"}});
    w.toSource();
    w.next();
    QAbstractItemModel *mapping = w.find<QTableView>("DBGrid2")->model();
    for (int row = 0; row < mapping->rowCount(); ++row) {
        const QString column = mapping->index(row, 1).data().toString();
        // Clears the mapping of "设备状态" as well, so that field gets no sheet column at all.
        if (!Heading.contains(column) || column == "设备状态")
            mapping->setData(mapping->index(row, 1), QString());
    }
    w.next();
    QCOMPARE(w.preview()->model()->index(0, w.previewColumn("设备状态")).data().toString(),
             QString());
    w.next();
    // Both rows are stored with an empty F_useStatus rather than a null, since the count matches
    // on ''.
    QCOMPARE(w.env.dm().GetSQLInt("select count(*) from Sets where F_useStatus = ''"), 2);
    // The stored mapping is left as it was.
    QCOMPARE(w.env.dm().GetSQLValue("select F_Field from cfg_import where S_Field = 'F_useStatus'"),
             QString("设备状态"));
}

void TestImportWizard::aHeadingOnlySheetWritesNothing() {
    // Only the heading row, so the preview is empty. "完成" is still enabled and reports 0 rows.
    Wizard w(QList<SheetRow>{});
    w.toPreview();
    QCOMPARE(w.preview()->model()->rowCount(), 0);
    QVERIFY(w.find<QPushButton>("Button4")->isEnabled());
    w.next();
    QCOMPARE(w.env.dialogs().messages.last().text, Success + "\n共写入 0 行。");
    QCOMPARE(w.items(), 0);
}

void TestImportWizard::fillingFiveSelectedRowsChangesExactlyThose() {
    QList<SheetRow> rows;
    // Eight identical rows B1 to B8, all "在用", so only the fill can tell rows apart.
    for (int i = 1; i <= 8; ++i)
        rows << SheetRow{QString("B%1").arg(i), "泵", {}, 1.0, "在用"};
    Wizard w(rows);
    w.toPreview();
    // Nothing selected: the hint, and no prompt.
    w.menuCommand("N1")->trigger();
    QCOMPARE(w.env.dialogs().messages.last().text,
             QString("请选中要更新的行，前面的固定行显示为箭头，\n表示选中行！"));
    // The selected preview rows are 1, 2, 4, 5 and 7 counted from 0, which are B2, B3, B5, B6 and
    // B8.
    for (int row : {1, 2, 4, 5, 7})
        w.selectRow(row);
    // NoUpdate moves the current cell without touching the selection. The current column, "设备状态",
    // is the field the fill writes.
    w.preview()->selectionModel()->setCurrentIndex(
        w.preview()->model()->index(7, w.previewColumn("设备状态")), QItemSelectionModel::NoUpdate);
    bool prompted = false;
    // The handler runs when the modal prompt opens. It checks the prompt's texts, types a value
    // with a blank and a percent sign, and accepts with Button1.
    onModalDialog([&prompted](QDialog *dialog) {
        prompted = true;
        QCOMPARE(dialog->objectName(), QString("DLGeditCurList"));
        QCOMPARE(dialog->windowTitle(), QString("批量修改当前列"));
        QCOMPARE(dialog->findChild<QLabel *>("Label1")->text(), QString("请输入要填写的字段值："));
        QCOMPARE(dialog->findChild<QLineEdit *>("edtCurValue")->text(), QString());
        typeInto(dialog->findChild<QLineEdit *>("edtCurValue"), "报废 100%");
        dialog->findChild<QPushButton *>("Button1")->click();
    });
    w.menuCommand("N1")->trigger();
    QVERIFY(prompted);
    w.next();
    QCOMPARE(w.env.dm().GetSQLValue("select group_concat(F_code) from (select F_code from Sets "
                                    "where F_useStatus = '报废 100%' order by F_ID)"),
             QString("B2,B3,B5,B6,B8"));
    // The three unselected rows keep "在用".
    QCOMPARE(w.env.dm().GetSQLInt("select count(*) from Sets where F_useStatus = '在用'"), 3);
}

void TestImportWizard::aBadDateIsListedAndBlocksTheWrite() {
    // A2 has an impossible date, and A3 has a price text with quotes and a percent sign.
    Wizard w({{"A1", "车床", QDate(2021, 1, 1), 1.0, {}},
              {"A2", "铣床", "2021-13-45", 2.0, {}},
              {"A3", "钻床", {}, "O'Neil \"5%\"", {}}});
    w.toPreview();
    QCOMPARE(w.env.dialogs().messages.last().text, QString("字段“出厂日期”出错，导入失败！"));
    QCOMPARE(w.env.dialogs().messages.last().kind, int(MessError));
    QCOMPARE(w.badCells().size(), 2);
    // Entries start with the sheet row number: A2 is sheet row 3 and A3 sheet row 4, because the
    // heading takes row 1.
    QVERIFY(w.badCells()[0].startsWith("3|出厂日期|2021-13-45|"));
    QVERIFY(w.badCells()[1].startsWith("4|单价|O'Neil \"5%\"|"));
    QVERIFY(!w.find<QPushButton>("Button4")->isEnabled());
    // Clicking the disabled button writes nothing.
    w.find<QPushButton>("Button4")->click();
    QCOMPARE(w.items(), 0);

    // The price is corrected in its cell; the bad date's row is deleted.
    const QModelIndex price = w.preview()->model()->index(2, w.previewColumn("单价"));
    QVERIFY(w.editCell(price, "5"));
    // QTRY waits, since the edited value reaches the model only once the editor commits.
    QTRY_COMPARE(price.data().toString(), QString("5"));
    QCOMPARE(w.badCells().size(), 1);
    // Preview row 1 is A2, the bad date. N2 asks before deleting, and the queued yes lets it go
    // ahead.
    w.selectRow(1);
    w.env.dialogs().answers << MessYes;
    w.menuCommand("N2")->trigger();
    QVERIFY(w.env.dialogs().wasShown("真的要删除当前选中的多行数据吗？", MessQuestion));
    QVERIFY(w.badCells().isEmpty());
    QVERIFY(w.find<QPushButton>("Button4")->isEnabled());
    w.next();
    QCOMPARE(w.env.dialogs().messages.last().text, Success + "\n共写入 2 行。");
    QCOMPARE(w.env.dm().GetSQLValue("select F_price from Sets where F_code = 'A3'"), QString("5"));
    QCOMPARE(w.items(), 2);
}

// Enter commits the cell only: "完成" is pressed by a click, never by the Enter of an edit. A
// wizard closed with an editor open commits into a preview that no longer calls back.
void TestImportWizard::enterInACellNeverWritesAndAnOpenEditorClosesSafely() {
    Wizard w({{"A1", "车床", {}, 1.0, {}}});
    // The test ends at step 3 with nothing written. The second F2 below leaves an editor open
    // while the fixture is destroyed.
    w.toPreview();
    QTableView *grid = w.preview();
    const QModelIndex name = grid->model()->index(0, w.previewColumn("设备名称"));
    QVERIFY(w.editCell(name, "lathe"));
    // The Return that committed the cell did not press "完成": the step stays 3, the window stays
    // open and Sets stays empty.
    QTRY_COMPARE(name.data().toString(), QString("lathe"));
    QCOMPARE(w.window.step(), 3);
    QVERIFY(w.window.isVisible());
    QCOMPARE(w.items(), 0);
    QTest::keyClick(grid, Qt::Key_F2);
    QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
}

void TestImportWizard::duplicateCodesAreMarkedAndStillWritten() {
    // Rows: A1, B2 twice, one with no code, and C3.
    Wizard w({{"A1", "车床", {}, 1.0, {}},
              {"B2", "铣床", {}, 1.0, {}},
              {"B2", "铣床", {}, 1.0, {}},
              {{}, "空", {}, 1.0, {}},
              {"C3", "钻床", {}, 1.0, {}}});
    // The stored item has the lower-case code "a1", yet A1 is still marked as already present.
    QVERIFY(InsertItem(w.env.dm(), {{"F_code", "a1"}, {"F_name", "旧车床"}}));
    w.toPreview();
    QAbstractItemModel *model = w.preview()->model();
    QStringList indicators;
    for (int row = 0; row < model->rowCount(); ++row)
        indicators << model->headerData(row, Qt::Vertical).toString();
    // Each header shows the sheet row number, and " !" marks a row whose code is flagged. Only C3
    // on sheet row 6 is unmarked.
    QCOMPARE(indicators, (QStringList{"2 !", "3 !", "4 !", "5 !", "6"}));
    QCOMPARE(model->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
             QString("编号已在设备资料中"));
    const QString marks = w.find<QLabel>("lblCodeMarks")->text();
    QVERIFY2(marks.contains("编号为空 1 行") && marks.contains("编号已在设备资料中 1 行") &&
                 marks.contains("编号在表中重复 2 行"),
             qPrintable(marks));
    w.next();
    QCOMPARE(w.env.dialogs().messages.last().text, Success + "\n共写入 5 行。");
    // All five rows are written despite their marks. With the row inserted beforehand, Sets holds
    // 6, so A1 was added alongside "a1".
    QCOMPARE(w.items(), 6);
}

void TestImportWizard::theUpdateOptionChangesTheItemOfTheCode() {
    Wizard w({{"A1", "新车床", {}, 7.5, {}}, {"B2", "铣床", {}, 1.0, {}}});
    // A1 already exists with an F_spec, which the sheet has no column for.
    QVERIFY(InsertItem(w.env.dm(), {{"F_code", "A1"}, {"F_name", "旧车床"}, {"F_spec", "CK"}}));
    w.toPreview();
    auto *update = w.find<QCheckBox>("chkUpdateExisting");
    QVERIFY(!update->isChecked());
    update->click();
    w.next();
    QCOMPARE(w.env.dialogs().messages.last().text,
             Success + "\n共写入 2 行：新增 1 行，更新 1 行。");
    QCOMPARE(w.items(), 2);
    QCOMPARE(w.env.dm().GetSQLValue("select F_name || '|' || F_spec || '|' || F_price || '|' || "
                                    "F_stamp from Sets where F_code = 'A1'"),
             QString("新车床|CK|7.5|1"));
}

void TestImportWizard::theSamplePathFitsTheTable() {
    Wizard equipment(QList<SheetRow>{});
    QVERIFY(equipment.find<QLineEdit>("edtSamplePath")->text().endsWith("/sample.xls"));
    QVERIFY(equipment.find<QLineEdit>("edtSamplePath")->isReadOnly());
    equipment.find<QPushButton>("Button1")->click();
    // Button1 with no sample file on disk shows an info message.
    QVERIFY(equipment.env.dialogs().wasShown("例子Excel文件不存在，请检查！", MessInfo));

    QVERIFY(WriteJunkFile(equipment.env.path("sample2.xls"), "model"));
    // For "t_code" the sample path is sample2.xls in the test folder. Since that file exists,
    // Button1 opens it as a local file URL. No opener is given, since no workbook is read.
    ImportWizard other(equipment.env.dm(), "t_code", {});
    auto *path = other.findChild<QLineEdit *>("edtSamplePath");
    QCOMPARE(path->text(), equipment.env.path("sample2.xls"));
    other.findChild<QPushButton *>("Button1")->click();
    QCOMPARE(equipment.env.dialogs().openedUrls, QList<QUrl>{QUrl::fromLocalFile(path->text())});
}

// The wizard over a workbook read by the program's own readers: a GB18030 .csv such as older
// installations write, its Chinese texts, dates and numbers in the register after "完成".
void TestImportWizard::aRealWorkbookIsImported() {
    // OpenWorkbook is the program's own opener, so the file below is really read and decoded.
    Wizard w(&OpenWorkbook);
    const QString file = w.env.path("导入.csv");
    const QString text = QStringLiteral("设备编号,设备名称,出厂日期,单价,设备状态\r\n"
                                        "R1,\"车床, 大型\",2021-03-15,186000,在用\r\n"
                                        "R2,铣床 100%,,1200.5,\r\n");
    QStringEncoder gb18030("GB18030");
    QVERIFY(gb18030.isValid());
    // The GB18030 bytes are written as they are, so the reader must decode them itself.
    QVERIFY(WriteJunkFile(file, gb18030.encode(text)));
    w.toPreview(file);
    QCOMPARE(w.window.step(), 3);
    QCOMPARE(w.preview()->model()->rowCount(), 2);
    w.next();
    QVERIFY2(w.env.dialogs().wasShown(Success + "\n共写入 2 行。", MessInfo),
             qPrintable(w.env.dialogs().messageTexts().join(" | ")));
    QCOMPARE(w.env.dm().GetSQLValue("select F_name from Sets where F_code = 'R1'"),
             QString("车床, 大型"));
    QCOMPARE(w.env.dm().GetSQLValue("select F_buildDate from Sets where F_code = 'R1'"),
             QString("2021-03-15"));
    QCOMPARE(w.env.dm().GetSQLValue("select F_name from Sets where F_code = 'R2'"),
             QString("铣床 100%"));
    QCOMPARE(w.env.dm().GetSQLValue("select F_price from Sets where F_code = 'R2'"),
             QString("1200.5"));
}

QTEST_MAIN(TestImportWizard)
#include "tst_importwizard.moc"
