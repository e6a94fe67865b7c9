#pragma once

#include "core/reports/ReportData.h"

#include <QHash>
#include <QString>

// One report as a command asks for it: which template, the data sets its bands may read, and
// the text objects the program fills before it is shown. A template or object that is missing
// is no error: the report shows without it.
struct ReportRequest {
    QString templateName; // as stored: "\Qr\frSetList.fr3"
    QString templatePath; // that file in the reports folder
    ReportDataSets dataSets;
    QHash<QString, QString> objectTexts; // object name → its text
};
