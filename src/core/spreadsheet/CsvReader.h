#pragma once

#include "core/spreadsheet/SheetReader.h"

#include <QByteArray>

// A comma-separated text file as one sheet named after the file. The text is UTF-8 when it is
// valid UTF-8 (with or without a byte-order mark), otherwise GB18030.
std::unique_ptr<SheetReader> OpenCsvWorkbook(const QString &path, const QByteArray &content, QString *error);

// The fields of CSV text: quoted fields may hold commas, quotes ("") and line breaks.
QList<QStringList> SplitCsv(QStringView text);

// A field as a spreadsheet application shows it: numbers, ISO dates and TRUE/FALSE as such, with
// two exceptions that keep codes intact: digits with a leading zero or more than 15 digits stay text.
QVariant CsvFieldValue(const QString &field);
