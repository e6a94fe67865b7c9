/*
 * Exports the rendered report fixtures through ExportReport in each format and reads the written
 * files back to check the page count, page size, text order, escaping and quoting.
 * ArchiveListReport(n) yields n pages, each with a title, column titles, four rows numbered
 * ZC-page-row and a page footer. Every export returns a ReportExportResult whose written,
 * cancelled, error and files fields are checked. The later cases cover an empty report, replacing
 * an existing file, cancelling through the progress callback, an unwritable folder and a full
 * disk. In those cases only the expected files may remain.
 */
#include "PdfReadBack.h"
#include "ReportFixtures.h"
#include "TestEnv.h"
#include "XlsxReadBack.h"
#include "core/reports/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// One row of a table of cases for each format.
void addEveryFormat() {
    // The row name is the format's suffix, so each failure names the format; the cancelling and
    // unwritable-folder tests run once per entry of ReportFormats().
    QTest::addColumn<ReportFormat>("format");
    for (const ReportFormat format : ReportFormats())
        QTest::newRow(qPrintable(ReportFormatSuffix(format))) << format;
}

// An unopenable file reads as an empty array, so a missing file fails the comparisons; it is not
// mistaken for a file holding just a byte order mark, as in the empty CSV case.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestReportExport : public QObject {
    Q_OBJECT
private slots:
    void pdfHasEveryPageInOrderAtTheReportsSize();
    void pagePicturesAreOneFilePerPage_data();
    void pagePicturesAreOneFilePerPage();
    void csvQuotesOnlyWhatNeedsIt_data();
    void csvQuotesOnlyWhatNeedsIt();
    void textsOfOneLineFormOneRow();
    void csvFileIsUtf8WithByteOrderMark();
    void plainTextHasLinesInReadingOrder();
    void htmlPlacesEscapedTextsPageByPage();
    void workbookHoldsTheRowsOfTheCsvFile();
    void anEmptyReportWritesOneBlankPage();
    void anExistingFileIsReplacedWhole();
    void cancellingLeavesNoFile_data();
    void cancellingLeavesNoFile();
    void anUnwritableFolderIsNamed_data();
    void anUnwritableFolderIsNamed();
    void aFullDiskLeavesNoFile();
};

// 210 mm is 210 / 25.4 × 72 ≈ 595.3 points, so an A4 report's width starts with "595".
void TestReportExport::pdfHasEveryPageInOrderAtTheReportsSize() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("list.pdf");
    const ReportExportResult result = ExportReport(ArchiveListReport(3), ReportFormat::Pdf, path);
    QVERIFY2(result.written, qPrintable(result.error));
    QCOMPARE(result.files, QStringList{path});
    const QStringList pages = PdfPageTexts(path);
    QCOMPARE(pages.size(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QString &text = pages[p - 1];
        QVERIFY2(text.contains("设备档案列表"), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("ZC-%1-1").arg(p)));
        QVERIFY(text.contains(QStringLiteral("ZC-%1-4").arg(p)));
        // The name holds quotes and a semicolon, and the PDF text must show them unescaped, unlike
        // the CSV output.
        QVERIFY(text.contains("台式计算机 \"联想\"; 型号2"));
        // Spaces between ideographs are not kept.
        QVERIFY2(text.contains(QStringLiteral("第%1页共3页").arg(p)), qPrintable(text));
        QVERIFY(text.contains("使用部门"));
    }
    QVERIFY2(PdfInfo(path, "Page size").startsWith("595"), qPrintable(PdfInfo(path, "Page size")));
    QCOMPARE(PdfInfo(path, "Title"), QStringLiteral("设备档案列表"));

    RenderedReport labels = ArchiveListReport(1);
    // The page size is given in millimetres, width first, so this makes a landscape page.
    labels.pageSize = QSizeF(297, 210);
    const QString landscape = env.path("labels.pdf");
    QVERIFY(ExportReport(labels, ReportFormat::Pdf, landscape).written);
    // 297 × 210 mm in points.
    QVERIFY2(PdfInfo(landscape, "Page size").startsWith("842 x 595"),
             qPrintable(PdfInfo(landscape, "Page size")));
}

void TestReportExport::pagePicturesAreOneFilePerPage_data() {
    QTest::addColumn<ReportFormat>("format");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("tolerance"); // JPEG blurs colours
    QTest::newRow("png") << ReportFormat::Png << "png" << 0;
    QTest::newRow("jpeg") << ReportFormat::Jpeg << "jpg" << 40;
    QTest::newRow("bmp") << ReportFormat::Bmp << "bmp" << 0;
}

// A name without a suffix gets one, page 1 keeps the bare name and later pages get _2, _3. At 100
// dpi a 210 mm edge is 826.8 → 827 pixels and a 297 mm edge is 1169.3 → 1169.
void TestReportExport::pagePicturesAreOneFilePerPage() {
    QFETCH(ReportFormat, format);
    QFETCH(QString, suffix);
    QFETCH(int, tolerance);
    TestEnv env(TestEnv::WithoutDatabase);
    ReportExportOptions options;
    options.imageResolution = 100;
    // The suffix is added to a name given without one.
    const ReportExportResult result =
        ExportReport(ArchiveListReport(3), format, env.path("list"), options);
    QVERIFY2(result.written, qPrintable(result.error));
    const QStringList expected{env.path("list." + suffix), env.path("list_2." + suffix),
                               env.path("list_3." + suffix)};
    QCOMPARE(result.files, expected);
    QCOMPARE(FilesIn(env.folder()).size(), 3);
    for (const QString &file : expected) {
        QImage page(file);
        QVERIFY2(!page.isNull(), qPrintable(file));
        // 210 × 297 mm at 100 dots per inch.
        QCOMPARE(page.size(), QSize(827, 1169));
        // The shaded box at 10–60 × 80–100 mm.
        const QColor box = page.pixelColor(int(35 / 25.4 * 100), int(90 / 25.4 * 100));
        QVERIFY2(qAbs(box.red() - 255) <= tolerance && qAbs(box.green() - 200) <= tolerance &&
                     box.blue() <= tolerance,
                 qPrintable(box.name()));
        // A pixel near the corner lies in the margin and must be white up to the tolerance.
        const QColor margin = page.pixelColor(3, 3);
        QVERIFY(margin.lightness() >= 255 - tolerance);
    }
}

// Fields are joined by semicolons. A field is quoted only when it holds a semicolon, a quote or a
// line break, and inner quotes are doubled. A comma stays bare, and an empty last value leaves a
// trailing separator.
void TestReportExport::csvQuotesOnlyWhatNeedsIt_data() {
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"ZC-001", "计算机", ""} << "ZC-001;计算机;";
    QTest::newRow("separator") << QStringList{"a;b", "c"} << "\"a;b\";c";
    QTest::newRow("quotes") << QStringList{"15\" 显示器"} << "\"15\"\" 显示器\"";
    QTest::newRow("line break") << QStringList{"第一行\n第二行", "x"} << "\"第一行\n第二行\";x";
    QTest::newRow("comma stays bare") << QStringList{"1,200.00"} << "1,200.00";
}

void TestReportExport::csvQuotesOnlyWhatNeedsIt() {
    QFETCH(QStringList, values);
    QFETCH(QString, line);
    QCOMPARE(CsvLine(values), line);
}

// The rows come out ordered by line and then by x. The text at y 9, 8 high, has its middle at 13,
// within the first line's 10–16, so it joins that line after the text at x 10. The box and the
// blank text add no row.
void TestReportExport::textsOfOneLineFormOneRow() {
    RenderedPage page;
    // Given out of order; a taller text whose middle lies on the first line joins it, a frame
    // and an empty text make no row of their own.
    page.items << TextItem({100, 20, 30, 6}, "第二行右") << TextItem({10, 20, 30, 6}, "第二行左")
               << TextItem({60, 9, 30, 8}, "高") << TextItem({10, 10, 30, 6}, "第一行")
               << BoxItem({0, 0, 200, 100}, QColor(), AllSides()) << TextItem({10, 40, 30, 6}, " ");
    const QList<QStringList> expected{{"第一行", "高"}, {"第二行左", "第二行右"}};
    QCOMPARE(ReportTextRows(page), expected);
}

void TestReportExport::csvFileIsUtf8WithByteOrderMark() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("list.csv");
    QVERIFY(ExportReport(ArchiveListReport(2), ReportFormat::Csv, path).written);
    const QByteArray content = contentOf(path);
    QVERIFY(content.startsWith("\xEF\xBB\xBF"));
    // Lines end in CRLF; SkipEmptyParts drops the empty piece after the last line ending.
    const QStringList lines = QString::fromUtf8(content.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // Per page: the title, the column titles, four rows and the page number.
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines[0], QStringLiteral("设备档案列表"));
    QCOMPARE(lines[1], QStringLiteral("编号;名称;使用部门"));
    QCOMPARE(lines[2], QStringLiteral("ZC-1-1;\"台式计算机 \"\"联想\"\"; 型号1\";财务部"));
    QCOMPARE(lines[6], QStringLiteral("第 1 页 共 2 页"));
    QCOMPARE(lines[8], QStringLiteral("编号;名称;使用部门"));
    QCOMPARE(lines[13], QStringLiteral("第 2 页 共 2 页"));
}

// Text output separates cells with tabs and quotes nothing. Page 1 gives title, column titles,
// four rows, the two non-blank lines of the note and the footer (9 lines). Page 2 gives 7 lines,
// so 16 lines in all.
void TestReportExport::plainTextHasLinesInReadingOrder() {
    TestEnv env(TestEnv::WithoutDatabase);
    RenderedReport report = ArchiveListReport(2);
    // Empty lines inside a text are dropped as well.
    report.pages[0].items << TextItem({10, 200, 100, 20}, "备注：\n\n  \n第二行");
    const QString path = env.path("list.txt");
    QVERIFY(ExportReport(report, ReportFormat::Text, path).written);
    const QStringList lines = QString::fromUtf8(contentOf(path)).split('\n');
    QCOMPARE(lines.size(), 17); // 16 lines and the final line end
    QCOMPARE(lines[0], QStringLiteral("设备档案列表"));
    QCOMPARE(lines[1], QStringLiteral("编号\t名称\t使用部门"));
    QCOMPARE(lines[2], QStringLiteral("ZC-1-1\t台式计算机 \"联想\"; 型号1\t财务部"));
    QCOMPARE(lines[6], QStringLiteral("备注："));
    QCOMPARE(lines[7], QStringLiteral("第二行"));
    QCOMPARE(lines[8], QStringLiteral("第 1 页 共 2 页"));
    QCOMPARE(lines[15], QStringLiteral("第 2 页 共 2 页"));
    QVERIFY(lines.last().isEmpty());
}

// The title and every text must have <, >, & and " escaped, so the injected script tag never
// appears raw; the apostrophes stay as they are.
void TestReportExport::htmlPlacesEscapedTextsPageByPage() {
    TestEnv env(TestEnv::WithoutDatabase);
    RenderedReport report = ArchiveListReport(2);
    report.title = "<列表> & \"报表\"";
    report.pages[1].items << TextItem({10, 200, 100, 10}, "<script>alert('x')</script>");
    const QString path = env.path("list.html");
    QVERIFY(ExportReport(report, ReportFormat::Html, path).written);
    const QString html = QString::fromUtf8(contentOf(path));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(html.contains("<title>&lt;列表&gt; &amp; &quot;报表&quot;</title>"));
    QVERIFY(!html.contains("<script>"));
    QVERIFY(html.contains("&lt;script&gt;alert('x')&lt;/script&gt;"));
    QVERIFY(html.contains("台式计算机 &quot;联想&quot;; 型号1"));
    // Pages in order, each with its own rows, texts placed where the page has them.
    const qsizetype first = html.indexOf("id=\"page1\""), second = html.indexOf("id=\"page2\"");
    QVERIFY(first > 0 && second > first);
    QVERIFY(html.indexOf("ZC-1-4") > first && html.indexOf("ZC-1-4") < second);
    QVERIFY(html.indexOf("ZC-2-1") > second);
    // Positions and sizes are written in millimetres with two decimals. Pictures are embedded as
    // PNG data URIs and lines are drawn as line elements.
    QVERIFY(html.contains("left:10.00mm;top:33.00mm;width:60.00mm;height:8.00mm;"));
    QVERIFY(html.contains("data:image/png;base64,"));
    QVERIFY(html.contains("<line x1=\"10\" y1=\"70\" x2=\"200\" y2=\"70\""));
}

// The sheet takes the report title as its name and must hold exactly the concatenated
// ReportTextRows of all pages. Row 2 is the first item row, after the title and the column titles.
void TestReportExport::workbookHoldsTheRowsOfTheCsvFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    const RenderedReport report = ArchiveListReport(2);
    const QString path = env.path("list.xlsx");
    const ReportExportResult result = ExportReport(report, ReportFormat::Xlsx, path);
    QVERIFY2(result.written, qPrintable(result.error));
    QString error;
    const auto sheet = ReadXlsx(path, &error);
    QVERIFY2(sheet, qPrintable(error));
    QCOMPARE(sheet->name, QStringLiteral("设备档案列表"));
    QList<QStringList> rows;
    for (const RenderedPage &page : report.pages)
        rows << ReportTextRows(page);
    QCOMPARE(sheet->rowCount, rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(sheet->row(r, int(rows[r].size())), rows[r]);
    // Codes stay text.
    QCOMPARE(sheet->cell(2, 0)->kind, QStringLiteral("string"));
    // Only the workbook may remain in the folder, with no helper file beside it.
    QCOMPARE(FilesIn(env.folder()), QStringList{"list.xlsx"});
}

// A default report has no pages, yet the PDF still has one page, the PNG export writes one picture
// and the CSV file holds only the byte order mark.
void TestReportExport::anEmptyReportWritesOneBlankPage() {
    TestEnv env(TestEnv::WithoutDatabase);
    const RenderedReport empty;
    QVERIFY(ExportReport(empty, ReportFormat::Pdf, env.path("empty.pdf")).written);
    QCOMPARE(PdfInfo(env.path("empty.pdf"), "Pages"), QStringLiteral("1"));
    const ReportExportResult pictures = ExportReport(empty, ReportFormat::Png, env.path("empty.png"));
    QCOMPARE(pictures.files, QStringList{env.path("empty.png")});
    QVERIFY(!QImage(env.path("empty.png")).isNull());
    QVERIFY(ExportReport(empty, ReportFormat::Csv, env.path("empty.csv")).written);
    QCOMPARE(contentOf(env.path("empty.csv")), QByteArray("\xEF\xBB\xBF"));
}

// The 100000-byte junk file is longer than the new output, so a file merely overwritten from the
// start would keep "xxx" at its tail; two files in the folder means nothing extra was left behind.
void TestReportExport::anExistingFileIsReplacedWhole() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("list.xlsx");
    QVERIFY(WriteJunkFile(path, QByteArray(100000, 'x')));
    QVERIFY(ExportReport(ArchiveListReport(1), ReportFormat::Xlsx, path).written);
    QVERIFY(ReadXlsx(path));
    const QString text = env.path("list.txt");
    QVERIFY(WriteJunkFile(text, QByteArray(100000, 'x')));
    QVERIFY(ExportReport(ArchiveListReport(1), ReportFormat::Text, text).written);
    QVERIFY(contentOf(text).startsWith("设备档案列表\n"));
    QVERIFY(!contentOf(text).contains("xxx"));
    QCOMPARE(FilesIn(env.folder()).size(), 2);
}

void TestReportExport::cancellingLeavesNoFile_data() {
    addEveryFormat();
}

// The callback is called with (pages done, total) after each page and cancels by returning false.
// It returns true after page 1 and false after page 2, hence the reported 1, 4, 2, 4. The old file
// must keep its content and be the only file, and the low resolution keeps the picture formats
// quick.
void TestReportExport::cancellingLeavesNoFile() {
    QFETCH(ReportFormat, format);
    TestEnv env(TestEnv::WithoutDatabase);
    const QString path = env.path("list." + ReportFormatSuffix(format));
    QVERIFY(WriteJunkFile(path, "the previous export"));
    QList<int> reported;
    ReportExportOptions options;
    options.imageResolution = 50;
    options.progress = [&reported](int done, int total) {
        reported << done << total;
        return done < 2; // the user cancels after the second page
    };
    const ReportExportResult result = ExportReport(ArchiveListReport(4), format, path, options);
    QVERIFY(!result.written);
    QVERIFY(result.cancelled);
    QVERIFY(result.error.isEmpty());
    QCOMPARE(reported, (QList<int>{1, 4, 2, 4}));
    QCOMPARE(FilesIn(env.folder()), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(contentOf(path), QByteArray("the previous export"));
}

void TestReportExport::anUnwritableFolderIsNamed_data() {
    addEveryFormat();
}

// The first case names a path under a regular file, so creation fails whatever the permissions;
// the error must show the blocking path in native separators.
void TestReportExport::anUnwritableFolderIsNamed() {
    QFETCH(ReportFormat, format);
    TestEnv env(TestEnv::WithoutDatabase);
    // A file where the folder should be: nobody, root included, can write below it.
    QVERIFY(WriteJunkFile(env.path("blocked"), "not a folder"));
    ReportExportResult result = ExportReport(ArchiveListReport(2), format, env.path("blocked/list"));
    QVERIFY(!result.written && !result.cancelled);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(env.path("blocked"))),
             qPrintable(result.error));

    const QString folder = env.path("readonly");
    QVERIFY(QDir().mkpath(folder));
    // UnwritablePath reports through isActive whether it managed to make the folder unwritable;
    // the test is skipped when it did not.
    UnwritablePath unwritable(folder);
    if (!unwritable.isActive())
        QSKIP("this machine cannot make a folder unwritable");
    result = ExportReport(ArchiveListReport(2), format, folder + "/list");
    QVERIFY(!result.written);
    QVERIFY2(result.error.contains("无法在文件夹"), qPrintable(result.error));
    QCOMPARE(FilesIn(folder), QStringList());
}

// Noise from a fixed seed makes the same page picture on each run. For PDF, PNG and HTML the
// export must fail with the disk-full message and leave no file named "big" in the small disk's
// folder.
void TestReportExport::aFullDiskLeavesNoFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    const QString folder = env.path("small");
    SmallDisk disk(folder, 64);
    if (!disk.isActive())
        QSKIP("only root can mount a small disk");
    // Noise does not compress: every page picture is far larger than the disk.
    QImage noise(300, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    }
    RenderedReport report = ArchiveListReport(3);
    for (RenderedPage &page : report.pages)
        page.items << ImageItem({0, 0, 210, 297}, noise, false);
    for (const ReportFormat format : {ReportFormat::Pdf, ReportFormat::Png, ReportFormat::Html}) {
        const ReportExportResult result = ExportReport(report, format, folder + "/big");
        QVERIFY2(!result.written, qPrintable(ReportFormatSuffix(format)));
        QVERIFY2(result.error.contains("磁盘可能已满"), qPrintable(result.error));
        QCOMPARE(FilesIn(folder).filter("big"), QStringList());
    }
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
