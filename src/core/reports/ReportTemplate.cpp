/*
 * Looks up report objects by name across every band of a template, with a non-const overload that
 * reuses the const search and casts its result back.
 */
#include "core/reports/ReportTemplate.h"

ReportObject *ReportTemplate::findObject(const QString &name)
{
    return const_cast<ReportObject *>(std::as_const(*this).findObject(name));
}

const ReportObject *ReportTemplate::findObject(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const ReportBand &band : bands)
        for (const ReportObject &object : band.objects)
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
    return nullptr;
}
