// The report preview: pages drawn at their true size, turning pages by buttons, keys, the page
// box and scrolling, zooming, finding texts, printing through the printer dialog and exporting
// through the menu, as a user does it.
#include "GuiSteps.h"
#include "PdfReadBack.h"
#include "ReportFixtures.h"
#include "TestEnv.h"
#include "XlsxReadBack.h"
#include "core/reports/ReportExport.h"
#include "gui/reports/ReportPagesView.h"
#include "gui/reports/ReportPreviewWindow.h"
#include "gui/reports/ReportPrinting.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Opens a ReportPreviewWindow on a rendered report, shows it and waits until it is exposed and
// active, so pixel grabs and key clicks hit a live window. Each lookup helper finds a child by
// object name; a missing name yields null, and the caller dereferences it.
struct Preview {
    explicit Preview(const RenderedReport &report) : window(report) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts on the scroll area, the same widget the key steps send their key clicks to.
        scroll()->setFocus();
    }
    void trigger(const char *name) {
        QAction *action = window.findChild<QAction *>(name);
        // A missing action fails the test with the action's name as the message, instead of
        // crashing on a null pointer.
        QVERIFY2(action, name);
        action->trigger();
    }
    QScrollArea *scroll() { return window.findChild<QScrollArea *>("PreviewScroll"); }
    ReportPagesView *pages() { return window.findChild<ReportPagesView *>("PreviewPages"); }
    QSpinBox *pageBox() { return window.findChild<QSpinBox *>("PageE"); }
    QString zoomText() { return window.findChild<QLabel *>("ZoomText")->text(); }
    // Vertical scroll position in viewport pixels, on the same scale as pageRect tops and bottoms
    // in the tests.
    int scrolled() { return scroll()->verticalScrollBar()->value(); }
    // What the window shows at a point of a page, given in mm.
    QColor shownAt(int page, QPointF mm) {
        // Pixels per millimetre: logical dpi over 25.4, times the zoom. At 96 dpi and 100% that is
        // about 3.78, so 35 mm lands about 132 pixels in from the page's left edge.
        const double dots = pages()->logicalDpiX() / 25.4 * pages()->zoom();
        const QPoint inView = pages()->pageRect(page).topLeft() + (mm * dots).toPoint();
        // pageRect is in the pages view's coordinates, but the grab is of the viewport, so the
        // point is mapped across. A point outside the grabbed image gets QImage's invalid colour.
        const QPoint inViewport = pages()->mapTo(scroll()->viewport(), inView);
        return scroll()->viewport()->grab().toImage().pixelColor(inViewport);
    }
    ReportPreviewWindow window;
};

// Prints to a PDF file instead of asking, choosing pages `from` to `to` (0: all).
struct PrintToFile {
    // Replaces the printer dialog for as long as this object lives. The chooser counts each call,
    // sends output to a PDF file and, when `from` is above zero, sets a 1-based page range. It
    // captures `this`, so changing `accept` after construction still decides what later prints
    // return.
    PrintToFile(const QString &path, int from = 0, int to = 0) {
        previous = InstallPrinterChooser([=, this](QPrinter &printer, QWidget *) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            // Returning false acts as a cancelled dialog.
            return accept;
        });
    }
    // Puts the earlier chooser back, so each scoped block in printGoesThroughThePrinterDialog
    // affects only the prints inside it.
    ~PrintToFile() { InstallPrinterChooser(previous); }
    PrinterChooser previous;
    int asked = 0;
    bool accept = true;
};

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void opensAtFullSizeOnTheFirstPage();
    void pagesTurnByButtonsAndKeys_data();
    void pagesTurnByButtonsAndKeys();
    void pageBoxAndScrollingFollowEachOther();
    void zoomKeepsThePageBeingRead();
    void controlWheelZoomsAndPlainWheelScrolls();
    void findTurnsToEachMatchInTurn();
    void findingNothingSaysSo();
    void exportMenuOffersTheWrittenFormats();
    void exportWritesTheChosenFile();
    void aFailedExportSaysWhy();
    void printGoesThroughThePrinterDialog();
    void anEmptyReportShowsOneBlankPage();
    void opensModallyAndCloses();
};

void TestReportPreview::opensAtFullSizeOnTheFirstPage() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(3));
    QCOMPARE(preview.window.objectName(), QStringLiteral("frxPreviewForm"));
    QCOMPARE(preview.zoomText(), QStringLiteral("100%"));
    QCOMPARE(preview.pageBox()->text(), QStringLiteral("1 / 3"));
    const double dpi = preview.pages()->logicalDpiX();
    // A 210 mm page at 100%: at 96 dpi, 210 * 96 / 25.4 = 793.7, rounded to 794 pixels.
    QCOMPARE(preview.pages()->pageRect(0).width(), qRound(210 * dpi / 25.4));
    // Drawn through the painter: the shaded box, the paper around it, the desk beside it.
    QCOMPARE(preview.shownAt(0, {35, 90}), QColor(255, 200, 0));
    QCOMPARE(preview.shownAt(0, {5, 90}), QColor(Qt::white));
    QCOMPARE(preview.shownAt(0, {40, 26}), QColor(220, 220, 220)); // a column title's shade
}

// Each row is a list of steps, either action names or "key:" entries, plus the expected 1-based
// page in a four-page report. "past the last" and "before the first" check that turning stops at
// both ends instead of wrapping.
void TestReportPreview::pagesTurnByButtonsAndKeys_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("page");
    QTest::newRow("next") << QStringList{"NextB"} << 2;
    QTest::newRow("last") << QStringList{"LastB"} << 4;
    QTest::newRow("past the last") << QStringList{"LastB", "NextB"} << 4;
    QTest::newRow("prior") << QStringList{"LastB", "PriorB"} << 3;
    QTest::newRow("before the first") << QStringList{"PriorB"} << 1;
    QTest::newRow("first") << QStringList{"NextB", "NextB", "FirstB"} << 1;
    // Two PageDown presses from page 1 end on page 3, so each press moves exactly one page.
    QTest::newRow("page down") << QStringList{"key:PageDown", "key:PageDown"} << 3;
    QTest::newRow("page up") << QStringList{"key:End", "key:PageUp"} << 3;
    QTest::newRow("end") << QStringList{"key:End"} << 4;
    QTest::newRow("home") << QStringList{"key:End", "key:Home"} << 1;
}

void TestReportPreview::pagesTurnByButtonsAndKeys() {
    QFETCH(QStringList, steps);
    QFETCH(int, page);
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(4));
    const QHash<QString, Qt::Key> keys{{"key:PageDown", Qt::Key_PageDown},
                                       {"key:PageUp", Qt::Key_PageUp},
                                       {"key:Home", Qt::Key_Home},
                                       {"key:End", Qt::Key_End}};
    for (const QString &step : steps) {
        // Steps not found in the key map are treated as action names.
        if (keys.contains(step))
            QTest::keyClick(preview.scroll(), keys[step]);
        else
            preview.trigger(qPrintable(step));
    }
    // currentPage is 0-based, while the page box shows 1-based numbers.
    QCOMPARE(preview.window.currentPage(), page - 1);
    QCOMPARE(preview.pageBox()->text(), QStringLiteral("%1 / 4").arg(page));
    // The page is the one in view.
    const int top = preview.pages()->pageRect(page - 1).top();
    // The page counts as in view when its top lies within the visible band: scroll position ≤ top
    // < scroll position + viewport height.
    QVERIFY(preview.scrolled() <= top);
    QVERIFY(preview.scrolled() + preview.scroll()->viewport()->height() > top);
}

void TestReportPreview::pageBoxAndScrollingFollowEachOther() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(4));
    QLineEdit *box = preview.pageBox()->findChild<QLineEdit *>();
    preview.pageBox()->setFocus();
    // Selecting all first makes the typed "3" replace the box's "1 / 4" text; Return then commits
    // it, giving 0-based page 2.
    box->selectAll();
    QTest::keyClicks(box, "3");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(preview.window.currentPage(), 2);
    // Having gone to page 3, the view must be scrolled past the bottom of page 2.
    QVERIFY(preview.scrolled() >= preview.pages()->pageRect(1).bottom());

    // Scrolling by hand into the second page makes it the current one.
    preview.scroll()->verticalScrollBar()->setValue(preview.pages()->pageRect(1).top() + 100);
    QCOMPARE(preview.pageBox()->text(), QStringLiteral("2 / 4"));
    preview.trigger("NextB");
    QCOMPARE(preview.window.currentPage(), 2);
}

void TestReportPreview::zoomKeepsThePageBeingRead() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(3));
    const int fullWidth = preview.pages()->pageRect(0).width();
    preview.trigger("NextB");
    preview.trigger("ZoomInB");
    QCOMPARE(preview.zoomText(), QStringLiteral("125%"));
    QCOMPARE(preview.pageBox()->text(), QStringLiteral("2 / 3"));
    // 125% of the full width, within one pixel to allow for rounding.
    QVERIFY(qAbs(preview.pages()->pageRect(1).width() - fullWidth * 1.25) <= 1);
    preview.trigger("ZoomOutB");
    // Two steps out from 125% must land on 80%.
    preview.trigger("ZoomOutB");
    QCOMPARE(preview.zoomText(), QStringLiteral("80%"));
    preview.trigger("Zoom100B");
    QCOMPARE(preview.pages()->pageRect(1).width(), fullWidth);

    // The viewport size is taken first; whole-page zoom must fit the page inside it and come
    // within 40 pixels of it on at least one side.
    const QSize viewport = preview.scroll()->viewport()->size();
    preview.trigger("ZoomWholePageB");
    const QRect whole = preview.pages()->pageRect(1);
    QVERIFY(whole.height() < viewport.height() && whole.width() < viewport.width());
    QVERIFY(whole.height() > viewport.height() - 40 || whole.width() > viewport.width() - 40);
    preview.trigger("ZoomPageWidthB");
    const int width = preview.pages()->pageRect(1).width();
    const int room = preview.scroll()->viewport()->width();
    // Page-width zoom must leave the page narrower than the viewport but within 60 pixels of it.
    // Neither zoom may change the current page.
    QVERIFY2(width < room && width > room - 60, qPrintable(QStringLiteral("%1 in %2").arg(width).arg(room)));
    QCOMPARE(preview.pageBox()->text(), QStringLiteral("2 / 3"));
}

void TestReportPreview::controlWheelZoomsAndPlainWheelScrolls() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(3));
    QWidget *viewport = preview.scroll()->viewport();
    // Builds a wheel event at the viewport's centre with a vertical angle delta (120 is one notch)
    // and sends it straight to the viewport. Positive values roll up, negative values roll down.
    const auto wheel = [viewport](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    wheel(120, Qt::ControlModifier);
    QCOMPARE(preview.zoomText(), QStringLiteral("125%"));
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(preview.zoomText(), QStringLiteral("80%"));
    const int before = preview.scrolled();
    // A plain roll down scrolls further down and leaves the zoom at 80%.
    wheel(-120, Qt::NoModifier);
    QCOMPARE(preview.zoomText(), QStringLiteral("80%"));
    QVERIFY(preview.scrolled() > before);
}

void TestReportPreview::findTurnsToEachMatchInTurn() {
    TestEnv env(TestEnv::WithoutDatabase);
    const RenderedReport report = ArchiveListReport(3);
    Preview preview(report);
    QLineEdit *find = preview.window.findChild<QLineEdit *>("FindE");
    // Lower-case input finds the upper-case "ZC-3-2" on page index 2, and the view turns to "3 /
    // 3".
    typeInto(find, "zc-3-2"); // case does not matter
    QTest::keyClick(find, Qt::Key_Return);
    ReportPagesView::Match found = preview.pages()->marked();
    QCOMPARE(found.page, 2);
    QCOMPARE(report.pages[2].items[found.item].text, QStringLiteral("ZC-3-2"));
    QCOMPARE(preview.pageBox()->text(), QStringLiteral("3 / 3"));
    // The match is marked on screen.
    const QRectF mm = report.pages[2].items[found.item].rect;
    // Samples 2 mm in from the match's right edge and 1 mm below its top, which must show the
    // marking colour (strong red, weak blue).
    const QColor marked = preview.shownAt(2, mm.topLeft() + QPointF(mm.width() - 2, 1));
    QVERIFY2(marked.blue() < 200 && marked.red() > 200, qPrintable(marked.name()));

    find->clear();
    typeInto(find, "财务部");
    QList<QPair<int, int>> visits;
    // Searching again starts from the current page (index 2), so its rows come first, then the
    // search wraps to page 0. After all 3 * ArchiveRowsPerPage rows, the extra press returns to
    // the first match. With five rows a page, presses 0–4 stay on page 2, press 5 is on page 0,
    // and press 15 equals press 0.
    for (int i = 0; i < ArchiveRowsPerPage * 3 + 1; ++i) {
        preview.trigger("FindB");
        visits << qMakePair(preview.pages()->marked().page, preview.pages()->marked().item);
        QCOMPARE(preview.window.currentPage(), visits.last().first);
    }
    // From the current page on, every row once, in order, then round to the first page.
    QCOMPARE(visits.first().first, 2);
    QVERIFY(visits[1].first == 2 && visits[1].second > visits[0].second);
    QCOMPARE(visits[ArchiveRowsPerPage].first, 0);
    QCOMPARE(visits.last(), visits.first());
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestReportPreview::findingNothingSaysSo() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(2));
    QLineEdit *find = preview.window.findChild<QLineEdit *>("FindE");
    typeInto(find, "财务部");
    preview.trigger("FindB");
    // A match is found first, so the later check shows that a failed search clears the mark back
    // to -1.
    QVERIFY(preview.pages()->marked().page >= 0);
    find->clear();
    typeInto(find, "\"不存在\"");
    preview.trigger("FindB");
    // The typed quotes appear unchanged inside the message's own quotation marks.
    QVERIFY(env.dialogs().wasShown("没有找到“\"不存在\"”。", MessInfo));
    QCOMPARE(preview.pages()->marked().page, -1);
}

void TestReportPreview::exportMenuOffersTheWrittenFormats() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(1));
    QMenu *menu = preview.window.findChild<QToolButton *>("ExportB")->menu();
    QStringList offered;
    for (const QAction *action : menu->actions())
        offered << action->text();
    QStringList written;
    for (const ReportFormat format : ReportFormats())
        written << ReportFormatName(format);
    // The menu offers exactly the format names, in the order ReportFormats lists them.
    QCOMPARE(offered, written);
    QCOMPARE(offered.size(), 8);
    for (const char *absent : {"GIF", "RTF", "dBase", "DBF"})
        QVERIFY(!offered.join(' ').contains(absent, Qt::CaseInsensitive));
}

void TestReportPreview::exportWritesTheChosenFile() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(2));
    const QString pdf = env.path("out/列表.pdf");
    // File dialog answers queued in order: the PDF path, the CSV path, then an empty name, which
    // acts as a cancel for the XLSX export.
    env.dialogs().fileNames << pdf << env.path("out/列表.csv") << "";
    preview.trigger("ExportPdf");
    const QStringList pages = PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[1].contains("ZC-2-4"));
    preview.trigger("ExportCsv");
    QFile csv(env.path("out/列表.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // Expected CSV start: a UTF-8 byte order mark, the title line, then the header with semicolon
    // separators and CRLF line ends.
    QVERIFY(csv.readAll().contains("\xEF\xBB\xBF设备档案列表\r\n编号;名称;使用部门\r\n"));
    // A cancelled file dialog writes nothing.
    preview.trigger("ExportXlsx");
    QCOMPARE(FilesIn(env.path("out")).size(), 2);
    QVERIFY(env.dialogs().messages.isEmpty());
    QVERIFY(env.dialogs().unexpected.isEmpty());
    QVERIFY(env.dialogs().askedTitles.first().contains("PDF"));
}

void TestReportPreview::aFailedExportSaysWhy() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(2));
    // A plain file named "blocked" sits where the export needs a folder, so writing
    // blocked/list.html fails.
    QVERIFY(WriteJunkFile(env.path("blocked"), "not a folder"));
    env.dialogs().fileNames << env.path("blocked/list.html");
    preview.trigger("ExportHtml");
    QCOMPARE(env.dialogs().messages.size(), 1);
    const auto message = env.dialogs().messages.first();
    QCOMPARE(message.kind, int(MessError));
    QVERIFY2(message.text.startsWith("报表没有导出。\n原因：无法在文件夹"), qPrintable(message.text));
    // The message names the folder using the platform's native separators.
    QVERIFY(message.text.contains(QDir::toNativeSeparators(env.path("blocked"))));
}

void TestReportPreview::printGoesThroughThePrinterDialog() {
    TestEnv env(TestEnv::WithoutDatabase);
    Preview preview(ArchiveListReport(3));
    {
        PrintToFile printer(env.path("all.pdf"));
        preview.trigger("PrintB");
        QCOMPARE(printer.asked, 1);
    }
    QStringList pages = PdfPageTexts(env.path("all.pdf"));
    QCOMPARE(pages.size(), 3);
    for (int p = 0; p < 3; ++p)
        QVERIFY2(pages[p].contains(QStringLiteral("第%1页共3页").arg(p + 1)), qPrintable(pages[p]));
    {
        PrintToFile printer(env.path("range.pdf"), 2, 3);
        preview.trigger("PrintB");
    }
    pages = PdfPageTexts(env.path("range.pdf"));
    QCOMPARE(pages.size(), 2);
    // Printing range 2–3 yields two pages, and the first of them is report page 2.
    QVERIFY(pages[0].contains("ZC-2-1"));
    {
        PrintToFile printer(env.path("cancelled.pdf"));
        printer.accept = false;
        preview.trigger("PrintB");
        QCOMPARE(printer.asked, 1);
    }
    // A cancelled dialog counts as one call but leaves no file behind.
    QVERIFY(!QFile::exists(env.path("cancelled.pdf")));
    QVERIFY(env.dialogs().messages.isEmpty());
}

void TestReportPreview::anEmptyReportShowsOneBlankPage() {
    TestEnv env(TestEnv::WithoutDatabase);
    // A default RenderedReport still shows one page, and NextB cannot move past it.
    Preview preview{RenderedReport()};
    QCOMPARE(preview.pageBox()->text(), QStringLiteral("1 / 1"));
    preview.trigger("NextB");
    QCOMPARE(preview.window.currentPage(), 0);
    QCOMPARE(preview.shownAt(0, {105, 100}), QColor(Qt::white));
    // Two millimetres left of the page edge lies outside the paper.
    QVERIFY(preview.shownAt(0, {-2, 100}) != QColor(Qt::white)); // the desk beside it
}

void TestReportPreview::opensModallyAndCloses() {
    TestEnv env(TestEnv::WithoutDatabase);
    bool opened = false;
    bool modal = false;
    // The hook fires when the window with this object name appears, records whether it is modal
    // and closes it. That lets ShowReportPreview return, and `opened` confirms the window was
    // shown.
    onModalWindow("frxPreviewForm", [&modal](QWidget *window) {
        modal = window->isModal();
        window->findChild<QAction *>("CloseB")->trigger();
    }, &opened);
    ShowReportPreview(ArchiveListReport(2));
    QVERIFY(opened);
    QVERIFY(modal);
}

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
