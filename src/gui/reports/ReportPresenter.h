#pragma once

#include "core/reports/ReportRequest.h"

class QWidget;

// Shows a report: the preview of the template over the data offered, with the objects filled,
// from which the user prints or exports; or the designer on the template, modally. Windows are
// handed one, so they are tested with one that records what was asked.
class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;

    virtual void preview(const ReportRequest &request, QWidget *parent) = 0;
    virtual void design(const ReportRequest &request, QWidget *parent) = 0;
};
