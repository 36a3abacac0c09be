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
        const Rows rows(*this, dst, src);
        bool changed = false;
        for (int row = 0; row < h; ++row) changed = rows.Copy(row, nullptr, nullptr) || changed;
        return changed;
    }

    // Copies the rows; the bounding rectangle of the destination pixels that changed. One
    // rectangle: it costs no allocation on the tick, and a blink's colons lie close together.
    QRect RunChanged(QImage& dst, const QImage& src) const {
        const Rows rows(*this, dst, src);
        QRect bounds;
        for (int row = 0; row < h; ++row) {
            int first = 0, last = -1;
            if (rows.Copy(row, &first, &last))
                bounds |= QRect(x + first, y + row, last - first + 1, 1);
        }
        return bounds;
    }

private:
    // The images' rows, looked up once: a tick copies hundreds of them.
    struct Rows {
        Rows(const PixelCopy& c, QImage& dst, const QImage& src)
            : to(dst.bits() + std::size_t(c.y) * dst.bytesPerLine() + std::size_t(c.x) * 4),
              from(src.constBits() + std::size_t(c.sy) * src.bytesPerLine() +
                   std::size_t(c.sx) * 4),
              toLine(dst.bytesPerLine()),
              fromLine(src.bytesPerLine()),
              w(c.w) {}

        // Copies one row; with first and last, the changed pixels' columns.
        bool Copy(int row, int* first, int* last) const {
            auto* d = reinterpret_cast<quint32*>(to + std::size_t(row) * toLine);
            const auto* s = reinterpret_cast<const quint32*>(from + std::size_t(row) * fromLine);
            const std::size_t bytes = std::size_t(w) * 4;
            if (std::memcmp(d, s, bytes) == 0)
                return false;
            if (first && last) {
                int i = 0, j = w - 1;
                while (d[i] == s[i]) ++i;
                while (d[j] == s[j]) --j;
                *first = i;
                *last = j;
            }
            std::memcpy(d, s, bytes);
            return true;
        }

        uchar* to;
        const uchar* from;
        qsizetype toLine, fromLine;
        int w;
    };
};
