// Writes 4-bit palettised Windows BMPs byte by byte so the on-disk format is
// exactly what the display code and tests expect, independent of any image library.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace resgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

using Palette16 = std::array<Rgb, 16>;

// Palette indices, row-major, top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    IndexedImage(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    std::uint8_t& at(int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            throw std::out_of_range("pixel outside image");
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    std::uint8_t at(int x, int y) const { return const_cast<IndexedImage*>(this)->at(x, y); }
};

inline std::vector<std::uint8_t> encodeBmp4(const IndexedImage& img, const Palette16& palette) {
    constexpr std::uint32_t fileHeaderSize = 14;
    constexpr std::uint32_t infoHeaderSize = 40;
    constexpr std::uint32_t paletteSize = 16 * 4;
    constexpr std::uint32_t pixelsPerMetre = 2835;  // 72 dpi
    const std::uint32_t stride = (static_cast<std::uint32_t>(img.width) * 4 + 31) / 32 * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(img.height);
    const std::uint32_t pixelOffset = fileHeaderSize + infoHeaderSize + paletteSize;

    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + imageSize);
    auto u8 = [&](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v & 0xFF)); };
    auto u16 = [&](std::uint32_t v) {
        u8(v);
        u8(v >> 8);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };

    // BITMAPFILEHEADER
    u8('B');
    u8('M');
    u32(pixelOffset + imageSize);
    u16(0);
    u16(0);
    u32(pixelOffset);

    // BITMAPINFOHEADER; positive height means bottom-up rows.
    u32(infoHeaderSize);
    u32(static_cast<std::uint32_t>(img.width));
    u32(static_cast<std::uint32_t>(img.height));
    u16(1);  // planes
    u16(4);  // bits per pixel
    u32(0);  // BI_RGB
    u32(imageSize);
    u32(pixelsPerMetre);
    u32(pixelsPerMetre);
    u32(16);  // colours used
    u32(0);   // colours important

    for (const Rgb& c : palette) {
        u8(c.b);
        u8(c.g);
        u8(c.r);
        u8(0);
    }

    for (int y = img.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t index = img.at(x, y) & 0x0F;
            row[x / 2] |=
                (x % 2 == 0) ? std::uint8_t(index << 4) : index;  // leftmost pixel in high nibble
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace resgen
