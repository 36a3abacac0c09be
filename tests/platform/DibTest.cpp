/*
 * Checks DecodeDib against Qt's BMP reader: both get the same bytes and must give equal images.
 * The bytes come from the program's bitmap resources or from a generated pattern that Written
 * saves as a BMP in memory. Further tests patch or cut such bytes to cover top-down rows and input
 * that must give a null image.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QResource>

#include "platform/Dib.h"

namespace {

// What Qt's own reader makes of the same bytes.
QImage QtDecoded(const QByteArray& bmp) {
    // QImage compares unequal when the formats differ, so the reference is brought to the 32-bit
    // format the comparisons expect.
    return QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
}

QByteArray Written(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

// A picture with every pixel different from its neighbours.
QImage Pattern(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x ^ y) * 11 % 256));
    return image;
}

TEST(DibTest, EveryResourceBitmapDecodesAsQtReadsIt) {
    int seen = 0;
    for (const QString& folder : {QStringLiteral(":/bitmaps"), QStringLiteral(":/icons")})
        for (const QString& name : QDir(folder).entryList({"*.bmp"})) {
            const QResource resource(folder + '/' + name);
            // Stored unpacked, so that a start decodes them where they lie.
            EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
            const QByteArray bytes = resource.uncompressedData();
            const QImage ours = DecodeDib(bytes);
            ASSERT_FALSE(ours.isNull()) << name.toStdString();
            EXPECT_EQ(ours, QtDecoded(bytes)) << name.toStdString();
            ++seen;
        }
    // Guards against an empty folder listing, with which the loop would pass without decoding
    // anything.
    EXPECT_GE(seen, 12);
}

TEST(DibTest, PaletteAndTrueColourDepthsDecodeAsQtReadsThem) {
    const QImage pattern = Pattern(13, 7);  // odd widths: rows are padded
    for (QImage::Format format :
         {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB32}) {
        const QByteArray bytes = Written(pattern.convertToFormat(format));
        const QImage ours = DecodeDib(bytes);
        ASSERT_FALSE(ours.isNull()) << format;
        EXPECT_EQ(ours, QtDecoded(bytes)) << format;
    }
}

TEST(DibTest, ANegativeHeightIsATopDownBitmap) {
    const QImage pattern = Pattern(5, 4);
    QByteArray bytes = Written(pattern);  // bottom-up, 24 bits
    // Bytes 10 and 11 hold the low half of the little-endian pixel offset; quint8 keeps a byte
    // above 127 from being sign-extended.
    const qsizetype offset = qsizetype(quint8(bytes[10])) | qsizetype(quint8(bytes[11])) << 8;
    // Rows end on a four-byte boundary: 15 bytes of pixels take 16.
    const qsizetype stride = (5 * 3 + 3) / 4 * 4;
    QByteArray flipped = bytes.left(offset);
    for (int row = 3; row >= 0; --row) flipped += bytes.mid(offset + row * stride, stride);
    const qint32 height = -4;
    // The height field starts at byte 22; -4 is stored as FC FF FF FF.
    for (int i = 0; i < 4; ++i) flipped[22 + i] = char(quint32(height) >> (8 * i));
    EXPECT_EQ(DecodeDib(flipped), QtDecoded(bytes));
}

TEST(DibTest, OtherKindsAndShortFilesAreLeftToTheCaller) {
    const QByteArray bytes = Written(Pattern(6, 6).convertToFormat(QImage::Format_Indexed8));
    QByteArray compressed = bytes;
    compressed[30] = 1;  // run-length encoded
    EXPECT_TRUE(DecodeDib(compressed).isNull());
    // The byte cut off is row padding (6 pixels in 8 bytes), yet the file counts as short.
    EXPECT_TRUE(DecodeDib(bytes.left(bytes.size() - 1)).isNull());
    EXPECT_TRUE(DecodeDib(bytes.left(20)).isNull());
    EXPECT_TRUE(
        DecodeDib(QByteArray("not a bitmap at all, not a bitmap at all, not a bitmap at all"))
            .isNull());
}

}  // namespace
