#pragma once

#include "core/spreadsheet/SheetReader.h"

// Excel 2007 and later workbooks (.xlsx): a zip of SpreadsheetML parts.
std::unique_ptr<SheetReader> OpenXlsxWorkbook(const QString &path, QString *error);
