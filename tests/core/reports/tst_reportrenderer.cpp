// Laying a template out over its data: where each band goes, page breaks and page numbers,
// groups and their sums, labels across the page, one card per item with the item's accessories
// (over the register itself), pictures, and codes that a decoder reads back.
#include "TestEnv.h"
#include "core/data/SqlStatement.h"
#include "core/reports/ReportBarcode.h"
#include "core/reports/ReportRenderer.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Rows in memory, with every master move it was told of.
class TableData : public ReportDataSet {
public:
    // Holds in-memory rows addressed by field name, as in a real data set, plus a record of master
    // moves for the tests to inspect.
    TableData(QStringList fields, QList<QVariantList> rows)
        : m_fields(std::move(fields)), m_rows(std::move(rows)) {}

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() override { return int(m_rows.size()); }
    // Fields are matched case-insensitively, and the first match wins. An unknown field, a row out
    // of range or a row shorter than the field list each give an invalid QVariant, which is how
    // missing values reach the renderer.
    QVariant value(int row, const QString &field) override {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
                return m_rows.value(row).value(i);
        return {};
    }
    void masterMoved(const QString &master, ReportDataSet &, int row) override {
        // Each notice is recorded as "master:row", for example "frxMain:1". The data set passed in
        // is ignored, and the rows never change with the master.
        moves << QStringLiteral("%1:%2").arg(master).arg(row);
    }

    QStringList moves;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

ReportObject Text(const QString &text, double x = 0, double width = 60,
                  const QString &format = {}) {
    ReportObject object;
    object.text = text;
    object.displayFormat = format;
    object.geometry = QRectF(x, 0, width, 5);
    return object;
}

ReportBand Band(ReportBandKind kind, double height, QList<ReportObject> objects,
                const QString &dataSet = {}) {
    ReportBand band;
    band.kind = kind;
    band.height = height;
    band.dataSet = dataSet;
    band.objects = std::move(objects);
    return band;
}

// A 100 × 100 mm page with 10 mm margins: the body runs from 10 to 90 mm.
ReportTemplate SmallPage(QList<ReportBand> bands) {
    // Only the paper size is set; the margins keep the template's defaults.
    ReportTemplate report;
    report.page.paperSize = {100, 100};
    report.bands = std::move(bands);
    return report;
}

// A page as "top:text" lines, in the order laid out (top in mm from the page's edge).
QStringList Lines(const RenderedPage &page) {
    // Non-text items such as frames and pictures are skipped. The top is printed by QString::arg,
    // so 50.0 appears as "50".
    QStringList lines;
    for (const RenderedItem &item : page.items)
        if (item.kind == RenderedItem::Kind::Text)
            lines << QStringLiteral("%1:%2").arg(item.rect.top()).arg(item.text);
    return lines;
}

QStringList AllTexts(const RenderedReport &report) {
    // Texts from every page are joined, so page breaks do not show in the result.
    QStringList texts;
    for (const RenderedPage &page : report.pages)
        for (const RenderedItem &item : page.items)
            if (item.kind == RenderedItem::Kind::Text)
                texts << item.text;
    return texts;
}

// A fixed clock passed to every render, so [Date] expands to a known string.
const QDateTime kNow(QDate(2026, 3, 4), QTime(8, 30));

} // namespace

class TestReportRenderer : public QObject {
    Q_OBJECT

private slots:
    void bandsRepeatPerPageAndBreakWhereTheyDoNotFit();
    void groupsCloseWithTheirOwnSums();
    void labelsRunAcrossThePage();
    void eachCardOnItsOwnPageWithItsDetails();
    void accessoriesFollowTheirItemInTheRegister();
    void missingDataAndTemplates();
    void picturesFromFieldPaths();
    void codesDecodeToTheirValue_data();
    void codesDecodeToTheirValue();
};

void TestReportRenderer::bandsRepeatPerPageAndBreakWhereTheyDoNotFit() {
    QList<QVariantList> rows;
    for (int i = 1; i <= 10; ++i)
        rows << QVariantList{QStringLiteral("设备%1").arg(i), i};
    // The set is registered as "frxMain" while the data band names "frxmain", and the rows still
    // render, so binding ignores case.
    ReportDataSets data{{QStringLiteral("frxMain"),
                         std::make_shared<TableData>(QStringList{"F_name", "F_value"}, rows)}};
    // The page footer is listed first yet lands at the page's foot, so layout goes by band kind,
    // not by list order.
    const ReportTemplate report = SmallPage({
        Band(ReportBandKind::PageFooter, 10,
             {Text("第 [Page] 页，共 [TotalPages] 页；小计 [Sum(frxMain.F_value)]")}),
        Band(ReportBandKind::ReportTitle, 20, {Text("档案 [Date]")}),
        Band(ReportBandKind::PageHeader, 10, {Text("页眉")}),
        Band(ReportBandKind::ColumnHeader, 10, {Text("名称")}),
        Band(ReportBandKind::MasterData, 10, {Text("[Line]. [frxMain.F_name]")},
             QStringLiteral("frxmain")),
        Band(ReportBandKind::ReportSummary, 10,
             {Text("共 [Count(frxMain)] 台，合计 [Sum(frxMain.F_value)]", 0, 60, "0.00")}),
    });

    // The second option is left empty here; the pictures test passes a folder there for relative
    // image paths.
    const RenderedReport rendered = RenderReport(report, data, {kNow, {}});
    QCOMPARE(rendered.pageSize, QSizeF(100, 100));
    // Page 1 has the 20 mm title at 10, then the header at 30, column header at 40 and rows at 50,
    // 60 and 70. The footer holds 80–90, so a fourth row would not fit. Page 2 has no title, which
    // leaves room for five rows, 30–70. Page 3 has two rows, then the summary at 50, while the
    // footer stays at 80.
    QCOMPARE(rendered.pages.size(), 3);
    QCOMPARE(Lines(rendered.pages[0]),
             QStringList({"10:档案 2026-03-04", "30:页眉", "40:名称", "50:1. 设备1", "60:2. 设备2",
                          "70:3. 设备3", "80:第 1 页，共 3 页；小计 6"}));
    QCOMPARE(Lines(rendered.pages[1]),
             QStringList({"10:页眉", "20:名称", "30:4. 设备4", "40:5. 设备5", "50:6. 设备6",
                          "60:7. 设备7", "70:8. 设备8", "80:第 2 页，共 3 页；小计 30"}));
    QCOMPARE(Lines(rendered.pages[2]),
             QStringList({"10:页眉", "20:名称", "30:9. 设备9", "40:10. 设备10",
                          "50:共 10 台，合计 55.00", "80:第 3 页，共 3 页；小计 19"}));
    // Objects keep their place in the band, from the left margin.
    QCOMPARE(rendered.pages[0].items[0].rect, QRectF(10, 10, 60, 5));
}

void TestReportRenderer::groupsCloseWithTheirOwnSums() {
    // Rows of each department are next to each other, so a group opens whenever the department
    // value changes. [Line] restarts at 1 in each group, and each footer sums only its own rows:
    // 100.5 + 20 = 120.50. "#,##0.00" adds thousands separators, as in 5,000.00.
    const QList<QVariantList> rows = {{"办公室", "桌", 100.5},  {"办公室", "椅", 20},
                                      {"机房", "服务器", 5000}, {"车间", "车床", 8000},
                                      {"车间", "铣床", 6000},   {"车间", "钻床", 1000}};
    ReportDataSets data{
        {QStringLiteral("frxDM"),
         std::make_shared<TableData>(QStringList{"F_useDept", "F_name", "F_OriginValue"}, rows)}};
    ReportBand header = Band(ReportBandKind::GroupHeader, 5, {Text("部门：[frxDM.F_useDept]")});
    header.groupExpression = QStringLiteral("frxDM.F_useDept");
    ReportTemplate report = SmallPage({
        header,
        Band(ReportBandKind::MasterData, 5, {Text("[Line] [frxDM.F_name]")}, "frxDM"),
        Band(ReportBandKind::GroupFooter, 5,
             {Text("[frxDM.F_useDept]小计 [Sum(frxDM.F_OriginValue)] [Count(frxDM)]台", 0, 60,
                   "#,##0.00")}),
        Band(ReportBandKind::ReportSummary, 5,
             {Text("总计 [Sum(frxDM.F_OriginValue)]", 0, 60, "#,##0.00")}),
    });
    // Thirteen 5 mm bands need 65 mm, which fits the 280 mm body of a 300 mm page.
    report.page.paperSize = {100, 300};

    const RenderedReport rendered = RenderReport(report, data, {kNow, {}});
    QCOMPARE(rendered.pages.size(), 1);
    QCOMPARE(AllTexts(rendered),
             QStringList({"部门：办公室", "1 桌", "2 椅", "办公室小计 120.50 2台", "部门：机房",
                          "1 服务器", "机房小计 5,000.00 1台", "部门：车间", "1 车床", "2 铣床",
                          "3 钻床", "车间小计 15,000.00 3台", "总计 20,120.50"}));

    // On a page of eight rows the third group's header would stand alone at the foot: it goes
    // over with its first row.
    report.page.paperSize = {100, 60};
    // The body is now 10–50 mm, room for eight 5 mm bands. The first two groups take seven, 10–40.
    // The third group's header would fit at 45, but its first row would not, so both move to page
    // 2.
    const RenderedReport short_ = RenderReport(report, data, {kNow, {}});
    QCOMPARE(short_.pages.size(), 2);
    QCOMPARE(Lines(short_.pages[0]).last(), QStringLiteral("40:机房小计 5,000.00 1台"));
    QCOMPARE(Lines(short_.pages[1]).first(), QStringLiteral("10:部门：车间"));
}

void TestReportRenderer::labelsRunAcrossThePage() {
    QList<QVariantList> rows;
    for (int i = 1; i <= 7; ++i)
        rows << QVariantList{QStringLiteral("Z%1").arg(i)};
    ReportDataSets data{
        {QStringLiteral("frxMain"), std::make_shared<TableData>(QStringList{"F_code"}, rows)}};
    ReportBand labels =
        Band(ReportBandKind::MasterData, 30, {Text("[frxMain.F_code]", 2, 20)}, "frxMain");
    // Each of the three columns is (80 − 2 × 5) / 3 ≈ 23.33 mm wide. With the object's 2 mm
    // offset, labels start at 10 + 2 = 12, 12 + 28.33 = 40.33 and 68.67.
    labels.columns = 3;
    labels.columnGap = 5;
    const RenderedReport rendered =
        RenderReport(SmallPage({labels, Band(ReportBandKind::ReportSummary, 5, {Text("完")})}),
                     data, {kNow, {}});

    // Three labels of (80 - 2 × 5) / 3 mm across; a third row would pass the page's foot.
    auto places = [](const RenderedPage &page) {
        QStringList places;
        for (const RenderedItem &item : page.items)
            places << QStringLiteral("%1@%2,%3")
                          .arg(item.text)
                          .arg(qRound(item.rect.left() * 100) / 100.0)
                          .arg(item.rect.top());
        return places;
    };
    QCOMPARE(rendered.pages.size(), 2);
    // The 30 mm rows start at 10 and 40. A third row would start at 70 and end at 100, past the
    // body's foot at 90.
    QCOMPARE(places(rendered.pages[0]), QStringList({"Z1@12,10", "Z2@40.33,10", "Z3@68.67,10",
                                                     "Z4@12,40", "Z5@40.33,40", "Z6@68.67,40"}));
    // The summary starts below an unfinished row of labels, not beside it.
    QCOMPARE(places(rendered.pages[1]), QStringList({"Z7@12,10", "完@10,40"}));
}

void TestReportRenderer::eachCardOnItsOwnPageWithItsDetails() {
    auto items = std::make_shared<TableData>(
        QStringList{"F_ID", "F_name"}, QList<QVariantList>{{1, "车床"}, {2, "铣床"}, {3, "钻床"}});
    auto parts =
        std::make_shared<TableData>(QStringList{"F_name"}, QList<QVariantList>{{"卡盘"}, {"刀架"}});
    ReportDataSets data{{QStringLiteral("frxMain"), items}, {QStringLiteral("frxDetail1"), parts}};
    ReportBand card =
        Band(ReportBandKind::MasterData, 20, {Text("卡片：[frxMain.F_name]")}, "frxMain");
    // Every master row starts a new page, so three items make three pages, each with the page
    // header repeated.
    card.startNewPage = true;
    const RenderedReport rendered = RenderReport(
        SmallPage({Band(ReportBandKind::PageHeader, 10, {Text("资产设备档案卡")}), card,
                   Band(ReportBandKind::DetailData, 5,
                        {Text("[Line]) [frxDetail1.F_name] 属 [frxMain.F_name]")}, "frxDetail1")}),
        data, {kNow, {}});

    QCOMPARE(rendered.pages.size(), 3);
    // On each card page the header takes 10–20 mm and the 20 mm card takes 20–40 mm. The 5 mm
    // detail rows follow at 40 and 45, with [Line] counting from 1 and [frxMain.F_name] still
    // resolving to the card's item.
    QCOMPARE(Lines(rendered.pages[1]), QStringList({"10:资产设备档案卡", "20:卡片：铣床",
                                                    "40:1) 卡盘 属 铣床", "45:2) 刀架 属 铣床"}));
    // Every set but the master is told of every move before the row's bands are laid out.
    QCOMPARE(parts->moves, QStringList({"frxMain:0", "frxMain:1", "frxMain:2"}));
    // The master set itself is never notified of its own moves.
    QVERIFY(items->moves.isEmpty());
}

void TestReportRenderer::accessoriesFollowTheirItemInTheRegister() {
    TestEnv env;
    // Uses a real database. Items go into Sets, and accessories into t_setREC, linked by F_mainID
    // to an item's F_id.
    QVERIFY(InsertItem(env.dm(), {{"F_code", "A-1"}, {"F_name", "车床"}}));
    QVERIFY(InsertItem(env.dm(), {{"F_code", "A-2"}, {"F_name", "铣床"}}));
    QVERIFY(InsertItem(env.dm(), {{"F_code", "A-3"}, {"F_name", "刨床"}}));
    const auto ids = TableRecords(env.dm(), "Sets");
    QCOMPARE(ids.size(), 3);
    const qint64 first = ids[0].value("f_id").toLongLong();
    const qint64 second = ids[1].value("f_id").toLongLong();
    // Two accessories belong to the first item and one to the second. The third item gets none and
    // must print no detail lines.
    for (const auto &[owner, name, price] :
         {std::tuple{first, "卡盘", 100.0}, {first, "刀架", 50.5}, {second, "铣刀", 30.0}})
        QVERIFY(
            env.dm().ExecuteSQL({"insert into t_setREC(F_mainID, F_name, F_price) values(?, ?, ?)",
                                 {owner, QString::fromUtf8(name), price}}));

    // The detail query keeps its item id as a ? placeholder. ReportDataFollowing ties it to
    // frxMain's F_ID, so each item lists only its own accessories, as the expected output shows.
    ReportDataSets data{
        {QStringLiteral("frxMain"),
         ReportDataOf(env.dm(), SqlStatement("select * from Sets order by F_code"))},
        {QStringLiteral("frxDetail1"),
         ReportDataFollowing(
             env.dm(), SqlStatement("select * from t_setREC where F_mainID = ? order by F_ID"),
             QStringLiteral("frxMain"), QStringLiteral("F_ID"))},
    };
    ReportTemplate report = SmallPage({
        Band(ReportBandKind::MasterData, 5, {Text("[frxMain.F_code] [frxMain.F_name]")}, "frxMain"),
        Band(ReportBandKind::DetailData, 5, {Text("  [frxDetail1.F_name] [frxDetail1.F_price]")},
             "frxDetail1"),
        Band(ReportBandKind::ReportSummary, 5,
             {Text("附件 [Count(frxDetail1)] 件 [Sum(frxDetail1.F_price)]", 0, 60, "0.00")}),
    });
    report.page.paperSize = {100, 300};
    // The detail prices have no display format and print as 100 and 50.5. The summary counts every
    // accessory shown (3) and formats the sum 100 + 50.5 + 30 as 180.50.
    QCOMPARE(AllTexts(RenderReport(report, data, {kNow, {}})),
             QStringList({"A-1 车床", "  卡盘 100", "  刀架 50.5", "A-2 铣床", "  铣刀 30",
                          "A-3 刨床", "附件 3 件 180.50"}));
}

void TestReportRenderer::missingDataAndTemplates() {
    // A template that could not be read renders as one blank page.
    ReportDataSets none;
    const RenderedReport blank = RenderReport(ReportTemplate(), none, {kNow, {}});
    QCOMPARE(blank.pages.size(), 1);
    QVERIFY(blank.pages[0].items.isEmpty());
    // The blank page takes the default size of 210 × 297 mm.
    QCOMPARE(blank.pageSize, QSizeF(210, 297));

    // A card over a set that is not there previews once, its fields empty; sums over it are 0.
    const ReportTemplate card = SmallPage({
        Band(ReportBandKind::MasterData, 10,
             {Text("编号：[frxMain.F_code]|[frxNone.F_x]|[Sum(frxMain.F_price)]")}, "frxMain"),
        Band(ReportBandKind::DetailData, 10, {Text("附件 [frxDetail1.F_name]")}, "frxDetail1"),
    });
    // The missing master still yields one pass: its field, the unknown frxNone field and the sum
    // expand to "", "" and "0". The detail band over the missing frxDetail1 adds nothing.
    QCOMPARE(AllTexts(RenderReport(card, none, {kNow, {}})), QStringList({"编号：||0"}));

    // A set with no rows shows no rows.
    ReportDataSets empty{
        {QStringLiteral("frxMain"),
         std::make_shared<TableData>(QStringList{"F_code"}, QList<QVariantList>{})}};
    // Unlike a missing set, a present set with no rows prints no master band at all.
    QCOMPARE(AllTexts(RenderReport(card, empty, {kNow, {}})), QStringList());

    // A value Code 128 cannot hold leaves the code's box empty, and a framed box its frame.
    ReportDataSets chinese{
        {QStringLiteral("frxMain"),
         std::make_shared<TableData>(QStringList{"F_code"}, QList<QVariantList>{{"设备"}})}};
    ReportObject code;
    code.kind = ReportObjectKind::Barcode;
    code.text = QStringLiteral("[frxMain.F_code]");
    code.geometry = QRectF(0, 0, 40, 10);
    ReportObject framed = code;
    framed.frame.left = framed.frame.top = framed.frame.right = framed.frame.bottom = true;
    const RenderedReport codes =
        RenderReport(SmallPage({Band(ReportBandKind::MasterData, 10, {code, framed}, "frxMain")}),
                     chinese, {kNow, {}});
    // Only one item remains: the unframed code leaves nothing, and the framed one leaves a
    // rectangle that keeps its frame.
    QCOMPARE(codes.pages[0].items.size(), 1);
    QCOMPARE(codes.pages[0].items[0].kind, RenderedItem::Kind::Rectangle);
    QVERIFY(codes.pages[0].items[0].frame.any());

    // A band taller than the page gets a page of its own rather than no end of pages.
    ReportDataSets two{
        {QStringLiteral("frxMain"),
         std::make_shared<TableData>(QStringList{"F_code"}, QList<QVariantList>{{"A"}, {"B"}})}};
    // The 150 mm band is taller than the 80 mm body. Each row is placed on a fresh page anyway, so
    // two rows give exactly two pages, with B at the top of the second.
    const ReportTemplate tall =
        SmallPage({Band(ReportBandKind::MasterData, 150, {Text("[frxMain.F_code]")}, "frxMain")});
    const RenderedReport tallPages = RenderReport(tall, two, {kNow, {}});
    QCOMPARE(tallPages.pages.size(), 2);
    QCOMPARE(Lines(tallPages.pages[1]), QStringList({"10:B"}));
}

void TestReportRenderer::picturesFromFieldPaths() {
    QTemporaryDir images;
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QVERIFY(photo.save(images.filePath("pump.png")));
    QVERIFY(photo.save(images.filePath("absolute.png")));
    QFile junk(images.filePath("broken.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    // Writes a file whose bytes are not an image, so loading it fails.
    junk.close();

    // The five rows are a relative path, an absolute path, an unreadable file, a missing file and
    // a null value. Only the first two are expected to produce pictures.
    ReportDataSets data{
        {QStringLiteral("frxMain"),
         std::make_shared<TableData>(QStringList{"F_image"},
                                     QList<QVariantList>{{"pump.png"},
                                                         {images.filePath("absolute.png")},
                                                         {"broken.png"},
                                                         {"missing.png"},
                                                         {QVariant()}})}};
    ReportObject picture;
    picture.kind = ReportObjectKind::Picture;
    picture.name = QStringLiteral("Picture1");
    picture.text = QStringLiteral("[frxMain.F_image]");
    picture.geometry = QRectF(5, 1, 30, 15);
    const RenderedReport rendered =
        RenderReport(SmallPage({Band(ReportBandKind::MasterData, 16, {picture}, "frxMain")}), data,
                     {kNow, images.path()});

    QCOMPARE(rendered.pages.size(), 1);
    const QList<RenderedItem> &items = rendered.pages[0].items;
    QCOMPARE(items.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(items[i].kind, RenderedItem::Kind::Image);
        QCOMPARE(items[i].image.size(), QSize(40, 20));
        QCOMPARE(items[i].image.pixelColor(3, 3), QColor(Qt::red));
        // The item keeps the picture's own 40 × 20 pixels. Its rect is the margin plus the
        // object's offset, (10 + 5, 10 + 1), moved down 16 mm per band row.
        QCOMPARE(items[i].rect, QRectF(15, 11 + 16 * i, 30, 15));
        QCOMPARE(items[i].objectName, QStringLiteral("Picture1"));
    }
}

void TestReportRenderer::codesDecodeToTheirValue_data() {
    // The kind is passed as an int and cast back with BarcodeKind(kind), because QTest data
    // columns need registered types.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::newRow("QR") << int(BarcodeKind::QrCode) << QStringLiteral("ZC-2026-000123");
    QTest::newRow("Code 128") << int(BarcodeKind::Code128) << QStringLiteral("ZC-2026-000123");
    QTest::newRow("QR of Chinese text") << int(BarcodeKind::QrCode) << QStringLiteral("设备-车床");
}

void TestReportRenderer::codesDecodeToTheirValue() {
    QFETCH(int, kind);
    QFETCH(QString, value);
    ReportDataSets data{
        {QStringLiteral("frxMain"),
         std::make_shared<TableData>(QStringList{"F_code"}, QList<QVariantList>{{value}})}};
    ReportObject code;
    code.kind = ReportObjectKind::Barcode;
    code.barcodeKind = BarcodeKind(kind);
    code.text = QStringLiteral("[frxMain.F_code]");
    code.geometry = QRectF(0, 0, 30, 30);
    const RenderedReport rendered = RenderReport(
        SmallPage({Band(ReportBandKind::MasterData, 30, {code}, "frxMain")}), data, {kNow, {}});
    // A barcode is rendered as one item carrying an image; an invalid value would have left no
    // item.
    QCOMPARE(rendered.pages[0].items.size(), 1);
    const QImage image = rendered.pages[0].items[0].image;
    QVERIFY(!image.isNull());

    // Decoding needs the external zbarimg tool. Without it, the test stops after checking that an
    // image was produced.
    const QString decoder = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (decoder.isEmpty())
        QSKIP("zbarimg is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    // The default fast transformation turns each pixel into a 4 × 4 block with hard edges, which
    // gives the decoder larger modules.
    QVERIFY(image.scaled(image.size() * 4).save(file));
    QProcess zbar;
    // --raw prints only the decoded data without the symbology name, and -q suppresses the scan
    // summary.
    zbar.start(decoder, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    QVERIFY(zbar.waitForFinished(30000));
    // The output is read as UTF-8, so the Chinese QR value compares correctly. trimmed drops the
    // trailing newline.
    QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), value);
}

QTEST_MAIN(TestReportRenderer)
#include "tst_reportrenderer.moc"
