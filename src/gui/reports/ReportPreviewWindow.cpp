/*
 * Shows a laid-out report in a dialog: a toolbar above a scroll area that holds a ReportPagesView.
 * The window owns the RenderedReport, and the view reads it by reference. The current page is kept
 * in step two ways: goToPage scrolls to a page, and followScrolling works out the page from the
 * scroll position. m_turningPage stops the scroll bar, the page spin box and these methods from
 * setting each other off in a loop. Every zoom change goes through setZoom, which scrolls back to
 * the same page. Find walks items onward from the last mark, and print and export hand the report
 * to ReportPrinting and ReportExport.
 */
#include "gui/reports/ReportPreviewWindow.h"

#include "core/app/UserDialogs.h"
#include "core/reports/ReportExport.h"
#include "core/reports/ReportPainter.h"
#include "gui/reports/ReportPagesView.h"
#include "gui/reports/ReportPrinting.h"
#include "gui/widgets/WindowPlacement.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// Each step multiplies or divides the zoom by 1.25: zooming in from 100% gives 125% then about
// 156%, and zooming out from 100% gives 80%.
constexpr double ZoomStep = 1.25;

// The export menu's action of a format: "ExportPdf", "ExportXlsx", …
QString exportActionName(ReportFormat format) {
    // The suffix's first letter is made upper case, so a suffix "xlsx" gives "ExportXlsx".
    QString suffix = ReportFormatSuffix(format);
    suffix[0] = suffix[0].toUpper();
    return QStringLiteral("Export") + suffix;
}

} // namespace

ReportPreviewWindow::ReportPreviewWindow(RenderedReport report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)) {
    setObjectName(QStringLiteral("frxPreviewForm"));
    setWindowTitle(m_report.title.isEmpty() ? tr("报表预览") : tr("报表预览 - %1").arg(m_report.title));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The view is given the member m_report, which was moved in above, so its reference stays
    // valid for the window's lifetime.
    m_view = new ReportPagesView(m_report);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The filter sees wheel events on the viewport before the scroll area does, so Ctrl+wheel
    // zooms instead of scrolling.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ReportPreviewWindow::followScrolling);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    layout->addWidget(m_scroll, 1);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is as wide as a page at zoom 1 plus some room, at most 90% of the screen width,
    // and 85% of the screen height.
    resize(std::min(m_view->width() + 60, screen.width() * 9 / 10), screen.height() * 85 / 100);
    // This call must come after buildToolBar, because setZoom writes into m_zoomText and goToPage
    // moves the scroll bar.
    setZoom(1.0);
    showPageNumber();
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

QAction *ReportPreviewWindow::addCommand(const QString &name, const QString &text,
                                         const QKeySequence &key,
                                         void (ReportPreviewWindow::*command)()) {
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    // Without a key, an action gets no shortcut and keeps Qt's default tooltip.
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    }
    connect(action, &QAction::triggered, this, command);
    // Adding the action to the dialog as well makes its shortcut work wherever focus is inside the
    // dialog.
    addAction(action);
    return action;
}

QWidget *ReportPreviewWindow::buildToolBar() {
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    bar->addAction(addCommand(QStringLiteral("PrintB"), tr("打印"), QKeySequence::Print,
                              &ReportPreviewWindow::print));
    auto *exportButton = new QToolButton;
    exportButton->setObjectName(QStringLiteral("ExportB"));
    exportButton->setText(tr("导出"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setMenu(buildExportMenu());
    bar->addWidget(exportButton);
    bar->addSeparator();

    bar->addAction(addCommand(QStringLiteral("ZoomOutB"), tr("缩小"), QKeySequence::ZoomOut,
                              &ReportPreviewWindow::zoomOut));
    m_zoomText = new QLabel;
    m_zoomText->setObjectName(QStringLiteral("ZoomText"));
    // Room is reserved for the widest text, up to 800%, so the toolbar does not shift as the zoom
    // changes.
    m_zoomText->setMinimumWidth(m_zoomText->fontMetrics().horizontalAdvance(QStringLiteral("8888%")));
    m_zoomText->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoomText);
    bar->addAction(addCommand(QStringLiteral("ZoomInB"), tr("放大"), QKeySequence::ZoomIn,
                              &ReportPreviewWindow::zoomIn));
    bar->addAction(addCommand(QStringLiteral("Zoom100B"), tr("实际大小"), QKeySequence(),
                              &ReportPreviewWindow::actualSize));
    bar->addAction(addCommand(QStringLiteral("ZoomPageWidthB"), tr("页宽"), QKeySequence(),
                              &ReportPreviewWindow::fitWidth));
    bar->addAction(addCommand(QStringLiteral("ZoomWholePageB"), tr("整页"), QKeySequence(),
                              &ReportPreviewWindow::fitPage));
    bar->addSeparator();

    bar->addAction(addCommand(QStringLiteral("FirstB"), tr("首页"), Qt::Key_Home,
                              &ReportPreviewWindow::firstPage));
    bar->addAction(addCommand(QStringLiteral("PriorB"), tr("上一页"), Qt::Key_PageUp,
                              &ReportPreviewWindow::previousPage));
    m_pageNumber = new QSpinBox;
    m_pageNumber->setObjectName(QStringLiteral("PageE"));
    // The spin box shows page numbers from 1, while the window counts pages from 0.
    m_pageNumber->setRange(1, ReportPageCount(m_report));
    m_pageNumber->setSuffix(QStringLiteral(" / %1").arg(ReportPageCount(m_report)));
    m_pageNumber->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Without keyboard tracking, valueChanged fires only on Enter or loss of focus, so typing "12"
    // does not jump to page 1 first.
    m_pageNumber->setKeyboardTracking(false);
    m_pageNumber->setAlignment(Qt::AlignCenter);
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int page) {
        // m_turningPage is set while the code itself updates the box, so only the user's edits
        // turn the page.
        if (!m_turningPage)
            goToPage(page - 1);
    });
    bar->addWidget(m_pageNumber);
    bar->addAction(addCommand(QStringLiteral("NextB"), tr("下一页"), Qt::Key_PageDown,
                              &ReportPreviewWindow::nextPage));
    bar->addAction(addCommand(QStringLiteral("LastB"), tr("末页"), Qt::Key_End,
                              &ReportPreviewWindow::lastPage));
    bar->addSeparator();

    m_findText = new QLineEdit;
    m_findText->setObjectName(QStringLiteral("FindE"));
    m_findText->setPlaceholderText(tr("查找内容"));
    m_findText->setMaximumWidth(160);
    connect(m_findText, &QLineEdit::returnPressed, this, &ReportPreviewWindow::findNext);
    bar->addWidget(m_findText);
    bar->addAction(addCommand(QStringLiteral("FindB"), tr("查找下一个"), QKeySequence::FindNext,
                              &ReportPreviewWindow::findNext));
    bar->addSeparator();
    bar->addAction(addCommand(QStringLiteral("CloseB"), tr("关闭"), QKeySequence(),
                              &ReportPreviewWindow::reject));
    return bar;
}

QMenu *ReportPreviewWindow::buildExportMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ExportMenu"));
    for (const ReportFormat format : ReportFormats()) {
        QAction *action = menu->addAction(ReportFormatName(format));
        action->setObjectName(exportActionName(format));
        connect(action, &QAction::triggered, this, [this, format] { exportTo(format); });
    }
    return menu;
}

double ReportPreviewWindow::zoom() const {
    return m_view->zoom();
}

// The page is saved before the view is resized, because resizing moves the scroll bar, and
// followScrolling would then replace m_currentPage.
void ReportPreviewWindow::setZoom(double zoom) {
    const int page = m_currentPage;
    m_view->setZoom(zoom);
    // The label shows the view's clamped zoom, not the requested one, so zooming in at 800% still
    // reads 800%.
    m_zoomText->setText(QStringLiteral("%1%").arg(qRound(m_view->zoom() * 100)));
    goToPage(page);
}

void ReportPreviewWindow::zoomIn() {
    setZoom(zoom() * ZoomStep);
}

void ReportPreviewWindow::zoomOut() {
    setZoom(zoom() / ZoomStep);
}

void ReportPreviewWindow::actualSize() {
    setZoom(1.0);
}

void ReportPreviewWindow::fitWidth() {
    // Room for a vertical scroll bar, which a page's width almost always brings.
    setZoom(m_view->zoomToFitWidth(m_scroll->viewport()->width() -
                                   (m_scroll->verticalScrollBar()->isVisible()
                                        ? 0
                                        : m_scroll->verticalScrollBar()->sizeHint().width())));
}

void ReportPreviewWindow::fitPage() {
    setZoom(m_view->zoomToFitPage(m_scroll->viewport()->size()));
}

void ReportPreviewWindow::firstPage() {
    goToPage(0);
}

void ReportPreviewWindow::previousPage() {
    // goToPage clamps, so Previous on the first page and Next on the last page stay where they
    // are.
    goToPage(m_currentPage - 1);
}

void ReportPreviewWindow::nextPage() {
    goToPage(m_currentPage + 1);
}

void ReportPreviewWindow::lastPage() {
    goToPage(ReportPageCount(m_report) - 1);
}

void ReportPreviewWindow::goToPage(int page) {
    m_currentPage = std::clamp(page, 0, ReportPageCount(m_report) - 1);
    m_turningPage = true;
    // The scroll stops 6 px, half a Gap, above the page top. The guard keeps followScrolling from
    // recomputing the page from the new value, which could name an earlier page when the scroll
    // bar cannot reach the last page's top.
    m_scroll->verticalScrollBar()->setValue(m_view->pageRect(m_currentPage).top() - 6);
    m_turningPage = false;
    showPageNumber();
}

void ReportPreviewWindow::followScrolling() {
    if (m_turningPage)
        return;
    // The page that fills the upper part of the window is the one being read.
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    // For example, a viewport 900 px tall scrolled to 1000 looks at y 1300, which is page 1 when a
    // page plus its gap is 1135 px.
    m_currentPage = m_view->pageAt(bar->value() + m_scroll->viewport()->height() / 3);
    showPageNumber();
}

void ReportPreviewWindow::showPageNumber() {
    // The guard stops the box's valueChanged from calling goToPage and scrolling again.
    m_turningPage = true;
    m_pageNumber->setValue(m_currentPage + 1);
    m_turningPage = false;
}

bool ReportPreviewWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Each wheel event gives exactly one zoom step, whatever its size; a purely horizontal
            // delta of 0 does nothing.
            const int steps = wheel->angleDelta().y();
            if (steps > 0)
                zoomIn();
            else if (steps < 0)
                zoomOut();
            // The event is consumed, so the viewport does not also scroll.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReportPreviewWindow::findNext() {
    const QString wanted = m_findText->text();
    // Text of whitespace only is ignored; any other text is searched exactly as typed, spaces
    // included.
    if (wanted.trimmed().isEmpty())
        return;
    const int pages = ReportPageCount(m_report);
    ReportPagesView::Match from = m_view->marked();
    // When nothing is marked, the search starts at the first item of the current page, since item
    // −1 + 1 is 0.
    if (from.page < 0)
        from = {m_currentPage, -1};
    // Every item once, starting after the last one found and coming round to it again.
    int page = from.page;
    int item = from.item + 1;
    // There are pages + 1 passes. The first covers the start page from just after the mark, and
    // the last covers that page again from item 0, so a match that is the only one is found again.
    for (int visited = 0; visited <= pages; ++visited) {
        const RenderedPage &shown = ReportPageAt(m_report, page);
        for (; item < shown.items.size(); ++item) {
            const RenderedItem &candidate = shown.items[item];
            if (candidate.kind == RenderedItem::Kind::Text &&
                candidate.text.contains(wanted, Qt::CaseInsensitive)) {
                m_view->mark({page, item});
                goToPage(page);
                // After the page is turned, the scroll moves further if needed so the item's
                // centre is at least 50 px inside the viewport.
                m_scroll->ensureVisible(m_view->itemRect(page, item).center().x(),
                                        m_view->itemRect(page, item).center().y(), 50, 50);
                return;
            }
        }
        // After the last page the search wraps to the first.
        page = (page + 1) % pages;
        item = 0;
    }
    // The mark is cleared, so the next search starts again from the current page.
    m_view->mark({});
    ShowMess(tr("没有找到“%1”。").arg(wanted), MessInfo);
}

void ReportPreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, m_report);
    // The chooser can be replaced through InstallPrinterChooser. When it returns false, nothing is
    // printed.
    if (!CurrentPrinterChooser()(printer, this))
        return;
    QString error;
    if (!PrintReport(m_report, printer, &error))
        ShowMess(tr("报表没有打印。\n原因：%1").arg(error), MessError);
}

QString ReportPreviewWindow::defaultExportPath(ReportFormat format) const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The default name comes from the title, with characters that file names forbid replaced:
    // "A/B" becomes "A_B" plus the format's suffix, in the Documents folder.
    QString name = m_report.title.isEmpty() ? tr("报表") : m_report.title;
    for (const QChar forbidden : QStringLiteral("\\/:*?\"<>|"))
        name.replace(forbidden, QLatin1Char('_'));
    return QDir(folder).filePath(name + QLatin1Char('.') + ReportFormatSuffix(format));
}

void ReportPreviewWindow::exportTo(ReportFormat format) {
    const QString path = UserDialogs::current().saveFileName(
        tr("导出为%1").arg(ReportFormatName(format)), defaultExportPath(format),
        ReportFormatFilter(format));
    // An empty path means the user cancelled the save dialog.
    if (path.isEmpty())
        return;
    QProgressDialog progress(tr("正在导出报表…"), tr("取消"), 0, ReportPageCount(m_report), this);
    progress.setObjectName(QStringLiteral("ExportProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only if the export lasts longer than 500 ms.
    progress.setMinimumDuration(500);
    ReportExportOptions options;
    // Returning false once Cancel is pressed tells ExportReport to stop. The total argument is
    // ignored because the maximum is already the page count.
    options.progress = [&progress](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    };
    const ReportExportResult result = ExportReport(m_report, format, path, options);
    // reset closes the progress dialog before any error message is shown.
    progress.reset();
    // A cancelled export is not reported as an error.
    if (!result.written && !result.cancelled)
        ShowMess(tr("报表没有导出。\n原因：%1").arg(result.error), MessError);
}

void ShowReportPreview(const RenderedReport &report, QWidget *parent) {
    // The window keeps its own copy of the report, since its constructor takes it by value, and
    // runs modally until closed.
    ReportPreviewWindow window(report, parent);
    CentreOnParent(&window);
    window.exec();
}
