#pragma once

// Copies between 32-bit images, clipped to both. Private to platform/.

#include <QImage>
#include <QRect>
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
        for (int row = 0; row < h; ++row) changed = CopyRow(dst, src, row) || changed;
        return changed;
    }

    // Copies the rows; the bounding rectangle of the destination pixels that changed. One
    // rectangle: it costs no allocation on the tick, and a blink's colons lie close together.
    QRect RunChanged(QImage& dst, const QImage& src) const {
        QRect bounds;
        for (int row = 0; row < h; ++row) {
            int first = 0, last = -1;
            if (CopyRow(dst, src, row, &first, &last))
                bounds |= QRect(x + first, y + row, last - first + 1, 1);
        }
        return bounds;
    }

private:
    // Copies one row; with first and last, the changed pixels' columns from x.
    bool CopyRow(QImage& dst, const QImage& src, int row, int* first = nullptr,
                 int* last = nullptr) const {
        auto* to = reinterpret_cast<quint32*>(dst.bits() + (y + row) * dst.bytesPerLine()) + x;
        const auto* from =
            reinterpret_cast<const quint32*>(src.constBits() + (sy + row) * src.bytesPerLine()) +
            sx;
        const std::size_t bytes = std::size_t(w) * 4;
        if (std::memcmp(to, from, bytes) == 0)
            return false;
        if (first && last) {
            int i = 0, j = w - 1;
            while (to[i] == from[i]) ++i;
            while (to[j] == from[j]) --j;
            *first = i;
            *last = j;
        }
        std::memcpy(to, from, bytes);
        return true;
    }
};
