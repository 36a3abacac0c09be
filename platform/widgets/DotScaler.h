#pragma once

// Enlarges the client surface by a fractional factor for the screen. Private to platform/.

#include <QImage>
#include <QRect>
#include <vector>

// Nearest-neighbour enlargement by a fractional factor makes some source rows and columns one
// device pixel wider than others, so equal LED dots would come out in several shapes. Here
// every small patch of one colour on a plain ground (an LED dot) becomes one stamp: equal
// patches give equal stamps wherever they lie, only their places are rounded. Stamps keep a
// device pixel between patches that had a source pixel between them. Everything else is
// enlarged nearest-neighbour. A whole factor gives exactly the nearest-neighbour enlargement.
class DotScaler {
public:
    // The largest patch, in source pixels each way, that is drawn as a stamp.
    static constexpr int kMaxPatch = 4;

    // Device coordinate of the source pixel edge v.
    static int Edge(int v, qreal scale);
    // The device pixels that show a rectangle of source pixels.
    static QRect DeviceRect(const QRect& area, qreal scale);

    // The device pixels of DeviceRect(area, scale) for a 32-bit source image. The result
    // stays valid until the next call.
    const QImage& Render(const QImage& source, const QRect& area, qreal scale);

private:
    struct Patch {
        QRect box;
        QRgb colour;
        QRgb ground;
        bool stamped;
    };
    void FindPatches(const QImage& source);
    void Stamp(int patch, const QRect& device, qreal scale);

    QRect m_scan;                // source pixels looked at: the area and a margin
    std::vector<int> m_patchOf;  // patch index per pixel of m_scan
    std::vector<Patch> m_patches;
    std::vector<QPoint> m_open;
    std::vector<int> m_sourceColumn, m_sourceRow;  // per device column and row
    QImage m_device;
};
