// The templates that ship in Qr/: every name the report commands load has a file that reads,
// nothing but those files is shipped, every field a template names is a column of the data set
// it reads, every object lies inside its band and the page, and the build puts the files beside
// the program. Each renders over a small register to a PDF whose text shows its title, the
// register's values, its sums and the texts the program fills; the labels' codes decode to the
// items' codes.
#include "PdfReadBack.h"
#include "TestEnv.h"
#include "core/data/SqlStatement.h"
#include "core/reports/ReportData.h"
#include "core/reports/ReportExport.h"
#include "core/reports/ReportRenderer.h"
#include "core/reports/ReportTemplateFile.h"
#include "core/schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString ShippedFolder() { return QStringLiteral(ZORBSETS_REPORT_TEMPLATES_DIR); }

// What the program gives each template: the file it loads, the table whose rows the command
// binds to frxDM (empty: the command binds nothing, so the template must not read frxDM), and
// the objects it fills.
struct Shipped {
    const char *file;
    const char *frxDM;
    QStringList filled;
};

// frxDM of the classified statistics: its result rows, which are no table's.
constexpr const char *kStatistics = "classified statistics";

const QList<Shipped> &Catalogue() {
    static const QStringList period = {QStringLiteral("MemoDate")};
    static const QList<Shipped> catalogue = {
        {"frSetList.fr3", "", {}},
        {"frSetBq.fr3", "", {}},
        {"frSetDeptList.fr3", "Sets", {}},
        {"frSetTypeList.fr3", "Sets", {}},
        {"frSetCard.fr3", "", {}},
        {"frSetWXcard.fr3", "", {}},
        {"frSetDBcard.fr3", "", {}},
        {"frSetYScard.fr3", "", {}},
        {"frSetRKcard.fr3", "", {}},
        {"frWXrecGL.fr3", "t_wxREC", period},
        {"frDBrecGL.fr3", "t_dbREC", period},
        {"frYSrecGL.fr3", "t_ysREC", period},
        {"frSetWXcard1.fr3", "t_wxREC", {}},
        {"frSetDBcard1.fr3", "", {}},
        {"frSetYScard1.fr3", "", {}},
        {"frWXdetailTj.fr3", "t_wxREC", period},
        {"frDBdetailTj.fr3", "t_dbREC", period},
        {"frYSdetailTj.fr3", "t_ysREC", period},
        {"frStatFx.fr3", kStatistics, {QStringLiteral("Memo1"), QStringLiteral("Memo2")}},
    };
    return catalogue;
}

QStringList ColumnsOf(const QString &table) {
    QStringList names;
    if (const Schema::Table *found = Schema::findTable(table))
        for (const Schema::Column &column : found->columns)
            names << QString::fromLatin1(column.name);
    return names;
}

// The fields each named data set offers, for one template (frxDM is what its command binds).
QHash<QString, QStringList> FieldsOffered(const Shipped &shipped) {
    QHash<QString, QStringList> fields = {
        {QStringLiteral("frxMain"), ColumnsOf(QStringLiteral("Sets"))},
        {QStringLiteral("frxDetail1"), ColumnsOf(QStringLiteral("t_setREC"))},
        {QStringLiteral("frxDetail2"), ColumnsOf(QStringLiteral("t_imageREC"))},
        {QStringLiteral("frxDetail3"), ColumnsOf(QStringLiteral("t_fileREC"))},
        {QStringLiteral("frxDetail4"), ColumnsOf(QStringLiteral("t_wxREC"))},
        {QStringLiteral("frxDetail5"), ColumnsOf(QStringLiteral("t_dbREC"))},
        {QStringLiteral("frxDetail6"), ColumnsOf(QStringLiteral("t_ysREC"))},
    };
    const QString dm = QString::fromLatin1(shipped.frxDM);
    if (dm == QLatin1String(kStatistics))
        fields.insert(QStringLiteral("frxDM"),
                      {QStringLiteral("F_name"), QStringLiteral("F_num"),
                       QStringLiteral("F_OriginValue"), QStringLiteral("F_SZ1"),
                       QStringLiteral("F_totalPrice")});
    else if (!dm.isEmpty())
        fields.insert(QStringLiteral("frxDM"), ColumnsOf(dm));
    return fields;
}

// Every "set.field" an object or a group names, and every set a Count names (with no field).
QList<QPair<QString, QString>> References(const ReportTemplate &report) {
    static const QRegularExpression field(QStringLiteral(R"((\w+)\.(\w+))"));
    static const QRegularExpression count(QStringLiteral(R"(Count\((\w+)\))"));
    QStringList texts;
    for (const ReportBand &band : report.bands) {
        texts << band.groupExpression;
        for (const ReportObject &object : band.objects)
            texts << object.text;
    }
    QList<QPair<QString, QString>> found;
    for (const QString &text : texts) {
        for (const auto &match : field.globalMatch(text))
            found << qMakePair(match.captured(1), match.captured(2));
        for (const auto &match : count.globalMatch(text))
            found << qMakePair(match.captured(1), QString());
    }
    return found;
}

ReportTemplate Load(const QString &file) {
    const ReportTemplateRead read = ReportTemplateFile::read(QDir(ShippedFolder()).filePath(file));
    if (!read.ok() || read.missing)
        qWarning("%s: %s", qPrintable(file), read.missing ? "missing" : qPrintable(read.error));
    return read.report;
}

// A register of three items in two departments, one with an accessory, two repairs, a transfer
// and an acceptance: enough for every template to show a value, a sum and a group.
bool FillRegister(Database &dm) {
    const QList<ColumnValues> items = {
        {{"F_code", "SB-0001"}, {"F_name", "数控车床"}, {"F_type", "生产设备/机床"},
         {"F_spec", "CK6140"}, {"F_useDept", "机加工车间"}, {"F_useStatus", "在用"},
         {"F_beginDate", "2024-03-01"}, {"F_OriginValue", 125000.5}, {"F_totalprice", 125000.5},
         {"F_useEmp", "张三"}, {"F_Address", "一号厂房"}, {"F_amount", 1}, {"F_unit", "台"}},
        {{"F_code", "SB-0002"}, {"F_name", "激光打印机"}, {"F_type", "办公设备/打印机"},
         {"F_spec", "LJ-2400"}, {"F_useDept", "财务部"}, {"F_useStatus", "在用"},
         {"F_beginDate", "2024-05-10"}, {"F_OriginValue", 3200.25}, {"F_totalprice", 3200.25},
         {"F_useEmp", "李四"}, {"F_amount", 1}, {"F_unit", "台"}},
        {{"F_code", "SB-0003"}, {"F_name", "台式电脑"}, {"F_type", "办公设备/电脑"},
         {"F_spec", "i5/16G"}, {"F_useDept", "财务部"}, {"F_useStatus", "维修"},
         {"F_beginDate", "2024-06-20"}, {"F_OriginValue", 5800}, {"F_totalprice", 5800},
         {"F_useEmp", "王五"}, {"F_amount", 1}, {"F_unit", "台"}},
    };
    for (const ColumnValues &item : items)
        if (!InsertItem(dm, item))
            return false;
    const QList<SqlStatement> rows = {
        {"insert into t_setREC (F_mainID, F_code, F_name, F_spec, F_unit, F_amount, F_price, "
         "F_totalprice) select F_ID, 'PJ-01', '主轴电机', '7.5kW', '台', 1, 8600, 8600 from Sets "
         "where F_code = 'SB-0001'"},
        {"insert into t_wxREC (F_mainID, F_SETcode, F_SETname, F_WXdate, F_WXtype, F_WXfactory, "
         "F_memo1, F_memo2, F_XFdate, F_WXprice, F_STemp, F_PZemp, F_WXstatus) values "
         "(1, 'SB-0001', '数控车床', '2024-07-02', '大修', '精工机械维修部', '主轴异响', "
         "'更换主轴轴承', '2024-07-05', 1500, '张三', '赵六', '已修复')"},
        {"insert into t_wxREC (F_mainID, F_SETcode, F_SETname, F_WXdate, F_WXtype, F_WXfactory, "
         "F_memo1, F_memo2, F_XFdate, F_WXprice, F_STemp, F_PZemp, F_WXstatus) values "
         "(3, 'SB-0003', '台式电脑', '2024-08-11', '小修', '本厂信息科', '无法开机', "
         "'更换电源', '2024-08-12', 350.5, '王五', '赵六', '已修复')"},
        {"insert into t_dbREC (F_mainID, F_SETcode, F_SETname, F_DBdate, F_memo1, F_OldDept, "
         "F_OldAddress, F_OldEmp, F_NewDept, F_NewAddress, F_NewEmp, F_PZemp, F_Memo2) values "
         "(2, 'SB-0002', '激光打印机', '2024-09-01', '部门合并', '行政部', '二楼', '钱七', "
         "'财务部', '三楼', '李四', '赵六', '随机附带硒鼓')"},
        {"insert into t_ysREC (F_mainID, F_SETcode, F_SETname, F_YSdate, F_OldStatus, "
         "F_NewStatus, F_YSemp, F_memo1) values (1, 'SB-0001', '数控车床', '2024-03-01', "
         "'待验收', '合格', '孙八', '试车运行正常')"},
    };
    return dm.ExecuteAll(rows);
}

// Every named set the program offers, frxDM bound to `frxDM` when the command binds it.
ReportDataSets DataSetsOver(Database &dm, const QString &frxDM) {
    const auto following = [&dm](const char *table) {
        return ReportDataFollowing(
            dm, SqlStatement(QStringLiteral("select * from %1 where F_mainID = ? order by F_ID")
                                 .arg(QLatin1String(table))),
            QStringLiteral("frxMain"), QStringLiteral("F_ID"));
    };
    ReportDataSets sets = {
        {QStringLiteral("frxMain"), ReportDataOf(dm, SqlStatement("select * from Sets order by F_code"))},
        {QStringLiteral("frxDetail1"), following("t_setREC")},
        {QStringLiteral("frxDetail2"), following("t_imageREC")},
        {QStringLiteral("frxDetail3"), following("t_fileREC")},
        {QStringLiteral("frxDetail4"), ReportDataOf(dm, SqlStatement("select * from t_wxREC"))},
        {QStringLiteral("frxDetail5"), ReportDataOf(dm, SqlStatement("select * from t_dbREC"))},
        {QStringLiteral("frxDetail6"), ReportDataOf(dm, SqlStatement("select * from t_ysREC"))},
    };
    if (!frxDM.isEmpty())
        sets.insert(QStringLiteral("frxDM"), ReportDataOf(dm, SqlStatement(frxDM)));
    return sets;
}

// A text as read back from a PDF, to be compared: without white space, so a value found does
// not depend on where the reader broke lines or put spaces between cells; full-width signs
// folded (NFKC); and the radicals the CJK fonts draw alike with "门" and "车" turned back, as
// PdfPageTexts does for "页".
QString Comparable(const QString &text) {
    return text.normalized(QString::NormalizationForm_KC)
        .replace(QChar(0x2ED4), QChar(0x95E8))
        .replace(QChar(0x2ECB), QChar(0x8F66))
        .remove(QRegularExpression(QStringLiteral(R"(\s)")));
}

// The period text the event windows put into MemoDate.
const QString kPeriod = QStringLiteral("统计日期：自 2024年01月01日 至 2024年12月31日");

} // namespace

class ShippedTemplatesTest : public QObject {
    Q_OBJECT

private slots:
    void eachCatalogueNameHasAFileThatReads_data();
    void eachCatalogueNameHasAFileThatReads();
    void nothingButTheCatalogueIsShipped();
    void copiedBesideTheProgram();

    void namesOnlyFieldsItsDataSetsOffer_data();
    void namesOnlyFieldsItsDataSetsOffer();
    void objectsLieInsideTheirBandsAndBandsFitAPage_data();
    void objectsLieInsideTheirBandsAndBandsFitAPage();

    void rendersTheRegisterToPdf_data();
    void rendersTheRegisterToPdf();
    void labelCodesDecodeToTheItemCodes();
};

void AddCatalogueRows() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < Catalogue().size(); ++i)
        QTest::newRow(Catalogue()[i].file) << i;
}

void ShippedTemplatesTest::eachCatalogueNameHasAFileThatReads_data() { AddCatalogueRows(); }

void ShippedTemplatesTest::eachCatalogueNameHasAFileThatReads() {
    QFETCH(int, index);
    const Shipped &shipped = Catalogue()[index];
    const ReportTemplateRead read =
        ReportTemplateFile::read(QDir(ShippedFolder()).filePath(QLatin1String(shipped.file)));
    QVERIFY2(!read.missing, "no file under the name the command loads");
    QVERIFY2(read.ok(), qPrintable(read.error));
    QVERIFY(!read.report.title.isEmpty());
    QCOMPARE(read.report.page.paperSize, QSizeF(210, 297));
    QCOMPARE(read.report.page.margins, QMarginsF(10, 10, 10, 10));

    // The objects the program fills are found by their names, and text is what they hold.
    for (const QString &name : shipped.filled) {
        const ReportObject *object = read.report.findObject(name);
        QVERIFY2(object, qPrintable(name));
        QCOMPARE(object->kind, ReportObjectKind::Text);
    }
}

void ShippedTemplatesTest::nothingButTheCatalogueIsShipped() {
    QStringList expected;
    for (const Shipped &shipped : Catalogue())
        expected << QString::fromLatin1(shipped.file);
    QStringList shipped = QDir(ShippedFolder()).entryList(QDir::Files, QDir::Name);
    expected.sort();
    QCOMPARE(shipped, expected);
}

void ShippedTemplatesTest::copiedBesideTheProgram() {
    const QString program = qEnvironmentVariable("ZORBSETS_EXECUTABLE");
    if (program.isEmpty())
        QSKIP("run under CTest, which names the program");
    const QDir besideProgram(QFileInfo(program).dir().filePath(QStringLiteral("Qr")));
    for (const Shipped &shipped : Catalogue()) {
        QFile copy(besideProgram.filePath(QLatin1String(shipped.file)));
        QFile source(QDir(ShippedFolder()).filePath(QLatin1String(shipped.file)));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY2(copy.readAll() == source.readAll(), qPrintable(copy.fileName()));
    }
}

void ShippedTemplatesTest::namesOnlyFieldsItsDataSetsOffer_data() { AddCatalogueRows(); }

// A misspelt field prints as an empty cell and a set no command binds as an empty report;
// neither is an error the engine could report, so they are caught here.
void ShippedTemplatesTest::namesOnlyFieldsItsDataSetsOffer() {
    QFETCH(int, index);
    const Shipped &shipped = Catalogue()[index];
    const ReportTemplate report = Load(QLatin1String(shipped.file));
    const QHash<QString, QStringList> offered = FieldsOffered(shipped);

    QSet<QString> runOver;
    for (const ReportBand &band : report.bands)
        if (!band.dataSet.isEmpty())
            runOver << band.dataSet;
    QVERIFY2(!runOver.isEmpty(), "no band runs over a data set");
    for (const QString &set : runOver)
        QVERIFY2(offered.contains(set), qPrintable(set + QStringLiteral(" is not bound")));

    const auto references = References(report);
    QVERIFY(!references.isEmpty());
    for (const auto &[set, field] : references) {
        const QString where = set + QLatin1Char('.') + field;
        QVERIFY2(runOver.contains(set), qPrintable(where + QStringLiteral(": no band runs over it")));
        if (!field.isEmpty())
            QVERIFY2(offered.value(set).contains(field, Qt::CaseInsensitive), qPrintable(where));
    }
}

void ShippedTemplatesTest::objectsLieInsideTheirBandsAndBandsFitAPage_data() { AddCatalogueRows(); }

void ShippedTemplatesTest::objectsLieInsideTheirBandsAndBandsFitAPage() {
    QFETCH(int, index);
    const ReportTemplate report = Load(QLatin1String(Catalogue()[index].file));
    const QSizeF page = report.page.pageSize();
    const QMarginsF &margins = report.page.margins;
    const double printableWidth = page.width() - margins.left() - margins.right();
    const double printableHeight = page.height() - margins.top() - margins.bottom();
    constexpr double slack = 0.01;

    double everyPage = 0; // what stands on every page besides the rows
    double tallestRow = 0;
    for (const ReportBand &band : report.bands) {
        const int columns = qMax(1, band.columns);
        const double width = (printableWidth - band.columnGap * (columns - 1)) / columns;
        for (const ReportObject &object : band.objects) {
            const QRectF box = object.geometry.normalized();
            const QString where = QStringLiteral("object %1 \"%2\" in band %3 at %4,%5")
                                      .arg(int(object.kind))
                                      .arg(object.text, band.name)
                                      .arg(box.x())
                                      .arg(box.y());
            QVERIFY2(box.left() >= -slack && box.top() >= -slack, qPrintable(where));
            QVERIFY2(box.right() <= width + slack, qPrintable(where + QStringLiteral(": too wide")));
            QVERIFY2(box.bottom() <= band.height + slack,
                     qPrintable(where + QStringLiteral(": below its band")));
        }
        switch (band.kind) {
        case ReportBandKind::ReportTitle:
        case ReportBandKind::PageHeader:
        case ReportBandKind::ColumnHeader:
        case ReportBandKind::PageFooter:
            everyPage += band.height;
            break;
        default:
            tallestRow = qMax(tallestRow, band.height);
        }
    }
    // A band taller than what the page leaves would spill over every page it starts.
    QVERIFY2(everyPage + tallestRow <= printableHeight + slack,
             qPrintable(QStringLiteral("%1 mm on a page of %2 mm")
                            .arg(everyPage + tallestRow)
                            .arg(printableHeight)));
}

void ShippedTemplatesTest::rendersTheRegisterToPdf_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("frxDM");        // what the command binds; empty: nothing
    QTest::addColumn<QStringList>("filled");   // "object=text" the program writes
    QTest::addColumn<QStringList>("expected"); // in the PDF's text, white space aside
    QTest::addColumn<int>("pages");

    const QString items = QStringLiteral("select * from Sets ");
    const QString repairs = QStringLiteral("select * from t_wxREC order by F_ID");
    const QString transfers = QStringLiteral("select * from t_dbREC order by F_ID");
    const QString acceptances = QStringLiteral("select * from t_ysREC order by F_ID");
    const QStringList period = {QStringLiteral("MemoDate=") + kPeriod};
    const auto row = [](const char *file) -> QTestData & {
        return QTest::newRow(file) << QString::fromLatin1(file);
    };

    // The whole register: three items worth 134,000.75, two in 财务部 worth 9,000.25.
    row("frSetList.fr3") << QString() << QStringList()
                          << QStringList{"设备档案列表", "激光打印机", "财务部", "2024-05-10",
                                         "合计共3项", "134,000.75"} << 1;
    row("frSetBq.fr3") << QString() << QStringList()
                        << QStringList{"设备标签", "名称：激光打印机", "类型：办公设备/电脑",
                                       "部门：机加工车间"} << 1;
    row("frSetDeptList.fr3") << items + QStringLiteral("order by F_useDept") << QStringList()
                              << QStringList{"设备部门统计表", "使用部门：财务部",
                                             "小计共2项", "9,000.25", "总计共3项", "134,000.75"} << 1;
    row("frSetTypeList.fr3") << items + QStringLiteral("order by F_type") << QStringList()
                              << QStringList{"设备分类统计表", "设备类型：生产设备/机床",
                                             "小计共1项", "125,000.50", "总计共3项", "134,000.75"} << 1;
    // One page for each item; the card lists the item's accessories.
    row("frSetCard.fr3") << QString() << QStringList()
                          << QStringList{"资产设备档案卡", "一号厂房", "主轴电机",
                                         "8,600.00"} << 3;
    row("frSetWXcard.fr3") << QString() << QStringList()
                            << QStringList{"设备维修单", "台式电脑", "5,800.00", "申请人："} << 3;
    row("frSetDBcard.fr3") << QString() << QStringList()
                            << QStringList{"设备调拨单", "激光打印机", "调入部门"} << 3;
    row("frSetYScard.fr3") << QString() << QStringList()
                            << QStringList{"设备验收单", "数控车床", "验收结论"} << 3;
    row("frSetRKcard.fr3") << QString() << QStringList()
                            << QStringList{"设备入库单", "台式电脑", "合计共3项", "134,000.75",
                                           "保管员："} << 1;
    // The event lists: two repairs of 1,500.00 and 350.50, one transfer, one acceptance.
    row("frWXrecGL.fr3") << repairs << period
                          << QStringList{"设备维修记录列表", kPeriod, "精工机械维修部",
                                         "合计共2项", "1,850.50"} << 1;
    row("frDBrecGL.fr3") << transfers << period
                          << QStringList{"设备调拨记录列表", kPeriod, "部门合并", "合计共1项"} << 1;
    row("frYSrecGL.fr3") << acceptances << period
                          << QStringList{"设备验收记录列表", kPeriod, "试车运行正常", "合计共1项"}
                          << 1;
    row("frSetWXcard1.fr3") << repairs << QStringList()
                             << QStringList{"设备维修派工单", "更换主轴轴承", "350.50", "赵六"} << 2;
    row("frSetDBcard1.fr3") << QString() << QStringList()
                             << QStringList{"设备调拨派工单", "部门合并", "随机附带硒鼓"} << 1;
    row("frSetYScard1.fr3") << QString() << QStringList()
                             << QStringList{"设备验收派工单", "孙八", "合格"} << 1;
    row("frWXdetailTj.fr3") << repairs << period
                             << QStringList{"设备维修明细统计表", kPeriod, "更换电源", "合计共2项",
                                            "1,850.50"} << 1;
    row("frDBdetailTj.fr3") << transfers << period
                             << QStringList{"设备调拨明细统计表", kPeriod, "三楼", "合计共1项"} << 1;
    row("frYSdetailTj.fr3") << acceptances << period
                             << QStringList{"设备验收明细统计表", kPeriod, "待验收", "合计共1项"} << 1;
    row("frStatFx.fr3")
        << QStringLiteral("select F_useDept as F_name, count(*) as F_num, "
                          "sum(F_OriginValue) as F_OriginValue, sum(F_SZ1) as F_SZ1, "
                          "sum(F_totalprice) as F_totalPrice from Sets group by F_useDept")
        << QStringList{"Memo1=使用部门/设备数据分析图", "Memo2=使用部门"}
        << QStringList{"使用部门/设备数据分析图", "使用部门", "财务部", "9,000.25",
                       "134,000.75"} << 1;
}

void ShippedTemplatesTest::rendersTheRegisterToPdf() {
    QFETCH(QString, file);
    QFETCH(QString, frxDM);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, expected);
    QFETCH(int, pages);

    TestEnv env;
    QVERIFY(FillRegister(env.dm()));
    ReportTemplate report = Load(file);
    for (const QString &fill : filled) {
        const qsizetype equals = fill.indexOf(u'=');
        ReportObject *object = report.findObject(fill.left(equals));
        QVERIFY(object);
        object->text = fill.mid(equals + 1);
    }
    ReportDataSets data = DataSetsOver(env.dm(), frxDM);
    const RenderedReport rendered = RenderReport(report, data);
    QCOMPARE(rendered.pages.size(), pages);

    const QString pdf = env.path(QStringLiteral("report.pdf"));
    const ReportExportResult written = ExportReport(rendered, ReportFormat::Pdf, pdf);
    QVERIFY2(written.written, qPrintable(written.error));
    QCOMPARE(PdfInfo(pdf, QStringLiteral("Pages")), QString::number(pages));
    // White space aside, so a value found does not depend on where the reader broke lines or
    // put spaces between cells.
    const QString text = Comparable(PdfPageTexts(pdf).join(QString()));
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    expected << QStringLiteral("第%1页/共%1页").arg(pages);
    for (const QString &value : std::as_const(expected))
        QVERIFY2(text.contains(Comparable(value)),
                 qPrintable(value + QStringLiteral(" not in ") + text));
}

// Every item's code, as a QR code and as a Code 128 barcode, read back off the printed page
// (the PDF as a printer driver would raster it).
void ShippedTemplatesTest::labelCodesDecodeToTheItemCodes() {
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg is not installed");
    TestEnv env;
    QVERIFY(FillRegister(env.dm()));
    ReportDataSets data = DataSetsOver(env.dm(), {});
    const RenderedReport rendered = RenderReport(Load(QStringLiteral("frSetBq.fr3")), data);
    const QString pdf = env.path(QStringLiteral("labels.pdf"));
    QVERIFY(ExportReport(rendered, ReportFormat::Pdf, pdf).written);

    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                              pdf, env.path(QStringLiteral("labels"))});
    QVERIFY(raster.waitForFinished(60000) && raster.exitCode() == 0);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), env.path(QStringLiteral("labels.png"))});
    QVERIFY(zbar.waitForFinished(60000));
    QStringList decoded =
        QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    decoded.sort();
    QCOMPARE(decoded, QStringList({"CODE-128:SB-0001", "CODE-128:SB-0002", "CODE-128:SB-0003",
                                   "QR-Code:SB-0001", "QR-Code:SB-0002", "QR-Code:SB-0003"}));
}

QTEST_MAIN(ShippedTemplatesTest)
#include "tst_shippedtemplates.moc"
