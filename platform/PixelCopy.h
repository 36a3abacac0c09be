#pragma once

// Copies between 32-bit images, clipped to both. Private to platform/.

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cstring>
#include <vector>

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
        for (int row = 0; row < h; ++row) changed = CopyRow(dst, src, row, nullptr) || changed;
        return changed;
    }

    // Copies the rows; the destination pixels that changed, as few rectangles: changes a
    // few pixels apart on a row join, and rows with the same spans as the row above extend
    // its rectangles. Past kMaxRects the bounding rectangle is cheaper to send.
    QRegion RunChanged(QImage& dst, const QImage& src) const {
        std::vector<QRect> done, open, spans;
        auto close = [&] {
            done.insert(done.end(), open.begin(), open.end());
            open.clear();
        };
        for (int row = 0; row < h; ++row) {
            spans.clear();
            CopyRow(dst, src, row, &spans);
            const bool extends =
                !spans.empty() && std::equal(spans.begin(), spans.end(), open.begin(), open.end(),
                                             [](const QRect& a, const QRect& b) {
                                                 return a.left() == b.left() &&
                                                        a.width() == b.width();
                                             });
            if (extends) {
                for (QRect& r : open) r.setBottom(r.bottom() + 1);
                continue;
            }
            close();
            open = spans;
        }
        close();
        QRegion changed;
        if (done.size() > kMaxRects) {
            QRect bounds;
            for (const QRect& r : done) bounds |= r;
            return bounds;
        }
        for (const QRect& r : done) changed += r;
        return changed;
    }

private:
    static constexpr int kJoinGap = 8;
    static constexpr std::size_t kMaxRects = 16;

    // Copies one row; with spans, adds the runs of changed pixels in destination coordinates.
    bool CopyRow(QImage& dst, const QImage& src, int row, std::vector<QRect>* spans) const {
        auto* to = reinterpret_cast<quint32*>(dst.bits() + (y + row) * dst.bytesPerLine()) + x;
        const auto* from =
            reinterpret_cast<const quint32*>(src.constBits() + (sy + row) * src.bytesPerLine()) +
            sx;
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
            spans->emplace_back(x + i, y + row, last - i + 1, 1);
            i = end;
        }
        std::memcpy(to, from, bytes);
        return true;
    }
};
