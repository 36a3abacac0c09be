#pragma once

// Copies between 32-bit images, clipped to both. Private to platform/.

#include <QImage>
#include <cstring>

// The part of a w x h copy from (sx, sy) to (x, y) that lies inside both images.
struct PixelCopy {
    int x, y, sx, sy, w, h;

    static PixelCopy Clip(const QImage& dst, int x, int y, int w, int h, const QImage& src, int sx,
                          int sy) {
        auto clip = [](int& d, int& s, int& len, int dMax, int sMax) {
            const int skip = std::max({0, -d, -s});
            d += skip;
            s += skip;
            len = std::min({len - skip, dMax - d, sMax - s});
        };
        clip(x, sx, w, dst.width(), src.width());
        clip(y, sy, h, dst.height(), src.height());
        return {x, y, sx, sy, std::max(w, 0), std::max(h, 0)};
    }
    bool IsEmpty() const { return w <= 0 || h <= 0; }

    // Copies the rows; true when any destination pixel changed.
    bool Run(QImage& dst, const QImage& src) const {
        bool changed = false;
        const std::size_t bytes = std::size_t(w) * 4;
        uchar* d = dst.bits();
        const uchar* s = src.constBits();
        for (int row = 0; row < h; ++row) {
            uchar* to = d + (y + row) * dst.bytesPerLine() + x * 4;
            const uchar* from = s + (sy + row) * src.bytesPerLine() + sx * 4;
            if (std::memcmp(to, from, bytes) != 0) {
                std::memcpy(to, from, bytes);
                changed = true;
            }
        }
        return changed;
    }
};
