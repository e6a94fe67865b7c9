/*
 * Prints a rendered report. PreparePrinter sets the printer's sheet size and orientation from the
 * report, CurrentPrinterChooser then lets the user confirm, and PrintReport paints the chosen
 * range of pages. By default the chooser is a print dialog that allows a page range. It is held in
 * a function-local static, so InstallPrinterChooser can swap in another chooser, such as one that
 * shows no dialog.
 */
#include "gui/reports/ReportPrinting.h"

#include "core/reports/ReportPainter.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

bool showPrintDialog(QPrinter &printer, QWidget *parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

PrinterChooser &CurrentPrinterChooser() {
    // The static is created on the first call and shared by every later call.
    static PrinterChooser chooser = showPrintDialog;
    return chooser;
}

PrinterChooser InstallPrinterChooser(PrinterChooser chooser) {
    PrinterChooser previous = std::move(CurrentPrinterChooser());
    // An empty chooser puts the print dialog back. The previous chooser is returned so that the
    // caller can reinstate it.
    CurrentPrinterChooser() = chooser ? std::move(chooser) : PrinterChooser(showPrintDialog);
    return previous;
}

void PreparePrinter(QPrinter &printer, const RenderedReport &report) {
    const QSizeF size = report.pageSize;
    // The page size is given upright and turned by the orientation: 297 × 210 mm becomes 210 × 297
    // mm landscape. FuzzyMatch lets a size close to a standard one use that named size.
    const bool landscape = size.width() > size.height();
    // With a full page and no margins, report positions are measured from the sheet's edge.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(
        QPageSize(landscape ? size.transposed() : size, QPageSize::Millimeter, QString(),
                  QPageSize::FuzzyMatch),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    printer.setDocName(report.title);
}

bool PrintReport(const RenderedReport &report, QPrinter &printer, QString *error) {
    const int pages = ReportPageCount(report);
    int first = 1;
    int last = pages;
    // Page numbers count from 1. For example, with 10 pages, a range from 3 to 0 prints pages 3 to
    // 10, and from 12 prints only page 10.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, pages);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : pages, first, pages);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QCoreApplication::translate("ReportPrinting", "无法使用打印机“%1”。")
                         .arg(printer.printerName());
        return false;
    }
    for (int page = first; page <= last; ++page) {
        // A new sheet is started between pages, not before the first.
        if (page > first)
            printer.newPage();
        ReportPainter(painter).paintItems(ReportPageAt(report, page - 1));
    }
    // A failure to finish the job is returned as false, and `error` is left unset in that case.
    return painter.end();
}
