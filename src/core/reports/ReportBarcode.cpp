/*
 * Encodes a value with zint as a QR code or Code 128 symbol and returns its bitmap as an RGB
 * QImage, or a null image when encoding fails.
 */
#include "core/reports/ReportBarcode.h"

#include <zint.h>

#include <memory>

QImage BarcodeImage(BarcodeKind kind, const QString &value) {
    if (value.isEmpty())
        return {};
    // The deleter frees the symbol and its bitmap on every return.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          &ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->input_mode = UNICODE_MODE;
    // The template places the code's text as an object of its own, in its own font.
    symbol->show_hrt = 0;
    if (kind == BarcodeKind::QrCode) {
        symbol->symbology = BARCODE_QRCODE;
        symbol->whitespace_width = 4;
        symbol->whitespace_height = 4;
    } else {
        symbol->symbology = BARCODE_CODE128;
        symbol->whitespace_width = 10;
    }
    const QByteArray utf8 = value.toUtf8();
    const int status = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()),
        0);
    // Statuses below ZINT_ERROR are warnings and still give a usable bitmap.
    if (status >= ZINT_ERROR || !symbol->bitmap || symbol->bitmap_width <= 0 ||
        symbol->bitmap_height <= 0)
        return {};
    const QImage view(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height,
                      qsizetype(symbol->bitmap_width) * 3, QImage::Format_RGB888);
    // The view only wraps zint's buffer, which deleting the symbol frees, so the image is copied
    // out; rows are three bytes per pixel with no padding.
    return view.copy();
}
