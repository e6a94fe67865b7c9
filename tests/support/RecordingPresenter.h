#pragma once

#include "gui/reports/ReportPresenter.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// Stands in for the preview and the designer: keeps every request it is asked to show.
class RecordingPresenter : public ReportPresenter {
public:
    struct Call {
        QString action; // "preview" or "design"
        ReportRequest request;
        QWidget *parent;
    };
    QList<Call> calls;

    void preview(const ReportRequest &request, QWidget *parent) override {
        calls << Call{QStringLiteral("preview"), request, parent};
    }
    void design(const ReportRequest &request, QWidget *parent) override {
        calls << Call{QStringLiteral("design"), request, parent};
    }

    // The values of one field over every row of a data set of the last request.
    QStringList column(const QString &dataSet, const QString &field) const {
        QStringList values;
        if (calls.isEmpty() || !calls.last().request.dataSets.contains(dataSet))
            return {QStringLiteral("<no data set %1>").arg(dataSet)};
        ReportDataSet &set = *calls.last().request.dataSets.value(dataSet);
        for (int row = 0; row < set.rowCount(); ++row)
            values << set.value(row, field).toString();
        return values;
    }
};
