#pragma once

// Windows device-independent bitmaps, decoded without the toolkit's image readers. Private to
// platform/.

#include <QByteArrayView>
#include <QImage>

// A BMP file of the kinds the resources hold: uncompressed, 1, 4 or 8 bits a pixel with a
// palette, or 24 or 32 bits; bottom-up or top-down. A 32-bit RGB image, or a null one for any
// other kind or a file cut short.
QImage DecodeDib(QByteArrayView file);
