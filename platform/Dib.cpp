/*
 * Decodes an uncompressed BMP held in memory into an RGB32 image. DecodeDib reads the header
 * through Le, rejects unsupported or truncated files, then converts pixel by pixel. The pixel loop
 * has no bounds checks of its own and relies on the size checks before it.
 */
#include "Dib.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Little-endian, built from the last byte down: 28 00 in hex gives 40.
std::uint32_t Le(QByteArrayView b, qsizetype at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

}  // namespace

QImage DecodeDib(QByteArrayView file) {
    constexpr qsizetype kFileHeader = 14;
    if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M')
        return {};
    const std::uint32_t offset = Le(file, 10, 4);
    const std::uint32_t infoSize = Le(file, 14, 4);
    const qint32 width = qint32(Le(file, 18, 4));
    const qint32 height = qint32(Le(file, 22, 4));
    const int bits = int(Le(file, 28, 2));
    const std::uint32_t compression = Le(file, 30, 4);
    const std::uint32_t colours = Le(file, 46, 4);
    // INT32_MIN is refused before std::abs, which cannot represent its positive value.
    if (infoSize < 40 || width <= 0 || height == 0 || height == INT32_MIN || compression != 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) || width > 32768 ||
        std::abs(height) > 32768)
        return {};
    const int rows = std::abs(height);
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, stored in 16 bytes.
    const qsizetype stride = (qsizetype(width) * bits + 31) / 32 * 4;
    const qsizetype paletteAt = kFileHeader + infoSize;
    // A colour count of 0 means a full palette, 16 entries at 4 bits.
    const qsizetype paletteSize = bits <= 8 ? (colours ? colours : 1u << bits) : 0;
    if (paletteSize > 256 || paletteAt + 4 * paletteSize > offset ||
        qsizetype(offset) + stride * rows > file.size())
        return {};
    auto entry = [&](qsizetype at) {
        return qRgb(std::uint8_t(file[at + 2]), std::uint8_t(file[at + 1]), std::uint8_t(file[at]));
    };
    QRgb palette[256] = {};
    for (qsizetype i = 0; i < paletteSize; ++i) palette[i] = entry(paletteAt + 4 * i);

    QImage image(width, rows, QImage::Format_RGB32);
    for (int y = 0; y < rows; ++y) {
        // Bottom-up unless the height is negative.
        const qsizetype row = offset + stride * (height > 0 ? rows - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits > 8) {
                out[x] = entry(row + qsizetype(x) * (bits / 8));
                continue;
            }
            const qsizetype bit = qsizetype(x) * bits;
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            const int shift = 8 - bits - int(bit % 8);
            const unsigned index =
                (std::uint8_t(file[row + bit / 8]) >> shift) & ((1u << bits) - 1);
            out[x] = palette[index];
        }
    }
    return image;
}
