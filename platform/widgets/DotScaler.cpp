/*
 * Redraws a rectangle of a 32-bit image at a given scale. Render first has FindPatches give each
 * source pixel around the area a patch number, then paints every device pixel from its source
 * pixel, with stamped patches replaced by their ground, and last lays the stamps on top through
 * Stamp. The three share the scan rectangle, patch numbers and device buffer, so the order is
 * fixed and calls on one object must not overlap.
 */
#include "DotScaler.h"

#include <cmath>

namespace {

// Lengths round halves down: a stamp never reaches into the device pixels of a source pixel
// that separated two patches.
int Length(qreal v) {
    // 1.5 gives 1 and 2.5 gives 2, where Edge would round both up.
    return int(std::ceil(v - 0.5));
}

constexpr QPoint kSides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

QRgb PixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

}  // namespace

// Depends on the source coordinate alone, so areas painted separately meet without a gap or
// overlap. At scale 1.5, edges 0, 1, 2, 3 fall on 0, 2, 3, 5.
int DotScaler::Edge(int v, qreal scale) {
    return int(std::floor(v * scale + 0.5));
}

QRect DotScaler::DeviceRect(const QRect& area, qreal scale) {
    const QPoint topLeft(Edge(area.left(), scale), Edge(area.top(), scale));
    const QPoint end(Edge(area.right() + 1, scale), Edge(area.bottom() + 1, scale));
    return QRect(topLeft, end - QPoint(1, 1));
}

// The area must lie within the source: rows are read and patch numbers looked up without a bounds
// check.
const QImage& DotScaler::Render(const QImage& source, const QRect& area, qreal scale) {
    const QRect device = DeviceRect(area, scale);
    const int margin = kMaxPatch + 1;  // a patch that reaches into the area, and its ground
    m_scan = area.adjusted(-margin, -margin, margin, margin) & source.rect();
    FindPatches(source);

    // Each device column and row shows the source pixel whose edges enclose it.
    m_sourceColumn.resize(std::size_t(device.width()));
    m_sourceRow.resize(std::size_t(device.height()));
    for (int x = area.left(); x <= area.right(); ++x)
        for (int X = Edge(x, scale); X < Edge(x + 1, scale); ++X)
            m_sourceColumn[std::size_t(X - device.left())] = x;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int Y = Edge(y, scale); Y < Edge(y + 1, scale); ++Y)
            m_sourceRow[std::size_t(Y - device.top())] = y;

    // The buffer is kept while the size stays the same; no clearing is needed, as the loop below
    // writes every pixel.
    if (m_device.size() != device.size())
        m_device = QImage(device.size(), QImage::Format_RGB32);
    const int scanWidth = m_scan.width();
    for (int Y = 0; Y < device.height(); ++Y) {
        const int y = m_sourceRow[std::size_t(Y)];
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(m_device.scanLine(Y));
        const int* patchOf = &m_patchOf[std::size_t((y - m_scan.top()) * scanWidth)];
        for (int X = 0; X < device.width(); ++X) {
            const int x = m_sourceColumn[std::size_t(X)];
            const Patch& patch = m_patches[std::size_t(patchOf[x - m_scan.left()])];
            to[X] = patch.stamped ? patch.ground : from[x];
        }
    }
    // A second pass, because a stamp can be wider than the device pixels of its source. At scale
    // 1.7, source column 1 covers only device column 2, but its stamp covers 2 and 3; the ground
    // of column 2 would overwrite it in a single pass.
    for (std::size_t i = 0; i < m_patches.size(); ++i)
        if (m_patches[i].stamped)
            Stamp(int(i), device, scale);
    return m_device;
}

// Patches are the 4-connected pixels of one colour within the scan.
void DotScaler::FindPatches(const QImage& source) {
    const int width = m_scan.width();
    const auto index = [&](int x, int y) {
        return std::size_t(y - m_scan.top()) * std::size_t(width) + std::size_t(x - m_scan.left());
    };
    m_patchOf.assign(std::size_t(width) * std::size_t(m_scan.height()), -1);
    m_patches.clear();
    for (int y = m_scan.top(); y <= m_scan.bottom(); ++y)
        for (int x = m_scan.left(); x <= m_scan.right(); ++x) {
            if (m_patchOf[index(x, y)] >= 0)
                continue;
            // The index this patch will get in m_patches when it is pushed after the fill.
            const int id = int(m_patches.size());
            Patch patch{QRect(x, y, 1, 1), PixelAt(source, x, y), 0, false};
            m_patchOf[index(x, y)] = id;
            m_open.assign(1, QPoint(x, y));
            while (!m_open.empty()) {
                const QPoint p = m_open.back();
                m_open.pop_back();
                patch.box |= QRect(p, QSize(1, 1));
                for (const QPoint step : kSides) {
                    const QPoint q = p + step;
                    if (m_scan.contains(q) && m_patchOf[index(q.x(), q.y())] < 0 &&
                        PixelAt(source, q.x(), q.y()) == patch.colour) {
                        // Numbered when pushed, not when popped, so that no pixel enters the stack
                        // twice.
                        m_patchOf[index(q.x(), q.y())] = id;
                        m_open.push_back(q);
                    }
                }
            }
            m_patches.push_back(patch);
        }

    // Small, whole within the scan, and with one colour on every side. (Dots of a segment
    // touch corner to corner; that does not join them.)
    for (std::size_t i = 0; i < m_patches.size(); ++i) {
        Patch& patch = m_patches[i];
        // The ring of one pixel inside the scan also keeps the neighbour lookups below within
        // m_patchOf. A patch on the image's border therefore stays nearest-neighbour.
        if (patch.box.width() > kMaxPatch || patch.box.height() > kMaxPatch ||
            !m_scan.contains(patch.box.adjusted(-1, -1, 1, 1)))
            continue;
        bool plain = true, first = true;
        for (int y = patch.box.top(); y <= patch.box.bottom() && plain; ++y)
            for (int x = patch.box.left(); x <= patch.box.right() && plain; ++x) {
                if (m_patchOf[index(x, y)] != int(i))
                    continue;
                for (const QPoint step : kSides) {
                    const QPoint q = QPoint(x, y) + step;
                    if (m_patchOf[index(q.x(), q.y())] == int(i))
                        continue;
                    const QRgb colour = PixelAt(source, q.x(), q.y());
                    // Compares colours, not patch numbers: separate patches of one colour still
                    // make a plain ground. After a mismatch, ground holds no useful value and is
                    // not read.
                    plain = plain && (first || colour == patch.ground);
                    patch.ground = colour;
                    first = false;
                }
            }
        patch.stamped = plain && !first;
    }
}

// Each run of the patch's rows is placed and sized from the patch's own corner, so that the
// stamp does not depend on where the patch lies.
void DotScaler::Stamp(int id, const QRect& device, qreal scale) {
    const Patch& patch = m_patches[std::size_t(id)];
    const QPoint corner(Edge(patch.box.left(), scale), Edge(patch.box.top(), scale));
    const int width = m_scan.width();
    for (int r = 0; r < patch.box.height(); ++r) {
        const int y = patch.box.top() + r;
        const int* patchOf = &m_patchOf[std::size_t((y - m_scan.top()) * width)];
        const int top = corner.y() + Length(r * scale);
        const int bottom = corner.y() + Length((r + 1) * scale);
        for (int a = 0; a < patch.box.width();) {
            if (patchOf[patch.box.left() + a - m_scan.left()] != id) {
                ++a;
                continue;
            }
            int b = a + 1;
            while (b < patch.box.width() && patchOf[patch.box.left() + b - m_scan.left()] == id)
                ++b;
            // The width comes from the run's length, not from the difference of two rounded ends.
            // At scale 1.5, single pixels at offsets 0 and 1 are both 1 wide; by their ends the
            // second would be 2.
            const int left = corner.x() + Length(a * scale);
            // Cuts off what lies in the margin; a run wholly outside becomes empty and the loop
            // draws nothing.
            const QRect run = QRect(left, top, Length((b - a) * scale), bottom - top) & device;
            for (int Y = run.top(); Y <= run.bottom(); ++Y) {
                auto* to = reinterpret_cast<QRgb*>(m_device.scanLine(Y - device.top()));
                std::fill(to + run.left() - device.left(), to + run.right() + 1 - device.left(),
                          patch.colour);
            }
            a = b;
        }
    }
}
