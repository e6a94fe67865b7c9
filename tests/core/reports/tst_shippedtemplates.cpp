// The templates that ship in Qr/: every name the report commands load has a file that reads,
// nothing but those files is shipped, every field a template names is a column of the data set
// it reads, every object lies inside its band and the page, and the build puts the files beside
// the program.
#include "core/reports/ReportTemplateFile.h"
#include "core/schema/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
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

QTEST_GUILESS_MAIN(ShippedTemplatesTest)
#include "tst_shippedtemplates.moc"
