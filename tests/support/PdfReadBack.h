#pragma once

#include <QString>
#include <QStringList>

// A PDF file read back with poppler's tools, for checking what an export or a print wrote.

// The text of each page, laid out as on the page. Qt's PDF writer names a glyph by the lowest
// code point the font draws with it, and the CJK fonts draw some radicals and ideographs alike:
// "用" comes back as "⽤" and "页" as "⻚". Both are turned back here; spaces between
// ideographs are not kept.
QStringList PdfPageTexts(const QString &path);

// A line of pdfinfo ("Pages", "Page size", "Title"), empty when there is none.
QString PdfInfo(const QString &path, const QString &key);
