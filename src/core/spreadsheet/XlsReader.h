#pragma once

#include "core/spreadsheet/SheetReader.h"

// Excel 97–2003 (BIFF8) and Excel 5/95 (BIFF5) workbooks, read by our own reader: the compound
// file through CompoundFile, the records through BiffRecords.
std::unique_ptr<SheetReader> OpenXlsWorkbook(const QString &path, QString *error);
