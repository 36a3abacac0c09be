#pragma once

// Copies between 32-bit images, clipped to both. Private to platform/.

#include <QImage>
#include <QVarLengthArray>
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

    // Copies the rows; true when any destination pixel changed.
    bool Run(QImage& dst, const QImage& src) const {
        const Rows rows(dst, src);
        bool changed = false;
        for (int row = 0; row < h; ++row) changed = CopyRow(rows, row, nullptr) || changed;
        return changed;
    }

    static constexpr qsizetype kMaxRects = 16;
    using Rects = QVarLengthArray<QRect, 2 * kMaxRects>;

    // Copies the rows; the destination pixels that changed, as few rectangles: changes a
    // few pixels apart on a row join, and rows with the same spans as the row above extend
    // its rectangles. Past kMaxRects the bounding rectangle is cheaper to send. No heap: a
    // tick's copies allocate nothing.
    Rects RunChanged(QImage& dst, const QImage& src) const {
        const Rows rows(dst, src);
        Rects done, open, spans;
        QRect bounds;
        auto close = [&] {
            for (const QRect& r : open) {
                bounds |= r;
                if (done.size() <= kMaxRects)
                    done.append(r);
            }
            open.clear();
        };
        for (int row = 0; row < h; ++row) {
            spans.clear();
            if (!CopyRow(rows, row, &spans)) {
                if (!open.empty())
                    close();
                continue;
            }
            const bool extends =
                std::equal(spans.begin(), spans.end(), open.begin(), open.end(),
                           [](const QRect& a, const QRect& b) {
                               return a.left() == b.left() && a.width() == b.width();
                           });
            if (extends) {
                for (QRect& r : open) r.setBottom(r.bottom() + 1);
                continue;
            }
            close();
            open = spans;
        }
        close();
        if (done.size() > kMaxRects)
            return Rects{bounds};
        return done;
    }

private:
    static constexpr int kJoinGap = 8;

    // The images' rows, looked up once: QImage::bits() checks for sharing on every call.
    struct Rows {
        Rows(QImage& dst, const QImage& src)
            : to(dst.bits()),
              toStride(dst.bytesPerLine()),
              from(src.constBits()),
              fromStride(src.bytesPerLine()) {}
        uchar* to;
        qsizetype toStride;
        const uchar* from;
        qsizetype fromStride;
    };

    // Copies one row; with spans, adds the runs of changed pixels in destination coordinates.
    bool CopyRow(const Rows& rows, int row, Rects* spans) const {
        auto* to = reinterpret_cast<quint32*>(rows.to + (y + row) * rows.toStride) + x;
        const auto* from =
            reinterpret_cast<const quint32*>(rows.from + (sy + row) * rows.fromStride) + sx;
        const std::size_t bytes = std::size_t(w) * 4;
        if (std::memcmp(to, from, bytes) == 0)
            return false;
        for (int i = 0; spans && i < w;) {
            if (to[i] == from[i]) {
                ++i;
                continue;
            }
            int last = i, end = i + 1;
            for (; end < w && end - last <= kJoinGap; ++end)
                if (to[end] != from[end])
                    last = end;
            spans->append(QRect(x + i, y + row, last - i + 1, 1));
            i = end;
        }
        std::memcpy(to, from, bytes);
        return true;
    }
};
