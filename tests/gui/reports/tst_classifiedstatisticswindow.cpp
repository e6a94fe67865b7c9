// The classified statistics window on a small register: nothing until the first refresh, what
// refreshes it, the pie and the list with its sums, both print buttons, an empty result, a
// statement that fails, and the main window's command that opens it.
#include "GuiSteps.h"
#include "MainWindowFixture.h"
#include "RecordingPresenter.h"
#include "TestEnv.h"
#include "core/app/AppPaths.h"
#include "core/data/RecordSet.h"
#include "gui/register/MainWindow.h"
#include "gui/reports/ClassifiedStatisticsWindow.h"
#include "gui/widgets/CheckDateEdit.h"
#include "gui/widgets/DataGrid.h"
#include "gui/widgets/GridPrinter.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Computed once, so the seeded dates and the default period are both measured from the same day.
const QDate Today = QDate::currentDate();

// One seeded register item: department, user, start-of-use offset, original value and the stopped
// flag.
struct Item {
    const char *dept;
    const char *user;
    int daysBeforeToday; // -1: no start-of-use date
    double origin;
    bool stopped;
};

// Two items of 生产部 this month, one of 行政部 (with a quote in its user), one stopped, one
// without a start-of-use date and one from long ago.
const Item Items[] = {
    {"\\\\生产部", "张三", 0, 100, false},
    {"\\\\生产部", "李四", 0, 50, false},
    {"\\\\行政部", "O'Brien", 0, 25, false},
    {"\\\\行政部", "张三", 0, 12, true},
    {"\\\\后勤部", "王五", -1, 8, false},
    {"\\\\后勤部", "王五", 4000, 4, false},
};

// Codes run 1 to 6 in Items order. Every item gets type "\\\\车床", F_SZ1 1.5 and F_totalPrice equal
// to its value plus 1.5, which is where the footer's other-costs and total columns come from. An
// offset of -1 leaves F_beginDate null.
void seed(Database &dm) {
    int code = 0;
    for (const Item &item : Items)
        QVERIFY(InsertItem(dm, {{"F_code", QString::number(++code)},
                                {"F_name", "设备"},
                                {"F_type", "\\\\车床"},
                                {"F_useDept", QString::fromUtf8(item.dept)},
                                {"F_useStatus", "在用"},
                                {"F_useEmp", QString::fromUtf8(item.user)},
                                {"F_beginDate", item.daysBeforeToday < 0
                                                    ? QVariant()
                                                    : QVariant(Today.addDays(-item.daysBeforeToday)
                                                                   .toString("yyyy-MM-dd"))},
                                {"F_OriginValue", item.origin},
                                {"F_SZ1", 1.5},
                                {"F_totalPrice", item.origin + 1.5},
                                {"F_useFlag", item.stopped}}));
}

// Builds the seeded window with or without the recording presenter. The chart preview hook only
// records the chart instead of opening a dialog, so print tests can inspect it.
struct Fixture {
    TestEnv env;
    RecordingPresenter presenter;
    std::unique_ptr<ClassifiedStatisticsWindow> window;
    QList<QChartView *> chartPreviews;

    explicit Fixture(bool withPresenter = true) {
        seed(env.dm());
        window = std::make_unique<ClassifiedStatisticsWindow>(
            env.dm(), withPresenter ? &presenter : nullptr);
        window->setChartPreview(
            [this](QChartView *chart, QWidget *) { chartPreviews << chart; });
        window->show();
    }
    // Logs a warning when no child has the name, so a wrong name shows up in the output before the
    // null is used.
    template <typename T> T *find(const char *name) const {
        auto *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }
    void click(const char *name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // Clicks the centre of the row in the viewport, the way a user picks a dimension.
    void chooseDimension(int row) {
        QListWidget *list = find<QListWidget>("ListBox1");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Each slice as "label=value".
    QStringList slices() const {
        QStringList result;
        for (QPieSlice *slice : window->series()->slices())
            result << QStringLiteral("%1=%2").arg(slice->label()).arg(slice->value());
        return result;
    }
    // One footer text per grid column, left to right.
    QStringList footer() const {
        QStringList result;
        for (int i = 0; i < window->grid()->columnCount(); ++i)
            result << window->grid()->footerText(i);
        return result;
    }
};

} // namespace

class TestClassifiedStatisticsWindow : public QObject {
    Q_OBJECT

private slots:
    void opensEmptyOnTheCurrentMonth();
    void dimensionsTitleChartAndList_data();
    void dimensionsTitleChartAndList();
    void whatRefreshes();
    void emptyResultAndFailedStatement();
    void printButtons();
    void reportPrint();
    void mainWindowOpensIt();
};

// Nothing is chosen on open. The dimension list has no current row, the period runs from the first
// of the month to today, the record set is inactive and the pie has no slices.
void TestClassifiedStatisticsWindow::opensEmptyOnTheCurrentMonth() {
    Fixture f;
    QCOMPARE(f.window->objectName(), QString("frmCltStatCx"));
    QCOMPARE(f.window->windowTitle(), QString("设备查询统计分析"));
    QListWidget *list = f.find<QListWidget>("ListBox1");
    QStringList dimensions;
    for (int i = 0; i < list->count(); ++i)
        dimensions << list->item(i)->text();
    QCOMPARE(dimensions, QStringList({"设备类型", "使用部门", "设备状态", "使用人员"}));
    // -1 means no dimension is current yet.
    QCOMPARE(list->currentRow(), -1);
    for (const auto &[name, caption] : {std::pair{"btnCX", "查询"}, std::pair{"btnDY", "打印"},
                                        std::pair{"Button1", "打印"}})
        QCOMPARE(f.find<QPushButton>(name)->text(), QString::fromUtf8(caption));
    QCOMPARE(f.find<QCheckBox>("CheckBox1")->text(), QString("包含已停用"));
    QTabWidget *pages = f.find<QTabWidget>("PageControl1");
    QCOMPARE(pages->tabText(0), QString(" 图表显示 "));
    QCOMPARE(pages->tabText(1), QString(" 列表显示 "));
    QCOMPARE(pages->widget(0), f.find<QChartView>("DBChart1"));
    QCOMPARE(pages->widget(1), f.find<DataGrid>("DBGridEh1"));
    auto *from = f.find<CheckDateEdit>("dtpfromDate");
    auto *to = f.find<CheckDateEdit>("dtptoDate");
    // checkedDate holds a value while the date's box is ticked.
    QCOMPARE(from->checkedDate(), std::optional(QDate(Today.year(), Today.month(), 1)));
    QCOMPARE(to->checkedDate(), std::optional(Today));
    // Nothing is counted yet.
    QVERIFY(!f.window->records().isActive());
    QVERIFY(f.window->series()->slices().isEmpty());
    QCOMPARE(f.window->chart()->title(), QString("设备数据分析图"));
    QStringList titles;
    for (const DataGridColumn &column : f.window->grid()->columns())
        titles << column.title;
    QCOMPARE(titles, QStringList({"行业类别", "数量", "设备原值", "其他费用", "金额合计"}));
}

void TestClassifiedStatisticsWindow::dimensionsTitleChartAndList_data() {
    QTest::addColumn<int>("dimension");
    QTest::addColumn<QStringList>("slices");
    QTest::addColumn<QStringList>("footer");
    // This month's active items: two of 生产部 make one slice of 2.
    QTest::newRow("departments") << 1
        << QStringList({"\\\\生产部 66.7%=2", "\\\\行政部 33.3%=1"})
        << QStringList({"合  计", "3", "175.00", "4.50", "179.50"});
    // Three distinct users, each 1 of 3, so 33.3% each.
    QTest::newRow("users") << 3
        << QStringList({"O'Brien 33.3%=1", "张三 33.3%=1", "李四 33.3%=1"})
        << QStringList({"合  计", "3", "175.00", "4.50", "179.50"});
}

void TestClassifiedStatisticsWindow::dimensionsTitleChartAndList() {
    QFETCH(int, dimension);
    QFETCH(QStringList, slices);
    QFETCH(QStringList, footer);
    Fixture f;
    f.chooseDimension(dimension);
    const QString caption = f.find<QListWidget>("ListBox1")->item(dimension)->text();
    // Choosing a dimension puts its caption in front of the chart title and uses it as the grid's
    // first column title.
    QCOMPARE(f.window->chart()->title(), caption + "/设备数据分析图");
    QCOMPARE(f.window->grid()->column(0).title, caption);
    QStringList shown = f.slices();
    // Sorted so the comparison does not depend on the slice order.
    shown.sort();
    QCOMPARE(shown, slices);
    QCOMPARE(f.footer(), footer);
    // One record per group, so the row count equals the number of slices.
    QCOMPARE(f.window->records().rowCount(), slices.size());
}

// A click in the list, either date and 查询 refresh; the stopped-items box waits for one.
void TestClassifiedStatisticsWindow::whatRefreshes() {
    Fixture f;
    // 查询 with no dimension chosen picks row 0, 设备类型; all three counted items share one type.
    f.click("btnCX");
    QCOMPARE(f.find<QListWidget>("ListBox1")->currentRow(), 0);
    QCOMPARE(f.window->chart()->title(), QString("设备类型/设备数据分析图"));
    QCOMPARE(f.slices(), QStringList({"\\\\车床 100.0%=3"}));

    // Ticking the box alone changes nothing; the next 查询 also counts the stopped item, giving 4.
    f.find<QCheckBox>("CheckBox1")->click();
    QCOMPARE(f.slices(), QStringList({"\\\\车床 100.0%=3"}));
    f.click("btnCX");
    QCOMPARE(f.slices(), QStringList({"\\\\车床 100.0%=4"}));

    // Unticking the "from" date opens the period back to 1900-08-14: the old item comes in,
    // the one without a date never does.
    f.find<CheckDateEdit>("dtpfromDate")->checkBox()->click();
    QCOMPARE(f.slices(), QStringList({"\\\\车床 100.0%=5"}));
    QCOMPARE(f.footer().at(1), QString("5"));
    // Moving the "to" date before today leaves only the old item.
    f.find<CheckDateEdit>("dtptoDate")->dateEdit()->setDate(Today.addDays(-1));
    QCOMPARE(f.slices(), QStringList({"\\\\车床 100.0%=1"}));
    f.chooseDimension(3);
    QCOMPARE(f.slices(), QStringList({"王五 100.0%=1"}));
}

void TestClassifiedStatisticsWindow::emptyResultAndFailedStatement() {
    Fixture f;
    // A "from" date of tomorrow refreshes to an active but empty result: no slices and a count of
    // "0".
    f.find<CheckDateEdit>("dtpfromDate")->dateEdit()->setDate(Today.addDays(1));
    QCOMPARE(f.window->chart()->title(), QString("设备类型/设备数据分析图"));
    QVERIFY(f.window->records().isActive());
    QCOMPARE(f.window->records().rowCount(), 0);
    QVERIFY(f.slices().isEmpty());
    QCOMPARE(f.footer().at(1), QString("0"));
    // Report printing with no rows makes no presenter call.
    f.click("Button1");
    QVERIFY(f.presenter.calls.isEmpty());

    // A register whose table cannot be read says so and shows nothing, under the new title.
    f.find<CheckDateEdit>("dtpfromDate")->checkBox()->click();
    // With the "from" box unticked the period reaches back again, and the items fall into one
    // slice.
    QCOMPARE(f.slices().size(), 1);
    // Renaming Sets makes the next statement fail: an error is shown, the chart and grid are
    // empty, yet the title still follows the chosen dimension.
    QVERIFY(f.env.dm().ExecuteSQL("alter table Sets rename to SetsElsewhere"));
    f.chooseDimension(2);
    QVERIFY(f.env.dialogs().wasShown("打开操作失败，请检查数据连接... ", MessError));
    QVERIFY(f.slices().isEmpty());
    QCOMPARE(f.window->grid()->model()->rowCount(), 0);
    QCOMPARE(f.window->chart()->title(), QString("设备状态/设备数据分析图"));
    f.click("Button1");
    QVERIFY(f.presenter.calls.isEmpty());
}

// 打印 by the pages: the chart's preview on the chart page, the grid's print on the list page.
void TestClassifiedStatisticsWindow::printButtons() {
    Fixture f;
    f.chooseDimension(1);
    // On the chart page 打印 goes to the chart preview hook with DBChart1.
    f.click("btnDY");
    QCOMPARE(f.chartPreviews, QList<QChartView *>({f.find<QChartView>("DBChart1")}));

    // On the list page the same button opens the grid's print preview instead, and the hook is not
    // called again.
    f.find<QTabWidget>("PageControl1")->setCurrentIndex(1);
    bool previewed = false;
    onModalDialog([&previewed](QDialog *preview) {
        previewed = preview->objectName() == "GridPrintPreview";
        preview->reject();
    });
    f.click("btnDY");
    QVERIFY(previewed);
    QCOMPARE(f.chartPreviews.size(), 1);
    // The shared printer settings are set before the preview opens.
    QCOMPARE(GridPrinter::shared().title(), QString("设备查询分析图表"));
    QCOMPARE(GridPrinter::shared().rowFit(), GridPrinter::FitColumnWidths);
    QVERIFY(GridPrinter::shared().pageFooterRight().startsWith("打印日期："));

    // The chart library's own preview, as the window uses it.
    bool chartShown = false;
    onModalDialog([&chartShown](QDialog *preview) {
        chartShown = preview->objectName() == "ChartPrintPreview" &&
                     preview->windowTitle().contains("使用部门/设备数据分析图");
        preview->reject();
    });
    // Called directly with the window as parent, bypassing the hook.
    PreviewChartPrint(f.find<QChartView>("DBChart1"), f.window.get());
    QVERIFY(chartShown);
}

void TestClassifiedStatisticsWindow::reportPrint() {
    Fixture f;
    f.chooseDimension(3);
    f.click("Button1");
    // Button1 makes exactly one preview call carrying the template name, its path under the
    // reports folder and the two memo texts.
    QCOMPARE(f.presenter.calls.size(), 1);
    const RecordingPresenter::Call &call = f.presenter.calls.first();
    QCOMPARE(call.action, QString("preview"));
    QCOMPARE(call.parent, f.window.get());
    QCOMPARE(call.request.templateName, QString("\\Qr\\frStatFx.fr3"));
    QCOMPARE(QDir::cleanPath(call.request.templatePath),
             QDir::cleanPath(AppPaths::reportsFolder() + "/frStatFx.fr3"));
    QCOMPARE(call.request.objectTexts,
             (QHash<QString, QString>{{"Memo1", "使用人员/设备数据分析图"}, {"Memo2", "使用人员"}}));
    // The F_name column of frxDM holds the group names, here the three users.
    QStringList users = f.presenter.column("frxDM", "F_name");
    users.sort();
    QCOMPARE(users, QStringList({"O'Brien", "张三", "李四"}));

    // Without a presenter the button cannot be used.
    Fixture bare(false);
    QVERIFY(!bare.find<QPushButton>("Button1")->isEnabled());
}

void TestClassifiedStatisticsWindow::mainWindowOpensIt() {
    MainWindowFixture f(seed);
    // Action401 opens the window modally; inside, 查询 uses the default first dimension, whose title
    // is checked after the window closes.
    QAction *command = f.window->action("Action401");
    QVERIFY(command->isEnabled());
    bool opened = false;
    QString title;
    onModalWindow("frmCltStatCx", [&title](QWidget *window) {
        window->findChild<QPushButton *>("btnCX")->click();
        title = window->findChild<QChartView *>("DBChart1")->chart()->title();
        window->close();
    }, &opened);
    command->trigger();
    QVERIFY(opened);
    QCOMPARE(title, QString("设备类型/设备数据分析图"));
}

QTEST_MAIN(TestClassifiedStatisticsWindow)
#include "tst_classifiedstatisticswindow.moc"
