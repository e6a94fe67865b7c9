#pragma once

#include "core/reports/ReportTemplate.h"

#include <QImage>
#include <QString>

// The symbol of `value` as a black-on-white picture with its quiet zone, one or more pixels per
// module, for the painter to scale into the object's box. A value the symbology cannot encode
// (Code 128 takes Latin-1 text only) or an empty one gives a null image.
QImage BarcodeImage(BarcodeKind kind, const QString &value);
