// Template files: every field of a template survives a save and a load; a missing file reads as
// the designer's empty page; a malformed one is refused with its name and line; a failed save
// leaves the old file whole.
#include "core/reports/ReportTemplateFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A template in which every field of every structure differs from its default somewhere, every
// band kind and object kind occurs, and texts hold what XML must escape.
ReportTemplate EveryFieldTemplate() {
    ReportTemplate report;
    // The title mixes non-Latin text with a quote, an ampersand and angle brackets, which the
    // writer has to escape and the reader has to turn back.
    report.title = QStringLiteral("设备档案列表 \"A&B\" <1>");
    // The paper height is fractional and each margin differs, with one of them zero, so a swapped
    // side or a rounded value fails the comparison.
    report.page.paperSize = {148, 210.5};
    report.page.landscape = true;
    report.page.margins = {5, 7.25, 12, 0};

    const QList<ReportBandKind> kinds = {
        ReportBandKind::ReportTitle, ReportBandKind::PageHeader,    ReportBandKind::ColumnHeader,
        ReportBandKind::GroupHeader, ReportBandKind::MasterData,    ReportBandKind::DetailData,
        ReportBandKind::GroupFooter, ReportBandKind::ReportSummary, ReportBandKind::PageFooter};
    // Each band's name and height are derived from its kind, so every band differs from the
    // others. A kind whose value is 2 gives "Band2" with height 9.5, which catches a reader that
    // reorders bands or drops the fraction.
    for (ReportBandKind kind : kinds) {
        ReportBand band;
        band.kind = kind;
        band.name = QStringLiteral("Band%1").arg(int(kind));
        band.height = 7.5 + int(kind);
        report.bands << band;
    }
    // Index 4 is MasterData in the list above. Nothing is appended to bands after this point, so
    // the reference stays valid.
    ReportBand &master = report.bands[4];
    master.dataSet = QStringLiteral("frxMain");
    master.startNewPage = true;
    master.columns = 3;
    master.columnGap = 2.5;
    // Index 3 is GroupHeader.
    report.bands[3].groupExpression = QStringLiteral("frxDM.F_useDept");

    ReportObject text;
    text.name = QStringLiteral("MemoDate");
    text.geometry = QRectF(1.5, 2.25, 60, 8.1);
    // Newline and tab are included because an XML attribute value loses them unless they are
    // written as character references. The other signs are the ones markup must escape.
    text.text = QStringLiteral("合计：[Sum(frxDM.F_OriginValue)]\n第二行\t'引号' \"双\" & <>");
    text.displayFormat = QStringLiteral("#,##0.00");
    text.font = {QStringLiteral("宋体"), 12.5, true, true, true};
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.wordWrap = false;
    text.textColor = QColor(10, 20, 30);
    // A half-transparent fill checks that alpha survives, not just the RGB channels.
    text.fillColor = QColor(200, 210, 220, 128);
    // The frame has mixed sides, a fractional width and a colour, so every frame field is
    // exercised.
    text.frame = {true, false, true, true, 0.5, QColor(Qt::red)};
    master.objects << text;

    ReportObject line;
    line.kind = ReportObjectKind::Line;
    // A zero-height geometry must come back as zero rather than being dropped or normalised.
    line.geometry = QRectF(0, 5, 190, 0);
    line.lineWidth = 0.75;
    report.bands[1].objects << line;

    ReportObject box;
    box.kind = ReportObjectKind::Rectangle;
    box.geometry = QRectF(0, 0, 30, 20);
    box.alignment = Qt::AlignJustify | Qt::AlignTop;
    box.fillColor = Qt::yellow;
    report.bands[6].objects << box;

    ReportObject picture;
    picture.kind = ReportObjectKind::Picture;
    picture.geometry = QRectF(100, 0, 40, 30);
    picture.text = QStringLiteral("[frxDetail2.F_path]");
    picture.keepAspectRatio = false;
    master.objects << picture;

    ReportObject qr;
    qr.kind = ReportObjectKind::Barcode;
    qr.geometry = QRectF(150, 0, 20, 20);
    qr.text = QStringLiteral("[frxMain.F_code]");
    qr.barcodeKind = BarcodeKind::QrCode;
    qr.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    master.objects << qr;

    // The copy keeps the QR object's geometry and alignment and changes only the kind and the
    // text. A 5000-character text checks that long attribute values are not cut off.
    ReportObject code128 = qr;
    code128.barcodeKind = BarcodeKind::Code128;
    code128.text = QString(5000, QChar(u'码'));
    report.bands[5].objects << code128;
    return report;
}

QByteArray Template(const char *body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies rows to the slot of the
// same name.
class TestReportTemplateFile : public QObject {
    Q_OBJECT

private slots:
    void everyFieldSurvivesSaveAndLoad();
    void missingFileIsTheDesignersEmptyPage();
    void malformedFileIsRefusedWithItsNameAndLine_data();
    void malformedFileIsRefusedWithItsNameAndLine();
    void unknownElementsAndAttributesAreSkipped();
    void failedSaveLeavesTheOldFileWhole();
    void saveIntoAMissingFolderSaysWhy();
};

void TestReportTemplateFile::everyFieldSurvivesSaveAndLoad() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frSetList.fr3"));
    const ReportTemplate original = EveryFieldTemplate();
    QString error;
    QVERIFY2(ReportTemplateFile::write(path, original, &error), qPrintable(error));

    const ReportTemplateRead read = ReportTemplateFile::read(path);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QVERIFY(!read.missing);
    QCOMPARE(read.report.bands.size(), original.bands.size());
    // Bands are compared one at a time before the whole template, so a failure reports the first
    // band that differs.
    for (int i = 0; i < original.bands.size(); ++i)
        QCOMPARE(read.report.bands[i], original.bands[i]);
    QCOMPARE(read.report, original);

    // Saving what was read writes the same bytes: nothing drifts from one save to the next.
    const QString again = dir.filePath(QStringLiteral("again.fr3"));
    // Saving what was read and comparing the bytes needs a writer whose output depends only on the
    // template, such as a fixed attribute order.
    QVERIFY(ReportTemplateFile::write(again, read.report, &error));
    QFile first(path), second(again);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), first.readAll());
}

void TestReportTemplateFile::missingFileIsTheDesignersEmptyPage() {
    QTemporaryDir dir;
    const ReportTemplateRead read =
        ReportTemplateFile::read(dir.filePath(QStringLiteral("none.fr3")));
    // A missing file is not an error: ok() holds and missing is set, so callers can open an empty
    // page instead.
    QVERIFY(read.ok());
    QVERIFY(read.missing);
    QVERIFY(read.report.bands.isEmpty());
    // The empty page is 210 by 297 mm with 10 mm margins on every side.
    QCOMPARE(read.report.page.pageSize(), QSizeF(210, 297));
    QCOMPARE(read.report.page.margins, QMarginsF(10, 10, 10, 10));

    // An object read without a font has the designer's default font.
    const ReportTemplateRead bare = ReportTemplateFile::fromXml(
        Template("<report><band kind=\"masterData\"><text text=\"x\"/></band></report>"),
        QStringLiteral("bare.fr3"));
    QVERIFY2(bare.ok(), qPrintable(bare.error));
    QCOMPARE(bare.report.bands.at(0).objects.at(0).font.family, QStringLiteral("Arial"));
    QCOMPARE(bare.report.bands.at(0).objects.at(0).font.pointSize, 10.0);
}

// Each row holds the file bytes, the line the error must name and a text the message must contain.
// An empty reason accepts any message.
void TestReportTemplateFile::malformedFileIsRefusedWithItsNameAndLine_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    // Line 1 is the XML declaration.

    QTest::newRow("unclosed element")
        << Template("<report>\n<band kind=\"masterData\">\n</report>\n") << 4 << QString();
    QTest::newRow("not a number")
        << Template("<report>\n<page/>\n<band kind=\"pageHeader\" height=\"ten\"/>\n</report>") << 4
        << QStringLiteral("ten");
    QTest::newRow("unknown band kind") << Template("<report>\n\n<band kind=\"sideBar\"/></report>")
                                       << 4 << QStringLiteral("sideBar");
    QTest::newRow("band without kind")
        << Template("<report>\n<band height=\"5\"/></report>") << 3 << QStringLiteral("kind");
    QTest::newRow("bad flag")
        << Template("<report>\n<band kind=\"masterData\" startNewPage=\"yes\"/></report>") << 3
        << QStringLiteral("yes");
    QTest::newRow("bad colour")
        << Template(
               "<report><band kind=\"masterData\">\n<text color=\"purplish\"/></band></report>")
        << 3 << QStringLiteral("purplish");
    QTest::newRow("zero columns")
        << Template("<report><band kind=\"masterData\"\n columns=\"0\"/></report>") << 3
        << QStringLiteral("columns");
    QTest::newRow("zero paper width")
        << Template("<report><page width=\"0\"/></report>") << 2 << QStringLiteral("width");
    // A well-formed document with another root is still refused, and its message names the report
    // element it expected.
    QTest::newRow("another document")
        << Template("<html><body/></html>") << 2 << QStringLiteral("report");
    QTest::newRow("empty file") << QByteArray() << 1 << QString();
}

void TestReportTemplateFile::malformedFileIsRefusedWithItsNameAndLine() {
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frSetCard.fr3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const ReportTemplateRead read = ReportTemplateFile::read(path);
    QVERIFY(!read.ok());
    QVERIFY(!read.missing);
    // The message starts with the native-separator path and the line number. On failure, no partly
    // read bands are returned.
    QVERIFY2(read.error.startsWith(QStringLiteral("报表模板“%1”第 %2 行有错误：")
                                       .arg(QDir::toNativeSeparators(path))
                                       .arg(line)),
             qPrintable(read.error));
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    QVERIFY(read.report.bands.isEmpty());
}

void TestReportTemplateFile::unknownElementsAndAttributesAreSkipped() {
    // Elements, attributes and children the reader does not know are passed over. Only the known
    // fields come through, such as the font size inside a font that also has an unknown weight.
    const ReportTemplateRead read = ReportTemplateFile::fromXml(Template(R"(
<report version="7" title="T" author="later">
  <script language="x">begin end.</script>
  <page width="100" height="50" gutter="3"/>
  <band kind="pageFooter" height="6" shade="grey">
    <chart series="2"><point/></chart>
    <text name="Memo1" text="[Page]" rotation="90"><font size="9" weight="600"/><shadow/></text>
  </band>
</report>)"),
                                                                QStringLiteral("later.fr3"));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.report.title, QStringLiteral("T"));
    QCOMPARE(read.report.page.paperSize, QSizeF(100, 50));
    QCOMPARE(read.report.bands.size(), 1);
    const ReportBand &band = read.report.bands.at(0);
    QCOMPARE(band.kind, ReportBandKind::PageFooter);
    QCOMPARE(band.height, 6.0);
    QCOMPARE(band.objects.size(), 1);
    QCOMPARE(band.objects.at(0).name, QStringLiteral("Memo1"));
    QCOMPARE(band.objects.at(0).text, QStringLiteral("[Page]"));
    QCOMPARE(band.objects.at(0).font.pointSize, 9.0);
}

void TestReportTemplateFile::failedSaveLeavesTheOldFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frSetBq.fr3"));
    ReportTemplate small;
    small.title = QStringLiteral("旧");
    QString error;
    QVERIFY(ReportTemplateFile::write(path, small, &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();

    // A file-size limit makes the write fail part-way, as a full disk does.
    ReportTemplate big = EveryFieldTemplate();
    // A 100000-character title pushes the output well past the 64 KiB limit set below.
    big.title = QString(100000, QChar(u'大'));
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = ReportTemplateFile::write(path, big, &error);
    // The limit and the handler are restored before any check. A failing QVERIFY returns early and
    // would otherwise leave them set for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QVERIFY2(error.startsWith(
                 QStringLiteral("无法保存报表模板“%1”：").arg(QDir::toNativeSeparators(path))),
             qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // The directory must hold only the original file, with no temporary file left behind by the
    // failed save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("frSetBq.fr3")});
    // Reading the file back still gives the old title, so the file on disk was never replaced.
    QCOMPARE(ReportTemplateFile::read(path).report.title, QStringLiteral("旧"));
}

void TestReportTemplateFile::saveIntoAMissingFolderSaysWhy() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone/frSetList.fr3"));
    QString error;
    // When the folder is missing, the message gives the reason in full after the path, and no file
    // is created.
    QVERIFY(!ReportTemplateFile::write(path, EveryFieldTemplate(), &error));
    QCOMPARE(
        error,
        QStringLiteral("无法保存报表模板“%1”：文件夹不存在").arg(QDir::toNativeSeparators(path)));
    QVERIFY(!QFileInfo::exists(path));
}

// The tests run under a core application without a GUI.
QTEST_GUILESS_MAIN(TestReportTemplateFile)
#include "tst_reporttemplatefile.moc"
