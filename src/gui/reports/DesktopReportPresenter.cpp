/*
 * Implements the desktop presenter: a preview reads the template, puts the request's texts into
 * the objects they name, renders it over a copy of the request's data sets under a wait cursor,
 * and opens the preview window; a design passes the data sets' field names to the designer.
 */
#include "gui/reports/DesktopReportPresenter.h"

#include "core/app/UserDialogs.h"
#include "core/reports/ReportRenderer.h"
#include "core/reports/ReportTemplateFile.h"
#include "gui/reports/ReportDesigner.h"
#include "gui/reports/ReportPreviewWindow.h"

#include <QApplication>

namespace {

// A text the program places is shown as it stands, brackets included, never read as an
// expression.
QString literalText(QString text) {
    // Each bracket is doubled, so "[Date]" becomes "[[Date]]", which the renderer prints as
    // "[Date]".
    text.replace(QLatin1Char('['), QLatin1String("[["));
    text.replace(QLatin1Char(']'), QLatin1String("]]"));
    return text;
}

} // namespace

void DesktopReportPresenter::preview(const ReportRequest &request, QWidget *parent) {
    ReportTemplateRead read = ReportTemplateFile::read(request.templatePath);
    if (!read.ok()) {
        ShowMess(read.error, MessError);
        return;
    }
    // A key that names no object in the template is skipped without a message; any earlier text in
    // a named object is replaced.
    for (auto it = request.objectTexts.cbegin(); it != request.objectTexts.cend(); ++it)
        if (ReportObject *object = read.report.findObject(it.key()))
            object->text = literalText(it.value());
    ReportDataSets data = request.dataSets;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RenderedReport rendered = RenderReport(read.report, data);
    QApplication::restoreOverrideCursor();
    ShowReportPreview(rendered, parent);
}

void DesktopReportPresenter::design(const ReportRequest &request, QWidget *parent) {
    QHash<QString, QStringList> fields;
    // A data set entry with no set behind it is left out, so the designer offers no field list for
    // that name.
    for (auto it = request.dataSets.cbegin(); it != request.dataSets.cend(); ++it)
        if (it.value())
            fields.insert(it.key(), it.value()->fieldNames());
    OpenReportDesigner(request.templatePath, fields, parent);
}
