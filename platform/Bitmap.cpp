/*
 * Holds a bitmap's pixels as one QImage, empty until loaded or created. Both ways refuse while it
 * is filled, so DeleteObject has to come before a reuse.
 */
#include "Bitmap.h"

#include <QImage>
#include <QResource>

#include "Dib.h"
#include "QtAccess.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT resourceId) {
    if (m_image)
        return FALSE;
    // Ours to decode: the toolkit's readers look up their format plugins for every image.
    const QString path = QStringLiteral(":/bitmaps/%1.bmp").arg(resourceId);
    const QResource resource(path);
    // Only uncompressed resource data can be decoded in place; compressed data takes Qt's reader
    // below, as does an image DecodeDib gives back null.
    QImage image = resource.compressionAlgorithm() == QResource::NoCompression
                       ? DecodeDib(QByteArrayView(resource.data(), resource.size()))
                       : QImage();
    if (image.isNull())
        image = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return FALSE;
    m_image = std::make_unique<QImage>(std::move(image));
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    if (m_image || width <= 0 || height <= 0)
        return FALSE;
    m_image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    m_image->fill(Qt::black);
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    // TRUE even when there was no image.
    return m_image.reset(), TRUE;
}
QImage* QtAccess::Image(const CBitmap& bitmap) {
    return bitmap.Image();
}
