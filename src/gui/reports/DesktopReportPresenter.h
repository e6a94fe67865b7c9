#pragma once

#include "gui/reports/ReportPresenter.h"

// The presenter of the running program: a preview is the template read from its file, the
// program's texts placed into its named objects, laid out over the data sets offered and shown
// in the preview window; a design opens the designer on the template's file. A missing template
// shows an empty report, a malformed one is refused with the file and the line.
class DesktopReportPresenter : public ReportPresenter {
public:
    void preview(const ReportRequest &request, QWidget *parent) override;
    void design(const ReportRequest &request, QWidget *parent) override;
};
