#pragma once

#include "core/reports/ReportTemplate.h"

#include <QByteArray>
#include <QString>

// A template as it is read from its file. A missing file is not an error: the template is then
// the designer's empty page (A4 portrait, 10 mm margins, Arial 10 pt) and `missing` says so.
struct ReportTemplateRead {
    ReportTemplate report;
    bool missing = false;
    // Empty unless the file could not be read or is not a template; then the sentence to show,
    // naming the file and, for a malformed file, the line.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// The XML form of a template (docs/report-templates.md). Elements and attributes this version
// does not know are skipped, so a file written by a later version still opens.
class ReportTemplateFile {
public:
    static ReportTemplateRead read(const QString &path);
    // Writes the whole file or nothing: the old file stays as it was when the write fails, and
    // `error` says why.
    static bool write(const QString &path, const ReportTemplate &report, QString *error);

    // The file's content; `fileName` names the file in the message of a malformed content.
    static QByteArray toXml(const ReportTemplate &report);
    static ReportTemplateRead fromXml(const QByteArray &xml, const QString &fileName);
};
