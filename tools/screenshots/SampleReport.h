#pragma once

#include "core/reports/RenderedReport.h"

class RecordSet;

// The archive list of the equipment in `list`, laid out by hand as a finished report would be:
// what the preview's screenshot shows without depending on the report engine.
RenderedReport SampleArchiveList(RecordSet &list);
