#pragma once

// Copies between 32-bit images, clipped to both. Private to platform/.

#include <QImage>
#include <algorithm>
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

    // Copies the rows.
    void Run(QImage& dst, const QImage& src) const {
        const Rows rows(dst, src);
        for (int row = 0; row < h; ++row)
            std::memcpy(rows.To(*this, row), rows.From(*this, row), Bytes());
    }

    // Copies the rows; the bounding rectangle of the destination pixels that changed. One
    // rectangle a copy: every further one costs the toolkit a region, a clip and an image
    // request to the display, far more than repainting the unchanged pixels between them.
    QRect RunChanged(QImage& dst, const QImage& src) const {
        const Rows rows(dst, src);
        int left = w, right = -1, top = -1, bottom = -1;
        for (int row = 0; row < h; ++row) {
            quint32* to = rows.To(*this, row);
            const quint32* from = rows.From(*this, row);
            if (std::memcmp(to, from, Bytes()) == 0)
                continue;
            int first = 0, last = w - 1;
            while (to[first] == from[first]) ++first;
            while (to[last] == from[last]) --last;
            left = std::min(left, first);
            right = std::max(right, last);
            top = top < 0 ? row : top;
            bottom = row;
            std::memcpy(to, from, Bytes());
        }
        return top < 0 ? QRect() : QRect(x + left, y + top, right - left + 1, bottom - top + 1);
    }

private:
    std::size_t Bytes() const { return std::size_t(w) * 4; }

    // The images' rows, looked up once: QImage::bits() checks for sharing on every call.
    struct Rows {
        Rows(QImage& dst, const QImage& src)
            : to(dst.bits()),
              toStride(dst.bytesPerLine()),
              from(src.constBits()),
              fromStride(src.bytesPerLine()) {}
        quint32* To(const PixelCopy& c, int row) const {
            return reinterpret_cast<quint32*>(to + (c.y + row) * toStride) + c.x;
        }
        const quint32* From(const PixelCopy& c, int row) const {
            return reinterpret_cast<const quint32*>(from + (c.sy + row) * fromStride) + c.sx;
        }
        uchar* to;
        qsizetype toStride;
        const uchar* from;
        qsizetype fromStride;
    };
};
