#pragma once

#include "core/reports/RenderedReport.h"

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Asks the user for the printer, the pages and the copies: true to print. The desktop shows the
// printer dialog; tests install one that prints to a file.
using PrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;

// The chooser in use; installing returns the previous one so a test can put it back.
PrinterChooser &CurrentPrinterChooser();
PrinterChooser InstallPrinterChooser(PrinterChooser chooser);

// Sets the printer up for the report's paper: its size and orientation, the page drawn from the
// paper's corner (the report's own margins are in its layout).
void PreparePrinter(QPrinter &printer, const RenderedReport &report);

// Prints the pages the printer's range names (all of them when none), each on a sheet of its
// own. False and `error` in words for the user when the printer cannot be used.
bool PrintReport(const RenderedReport &report, QPrinter &printer, QString *error);
